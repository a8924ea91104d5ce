/*
 * Checks the binary file format of state and action value functions by comparing saved files byte
 * for byte and by loading them back. A file starts with the state section; an action value
 * function adds its number of actions, and the body written by the concrete function comes last.
 * The expected bytes are put together from small helpers, and the same pieces are cut short or
 * given absurd counts to check that a load reports failure and leaves consistent members. Both
 * save and load return true on failure, so ASSERT_FALSE marks the successful path.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "CountingAction.h"
#include "RecordingActionValueFunction.h"
#include "RecordingStateValueFunction.h"
#include "TempDir.h"
#include "vantor/VarValuesInt.h"

namespace {

State* twoIntVariables() {
  auto* state = new State();
  state->registerVariable("a", 0, 3);
  // The bounds arrive as 5, 1 but the file must hold them as 1, 5, with the smaller one first.
  state->registerVariable("bc", 5, 1);
  return state;
}

// Layout: variable count, kind, then for each variable the name length, the name without a
// terminator, the lower bound and the upper bound. For "bc" that is 2, bc, 1, 5.
std::string stateSection() {
  return int32Bytes(2) + int32Bytes(1) + int32Bytes(1) + "a" + int32Bytes(0) + int32Bytes(3) + int32Bytes(2) + "bc" +
         int32Bytes(1) + int32Bytes(5);
}

TEST(ActionValueFile, HoldsStateActionCountAndBody) {
  TempDir dir;
  // Declared before the function so that it outlives it: the destructor of f deletes the actions,
  // and each deletion writes to this counter.
  int deletions = 0;
  RecordingActionValueFunction f(twoIntVariables(), nullptr);
  for (int i = 0; i < 3; ++i) f.registerAction(new CountingAction(&deletions));
  f.values = {0.5, -1.0};
  ASSERT_FALSE(f.save(dir.path("f.vf")));
  EXPECT_EQ(stateSection() + int32Bytes(3) + int32Bytes(2) + doubleBytes(0.5) + doubleBytes(-1.0), dir.read("f.vf"));
  // A second save must give the same bytes, so saving may not alter the function.
  ASSERT_FALSE(f.save(dir.path("g.vf")));
  EXPECT_EQ(dir.read("f.vf"), dir.read("g.vf"));
  EXPECT_EQ(0, deletions);
}

TEST(ActionValueFile, LoadGivesEmptyActionSlotsAndTheSavedState) {
  TempDir dir;
  int deletions = 0;
  {
    RecordingActionValueFunction f(twoIntVariables(), nullptr);
    for (int i = 0; i < 3; ++i) f.registerAction(new CountingAction(&deletions));
    f.values = {0.5, -1.0};
    ASSERT_FALSE(f.save(dir.path("f.vf")));
  }
  EXPECT_EQ(3, deletions);
  RecordingActionValueFunction loaded(nullptr, nullptr);
  ASSERT_FALSE(loaded.load(dir.path("f.vf")));
  ASSERT_NE(nullptr, loaded.state);
  EXPECT_EQ(1, loaded.state->kind);
  ASSERT_EQ(2u, loaded.state->variables.size());
  EXPECT_EQ("bc", loaded.state->variables[1]->name);
  EXPECT_EQ(3, loaded.nActions);
  ASSERT_EQ(3u, loaded.actions.size());
  // The file stores just the number of actions, so a load can restore the slots but not the
  // objects in them.
  for (AbstractAction const* action : loaded.actions) EXPECT_EQ(nullptr, action);
  EXPECT_EQ(-1, loaded.activeAction);
  EXPECT_EQ((std::vector<double>{0.5, -1.0}), loaded.values);
  // Filling a slot does not change the file, because the count of 3 is all that the actions
  // contribute to it.
  loaded.setAction(2, new CountingAction(&deletions));
  ASSERT_FALSE(loaded.save(dir.path("again.vf")));
  EXPECT_EQ(dir.read("f.vf"), dir.read("again.vf"));
}

TEST(ActionValueFile, LoadIntoAFunctionWithStateReloadsItAndDropsItsActions) {
  TempDir dir;
  {
    RecordingActionValueFunction f(twoIntVariables(), nullptr);
    f.registerAction(nullptr);
    f.values = {4.0};
    ASSERT_FALSE(f.save(dir.path("f.vf")));
  }
  int deletions = 0;
  auto* state = new State();
  state->registerVariable("old", 0.0, 1.0);
  RecordingActionValueFunction target(state, nullptr);
  target.registerAction(new CountingAction(&deletions));
  target.registerAction(new CountingAction(&deletions));
  target.activeAction = 1;
  // The load has to reuse the State object it finds, since pointers held elsewhere, like the local
  // one here, still refer to it. Both former actions are deleted, and the active index 1 is reset
  // because it would lie outside the single loaded slot.
  ASSERT_FALSE(target.load(dir.path("f.vf")));
  EXPECT_EQ(state, target.state);
  EXPECT_EQ(1, state->kind);
  EXPECT_EQ("a", state->variables.at(0)->name);
  EXPECT_EQ(2, deletions);
  EXPECT_EQ(1, target.nActions);
  EXPECT_EQ(-1, target.activeAction);
}

TEST(ActionValueFile, FailuresToOpenOrWriteAreReported) {
  TempDir dir;
  RecordingActionValueFunction withoutState(nullptr, nullptr);
  EXPECT_TRUE(withoutState.save(dir.path("x.vf")));
  EXPECT_TRUE(withoutState.load(dir.path("missing.vf")));
  EXPECT_EQ(nullptr, withoutState.state);
  RecordingActionValueFunction f(twoIntVariables(), nullptr);
  EXPECT_TRUE(f.save(dir.path("no-dir/x.vf")));
  // On Linux this device opens normally but refuses writes with a no-space error, so the failure
  // appears after the open, possibly not until buffered data is flushed.
  EXPECT_TRUE(f.save("/dev/full"));
}

TEST(StateValueFile, HasNoActionCount) {
  TempDir dir;
  RecordingStateValueFunction f(twoIntVariables(), nullptr);
  f.stateValue = 0.75;
  ASSERT_FALSE(f.save(dir.path("s.vf")));
  // The body is a lone double directly after the state section, with no count in between.
  EXPECT_EQ(stateSection() + doubleBytes(0.75), dir.read("s.vf"));
  RecordingStateValueFunction loaded(nullptr, nullptr);
  ASSERT_FALSE(loaded.load(dir.path("s.vf")));
  EXPECT_EQ(0.75, loaded.stateValue);
  ASSERT_NE(nullptr, loaded.state);
  EXPECT_EQ(2u, loaded.state->variables.size());
  EXPECT_TRUE(loaded.load(dir.path("missing.vf")));
  RecordingStateValueFunction withoutState(nullptr, nullptr);
  EXPECT_TRUE(withoutState.save(dir.path("t.vf")));
}

struct HostileFileCase {
  const char* name;
  std::string bytes;
};

std::string oneVariable() { return int32Bytes(1) + int32Bytes(1) + int32Bytes(1) + "a" + int32Bytes(0) + int32Bytes(3); }

// The damage moves from the state section to the action count and then to the body. HugeNameLength
// announces 1000000000 characters and supplies 32; CutBody announces 3 values and supplies one.
// MAX_FILE_ACTIONS itself is already refused.
const HostileFileCase HOSTILE_FILES[] = {
    {"Empty", ""},
    {"NegativeVariableCount", int32Bytes(-1) + int32Bytes(1) + int32Bytes(0) + int32Bytes(0)},
    {"HugeVariableCount", int32Bytes(INT_MAX) + int32Bytes(1) + int32Bytes(1) + "a" + int32Bytes(0) + int32Bytes(3)},
    {"NegativeNameLength", int32Bytes(1) + int32Bytes(1) + int32Bytes(-1) + int32Bytes(0) + int32Bytes(3)},
    {"HugeNameLength", int32Bytes(1) + int32Bytes(2) + int32Bytes(1000000000) + std::string(32, 'n')},
    {"CutInsideRecord", int32Bytes(1) + int32Bytes(2) + int32Bytes(1) + "a" + doubleBytes(0.0)},
    {"NoActionCount", oneVariable()},
    {"NegativeActionCount", oneVariable() + int32Bytes(-5) + int32Bytes(0)},
    {"HugeActionCount", oneVariable() + int32Bytes(INT_MAX) + int32Bytes(0)},
    {"ActionCountAtTheBound", oneVariable() + int32Bytes(ActionValueFunction::MAX_FILE_ACTIONS) + int32Bytes(0)},
    {"CutBody", oneVariable() + int32Bytes(2) + int32Bytes(3) + doubleBytes(1.0)},
};

class HostileValueFunctionFiles : public ::testing::TestWithParam<HostileFileCase> {};

TEST_P(HostileValueFunctionFiles, LoadReportsFailure) {
  TempDir dir;
  dir.write("bad.vf", GetParam().bytes);
  RecordingActionValueFunction fresh(nullptr, nullptr);
  EXPECT_TRUE(fresh.load(dir.path("bad.vf")));
  // Two slots may remain, because CutBody has a readable action count of 2 before its body fails.
  // The counter and the vector must agree even then.
  EXPECT_LE(fresh.actions.size(), 2u);
  EXPECT_EQ(static_cast<int>(fresh.actions.size()), fresh.nActions);
  auto* state = new State();
  state->registerVariable("x", 0, 1);
  RecordingActionValueFunction withState(state, nullptr);
  EXPECT_TRUE(withState.load(dir.path("bad.vf")));
  EXPECT_EQ(state, withState.state);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileValueFunctionFiles, ::testing::ValuesIn(HOSTILE_FILES),
                         [](::testing::TestParamInfo<HostileFileCase> const& info) {
                           // The name becomes part of the test name, so gtest needs it to be
                           // unique and made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST(ActionValueFile, ActionCountBelowTheBoundIsAccepted) {
  TempDir dir;
  // The largest accepted count. The trailing 0 announces an empty body, so the file stays tiny
  // although it asks for many slots.
  dir.write("many.vf", oneVariable() + int32Bytes(ActionValueFunction::MAX_FILE_ACTIONS - 1) + int32Bytes(0));
  RecordingActionValueFunction f(nullptr, nullptr);
  EXPECT_FALSE(f.load(dir.path("many.vf")));
  EXPECT_EQ(ActionValueFunction::MAX_FILE_ACTIONS - 1, f.nActions);
}

}  // namespace
