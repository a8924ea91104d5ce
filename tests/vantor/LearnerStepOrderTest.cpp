/*
 * Pins down the order in which the learners call their value function and their task operations,
 * and the deltas they pass to the weight update. A Rig joins a scripted learner to a recording
 * value function that shares one call log; a test sets the script, runs controlLoop and then
 * inspects log, deltas and counters. The fixed values make the greedy action value and the state
 * value both 2.0, so the same expected numbers serve all three learner kinds. Further tests cover
 * the ways an episode or the loop can be stopped, and the ownership of the value function.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingActionValueFunction.h"
#include "RecordingStateValueFunction.h"
#include "ScriptedLearner.h"
#include "TempDir.h"
#include "vantor/Sarsa.h"
#include "vantor/TD.h"
#include "vantor/Types.h"
#include "vantor/Watkins.h"

namespace {

// The order matters: learnerName uses these values as indexes into its name array.
enum LearnerKind { SARSA, TD_LEARNER, WATKINS };

// A scripted learner of one kind with a recording value function: action values
// 1.0 and 2.0 (greedy picks action 1), state value 2.0.
struct Rig {
  // Declared before learner and therefore destroyed after it, because the learner and its value
  // function were given this log's address.
  CallLog log;
  std::unique_ptr<VANTOR> learner;
  // Points into the object owned by learner, seen through its scripting interface; it must not be
  // deleted separately.
  Script* script = nullptr;
  // Either this or stateValues is set, depending on the kind; the other stays null, and the tests
  // use that to tell the kinds apart. The learner deletes the object.
  RecordingActionValueFunction* actionValues = nullptr;
  RecordingStateValueFunction* stateValues = nullptr;

  // The value function has to be assigned through the concrete learner type, before the pointer is
  // stored as a plain VANTOR. The configuration file does not exist yet in these tests, so the
  // learner starts with the defaults: gamma 0.9 and greedy selection.
  Rig(LearnerKind kind, std::string const& confFile) {
    if (kind == TD_LEARNER) {
      auto* td = new ScriptedLearner<TD>(confFile, &log);
      stateValues = new RecordingStateValueFunction(new State(), &log);
      stateValues->stateValue = 2.0;
      td->valueFunction = stateValues;
      learner.reset(td);
      script = td;
      return;
    }
    actionValues = new RecordingActionValueFunction(new State(), &log);
    // Two actions are registered so that the two entries in values have an action each; no
    // operation is attached, as the script takes the step.
    actionValues->registerAction(nullptr);
    actionValues->registerAction(nullptr);
    actionValues->values = {1.0, 2.0};
    if (kind == SARSA) {
      auto* sarsa = new ScriptedLearner<Sarsa>(confFile, &log);
      sarsa->valueFunction = actionValues;
      learner.reset(sarsa);
      script = sarsa;
    } else {
      auto* watkins = new ScriptedLearner<Watkins>(confFile, &log);
      watkins->valueFunction = actionValues;
      learner.reset(watkins);
      script = watkins;
    }
  }

  ValueFunction* valueFunction() const {
    // The cast gives both branches of the conditional a common type; the two recording classes are
    // otherwise unrelated pointer types.
    return actionValues != nullptr ? static_cast<ValueFunction*>(actionValues) : stateValues;
  }
  std::vector<double> const& deltas() const {
    return actionValues != nullptr ? actionValues->deltas : stateValues->deltas;
  }
  // Puts a space after each call, the last one included, which is why the expected sequences end
  // in a space.
  std::string calls() const {
    std::ostringstream out;
    for (std::string const& call : log) out << call << ' ';
    return out.str();
  }
};

// One two-step episode: the settings to apply, the soft-max choices to hand out in order, and the
// exact call sequence that must result.
struct OrderCase {
  const char* name;
  LearnerKind kind;
  int actionSelection;
  int traces;
  double epsilon;
  bool storeEpisode;
  std::vector<int> softMaxDraws;
  std::string expected;
};

// Parts of the expected call sequences.
const std::string ACT = "takeAction observeState setState calculateReward ";

// Each expected text has a start, a first step that continues and a second step that ends the
// episode. In the first step the next estimate is fetched before updateWeights, and the current
// value is read again after it because the weights have changed. The last step has no next
// estimate, so it goes straight from updateWeights to finishEpisode. Without traces, storeState
// replaces the trace calls. Watkins asks for the greedy action even when it then explores, while
// Sarsa asks just for the action it will take. With draws {1, 0}, draw 1 equals the greedy action
// and decays the traces; draw 0 differs and resets them.
const OrderCase ORDER_CASES[] = {
    {"WatkinsGreedyReplacing", WATKINS, Types::GREEDY, Types::REPLACING, 0.1, false, {},
     "initEligibilityTraces setInitialState setState greedy "
     "updateEligibilityTraces replacingTraces " + ACT + "greedy updateWeights getActionValue "
     "updateEligibilityTraces replacingTraces " + ACT + "updateWeights finishEpisode "},
    {"WatkinsGreedyNoTraces", WATKINS, Types::GREEDY, Types::NONE, 0.1, false, {},
     "setInitialState setState greedy "
     "storeState " + ACT + "greedy updateWeights getActionValue "
     "storeState " + ACT + "updateWeights finishEpisode "},
    {"WatkinsEpsilonOneCutsTraces", WATKINS, Types::EPSILON_GREEDY, Types::ACCUMULATING, 1.0, false, {},
     "initEligibilityTraces setInitialState setState greedy "
     "random initEligibilityTraces accumulatingTraces " + ACT + "greedy updateWeights getActionValue "
     "random initEligibilityTraces accumulatingTraces " + ACT + "updateWeights finishEpisode "},
    {"WatkinsEpsilonOneNoTraces", WATKINS, Types::EPSILON_GREEDY, Types::NONE, 1.0, false, {},
     "setInitialState setState greedy "
     "random storeState " + ACT + "greedy updateWeights getActionValue "
     "random storeState " + ACT + "updateWeights finishEpisode "},
    {"WatkinsEpsilonZeroIsGreedy", WATKINS, Types::EPSILON_GREEDY, Types::REPLACING, 0.0, false, {},
     "initEligibilityTraces setInitialState setState greedy "
     "updateEligibilityTraces replacingTraces " + ACT + "greedy updateWeights getActionValue "
     "updateEligibilityTraces replacingTraces " + ACT + "updateWeights finishEpisode "},
    {"WatkinsSoftMaxDecaysOnSameActionCutsOnOther", WATKINS, Types::SOFTMAX, Types::REPLACING, 0.1, false, {1, 0},
     "initEligibilityTraces setInitialState setState greedy "
     "softmax updateEligibilityTraces replacingTraces " + ACT + "greedy updateWeights getActionValue "
     "softmax initEligibilityTraces replacingTraces " + ACT + "updateWeights finishEpisode "},
    {"WatkinsSoftMaxNoTraces", WATKINS, Types::SOFTMAX, Types::NONE, 0.1, false, {0, 1},
     "setInitialState setState greedy "
     "softmax storeState " + ACT + "greedy updateWeights getActionValue "
     "softmax storeState " + ACT + "updateWeights finishEpisode "},
    {"WatkinsEpisodeHistory", WATKINS, Types::GREEDY, Types::REPLACING, 0.1, true, {},
     "initEligibilityTraces initEpisodeStateHistory setInitialState setState greedy "
     "updateEligibilityTraces replacingTraces " + ACT + "greedy updateWeights getActionValue "
     "updateEligibilityTraces replacingTraces " + ACT + "updateWeights finishEpisode "},
    {"SarsaGreedyReplacing", SARSA, Types::GREEDY, Types::REPLACING, 0.1, false, {},
     "initEligibilityTraces setInitialState setState greedy "
     "updateEligibilityTraces replacingTraces " + ACT + "greedy updateWeights getActionValue "
     "updateEligibilityTraces replacingTraces " + ACT + "updateWeights finishEpisode "},
    {"SarsaEpsilonOneNoTraces", SARSA, Types::EPSILON_GREEDY, Types::NONE, 1.0, false, {},
     "setInitialState setState random "
     "storeState " + ACT + "random updateWeights getActionValue "
     "storeState " + ACT + "updateWeights finishEpisode "},
    {"SarsaEpsilonZero", SARSA, Types::EPSILON_GREEDY, Types::ACCUMULATING, 0.0, false, {},
     "initEligibilityTraces setInitialState setState greedy "
     "updateEligibilityTraces accumulatingTraces " + ACT + "greedy updateWeights getActionValue "
     "updateEligibilityTraces accumulatingTraces " + ACT + "updateWeights finishEpisode "},
    {"SarsaSoftMaxAccumulating", SARSA, Types::SOFTMAX, Types::ACCUMULATING, 0.1, false, {0, 1, 0},
     "initEligibilityTraces setInitialState setState softmax "
     "updateEligibilityTraces accumulatingTraces " + ACT + "softmax updateWeights getActionValue "
     "updateEligibilityTraces accumulatingTraces " + ACT + "updateWeights finishEpisode "},
    {"TDReplacing", TD_LEARNER, Types::GREEDY, Types::REPLACING, 0.1, false, {},
     "initEligibilityTraces setInitialState setState getStateValue "
     "updateEligibilityTraces replacingTraces " + ACT + "getStateValue updateWeights getStateValue "
     "updateEligibilityTraces replacingTraces " + ACT + "updateWeights finishEpisode "},
    {"TDNoTraces", TD_LEARNER, Types::SOFTMAX, Types::NONE, 0.1, false, {},
     "setInitialState setState getStateValue "
     "storeState " + ACT + "getStateValue updateWeights getStateValue "
     "storeState " + ACT + "updateWeights finishEpisode "},
};

class StepOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StepOrder, TwoStepEpisodeCallsTheValueFunctionInOrder) {
  OrderCase const& c = GetParam();
  TempDir dir;
  Rig rig(c.kind, dir.path("rl.conf"));
  // These settings have to be in place before controlLoop, which already initialises traces or the
  // episode history ahead of the first state.
  rig.learner->actionSelection = c.actionSelection;
  rig.learner->traces = c.traces;
  rig.learner->epsilon = c.epsilon;
  rig.valueFunction()->storeEpisode = c.storeEpisode;
  // Soft-max draws exist for action values alone; a state value function makes no such choice.
  if (rig.actionValues != nullptr) rig.actionValues->softMaxScript = c.softMaxDraws;
  rig.script->episodeLength = 2;
  rig.learner->controlLoop();
  EXPECT_EQ(c.expected, rig.calls());
  EXPECT_EQ(1, rig.learner->episodeCount);
  EXPECT_EQ(2, rig.learner->stepCount);
}

INSTANTIATE_TEST_SUITE_P(Learners, StepOrder, ::testing::ValuesIn(ORDER_CASES),
                         [](::testing::TestParamInfo<OrderCase> const& info) { return std::string(info.param.name); });

class GreedyLearners : public ::testing::TestWithParam<LearnerKind> {};

TEST_P(GreedyLearners, DeltaBacksUpTheNextEstimateAndTheTerminalRewardAlone) {
  TempDir dir;
  Rig rig(GetParam(), dir.path("rl.conf"));
  rig.script->episodeLength = 2;
  rig.script->reward = 0.5;
  rig.learner->controlLoop();
  ASSERT_EQ(2u, rig.deltas().size());
  EXPECT_DOUBLE_EQ(0.5 - 2.0 + 0.9 * 2.0, rig.deltas()[0]);
  EXPECT_DOUBLE_EQ(0.5 - 2.0, rig.deltas()[1]);
}

TEST_P(GreedyLearners, OneStepEpisodeDoesNotReReadTheEstimate) {
  TempDir dir;
  Rig rig(GetParam(), dir.path("rl.conf"));
  rig.script->reward = 0.25;
  // Values change during the step; the terminal backup must not look at them.
  rig.script->onAction = [&rig](VANTOR&) {
    // Action 1 stays the greedy one but its value goes from 2.0 to 9.0. Reading it again would
    // make the delta 0.25 - 9.0 = -8.75 instead of -1.75.
    if (rig.actionValues != nullptr) rig.actionValues->values = {7.0, 9.0};
    if (rig.stateValues != nullptr) rig.stateValues->stateValue = 9.0;
  };
  rig.learner->controlLoop();
  ASSERT_EQ(1u, rig.deltas().size());
  EXPECT_DOUBLE_EQ(0.25 - 2.0, rig.deltas()[0]);
  EXPECT_DOUBLE_EQ(2.0, rig.learner->currentValue);
  ASSERT_GE(rig.log.size(), 2u);
  // A second read of the estimate after the update would stand between these two calls.
  EXPECT_EQ("updateWeights", rig.log[rig.log.size() - 2]);
  EXPECT_EQ("finishEpisode", rig.log.back());
}

TEST_P(GreedyLearners, RewardOperationCanEndTheEpisode) {
  TempDir dir;
  Rig rig(GetParam(), dir.path("rl.conf"));
  rig.script->episodeLength = 10;
  rig.script->reward = 1.0;
  // The flag is cleared while the reward is calculated, so the learner has to check it after that
  // call, not just after observeState. Step 1 of 10 then counts as terminal: the delta is 1.0 -
  // 2.0 = -1.0, where a continuing step would give 0.8.
  rig.script->onReward = [](VANTOR& learner) { learner.inEpisode = false; };
  rig.learner->controlLoop();
  EXPECT_EQ(1, rig.learner->stepCount);
  ASSERT_EQ(1u, rig.deltas().size());
  EXPECT_DOUBLE_EQ(1.0 - 2.0, rig.deltas()[0]);
}

TEST_P(GreedyLearners, StopNowBeforeTheFirstStepFinishesTheEpisodeWithoutSteps) {
  TempDir dir;
  Rig rig(GetParam(), dir.path("rl.conf"));
  // With 0 the script does not end the run after the first episode, so the stop has to come from
  // the hook.
  rig.script->episodesToRun = 0;
  // The request arrives after the episode was counted but before its first step; finishEpisode
  // must still run once so that the task can close the episode.
  rig.script->onInitialState = [](VANTOR& learner) { learner.stopNow = true; };
  rig.learner->controlLoop();
  EXPECT_EQ(1, rig.learner->episodeCount);
  EXPECT_EQ(1, rig.script->finished);
  EXPECT_EQ(0, rig.learner->stepCount);
  for (std::string const& call : rig.log) EXPECT_NE("takeAction", call);
}

TEST_P(GreedyLearners, InterruptEndsAfterTheCurrentStepAndStillFinishes) {
  TempDir dir;
  Rig rig(GetParam(), dir.path("rl.conf"));
  rig.script->episodeLength = 10;
  rig.script->episodesToRun = 0;
  rig.script->onAction = [](VANTOR& learner) {
    // stepCount already includes the step whose action is running, so the interrupt falls inside
    // step 3. That step is completed, and steps 4 to 10 are dropped.
    if (learner.stepCount == 3) learner.sigInt();
  };
  rig.learner->controlLoop();
  EXPECT_EQ(1, rig.learner->episodeCount);
  EXPECT_EQ(3, rig.learner->stepCount);
  EXPECT_EQ(1, rig.script->finished);
}

TEST_P(GreedyLearners, TerminateLetsTheRunningEpisodeEnd) {
  TempDir dir;
  Rig rig(GetParam(), dir.path("rl.conf"));
  rig.script->episodeLength = 4;
  rig.script->episodesToRun = 0;
  rig.script->onAction = [](VANTOR& learner) {
    // Sent in the first step of episode 2. Unlike sigInt it lets the episode go on to its full 4
    // steps and just prevents a third episode.
    if (learner.episodeCount == 2 && learner.stepCount == 1) learner.sigTerm();
  };
  rig.learner->controlLoop();
  EXPECT_EQ(2, rig.learner->episodeCount);
  EXPECT_EQ(4, rig.learner->stepCount);
  EXPECT_EQ(2, rig.script->finished);
}

TEST_P(GreedyLearners, EpisodesRestartTheStepCount) {
  TempDir dir;
  Rig rig(GetParam(), dir.path("rl.conf"));
  rig.script->episodeLength = 3;
  rig.script->episodesToRun = 4;
  rig.learner->controlLoop();
  EXPECT_EQ(4, rig.learner->episodeCount);
  // Holds the steps of the last episode, not the total of 12; the number of deltas shows that all
  // 12 steps were made.
  EXPECT_EQ(3, rig.learner->stepCount);
  EXPECT_EQ(4u * 3u, rig.deltas().size());
}

std::string learnerName(::testing::TestParamInfo<LearnerKind> const& info) {
  // Same order as LearnerKind. The names become part of the test names, so they must be unique and
  // free of spaces and punctuation.
  const char* const names[] = {"Sarsa", "TD", "Watkins"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Learners, GreedyLearners, ::testing::Values(SARSA, TD_LEARNER, WATKINS), learnerName);

TEST(LearnerWithoutValueFunction, ControlLoopReturnsAtOnce) {
  TempDir dir;
  CallLog log;
  ScriptedLearner<Watkins> watkins(dir.path("a.conf"), &log);
  ScriptedLearner<Sarsa> sarsa(dir.path("b.conf"), &log);
  ScriptedLearner<TD> td(dir.path("c.conf"), &log);
  // None of the three has been given a value function. The loop must return before it counts an
  // episode, and the shared log proves that no task operation ran for any of them.
  VANTOR* const learners[] = {&watkins, &sarsa, &td};
  for (VANTOR* learner : learners) {
    EXPECT_FALSE(learner->checkValueFunction());
    learner->controlLoop();
    EXPECT_EQ(0, learner->episodeCount);
  }
  EXPECT_TRUE(log.empty());
}

TEST(LearnerValueFunction, IsOwnedAndDeletedByTheLearner) {
  TempDir dir;
  // Counts through a pointer to an outer variable, because the object itself no longer exists when
  // the count is checked.
  struct Counting : RecordingActionValueFunction {
    int* deleted;
    Counting(int* d) : RecordingActionValueFunction(new State(), nullptr), deleted(d) {}
    ~Counting() override { ++*deleted; }
  };
  int deleted = 0;
  {
    ScriptedLearner<Watkins> learner(dir.path("rl.conf"), nullptr);
    EXPECT_EQ(nullptr, learner.valueFunction);
    // Needs to come from new, as the learner deletes it at the end of this scope. A count of 0
    // would mean a leak; deleting it here as well would be a double delete.
    learner.valueFunction = new Counting(&deleted);
  }
  EXPECT_EQ(1, deleted);
}

}  // namespace
