/*
 * Exercises functions that sum weights over several groups of tilings, for actions and for states
 * alone. A test registers variables and actions, adds groups, writes variable values and calls
 * setState, which picks the active tiles; values, traces and updates then work on those tiles.
 * Updates reach the weights marked beforehand by a trace call or by storeState. The file tests
 * compare saved bytes and check that loaded functions give the same values.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "TempDir.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/StateTileCoding.h"
#include "vantor/VarValuesDouble.h"

namespace {

// Two double variables x [0, 10] and y [-1, 1]; three actions.
struct TileCodedFunction {
  // Has to be declared before function, whose initializer reads it.
  State* state = new State();
  ActionTileCoding function{state};

  explicit TileCodedFunction(int actions = 3) {
    state->registerVariable("x", 0.0, 10.0);
    state->registerVariable("y", -1.0, 1.0);
    for (int a = 0; a < actions; ++a) function.registerAction(nullptr);
  }
  ActionTilings* addGroup(int nTilings, std::list<Types::TILINGS_VAR_STRUCT> const& vars) {
    auto* group = new ActionTilings(nTilings, vars);
    function.registerTiling(group);
    return group;
  }
  // Writing a value alone leaves the old tiles active; setState is what recomputes them.
  void moveTo(double x, double y) {
    static_cast<VarValuesDouble*>(state->variables[0])->value = x;
    static_cast<VarValuesDouble*>(state->variables[1])->value = y;
    function.setState();
  }
};

double oneHalf() { return 0.5; }

TEST(TileCoding, StepSizeIsSharedOverAllTilings) {
  TileCodedFunction f;
  ActionTilings* first = f.addGroup(10, {{0, 0.1, Types::OPEN}});
  ActionTilings* second = f.addGroup(5, {{0, 0.5, Types::BOUNDED}, {1, 0.1, Types::WRAP_AROUND}});
  EXPECT_EQ(15, f.function.nTilingsTotal);
  f.function.initEligibilityTraces();
  f.moveTo(4.2, 0.3);
  f.function.activeAction = 2;
  f.function.replacingTraces(0.8);
  std::vector<double> const before1 = first->weights;
  std::vector<double> const before2 = second->weights;
  f.function.updateWeights(0.3, 2.0);
  // The step size is divided by all 15 tilings, not by 10 and 5 per group: 0.3 / 15 * 2.0 * 0.8 =
  // 0.032 for each traced weight.
  double const moved = 0.3 / 15 * 2.0 * 0.8;
  int changed = 0;
  for (ActionTilings* group : {first, second}) {
    std::vector<double> const& before = group == first ? before1 : before2;
    for (std::size_t i = 0; i < before.size(); ++i) {
      double const change = group->weights[i] - before[i];
      if (change != 0.0) {
        EXPECT_DOUBLE_EQ(moved, change);
        ++changed;
      }
    }
  }
  // One weight per tiling: 4.2 lies above the largest displacement of the bounded group, 4 * 0.5 =
  // 2, so none of its tilings is without a tile.
  EXPECT_EQ(15, changed);
  EXPECT_DOUBLE_EQ(15 * moved, f.function.getActionValue(2));
  EXPECT_EQ(0.0, f.function.getActionValue(1));
}

TEST(TileCoding, TraceStorageReachesOnlyTheGroupsRegisteredSoFar) {
  TileCodedFunction f;
  ActionTilings* first = f.addGroup(2, {{0, 1.0, Types::OPEN}});
  f.function.setTraceStorage(Types::DENSE);
  // Registered after the call, so it keeps the sparse default; initEligibilityTraces allocates a
  // dense array only for a group that is dense by then.
  ActionTilings* second = f.addGroup(2, {{1, 0.5, Types::OPEN}});
  EXPECT_EQ(Types::DENSE, first->traceStorage);
  EXPECT_EQ(Types::SPARSE, second->traceStorage);
  f.function.initEligibilityTraces();
  EXPECT_EQ(static_cast<std::size_t>(first->nWeights), first->traceArray.size());
  EXPECT_TRUE(second->traceArray.empty());
}

TEST(TileCoding, EpisodeValueRaisesEveryVisitedTileOnce) {
  TileCodedFunction f;
  ActionTilings* group = f.addGroup(4, {{0, 0.5, Types::OPEN}});
  f.function.storeEpisode = true;
  f.function.initEpisodeStateHistory();
  f.function.initEligibilityTraces();
  f.moveTo(3.0, 0.0);
  f.function.activeAction = 1;
  f.function.replacingTraces(1.0);
  f.function.storeState();
  // The same tiles and action again must add no second history entry, or valueEpisode would raise
  // them twice.
  f.moveTo(3.0, 0.0);
  f.function.replacingTraces(1.0);
  f.moveTo(7.0, 0.0);
  f.function.activeAction = 0;
  f.function.accumulatingTraces(1.0);
  EXPECT_EQ(8u, group->episodeHistory.size());
  f.function.valueEpisode(2.0);
  f.moveTo(3.0, 0.0);
  EXPECT_EQ(4 * 2.0, f.function.getActionValue(1));
  EXPECT_EQ(0.0, f.function.getActionValue(0));
  f.moveTo(7.0, 0.0);
  EXPECT_EQ(4 * 2.0, f.function.getActionValue(0));
  // Eight weights hold 2.0 and the rest 0, averaged over all weights of the group.
  EXPECT_DOUBLE_EQ(8 * 2.0 / group->nWeights, f.function.getAvgWeight(false));
}

TEST(TileCoding, WithoutEpisodeFlagNothingIsRecorded) {
  TileCodedFunction f;
  ActionTilings* group = f.addGroup(4, {{0, 0.5, Types::OPEN}});
  f.moveTo(3.0, 0.0);
  f.function.activeAction = 1;
  f.function.replacingTraces(1.0);
  f.function.storeState();
  EXPECT_TRUE(group->episodeHistory.empty());
}

// With no tiling there is nothing to divide the step size by, so updates have to return without
// effect. The minimum and maximum keep their search start values, DBL_MAX and -DBL_MAX.
TEST(TileCoding, WithoutGroupsValuesAreZeroAndUpdatesDoNothing) {
  TileCodedFunction f;
  f.function.setState();
  EXPECT_EQ(0.0, f.function.getActionValue(0));
  f.function.updateWeights(0.1, 1.0);
  EXPECT_EQ(0.0, f.function.getAvgWeight(false));
  EXPECT_EQ(DBL_MAX, f.function.getMinWeight());
  EXPECT_EQ(-DBL_MAX, f.function.getMaxWeight());
  StateTileCoding s(new State());
  s.updateWeights(0.1, 1.0);
  EXPECT_EQ(0.0, s.getStateValue());
  EXPECT_EQ(0.0, s.getAvgWeight(true));
}

TEST(TileCoding, SelectionWithoutActionsChoosesNothing) {
  TileCodedFunction f(0);
  f.addGroup(3, {{0, 1.0, Types::OPEN}});
  f.moveTo(5.0, 0.0);
  EXPECT_EQ(-DBL_MAX, f.function.setGreedyActionIndex());
  EXPECT_EQ(-DBL_MAX, f.function.setRandomActionIndex());
  EXPECT_EQ(-DBL_MAX, f.function.setSoftMaxActionIndex(0.5));
  EXPECT_EQ(-1, f.function.activeAction);
  // With the active action at -1 these calls have to pass without touching a weight; the group has
  // none, as it was built for zero actions.
  f.function.replacingTraces(1.0);
  f.function.storeState();
  f.function.updateWeights(0.1, 1.0);
}

TEST(TileCoding, ActionValueOfEveryTileAndActionRemoval) {
  TileCodedFunction f;
  f.addGroup(3, {{0, 1.0, Types::OPEN}});
  f.addGroup(2, {{1, 0.25, Types::BOUNDED}});
  f.function.setActionValue(1, 0.5);
  f.moveTo(6.0, 0.5);
  EXPECT_EQ(5 * 0.5, f.function.getActionValue(1));
  f.function.unregisterAction(0);
  EXPECT_EQ(2, f.function.nActions);
  // Removal drops the active tiles, so the value is 0 until setState runs again; after that the
  // former action 1 answers at index 0 with its weights.
  EXPECT_EQ(0.0, f.function.getActionValue(0));
  f.moveTo(6.0, 0.5);
  EXPECT_EQ(5 * 0.5, f.function.getActionValue(0));
  EXPECT_EQ(0.0, f.function.getActionValue(1));
}

TEST(TileCoding, WeightLimitsApplyOnlyWhenSet) {
  TileCodedFunction f;
  ActionTilings* group = f.addGroup(2, {{0, 1.0, Types::OPEN}});
  group->weights[0] = 1e9;
  group->weights[1] = -1e9;
  f.function.checkWeightLimit();
  EXPECT_EQ(1e9, f.function.getMaxWeight());
  // Only the upper limit is set, so 1e9 is cut to 10 and -1e9 stays.
  f.function.maxWeight = 10.0;
  f.function.checkWeightLimit();
  EXPECT_EQ(10.0, f.function.getMaxWeight());
  EXPECT_EQ(-1e9, f.function.getMinWeight());
}

TEST(TileCoding, GroupsStartFromTheInitialValueSource) {
  TileCodedFunction f;
  // Set before the group is added, because registering fills the weights from this source.
  f.function.initFunction = oneHalf;
  ActionTilings* group = f.addGroup(2, {{0, 1.0, Types::OPEN}});
  EXPECT_EQ(0.5, group->getMinWeight());
  EXPECT_EQ(0.5, group->getMaxWeight());
  EXPECT_EQ(0.5, f.function.getAvgWeight(true));
}

TEST(StateTileCodingValues, SumsTheActiveTiles) {
  auto* state = new State();
  state->registerVariable("x", 0.0, 1.0);
  StateTileCoding f(state);
  f.initFunction = oneHalf;
  f.registerTiling(new StateTilings(4, {{0, 0.1, Types::OPEN}}));
  f.registerTiling(new StateTilings(2, {{0, 0.25, Types::BOUNDED}}));
  EXPECT_EQ(6, f.nTilingsTotal);
  static_cast<VarValuesDouble*>(state->variables[0])->value = 0.9;
  f.setState();
  EXPECT_EQ(6 * 0.5, f.getStateValue());
  f.storeState();
  // Each of the 6 tilings gets 0.6 / 6 * 1.0 = 0.1, which raises the sum from 3.0 to 3.6. The
  // preceding storeState names the tiles to change.
  f.updateWeights(0.6, 1.0);
  EXPECT_DOUBLE_EQ(6 * 0.5 + 6 * 0.1, f.getStateValue());
}

// Group record of one BOUNDED variable [0, 10], displacement 1, 2 tilings, 2 actions.
TEST(TileCodingFile, GroupRecordBytes) {
  TempDir dir;
  auto* state = new State();
  state->registerVariable("v", 0.0, 10.0);
  ActionTileCoding f(state);
  f.registerAction(nullptr);
  f.registerAction(nullptr);
  auto* group = new ActionTilings(2, {{0, 1.0, Types::BOUNDED}});
  f.registerTiling(group);
  for (std::size_t i = 0; i < group->weights.size(); ++i) group->weights[i] = 0.5 * static_cast<double>(i);
  ASSERT_FALSE(f.save(dir.path("f.vf")));
  // The state section comes first. In the group record the tile width 2.0 is 2 tilings times
  // displacement 1, 5 tiles cover the range of 10, the stride 4 is 2 tilings times 2 actions, the
  // displacements are 0 and 1, and 5 * 4 = 20 weights follow their count.
  std::string expected = int32Bytes(1) + int32Bytes(2) + int32Bytes(1) + "v" + doubleBytes(0.0) + doubleBytes(10.0) +
                         int32Bytes(2) + int32Bytes(1) + int32Bytes(2) + int32Bytes(1) + int32Bytes(Types::SPARSE) +
                         int32Bytes(0) + doubleBytes(1.0) + int32Bytes(Types::BOUNDED) + doubleBytes(2.0) +
                         int32Bytes(5) + int32Bytes(4) + doubleBytes(0.0) + doubleBytes(1.0) + int32Bytes(20);
  for (int i = 0; i < 20; ++i) expected += doubleBytes(0.5 * i);
  EXPECT_EQ(expected, dir.read("f.vf"));
}

TEST(TileCodingFile, SaveAndLoadKeepWeightsLayoutsAndTilingCount) {
  TempDir dir;
  std::vector<double> values;
  {
    TileCodedFunction f;
    f.addGroup(3, {{0, 1.0, Types::OPEN}, {1, 0.2, Types::WRAP_AROUND}});
    f.addGroup(4, {{1, 0.1, Types::BOUNDED}});
    f.function.setTraceStorage(Types::DENSE);
    for (Tilings* group : f.function.tilings) {
      for (std::size_t i = 0; i < group->weights.size(); ++i) group->weights[i] = std::sin(static_cast<double>(i));
    }
    f.moveTo(3.3, -0.4);
    for (int a = 0; a < 3; ++a) values.push_back(f.function.getActionValue(a));
    ASSERT_FALSE(f.function.save(dir.path("f.vf")));
  }
  ActionTileCoding loaded(dir.path("f.vf"));
  ASSERT_FALSE(loaded.loadFailed);
  EXPECT_EQ(7, loaded.nTilingsTotal);
  EXPECT_EQ(3, loaded.nActions);
  EXPECT_EQ((std::vector<AbstractAction const*>(3, nullptr)), loaded.actions);
  ASSERT_EQ(2u, loaded.tilings.size());
  auto* first = static_cast<ActionTilings*>(loaded.tilings.front());
  EXPECT_EQ(3, first->nActions);
  EXPECT_EQ(Types::DENSE, first->traceStorage);
  EXPECT_EQ(2, first->nVars);
  EXPECT_EQ(Types::WRAP_AROUND, first->vars[1].kind);
  // Loading puts variables at their midpoints, so the saved position has to be set again before
  // values can be compared.
  static_cast<VarValuesDouble*>(loaded.state->variables[0])->value = 3.3;
  static_cast<VarValuesDouble*>(loaded.state->variables[1])->value = -0.4;
  loaded.setState();
  for (int a = 0; a < 3; ++a) EXPECT_EQ(values[static_cast<std::size_t>(a)], loaded.getActionValue(a));
  // A second save that matches byte for byte also covers the fields not compared one by one above.
  ASSERT_FALSE(loaded.save(dir.path("g.vf")));
  EXPECT_EQ(dir.read("f.vf"), dir.read("g.vf"));
}

TEST(TileCodingFile, StateFunctionRoundTrip) {
  TempDir dir;
  {
    auto* state = new State();
    state->registerVariable("x", 0.0, 1.0);
    StateTileCoding f(state);
    f.initFunction = oneHalf;
    f.registerTiling(new StateTilings(4, {{0, 0.1, Types::OPEN}}));
    ASSERT_FALSE(f.save(dir.path("s.vf")));
  }
  StateTileCoding loaded(dir.path("s.vf"));
  ASSERT_FALSE(loaded.loadFailed);
  // Loaded without an initFunction, so 0.5 per tile can only come from the file. The variable
  // starts at its midpoint, which is enough to activate four tiles.
  loaded.setState();
  EXPECT_EQ(4 * 0.5, loaded.getStateValue());
}

// Zero actions give a group of zero weights, and save reports that with true.
TEST(TileCodingFile, SavingAGroupWithoutWeightsFails) {
  TempDir dir;
  TileCodedFunction f(0);
  f.addGroup(2, {{0, 1.0, Types::OPEN}});
  EXPECT_TRUE(f.function.save(dir.path("f.vf")));
}

}  // namespace
