/*
 * Learns state values by temporal differences, one step at a time. initEpisode must run first, as
 * step compares against the value it leaves in currentValue.
 */
#include "vantor/TD.h"

TD::TD(std::string const& confFile) : VANTOR(confFile), valueFunction(nullptr) {}

TD::~TD() { delete valueFunction; }

bool TD::checkValueFunction() const { return valueFunction != nullptr; }

void TD::initEpisode() {
  startEpisode(valueFunction);
  currentValue = valueFunction->getStateValue();
}

void TD::step() {
  ++stepCount;
  decayTracesOrStoreState(valueFunction);
  actAndObserve(valueFunction);
  double delta = calculateReward() - currentValue;
  // The final step has no successor, so delta is only the reward minus the old value.
  if (inEpisode) {
    currentValue = valueFunction->getStateValue();
    delta += gamma * currentValue;
  }
  valueFunction->updateWeights(alpha, delta);
  // The update may have changed this state's value, so it is read again for the next step.
  if (inEpisode) {
    currentValue = valueFunction->getStateValue();
  }
}
