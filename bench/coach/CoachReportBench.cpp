// The coach's statistics in one synchronous cycle: PrintStatistics::printSelection
// with ten opponent field players, after a scripted game of 6,000 cycles.
// Every iteration is the next cycle of the game, so the report cycles (every
// 100th step) are included in the mean.
#include "coach/Globals.h"
#include "coach/PassDirection.h"
#include "coach/PlayerStatistics.h"
#include "coach/PlayerTypes.h"
#include "coach/PrintStatistics.h"
#include "coach/Sectors.h"
#include "coach/Situation.h"
#include "coach/SituationClassificationLocal.h"
#include "coach/TeamStatistics.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

int const WARM_UP_CYCLES = 6000;
int const MEASURED_CYCLES = 3000;
int const HOLD_CYCLES = 30;   // an opponent keeps the ball this long
int const PASS_CYCLES = 10;   // then the ball travels to the next one
int const SET_PLAY_PERIOD = 700;
double const PI = 3.14159265358979;

Player playerAt(int id, Vector const& position, Vector const& velocity, bool goalie = false) {
  return Player(static_cast<PLAYER_ID>(id), position, velocity, 0.0, 0.0, pointToStruct{2, 0.0, Vector(), 20},
                UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 8000.0, 1.0, 1.0, goalie);
}

// Opponent k (1..10) walks around its home for 40 cycles and stands for 20.
Vector opponentPosition(int k, int cycle) {
  int const phase = cycle % 60;
  int const moving = phase < 40 ? phase : 40;
  double const turn = 2.0 * PI * ((cycle / 60) * 40 + moving) / (80.0 + 7.0 * k);
  Vector const home(-40.0 + 8.0 * k, -27.0 + 5.5 * k);
  return home + Vector(9.0 * std::cos(turn), 6.0 * std::sin(turn));
}

// The game at a cycle: set plays now and then; in play the opponents pass
// the ball around, each holding it for a while.
Situation gameAt(int cycle) {
  int const setPlay = cycle % SET_PLAY_PERIOD;
  PLAY_MODE mode = PLAY_ON;
  if (setPlay < 8) mode = (cycle / SET_PLAY_PERIOD) % 2 == 0 ? CORNER_KICK_L : GOAL_KICK_R;
  if (setPlay >= 8 && setPlay < 12) mode = KICK_IN_R;
  Situation situation(cycle, mode);
  int const round = HOLD_CYCLES + PASS_CYCLES;
  int const holder = 1 + (cycle / round) % 10;
  int const receiver = 1 + holder % 10;
  int const inRound = cycle % round;
  Vector ball = opponentPosition(holder, cycle) + Vector(0.4, 0.0);
  if (inRound >= HOLD_CYCLES) {
    double const share = (inRound - HOLD_CYCLES + 1.0) / PASS_CYCLES;
    Vector const target = opponentPosition(receiver, cycle) + Vector(0.4, 0.0);
    ball = ball + (target - ball) * share;
  }
  situation.ball = Ball(ball, Vector(0, 0));
  situation.players.push_back(playerAt(0, Vector(50, 0), Vector(0, 0), true));
  for (int k = 1; k <= 10; ++k) {
    Vector const position = opponentPosition(k, cycle);
    situation.players.push_back(playerAt(k, position, position - opponentPosition(k, cycle - 1)));
  }
  for (int id = 12; id <= 22; ++id) {
    situation.players.push_back(playerAt(id, Vector(-45.0 + 9.0 * (id - 12), 30.0), Vector(0, 0), id == 12));
  }
  return situation;
}

// The report goes to a folder of its own, removed at the end.
class ReportFolder {
public:
  ReportFolder() {
    char pattern[] = "/tmp/coach-report-bench-XXXXXX";
    char const* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    folder = made;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
  }
  ~ReportFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }

private:
  std::filesystem::path folder;
  std::filesystem::path previous;
};

void BM_PrintSelectionAfterAGame(benchmark::State& state) {
  ReportFolder folder;
  Sectors::resetMemoryForTests();
  SituationClassificationLocal::resetMemoryForTests();
  PassDirection::resetMemoryForTests();
  PlayerStatistics::resetMemoryForTests();
  TeamStatistics::resetMemoryForTests();
  PrintStatistics::resetMemoryForTests();
  globalPlayerTypes.init();
  // The pass lines of the statistics go to the standard output: not measured.
  std::streambuf* const out = std::cout.rdbuf(nullptr);
  {
    PrintStatistics statistics;
    int cycle = 1;
    for (; cycle <= WARM_UP_CYCLES; ++cycle) statistics.printSelection(gameAt(cycle), PRINT_TO_FILE);
    std::vector<Situation> game;
    for (int next = cycle; next < cycle + MEASURED_CYCLES; ++next) game.push_back(gameAt(next));
    int reports = 0;
    std::size_t index = 0;
    for (auto _ : state) {
      Situation const& situation = game[index++ % game.size()];
      statistics.printSelection(situation, PRINT_TO_FILE);
      if (situation.playMode == PLAY_ON && situation.time % 100 == 0) ++reports;
    }
    state.counters["reports"] = reports;
    state.counters["playOnCycles"] = PrintStatistics::counters().playOn;
    // What the game left in the statistics' memory.
    PlayerStatistics::Memory const& memory = PlayerStatistics::memory();
    double passes = 0;
    double runElements = 0;
    double dribbleElements = 0;
    for (int id = 0; id < STATISTICS_PLAYER_COUNT; ++id) {
      passes += memory.passCount[id];
      dribbleElements += memory.dribbleSequences[id].size();
    }
    for (std::vector<int> const& sequence : memory.walkSequences) runElements += sequence.size();
    state.counters["passes"] = passes;
    state.counters["runElements"] = runElements;
    state.counters["dribbleElements"] = dribbleElements;
  }
  std::cout.rdbuf(out);
}
BENCHMARK(BM_PrintSelectionAfterAGame)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_CYCLES);

}  // namespace
