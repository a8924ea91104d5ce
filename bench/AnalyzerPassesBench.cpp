// One deliberator pass of the leading-pass, break-through, break-through-pass,
// clear-ball and dribble analyzers and one tackle evaluation, each on a full
// 22-player situation with the ball at the own player's feet, so that the
// expensive path runs.
#include "analyzer/AnalyzerPool.h"
#include "analyzer/BreakThroughAnalyzer.h"
#include "analyzer/BreakThroughPassAnalyzer.h"
#include "analyzer/ClearBallAnalyzer.h"
#include "analyzer/DribbleAnalyzer.h"
#include "analyzer/GamePlayAnalyzer.h"
#include "analyzer/LeadingPassAnalyzer.h"
#include "bench/BenchFormation.h"
#include "bench/BenchScene.h"
#include "player/Configuration.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"
#include "worldmodel/WorldModel.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

PLAYER_ID const kDefensiveMidfielder = static_cast<PLAYER_ID>(17);  // #6
PLAYER_ID const kForward = static_cast<PLAYER_ID>(21);              // #10
PLAYER_ID const kDefender = static_cast<PLAYER_ID>(13);             // #2

Player placed(PLAYER_ID id, Vector const& pos, double body) {
  confidence const sure(100, 0.0, 1.0);
  return Player(id, pos, Vector(0.0, 0.0), body, body, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 4000.0,
                1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
}

// The own player at `myPos` with its body along `body` and the resting ball 0.5 m in front.
Situation atTheBall(PLAYER_ID me, Vector const& myPos, double body, double minX, double maxX) {
  Vector const ball = myPos + SkillGeometry::polar(0.5, body);
  return BenchScene::fullSituation(me, myPos, body, false, BenchScene::movingBall(ball, Vector(0.0, 0.0)), minX, maxX);
}

// Times `pass` on the situation with the pool as `prepare` leaves it.
template <typename A>
void runPass(benchmark::State& state, PLAYER_ID me, Situation const& situation,
             std::function<void(AnalyzerPool&)> const& prepare,
             std::function<double(AnalyzerPool const&)> const& result,
             std::function<void(A&, Situation const&)> const& pass) {
  Configuration::instance()->myId = me;
  AnalyzerPool pool;
  WorldModel const model;
  A analyzer(pool, benchShippedFormation(), model);
  prepare(pool);
  for (auto _ : state) {
    pass(analyzer, situation);
    benchmark::DoNotOptimize(pool.FixedUtility);
  }
  state.counters["result"] = result(pool);
}

template <typename A>
void deliberator(A& analyzer, Situation const& situation) {
  analyzer.deliberatorAnalyze(situation);
}

// Team mates ahead within 30 m, "OffsideX" far forward: every one is a receiver.
void BM_LeadingPassDeliberator(benchmark::State& state) {
  Situation const s = atTheBall(kDefensiveMidfielder, Vector(-10.0, 0.0), 0.0, -30.0, 20.0);
  runPass<LeadingPassAnalyzer>(
      state, kDefensiveMidfielder, s, [](AnalyzerPool& pool) { pool.OffsideX = 40.0; },
      [](AnalyzerPool const& pool) { return pool.LeadingPassUtility; }, deliberator<LeadingPassAnalyzer>);
}
BENCHMARK(BM_LeadingPassDeliberator)->Unit(benchmark::kMillisecond);

// A forward with the progressive offside line 30 m up and the next pass at (10, 0).
void BM_BreakThroughDeliberator(benchmark::State& state) {
  Situation const s = atTheBall(kForward, Vector(20.0, 5.0), 0.0, 10.0, 50.0);
  runPass<BreakThroughAnalyzer>(
      state, kForward, s,
      [](AnalyzerPool& pool) {
        pool.ProgressiveOffsideX = 30.0;
        pool.NextPassPosition = Vector(10.0, 0.0);
        pool.OffensivityLevel = 0.8;
        pool.DefensivityLevel = 0.3;
        pool.IsGoalChance = true;
      },
      [](AnalyzerPool const& pool) { return pool.OffsideBreakThroughPosition.y; }, deliberator<BreakThroughAnalyzer>);
}
BENCHMARK(BM_BreakThroughDeliberator)->Unit(benchmark::kMillisecond);

// The ball holder 10 m behind the progressive offside line, three team mates in
// front of it and the opponents' defence around the line.
void BM_BreakThroughPassDeliberator(benchmark::State& state) {
  Situation s = atTheBall(kForward, Vector(18.0, 0.0), 0.0, -50.0, 50.0);
  s.setPlayer(placed(static_cast<PLAYER_ID>(18), Vector(25.0, 15.0), 0.0));
  s.setPlayer(placed(static_cast<PLAYER_ID>(22), Vector(26.0, -2.0), 0.0));
  s.setPlayer(placed(static_cast<PLAYER_ID>(19), Vector(24.0, -16.0), 0.0));
  runPass<BreakThroughPassAnalyzer>(
      state, kForward, s, [](AnalyzerPool& pool) { pool.ProgressiveOffsideX = 28.0; },
      [](AnalyzerPool const& pool) { return pool.BreakThroughPassUtility; }, deliberator<BreakThroughPassAnalyzer>);
}
BENCHMARK(BM_BreakThroughPassDeliberator)->Unit(benchmark::kMillisecond);

// A defender deep in its half with the opponents around it.
void BM_ClearBallDeliberator(benchmark::State& state) {
  Situation const s = atTheBall(kDefender, Vector(-35.0, 5.0), 0.0, -50.0, 0.0);
  runPass<ClearBallAnalyzer>(
      state, kDefender, s, [](AnalyzerPool&) {}, [](AnalyzerPool const& pool) { return pool.ClearBallSafety; },
      deliberator<ClearBallAnalyzer>);
}
BENCHMARK(BM_ClearBallDeliberator)->Unit(benchmark::kMillisecond);

// A forward in a crowded midfield.
void BM_DribbleDeliberator(benchmark::State& state) {
  Situation const s = atTheBall(kForward, Vector(0.0, 0.0), 0.0, -15.0, 15.0);
  runPass<DribbleAnalyzer>(
      state, kForward, s, [](AnalyzerPool&) {}, [](AnalyzerPool const& pool) { return pool.DribbleSafety; },
      deliberator<DribbleAnalyzer>);
}
BENCHMARK(BM_DribbleDeliberator)->Unit(benchmark::kMillisecond);

// The ball 1 m in front of the own player in midfield, opponents close around:
// all 36 tackle directions are tried.
Situation tackleScene() {
  Situation s = atTheBall(kForward, Vector(0.0, 0.0), 0.0, -30.0, 30.0);
  s.setBall(BenchScene::movingBall(Vector(1.0, 0.0), Vector(0.0, 0.0)));
  s.setPlayer(placed(static_cast<PLAYER_ID>(3), Vector(3.0, 1.5), 180.0));
  s.setPlayer(placed(static_cast<PLAYER_ID>(4), Vector(2.0, -3.0), 120.0));
  return s;
}

// The same situation a cycle later.
Situation cycleLater(Situation const& s) {
  Situation next(s);
  ++next.time;
  ++next.simStep;
  return next;
}

// Tackle evaluations on the tackle scene and the same scene a cycle later, in
// turn, so every cycle starts from a situation the analyzer has not seen.
void runTackleData(benchmark::State& state, int evaluationsPerCycle) {
  Situation const s = tackleScene();
  Situation const next = cycleLater(s);
  bool odd = false;
  runPass<GamePlayAnalyzer>(
      state, kForward, s, [](AnalyzerPool&) {}, [](AnalyzerPool const& pool) { return pool.TackleAngle; },
      [&](GamePlayAnalyzer& analyzer, Situation const& situation) {
        odd = !odd;
        Situation const& cycle = odd ? next : situation;
        for (int i = 0; i < evaluationsPerCycle; ++i) analyzer.calculateTackleData(cycle);
      });
}

// Every call searches: the situation of the call before is a cycle older.
void BM_CalculateTackleData(benchmark::State& state) { runTackleData(state, 1); }
BENCHMARK(BM_CalculateTackleData)->Unit(benchmark::kMillisecond);

// A cycle's two tackle evaluations, of the deliberator and the executor pass, on
// the same situation.
void BM_CalculateTackleDataBothPasses(benchmark::State& state) { runTackleData(state, 2); }
BENCHMARK(BM_CalculateTackleDataBothPasses)->Unit(benchmark::kMillisecond);

}  // namespace
