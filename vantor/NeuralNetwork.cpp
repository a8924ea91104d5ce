/*
 * Computes sigmoid outputs from scaled state values and adjusts the weights by gradient steps,
 * with or without eligibility traces. setState fills the inputs and getOutputValue runs the
 * forward pass; the trace and weight updates then reuse the hidden and output values of that pass,
 * so they apply to the state evaluated last. While the arrays don't match the counts, isLaidOut
 * turns evaluation and updates into no-ops. initEligibilityTraces switches learning to traces by
 * making the trace arrays non-empty. save and loadBody share one field order and must change
 * together.
 */
#include "vantor/NeuralNetwork.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "vantor/BinaryFile.h"
#include "vantor/VarValuesDouble.h"
#include "vantor/WeightArray.h"

namespace {

const int KIND_DOUBLE = 2;
const std::int64_t MAX_ARRAY = 2147483647;

// A sum of 0 gives 0.5. For a result s the derivative is s * (1 - s), the factor that recurs in
// the updates below.
double sigmoid(double sum) { return 1.0 / (1.0 + std::exp(-sum)); }

// a * b * c into `product`; false when it does not fit (the counts come from a file).
bool fitsProduct(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t& product) {
  return !__builtin_mul_overflow(a, b, &product) && !__builtin_mul_overflow(product, c, &product);
}

}  // namespace

NeuralNetwork::NeuralNetwork(State* state, int hiddenUnits) : state(state) {
  init();
  // Both counts include one bias unit: 2 variables and 3 hidden units give nInputs 3 and nHidden
  // 4. The arrays are still empty when this constructor ends.
  nInputs = (state == nullptr ? 0 : static_cast<int>(state->variables.size())) + 1;
  nHidden = (hiddenUnits > 0 ? hiddenUnits : 0) + 1;
  nOutputs = 1;
}

NeuralNetwork::~NeuralNetwork() = default;

void NeuralNetwork::init() {
  nInputs = 0;
  nHidden = 0;
  nOutputs = 0;
  nHiddenWeights = 0;
  nOutputWeights = 0;
  nHiddenTraces = 0;
  freeMemory();
}

// No weight leads into the hidden bias unit, hence nHidden - 1 weights per input. With nHidden 4,
// weight 2 -> 1 lies at 2 * 3 + 1 = 7. Passing nInputs for i gives the length of one weight copy.
std::size_t NeuralNetwork::hiddenIndex(int i, int j) const {
  return static_cast<std::size_t>(i) * static_cast<std::size_t>(nHidden - 1) + static_cast<std::size_t>(j);
}

std::size_t NeuralNetwork::outputIndex(int j, int k) const {
  return static_cast<std::size_t>(j) * static_cast<std::size_t>(nOutputs) + static_cast<std::size_t>(k);
}

// The weight arrays may be longer than one copy but must cover the first, which is the one
// evaluated.
bool NeuralNetwork::isLaidOut() const {
  if (nInputs < 1 || nHidden < 1 || nOutputs < 1) return false;
  return input.size() == static_cast<std::size_t>(nInputs) && hidden.size() == static_cast<std::size_t>(nHidden) &&
         output.size() == static_cast<std::size_t>(nOutputs) &&
         outputDelta.size() == static_cast<std::size_t>(nOutputs) &&
         hiddenWeights.size() >= hiddenIndex(nInputs, 0) && outputWeights.size() >= outputIndex(nHidden, 0);
}

void NeuralNetwork::allocateMemory() {
  input.assign(static_cast<std::size_t>(nInputs), 0.0);
  hidden.assign(static_cast<std::size_t>(nHidden), 0.0);
  output.assign(static_cast<std::size_t>(nOutputs), 0.0);
  outputDelta.assign(static_cast<std::size_t>(nOutputs), 0.0);
  hiddenWeights.assign(static_cast<std::size_t>(nHiddenWeights), 0.0);
  outputWeights.assign(static_cast<std::size_t>(nOutputWeights), 0.0);
  inputScale.assign(static_cast<std::size_t>(nInputs > 0 ? nInputs - 1 : 0), 1.0);
  hiddenTraces.clear();
  outputTraces.clear();
}

void NeuralNetwork::freeMemory() {
  input.clear();
  hidden.clear();
  output.clear();
  hiddenWeights.clear();
  outputWeights.clear();
  hiddenTraces.clear();
  outputTraces.clear();
  outputDelta.clear();
  inputScale.clear();
}

void NeuralNetwork::layOut(std::int64_t copies) {
  std::int64_t const hiddenCount = static_cast<std::int64_t>(nInputs) * (nHidden - 1) * copies;
  std::int64_t const outputCount = static_cast<std::int64_t>(nOutputs) * nHidden * copies;
  // One trace for each pair of hidden weight and output: 3 inputs, nHidden 4, 2 outputs and 1 copy
  // give 9 hidden weights, 8 output weights and 18 hidden traces.
  std::int64_t const traceCount = static_cast<std::int64_t>(nOutputs) * nInputs * (nHidden - 1) * copies;
  if (nInputs < 1 || nHidden < 1 || nOutputs < 1 || copies < 0 || hiddenCount > MAX_ARRAY ||
      outputCount > MAX_ARRAY || traceCount > MAX_ARRAY) {
    nHiddenWeights = nOutputWeights = nHiddenTraces = 0;
    freeMemory();
    return;
  }
  nHiddenWeights = static_cast<int>(hiddenCount);
  nOutputWeights = static_cast<int>(outputCount);
  nHiddenTraces = static_cast<int>(traceCount);
  allocateMemory();
  // allocateMemory has just zeroed the units, so the biases must be set after it; the forward pass
  // leaves them alone.
  input[static_cast<std::size_t>(nInputs - 1)] = 1.0;
  hidden[static_cast<std::size_t>(nHidden - 1)] = 1.0;
}

void NeuralNetwork::initWeights(Types::InitFunction function) {
  WeightArray::fill(hiddenWeights, function);
  WeightArray::fill(outputWeights, function);
}

void NeuralNetwork::initEligibilityTraces() {
  hiddenTraces.assign(static_cast<std::size_t>(nHiddenTraces > 0 ? nHiddenTraces : 0), 0.0);
  outputTraces.assign(static_cast<std::size_t>(nOutputWeights > 0 ? nOutputWeights : 0), 0.0);
}

void NeuralNetwork::setState() {
  if (input.empty()) return;
  // Stops before the last input so that the bias keeps its value. Inputs with no double variable
  // behind them become 0.0.
  std::size_t const scaled = inputScale.size() < input.size() - 1 ? inputScale.size() : input.size() - 1;
  bool const doubles = state != nullptr && state->kind == KIND_DOUBLE;
  for (std::size_t i = 0; i < scaled; ++i) {
    double value = 0.0;
    if (doubles && i < state->variables.size()) value = static_cast<VarValuesDouble const*>(state->variables[i])->value;
    input[i] = inputScale[i] * value;
  }
}

void NeuralNetwork::forwardPass() const {
  for (int j = 0; j < nHidden - 1; ++j) {
    double sum = 0.0;
    for (int i = 0; i < nInputs; ++i) sum += input[static_cast<std::size_t>(i)] * hiddenWeights[hiddenIndex(i, j)];
    hidden[static_cast<std::size_t>(j)] = sigmoid(sum);
  }
  for (int k = 0; k < nOutputs; ++k) {
    double sum = 0.0;
    for (int j = 0; j < nHidden; ++j) sum += hidden[static_cast<std::size_t>(j)] * outputWeights[outputIndex(j, k)];
    output[static_cast<std::size_t>(k)] = sigmoid(sum);
  }
}

// Every call recomputes all outputs from the present inputs and weights, whichever k is asked for,
// and overwrites hidden and output although the method is const. An invalid k or a network that is
// not laid out yields 0.0.
double NeuralNetwork::getOutputValue(int k) const {
  if (k < 0 || k >= nOutputs || !isLaidOut()) return 0.0;
  forwardPass();
  return output[static_cast<std::size_t>(k)];
}

void NeuralNetwork::updateEligibilityTraces(double, double lambda) {
  if (!isLaidOut()) return;
  for (int k = 0; k < nOutputs; ++k) {
    double const o = output[static_cast<std::size_t>(k)];
    // Slope of the output sigmoid without the error, which updateWeights multiplies in later; o =
    // 0.5 gives 0.25.
    outputDelta[static_cast<std::size_t>(k)] = o * (1.0 - o);
  }
  if (outputTraces.size() >= outputIndex(nHidden, 0)) {
    for (int j = 0; j < nHidden; ++j) {
      for (int k = 0; k < nOutputs; ++k) {
        double& trace = outputTraces[outputIndex(j, k)];
        trace = lambda * trace + hidden[static_cast<std::size_t>(j)] * outputDelta[static_cast<std::size_t>(k)];
      }
    }
  }
  if (hiddenTraces.size() >= hiddenIndex(nInputs, 0) * static_cast<std::size_t>(nOutputs)) {
    for (int i = 0; i < nInputs; ++i) {
      for (int j = 0; j < nHidden - 1; ++j) {
        double const h = hidden[static_cast<std::size_t>(j)];
        for (int k = 0; k < nOutputs; ++k) {
          // The added term is the derivative of output k with respect to hidden weight i -> j.
          // With input 1.0, h 0.5, output weight 2.0 and outputDelta 0.25 it is 1.0 * 0.5 * 2.0 *
          // 0.25 * 0.5 = 0.125.
          double& trace = hiddenTraces[hiddenIndex(i, j) * static_cast<std::size_t>(nOutputs) + static_cast<std::size_t>(k)];
          trace = lambda * trace + input[static_cast<std::size_t>(i)] * h * outputWeights[outputIndex(j, k)] *
                                       outputDelta[static_cast<std::size_t>(k)] * (1.0 - h);
        }
      }
    }
  }
}

void NeuralNetwork::updateOutputWeights(double alpha, double delta) {
  if (!outputTraces.empty()) {
    std::size_t const n = outputTraces.size() < outputWeights.size() ? outputTraces.size() : outputWeights.size();
    // The traces were built without the error, so delta enters here. Traces of weight copies after
    // the first stay 0.0 and leave those weights unchanged.
    for (std::size_t w = 0; w < n; ++w) outputWeights[w] += alpha * delta * outputTraces[w];
    return;
  }
  for (int j = 0; j < nHidden; ++j) {
    for (int k = 0; k < nOutputs; ++k) {
      // outputDelta already contains delta from updateWeights, so it is not multiplied in again.
      outputWeights[outputIndex(j, k)] +=
          alpha * outputDelta[static_cast<std::size_t>(k)] * hidden[static_cast<std::size_t>(j)];
    }
  }
}

void NeuralNetwork::updateHiddenWeights(double alpha, double delta) {
  std::size_t const outputs = static_cast<std::size_t>(nOutputs);
  if (!hiddenTraces.empty()) {
    // Each hidden weight has a run of nOutputs traces, summed because one delta serves all
    // outputs. With 2 outputs, w = 4 reads traces 8 and 9, so the condition asks for at least 10
    // entries.
    for (std::size_t w = 0; w < hiddenWeights.size() && (w + 1) * outputs <= hiddenTraces.size(); ++w) {
      double sum = 0.0;
      for (std::size_t k = 0; k < outputs; ++k) sum += hiddenTraces[w * outputs + k];
      hiddenWeights[w] += alpha * delta * sum;
    }
    return;
  }
  for (int j = 0; j < nHidden - 1; ++j) {
    double const h = hidden[static_cast<std::size_t>(j)];
    double back = 0.0;
    // Carries the outputs' errors back to hidden unit j along its outgoing weights.
    for (int k = 0; k < nOutputs; ++k) back += outputDelta[static_cast<std::size_t>(k)] * outputWeights[outputIndex(j, k)];
    for (int i = 0; i < nInputs; ++i) {
      hiddenWeights[hiddenIndex(i, j)] += alpha * input[static_cast<std::size_t>(i)] * h * (1.0 - h) * back;
    }
  }
}

void NeuralNetwork::updateWeights(double alpha, double delta, double minWeight, double maxWeight) {
  if (!isLaidOut()) return;
  for (int k = 0; k < nOutputs; ++k) {
    double const o = output[static_cast<std::size_t>(k)];
    // Replaces the plain slope left by updateEligibilityTraces with slope times error. The updates
    // without traces read it, so it has to be set before the two calls below.
    outputDelta[static_cast<std::size_t>(k)] = delta * o * (1.0 - o);
  }
  updateOutputWeights(alpha, delta);
  updateHiddenWeights(alpha, delta);
  // The pair -DBL_MAX and DBL_MAX means no limit, and the pass over all weights is then skipped.
  if (minWeight > -DBL_MAX || maxWeight < DBL_MAX) checkWeightLimit(minWeight, maxWeight);
}

// Nothing to do here, as updateEligibilityTraces adds the new gradient in the same step that
// decays the traces.
void NeuralNetwork::accumulatingTraces(double) {}

void NeuralNetwork::replacingTraces(double) {}

void NeuralNetwork::storeState() {}

void NeuralNetwork::initEpisodeStateHistory() {}

void NeuralNetwork::valueEpisode(double) {}

void NeuralNetwork::checkWeightLimit(double min, double max) {
  WeightArray::clamp(outputWeights, min, max);
  WeightArray::clamp(hiddenWeights, min, max);
}

double NeuralNetwork::getMinWeight() const {
  double const a = WeightArray::minimum(outputWeights);
  double const b = WeightArray::minimum(hiddenWeights);
  return a < b ? a : b;
}

double NeuralNetwork::getMaxWeight() const {
  double const a = WeightArray::maximum(outputWeights);
  double const b = WeightArray::maximum(hiddenWeights);
  return a > b ? a : b;
}

double NeuralNetwork::getAvgWeight(bool absolute) const {
  std::size_t const count = outputWeights.size() + hiddenWeights.size();
  if (count == 0) return 0.0;
  return (WeightArray::sum(outputWeights, absolute) + WeightArray::sum(hiddenWeights, absolute)) / count;
}

bool NeuralNetwork::save(FILE* file) const {
  if (BinaryFile::writeInt32(file, nInputs) || BinaryFile::writeInt32(file, nHidden) ||
      BinaryFile::writeInt32(file, nOutputs) || BinaryFile::writeDoubles(file, hiddenWeights) ||
      BinaryFile::writeDoubles(file, outputWeights) || BinaryFile::writeDoubles(file, inputScale)) {
    return true;
  }
  if (input.empty() || hidden.empty()) return true;
  // The bias fields hold the first four bytes of each bias value as held in memory.
  return BinaryFile::writeBytes(file, &input.back(), 4) || BinaryFile::writeBytes(file, &hidden.back(), 4);
}

bool NeuralNetwork::load(FILE* file) { return loadBody(file, 1); }

bool NeuralNetwork::loadBody(FILE* file, std::int64_t copies) {
  int inputs = 0;
  int hiddenUnits = 0;
  int outputs = 0;
  if (BinaryFile::readInt32(file, inputs) || BinaryFile::readInt32(file, hiddenUnits) ||
      BinaryFile::readInt32(file, outputs) || inputs < 1 || hiddenUnits < 1 || outputs < 1) {
    return true;
  }
  // Every array the counts imply must fit into the rest of the file, traces included;
  // the units' own arrays too, which no weight bounds when there are no copies.
  std::int64_t hiddenCount = 0;
  std::int64_t outputCount = 0;
  // The products come first because the size tests need values that did not overflow. The last
  // test treats the hidden traces as one record of 8 * hiddenCount bytes per output: 9 hidden
  // weights and 2 outputs ask for 144 bytes.
  if (!fitsProduct(inputs, hiddenUnits - 1, copies, hiddenCount) ||
      !fitsProduct(outputs, hiddenUnits, copies, outputCount) || BinaryFile::exceedsFile(file, hiddenCount, 8) ||
      BinaryFile::exceedsFile(file, outputCount, 8) ||
      BinaryFile::exceedsFile(file, inputs - 1, 8) || BinaryFile::exceedsFile(file, hiddenUnits, 8) ||
      BinaryFile::exceedsFile(file, outputs, 8) ||
      (hiddenCount > 0 && BinaryFile::exceedsFile(file, outputs, 8 * hiddenCount))) {
    return true;
  }
  // A failure before this point leaves the network unchanged; from here on its former layout is
  // given up. The counts are set first because create() has to size the arrays from them.
  nInputs = inputs;
  nHidden = hiddenUnits;
  nOutputs = outputs;
  create();
  std::vector<double> hiddenRead;
  std::vector<double> outputRead;
  std::vector<double> scaleRead;
  if (!isLaidOut() || BinaryFile::readDoubles(file, hiddenRead, nHiddenWeights) ||
      BinaryFile::readDoubles(file, outputRead, nOutputWeights) ||
      BinaryFile::readDoubles(file, scaleRead, nInputs - 1)) {
    return true;
  }
  // Swapped in only after all three arrays were read, so a failed read never leaves some loaded
  // arrays beside unloaded ones.
  hiddenWeights.swap(hiddenRead);
  outputWeights.swap(outputRead);
  inputScale.swap(scaleRead);
  return BinaryFile::readBytes(file, &input.back(), 4) || BinaryFile::readBytes(file, &hidden.back(), 4);
}
