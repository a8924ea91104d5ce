// One pass of the game-play, out-play, view-data and standard-situation analyzers on
// full 22-player situations. Each pass gets a fresh copy of its situation, as in a
// game, so that no step estimate is reused.
#include "analyzer/AnalyzerPool.h"
#include "analyzer/GamePlayAnalyzer.h"
#include "analyzer/OutPlayAnalyzer.h"
#include "analyzer/StandardSituationAnalyzer.h"
#include "analyzer/ViewDataAnalyzer.h"
#include "bench/BenchFormation.h"
#include "bench/BenchScene.h"
#include "player/Configuration.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <benchmark/benchmark.h>

namespace {

// Own players have the ids 12 to 22 and opponents 0 to 10, so mate(7) is 18 and opponent(1) is 0.
// The number must lie in 1 to 11: mate(0) would give 11, which is in neither range.
PLAYER_ID mate(int number) { return static_cast<PLAYER_ID>(11 + number); }
PLAYER_ID opponent(int number) { return static_cast<PLAYER_ID>(number - 1); }

// The player is edited as a copy, so the change reaches the situation only through setPlayer. The
// goalie flag is written on every call: leaving out the argument clears it. Everything else, such
// as the velocity, stays as the scene set it.
void place(Situation& s, PLAYER_ID id, Vector const& pos, bool goalie = false) {
  Player p = s.playerWithId(id);
  p.pos = pos;
  p.goalie = goalie;
  s.setPlayer(p);
}

enum class Pass { DELIBERATOR, EXECUTOR };

// Works for each analyzer that has both passes. The pool behind the analyzer is not renewed
// between iterations, so the counters a caller reads afterwards show what stands there after the
// last pass.
template <typename Analyzer>
void runPass(benchmark::State& state, Analyzer& analyzer, Situation const& situation, Pass pass) {
  for (auto _ : state) {
    // The copy has to be made inside the loop to be fresh for each pass, so its cost is part of
    // the measured time.
    Situation const fresh(situation);
    if (pass == Pass::DELIBERATOR)
      analyzer.deliberatorAnalyze(fresh);
    else
      analyzer.executorAnalyze(fresh);
    // The results are not read inside the loop; this makes the compiler treat the memory writes as
    // used, so it cannot drop them.
    benchmark::ClobberMemory();
  }
}

// --- out-play: me (#7) at the ball in three set-ups ---------------------------

void runOutPlay(benchmark::State& state, Situation const& s) {
  // The configuration is one shared instance, and another benchmark may have left a different id
  // in it, so every set-up writes its own before the analyzer runs.
  Configuration::instance()->myId = mate(7);
  AnalyzerPool pool;
  WorldModel const model;
  OutPlayAnalyzer analyzer(pool, benchShippedFormation(), model);
  runPass(state, analyzer, s, Pass::DELIBERATOR);
  state.counters["layOn"] = pool.OutPlayLayOnActivation;
  state.counters["dribble"] = pool.OutPlayDribbleActivation;
  // This value comes from the analyzer itself, not from the pool, so the analyzer has to outlive
  // the timed loop.
  state.counters["sideChecked"] = analyzer.checkLayOnToSide;
  state.counters["side"] = pool.LayOnSideActivation;
  state.counters["freeSpace"] = pool.FreeSpaceDribbleActivation + pool.FreeSpaceLayOnActivation;
}

// Everybody else behind me, one opponent far ahead: lay-on targets.
void BM_OutPlayLayOn(benchmark::State& state) {
  Situation s = BenchScene::fullSituation(mate(7), Vector(0.0, 0.0), 0.0, false,
                                          BenchScene::movingBall(Vector(0.5, 0.0), Vector(0.0, 0.0)), -50.0, -12.0);
  place(s, opponent(4), Vector(40.0, -30.0));
  place(s, opponent(1), Vector(50.0, 0.0), true);
  runOutPlay(state, s);
}
BENCHMARK(BM_OutPlayLayOn)->Unit(benchmark::kMicrosecond);

// Five opponents 20 m ahead around me, everybody else far behind, the body turned a
// little: dribble and side lay-on.
void BM_OutPlayDribbleAndSideLayOn(benchmark::State& state) {
  Situation s = BenchScene::fullSituation(mate(7), Vector(0.0, 0.0), 10.0, false,
                                          BenchScene::movingBall(Vector(0.3, 0.0), Vector(0.0, 0.0)), -50.0, -30.0);
  int number = 2;
  // The directions are 30 degrees apart and symmetric about the x axis, and the numbers run from 2
  // to 6. Opponent 4 gets direction 0 and stands at (20, 0); opponent 6 at 60 degrees stands at
  // about (10, 17.3).
  for (double dir : {300.0, 330.0, 0.0, 30.0, 60.0})
    place(s, opponent(number++), Vector(20.0, dir, Vector::POLAR, Vector::DEGREES));
  runOutPlay(state, s);
}
BENCHMARK(BM_OutPlayDribbleAndSideLayOn)->Unit(benchmark::kMicrosecond);

// Only the goalie left before me: the free-space grid.
void BM_OutPlayFreeSpace(benchmark::State& state) {
  Situation s = BenchScene::fullSituation(mate(7), Vector(36.0, -10.0), 0.0, false,
                                          BenchScene::movingBall(Vector(36.3, -10.0), Vector(0.0, 0.0)), -50.0, 30.0);
  // The goalie stands 4.8 m to the side of me at the same x, since -5.2 - (-10) = 4.8.
  place(s, opponent(1), Vector(36.0, -5.2), true);
  runOutPlay(state, s);
}
BENCHMARK(BM_OutPlayFreeSpace)->Unit(benchmark::kMicrosecond);

// --- game play: a forward in the own half, the intercept steps posted ---------

void runGamePlay(benchmark::State& state, Pass pass) {
  Configuration::instance()->myId = mate(10);
  Situation const s = BenchScene::fullSituation(mate(10), Vector(-20.0, 5.0), 0.0, false,
                                                BenchScene::movingBall(Vector(-27.0, 3.0), Vector(-0.8, 0.2)));
  AnalyzerPool pool;
  // These inputs are posted once by hand because no intercept analyzer runs here. With 3 steps
  // against 4 and 6, an opponent is the first at the ball.
  pool.MyInterceptSteps = 6;
  pool.TeammateInterceptSteps[0] = 4;
  pool.OpponentInterceptSteps[0] = 3;
  pool.NextPassPosition = Vector(-30.0, 5.0);
  WorldModel const model;
  GamePlayAnalyzer analyzer(pool, benchShippedFormation(), model);
  pool.ProgressiveOffsideX = -15.0;
  runPass(state, analyzer, s, pass);
  state.counters["danger"] = pool.DangerLevel;
  state.counters["defense"] = pool.MinorityMajorityDefense;
}

void BM_GamePlayDeliberator(benchmark::State& state) { runGamePlay(state, Pass::DELIBERATOR); }
BENCHMARK(BM_GamePlayDeliberator)->Unit(benchmark::kMicrosecond);

void BM_GamePlayExecutor(benchmark::State& state) { runGamePlay(state, Pass::EXECUTOR); }
BENCHMARK(BM_GamePlayExecutor)->Unit(benchmark::kMicrosecond);

// --- view data: twenty see situations in which neither goal nor goalie is seen ---

void BM_ViewDataFullHistory(benchmark::State& state) {
  Configuration* conf = Configuration::instance();
  conf->myId = mate(7);
  // The history length matches the twenty situations pushed below, steps 81 to 100.
  conf->worldModelHistory = 20;
  WorldModel model;
  for (int step = 81; step <= 100; ++step) {
    Situation s = BenchScene::fullSituation(mate(7), Vector(-20.0, 0.0), 180.0, false,
                                            BenchScene::movingBall(Vector(-19.5, 0.0), Vector(0.0, 0.0)));
    // Both clocks get the same step, so the history has no gaps and no two entries share a time.
    s.simStep = s.time = step;
    s.seeIntegrated = true;
    model.history.push_back(s);
  }
  AnalyzerPool pool;
  ViewDataAnalyzer analyzer(pool, benchShippedFormation(), model);
  // A copy of the latest situation, taken after the history is filled; advancing it leaves the
  // model untouched.
  Situation newest = model.situation();
  for (auto _ : state) {
    // The first pass sees step 101 and each later one a new step. runPass would repeat the same
    // step, so this benchmark has its own loop. The history does not grow, so its entries get
    // older with every pass.
    ++newest.simStep;
    ++newest.time;
    analyzer.deliberatorAnalyze(newest);
    benchmark::ClobberMemory();
  }
  state.counters["goalSeen"] = pool.OpponentGoalLastSeen;
}
BENCHMARK(BM_ViewDataFullHistory)->Unit(benchmark::kMicrosecond);

// --- standard situations -------------------------------------------------------

// The offensive centre midfielder at the own indirect free kick: every team mate's
// scoring chance is rated while no goal chance is found.
void BM_StandardSituationIndirectFreeKickExecutor(benchmark::State& state) {
  Configuration::instance()->myId = mate(7);
  // A copy, so that the role change below does not reach the shipped formation the other
  // benchmarks use.
  Formation formation = benchShippedFormation();
  // The array counts from zero: index 6 is the role of #7, the player chosen above.
  formation.roleTypes[6] = RoleType(RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::CENTER, RoleType::LEFT);
  Situation s = BenchScene::fullSituation(mate(7), Vector(10.0, 0.0), 0.0, false,
                                          BenchScene::movingBall(Vector(10.5, 0.0), Vector(0.0, 0.0)), -50.0, 30.0);
  place(s, opponent(1), Vector(50.0, 0.0), true);
  s.setPlayMode(INDIRECT_FREE_KICK_L);
  AnalyzerPool pool;
  WorldModel const model;
  StandardSituationAnalyzer analyzer(pool, formation, model);
  runPass(state, analyzer, s, Pass::EXECUTOR);
  state.counters["pass"] = pool.PassActivationForIndirectFreeKick;
  // This state is static and outlives the analyzer, so it is cleared here for the next run, which
  // would otherwise start with what this one left.
  StandardSituationAnalyzer::resetIndirectFreeKickState();
}
BENCHMARK(BM_StandardSituationIndirectFreeKickExecutor)->Unit(benchmark::kMicrosecond);

void BM_StandardSituationPlayOn(benchmark::State& state) {
  Configuration::instance()->myId = mate(2);
  Situation const s = BenchScene::fullSituation(mate(2), Vector(-30.0, 5.0), 0.0, false,
                                                BenchScene::movingBall(Vector(-25.0, 0.0), Vector(0.0, 0.0)));
  AnalyzerPool pool;
  WorldModel const model;
  StandardSituationAnalyzer analyzer(pool, benchShippedFormation(), model);
  runPass(state, analyzer, s, Pass::DELIBERATOR);
  state.counters["kickOff"] = pool.KickOffExecutor;
}
BENCHMARK(BM_StandardSituationPlayOn)->Unit(benchmark::kMicrosecond);

}  // namespace
