/*
 * Maps each combination of integer variable values to one index of a flat weight array and learns
 * on that array. layOut derives the multipliers and the weight count from the state, so variables
 * have to be registered first; calculateActiveIndex then applies the multipliers to the current
 * values. Updates go through the eligibility traces when there are any, otherwise to storedIndex
 * alone. An index of -1 stands for no entry.
 */
#include "vantor/LookupTable.h"

#include <algorithm>

#include "vantor/BinaryFile.h"
#include "vantor/EligibilityTraces.h"
#include "vantor/VarValuesInt.h"
#include "vantor/WeightArray.h"

LookupTable::LookupTable(State* state)
    : traceStorage(Types::SPARSE), nWeights(0), activeIndex(-1), storedIndex(-1), state(state) {}

LookupTable::~LookupTable() = default;

// The sizes are compared too because freeMemory empties weights but leaves nWeights as it was.
bool LookupTable::hasTable() const { return nWeights > 0 && weights.size() == static_cast<std::size_t>(nWeights); }

bool LookupTable::isWeight(std::int64_t index) const { return hasTable() && index >= 0 && index < nWeights; }

int LookupTable::variableCount() const { return state == nullptr ? 0 : static_cast<int>(state->variables.size()); }

std::vector<std::int64_t> LookupTable::valueCounts() const {
  std::vector<std::int64_t> counts(static_cast<std::size_t>(variableCount()), 1);
  if (state == nullptr || state->kind != 1) {
    return counts;
  }
  for (std::size_t i = 0; i < counts.size(); ++i) {
    auto const* v = static_cast<VarValuesInt const*>(state->variables[i]);
    // Both bounds are included, so -2 to 3 gives 6 values. In 64 bits even the full int range,
    // 4294967296 values, is counted correctly.
    counts[i] = static_cast<std::int64_t>(v->max) - v->min + 1;
  }
  return counts;
}

void LookupTable::layOut(std::int64_t entriesPerState) {
  freeMemory();
  forgetPositions();
  std::vector<std::int64_t> const counts = valueCounts();
  allocateMemory();
  std::int64_t product = entriesPerState;
  bool fits = entriesPerState > 0;
  // Goes from the last variable to the first, so the last one varies fastest. With 3 and 4 values
  // and 2 entries per state, the multipliers become 8 and 2 and the product 24. Dividing the limit
  // by the count tests the size before the multiplication is done.
  for (std::size_t i = counts.size(); i-- > 0 && fits;) {
    multipliers[i] = static_cast<int>(product);
    fits = counts[i] > 0 && counts[i] <= MAX_WEIGHTS && product <= MAX_WEIGHTS / counts[i];
    if (fits) product *= counts[i];
  }
  if (!fits) {
    multipliers.assign(multipliers.size(), 0);
    nWeights = 0;
    return;
  }
  nWeights = static_cast<int>(product);
  allocateMemoryWeights();
}

void LookupTable::allocateMemory() { multipliers.assign(static_cast<std::size_t>(variableCount()), 0); }

void LookupTable::allocateMemoryWeights() { weights.assign(static_cast<std::size_t>(nWeights > 0 ? nWeights : 0), 0.0); }

void LookupTable::freeMemory() {
  multipliers.clear();
  weights.clear();
  traceArray.clear();
}

void LookupTable::forgetPositions() {
  traceMap.clear();
  activeIndex = -1;
  storedIndex = -1;
  episodeHistory.clear();
}

void LookupTable::initWeights(Types::InitFunction function) { WeightArray::fill(weights, function); }

void LookupTable::initEligibilityTraces() { EligibilityTraces::reset(traceStorage, nWeights, traceArray, traceMap); }

void LookupTable::updateEligibilityTraces(double gamma, double lambda) {
  EligibilityTraces::decay(traceStorage, gamma * lambda, traceArray, traceMap);
}

void LookupTable::markTrace(int index, double value, bool accumulate) {
  // The sparse map takes any non-negative key, so the upper bound has to be enforced here.
  if (!isWeight(index)) return;
  if (accumulate) {
    EligibilityTraces::accumulate(traceStorage, index, value, traceArray, traceMap);
  } else {
    EligibilityTraces::replace(traceStorage, index, value, traceArray, traceMap);
  }
}

void LookupTable::updateWeights(double alpha, double delta) {
  if (traceStorage != Types::SPARSE && traceStorage != Types::DENSE) return;
  double const step = alpha * delta;
  if (EligibilityTraces::updateWeights(traceStorage, step, weights, traceArray, traceMap)) return;
  // Reached when no traces are in use, for example before initEligibilityTraces has sized a dense
  // array; then just the stored entry moves.
  if (isWeight(storedIndex)) weights[static_cast<std::size_t>(storedIndex)] += step;
}

void LookupTable::checkWeightLimit(double min, double max) { WeightArray::clamp(weights, min, max); }

double LookupTable::getMinWeight() const { return WeightArray::minimum(weights); }

double LookupTable::getMaxWeight() const { return WeightArray::maximum(weights); }

double LookupTable::getAvgWeight(bool absolute) const {
  return hasTable() ? WeightArray::sum(weights, absolute) / nWeights : 0.0;
}

void LookupTable::setState() { calculateActiveIndex(); }

void LookupTable::calculateActiveIndex() {
  activeIndex = -1;
  if (state == nullptr) return;
  // A loaded multiplier and a value's offset can both be near their 32-bit limits, so a sum of
  // several products could overflow 64 bits. With multipliers 8 and 2, offsets 1 and 2 give index
  // 12.
  __int128 sum = 0;
  if (state->kind == 1) {
    std::size_t const n = std::min(multipliers.size(), state->variables.size());
    for (std::size_t i = 0; i < n; ++i) {
      auto const* v = static_cast<VarValuesInt const*>(state->variables[i]);
      sum += static_cast<__int128>(multipliers[i]) * (static_cast<std::int64_t>(v->value) - v->min);
    }
  }
  // A value outside its variable's range can push the sum out of the table, which leaves -1. A
  // state of another kind keeps the sum 0 and uses entry 0.
  if (sum >= 0 && sum < nWeights) activeIndex = static_cast<int>(sum);
}

void LookupTable::initEpisodeStateHistory() { episodeHistory.clear(); }

void LookupTable::valueEpisode(double value) {
  // The history is a set, so an entry visited several times in an episode is changed once.
  for (int index : episodeHistory) {
    if (isWeight(index)) weights[static_cast<std::size_t>(index)] += value;
  }
}

bool LookupTable::save(FILE* file) const {
  if (BinaryFile::writeInt32(file, traceStorage)) return true;
  for (int i = 0; i < variableCount(); ++i) {
    int const multiplier = static_cast<std::size_t>(i) < multipliers.size() ? multipliers[i] : 0;
    if (BinaryFile::writeInt32(file, multiplier)) return true;
  }
  if (BinaryFile::writeInt32(file, nWeights)) return true;
  return !hasTable() || BinaryFile::writeDoubles(file, weights);
}

bool LookupTable::load(FILE* file) { return loadBody(file, 1); }

// The state's variables must be in place before this call, since they fix how many multipliers are
// read and which weight count is accepted. nWeights stays 0 until all weights have been read, so a
// failed load leaves no table.
bool LookupTable::loadBody(FILE* file, std::int64_t entriesPerState) {
  freeMemory();
  forgetPositions();
  nWeights = 0;
  int storage = 0;
  if (BinaryFile::readInt32(file, storage)) return true;
  traceStorage = static_cast<Types::TRACE_STORAGE>(storage);
  std::vector<int> fileMultipliers;
  if (BinaryFile::readInts(file, fileMultipliers, variableCount())) return true;
  for (int m : fileMultipliers) {
    if (m < 0) return true;
  }
  multipliers = fileMultipliers;
  int count = 0;
  if (BinaryFile::readInt32(file, count)) return true;
  std::int64_t expected = entriesPerState;
  for (std::int64_t n : valueCounts()) {
    if (n <= 0 || expected > MAX_WEIGHTS / n) return true;
    expected *= n;
  }
  if (count != expected || BinaryFile::exceedsFile(file, count, 8)) return true;
  std::vector<double> table;
  if (BinaryFile::readDoubles(file, table, count)) return true;
  weights.swap(table);
  nWeights = count;
  return false;
}
