// One deliberator pass of the intercept analyzer on a full 22-player situation, for
// a field player and for the goalie (whose search makes one or two full plans per
// candidate step).
#include "analyzer/AnalyzerPool.h"
#include "analyzer/InterceptAnalyzer.h"
#include "bench/BenchFormation.h"
#include "bench/BenchScene.h"
#include "player/Configuration.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <benchmark/benchmark.h>

namespace {

PLAYER_ID const kFieldPlayer = static_cast<PLAYER_ID>(18);
PLAYER_ID const kGoalie = static_cast<PLAYER_ID>(12);

void runDeliberatorPass(benchmark::State& state, PLAYER_ID me, Situation const& situation) {
  Configuration::instance()->myId = me;
  AnalyzerPool pool;
  WorldModel const model;
  InterceptAnalyzer analyzer(pool, benchShippedFormation(), model);
  for (auto _ : state) {
    analyzer.deliberatorAnalyze(situation);
    benchmark::DoNotOptimize(pool.MyInterceptSteps);
  }
  state.counters["steps"] = pool.MyInterceptSteps;
  state.counters["case"] = pool.MyInterceptType;
}

// A through ball into the own player's path: window and plan search.
void BM_InterceptPassFieldPlayer(benchmark::State& state) {
  Situation const s = BenchScene::fullSituation(kFieldPlayer, Vector(0.0, 0.0), 30.0, false,
                                                BenchScene::movingBall(Vector(-4.0, -6.0), Vector(1.4, 0.9)));
  runDeliberatorPass(state, kFieldPlayer, s);
}
BENCHMARK(BM_InterceptPassFieldPlayer)->Unit(benchmark::kMillisecond);

// A shot at the goal that the goalie meets on its path.
void BM_InterceptPassGoalieShot(benchmark::State& state) {
  Situation const s = BenchScene::fullSituation(kGoalie, Vector(-48.0, 0.0), 0.0, true,
                                                BenchScene::movingBall(Vector(-30.0, 6.0), Vector(-1.5, -0.3)));
  runDeliberatorPass(state, kGoalie, s);
}
BENCHMARK(BM_InterceptPassGoalieShot)->Unit(benchmark::kMillisecond);

// A long goalie search: the ball far away in the empty half, the goalie facing away
// from it, so every candidate step up to the fastest opponent's costs a normal and a
// backward plan, and the three runs follow.
void BM_InterceptPassGoalieFarBall(benchmark::State& state) {
  Situation const s =
      BenchScene::fullSituation(kGoalie, Vector(-50.0, 0.0), 180.0, true,
                                BenchScene::movingBall(Vector(40.0, -30.0), Vector(0.0, 1.0)), -50.0, 0.0);
  runDeliberatorPass(state, kGoalie, s);
}
BENCHMARK(BM_InterceptPassGoalieFarBall)->Unit(benchmark::kMillisecond);

}  // namespace
