/*
 * Runs plain passes over a weight vector, filling, limiting or summarising it; an empty vector
 * sums to 0.
 */
#include "vantor/WeightArray.h"

#include <cfloat>
#include <cmath>

void WeightArray::fill(std::vector<double>& weights, Types::InitFunction function) {
  if (function == nullptr) return;
  // The source is called once per weight, so a random one gives separate draws.
  for (double& w : weights) w = function();
}

void WeightArray::clamp(std::vector<double>& weights, double min, double max) {
  for (double& w : weights) {
    if (w < min) w = min;
    if (w > max) w = max;
  }
}

double WeightArray::minimum(std::vector<double> const& weights) {
  // Starts at the largest double so that the first smaller weight replaces it.
  double result = DBL_MAX;
  for (double w : weights) {
    if (w < result) result = w;
  }
  return result;
}

double WeightArray::maximum(std::vector<double> const& weights) {
  double result = -DBL_MAX;
  for (double w : weights) {
    if (w > result) result = w;
  }
  return result;
}

double WeightArray::sum(std::vector<double> const& weights, bool absolute) {
  double result = 0.0;
  for (double w : weights) result += absolute ? std::fabs(w) : w;
  return result;
}
