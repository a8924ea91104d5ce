/*
 * Represents a state value as the sum over groups of tilings, forwarding the common work to
 * TileCoding. The loops here cast each group to StateTilings, so the list must hold nothing else;
 * registerTiling and load both keep to that. After a state change setState must run before traces
 * are marked or values are read, since these use the active tiles.
 */
#include "vantor/StateTileCoding.h"

StateTileCoding::StateTileCoding(State* state) : StateValueFunction(state) {
  ValueFunction::value = 0.0;
  initFunction = &ValueFunction::getValue;
}

StateTileCoding::StateTileCoding(std::string const& fileName) : StateValueFunction(nullptr) {
  loadFailed = load(fileName);
}

// Layout must precede initWeights, because laying out replaces the weights with zeros. From
// appendGroup on, the group is owned here and its tilings count towards the division of the
// learning rate.
void StateTileCoding::registerTiling(StateTilings* group) {
  if (group == nullptr) return;
  group->create(state);
  group->initWeights(initFunction);
  appendGroup(group);
}

void StateTileCoding::initWeights(Types::InitFunction function) { TileCoding::initWeights(function); }

void StateTileCoding::initEligibilityTraces() { TileCoding::initEligibilityTraces(); }

void StateTileCoding::updateWeights(double alpha, double delta) { TileCoding::updateWeights(alpha, delta); }

void StateTileCoding::updateEligibilityTraces(double gamma, double lambda) {
  TileCoding::updateEligibilityTraces(gamma, lambda);
}

// Tiles are gathered for valueEpisode only while storeEpisode is set. Both trace methods and
// storeState end here, so the history grows whether or not traces are in use.
void StateTileCoding::storeEpisodeTiles() {
  if (!storeEpisode) return;
  for (Tilings* group : tilings) static_cast<StateTilings*>(group)->storeEpisodeState();
}

void StateTileCoding::accumulatingTraces(double value) {
  for (Tilings* group : tilings) static_cast<StateTilings*>(group)->accumulatingTraces(value);
  storeEpisodeTiles();
}

void StateTileCoding::replacingTraces(double value) {
  for (Tilings* group : tilings) static_cast<StateTilings*>(group)->replacingTraces(value);
  storeEpisodeTiles();
}

void StateTileCoding::checkWeightLimit() { checkGroupWeightLimits(minWeight, maxWeight); }

double StateTileCoding::getMinWeight() const { return TileCoding::getMinWeight(); }

double StateTileCoding::getAvgWeight(bool absolute) const { return TileCoding::getAvgWeight(absolute); }

double StateTileCoding::getMaxWeight() const { return TileCoding::getMaxWeight(); }

void StateTileCoding::setState() { TileCoding::setState(); }

void StateTileCoding::storeState() {
  for (Tilings* group : tilings) static_cast<StateTilings*>(group)->storeActiveTiles();
  storeEpisodeTiles();
}

void StateTileCoding::initEpisodeStateHistory() { TileCoding::initEpisodeStateHistory(); }

void StateTileCoding::valueEpisode(double value) { TileCoding::valueEpisode(value); }

bool StateTileCoding::save(FILE* file) const { return TileCoding::save(file); }

// Each group needs its state before its record is read, since variable ids are checked against
// that state. The empty tiling and variable lists are replaced by the record's contents.
bool StateTileCoding::load(FILE* file) {
  State* const groupState = state;
  return loadGroups(file, [groupState] {
    auto* group = new StateTilings(0, std::list<Types::TILINGS_VAR_STRUCT>());
    group->state = groupState;
    return group;
  });
}

// Without groups the value is 0.0.
double StateTileCoding::getStateValue() const {
  double sum = 0.0;
  for (Tilings const* group : tilings) sum += static_cast<StateTilings const*>(group)->getStateValue();
  return sum;
}
