#ifndef KIV_VANTOR_WEIGHTARRAY_H
#define KIV_VANTOR_WEIGHTARRAY_H

#include <vector>

#include "vantor/Types.h"

// Statistics and bulk operations over an array of weights.
class WeightArray {
 public:
  static void fill(std::vector<double>& weights, Types::InitFunction function);
  static void clamp(std::vector<double>& weights, double min, double max);
  // DBL_MAX / -DBL_MAX for an empty array.
  static double minimum(std::vector<double> const& weights);
  static double maximum(std::vector<double> const& weights);
  static double sum(std::vector<double> const& weights, bool absolute);
};

#endif
