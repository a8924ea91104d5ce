/*
 * Checks the neural network value functions: layer sizes, the gradient step with and without
 * eligibility traces, weight limits, one weight copy per action, and the file body. The input and
 * hidden layers each end with a bias unit fixed at 1. A test sets the state's variables, calls
 * setState() to load the inputs and then getStateValue() for the forward pass, whose hidden and
 * output values the next trace or weight update builds on.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "TempDir.h"
#include "vantor/ActionNeuralNetwork.h"
#include "vantor/StateNeuralNetwork.h"
#include "vantor/VarValuesDouble.h"

namespace {

double one() { return 1.0; }

State* twoVariables(double x, double y) {
  auto* state = new State();
  state->registerVariable("x", -1.0, 1.0);
  state->registerVariable("y", -1.0, 1.0);
  static_cast<VarValuesDouble*>(state->variables[0])->value = x;
  static_cast<VarValuesDouble*>(state->variables[1])->value = y;
  return state;
}

TEST(NeuralNetworkLayout, CountsAndTheValueOfZeroWeights) {
  StateNeuralNetwork net(twoVariables(0.3, -0.7), 3);
  // The counts include the bias units: 2 variables + 1 and 3 hidden units + 1. The hidden bias has
  // no incoming weights, hence 3 * 3 = 9 hidden weights but 4 output weights.
  EXPECT_EQ(3, net.nInputs);
  EXPECT_EQ(4, net.nHidden);
  EXPECT_EQ(1, net.nOutputs);
  EXPECT_EQ(9, net.nHiddenWeights);
  EXPECT_EQ(4, net.nOutputWeights);
  EXPECT_EQ(9, net.nHiddenTraces);
  EXPECT_EQ(&ValueFunction::getRandomValue, net.initFunction);
  EXPECT_EQ(std::vector<double>(9, 0.0), net.hiddenWeights);
  EXPECT_EQ(std::vector<double>(4, 0.0), net.outputWeights);
  EXPECT_EQ(std::vector<double>(2, 1.0), net.inputScale);
  EXPECT_EQ(1.0, net.input[2]);
  EXPECT_EQ(1.0, net.hidden[3]);
  net.setState();
  EXPECT_EQ(0.3, net.input[0]);
  EXPECT_EQ(-0.7, net.input[1]);
  // With zero weights each sigmoid gets 0 and returns 0.5.
  EXPECT_EQ(0.5, net.getStateValue());
}

TEST(NeuralNetworkLayout, InitialWeightsComeFromTheRangeOfRandomValues) {
  srand(3);
  StateNeuralNetwork net(twoVariables(0.0, 0.0), 5);
  net.initWeights(net.initFunction);
  for (double w : net.hiddenWeights) {
    EXPECT_GE(w, -0.5);
    EXPECT_LT(w, 0.5);
  }
  EXPECT_NE(net.hiddenWeights[0], net.hiddenWeights[1]);
  net.initWeights(one);
  EXPECT_EQ(1.0, net.getAvgWeight(false));
  EXPECT_EQ(1.0, net.getMinWeight());
  EXPECT_EQ(1.0, net.getMaxWeight());
}

TEST(NeuralNetworkLearning, GradientStepUsesTheOutputWeightsJustChanged) {
  double const alpha = 0.4;
  double const delta = 0.6;
  StateNeuralNetwork net(twoVariables(0.3, -0.7), 3);
  net.setState();
  ASSERT_EQ(0.5, net.getStateValue());
  // The output weights move first. With h = o = 0.5 one gains alpha * delta * o(1 - o) * h = 0.24
  // / 8 = 0.03, and the bias, with h = 1, gains 0.06. The hidden step then multiplies by this new
  // weight and by h(1 - h) = 1/4, so its divisor is 4 * 8 * 4 = 128. With the old zero weights the
  // hidden layer would not move at all.
  net.updateWeights(alpha, delta);
  for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(alpha * delta / 8, net.outputWeights[static_cast<std::size_t>(j)]);
  EXPECT_DOUBLE_EQ(alpha * delta / 4, net.outputWeights[3]);
  double const inputs[] = {0.3, -0.7, 1.0};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Weights are grouped by input, so i * 3 + j joins input i to hidden unit j.
      EXPECT_DOUBLE_EQ(alpha * alpha * delta * delta * inputs[i] / 128, net.hiddenWeights[static_cast<std::size_t>(i * 3 + j)]);
    }
  }
}

TEST(NeuralNetworkLearning, TracesDecayByLambdaAlone) {
  std::vector<std::vector<double>> traces;
  for (double gamma : {0.1, 0.9}) {
    StateNeuralNetwork net(twoVariables(0.5, 0.25), 2);
    net.initWeights(one);
    net.initEligibilityTraces();
    net.setState();
    double const o = net.getStateValue();
    net.updateEligibilityTraces(gamma, 0.5);
    // The weights stay the same, so both calls add the same gradient g: the trace is g and then
    // 0.5 * g + g = 1.5 * g. Gamma has no part in it, which the comparison of the two rounds
    // confirms.
    net.updateEligibilityTraces(gamma, 0.5);
    double const h = net.hidden[0];
    EXPECT_DOUBLE_EQ(1.5 * h * o * (1 - o), net.outputTraces[0]);
    EXPECT_DOUBLE_EQ(1.5 * o * (1 - o), net.outputTraces[2]);
    EXPECT_DOUBLE_EQ(1.5 * 0.5 * h * 1.0 * o * (1 - o) * (1 - h), net.hiddenTraces[0]);
    traces.push_back(net.hiddenTraces);
    traces.back().insert(traces.back().end(), net.outputTraces.begin(), net.outputTraces.end());
  }
  EXPECT_EQ(traces[0], traces[1]);
}

TEST(NeuralNetworkLearning, TracedUpdateMovesEveryWeightByItsTrace) {
  StateNeuralNetwork net(twoVariables(0.5, 0.25), 2);
  net.initWeights(one);
  net.initEligibilityTraces();
  net.setState();
  net.getStateValue();
  net.updateEligibilityTraces(0.9, 0.5);
  std::vector<double> const hiddenBefore = net.hiddenWeights;
  std::vector<double> const outputBefore = net.outputWeights;
  net.updateWeights(0.2, -0.5);
  for (std::size_t w = 0; w < outputBefore.size(); ++w) {
    EXPECT_DOUBLE_EQ(outputBefore[w] + 0.2 * -0.5 * net.outputTraces[w], net.outputWeights[w]);
  }
  for (std::size_t w = 0; w < hiddenBefore.size(); ++w) {
    EXPECT_DOUBLE_EQ(hiddenBefore[w] + 0.2 * -0.5 * net.hiddenTraces[w], net.hiddenWeights[w]);
  }
}

TEST(NeuralNetworkLearning, WeightLimitsClampAfterEveryUpdate) {
  StateNeuralNetwork net(twoVariables(0.5, 0.25), 2);
  net.maxWeight = 0.01;
  net.minWeight = -0.01;
  net.setState();
  for (int i = 0; i < 20; ++i) {
    net.getStateValue();
    // The first step alone would take an output weight from 0 to 5 * 0.25 * 0.5 = 0.625, so the
    // limit holds only because updateWeights() clamps.
    net.updateWeights(1.0, 5.0);
  }
  EXPECT_EQ(0.01, net.getMaxWeight());
  EXPECT_GE(net.getMinWeight(), -0.01);
}

TEST(NeuralNetworkLearning, LearnsATargetValue) {
  srand(5);
  StateNeuralNetwork net(twoVariables(0.5, -0.5), 4);
  net.initWeights(net.initFunction);
  net.setState();
  for (int i = 0; i < 3000; ++i) net.updateWeights(0.5, 0.8 - net.getStateValue());
  EXPECT_NEAR(0.8, net.getStateValue(), 0.01);
}

TEST(NeuralNetworkActions, OnlyActionZeroHasAValue) {
  auto* state = twoVariables(0.1, 0.2);
  ActionNeuralNetwork net(state, 3);
  EXPECT_TRUE(net.hiddenWeights.empty());
  for (int a = 0; a < 4; ++a) net.registerAction(nullptr);
  net.create();
  // Each of the 4 actions has its own copy of 9 hidden and 4 output weights. Unregistering one
  // lowers nActions but leaves the hidden weights at their size.
  EXPECT_EQ(36, net.nHiddenWeights);
  EXPECT_EQ(16, net.nOutputWeights);
  EXPECT_EQ(36, net.nHiddenTraces);
  net.setState();
  EXPECT_EQ(0.5, net.getActionValue(0));
  // Actions 1 and 3 are registered and still give 0.0, the same as the invalid -1 and 4.
  for (int a : {1, 3, -1, 4}) EXPECT_EQ(0.0, net.getActionValue(a));
  net.unregisterAction(2);
  EXPECT_EQ(3, net.nActions);
  EXPECT_EQ(36, net.nHiddenWeights);
}

TEST(NeuralNetworkFile, BiasFieldsAndRoundTrip) {
  TempDir dir;
  std::vector<double> values;
  {
    srand(9);
    StateNeuralNetwork net(twoVariables(0.0, 0.0), 3);
    net.initWeights(net.initFunction);
    net.inputScale[1] = 2.0;
    ASSERT_FALSE(net.save(dir.path("n.vf")));
    for (double x : {-1.0, 0.0, 0.7}) {
      static_cast<VarValuesDouble*>(net.ValueFunction::state->variables[0])->value = x;
      static_cast<VarValuesDouble*>(net.ValueFunction::state->variables[1])->value = -x;
      net.setState();
      values.push_back(net.getStateValue());
    }
  }
  std::string const bytes = dir.read("n.vf");
  // The body ends the file, so it is cut from the back, whatever the length before it: three
  // counts, 9 hidden weights, 4 output weights, 2 input scales and two 4-byte fields that are zero
  // here, 140 bytes in all.
  std::size_t const bodySize = 3 * 4 + (9 + 4 + 2) * 8 + 4 + 4;
  ASSERT_GT(bytes.size(), bodySize);
  std::string const body = bytes.substr(bytes.size() - bodySize);
  EXPECT_EQ(int32Bytes(3) + int32Bytes(4) + int32Bytes(1), body.substr(0, 12));
  EXPECT_EQ(doubleBytes(1.0) + doubleBytes(2.0), body.substr(12 + 13 * 8, 16));
  EXPECT_EQ(std::string(8, '\0'), body.substr(bodySize - 8));
  StateNeuralNetwork loaded(dir.path("n.vf"));
  ASSERT_FALSE(loaded.loadFailed);
  EXPECT_EQ(1.0, loaded.input[2]);
  EXPECT_EQ(1.0, loaded.hidden[3]);
  std::size_t i = 0;
  for (double x : {-1.0, 0.0, 0.7}) {
    static_cast<VarValuesDouble*>(loaded.ValueFunction::state->variables[0])->value = x;
    static_cast<VarValuesDouble*>(loaded.ValueFunction::state->variables[1])->value = -x;
    loaded.setState();
    EXPECT_EQ(values[i++], loaded.getStateValue());
  }
  ASSERT_FALSE(loaded.save(dir.path("m.vf")));
  EXPECT_EQ(bytes, dir.read("m.vf"));
}

TEST(NeuralNetworkFile, ActionNetworkStoresEveryCopy) {
  TempDir dir;
  {
    ActionNeuralNetwork net(twoVariables(0.0, 0.0), 2);
    for (int a = 0; a < 3; ++a) net.registerAction(nullptr);
    net.create();
    net.initWeights(one);
    ASSERT_FALSE(net.save(dir.path("a.vf")));
  }
  ActionNeuralNetwork loaded(dir.path("a.vf"));
  ASSERT_FALSE(loaded.loadFailed);
  EXPECT_EQ(3, loaded.nActions);
  EXPECT_EQ(18, loaded.nHiddenWeights);
  EXPECT_EQ(9, loaded.nOutputWeights);
  // The saved weights are all 1, so an average of 1 shows that the copies of all three actions
  // came back.
  EXPECT_EQ(1.0, loaded.getAvgWeight(true));
}

TEST(NeuralNetworkFile, MissingFileSetsLoadFailed) {
  TempDir dir;
  StateNeuralNetwork net(dir.path("none.vf"));
  EXPECT_TRUE(net.loadFailed);
  // A failed load leaves no usable weights; evaluation, update and average must cope with that and
  // give 0.
  net.setState();
  EXPECT_EQ(0.0, net.getStateValue());
  net.updateWeights(0.1, 1.0);
  EXPECT_EQ(0.0, net.getAvgWeight(false));
}

}  // namespace
