/*
 * Lets a neural network serve as a state-value function by forwarding the shared interface to
 * NeuralNetwork. The network has one output, and that output is the value of the current state.
 * Weight limits and the start range live in the value-function base and are passed on or set here.
 * Loading first gives the network base the same state pointer as the value-function base.
 */
#include "vantor/StateNeuralNetwork.h"

void StateNeuralNetwork::initWeights(Types::InitFunction function) { NeuralNetwork::initWeights(function); }

void StateNeuralNetwork::initEligibilityTraces() { NeuralNetwork::initEligibilityTraces(); }

// The limits go along with the update itself, so NeuralNetwork receives them on this call as well
// as through checkWeightLimit.
void StateNeuralNetwork::updateWeights(double alpha, double delta) {
  NeuralNetwork::updateWeights(alpha, delta, minWeight, maxWeight);
}

void StateNeuralNetwork::updateEligibilityTraces(double gamma, double lambda) {
  NeuralNetwork::updateEligibilityTraces(gamma, lambda);
}

void StateNeuralNetwork::accumulatingTraces(double value) { NeuralNetwork::accumulatingTraces(value); }

void StateNeuralNetwork::replacingTraces(double value) { NeuralNetwork::replacingTraces(value); }

void StateNeuralNetwork::checkWeightLimit() { NeuralNetwork::checkWeightLimit(minWeight, maxWeight); }

double StateNeuralNetwork::getMinWeight() const { return NeuralNetwork::getMinWeight(); }

double StateNeuralNetwork::getAvgWeight(bool absolute) const { return NeuralNetwork::getAvgWeight(absolute); }

double StateNeuralNetwork::getMaxWeight() const { return NeuralNetwork::getMaxWeight(); }

void StateNeuralNetwork::setState() { NeuralNetwork::setState(); }

void StateNeuralNetwork::storeState() { NeuralNetwork::storeState(); }

void StateNeuralNetwork::initEpisodeStateHistory() { NeuralNetwork::initEpisodeStateHistory(); }

void StateNeuralNetwork::valueEpisode(double value) { NeuralNetwork::valueEpisode(value); }

bool StateNeuralNetwork::save(FILE* file) const { return NeuralNetwork::save(file); }

// The start range and initFunction are in place before create lays out the network. Called from a
// constructor, create runs this class's version even if a subclass overrides it.
StateNeuralNetwork::StateNeuralNetwork(State* state, int hiddenUnits)
    : StateValueFunction(state), NeuralNetwork(state, hiddenUnits) {
  ValueFunction::minValue = -0.5;
  ValueFunction::maxValue = 0.5;
  initFunction = &ValueFunction::getRandomValue;
  create();
}

StateNeuralNetwork::StateNeuralNetwork(std::string const& fileName)
    : StateValueFunction(nullptr), NeuralNetwork(nullptr, 0) {
  loadFailed = load(fileName);
}

void StateNeuralNetwork::create() { layOut(1); }

// NeuralNetwork starts with a null state in the file constructor, so the pointer is copied before
// loadBody needs it.
bool StateNeuralNetwork::load(FILE* file) {
  NeuralNetwork::state = ValueFunction::state;
  return loadBody(file, 1);
}

double StateNeuralNetwork::getStateValue() const { return getOutputValue(0); }
