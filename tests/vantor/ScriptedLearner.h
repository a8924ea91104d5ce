#ifndef KIV_TESTS_VANTOR_SCRIPTEDLEARNER_H
#define KIV_TESTS_VANTOR_SCRIPTEDLEARNER_H

#include <functional>
#include <string>

#include "RecordingActionValueFunction.h"
#include "vantor/VANTOR.h"

// The task of a scripted learner: episodes of `episodeLength` steps, a fixed
// reward, optional hooks and a log of every user operation; the loop ends after
// `episodesToRun` finished episodes (0: never by itself).
struct Script {
  CallLog* log = nullptr;
  int episodeLength = 1;
  int observed = 0;
  double reward = 0.0;
  int finished = 0;
  int episodesToRun = 1;
  std::function<void(VANTOR&)> onInitialState;
  std::function<void(VANTOR&)> onAction;
  std::function<void(VANTOR&)> onReward;

  void record(std::string const& call) {
    if (log != nullptr) log->push_back(call);
  }
};

// A learner of kind L (Sarsa, TD, Watkins) that runs a Script.
template <class L>
class ScriptedLearner : public L, public Script {
 public:
  ScriptedLearner(std::string const& confFile, CallLog* callLog) : L(confFile) { log = callLog; }

  void setInitialState() override {
    record("setInitialState");
    observed = 0;
    if (onInitialState) onInitialState(*this);
  }
  void takeAction() override {
    record("takeAction");
    if (onAction) onAction(*this);
  }
  bool observeState() override {
    record("observeState");
    return ++observed < episodeLength;
  }
  double calculateReward() override {
    record("calculateReward");
    if (onReward) onReward(*this);
    return reward;
  }
  void finishEpisode() override {
    record("finishEpisode");
    ++finished;
    if (episodesToRun > 0 && finished >= episodesToRun) this->run = false;
  }
};

#endif
