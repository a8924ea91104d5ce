#ifndef KIV_VANTOR_ELIGIBILITYTRACES_H
#define KIV_VANTOR_ELIGIBILITYTRACES_H

#include <map>
#include <vector>

#include "vantor/Types.h"

// Trace operations shared by lookup tables and tiling groups: dense traces in an
// array (one per weight, present after the first reset), sparse traces in a map
// from weight index to trace. A storage other than SPARSE and DENSE has no traces.
// Indices outside the weights are ignored.
class EligibilityTraces {
 public:
  typedef std::map<int, double> TraceMap;

  static void reset(int storage, int nWeights, std::vector<double>& array, TraceMap& map);
  static void decay(int storage, double factor, std::vector<double>& array, TraceMap& map);
  static void accumulate(int storage, int index, double value, std::vector<double>& array, TraceMap& map);
  static void replace(int storage, int index, double value, std::vector<double>& array, TraceMap& map);
  static void clear(int storage, int index, std::vector<double>& array, TraceMap& map);
  // Adds step × trace to every traced weight; false when no traces are in use
  // (dense array missing, sparse map empty), so the caller updates its stored entries.
  static bool updateWeights(int storage, double step, std::vector<double>& weights, std::vector<double> const& array,
                            TraceMap const& map);
};

#endif
