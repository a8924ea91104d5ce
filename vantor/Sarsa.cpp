/*
 * Learns action values under the same action choice it follows: initEpisode picks the first
 * action, and each step acts, picks the next one and corrects the previous value. currentValue
 * links one step to the next.
 */
#include "vantor/Sarsa.h"

#include "vantor/Types.h"

Sarsa::Sarsa(std::string const& confFile) : VANTOR(confFile), valueFunction(nullptr) {}

Sarsa::~Sarsa() { delete valueFunction; }

bool Sarsa::checkValueFunction() const { return valueFunction != nullptr; }

double Sarsa::selectAction() {
  if (actionSelection == Types::EPSILON_GREEDY) {
    return randomAction() ? valueFunction->setRandomActionIndex() : valueFunction->setGreedyActionIndex();
  }
  if (actionSelection == Types::SOFTMAX) {
    return valueFunction->setSoftMaxActionIndex(temperature);
  }
  return valueFunction->setGreedyActionIndex();
}

void Sarsa::initEpisode() {
  startEpisode(valueFunction);
  currentValue = selectAction();
}

void Sarsa::step() {
  ++stepCount;
  decayTracesOrStoreState(valueFunction);
  actAndObserve(valueFunction);
  double delta = calculateReward() - currentValue;
  if (inEpisode) {
    currentValue = selectAction();
    // With reward 1, currentValue 0.5, next value 0.6 and gamma 0.9, delta is 1 - 0.5 + 0.54 =
    // 1.04. A final step adds no next value.
    delta += gamma * currentValue;
  }
  valueFunction->updateWeights(alpha, delta);
  if (inEpisode) {
    // The update may have shifted this value, so it is read again for the next delta.
    currentValue = valueFunction->getActionValue(valueFunction->activeAction);
  }
}
