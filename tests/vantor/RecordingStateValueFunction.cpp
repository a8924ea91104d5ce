/*
 * Implements a state-value function that returns one stored number for any state and logs the
 * learner's main calls. Updates leave that number alone and only keep their delta, so a test can
 * check the computed errors and the call order separately. Initialising weights, checking limits,
 * statistics, file access and valuing an episode are not logged.
 */
#include "RecordingStateValueFunction.h"

RecordingStateValueFunction::RecordingStateValueFunction(State* state, CallLog* log)
    : StateValueFunction(state), log(log), stateValue(0.0) {}

// Entries carry no object name, so in a log shared with an action-value function a setState of
// either looks the same.
void RecordingStateValueFunction::record(std::string const& call) const {
  if (log != nullptr) {
    log->push_back(call);
  }
}

void RecordingStateValueFunction::initWeights(Types::InitFunction function) { stateValue = function(); }

void RecordingStateValueFunction::initEligibilityTraces() { record("initEligibilityTraces"); }

void RecordingStateValueFunction::updateWeights(double, double delta) {
  record("updateWeights");
  deltas.push_back(delta);
}

void RecordingStateValueFunction::updateEligibilityTraces(double, double) { record("updateEligibilityTraces"); }

void RecordingStateValueFunction::accumulatingTraces(double) { record("accumulatingTraces"); }

void RecordingStateValueFunction::replacingTraces(double) { record("replacingTraces"); }

void RecordingStateValueFunction::checkWeightLimit() {}

double RecordingStateValueFunction::getMinWeight() const { return stateValue; }

double RecordingStateValueFunction::getAvgWeight(bool) const { return stateValue; }

double RecordingStateValueFunction::getMaxWeight() const { return stateValue; }

void RecordingStateValueFunction::setState() { record("setState"); }

void RecordingStateValueFunction::storeState() { record("storeState"); }

void RecordingStateValueFunction::initEpisodeStateHistory() { record("initEpisodeStateHistory"); }

void RecordingStateValueFunction::valueEpisode(double) {}

// Writes the number as raw bytes; true reports a failed write, just as load() reports a short
// read.
bool RecordingStateValueFunction::save(FILE* file) const { return fwrite(&stateValue, sizeof stateValue, 1, file) != 1; }

bool RecordingStateValueFunction::load(FILE* file) { return fread(&stateValue, sizeof stateValue, 1, file) != 1; }

double RecordingStateValueFunction::getStateValue() const {
  record("getStateValue");
  return stateValue;
}
