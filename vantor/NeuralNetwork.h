#ifndef KIV_VANTOR_NEURALNETWORK_H
#define KIV_VANTOR_NEURALNETWORK_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "vantor/State.h"
#include "vantor/Types.h"

// Two-layer perceptron with sigmoid units over the double state variables; the
// last input (bias input) and the last hidden unit (bias unit) are fixed at 1.0.
// Hidden weight i -> j at i * (nHidden - 1) + j, output weight j -> k at
// j * nOutputs + k. Action networks hold nActions copies of the weights, of
// which the forward pass and the updates use the first.
class NeuralNetwork {
 public:
  int nInputs;
  int nHidden;
  int nOutputs;
  int nHiddenWeights;
  int nOutputWeights;
  int nHiddenTraces;
  std::vector<double> input;
  mutable std::vector<double> hidden;
  mutable std::vector<double> output;
  std::vector<double> hiddenWeights;
  std::vector<double> outputWeights;
  std::vector<double> hiddenTraces;
  std::vector<double> outputTraces;
  std::vector<double> outputDelta;
  std::vector<double> inputScale;
  State* state;

  NeuralNetwork(State* state, int hiddenUnits);
  virtual ~NeuralNetwork();
  NeuralNetwork(NeuralNetwork const&) = delete;
  NeuralNetwork& operator=(NeuralNetwork const&) = delete;

  virtual void create() = 0;
  virtual void init();
  virtual void initWeights(Types::InitFunction function);
  virtual void initEligibilityTraces();
  virtual void updateWeights(double alpha, double delta, double minWeight, double maxWeight);
  virtual void updateEligibilityTraces(double gamma, double lambda);
  virtual void accumulatingTraces(double value);
  virtual void replacingTraces(double value);
  virtual double getOutputValue(int output) const;
  virtual void checkWeightLimit(double min, double max);
  virtual double getMinWeight() const;
  virtual double getAvgWeight(bool absolute) const;
  virtual double getMaxWeight() const;
  virtual void setState();
  virtual void storeState();
  virtual void initEpisodeStateHistory();
  virtual void valueEpisode(double value);
  virtual bool save(FILE* file) const;
  virtual bool load(FILE* file);
  virtual void allocateMemory();
  virtual void freeMemory();

 protected:
  // Sizes the network for `copies` weight copies (actions, or 1): counts,
  // arrays, input scales 1.0, biases 1.0, weights 0.0.
  void layOut(std::int64_t copies);
  bool loadBody(FILE* file, std::int64_t copies);
  // True when the arrays hold the first weight copy and the unit values.
  bool isLaidOut() const;

 private:
  std::size_t hiddenIndex(int i, int j) const;
  std::size_t outputIndex(int j, int k) const;
  void forwardPass() const;
  void updateOutputWeights(double alpha, double delta);
  void updateHiddenWeights(double alpha, double delta);
};

#endif
