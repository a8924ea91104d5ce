/*
 * Checks how an action value function chooses its active action, who owns the registered actions,
 * and which defaults the value function members start with. The selection tests set fixed action
 * values, call a rule many times and compare the share of draws per action with the expected
 * probability. The registry tests count destructor calls to see when an action is deleted and when
 * it is handed back to the caller. Tests that depend on chance seed rand first, which makes their
 * results repeatable.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "CountingAction.h"
#include "RecordingActionValueFunction.h"

namespace {

// A function with the given action values and no action objects.
struct ValuedFunction {
  // Must stay above the function, which keeps a pointer to it: members are destroyed in reverse
  // order, so the log is still alive while the function is torn down.
  CallLog log;
  RecordingActionValueFunction function;

  explicit ValuedFunction(std::vector<double> const& values) : function(new State(), &log) {
    for (std::size_t i = 0; i < values.size(); ++i) function.registerAction(nullptr);
    // Assigned after the registrations so that the table ends up exactly as given, whatever
    // registering does to it.
    function.values = values;
  }
};

// Calls a rule repeatedly and returns the fraction of draws that went to each action; the value of
// the last call is passed out through lastResult. The function needs at least one action: a rule
// that leaves activeAction at -1 turns into a huge index here, and at() throws instead of writing
// out of bounds.
std::vector<double> shares(RecordingActionValueFunction& f, double (*select)(RecordingActionValueFunction&),
                           int draws, double* lastResult) {
  std::vector<double> counts(static_cast<std::size_t>(f.nActions), 0.0);
  for (int i = 0; i < draws; ++i) {
    *lastResult = select(f);
    counts.at(static_cast<std::size_t>(f.activeAction)) += 1.0;
  }
  for (double& c : counts) c /= draws;
  return counts;
}

double greedy(RecordingActionValueFunction& f) { return f.setGreedyActionIndex(); }
double randomly(RecordingActionValueFunction& f) { return f.setRandomActionIndex(); }
double softMax(RecordingActionValueFunction& f) { return f.setSoftMaxActionIndex(0.5); }

// With 10000 draws the standard deviation of a 0.5 share is 0.005, so the tolerance of 0.02 is
// four deviations wide.
TEST(ActionSelection, GreedyBreaksTiesUniformlyAndReturnsTheBestValue) {
  srand(1);
  ValuedFunction v({1.0, 3.0, 3.0});
  double result = 0.0;
  std::vector<double> const s = shares(v.function, greedy, 10000, &result);
  EXPECT_EQ(3.0, result);
  EXPECT_EQ(0.0, s[0]);
  EXPECT_NEAR(0.5, s[1], 0.02);
  EXPECT_NEAR(0.5, s[2], 0.02);
}

TEST(ActionSelection, GreedyTakesTheSingleBest) {
  struct {
    std::vector<double> values;
    int best;
  } const cases[] = {{{-5.0}, 0}, {{2.0, -1.0, 0.0}, 0}, {{-DBL_MAX, -1e308}, 1}, {{0.0, 0.0, 0.5}, 2}};
  for (auto const& c : cases) {
    ValuedFunction v(c.values);
    EXPECT_EQ(c.values[static_cast<std::size_t>(c.best)], v.function.setGreedyActionIndex());
    EXPECT_EQ(c.best, v.function.activeAction);
  }
}

TEST(ActionSelection, SoftMaxTemperatureIsRelativeToTheSpread) {
  srand(1);
  struct {
    std::vector<double> values;
  } const cases[] = {{{0.0, 1.0}}, {{100.0, 100.001}}, {{-2e6, 0.0}}};
  // Values are scaled by the gap between the largest and the smallest before the temperature
  // applies. At temperature 0.5 the better of two actions gets weight exp(1 / 0.5) against exp(0),
  // a share of about 0.881. Unscaled, 100 and 100.001 would be drawn almost evenly, and -2e6 would
  // practically never be drawn.
  double const expected = std::exp(2.0) / (1.0 + std::exp(2.0));
  for (auto const& c : cases) {
    ValuedFunction v(c.values);
    double result = 0.0;
    std::vector<double> const s = shares(v.function, softMax, 20000, &result);
    EXPECT_NEAR(expected, s[1], 0.01) << c.values[0];
  }
}

TEST(ActionSelection, EqualValuesAreChosenUniformlyByEveryRule) {
  srand(1);
  double (*const rules[])(RecordingActionValueFunction&) = {greedy, randomly, softMax};
  for (auto rule : rules) {
    // The spread is zero here, so soft max cannot divide by it and has to fall back to equal
    // weights.
    ValuedFunction v({0.25, 0.25, 0.25, 0.25});
    double result = 0.0;
    std::vector<double> const s = shares(v.function, rule, 10000, &result);
    EXPECT_EQ(0.25, result);
    for (double share : s) EXPECT_NEAR(0.25, share, 0.02);
  }
}

TEST(ActionSelection, RandomReturnsTheDrawnActionsValue) {
  srand(1);
  ValuedFunction v({1.0, 2.0, 3.0, 4.0, 5.0});
  for (int i = 0; i < 200; ++i) {
    double const value = v.function.setRandomActionIndex();
    ASSERT_GE(v.function.activeAction, 0);
    ASSERT_LT(v.function.activeAction, 5);
    EXPECT_EQ(v.function.values[static_cast<std::size_t>(v.function.activeAction)], value);
  }
}

TEST(ActionSelection, WithoutActionsNothingIsChosenOrRead) {
  double (*const rules[])(RecordingActionValueFunction&) = {greedy, randomly, softMax};
  for (auto rule : rules) {
    ValuedFunction v({});
    v.function.activeAction = 3;  // left over from earlier actions
    // An empty function must reset the stale index and return -DBL_MAX without asking for a value,
    // since there is no index that could be asked for.
    EXPECT_EQ(-DBL_MAX, rule(v.function));
    EXPECT_EQ(-1, v.function.activeAction);
    for (std::string const& call : v.log) EXPECT_NE("getActionValue", call);
  }
}

TEST(ActionSelection, NotANumberValuesLeaveNoGreedyCandidate) {
  ValuedFunction v({NAN, NAN});
  // Each comparison with NaN is false, so no value beats the starting minimum and greedy ends
  // without a choice. Soft max must still land on a valid index.
  EXPECT_EQ(-DBL_MAX, v.function.setGreedyActionIndex());
  EXPECT_EQ(-1, v.function.activeAction);
  v.function.setSoftMaxActionIndex(0.5);
  EXPECT_GE(v.function.activeAction, 0);
  EXPECT_LT(v.function.activeAction, 2);
}

TEST(ActionRegistry, RegisteredActionsAreOwned) {
  int deletions = 0;
  {
    RecordingActionValueFunction f(new State(), nullptr);
    f.registerAction(new CountingAction(&deletions));
    f.registerAction(new CountingAction(&deletions));
    EXPECT_EQ(2, f.nActions);
    EXPECT_EQ(2u, f.actions.size());
  }
  EXPECT_EQ(2, deletions);
}

TEST(ActionRegistry, UnregisterHandsTheActionBackAndRemovesItsWeights) {
  int deletions = 0;
  CallLog log;
  RecordingActionValueFunction f(new State(), &log);
  auto* a = new CountingAction(&deletions);
  auto* b = new CountingAction(&deletions);
  auto* c = new CountingAction(&deletions);
  f.registerAction(a);
  f.registerAction(b);
  f.registerAction(c);
  f.values = {0.0, 1.0, 2.0};
  // Ownership returns to the caller, which is why the test deletes b and a itself, while c is left
  // to the destructor of f. The value at index 1 goes with the action, so {0, 1, 2} becomes {0, 2}
  // and c moves down to index 1.
  f.unregisterAction(b);
  EXPECT_EQ(2, f.nActions);
  ASSERT_EQ(2u, f.actions.size());
  EXPECT_EQ(a, f.actions[0]);
  EXPECT_EQ(c, f.actions[1]);
  EXPECT_EQ((std::vector<double>{0.0, 2.0}), f.values);
  EXPECT_EQ(0, deletions);
  delete b;
  EXPECT_EQ(1, deletions);
  f.unregisterAction(0);
  EXPECT_EQ(1, f.nActions);
  EXPECT_EQ(c, f.actions[0]);
  delete a;
  EXPECT_EQ(2, deletions);
}

TEST(ActionRegistry, UnknownPointersAndIndicesChangeNothing) {
  int deletions = 0;
  CallLog log;
  RecordingActionValueFunction f(new State(), &log);
  f.registerAction(new CountingAction(&deletions));
  // Lives on the stack, so deleting it by mistake would be undefined behaviour, not just a wrong
  // count.
  CountingAction stranger(&deletions);
  f.unregisterAction(&stranger);
  f.unregisterAction(-1);
  f.unregisterAction(1);
  // The cast selects the pointer overload; a plain 0 would be taken as an index.
  f.unregisterAction(static_cast<AbstractAction const*>(nullptr));
  EXPECT_EQ(1, f.nActions);
  EXPECT_TRUE(log.empty());
  auto* spare = new CountingAction(&deletions);
  // With one action, index 1 is just past the end. A refused setAction does not take ownership, so
  // the spare is still the test's to delete.
  f.setAction(1, spare);
  f.setAction(-1, spare);
  EXPECT_EQ(0, deletions);
  delete spare;
}

TEST(ActionRegistry, SetActionReplacesAndDeletesThePreviousOccupant) {
  int deletions = 0;
  RecordingActionValueFunction f(new State(), nullptr);
  f.registerAction(new CountingAction(&deletions));
  f.registerAction(nullptr);
  auto* replacement = new CountingAction(&deletions);
  f.setAction(0, replacement);
  EXPECT_EQ(1, deletions);
  EXPECT_EQ(replacement, f.actions[0]);
  auto* filler = new CountingAction(&deletions);
  // The slot held null, so nothing is deleted and the counter stays at 1.
  f.setAction(1, filler);
  EXPECT_EQ(1, deletions);
  EXPECT_EQ(filler, f.actions[1]);
}

TEST(ActionRegistry, BaseActionDescribesNothing) {
  AbstractAction action;
  std::ostringstream out;
  action.addInformation(out);
  EXPECT_EQ("", out.str());
}

TEST(ValueFunctionDefaults, MembersAndInitialValueSources) {
  RecordingActionValueFunction f(nullptr, nullptr);
  EXPECT_EQ(nullptr, f.state);
  EXPECT_EQ(&ValueFunction::getValue, f.initFunction);
  EXPECT_EQ(-DBL_MAX, f.minWeight);
  EXPECT_EQ(DBL_MAX, f.maxWeight);
  EXPECT_FALSE(f.storeEpisode);
  EXPECT_FALSE(f.loadFailed);
  EXPECT_EQ(0, f.nActions);
  EXPECT_EQ(-1, f.activeAction);
  // These are static and shared by all value functions, so a test that changes them has to put
  // them back.
  EXPECT_EQ(0.0, ValueFunction::value);
  EXPECT_EQ(-0.5, ValueFunction::minValue);
  EXPECT_EQ(0.5, ValueFunction::maxValue);
  EXPECT_EQ(0.0, ValueFunction::getValue());
}

TEST(ValueFunctionDefaults, RandomValueFollowsRandScaledIntoTheRange) {
  double const oldMin = ValueFunction::minValue;
  double const oldMax = ValueFunction::maxValue;
  ValueFunction::minValue = -2.0;
  ValueFunction::maxValue = 6.0;
  srand(7);
  std::vector<int> draws;
  for (int i = 0; i < 50; ++i) draws.push_back(rand());
  // The same seed replays the recorded draws. This works only if getRandomValue calls rand exactly
  // once each time; an extra call would shift the two sequences apart.
  srand(7);
  for (int draw : draws) {
    double const v = ValueFunction::getRandomValue();
    // The factor is 1 / 2^31 and the range is 6 - (-2) = 8. A draw of 1073741824 gives -2 + 0.5 *
    // 8 = 2. With glibc's largest draw, 2147483647, the result stays just below 6, so the upper
    // end is excluded.
    EXPECT_DOUBLE_EQ(-2.0 + draw * (1.0 / 2147483648.0) * 8.0, v);
    EXPECT_GE(v, -2.0);
    EXPECT_LT(v, 6.0);
  }
  // EXPECT failures do not leave the function, so the old range is restored even when a check
  // above fails.
  ValueFunction::minValue = oldMin;
  ValueFunction::maxValue = oldMax;
}

}  // namespace
