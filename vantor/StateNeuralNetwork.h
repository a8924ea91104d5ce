/*
 * Combines the state-value interface with a neural network so that the learner can use it like any
 * other StateValueFunction. Overrides resolve the calls declared by both bases, while the using
 * declarations keep the longer overloads with explicit limits callable.
 */
#ifndef KIV_VANTOR_STATENEURALNETWORK_H
#define KIV_VANTOR_STATENEURALNETWORK_H

#include <string>

#include "vantor/StateValueFunction.h"
#include "vantor/NeuralNetwork.h"

// State values of a neural network, laid out at construction.
class StateNeuralNetwork : public StateValueFunction, public NeuralNetwork {
 public:
  StateNeuralNetwork(State* state, int hiddenUnits);
  // Begins with a null state and no hidden units, then loads; loadFailed is true if that did not
  // succeed.
  explicit StateNeuralNetwork(std::string const& fileName);

  void initWeights(Types::InitFunction function) override;
  void initEligibilityTraces() override;
  using NeuralNetwork::updateWeights;
  void updateWeights(double alpha, double delta) override;
  void updateEligibilityTraces(double gamma, double lambda) override;
  void accumulatingTraces(double value) override;
  void replacingTraces(double value) override;
  using NeuralNetwork::checkWeightLimit;
  void checkWeightLimit() override;
  double getMinWeight() const override;
  double getAvgWeight(bool absolute) const override;
  double getMaxWeight() const override;
  void setState() override;
  void storeState() override;
  void initEpisodeStateHistory() override;
  void valueEpisode(double value) override;
  using StateValueFunction::load;
  using StateValueFunction::save;
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
  double getStateValue() const override;

  // Lays the network out again with a single output, the one getStateValue reads.
  void create() override;
};

#endif
