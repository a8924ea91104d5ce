#ifndef KIV_TESTS_VANTOR_RECORDINGACTIONVALUEFUNCTION_H
#define KIV_TESTS_VANTOR_RECORDINGACTIONVALUEFUNCTION_H

#include <string>
#include <vector>

#include "vantor/Types.h"
#include "vantor/ActionValueFunction.h"

typedef std::vector<std::string> CallLog;

// Action-value function for tests: fixed action values (state-independent),
// every operation written to a call log, a trivial body (count and values).
// A scripted softmax draw replaces the real one when `softMaxScript` is not empty.
class RecordingActionValueFunction : public ActionValueFunction {
 public:
  CallLog* log;
  std::vector<double> values;
  std::vector<double> deltas;
  std::vector<int> softMaxScript;

  RecordingActionValueFunction(State* state, CallLog* log);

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
  using ActionValueFunction::load;
  using ActionValueFunction::save;
  bool save(FILE* file) const override;
  bool load(FILE* file) override;
  double setGreedyActionIndex() override;
  double setRandomActionIndex() override;
  double setSoftMaxActionIndex(double temperature) override;
  double getActionValue(int action) const override;
  void removeAction(int action) override;

 private:
  void record(std::string const& call) const;
  mutable bool selecting;
};

#endif
