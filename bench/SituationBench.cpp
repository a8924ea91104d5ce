/*
 * Measures three costs of a Situation with a full field: stepping it one cycle, estimating the
 * steps to the ball, and copying it. Each benchmark first calls twentyTwoPlayers(), which prepares
 * the shared player model once and then builds the same scene from a fixed random seed. The
 * situation is built outside the timed loop, so the loops measure the operation under test plus
 * the small resets they need.
 */
#include "worldmodel/Situation.h"

#include "bench/BenchScene.h"
#include "player/Configuration.h"
#include "tests/support/player/RecordedPlayerTypes.h"
#include "worldmodel/PlayerTypes.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The static flag makes this run once per process, however often a benchmark asks for a scene. The
// model is reset first, so that the own id and the player types set afterwards are not wiped.
void setUpModel() {
  static bool done = false;
  if (done) return;
  done = true;
  BenchScene::resetModel();
  Configuration::instance()->myId = TEAMMATE_7;
  PlayerTypes* types = PlayerTypes::instance();
  for (char const* message : kRecordedPlayerTypes) types->parsePlayerTypeMessage(message);
  // Types 0 to 3 are dealt out in rotation, so slot 5 gets type 1 and slot 8 type 0 again.
  for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot) types->typeOfSlot[slot] = slot % 4;
}

// 11 players per team at defined positions with velocities, mixed confidences and
// stamina, and a ball rolling across the midfield.
Situation twentyTwoPlayers() {
  setUpModel();
  // All draws come from this one generator in sequence. An extra draw for one player changes every
  // player after it, and results are then no longer comparable with earlier runs.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-50.0, 50.0);
  std::uniform_real_distribution<double> y(-32.0, 32.0);
  std::uniform_real_distribution<double> speed(-0.6, 0.6);
  std::uniform_real_distribution<double> angle(0.0, 360.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> stamina(1000.0, 8000.0);

  Situation s(100, 100, PLAY_ON);
  for (int k = 0; k < 22; ++k) {
    // The value 11 is left out: k = 10 gives id 10, k = 11 gives id 12, and the last is 22.
    PLAYER_ID const id = static_cast<PLAYER_ID>(k < 11 ? k : k + 1);
    double const body = angle(random);
    confidence const pos(100, 0.5, unit(random));
    confidence const vel(100, 0.1, unit(random));
    confidence const sta(100, 0.0, unit(random));
    bool const goalie = id == OPPONENT_1 || id == TEAMMATE_1;
    s.setPlayer(Player(id, Vector(x(random), y(random)), Vector(speed(random), speed(random)), body, body,
                       pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, stamina(random), 1.0, 1.0, goalie,
                       pos, pos, pos, vel, pos, pos, pos, sta, true, true));
  }
  s.setBall(Ball(Vector(-5.0, 3.0), Vector(1.8, -0.4), confidence(100, 0.1, 1.0), confidence(100, 0.1, 1.0)));
  return s;
}

// Restarts from the base situation every 50 cycles, so the ball keeps rolling and the
// reliabilities (times 0.9 per cycle) never sink into subnormal numbers.
void BM_SituationSimulateOneCycle(benchmark::State& state) {
  Situation const base = twentyTwoPlayers();
  Situation s = base;
  int cycles = 0;
  for (auto _ : state) {
    // The first restart comes after 49 simulated steps. Later ones come after 50, because the
    // iteration that restores the base also simulates.
    if (++cycles == 50) {
      state.PauseTiming();
      s = base;
      cycles = 0;
      state.ResumeTiming();
    }
    s.simulate(1, UNDEF_PLAYER);
    benchmark::DoNotOptimize(s.ball.pos);
  }
}

void BM_SituationEstimateStepsToBall(benchmark::State& state) {
  Situation const s = twentyTwoPlayers();
  for (auto _ : state) {
    // Cleared in each iteration so that an estimate kept from the previous one is not simply
    // reused.
    s.cacheValid = false;
    s.estimateStepsToBall();
    benchmark::DoNotOptimize(s.steps);
  }
}

void BM_SituationCopy(benchmark::State& state) {
  Situation const s = twentyTwoPlayers();
  // The estimate is made before timing starts, so the copied situation already holds its results.
  s.estimateStepsToBall();
  for (auto _ : state) {
    Situation copy(s);
    benchmark::DoNotOptimize(copy.players);
  }
}

}  // namespace

BENCHMARK(BM_SituationSimulateOneCycle);
BENCHMARK(BM_SituationEstimateStepsToBall);
BENCHMARK(BM_SituationCopy);
