/*
 * Checks single groups of tilings: how create lays out the weights, which tile of each tiling a
 * value activates, and how values, traces, stored tiles and action removal use those tiles. A
 * group is created once, and activateTiles has to follow a change of a variable, since later calls
 * work on the indices it left. An index names the weight of action 0; other actions lie a fixed
 * distance behind it, and -1 stands for no tile. Tables cover ordinary and degenerate layouts,
 * with the extreme ones run in child processes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "vantor/ActionTilings.h"
#include "vantor/StateTilings.h"
#include "vantor/VarValuesDouble.h"

namespace {

const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// One group over one double variable.
struct OneVariableGroup {
  std::unique_ptr<State> state{new State()};
  std::unique_ptr<ActionTilings> group;

  OneVariableGroup(double lo, double hi, double width, int kind, int nTilings, int actions = 1) {
    state->registerVariable("v", lo, hi);
    group.reset(new ActionTilings(nTilings, {{0, width, kind}}));
    group->create(state.get(), actions);
  }
  // Tile of each tiling for the value, -1 for none.
  std::vector<int> tilesFor(double value) {
    static_cast<VarValuesDouble*>(state->variables[0])->value = value;
    group->activateTiles();
    std::vector<int> tiles;
    for (int t = 0; t < group->nTilings; ++t) {
      int const index = group->activeTiles[static_cast<std::size_t>(t)];
      // An index is t + tile * strides[0], as the group has one variable and the index is that of
      // action 0. With 5 tilings and one action, index 7 of tiling 2 gives (7 - 2) / 5 = tile 1.
      tiles.push_back(index == -1 ? -1 : (index - t) / group->strides[0]);
    }
    return tiles;
  }
};

// Expected layout and tiles for one variable. width is the requested displacement between tilings
// and step the one in effect, which is 0 for a range or width that can't be tiled; each value is
// paired with its tile in tiling 0, 1 and so on.
struct TileCase {
  const char* name;
  int kind;
  double lo;
  double hi;
  double width;
  int nTilings;
  int nTiles;
  double tileWidth;
  double step;
  std::vector<std::pair<double, std::vector<int>>> values;
};

const TileCase TILE_CASES[] = {
    {"Bounded", Types::BOUNDED, 0.0, 10.0, 1.0, 5, 2, 5.0, 1.0,
     {{0.5, {0, -1, -1, -1, -1}},
      {10.0, {1, 1, 1, 1, 1}},
      {5.0, {1, 0, 0, 0, 0}},
      {0.0, {0, -1, -1, -1, -1}},
      {-0.1, {-1, -1, -1, -1, -1}},
      {1e300, {1, 1, 1, 1, 1}},
      {DBL_MAX, {1, 1, 1, 1, 1}},
      {-DBL_MAX, {-1, -1, -1, -1, -1}},
      {NOT_A_NUMBER, {-1, -1, -1, -1, -1}},
      {INF, {-1, -1, -1, -1, -1}},
      {-INF, {-1, -1, -1, -1, -1}}}},
    {"Open", Types::OPEN, 0.0, 10.0, 1.0, 5, 3, 5.0, 1.0,
     {{0.5, {0, 0, 0, 0, 0}},
      {9.5, {1, 2, 2, 2, 2}},
      {-3.0, {0, 0, 0, 0, 0}},
      {20.0, {2, 2, 2, 2, 2}},
      {DBL_MAX, {2, 2, 2, 2, 2}},
      {-DBL_MAX, {0, 0, 0, 0, 0}},
      {-1e300, {0, 0, 0, 0, 0}},
      {NOT_A_NUMBER, {-1, -1, -1, -1, -1}},
      {INF, {-1, -1, -1, -1, -1}}}},
    {"WrapAround", Types::WRAP_AROUND, -180.0, 180.0, 10.0, 3, 12, 30.0, 10.0,
     {{-180.0, {0, 11, 11}},
      {180.0, {0, 11, 11}},
      {0.0, {6, 5, 5}},
      {540.0, {0, 11, 11}},
      {-540.0, {0, 11, 11}},
      {179.0, {11, 11, 11}},
      {NOT_A_NUMBER, {-1, -1, -1}},
      {INF, {-1, -1, -1}},
      {-INF, {-1, -1, -1}}}},
    {"ZeroRangeWrap", Types::WRAP_AROUND, 5.0, 5.0, 1.0, 4, 1, 1.0, 0.0,
     {{5.0, {0, 0, 0, 0}}, {-1e300, {0, 0, 0, 0}}, {DBL_MAX, {0, 0, 0, 0}}, {NOT_A_NUMBER, {-1, -1, -1, -1}}}},
    {"ZeroRangeBounded", Types::BOUNDED, 5.0, 5.0, 1.0, 4, 1, 1.0, 0.0,
     {{5.0, {0, 0, 0, 0}}, {4.0, {-1, -1, -1, -1}}, {DBL_MAX, {0, 0, 0, 0}}}},
    {"ZeroRangeOpen", Types::OPEN, 5.0, 5.0, 1.0, 4, 2, 1.0, 0.0, {{5.0, {0, 0, 0, 0}}, {-DBL_MAX, {0, 0, 0, 0}}}},
    {"ZeroWidth", Types::BOUNDED, 0.0, 10.0, 0.0, 3, 1, 1.0, 0.0, {{0.0, {0, 0, 0}}, {7.5, {0, 0, 0}}, {1e300, {0, 0, 0}}}},
    {"NegativeWidth", Types::WRAP_AROUND, 0.0, 360.0, -5.0, 3, 1, 1.0, 0.0,
     {{0.0, {0, 0, 0}}, {359.0, {0, 0, 0}}, {DBL_MAX, {0, 0, 0}}}},
    {"NotANumberWidth", Types::OPEN, 0.0, 1.0, NOT_A_NUMBER, 2, 2, 1.0, 0.0, {{0.0, {0, 0}}}},
    {"TinyWidthStillFits", Types::BOUNDED, 0.0, 1.0, 1e-6, 1, 1000000, 1e-6, 1e-6, {{0.5, {500000}}, {1.0, {999999}}}},
};

class TileActivation : public ::testing::TestWithParam<TileCase> {};

TEST_P(TileActivation, LayoutAndActiveTiles) {
  TileCase const& c = GetParam();
  OneVariableGroup g(c.lo, c.hi, c.width, c.kind, c.nTilings);
  EXPECT_EQ(c.nTiles, g.group->nTiles[0]);
  EXPECT_DOUBLE_EQ(c.tileWidth, g.group->tileWidth[0]);
  EXPECT_DOUBLE_EQ(c.step, g.group->vars[0].width);
  EXPECT_EQ(c.nTilings * c.nTiles, g.group->nWeights);
  for (int t = 0; t < c.nTilings; ++t) EXPECT_DOUBLE_EQ(t * c.step, g.group->offsets[t][0]);
  for (auto const& v : c.values) {
    // In the WrapAround case a displaced value is brought back into the range: -180 less 10
    // becomes 170, which lies 350 above the lower bound and so in tile floor(350 / 30) = 11.
    // Values a full turn or more away, such as 540, give the tiles of -180.
    EXPECT_EQ(v.second, g.tilesFor(v.first)) << "value " << v.first;
    double const value = g.group->getActionValue(0);
    EXPECT_EQ(0.0, value) << "value " << v.first;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TileActivation, ::testing::ValuesIn(TILE_CASES),
                         [](::testing::TestParamInfo<TileCase> const& info) { return std::string(info.param.name); });

// Degenerate and extreme inputs, each in a child that is ended after one second,
// must give tiles inside the weights or none.
struct ExtremeCase {
  const char* name;
  int kind;
  double lo;
  double hi;
  double width;
};

const ExtremeCase EXTREME_CASES[] = {
    {"WrapZeroRange", Types::WRAP_AROUND, 0.0, 0.0, 1.0}, {"WrapHugeRange", Types::WRAP_AROUND, -DBL_MAX, DBL_MAX, 1.0},
    {"WrapTinyRange", Types::WRAP_AROUND, 1.0, 1.0 + 1e-12, 1.0}, {"WrapZeroWidth", Types::WRAP_AROUND, 0.0, 360.0, 0.0},
    {"BoundedZeroRange", Types::BOUNDED, 3.0, 3.0, 1.0},      {"BoundedNegativeWidth", Types::BOUNDED, 0.0, 1.0, -1.0},
    {"OpenZeroWidth", Types::OPEN, -1.0, 1.0, 0.0},            {"OpenHugeRange", Types::OPEN, -DBL_MAX, DBL_MAX, 1e300},
    {"OpenTinyWidth", Types::OPEN, 0.0, 1e300, 1e-300},        {"UnknownKind", 9, 0.0, 10.0, 1.0},
};

class ExtremeTiles : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeTiles, StayInsideTheWeightsWithoutHanging) {
  ExtremeCase const c = GetParam();
  std::string const report = runInChild([c] {
    alarm(1);
    OneVariableGroup g(c.lo, c.hi, c.width, c.kind, 3, 2);
    double const values[] = {0.0, c.lo, c.hi, DBL_MAX, -DBL_MAX, 1e300, -1e300, NOT_A_NUMBER, INF, -INF, 360.0};
    std::ostringstream out;
    for (double v : values) {
      static_cast<VarValuesDouble*>(g.state->variables[0])->value = v;
      g.group->activateTiles();
      for (int tile : g.group->activeTiles) {
        // A tile is either -1 or an index into the weights; anything else would make the calls
        // below reach outside the array.
        if (tile < -1 || tile >= g.group->nWeights) out << "tile " << tile << " outside for " << v << "; ";
      }
      double const value = g.group->getActionValue(1);
      if (g.group->nWeights > 0 && !std::isfinite(value)) out << "value " << value << " for " << v << "; ";
      g.group->replacingTraces(1.0, 1);
      g.group->storeActiveTiles(1);
      g.group->updateWeights(0.1, 1.0);
    }
    // The word is appended only when the child gets through the whole list, and a message in front
    // of it also breaks the exact comparison.
    return out.str() + "done";
  });
  EXPECT_EQ("done", report);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExtremeTiles, ::testing::ValuesIn(EXTREME_CASES),
                         [](::testing::TestParamInfo<ExtremeCase> const& info) { return std::string(info.param.name); });

// The first variable has the largest stride: 2 tilings * 4 tiles of b * 3 actions = 24, then 2 * 3
// = 6 for b. The action is added as action * nTilings, so the copies for one tile lie side by
// side.
TEST(TilingLayout, StridesPlaceActionCopiesBesideTheTilings) {
  State state;
  state.registerVariable("a", 0.0, 4.0);
  state.registerVariable("b", 0.0, 6.0);
  ActionTilings group(2, {{0, 1.0, Types::BOUNDED}, {1, 1.0, Types::OPEN}});
  group.create(&state, 3);
  EXPECT_EQ((std::vector<int>{2, 4}), group.nTiles);
  EXPECT_EQ((std::vector<int>{2 * 4 * 3, 2 * 3}), group.strides);
  EXPECT_EQ(2 * 2 * 4 * 3, group.nWeights);
  // Each weight equals its own index, so a sum tells which weights were read.
  for (std::size_t i = 0; i < group.weights.size(); ++i) group.weights[i] = static_cast<double>(i);
  static_cast<VarValuesDouble*>(state.variables[0])->value = 2.5;
  static_cast<VarValuesDouble*>(state.variables[1])->value = 3.5;
  group.activateTiles();
  // Tiles 2 wide: tiling 0: a tile 1, b tile floor(3.5 / 2) = 1; tiling 1 (displaced by 1):
  // a tile floor(1.5 / 2) = 0, b tile floor(4.5 / 2) = 2.
  EXPECT_EQ((std::vector<int>{0 + 1 * 24 + 1 * 6, 1 + 0 * 24 + 2 * 6}), group.activeTiles);
  EXPECT_EQ((30.0 + 2 * 2) + (13.0 + 2 * 2), group.getActionValue(2));
  StateTilings stateGroup(2, {{0, 1.0, Types::BOUNDED}, {1, 1.0, Types::OPEN}});
  stateGroup.create(&state);
  EXPECT_EQ((std::vector<int>{2 * 4, 2}), stateGroup.strides);
  EXPECT_EQ(16, stateGroup.nWeights);
}

// A variable that can't be tiled still gives 3 tilings * 1 tile * 2 actions = 6 weights. With an
// integer variable that single tile is active in each tiling, whereas without a state no tile is
// active.
TEST(TilingLayout, WithoutStateOrDoubleVariablesEveryVariableIsOneTile) {
  State ints;
  ints.registerVariable("i", 0, 10);
  struct {
    State* state;
    int id;
  } const cases[] = {{&ints, 0}, {nullptr, 0}};
  for (auto const& c : cases) {
    ActionTilings group(3, {{c.id, 1.0, Types::BOUNDED}});
    group.create(c.state, 2);
    EXPECT_EQ(1, group.nTiles[0]);
    EXPECT_EQ(6, group.nWeights);
    group.activateTiles();
    if (c.state == nullptr) {
      EXPECT_EQ((std::vector<int>{-1, -1, -1}), group.activeTiles);
    } else {
      EXPECT_EQ((std::vector<int>{0, 1, 2}), group.activeTiles);
    }
  }
}

// In each case the weight count passes INT_MAX, about 2.1e9: two variables of 100001 tiles give
// about 1e10, and 33335 tiles * 3 tilings * 30000 actions about 3e9. Such a group keeps zero
// weights, and the later calls have to cope with that.
TEST(TilingLayout, LayoutsBeyondTheIntRangeAreRefused) {
  struct {
    int nTilings;
    std::vector<double> widths;
    int actions;
  } const cases[] = {{1, {1e-5, 1e-5}, 1}, {3, {1e-5}, 30000}, {2, {1e-9}, 3}, {1000, {1e-7, 1e-7}, 1}};
  for (auto const& c : cases) {
    State state;
    std::list<Types::TILINGS_VAR_STRUCT> vars;
    for (double width : c.widths) {
      vars.push_back({state.registerVariable("v", 0.0, 1.0), width, Types::OPEN});
    }
    ActionTilings group(c.nTilings, vars);
    group.create(&state, c.actions);
    EXPECT_EQ(0, group.nWeights);
    EXPECT_TRUE(group.weights.empty());
    group.activateTiles();
    for (int tile : group.activeTiles) EXPECT_EQ(-1, tile);
    EXPECT_EQ(DBL_MAX, group.getActionValue(0));
    group.storeActiveTiles(0);
    group.updateWeights(0.1, 1.0);
  }
}

TEST(TilingValues, ActionIndicesOutsideTheActionsAreIgnored) {
  OneVariableGroup g(0.0, 10.0, 1.0, Types::OPEN, 5, 3);
  g.group->initEligibilityTraces();
  g.tilesFor(4.0);
  std::vector<double> const before = g.group->weights;
  for (int a : {-1, 3, 1000}) {
    EXPECT_EQ(0.0, g.group->getActionValue(a));
    g.group->setActionValue(a, 5.0);
    g.group->setActiveActionValue(a, 5.0);
    g.group->replacingTraces(1.0, a);
    g.group->accumulatingTraces(1.0, a);
    g.group->storeActiveTiles(a);
    g.group->storeEpisodeState(a);
  }
  // Runs after the loop because a wrongly stored tile or trace would change weights only here.
  g.group->updateWeights(1.0, 1.0);
  EXPECT_EQ(before, g.group->weights);
  EXPECT_TRUE(g.group->traceMap.empty());
  EXPECT_TRUE(g.group->episodeHistory.empty());
  EXPECT_FALSE(g.group->removeAction(-1));
  EXPECT_FALSE(g.group->removeAction(3));
}

TEST(TilingValues, SetActionValueCoversEveryTileOfTheAction) {
  OneVariableGroup g(0.0, 10.0, 1.0, Types::OPEN, 5, 3);
  g.group->setActionValue(1, 0.5);
  for (int index = 0; index < g.group->nWeights; ++index) {
    // Actions change every 5 indices and repeat every 15, so (index / 5) % 3 recovers the action:
    // 22 is tiling 2 + 1 * 5 + 1 * 15, and 22 / 5 = 4, 4 % 3 = 1.
    EXPECT_EQ((index / 5) % 3 == 1 ? 0.5 : 0.0, g.group->weights[static_cast<std::size_t>(index)]) << index;
  }
  g.tilesFor(3.0);
  EXPECT_EQ(2.5, g.group->getActionValue(1));
  g.group->setActiveActionValue(2, 1.0);
  EXPECT_EQ(5.0, g.group->getActionValue(2));
}

TEST(TilingTraces, ReplacingClearsTheOtherActionsOfEveryActiveTile) {
  for (int storage : {Types::SPARSE, Types::DENSE}) {
    OneVariableGroup g(0.0, 10.0, 1.0, Types::OPEN, 5, 3);
    g.group->traceStorage = static_cast<Types::TRACE_STORAGE>(storage);
    g.group->initEligibilityTraces();
    g.tilesFor(4.0);
    // Marks all 15 weights of the active tiles, so that replacing has 10 traces of other actions
    // to clear.
    for (int a = 0; a < 3; ++a) g.group->accumulatingTraces(0.5, a);
    g.group->replacingTraces(2.0, 1);
    int marked = 0;
    for (int tile : g.group->activeTiles) {
      for (int a = 0; a < 3; ++a) {
        int const index = tile + a * 5;
        // Stays 0 for an index missing from the sparse map, where no entry means no trace.
        double trace = 0.0;
        if (storage == Types::DENSE) {
          trace = g.group->traceArray[static_cast<std::size_t>(index)];
        } else if (g.group->traceMap.count(index) != 0) {
          trace = g.group->traceMap.at(index);
        }
        EXPECT_EQ(a == 1 ? 2.0 : 0.0, trace);
        marked += a == 1 ? 1 : 0;
      }
    }
    EXPECT_EQ(5, marked);
    if (storage == Types::SPARSE) {
      EXPECT_EQ(5u, g.group->traceMap.size());
    }
  }
}

// Sparse traces are replaced by walking the traced weights, dense ones by
// walking the active tiles: both must leave the same traces, also for tiles
// that are no longer active and over two variables.
TEST(TilingTraces, SparseAndDenseReplacingLeaveTheSameTraces) {
  State state;
  state.registerVariable("a", 0.0, 4.0);
  state.registerVariable("b", -1.0, 1.0);
  ActionTilings sparse(3, {{0, 0.5, Types::OPEN}, {1, 0.25, Types::WRAP_AROUND}});
  ActionTilings dense(3, {{0, 0.5, Types::OPEN}, {1, 0.25, Types::WRAP_AROUND}});
  sparse.create(&state, 4);
  dense.create(&state, 4);
  sparse.traceStorage = Types::SPARSE;
  dense.traceStorage = Types::DENSE;
  sparse.initEligibilityTraces();
  dense.initEligibilityTraces();
  // Each row is a value for a, a value for b and an action. Positions come back with another
  // action, as 2.2, -0.4 does with 1 and then 0, so older traces have to be cleared; 9.0 and -2.0
  // lie outside their ranges.
  double const steps[][3] = {{0.3, 0.9, 2},  {0.3, 0.9, 1},  {2.2, -0.4, 1}, {3.9, 0.0, 3}, {2.2, -0.4, 0},
                             {0.3, 0.95, 2}, {9.0, 0.5, 1},  {-1.0, -2.0, 0}, {2.3, -0.45, 3}};
  for (auto const& step : steps) {
    static_cast<VarValuesDouble*>(state.variables[0])->value = step[0];
    static_cast<VarValuesDouble*>(state.variables[1])->value = step[1];
    int const action = static_cast<int>(step[2]);
    for (ActionTilings* group : {&sparse, &dense}) {
      group->activateTiles();
      // Existing traces are updated before the new ones are set, so the current tiles end at
      // exactly 1.0.
      group->updateEligibilityTraces(0.9, 0.5);
      group->replacingTraces(1.0, action);
    }
    std::vector<double> fromMap(dense.traceArray.size(), 0.0);
    for (auto const& entry : sparse.traceMap) {
      ASSERT_LT(static_cast<std::size_t>(entry.first), fromMap.size());
      fromMap[static_cast<std::size_t>(entry.first)] = entry.second;
    }
    for (std::size_t i = 0; i < fromMap.size(); ++i) {
      ASSERT_DOUBLE_EQ(fromMap[i], dense.traceArray[i]) << "weight " << i << " after " << step[0] << ", " << step[1];
    }
    // Cleared traces are gone from the map, not kept as zeros.
    for (auto const& entry : sparse.traceMap) EXPECT_NE(entry.second, 0.0);
  }
}

TEST(TilingTraces, StoredTilesGetTheUpdateWithoutTraces) {
  OneVariableGroup g(0.0, 10.0, 1.0, Types::BOUNDED, 5, 2);
  g.tilesFor(0.5);
  g.group->storeActiveTiles(1);
  // Tile 0 of tiling 0 plus one action step of 5; the other tilings start above 0.5 and store -1.
  EXPECT_EQ((std::vector<int>{0 + 5, -1, -1, -1, -1}), g.group->storedTiles);
  g.tilesFor(9.0);
  // Works on the stored tiles, not on those of 9.0. At this level the step size is not divided by
  // the tilings: 0.5 * 2.0 = 1.0.
  g.group->updateWeights(0.5, 2.0);
  EXPECT_EQ(1.0, g.group->weights[5]);
  EXPECT_EQ(1.0, g.group->getMaxWeight());
  int count = 0;
  EXPECT_EQ(1.0, g.group->getWeightSum(false, count));
  EXPECT_EQ(20, count);
}

TEST(TilingActions, RemovingAnActionForgetsTheActiveTiles) {
  OneVariableGroup g(0.0, 10.0, 1.0, Types::OPEN, 5, 3);
  for (std::size_t i = 0; i < g.group->weights.size(); ++i) g.group->weights[i] = static_cast<double>(i);
  g.group->initEligibilityTraces();
  g.tilesFor(4.0);
  g.group->replacingTraces(1.0, 0);
  g.group->storeActiveTiles(0);
  g.group->storeEpisodeState(0);
  ASSERT_TRUE(g.group->removeAction(1));
  EXPECT_EQ(2, g.group->nActions);
  EXPECT_EQ(30, g.group->nWeights);
  EXPECT_EQ(10, g.group->strides[0]);
  // The active indices were computed with the old stride of 15 and would point at wrong weights,
  // so they are dropped; traces, stored tiles and history hold such indices too and are cleared.
  for (int a = 0; a < 2; ++a) EXPECT_EQ(0.0, g.group->getActionValue(a));
  EXPECT_TRUE(g.group->traceMap.empty());
  EXPECT_TRUE(g.group->storedTiles.empty());
  EXPECT_TRUE(g.group->episodeHistory.empty());
  std::vector<double> expected;
  for (int i = 0; i < 45; ++i) {
    // Skips the blocks 5 to 9, 20 to 24 and 35 to 39 of action 1; action 2 then takes index 1.
    if ((i / 5) % 3 != 1) expected.push_back(i);
  }
  EXPECT_EQ(expected, g.group->weights);
  g.tilesFor(4.0);
  EXPECT_NE(0.0, g.group->getActionValue(1));
  ASSERT_TRUE(g.group->removeAction(0));
  // One action is left by now, and the last one can't be removed.
  EXPECT_FALSE(g.group->removeAction(0));
}

}  // namespace
