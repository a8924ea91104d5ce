/*
 * Computes action values as sums over groups of tilings, where each group holds weights for all
 * actions. Calls that do not depend on the action are forwarded to TileCoding, while the others
 * loop over the groups and pass activeAction along. The casts to ActionTilings rely on the groups
 * in the list having that type, which registerTiling and load both provide. An action must be
 * selected before traces are marked or the state is stored, because an activeAction of -1 is
 * rejected by the groups.
 */
#include "vantor/ActionTileCoding.h"

ActionTileCoding::ActionTileCoding(State* state) : ActionValueFunction(state) {
  ValueFunction::value = 0.0;
  initFunction = &ValueFunction::getValue;
}

ActionTileCoding::ActionTileCoding(std::string const& fileName) : ActionValueFunction(nullptr) {
  loadFailed = load(fileName);
}

void ActionTileCoding::registerTiling(ActionTilings* group) {
  if (group == nullptr) return;
  // The group is sized for the actions registered so far. If a third action is added after a group
  // was created for two, the group rejects index 2.
  group->create(state, nActions);
  // Weights can be filled only once create() has laid them out.
  group->initWeights(initFunction);
  appendGroup(group);
}

void ActionTileCoding::initWeights(Types::InitFunction function) { TileCoding::initWeights(function); }

void ActionTileCoding::initEligibilityTraces() { TileCoding::initEligibilityTraces(); }

void ActionTileCoding::updateWeights(double alpha, double delta) { TileCoding::updateWeights(alpha, delta); }

void ActionTileCoding::updateEligibilityTraces(double gamma, double lambda) {
  TileCoding::updateEligibilityTraces(gamma, lambda);
}

void ActionTileCoding::storeEpisodeTiles() {
  // Episode tiles are recorded only while storeEpisode is set. Both trace methods and storeState
  // end here, so either way of learning leaves a history for valueEpisode.
  if (!storeEpisode) return;
  for (Tilings* group : tilings) static_cast<ActionTilings*>(group)->storeEpisodeState(activeAction);
}

void ActionTileCoding::accumulatingTraces(double value) {
  for (Tilings* group : tilings) static_cast<ActionTilings*>(group)->accumulatingTraces(value, activeAction);
  storeEpisodeTiles();
}

void ActionTileCoding::replacingTraces(double value) {
  for (Tilings* group : tilings) static_cast<ActionTilings*>(group)->replacingTraces(value, activeAction);
  storeEpisodeTiles();
}

void ActionTileCoding::checkWeightLimit() { checkGroupWeightLimits(minWeight, maxWeight); }

double ActionTileCoding::getMinWeight() const { return TileCoding::getMinWeight(); }

double ActionTileCoding::getAvgWeight(bool absolute) const { return TileCoding::getAvgWeight(absolute); }

double ActionTileCoding::getMaxWeight() const { return TileCoding::getMaxWeight(); }

void ActionTileCoding::setState() { TileCoding::setState(); }

void ActionTileCoding::storeState() {
  for (Tilings* group : tilings) static_cast<ActionTilings*>(group)->storeActiveTiles(activeAction);
  storeEpisodeTiles();
}

void ActionTileCoding::initEpisodeStateHistory() { TileCoding::initEpisodeStateHistory(); }

void ActionTileCoding::valueEpisode(double value) { TileCoding::valueEpisode(value); }

bool ActionTileCoding::save(FILE* file) const { return TileCoding::save(file); }

bool ActionTileCoding::load(FILE* file) {
  // Copied into locals so that the lambda captures plain values for the groups it makes.
  State* const groupState = state;
  int const groupActions = nActions;
  return loadGroups(file, [groupState, groupActions] {
    // The group starts empty and takes its layout from the file. Its action count must be set
    // beforehand, because ActionTilings::load passes it on when reading the record.
    auto* group = new ActionTilings(0, std::list<Types::TILINGS_VAR_STRUCT>());
    group->state = groupState;
    group->nActions = groupActions;
    return group;
  });
}

double ActionTileCoding::getActionValue(int action) const {
  double sum = 0.0;
  for (Tilings const* group : tilings) sum += static_cast<ActionTilings const*>(group)->getActionValue(action);
  return sum;
}

void ActionTileCoding::setActionValue(int action, double value) {
  for (Tilings* group : tilings) static_cast<ActionTilings*>(group)->setActionValue(action, value);
}

void ActionTileCoding::removeAction(int action) {
  // Each group lowers its own action count, separately from the count that unregisterAction lowers
  // afterwards.
  for (Tilings* group : tilings) static_cast<ActionTilings*>(group)->removeAction(action);
}
