/*
 * Times two Skill calls, a kick planned with two kicks and a run to a target with a limit of 50,
 * on a field of 22 resting players. fullSituation() sets the own id through prepareSkillModel()
 * and then builds the scene from a fixed seed. Both benchmarks build that scene once and give the
 * skill a new copy of it in every iteration.
 */
#include "worldmodel/Skill.h"

#include "bench/BenchScene.h"
#include "player/Configuration.h"
#include "worldmodel/Situation.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Must be one of the ids that fullSituation() hands out, or no player is placed at the centre. It
// is reached at k = 17, as ids from 12 on are k + 1.
PLAYER_ID const kKicker = static_cast<PLAYER_ID>(18);

void prepareSkillModel() {
  static bool done = false;
  if (done) return;
  done = true;
  BenchScene::resetModel();
  Configuration::instance()->myId = kKicker;
}

// 22 players spread over the field, the own player at the centre with the ball in front.
Situation fullSituation() {
  prepareSkillModel();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(-50.0, 50.0);
  std::uniform_real_distribution<double> y(-32.0, 32.0);
  std::uniform_real_distribution<double> direction(0.0, 360.0);
  confidence const sure(100, 0.0, 1.0);
  Situation s(100, 100, PLAY_ON);
  for (int k = 0; k < 22; ++k) {
    PLAYER_ID const id = static_cast<PLAYER_ID>(k < 11 ? k : k + 1);
    bool const me = id == kKicker;
    // The own player takes no random numbers, neither here nor for its body angle. Moving kKicker
    // to another id therefore changes the positions of the players in between.
    Vector const pos = me ? Vector(0.0, 0.0) : Vector(x(random), y(random));
    double const body = me ? 0.0 : direction(random);
    s.setPlayer(Player(id, pos, Vector(0.0, 0.0), body, body, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                       VIEW_HIGH, 4000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, false,
                       false));
  }
  s.setBall(Ball(Vector(-0.5, 0.1), Vector(0.0, 0.0), sure, sure));
  return s;
}

void BM_KickTwoKicks(benchmark::State& state) {
  Situation const start = fullSituation();
  for (auto _ : state) {
    // A skill may change the situation it gets, so each call starts from a copy. The copy lies
    // inside the timed loop and is part of the result.
    Situation s = start;
    benchmark::DoNotOptimize(Skill::kick(s, kKicker, Vector(30.0, 0.0), 2.5, 0.05, 2));
  }
}
BENCHMARK(BM_KickTwoKicks);

void BM_GoToTargetFiftySteps(benchmark::State& state) {
  Situation const start = fullSituation();
  for (auto _ : state) {
    // Copied for the same reason as in BM_KickTwoKicks, and timed here too.
    Situation s = start;
    benchmark::DoNotOptimize(Skill::goToTarget(s, kKicker, Vector(-20.0, 15.0), 0.5, 0.0, Skill::NORMAL,
                                               Skill::UNDEF_TURN_BEHAVIOR, 100.0, 50, UNDEF_DOUBLE, UNDEF_DOUBLE,
                                               false));
  }
}
BENCHMARK(BM_GoToTargetFiftySteps);

}  // namespace
