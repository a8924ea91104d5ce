#ifndef KIV_VANTOR_ACTIONNEURALNETWORK_H
#define KIV_VANTOR_ACTIONNEURALNETWORK_H

#include <string>

#include "vantor/ActionValueFunction.h"
#include "vantor/NeuralNetwork.h"

// Action values of a neural network; it is laid out by create() once the actions
// are registered. Only action 0 has a value of its own: the others are 0.0.
class ActionNeuralNetwork : public ActionValueFunction, public NeuralNetwork {
 public:
  ActionNeuralNetwork(State* state, int hiddenUnits);
  explicit ActionNeuralNetwork(std::string const& fileName);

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
  using ActionValueFunction::load;
  using ActionValueFunction::save;
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
  double getActionValue(int action) const override;
  void removeAction(int action) override;

  void create() override;
};

#endif
