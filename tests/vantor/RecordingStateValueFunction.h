/*
 * Declares a state-value function for tests that answers with a settable number and records calls
 * in the same CallLog type as its action-value counterpart, so both can write to one log in call
 * order.
 */
#ifndef KIV_TESTS_VANTOR_RECORDINGSTATEVALUEFUNCTION_H
#define KIV_TESTS_VANTOR_RECORDINGSTATEVALUEFUNCTION_H

#include <string>
#include <vector>

#include "RecordingActionValueFunction.h"
#include "vantor/Types.h"
#include "vantor/StateValueFunction.h"

// State-value function for tests: a fixed state value and a call log.
class RecordingStateValueFunction : public StateValueFunction {
 public:
  // Not owned; null turns logging off.
  CallLog* log;
  double stateValue;
  // One entry per updateWeights() call, in order; alpha is not kept.
  std::vector<double> deltas;

  RecordingStateValueFunction(State* state, CallLog* log);

  void initWeights(Types::InitFunction function) override;
  void initEligibilityTraces() override;
  void updateWeights(double alpha, double delta) override;
  void updateEligibilityTraces(double gamma, double lambda) override;
  void accumulatingTraces(double value) override;
  void replacingTraces(double value) override;
  void checkWeightLimit() override;
  double getMinWeight() const override;
  double getAvgWeight(bool absolute) const override;
  double getMaxWeight() const override;
  void setState() override;
  void storeState() override;
  void initEpisodeStateHistory() override;
  void valueEpisode(double value) override;
  using StateValueFunction::load;
  using StateValueFunction::save;
  // The using declarations above keep the base class overloads visible, which these two would
  // otherwise hide.
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
  double getStateValue() const override;

 private:
  void record(std::string const& call) const;
};

#endif
