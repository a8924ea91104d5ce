/*
 * Replaces a real action-value function in tests: action values come from a plain vector that does
 * not depend on the state, and operations append their name to an optional log, so that a test can
 * compare the order of calls. The selection methods delegate to the base class and set selecting
 * meanwhile, which keeps the value reads they cause out of the log.
 */
#include "RecordingActionValueFunction.h"

#include <cfloat>
#include <cstdint>

RecordingActionValueFunction::RecordingActionValueFunction(State* state, CallLog* log)
    : ActionValueFunction(state), log(log), selecting(false) {}

// The log is not owned and may be null, which turns recording off.
void RecordingActionValueFunction::record(std::string const& call) const {
  if (log != nullptr) {
    log->push_back(call);
  }
}

void RecordingActionValueFunction::initWeights(Types::InitFunction function) {
  record("initWeights");
  for (double& v : values) {
    v = function();
  }
}

void RecordingActionValueFunction::initEligibilityTraces() { record("initEligibilityTraces"); }

// Keeps delta for later comparison; the action values stay as they are.
void RecordingActionValueFunction::updateWeights(double, double delta) {
  record("updateWeights");
  deltas.push_back(delta);
}

void RecordingActionValueFunction::updateEligibilityTraces(double, double) { record("updateEligibilityTraces"); }

void RecordingActionValueFunction::accumulatingTraces(double) { record("accumulatingTraces"); }

void RecordingActionValueFunction::replacingTraces(double) { record("replacingTraces"); }

void RecordingActionValueFunction::checkWeightLimit() { record("checkWeightLimit"); }

double RecordingActionValueFunction::getMinWeight() const { return 0.0; }

double RecordingActionValueFunction::getAvgWeight(bool) const { return 0.0; }

double RecordingActionValueFunction::getMaxWeight() const { return 0.0; }

void RecordingActionValueFunction::setState() { record("setState"); }

void RecordingActionValueFunction::storeState() { record("storeState"); }

void RecordingActionValueFunction::initEpisodeStateHistory() { record("initEpisodeStateHistory"); }

void RecordingActionValueFunction::valueEpisode(double) { record("valueEpisode"); }

// True means failure. An empty vector writes just its count.
bool RecordingActionValueFunction::save(FILE* file) const {
  std::int32_t const count = static_cast<std::int32_t>(values.size());
  return fwrite(&count, sizeof count, 1, file) != 1 ||
         (count > 0 && fwrite(values.data(), sizeof(double), values.size(), file) != values.size());
}

bool RecordingActionValueFunction::load(FILE* file) {
  std::int32_t count = 0;
  values.clear();
  // The bound of 1000 keeps a damaged count from causing a huge allocation. The values were
  // cleared before, so a rejected count leaves them empty.
  if (fread(&count, sizeof count, 1, file) != 1 || count < 0 || count > 1000) {
    return true;
  }
  values.resize(static_cast<std::size_t>(count));
  return count > 0 && fread(values.data(), sizeof(double), values.size(), file) != values.size();
}

// The base class may read action values while it picks one; with selecting set, the log still
// holds just the entry "greedy".
double RecordingActionValueFunction::setGreedyActionIndex() {
  record("greedy");
  selecting = true;
  double const v = ActionValueFunction::setGreedyActionIndex();
  selecting = false;
  return v;
}

double RecordingActionValueFunction::setRandomActionIndex() {
  record("random");
  selecting = true;
  double const v = ActionValueFunction::setRandomActionIndex();
  selecting = false;
  return v;
}

double RecordingActionValueFunction::setSoftMaxActionIndex(double temperature) {
  record("softmax");
  // A script entry replaces the draw and is used up, so {2, 0} yields action 2, then 0, then real
  // draws.
  if (!softMaxScript.empty()) {
    activeAction = softMaxScript.front();
    softMaxScript.erase(softMaxScript.begin());
    selecting = true;
    double const v = getActionValue(activeAction);
    selecting = false;
    return v;
  }
  selecting = true;
  double const v = ActionValueFunction::setSoftMaxActionIndex(temperature);
  selecting = false;
  return v;
}

double RecordingActionValueFunction::getActionValue(int action) const {
  if (!selecting) {
    record("getActionValue");
  }
  // An action without an entry in values counts as 0.0.
  if (action < 0 || action >= static_cast<int>(values.size())) {
    return 0.0;
  }
  return values[static_cast<std::size_t>(action)];
}

void RecordingActionValueFunction::removeAction(int action) {
  record("removeAction");
  if (action >= 0 && action < static_cast<int>(values.size())) {
    values.erase(values.begin() + action);
  }
}
