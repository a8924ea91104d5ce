/*
 * Checks how the lookup tables turn a state into a weight index and what reads, updates, traces,
 * episode history, statistics and action removal do with it. The fixture fills weight i with the
 * value i, so an expected value also names its entry. With ranges that start at 0, the index is
 * the sum of value times multiplier, plus the action; -1 means no entry. A test moves to a state,
 * which sets activeIndex, picks activeAction by hand, and may store both as storedIndex for a
 * later update.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "TempDir.h"
#include "vantor/ActionLookupTable.h"
#include "vantor/StateLookupTable.h"
#include "vantor/VarValuesInt.h"

namespace {

int counter = 0;
double nextIndex() { return counter++; }

// Two integer variables [0, 2] and [0, 1], three actions; weight i holds i.
struct ThreeActionTable {
  State* state = new State();
  ActionLookupTable table{state};

  // Takes an int rather than the enum so that a test can also pass a value outside the known
  // storage kinds.
  explicit ThreeActionTable(int storage = Types::SPARSE) {
    state->registerVariable("x", 0, 2);
    state->registerVariable("y", 0, 1);
    for (int a = 0; a < 3; ++a) table.registerAction(nullptr);
    table.initFunction = nextIndex;
    // The counter is shared by all tables, so it must go back to 0 before create() draws the
    // weights; otherwise a second table would start at 18.
    counter = 0;
    table.create();
    table.traceStorage = static_cast<Types::TRACE_STORAGE>(storage);
  }
  void moveTo(int x, int y) {
    static_cast<VarValuesInt*>(state->variables[0])->value = x;
    static_cast<VarValuesInt*>(state->variables[1])->value = y;
    table.setState();
  }
};

TEST(LookupTableLayout, MultipliersHoldTheActionsOfEveryState) {
  ThreeActionTable t;
  // y has 2 values with 3 actions each, so a step of x skips 2 * 3 = 6 weights and a step of y
  // skips 3. State (1, 1) starts at 6 + 3 = 9, and its action 2 reads weight 11.
  EXPECT_EQ((std::vector<int>{6, 3}), t.table.multipliers);
  EXPECT_EQ(18, t.table.nWeights);
  t.moveTo(1, 1);
  EXPECT_EQ(9, t.table.activeIndex);
  EXPECT_EQ(11.0, t.table.getActionValue(2));
  EXPECT_EQ(9.0, t.table.getActionValue(0));
}

TEST(LookupTableLayout, ActiveEntryOfValuesOutsideTheRanges) {
  // The summed index decides, not the range of each variable: (1, 2) gives 6 + 6 = 12 and is
  // accepted although y ends at 1, while (2, 2) gives 18, one past the table. The INT_MAX row must
  // not wrap around into a valid index.
  struct {
    int x;
    int y;
    int activeIndex;
  } const cases[] = {{0, 0, 0}, {2, 1, 15}, {1, 2, 12}, {3, 0, -1}, {-1, 0, -1}, {0, -1, -1}, {2, 2, -1}, {INT_MAX, INT_MAX, -1}, {INT_MIN, 0, -1}};
  ThreeActionTable t;
  for (auto const& c : cases) {
    t.moveTo(c.x, c.y);
    EXPECT_EQ(c.activeIndex, t.table.activeIndex) << c.x << "," << c.y;
  }
}

TEST(LookupTableLayout, WithoutActionsCreateMakesNoTable) {
  auto* state = new State();
  state->registerVariable("x", 0, 2);
  ActionLookupTable table(state);
  table.create();
  // No action means size 0, not one entry per state. The average must then avoid a division by
  // zero.
  EXPECT_EQ(0, table.nWeights);
  EXPECT_TRUE(table.weights.empty());
  table.setState();
  EXPECT_EQ(DBL_MAX, table.getActionValue(0));
  EXPECT_EQ(DBL_MAX, table.getMinWeight());
  EXPECT_EQ(-DBL_MAX, table.getMaxWeight());
  EXPECT_EQ(0.0, table.getAvgWeight(false));
}

TEST(LookupTableLayout, LayoutsBeyondTheIntRangeAreRefused) {
  // Each product exceeds INT_MAX = 2147483647: 100000 cubed is 10^15, a full int range has 2^32
  // values, 65536 squared is 2^32 and would wrap to 0 in 32 bits, and 46341 squared is 2147488281,
  // only 4634 too many before the 2 actions double it.
  struct {
    std::vector<std::pair<int, int>> ranges;
    int actions;
  } const cases[] = {
      {{{0, 99999}, {0, 99999}, {0, 99999}}, 1},
      {{{INT_MIN, INT_MAX}}, 1},
      {{{0, 65535}, {0, 65535}}, 1},
      {{{0, 46340}, {0, 46340}}, 2},
  };
  for (auto const& c : cases) {
    auto* state = new State();
    for (auto const& r : c.ranges) state->registerVariable("v", r.first, r.second);
    ActionLookupTable table(state);
    for (int a = 0; a < c.actions; ++a) table.registerAction(nullptr);
    table.create();
    EXPECT_EQ(0, table.nWeights);
    EXPECT_TRUE(table.weights.empty());
    table.setState();
    EXPECT_EQ(-1, table.activeIndex);
    EXPECT_EQ(DBL_MAX, table.getActionValue(0));
  }
}

TEST(LookupTableLayout, NonIntegerStatesHaveOneEntryPerVariable) {
  auto* state = new State();
  state->registerVariable("d", 0.0, 100.0);
  state->registerVariable("e", -5.0, 5.0);
  ActionLookupTable table(state);
  table.registerAction(nullptr);
  table.registerAction(nullptr);
  table.create();
  // The double variables count as one value each, whatever their bounds, so 1 * 1 * 2 actions
  // gives 2 weights and both multipliers are 2.
  EXPECT_EQ(2, table.nWeights);
  EXPECT_EQ((std::vector<int>{2, 2}), table.multipliers);
  table.setState();
  EXPECT_EQ(0, table.activeIndex);
}

TEST(LookupTableValues, ActionIndicesOutsideTheActionsAreIgnored) {
  ThreeActionTable t;
  t.moveTo(1, 0);
  std::vector<double> const before = t.table.weights;
  // Added unchecked to activeIndex 6, the actions -1 and 3 would hit weights 5 and 9, which belong
  // to other states, and INT_MAX would overflow.
  for (int a : {-1, 3, INT_MIN, INT_MAX}) {
    EXPECT_EQ(0.0, t.table.getActionValue(a)) << a;
    t.table.setActiveActionValue(a, 99.0);
    t.table.setActionValue(a, 99.0);
    t.table.storeActiveIndex(a);
    EXPECT_EQ(-1, t.table.storedIndex);
    t.table.storeEpisodeState(a);
    t.table.activeAction = a;
    t.table.replacingTraces(1.0);
    t.table.accumulatingTraces(1.0);
    t.table.storeState();
  }
  EXPECT_EQ(before, t.table.weights);
  EXPECT_TRUE(t.table.traceMap.empty());
  EXPECT_TRUE(t.table.episodeHistory.empty());
  t.table.updateWeights(1.0, 1.0);
  EXPECT_EQ(before, t.table.weights);
}

TEST(LookupTableValues, SetActionValueReachesEveryState) {
  ThreeActionTable t;
  t.table.setActionValue(1, -2.0);
  // Action 1 owns the weights 1, 4, 7 and so on up to 16.
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(i % 3 == 1 ? -2.0 : static_cast<double>(i), t.table.weights[static_cast<std::size_t>(i)]) << i;
  }
  t.moveTo(2, 0);
  t.table.setActiveActionValue(2, 5.0);
  EXPECT_EQ(5.0, t.table.weights[14]);
}

TEST(LookupTableTraces, ReplacingClearsTheOtherActionsOfTheState) {
  for (int storage : {Types::SPARSE, Types::DENSE}) {
    ThreeActionTable t(storage);
    t.table.initEligibilityTraces();
    t.moveTo(1, 1);
    for (int a = 0; a < 3; ++a) {
      t.table.activeAction = a;
      t.table.accumulatingTraces(0.5);
    }
    t.table.activeAction = 1;
    // Sets entry 10 to 0.75 instead of adding to its 0.5, and clears its neighbours 9 and 11. The
    // dense array keeps those as 0.0, while the sparse map drops their keys.
    t.table.replacingTraces(0.75);
    if (storage == Types::DENSE) {
      ASSERT_EQ(18u, t.table.traceArray.size());
      EXPECT_EQ(0.0, t.table.traceArray[9]);
      EXPECT_EQ(0.75, t.table.traceArray[10]);
      EXPECT_EQ(0.0, t.table.traceArray[11]);
      EXPECT_TRUE(t.table.traceMap.empty());
    } else {
      EXPECT_EQ((std::map<int, double>{{10, 0.75}}), t.table.traceMap);
      EXPECT_TRUE(t.table.traceArray.empty());
    }
  }
}

TEST(LookupTableTraces, UpdatesFollowTheTraces) {
  for (int storage : {Types::SPARSE, Types::DENSE}) {
    ThreeActionTable t(storage);
    t.table.initEligibilityTraces();
    t.moveTo(0, 1);
    t.table.activeAction = 2;
    t.table.accumulatingTraces(1.0);
    t.table.accumulatingTraces(1.0);
    // Entry 5 was visited twice and holds 2.0; one decay by 0.5 * 0.5 leaves 0.5. Entry 15 gets
    // its trace after the decay and keeps the full 1.0.
    t.table.updateEligibilityTraces(0.5, 0.5);
    t.moveTo(2, 1);
    t.table.activeAction = 0;
    t.table.replacingTraces(1.0);
    std::vector<double> expected = t.table.weights;
    expected[5] += 0.1 * 2.0 * 0.5;
    expected[15] += 0.1 * 2.0 * 1.0;
    t.table.updateWeights(0.1, 2.0);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(expected[i], t.table.weights[i]) << i;
  }
}

TEST(LookupTableTraces, WithoutTracesOnlyTheStoredEntryChanges) {
  struct {
    int storage;
    bool initTraces;
  } const cases[] = {{Types::SPARSE, false}, {Types::SPARSE, true}, {Types::DENSE, false}};
  // With no trace at hand, because none was initialised or the map is still empty, updateWeights()
  // falls back to storedIndex.
  for (auto const& c : cases) {
    ThreeActionTable t(c.storage);
    if (c.initTraces) t.table.initEligibilityTraces();
    t.moveTo(2, 0);
    t.table.activeAction = 1;
    t.table.storeState();
    EXPECT_EQ(13, t.table.storedIndex);
    // Moves on before the update: the change must go to the stored entry 12 + 1 = 13, not to the
    // state active now.
    t.moveTo(0, 0);
    std::vector<double> expected = t.table.weights;
    expected[13] += 0.5 * -1.0;
    t.table.updateWeights(0.5, -1.0);
    EXPECT_EQ(expected, t.table.weights);
  }
}

TEST(LookupTableTraces, DenseOperationsWaitForTheTraceArray) {
  ThreeActionTable t(Types::DENSE);
  t.moveTo(1, 1);
  t.table.activeAction = 0;
  // Before initEligibilityTraces() sizes the array, these calls must do nothing, since entry 9
  // would lie outside it.
  t.table.replacingTraces(1.0);
  t.table.accumulatingTraces(1.0);
  t.table.updateEligibilityTraces(0.9, 0.9);
  EXPECT_TRUE(t.table.traceArray.empty());
}

TEST(LookupTableTraces, UnknownStorageDisablesTracesAndUpdates) {
  ThreeActionTable t(7);
  t.table.initEligibilityTraces();
  t.moveTo(1, 1);
  t.table.activeAction = 0;
  t.table.replacingTraces(1.0);
  // A stored entry is the usual fallback without traces, but an unknown storage kind turns that
  // off too.
  t.table.storeState();
  std::vector<double> const before = t.table.weights;
  t.table.updateWeights(1.0, 1.0);
  EXPECT_EQ(before, t.table.weights);
  EXPECT_TRUE(t.table.traceMap.empty());
  EXPECT_TRUE(t.table.traceArray.empty());
}

TEST(LookupTableHistory, EpisodeValueIsAddedOncePerStoredEntry) {
  ThreeActionTable t;
  t.table.initEpisodeStateHistory();
  t.moveTo(1, 0);
  t.table.activeAction = 2;
  t.table.storeState();
  // Storing again changes nothing in the history: it is a set, so entry 6 + 2 = 8 gains 3.0 once,
  // not twice.
  t.table.storeState();
  t.moveTo(0, 0);
  t.table.activeAction = 0;
  t.table.storeState();
  EXPECT_EQ((std::set<int>{0, 8}), t.table.episodeHistory);
  std::vector<double> expected = t.table.weights;
  expected[0] += 3.0;
  expected[8] += 3.0;
  t.table.valueEpisode(3.0);
  EXPECT_EQ(expected, t.table.weights);
  t.table.initEpisodeStateHistory();
  EXPECT_TRUE(t.table.episodeHistory.empty());
}

TEST(LookupTableStatistics, MinimumMaximumAverageAndLimits) {
  ThreeActionTable t;
  EXPECT_EQ(0.0, t.table.getMinWeight());
  EXPECT_EQ(17.0, t.table.getMaxWeight());
  EXPECT_DOUBLE_EQ(8.5, t.table.getAvgWeight(false));
  t.table.weights[0] = -36.0;
  // Weights 0 to 17 add up to 153 and weight 0 was 0, so the signed average is 117 / 18 = 6.5 and
  // the absolute one 189 / 18 = 10.5.
  EXPECT_DOUBLE_EQ((153.0 - 36.0) / 18.0, t.table.getAvgWeight(false));
  EXPECT_DOUBLE_EQ((153.0 + 36.0) / 18.0, t.table.getAvgWeight(true));
  t.table.checkWeightLimit();
  EXPECT_EQ(-36.0, t.table.getMinWeight());
  t.table.minWeight = -1.0;
  t.table.maxWeight = 10.0;
  t.table.checkWeightLimit();
  EXPECT_EQ(-1.0, t.table.getMinWeight());
  EXPECT_EQ(10.0, t.table.getMaxWeight());
}

TEST(LookupTableActions, RemovingAnActionKeepsTheOthersInOrder) {
  ThreeActionTable t(Types::DENSE);
  t.table.initEligibilityTraces();
  t.moveTo(1, 1);
  t.table.activeAction = 1;
  t.table.storeState();
  t.table.unregisterAction(1);
  EXPECT_EQ(2, t.table.nActions);
  EXPECT_EQ(12, t.table.nWeights);
  EXPECT_EQ((std::vector<int>{4, 2}), t.table.multipliers);
  std::vector<double> expected;
  for (int i = 0; i < 18; ++i) {
    if (i % 3 != 1) expected.push_back(i);
  }
  EXPECT_EQ(expected, t.table.weights);
  // Old indices mean something else in the smaller layout, so active and stored entry, traces and
  // history are reset, and setState() must run again. State (1, 1) now starts at 4 + 2 = 6, where
  // the value 9 has moved.
  EXPECT_EQ(-1, t.table.activeIndex);
  EXPECT_EQ(-1, t.table.storedIndex);
  EXPECT_TRUE(t.table.traceArray.empty());
  EXPECT_TRUE(t.table.episodeHistory.empty());
  t.moveTo(1, 1);
  EXPECT_EQ(9.0, t.table.getActionValue(0));
  EXPECT_EQ(11.0, t.table.getActionValue(1));
}

TEST(LookupTableActions, TheLastActionAndUnknownActionsStay) {
  ThreeActionTable t;
  t.table.removeAction(3);
  t.table.removeAction(-1);
  EXPECT_EQ(18, t.table.nWeights);
  t.table.unregisterAction(0);
  // The remaining actions move up after a removal, so index 0 names another one this time; the
  // former action 2 is left.
  t.table.unregisterAction(0);
  EXPECT_EQ(1, t.table.nActions);
  EXPECT_EQ(6, t.table.nWeights);
  t.table.removeAction(0);
  EXPECT_EQ(6, t.table.nWeights);
  EXPECT_EQ((std::vector<double>{2, 5, 8, 11, 14, 17}), t.table.weights);
}

TEST(StateLookupTableValues, IsLaidOutAtConstruction) {
  auto* state = new State();
  state->registerVariable("x", 0, 3);
  state->registerVariable("y", 0, 4);
  // Needs no create() call: the size follows from the state alone, 4 * 5 = 20.
  StateLookupTable table(state);
  EXPECT_EQ(20, table.nWeights);
  EXPECT_EQ((std::vector<int>{5, 1}), table.multipliers);
  EXPECT_EQ(0.0, table.getAvgWeight(true));
  static_cast<VarValuesInt*>(state->variables[0])->value = 2;
  static_cast<VarValuesInt*>(state->variables[1])->value = 3;
  table.setState();
  EXPECT_EQ(13, table.activeIndex);
  table.storeState();
  table.updateWeights(0.5, 2.0);
  EXPECT_EQ(1.0, table.getStateValue());
  EXPECT_EQ(1.0, table.weights[13]);
  static_cast<VarValuesInt*>(state->variables[0])->value = 4;
  // x = 4 gives 4 * 5 + 3 = 23, beyond the 20 entries; a state table then reports 0.0, where the
  // action table reports DBL_MAX.
  table.setState();
  EXPECT_EQ(0.0, table.getStateValue());
}

}  // namespace
