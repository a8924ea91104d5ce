/*
 * Measures how long a tile-coded value function needs to find the best action for a new state.
 * SlowDribbleFunction registers the variables, the actions and the tilings in its constructor, and
 * the benchmark then repeats three steps: draw features, set the state, ask for the greedy action.
 * The order is fixed, since the drawn values reach the function only through the shared State
 * object.
 */
#include "vantor/ActionTileCoding.h"
#include "vantor/VarValuesDouble.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <list>

namespace {

// Tile-coded action values shaped like the slow learned dribble: seven state
// variables, ten tiling groups, 166 actions.
class SlowDribbleFunction {
 public:
  // Must stay declared before function: members are initialised in the order of their declaration,
  // and function is built from this pointer.
  State* state = new State();
  ActionTileCoding function{state};

  SlowDribbleFunction() {
    int const relBallX = state->registerVariable("relBallX", -1.085, 1.085);
    int const relBallY = state->registerVariable("relBallY", 0.0, 1.085);
    int const ballVelAbs = state->registerVariable("ballVelAbs", 0.0, 0.5);
    int const playerVelAbs = state->registerVariable("playerVelAbs", 0.0, 0.25);
    int const ballVelDevFull = state->registerVariable("ballVelDevFull", 0.0, 360.0);
    int const ballVelDevCut = state->registerVariable("ballVelDevCut", -20.0, 20.0);
    int const kickRangeDist = state->registerVariable("kickRangeDist", -0.3, 0.3);
    for (int a = 0; a < 166; ++a) function.registerAction(new AbstractAction());
    // The two bounds are static members of ValueFunction, so they hold for the whole process and
    // not just for this object. They are set before the first tiling is added.
    ValueFunction::minValue = -1.0;
    ValueFunction::maxValue = 1.0;
    function.initFunction = &ValueFunction::getRandomValue;
    // Each entry names its variable by the index registerVariable() returned, so the variables
    // must be registered first. The first arguments of the ten calls add up to 32 tilings.
    add(3, {{kickRangeDist, 0.05, 2}});
    add(3, {{ballVelDevFull, 10, 0}});
    add(3, {{kickRangeDist, 0.1, 2}, {relBallX, 0.3, 2}});
    add(3, {{kickRangeDist, 0.1, 2}, {relBallY, 0.15, 2}, {ballVelDevFull, 20, 0}});
    add(4, {{relBallX, 0.04, 2}, {relBallY, 0.04, 2}});
    add(3, {{relBallX, 0.05, 2}, {ballVelDevCut, 3, 2}});
    add(3, {{relBallY, 0.05, 2}, {ballVelDevCut, 3, 2}});
    add(3, {{relBallX, 0.15, 2}, {relBallY, 0.15, 2}, {playerVelAbs, 0.1, 0}});
    add(3, {{ballVelAbs, 0.05, 2}, {ballVelDevCut, 3, 2}, {playerVelAbs, 0.05, 2}});
    add(4, {{relBallX, 0.05, 2}, {ballVelAbs, 0.05, 2}});
    function.setTraceStorage(Types::SPARSE);
  }

  // A feature vector drawn inside the variables' ranges.
  void drawFeatures() {
    // The cast is unchecked, so every registered variable has to be a VarValuesDouble. With a
    // rand() of at most 2147483647 the fraction stays below 1: for relBallX, 0 gives -1.085, one
    // half gives 0.0, and 1.085 itself is not reached.
    for (VarValues* v : state->variables) {
      auto* d = static_cast<VarValuesDouble*>(v);
      d->value = d->min + (d->max - d->min) * (rand() / 2147483648.0);
    }
  }

 private:
  void add(int nTilings, std::list<Types::TILINGS_VAR_STRUCT> const& vars) {
    function.registerTiling(new ActionTilings(nTilings, vars));
  }
};

// The learned dribble's query of every cycle: new features (seven rand() calls,
// negligible here), the active tiles, the best of the 166 actions.
void BM_SlowDribbleGreedyQuery(benchmark::State& state) {
  // Seeded before the function is built, so the rand() sequence is the same in each run.
  srand(1);
  SlowDribbleFunction f;
  for (auto _ : state) {
    f.drawFeatures();
    f.function.setState();
    benchmark::DoNotOptimize(f.function.setGreedyActionIndex());
  }
}
BENCHMARK(BM_SlowDribbleGreedyQuery);

}  // namespace
