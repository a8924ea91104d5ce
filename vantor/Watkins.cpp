/*
 * Performs one-step value updates with traces that are cut when an action departs from the greedy
 * choice. Each step acts on the action chosen at the end of the previous one unless exploration
 * replaces it, and currentValue carries that action's value between steps.
 */
#include "vantor/Watkins.h"

#include "vantor/Types.h"

Watkins::Watkins(std::string const& confFile) : VANTOR(confFile), valueFunction(nullptr) {}

Watkins::~Watkins() { delete valueFunction; }

bool Watkins::checkValueFunction() const { return valueFunction != nullptr; }

void Watkins::initEpisode() {
  startEpisode(valueFunction);
  currentValue = valueFunction->setGreedyActionIndex();
}

void Watkins::exploreAndCutTraces() {
  currentValue = valueFunction->setRandomActionIndex();
  if (traces == Types::NONE) {
    valueFunction->storeState();
    return;
  }
  valueFunction->initEligibilityTraces();
  markVisitedEntry(valueFunction);
}

void Watkins::drawSoftMaxAction() {
  int const remembered = valueFunction->activeAction;
  currentValue = valueFunction->setSoftMaxActionIndex(temperature);
  if (traces == Types::NONE) {
    valueFunction->storeState();
    return;
  }
  // Drawing the remembered action again keeps the traces; another action starts them afresh.
  if (valueFunction->activeAction == remembered) {
    valueFunction->updateEligibilityTraces(gamma, lambda);
  } else {
    valueFunction->initEligibilityTraces();
  }
  markVisitedEntry(valueFunction);
}

void Watkins::step() {
  ++stepCount;
  if (actionSelection == Types::EPSILON_GREEDY && randomAction()) {
    exploreAndCutTraces();
  } else if (actionSelection == Types::SOFTMAX) {
    drawSoftMaxAction();
  } else {
    decayTracesOrStoreState(valueFunction);
  }
  actAndObserve(valueFunction);
  double delta = calculateReward() - currentValue;
  if (inEpisode) {
    currentValue = valueFunction->setGreedyActionIndex();
    // With reward 1, old value 0.5, next value 0.8 and gamma 0.9, delta is 0.5 + 0.72 = 1.22; a
    // final step adds no future value.
    delta += gamma * currentValue;
  }
  valueFunction->updateWeights(alpha, delta);
  if (inEpisode) {
    // The update may have changed this value, so it is read again for the next step.
    currentValue = valueFunction->getActionValue(valueFunction->activeAction);
  }
}
