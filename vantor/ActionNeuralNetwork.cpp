/*
 * Connects the action interface to a neural network by forwarding the learning calls to
 * NeuralNetwork, adding the weight limits held by ActionValueFunction's side where they are
 * needed. The actions are registered before create(), which passes their number to the layout.
 * Selection in the base class then reads values through getActionValue.
 */
#include "vantor/ActionNeuralNetwork.h"

void ActionNeuralNetwork::initWeights(Types::InitFunction function) { NeuralNetwork::initWeights(function); }

void ActionNeuralNetwork::initEligibilityTraces() { NeuralNetwork::initEligibilityTraces(); }

void ActionNeuralNetwork::updateWeights(double alpha, double delta) {
  // The limits go along with the update, unlike in the two-argument call that callers use.
  NeuralNetwork::updateWeights(alpha, delta, minWeight, maxWeight);
}

void ActionNeuralNetwork::updateEligibilityTraces(double gamma, double lambda) {
  NeuralNetwork::updateEligibilityTraces(gamma, lambda);
}

void ActionNeuralNetwork::accumulatingTraces(double value) { NeuralNetwork::accumulatingTraces(value); }

void ActionNeuralNetwork::replacingTraces(double value) { NeuralNetwork::replacingTraces(value); }

void ActionNeuralNetwork::checkWeightLimit() { NeuralNetwork::checkWeightLimit(minWeight, maxWeight); }

double ActionNeuralNetwork::getMinWeight() const { return NeuralNetwork::getMinWeight(); }

double ActionNeuralNetwork::getAvgWeight(bool absolute) const { return NeuralNetwork::getAvgWeight(absolute); }

double ActionNeuralNetwork::getMaxWeight() const { return NeuralNetwork::getMaxWeight(); }

void ActionNeuralNetwork::setState() { NeuralNetwork::setState(); }

void ActionNeuralNetwork::storeState() { NeuralNetwork::storeState(); }

void ActionNeuralNetwork::initEpisodeStateHistory() { NeuralNetwork::initEpisodeStateHistory(); }

void ActionNeuralNetwork::valueEpisode(double value) { NeuralNetwork::valueEpisode(value); }

bool ActionNeuralNetwork::save(FILE* file) const { return NeuralNetwork::save(file); }

ActionNeuralNetwork::ActionNeuralNetwork(State* state, int hiddenUnits)
    : ActionValueFunction(state), NeuralNetwork(state, hiddenUnits) {
  // The range is set for getRandomValue, chosen below as the initial weight function.
  ValueFunction::minValue = -0.5;
  ValueFunction::maxValue = 0.5;
  initFunction = &ValueFunction::getRandomValue;
}

ActionNeuralNetwork::ActionNeuralNetwork(std::string const& fileName)
    : ActionValueFunction(nullptr), NeuralNetwork(nullptr, 0) {
  // Starts with no state and no hidden units; the base class reads the state and action count from
  // the file, then calls this class's load(FILE*) for the body.
  loadFailed = load(fileName);
}

void ActionNeuralNetwork::create() { layOut(nActions); }

bool ActionNeuralNetwork::load(FILE* file) {
  // The network keeps a state pointer of its own, which must match the one in ValueFunction before
  // the body is read.
  NeuralNetwork::state = ValueFunction::state;
  return loadBody(file, nActions);
}

double ActionNeuralNetwork::getActionValue(int action) const {
  // An index outside the registered actions gives 0.0 without asking the network.
  if (action < 0 || action >= nActions) return 0.0;
  return getOutputValue(action);
}

void ActionNeuralNetwork::removeAction(int) {}
