/*
 * Divides the space of some state variables into several overlapping grids, each shifted against
 * the others, and keeps the weights of all their tiles in one array. layOut or loadRecord fixes
 * tile counts, strides and offsets; activateTiles then turns the current variable values into one
 * weight index per tiling. Traces, stored tiles, the episode history and activeSum all work with
 * these indices, so they are valid only for the current layout. An index of -1 stands for no tile.
 */
#include "vantor/Tilings.h"

#include <cfloat>
#include <cmath>

#include "vantor/BinaryFile.h"
#include "vantor/EligibilityTraces.h"
#include "vantor/VarValuesDouble.h"
#include "vantor/WeightArray.h"

namespace {

// Only states of this kind hold VarValuesDouble objects, which the cast in variable relies on.
const int KIND_DOUBLE = 2;

// Not-a-number fails the comparisons, so it is rejected along with infinite, zero and negative
// sizes.
bool usableStep(double range, double width) {
  return range > 0.0 && width > 0.0 && std::isfinite(range) && std::isfinite(width);
}

// floor() of a tile position clamped into [0, count - 1]; not-a-number gives 0.
int clampedTile(double position, int count) {
  double tile = std::floor(position);
  // Written as a negated test because not-a-number fails every ordered comparison and would slip
  // past tile < 0.0.
  if (!(tile >= 0.0)) tile = 0.0;
  if (tile > count - 1) tile = count - 1;
  return static_cast<int>(tile);
}

}  // namespace

// A negative tiling count becomes 0. No weights exist until a layout or a load.
Tilings::Tilings(int nTilings, std::list<Types::TILINGS_VAR_STRUCT> const& vars)
    : nTilings(nTilings > 0 ? nTilings : 0),
      nVars(static_cast<int>(vars.size())),
      traceStorage(Types::SPARSE),
      vars(vars.begin(), vars.end()),
      nWeights(0),
      state(nullptr) {
  sizeArrays();
}

Tilings::~Tilings() = default;

// Gives every array the length set by nTilings and nVars, with -1 for tiles not yet determined.
void Tilings::sizeArrays() {
  std::size_t const v = static_cast<std::size_t>(nVars);
  std::size_t const t = static_cast<std::size_t>(nTilings);
  nTiles.assign(v, 1);
  tileWidth.assign(v, 1.0);
  strides.assign(v, 0);
  activeTiles.assign(t, -1);
  offsets.assign(t, std::vector<double>(v, 0.0));
}

void Tilings::allocateMemory() { sizeArrays(); }

void Tilings::allocateMemoryWeights() { weights.assign(static_cast<std::size_t>(nWeights > 0 ? nWeights : 0), 0.0); }

// Leaves nWeights and the description of the variables alone; with the weights gone, hasWeights
// turns false.
void Tilings::freeMemory() {
  nTiles.clear();
  tileWidth.clear();
  strides.clear();
  activeTiles.clear();
  storedTiles.clear();
  offsets.clear();
  weights.clear();
  traceArray.clear();
}

// Indices from an earlier layout would point at other tiles in a new one, so traces, stored tiles
// and the episode history are dropped with it.
void Tilings::forgetPositions() {
  traceArray.clear();
  traceMap.clear();
  storedTiles.clear();
  activeTiles.assign(static_cast<std::size_t>(nTilings), -1);
  episodeHistory.clear();
}

// The size is compared too, because nWeights can still hold the old count after the weights were
// cleared.
bool Tilings::hasWeights() const { return nWeights > 0 && weights.size() == static_cast<std::size_t>(nWeights); }

bool Tilings::isWeight(std::int64_t index) const { return hasWeights() && index >= 0 && index < nWeights; }

// A missing state, another kind of state or an unknown id gives all zeros. The zero range then
// makes layOutVariable fall back to one tile.
Tilings::Variable Tilings::variable(int i) const {
  Variable result = {0.0, 0.0, 0.0};
  int const id = vars[static_cast<std::size_t>(i)].id;
  if (state == nullptr || state->kind != KIND_DOUBLE || id < 0 || id >= static_cast<int>(state->variables.size())) {
    return result;
  }
  auto const* v = static_cast<VarValuesDouble const*>(state->variables[static_cast<std::size_t>(id)]);
  result.value = v->value;
  result.min = v->min;
  result.max = v->max;
  return result;
}

// A variable without a usable range or width is one tile wide.
void Tilings::layOutVariable(int i) {
  Types::TILINGS_VAR_STRUCT& var = vars[static_cast<std::size_t>(i)];
  Variable const v = variable(i);
  double const range = v.max - v.min;
  int const extra = var.kind == Types::OPEN ? 1 : 0;
  // The wanted width is the shift between tilings, so a tile spans nTilings times that. For range
  // 10, width 0.6 and 4 tilings, 10 / 2.4 is rounded up to 5 tiles; the width becomes 10 / 20 =
  // 0.5 and the tile width 2.
  double count = usableStep(range, var.width) ? std::ceil(range / (nTilings * var.width)) : 0.0;
  if (usableStep(range, var.width) && count < 1.0) count = 1.0;
  // Testing nTilings separately matters because dividing by zero tilings gives an infinite count,
  // which passes the first test.
  if (!(count >= 1.0) || nTilings < 1) {
    nTiles[i] = 1 + extra;
    tileWidth[i] = 1.0;
    var.width = 0.0;
    return;
  }
  // OPEN adds the offset to the position, which can pass the last regular tile by less than one
  // tile, hence the extra one. A count beyond MAX_WEIGHTS becomes 0, which computeStrides rejects.
  nTiles[i] = count + extra > static_cast<double>(MAX_WEIGHTS) ? 0 : static_cast<int>(count) + extra;
  var.width = range / (count * nTilings);
  tileWidth[i] = range / count;
}

// Tilings and copies vary fastest, then the last variable, and the first variable slowest. With 4
// tilings, one copy and tile counts 5 and 3, the strides are 12 and 4 and there are 60 weights.
void Tilings::computeStrides(std::int64_t copies) {
  std::int64_t product = static_cast<std::int64_t>(nTilings) * copies;
  bool fits = product > 0 && product <= MAX_WEIGHTS;
  for (int i = nVars - 1; i >= 0 && fits; --i) {
    strides[i] = static_cast<int>(product);
    std::int64_t const n = nTiles[i];
    // Dividing the limit instead of multiplying first keeps the product from overflowing.
    fits = n > 0 && product <= MAX_WEIGHTS / n;
    if (fits) product *= n;
  }
  // A layout that is too large gets no weights at all rather than a partial table.
  if (!fits) {
    strides.assign(strides.size(), 0);
    nWeights = 0;
    return;
  }
  nWeights = static_cast<int>(product);
}

void Tilings::layOut(State* layoutState, std::int64_t copies) {
  freeMemory();
  state = layoutState;
  nVars = static_cast<int>(vars.size());
  sizeArrays();
  forgetPositions();
  for (int i = 0; i < nVars; ++i) layOutVariable(i);
  for (int t = 0; t < nTilings; ++t) {
    // Uses the width adjusted by layOutVariable, so the loop above must finish first. With width
    // 0.5, tiling 3 is shifted by 1.5, still less than the tile width of 2.
    for (int i = 0; i < nVars; ++i) offsets[t][i] = t * vars[static_cast<std::size_t>(i)].width;
  }
  computeStrides(copies);
  allocateMemoryWeights();
}

// Finds the tile of variable i in tiling t, or -1 if the tiling does not cover the value. With
// minimum 0, tile width 2, offset 1.5 and value 3.2, BOUNDED gives floor(1.7 / 2) = 0 and OPEN
// gives floor(4.7 / 2) = 2.
int Tilings::tileOf(int t, int i) const {
  Variable const v = variable(i);
  if (!std::isfinite(v.value)) return -1;
  double const off = offsets[t][i];
  double const w = tileWidth[i];
  int const count = nTiles[i];
  switch (vars[static_cast<std::size_t>(i)].kind) {
    case Types::WRAP_AROUND: {
      double const range = v.max - v.min;
      double x = v.min;
      if (range > 0.0 && std::isfinite(range)) {
        double r = std::fmod(v.value - off - v.min, range);
        // fmod keeps the sign of its first argument, so a value shifted below the minimum
        // re-enters at the top. For range 10, value 1 and offset 1.5, -0.5 becomes 9.5.
        if (r < 0.0) r += range;
        // Adding the range to a tiny negative remainder can round to the range itself, which is
        // the same point as the minimum.
        if (r >= range) r = 0.0;
        x = v.min + r;
      }
      return clampedTile((x - v.min) / w, count);
    }
    case Types::BOUNDED:
      // Below the start of a shifted tiling there is no tile; above the maximum the value is
      // clamped into the last one.
      if (v.value - off < v.min) return -1;
      return clampedTile((v.value - v.min - off) / w, count);
    case Types::OPEN:
      return clampedTile((v.value - v.min + off) / w, count);
    default:
      return 0;
  }
}

// Starts from the tiling number and adds tile times stride for each variable. With strides 12 and
// 4, tiling 3 and tiles 2 and 1 give 3 + 24 + 4 = 31. A single variable without a tile makes the
// whole tiling inactive.
void Tilings::activateTiles() {
  for (int t = 0; t < nTilings; ++t) {
    std::int64_t index = t;
    if (state == nullptr || !hasWeights()) index = -1;
    for (int i = 0; i < nVars && index != -1; ++i) {
      int const tile = tileOf(t, i);
      index = tile == -1 ? -1 : index + static_cast<std::int64_t>(tile) * strides[i];
    }
    activeTiles[t] = isWeight(index) ? static_cast<int>(index) : -1;
  }
}

void Tilings::initWeights(Types::InitFunction function) { WeightArray::fill(weights, function); }

void Tilings::initEligibilityTraces() { EligibilityTraces::reset(traceStorage, nWeights, traceArray, traceMap); }

void Tilings::updateEligibilityTraces(double gamma, double lambda) {
  EligibilityTraces::decay(traceStorage, gamma * lambda, traceArray, traceMap);
}

// Ignores indices outside the table, so callers may pass a shifted index unchecked.
void Tilings::markTrace(std::int64_t index, double value, bool accumulate) {
  if (!isWeight(index)) return;
  if (accumulate) {
    EligibilityTraces::accumulate(traceStorage, static_cast<int>(index), value, traceArray, traceMap);
  } else {
    EligibilityTraces::replace(traceStorage, static_cast<int>(index), value, traceArray, traceMap);
  }
}

void Tilings::clearTrace(std::int64_t index) {
  if (isWeight(index)) EligibilityTraces::clear(traceStorage, static_cast<int>(index), traceArray, traceMap);
}

// The traces take the step if EligibilityTraces reports that it handled the update. Otherwise the
// full step goes to the tiles kept by storeTiles, which must have run before the state moved on. A
// storage mode other than SPARSE or DENSE changes nothing.
void Tilings::updateWeights(double alpha, double delta) {
  if (traceStorage != Types::SPARSE && traceStorage != Types::DENSE) return;
  double const step = alpha * delta;
  if (EligibilityTraces::updateWeights(traceStorage, step, weights, traceArray, traceMap)) return;
  for (int index : storedTiles) {
    if (isWeight(index)) weights[static_cast<std::size_t>(index)] += step;
  }
}

// Keeps the active tiles for a later update, after activateTiles may have replaced them. In a
// layout with several copies, a shift of c * nTilings selects copy c.
void Tilings::storeTiles(std::int64_t shift) {
  storedTiles.assign(static_cast<std::size_t>(nTilings), -1);
  for (int t = 0; t < nTilings; ++t) {
    std::int64_t const index = activeTiles[t] + shift;
    if (activeTiles[t] != -1 && isWeight(index)) storedTiles[t] = static_cast<int>(index);
  }
}

void Tilings::recordEpisodeTiles(std::int64_t shift) {
  for (int tile : activeTiles) {
    if (tile != -1 && isWeight(tile + shift)) episodeHistory.insert(static_cast<int>(tile + shift));
  }
}

// No tilings add nothing, while tilings without a weight table yield DBL_MAX to mark a missing
// value. Inactive tilings are left out of the sum.
double Tilings::activeSum(std::int64_t shift) const {
  if (nTilings < 1) return 0.0;
  if (!hasWeights()) return DBL_MAX;
  std::int64_t const size = nWeights;
  double sum = 0.0;
  for (int tile : activeTiles) {
    std::int64_t const index = tile + shift;
    if (tile >= 0 && index < size) sum += weights[static_cast<std::size_t>(index)];
  }
  return sum;
}

void Tilings::checkWeightLimit(double min, double max) { WeightArray::clamp(weights, min, max); }

double Tilings::getMinWeight() const { return WeightArray::minimum(weights); }

double Tilings::getMaxWeight() const { return WeightArray::maximum(weights); }

// Adds to count rather than setting it, so a caller can average over several groups.
double Tilings::getWeightSum(bool absolute, int& count) const {
  if (!hasWeights()) return 0.0;
  count += nWeights;
  return WeightArray::sum(weights, absolute);
}

void Tilings::initEpisodeStateHistory() { episodeHistory.clear(); }

// Adds the same amount to every recorded tile and keeps the history, which only
// initEpisodeStateHistory or a new layout or load empties.
void Tilings::valueEpisode(double value) {
  for (int index : episodeHistory) {
    if (isWeight(index)) weights[static_cast<std::size_t>(index)] += value;
  }
}

// The order of fields must match loadRecord. A group without a weight table is reported as failed,
// though its description has been written by then.
bool Tilings::save(FILE* file) const {
  if (BinaryFile::writeInt32(file, nTilings) || BinaryFile::writeInt32(file, nVars) ||
      BinaryFile::writeInt32(file, traceStorage)) {
    return true;
  }
  for (Types::TILINGS_VAR_STRUCT const& var : vars) {
    if (BinaryFile::writeInt32(file, var.id) || BinaryFile::writeDouble(file, var.width) ||
        BinaryFile::writeInt32(file, var.kind)) {
      return true;
    }
  }
  if (BinaryFile::writeDoubles(file, tileWidth) || BinaryFile::writeInts(file, nTiles) ||
      BinaryFile::writeInts(file, strides)) {
    return true;
  }
  for (std::vector<double> const& tiling : offsets) {
    if (BinaryFile::writeDoubles(file, tiling)) return true;
  }
  if (BinaryFile::writeInt32(file, nWeights)) return true;
  return !hasWeights() || BinaryFile::writeDoubles(file, weights);
}

bool Tilings::load(FILE* file) { return loadRecord(file, 1); }

// Weights and their count are cleared first and set last, so a failed load leaves a group without
// a table. Sizes are checked against the file before arrays are allocated from them.
bool Tilings::loadRecord(FILE* file, std::int64_t copies) {
  freeMemory();
  nWeights = 0;
  int fileTilings = 0;
  int fileVars = 0;
  int storage = 0;
  if (BinaryFile::readInt32(file, fileTilings) || BinaryFile::readInt32(file, fileVars) ||
      BinaryFile::readInt32(file, storage)) {
    return true;
  }
  // Per variable 32 bytes of description, width, tile count and stride; per
  // tiling at least one weight and an offset per variable.
  if (fileTilings < 0 || fileVars < 0 || BinaryFile::exceedsFile(file, fileVars, 32) ||
      BinaryFile::exceedsFile(file, fileTilings, 8) ||
      BinaryFile::exceedsFile(file, static_cast<std::int64_t>(fileTilings) * fileVars, 8)) {
    return true;
  }
  nTilings = fileTilings;
  nVars = fileVars;
  traceStorage = static_cast<Types::TRACE_STORAGE>(storage);
  vars.assign(static_cast<std::size_t>(nVars), Types::TILINGS_VAR_STRUCT{0, 0.0, 0});
  sizeArrays();
  forgetPositions();
  // Without a state no id is valid, so only a record with no variables can pass.
  int const stateVars = state == nullptr ? 0 : static_cast<int>(state->variables.size());
  for (Types::TILINGS_VAR_STRUCT& var : vars) {
    if (BinaryFile::readInt32(file, var.id) || BinaryFile::readDouble(file, var.width) ||
        BinaryFile::readInt32(file, var.kind) || var.id < 0 || var.id >= stateVars) {
      return true;
    }
  }
  if (BinaryFile::readDoubles(file, tileWidth, nVars) || BinaryFile::readInts(file, nTiles, nVars) ||
      BinaryFile::readInts(file, strides, nVars)) {
    return true;
  }
  for (std::vector<double>& tiling : offsets) {
    if (BinaryFile::readDoubles(file, tiling, nVars)) return true;
  }
  // The weight count and the last index the strides reach stay within MAX_WEIGHTS,
  // tested before each product and sum so that neither can overflow.
  std::int64_t expected = static_cast<std::int64_t>(nTilings) * copies;
  // The highest index of the last copy before any variable is added. For 4 tilings, one copy, tile
  // counts 5 and 3 and strides 12 and 4, it grows from 3 to 51 and then 59, which fits the
  // expected 60 weights.
  std::int64_t lastIndex = static_cast<std::int64_t>(nTilings - 1) + (copies - 1) * nTilings;
  for (int i = 0; i < nVars; ++i) {
    std::int64_t const n = nTiles[i];
    std::int64_t const stride = strides[i];
    // With no tilings expected is 0, and the test on it keeps the division from failing. A single
    // tile adds nothing to the last index, so its stride needs no upper bound.
    if (n < 1 || stride < 0 || (expected > 0 && n > MAX_WEIGHTS / expected) ||
        (n > 1 && stride > (MAX_WEIGHTS - lastIndex) / (n - 1))) {
      return true;
    }
    expected *= n;
    lastIndex += (n - 1) * stride;
  }
  int count = 0;
  if (BinaryFile::readInt32(file, count) || count != expected || (count > 0 && lastIndex >= count) ||
      BinaryFile::exceedsFile(file, count, 8)) {
    return true;
  }
  // Reading into a local table means the weights and nWeights change together, and only after a
  // complete read.
  std::vector<double> table;
  if (BinaryFile::readDoubles(file, table, count)) return true;
  weights.swap(table);
  nWeights = count;
  return false;
}
