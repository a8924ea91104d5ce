#ifndef KIV_VANTOR_VALUEFUNCTION_H
#define KIV_VANTOR_VALUEFUNCTION_H

#include <cstdio>
#include <string>

#include "vantor/State.h"
#include "vantor/Types.h"

// Weights, eligibility traces, weight limits, episode history and file storage
// over an owned State; the approximators implement the operations.
// Every save and load returns true on failure.
class ValueFunction {
 public:
  State* state;
  Types::InitFunction initFunction;
  double minWeight;
  double maxWeight;
  bool storeEpisode;
  // Set by the file-loading constructors: true when the file could not be loaded.
  bool loadFailed;

  static double value;
  static double minValue;
  static double maxValue;
  static double getValue();
  static double getRandomValue();

  explicit ValueFunction(State* state);
  virtual ~ValueFunction();
  ValueFunction(ValueFunction const&) = delete;
  ValueFunction& operator=(ValueFunction const&) = delete;

  virtual void initWeights(Types::InitFunction function) = 0;
  virtual void initEligibilityTraces() = 0;
  virtual void updateWeights(double alpha, double delta) = 0;
  virtual void updateEligibilityTraces(double gamma, double lambda) = 0;
  virtual void accumulatingTraces(double value) = 0;
  virtual void replacingTraces(double value) = 0;
  virtual void checkWeightLimit() = 0;
  virtual double getMinWeight() const = 0;
  virtual double getAvgWeight(bool absolute) const = 0;
  virtual double getMaxWeight() const = 0;
  virtual void setState() = 0;
  virtual void storeState() = 0;
  virtual void initEpisodeStateHistory() = 0;
  virtual void valueEpisode(double value) = 0;
  virtual bool save(std::string const& fileName) const = 0;
  virtual bool load(std::string const& fileName) = 0;
  virtual bool save(FILE* file) const = 0;
  virtual bool load(FILE* file) = 0;

 protected:
  // Reads the State section into `state`, creating it when there is none.
  bool loadState(FILE* file);
};

#endif
