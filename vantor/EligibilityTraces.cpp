/*
 * Spreads each weight change over recently marked weights by keeping a fading trace per weight.
 * The caller owns the array and the map and passes both in, and the storage argument selects which
 * one is used. Dense marks take effect only after reset has sized the array, while sparse entries
 * appear when first marked. updateWeights finally adds the step, scaled by each trace, to the
 * weights.
 */
#include "vantor/EligibilityTraces.h"

#include <cstddef>

namespace {

bool inside(std::vector<double> const& values, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < values.size();
}

}  // namespace

void EligibilityTraces::reset(int storage, int nWeights, std::vector<double>& array, TraceMap& map) {
  if (storage == Types::DENSE) {
    array.assign(static_cast<std::size_t>(nWeights > 0 ? nWeights : 0), 0.0);
  } else if (storage == Types::SPARSE) {
    map.clear();
  }
}

void EligibilityTraces::decay(int storage, double factor, std::vector<double>& array, TraceMap& map) {
  if (storage == Types::DENSE) {
    for (double& trace : array) trace *= factor;
  } else if (storage == Types::SPARSE) {
    // Decay removes no entry, so a trace shrunk to nearly zero stays in the map and still counts
    // as in use for updateWeights.
    for (auto& entry : map) entry.second *= factor;
  }
}

void EligibilityTraces::accumulate(int storage, int index, double value, std::vector<double>& array, TraceMap& map) {
  if (storage == Types::DENSE) {
    if (inside(array, index)) array[static_cast<std::size_t>(index)] += value;
  } else if (storage == Types::SPARSE && index >= 0) {
    // A new key starts at 0.0, so its first mark equals value. No weight count is passed in to
    // check an upper bound; updateWeights skips keys beyond the weights instead.
    map[index] += value;
  }
}

void EligibilityTraces::replace(int storage, int index, double value, std::vector<double>& array, TraceMap& map) {
  if (storage == Types::DENSE) {
    if (inside(array, index)) array[static_cast<std::size_t>(index)] = value;
  } else if (storage == Types::SPARSE && index >= 0) {
    map[index] = value;
  }
}

void EligibilityTraces::clear(int storage, int index, std::vector<double>& array, TraceMap& map) {
  if (storage == Types::DENSE) {
    if (inside(array, index)) array[static_cast<std::size_t>(index)] = 0.0;
  } else if (storage == Types::SPARSE) {
    map.erase(index);
  }
}

bool EligibilityTraces::updateWeights(int storage, double step, std::vector<double>& weights,
                                      std::vector<double> const& array, TraceMap const& map) {
  if (storage == Types::DENSE && !array.empty()) {
    std::size_t const n = array.size() < weights.size() ? array.size() : weights.size();
    for (std::size_t i = 0; i < n; ++i) weights[i] += step * array[i];
    return true;
  }
  if (storage == Types::SPARSE && !map.empty()) {
    for (auto const& entry : map) {
      if (inside(weights, entry.first)) weights[static_cast<std::size_t>(entry.first)] += step * entry.second;
    }
    return true;
  }
  return false;
}
