// A player's whole cycle as kiv-player runs it in a game: sense_body and see
// integrated into the world model, the behaviour engine deciding with the shipped
// behaviour file of the player's slot and the real plug-ins, every analyzer's
// both passes at the root, then the cycle's commands. Three 22-player scenes,
// two players each. Each timed iteration is one cycle, measured in the thread's
// CPU time; the counters give the mean, the 99th percentile and the largest
// single cycle in milliseconds and the error lines per cycle. The scene holds
// still, so the world model sees the same field every cycle while the player's
// own commands are predicted and confirmed.
#include "bench/BenchPlayer.h"
#include "bench/BenchScene.h"
#include "bench/BenchSight.h"
#include "behavior/BasicOption.h"
#include "player/Configuration.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Our ball at the feet of #6 in the centre circle; the opponents stand back in their half.
Situation ownBallMidfield() {
  Vector const own[11] = {{-40, 0}, {-15, 7},  {-15, -7}, {-10, 22}, {-10, -22}, {0, 2},
                          {8, 24},  {8, -24}, {2, -10},  {20, 8},   {20, -8}};
  Vector const opponents[11] = {{50, 0}, {30, 6},  {30, -6}, {28, 20}, {28, -20}, {15, 5},
                                {12, 18}, {12, -18}, {15, -5}, {4, 6},   {3, -6}};
  return BenchScene::placedSituation(own, opponents, BenchScene::movingBall(Vector(0.6, 2.0), Vector(0, 0)), PLAY_ON);
}

// Their #9 with the ball 14 m before our goal, our defence packed around it.
Situation opponentAttack() {
  Vector const own[11] = {{-49, 2},  {-40, 5},  {-41, -5}, {-36, 16}, {-37, -14}, {-30, 6},
                          {-25, 22}, {-26, -20}, {-31, -6}, {-15, 5},  {-12, -8}};
  Vector const opponents[11] = {{48, 0},   {-5, 8},   {-6, -8},    {-10, 25},  {-12, -25}, {-25, 0},
                                {-33, 20}, {-30, -15}, {-38.7, 8}, {-42, -2}, {-44, 10}};
  return BenchScene::placedSituation(own, opponents, BenchScene::movingBall(Vector(-38.0, 8.0), Vector(0, 0)),
                                     PLAY_ON);
}

// Our free kick on the right wing of our half: #8 next to the ball, the
// opponents 9.15 m away or more.
Situation ownFreeKick() {
  Vector const own[11] = {{-45, 0},  {-25, 6},     {-26, -8}, {-20, 18}, {-14, -28}, {-12, -5},
                          {0, 20},   {-5.8, -20.4}, {2, -8},   {12, -14}, {14, 2}};
  Vector const opponents[11] = {{50, 0},  {20, 6},  {20, -6}, {18, -20}, {18, 20}, {5, -12},
                                {6, -25}, {4, 10},  {8, -3},  {-10, 5},  {-15, -8}};
  return BenchScene::placedSituation(own, opponents, BenchScene::movingBall(Vector(-5.0, -20.0), Vector(0, 0)),
                                     FREE_KICK_L);
}

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Standard error goes to a temporary file while the object lives; lines() counts what came.
class CapturedErrors {
public:
  CapturedErrors() : file(tmpfile()), saved(dup(STDERR_FILENO)) {
    fflush(stderr);
    if (file != nullptr) dup2(fileno(file), STDERR_FILENO);
  }
  ~CapturedErrors() {
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    if (file != nullptr) fclose(file);
  }
  std::size_t lines() {
    if (file == nullptr) return 0;
    fflush(stderr);
    rewind(file);
    std::size_t count = 0;
    for (int c = fgetc(file); c != EOF; c = fgetc(file)) count += c == '\n';
    return count;
  }

private:
  FILE* file;
  int saved;
};

int const kWarmUpCycles = 20;
// Analyzers that take at least this long per cycle get a counter of their own.
double const kShownAnalyzerMicros = 20.0;

// The referee's call comes with the first cycle; a set play's call comes again
// every cycle so that every timed cycle is one of the set play.
void playerCycle(benchmark::State& state, Situation (*scene)(), int number, char const* refereeCall) {
  std::string const call = refereeCall;
  std::string const repeatedCall = call == "play_on" ? std::string() : call;
  std::vector<double> cycles;
  std::size_t errors = 0;
  std::string executed;
  double selfError = 0.0;
  double ballError = 0.0;
  {
    CapturedErrors captured;
    BenchPlayer player(number);
    if (!player.failure().empty()) {
      state.SkipWithError(player.failure().c_str());
      return;
    }
    PLAYER_ID const me = static_cast<PLAYER_ID>(TEAMMATE_1 + number - 1);
    BenchSight const sight(scene(), me, Configuration::instance()->teamName, "Opponents");
    for (int k = 0; k < kWarmUpCycles; ++k) player.playCycle(sight, k == 0 ? call : repeatedCall);
    std::size_t const warmUpErrors = captured.lines();
    for (auto _ : state) {
      double const start = threadSeconds();
      player.playCycle(sight, repeatedCall);
      double const used = threadSeconds() - start;
      state.SetIterationTime(used);
      cycles.push_back(used);
    }
    errors = captured.lines() - warmUpErrors;
    BasicOption const* const last = player.behavior().lastExecutedOption;
    executed = last != nullptr ? last->name : "nothing";
    Situation const& modelled = player.worldModel().situation();
    selfError = (modelled.myself().pos - sight.truePosition).length();
    ballError = (modelled.ball.pos - sight.trueBall).length();
    for (auto const& analyzer : player.analyzerMicros()) {
      if (analyzer.second >= kShownAnalyzerMicros) state.counters["us_" + analyzer.first] = analyzer.second;
    }
  }
  // What the player last did, and how far its model is off the scene.
  state.SetLabel(executed);
  state.counters["self_error_m"] = selfError;
  state.counters["ball_error_m"] = ballError;
  if (cycles.empty()) return;
  std::vector<double> sorted = cycles;
  std::sort(sorted.begin(), sorted.end());
  std::size_t const p99 = std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * sorted.size()));
  state.counters["mean_ms"] = 1e3 * std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
  state.counters["p99_ms"] = 1e3 * sorted[p99];
  state.counters["max_ms"] = 1e3 * sorted.back();
  state.counters["errors_per_cycle"] = static_cast<double>(errors) / sorted.size();
}

}  // namespace

#define KIV_PLAYER_CYCLE(name, scene, number, referee)                                                       \
  BENCHMARK_CAPTURE(playerCycle, name, scene, number, referee)                                               \
      ->UseManualTime()                                                                                      \
      ->Iterations(500)                                                                                      \
      ->Repetitions(5)                                                                                       \
      ->ReportAggregatesOnly(true)                                                                           \
      ->Unit(benchmark::kMicrosecond)

KIV_PLAYER_CYCLE(ownBallMidfield_6_atTheBall, ownBallMidfield, 6, "play_on");
KIV_PLAYER_CYCLE(ownBallMidfield_10_forward, ownBallMidfield, 10, "play_on");
KIV_PLAYER_CYCLE(opponentAttack_2_defender, opponentAttack, 2, "play_on");
KIV_PLAYER_CYCLE(opponentAttack_1_goalie, opponentAttack, 1, "play_on");
KIV_PLAYER_CYCLE(ownFreeKick_8_taker, ownFreeKick, 8, "free_kick_l");
KIV_PLAYER_CYCLE(ownFreeKick_10_forward, ownFreeKick, 10, "free_kick_l");
