/*
 * Checks the file format of lookup tables byte by byte, the round trip through the constructor
 * that loads a file, and the rejection of damaged files. All tables use one state layout of 4 by 5
 * values, whose bytes fourByFiveSection spells out; the table's own data follows it. A true result
 * from save and a set loadFailed both mean failure. A table that failed to load must still accept
 * the usual calls and answer with limit values.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "TempDir.h"
#include "vantor/ActionLookupTable.h"
#include "vantor/StateLookupTable.h"
#include "vantor/VarValuesInt.h"

namespace {

// x has 4 values and y has 5, so a state table needs 20 weights and an action table 20 per action.
State* fourByFive() {
  auto* state = new State();
  state->registerVariable("x", 0, 3);
  state->registerVariable("y", 0, 4);
  return state;
}

// Has to mirror fourByFive: variables in the order of registration, each with its name followed by
// its lower and upper bound.
std::string fourByFiveSection() {
  return int32Bytes(2) + int32Bytes(1) + int32Bytes(1) + "x" + int32Bytes(0) + int32Bytes(3) + int32Bytes(1) + "y" +
         int32Bytes(0) + int32Bytes(4);
}

// The static counter runs on over all calls and is not reset, so compare differences between
// weights rather than absolute values. Steps of 0.25 are exact in binary.
double quarterSteps() {
  static double next = 0.0;
  next += 0.25;
  return next;
}

TEST(LookupTableFile, StateTableBodyBytes) {
  TempDir dir;
  StateLookupTable table(fourByFive());
  // The 5 and 1 are the multipliers: the index is 5 * x + y, which runs from 0 to 19. The 20 is
  // the weight count.
  std::string body = int32Bytes(0) + int32Bytes(5) + int32Bytes(1) + int32Bytes(20);
  for (int i = 0; i < 20; ++i) {
    table.weights[static_cast<std::size_t>(i)] = i * 1.5;
    body += doubleBytes(i * 1.5);
  }
  // Four int32 values and 20 doubles: 16 + 160 bytes.
  ASSERT_EQ(176u, body.size());
  ASSERT_FALSE(table.save(dir.path("s.vf")));
  EXPECT_EQ(fourByFiveSection() + body, dir.read("s.vf"));
  // Saving again must give the same bytes, so save may not change the table.
  ASSERT_FALSE(table.save(dir.path("t.vf")));
  EXPECT_EQ(dir.read("s.vf"), dir.read("t.vf"));
}

TEST(LookupTableFile, SavingWithoutATableWritesTheHeaderAndFails) {
  TempDir dir;
  ActionLookupTable table(fourByFive());
  // No action is registered, so create ends up with no weights. save then reports failure but has
  // already written the state section and five zero counts.
  table.create();
  ASSERT_EQ(0, table.nWeights);
  EXPECT_TRUE(table.save(dir.path("a.vf")));
  EXPECT_EQ(fourByFiveSection() + int32Bytes(0) + int32Bytes(0) + int32Bytes(0) + int32Bytes(0) + int32Bytes(0),
            dir.read("a.vf"));
}

TEST(LookupTableFile, ActionTableRoundTripThroughTheFileConstructor) {
  TempDir dir;
  {
    ActionLookupTable table(fourByFive());
    for (int a = 0; a < 3; ++a) table.registerAction(nullptr);
    // Set before create, which calls it to fill the weights.
    table.initFunction = quarterSteps;
    table.create();
    table.traceStorage = Types::DENSE;
    ASSERT_FALSE(table.save(dir.path("a.vf")));
  }
  ActionLookupTable loaded(dir.path("a.vf"));
  EXPECT_FALSE(loaded.loadFailed);
  ASSERT_NE(nullptr, loaded.ValueFunction::state);
  // The table inherits a state pointer from each of two bases; loading has to set both to the same
  // object.
  EXPECT_EQ(loaded.ValueFunction::state, loaded.LookupTable::state);
  EXPECT_EQ(3, loaded.nActions);
  EXPECT_EQ(3u, loaded.actions.size());
  EXPECT_EQ(Types::DENSE, loaded.traceStorage);
  // The action is the innermost index: x steps by 5 * 3 = 15, y by 3, and 4 * 5 * 3 gives 60
  // weights.
  EXPECT_EQ((std::vector<int>{15, 3}), loaded.multipliers);
  ASSERT_EQ(60, loaded.nWeights);
  static_cast<VarValuesInt*>(loaded.ValueFunction::state->variables[0])->value = 1;
  static_cast<VarValuesInt*>(loaded.ValueFunction::state->variables[1])->value = 2;
  loaded.setState();
  // 15 * 1 + 3 * 2 = 21 is the entry of action 0; action 2 lies two further on, at 23.
  EXPECT_EQ(21, loaded.activeIndex);
  EXPECT_EQ(loaded.weights[23], loaded.getActionValue(2));
  for (std::size_t i = 1; i < loaded.weights.size(); ++i) {
    EXPECT_DOUBLE_EQ(0.25, loaded.weights[i] - loaded.weights[i - 1]);
  }
  ASSERT_FALSE(loaded.save(dir.path("b.vf")));
  EXPECT_EQ(dir.read("a.vf"), dir.read("b.vf"));
}

TEST(LookupTableFile, MissingFileLeavesNoStateAndSetsLoadFailed) {
  TempDir dir;
  ActionLookupTable action(dir.path("none.vf"));
  EXPECT_TRUE(action.loadFailed);
  EXPECT_EQ(nullptr, action.ValueFunction::state);
  action.setState();
  EXPECT_EQ(-1, action.activeIndex);
  // The greedy search reports -DBL_MAX when there is no table, while the value getters report
  // DBL_MAX, so callers must tell the two apart.
  EXPECT_EQ(-DBL_MAX, action.setGreedyActionIndex());
  StateLookupTable state(dir.path("none.vf"));
  EXPECT_TRUE(state.loadFailed);
  EXPECT_EQ(DBL_MAX, state.getStateValue());
}

// Each body is wrong in one respect. Some are consistent in themselves: a count of 19 followed by
// 19 weights still fails, because the layout demands 20. The cut action body holds 39 * 8 + 7 =
// 319 of its 320 weight bytes, one too few.
struct HostileBodyCase {
  const char* name;
  int actions;  // -1: a state table
  std::string body;
};

std::string weightsOf(int n) { return std::string(static_cast<std::size_t>(n) * 8, '\0'); }

// Bodies after the State section of fourByFive (x [0, 3], y [0, 4]).
const HostileBodyCase HOSTILE_BODIES[] = {
    {"Empty", -1, ""},
    {"NoMultipliers", -1, int32Bytes(0)},
    {"NegativeMultiplier", -1, int32Bytes(0) + int32Bytes(-5) + int32Bytes(1) + int32Bytes(20) + weightsOf(20)},
    {"NoWeightCount", -1, int32Bytes(0) + int32Bytes(5) + int32Bytes(1)},
    {"NegativeWeightCount", -1, int32Bytes(0) + int32Bytes(5) + int32Bytes(1) + int32Bytes(-20) + weightsOf(20)},
    {"HugeWeightCount", -1, int32Bytes(0) + int32Bytes(5) + int32Bytes(1) + int32Bytes(INT_MAX) + weightsOf(20)},
    {"CountNotTheLayout", -1, int32Bytes(0) + int32Bytes(5) + int32Bytes(1) + int32Bytes(19) + weightsOf(19)},
    {"CountNotTheLayoutTimesActions", 3, int32Bytes(0) + int32Bytes(15) + int32Bytes(3) + int32Bytes(20) + weightsOf(20)},
    {"WeightsCutShort", -1, int32Bytes(0) + int32Bytes(5) + int32Bytes(1) + int32Bytes(20) + weightsOf(19)},
    {"ActionWeightsCutShort", 2, int32Bytes(1) + int32Bytes(10) + int32Bytes(2) + int32Bytes(40) + weightsOf(39) + "1234567"},
};

class HostileLookupBodies : public ::testing::TestWithParam<HostileBodyCase> {};

TEST_P(HostileLookupBodies, AreRejectedAndLeaveNoTable) {
  HostileBodyCase const& c = GetParam();
  TempDir dir;
  // An action table stores its number of actions between the state section and the body; a state
  // table has no such field.
  std::string const actionCount = c.actions >= 0 ? int32Bytes(c.actions) : "";
  dir.write("bad.vf", fourByFiveSection() + actionCount + c.body);
  if (c.actions >= 0) {
    ActionLookupTable table(dir.path("bad.vf"));
    EXPECT_TRUE(table.loadFailed);
    // Weights read before the error was found must not remain, or later calls would work on half a
    // table.
    EXPECT_TRUE(table.weights.empty());
    table.setState();
    EXPECT_EQ(-1, table.activeIndex);
    EXPECT_EQ(DBL_MAX, table.getActionValue(0));
    // Choosing an action by hand lets the two calls below get as far as the missing table; they
    // must return without touching a weight.
    table.activeAction = 0;
    table.storeState();
    table.updateWeights(1.0, 1.0);
  } else {
    StateLookupTable table(dir.path("bad.vf"));
    EXPECT_TRUE(table.loadFailed);
    EXPECT_TRUE(table.weights.empty());
    table.setState();
    EXPECT_EQ(DBL_MAX, table.getStateValue());
    table.storeState();
    table.updateWeights(1.0, 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileLookupBodies, ::testing::ValuesIn(HOSTILE_BODIES),
                         [](::testing::TestParamInfo<HostileBodyCase> const& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
