/*
 * Joins the action bookkeeping of ActionValueFunction to the weight storage of LookupTable, mostly
 * by forwarding to the table. The methods that concern one action turn it into a weight index
 * through entryIndex, which depends on the activeIndex of the current state. Actions are
 * registered first, then create() lays out the table for that many actions, and setState() comes
 * before values are read or traces marked.
 */
#include "vantor/ActionLookupTable.h"

#include <cfloat>

#include "vantor/EligibilityTraces.h"

ActionLookupTable::ActionLookupTable(State* state) : ActionValueFunction(state), LookupTable(state) {
  ValueFunction::value = 0.0;
  // create() passes this function to initWeights, so a caller can replace it between construction
  // and create().
  initFunction = &ValueFunction::getValue;
}

ActionLookupTable::ActionLookupTable(std::string const& fileName)
    : ActionValueFunction(nullptr), LookupTable(nullptr) {
  // Both bases are built by now, so the load by name reaches this class's load(FILE*) through the
  // virtual call.
  loadFailed = load(fileName);
}

int ActionLookupTable::entryIndex(int action) const {
  if (activeIndex == -1 || action < 0 || action >= nActions) return -1;
  // The sum is taken in 64 bits so that it cannot overflow before isWeight checks it.
  std::int64_t const index = static_cast<std::int64_t>(activeIndex) + action;
  return isWeight(index) ? static_cast<int>(index) : -1;
}

void ActionLookupTable::create() {
  if (nActions <= 0) return;
  // Each base has its own state pointer; the table's copy is brought in line before the layout is
  // computed.
  LookupTable::state = ValueFunction::state;
  layOut(nActions);
  initWeights(initFunction);
}

void ActionLookupTable::initWeights(Types::InitFunction function) { LookupTable::initWeights(function); }

void ActionLookupTable::initEligibilityTraces() { LookupTable::initEligibilityTraces(); }

void ActionLookupTable::updateWeights(double alpha, double delta) { LookupTable::updateWeights(alpha, delta); }

void ActionLookupTable::updateEligibilityTraces(double gamma, double lambda) {
  LookupTable::updateEligibilityTraces(gamma, lambda);
}

void ActionLookupTable::accumulatingTraces(double value) { markTrace(entryIndex(activeAction), value, true); }

void ActionLookupTable::replacingTraces(double value) {
  int const visited = entryIndex(activeAction);
  if (visited == -1) return;
  // Visits all actions of the current state: the active action's trace is set to the value and the
  // traces of its siblings are cleared. With activeIndex 6, three actions and active action 1,
  // weight 7 is marked while 6 and 8 are cleared.
  for (int a = 0; a < nActions; ++a) {
    int const index = activeIndex + a;
    if (index == visited) {
      markTrace(index, value, false);
    } else if (isWeight(index)) {
      EligibilityTraces::clear(traceStorage, index, traceArray, traceMap);
    }
  }
}

void ActionLookupTable::checkWeightLimit() { LookupTable::checkWeightLimit(minWeight, maxWeight); }

double ActionLookupTable::getMinWeight() const { return LookupTable::getMinWeight(); }

double ActionLookupTable::getAvgWeight(bool absolute) const { return LookupTable::getAvgWeight(absolute); }

double ActionLookupTable::getMaxWeight() const { return LookupTable::getMaxWeight(); }

void ActionLookupTable::setState() { LookupTable::setState(); }

void ActionLookupTable::storeState() {
  storeActiveIndex(activeAction);
  storeEpisodeState(activeAction);
}

void ActionLookupTable::storeActiveIndex(int action) { storedIndex = entryIndex(action); }

void ActionLookupTable::storeEpisodeState(int action) {
  int const index = entryIndex(action);
  if (index != -1) episodeHistory.insert(index);
}

void ActionLookupTable::initEpisodeStateHistory() { LookupTable::initEpisodeStateHistory(); }

void ActionLookupTable::valueEpisode(double value) { LookupTable::valueEpisode(value); }

bool ActionLookupTable::save(FILE* file) const { return LookupTable::save(file); }

bool ActionLookupTable::load(FILE* file) {
  LookupTable::state = ValueFunction::state;
  return loadBody(file, nActions);
}

double ActionLookupTable::getActionValue(int action) const {
  // Without a table or a current state every action yields DBL_MAX, so greedy selection sees a tie
  // and draws at random. An action out of range gives 0.0 instead.
  if (!hasTable() || activeIndex == -1) return DBL_MAX;
  int const index = entryIndex(action);
  return index == -1 ? 0.0 : weights[static_cast<std::size_t>(index)];
}

void ActionLookupTable::setActionValue(int action, double value) {
  if (!hasTable() || action < 0 || action >= nActions) return;
  // Writes the action's value in every state, stepping from one state's block to the next. With 3
  // actions, action 1 is found at 1, 4, 7 and so on.
  for (std::int64_t index = action; index < nWeights; index += nActions) {
    weights[static_cast<std::size_t>(index)] = value;
  }
}

void ActionLookupTable::setActiveActionValue(int action, double value) {
  int const index = entryIndex(action);
  if (index != -1) weights[static_cast<std::size_t>(index)] = value;
}

void ActionLookupTable::removeAction(int action) {
  if (nActions <= 1 || !hasTable() || action < 0 || action >= nActions) return;
  std::vector<double> kept;
  kept.reserve(static_cast<std::size_t>(nWeights) / nActions * (nActions - 1));
  // Copies the weights of the remaining actions in their old order. With 6 weights, 3 actions and
  // action 1 removed, indices 0, 2, 3 and 5 are kept.
  for (int index = 0; index < nWeights; ++index) {
    if (index % nActions != action) kept.push_back(weights[static_cast<std::size_t>(index)]);
  }
  LookupTable::state = ValueFunction::state;
  // nActions still holds the old count here, as unregisterAction lowers it only after this call,
  // hence the minus one.
  layOut(nActions - 1);
  // The kept values are taken over only if the new layout has exactly their number of weights.
  if (weights.size() == kept.size()) weights.swap(kept);
}
