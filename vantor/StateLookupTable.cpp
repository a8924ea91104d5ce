/*
 * Keeps state values in a table of weights by forwarding the StateValueFunction interface to
 * LookupTable. setState determines the active index, and trace marking, storing and getStateValue
 * then all work on that index, so it must run first after the state changes. The two base classes
 * each hold a state pointer, and both must refer to the same State.
 */
#include "vantor/StateLookupTable.h"

#include <cfloat>

// The start value and initFunction are set before initWeights is handed that function, and layOut
// comes first so that there is a table to fill.
StateLookupTable::StateLookupTable(State* state) : StateValueFunction(state), LookupTable(state) {
  ValueFunction::value = 0.0;
  initFunction = &ValueFunction::getValue;
  layOut(1);
  initWeights(initFunction);
}

StateLookupTable::StateLookupTable(std::string const& fileName) : StateValueFunction(nullptr), LookupTable(nullptr) {
  loadFailed = load(fileName);
}

void StateLookupTable::initWeights(Types::InitFunction function) { LookupTable::initWeights(function); }

void StateLookupTable::initEligibilityTraces() { LookupTable::initEligibilityTraces(); }

void StateLookupTable::updateWeights(double alpha, double delta) { LookupTable::updateWeights(alpha, delta); }

void StateLookupTable::updateEligibilityTraces(double gamma, double lambda) {
  LookupTable::updateEligibilityTraces(gamma, lambda);
}

void StateLookupTable::accumulatingTraces(double value) { markTrace(activeIndex, value, true); }

void StateLookupTable::replacingTraces(double value) { markTrace(activeIndex, value, false); }

void StateLookupTable::checkWeightLimit() { LookupTable::checkWeightLimit(minWeight, maxWeight); }

double StateLookupTable::getMinWeight() const { return LookupTable::getMinWeight(); }

double StateLookupTable::getAvgWeight(bool absolute) const { return LookupTable::getAvgWeight(absolute); }

double StateLookupTable::getMaxWeight() const { return LookupTable::getMaxWeight(); }

void StateLookupTable::setState() { LookupTable::setState(); }

void StateLookupTable::storeState() {
  storeActiveIndex();
  storeEpisodeState();
}

// An active index outside the table is stored as -1, so a stale index from an earlier step never
// remains.
void StateLookupTable::storeActiveIndex() { storedIndex = isWeight(activeIndex) ? activeIndex : -1; }

void StateLookupTable::storeEpisodeState() {
  if (isWeight(activeIndex)) episodeHistory.insert(activeIndex);
}

void StateLookupTable::initEpisodeStateHistory() { LookupTable::initEpisodeStateHistory(); }

void StateLookupTable::valueEpisode(double value) { LookupTable::valueEpisode(value); }

bool StateLookupTable::save(FILE* file) const { return LookupTable::save(file); }

// The file constructor leaves LookupTable's own state pointer null, so it is taken from
// ValueFunction before the body is read.
bool StateLookupTable::load(FILE* file) {
  LookupTable::state = ValueFunction::state;
  return loadBody(file, 1);
}

// DBL_MAX means there is no table at all; 0.0 means the table exists but the current state has no
// entry in it.
double StateLookupTable::getStateValue() const {
  if (!hasTable()) return DBL_MAX;
  return isWeight(activeIndex) ? weights[static_cast<std::size_t>(activeIndex)] : 0.0;
}
