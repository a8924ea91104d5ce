#ifndef KIV_VANTOR_LOOKUPTABLE_H
#define KIV_VANTOR_LOOKUPTABLE_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "vantor/State.h"
#include "vantor/Types.h"

// Tabular approximator: one weight per combination of the integer state
// variables' values (and per action for action values), with dense or sparse
// eligibility traces and an episode history. "No table" means no weights.
class LookupTable {
 public:
  Types::TRACE_STORAGE traceStorage;
  int nWeights;
  std::vector<double> weights;
  std::vector<double> traceArray;
  std::map<int, double> traceMap;
  std::vector<int> multipliers;
  int activeIndex;
  int storedIndex;
  std::set<int> episodeHistory;
  State* state;

  explicit LookupTable(State* state);
  virtual ~LookupTable();
  LookupTable(LookupTable const&) = delete;
  LookupTable& operator=(LookupTable const&) = delete;

  virtual void initWeights(Types::InitFunction function);
  virtual void initEligibilityTraces();
  virtual void updateWeights(double alpha, double delta);
  virtual void updateEligibilityTraces(double gamma, double lambda);
  virtual void checkWeightLimit(double min, double max);
  virtual double getMinWeight() const;
  virtual double getAvgWeight(bool absolute) const;
  virtual double getMaxWeight() const;
  virtual void setState();
  virtual void calculateActiveIndex();
  virtual void initEpisodeStateHistory();
  virtual void valueEpisode(double value);
  virtual bool save(FILE* file) const;
  virtual bool load(FILE* file);
  virtual void allocateMemory();
  virtual void allocateMemoryWeights();
  virtual void freeMemory();

  // Largest number of weights of a table.
  static const std::int64_t MAX_WEIGHTS = 2147483647;

 protected:
  bool hasTable() const;
  bool isWeight(std::int64_t index) const;
  // Lays the table out for `entriesPerState` weights per state (actions, or 1)
  // and allocates it; a layout beyond MAX_WEIGHTS leaves no table.
  void layOut(std::int64_t entriesPerState);
  bool loadBody(FILE* file, std::int64_t entriesPerState);
  // Number of values of each variable: its range for integer states, else 1.
  std::vector<std::int64_t> valueCounts() const;
  int variableCount() const;
  void markTrace(int index, double value, bool accumulate);
  void forgetPositions();
};

#endif
