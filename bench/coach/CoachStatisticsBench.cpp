// The opponent statistics of one synchronous cycle: the six statistics of one
// opponent with the memory of a late game: every sector counted in every
// occupancy table, a dribble sequence of 2,000 elements and run sequences of
// the benchmark's argument in each of the four play situations (2,000: four
// sequences of 2,000; 500: 2,000 run elements in all).
#include "coach/Globals.h"
#include "coach/PassDirection.h"
#include "coach/PlayerStatistics.h"
#include "coach/PlayerTypes.h"
#include "coach/Sectors.h"
#include "coach/Situation.h"
#include "coach/SituationClassificationLocal.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

PLAYER_ID const OPPONENT = static_cast<PLAYER_ID>(3);
std::size_t const DRIBBLE_LENGTH = 2000;

Player playerAt(int id, Vector const& position, Vector const& velocity) {
  return Player(static_cast<PLAYER_ID>(id), position, velocity, 0.0, 0.0, pointToStruct{2, 0.0, Vector(), 20},
                UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 8000.0, 1.0, 1.0, false);
}

// Opponent 3 at the position, the ball at ballPosition, the other 21 players spread over the field.
Situation situationWith(Vector const& position, Vector const& velocity, Vector const& ballPosition,
                        PLAY_MODE mode = PLAY_ON) {
  Situation situation(1000, mode);
  situation.ball = Ball(ballPosition, Vector(0.5, 0.1));
  for (int id = 0; id <= 10; ++id) {
    situation.players.push_back(id == OPPONENT ? playerAt(id, position, velocity)
                                               : playerAt(id, Vector(-45.0 + 9.0 * id, 25.0), Vector(0.4, 0)));
  }
  for (int id = 12; id <= 22; ++id) {
    situation.players.push_back(playerAt(id, Vector(-45.0 + 9.0 * (id - 12), -25.0), Vector(0, 0)));
  }
  return situation;
}

// Every sector of every occupancy table counted for the opponent.
void countEverySector(Sectors& sectors) {
  PLAY_MODE const setPlays[] = {GOAL_KICK_L, GOAL_KICK_R, CATCH_BALL_AND_FREE_KICK_L, CATCH_BALL_AND_FREE_KICK_R};
  for (int sector = 1; sector <= Sectors::COUNT; ++sector) {
    Vector const centre = sectors.getSectorCentre(sector);
    Situation const playOn = situationWith(centre, Vector(0, 0), Vector(0, 0));
    sectors.getSectorFrequencyTotal(playOn, OPPONENT);
    for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
      sectors.getSectorFrequency(playOn, OPPONENT, static_cast<PLAY_SITUATION>(zone), true);
    }
    for (PLAY_MODE mode : {CORNER_KICK_L, CORNER_KICK_R}) {
      for (double ballY : {-33.0, 33.0}) {
        sectors.getSectorFrequencyCorner(situationWith(centre, Vector(0, 0), Vector(52, ballY), mode), OPPONENT,
                                         CORNER_LEFT_WITH_NEGATIVE_Y_BALL, true);
      }
    }
    for (PLAY_MODE mode : setPlays) {
      Situation const setPlay = situationWith(centre, Vector(0, 0), Vector(0, 0), mode);
      sectors.getSectorFrequencyGoalKick(setPlay, OPPONENT, GOAL_KICK_LEFT, true);
      sectors.getSectorFrequencyFreeKickAfterCatch(setPlay, OPPONENT, CATCH_BALL_FREE_KICK_LEFT, true);
    }
  }
}

// Runs in every play situation and dribbles through the sectors of the middle
// rows until the sequences hold their lengths: five sectors on, then a stop.
void walkAndDribble(PlayerStatistics& statistics, Sectors const& sectors, std::size_t runLength) {
  PlayerStatistics::Memory const& memory = PlayerStatistics::memory();
  for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
    std::vector<int> const& runs = memory.walkSequences[11 * zone + OPPONENT];
    for (int step = 0; runs.size() < runLength; ++step) {
      Vector const centre = sectors.getSectorCentre(41 + step % 60);
      Vector const velocity = step % 6 == 5 ? Vector(0, 0) : Vector(1, 0);
      statistics.getPlayerStatistics(situationWith(centre, velocity, Vector(0, 40)), OPPONENT,
                                     static_cast<PLAY_SITUATION>(zone), WALK);
    }
  }
  std::vector<int> const& dribbles = memory.dribbleSequences[OPPONENT];
  for (int step = 0; dribbles.size() < DRIBBLE_LENGTH; ++step) {
    Vector const centre = sectors.getSectorCentre(41 + step % 60);
    Vector const ball = step % 6 == 5 ? centre + Vector(5, 0) : centre + Vector(0.5, 0);
    statistics.getPlayerStatistics(situationWith(centre, Vector(1, 0), ball), OPPONENT, OFFENSIVE, DRIBBLE);
  }
}

void prepareLateGame(std::size_t runLength) {
  static std::size_t preparedFor = 0;
  if (preparedFor == runLength) return;
  preparedFor = runLength;
  Sectors::resetMemoryForTests();
  SituationClassificationLocal::resetMemoryForTests();
  PassDirection::resetMemoryForTests();
  PlayerStatistics::resetMemoryForTests();
  globalPlayerTypes.init();
  Sectors sectors;
  PlayerStatistics statistics;
  countEverySector(sectors);
  walkAndDribble(statistics, sectors, runLength);
}

// Number pairs in the six results (what the statistics hand on per cycle).
std::size_t pairCount(PlayerStatistics& statistics, Situation const& situation) {
  std::size_t pairs = 0;
  for (int parameter = BASE_SECTORS; parameter <= DRIBBLE; ++parameter) {
    for (StatisticPairs const& list : statistics.getPlayerStatistics(
             situation, OPPONENT, OFFENSIVE, static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(parameter))) {
      pairs += list.size();
    }
  }
  return pairs;
}

void BM_SixStatisticsOfOneOpponent(benchmark::State& state) {
  prepareLateGame(static_cast<std::size_t>(state.range(0)));
  PlayerStatistics statistics;
  // The opponent stands in sector 75 while another opponent has the ball: the
  // counters count, no pass, run or dribble starts.
  Situation const situation = situationWith(Vector(-10, 0), Vector(0, 0), Vector(-44.5, 25));
  std::size_t pairs = 0;
  for (auto _ : state) {
    for (int parameter = BASE_SECTORS; parameter <= DRIBBLE; ++parameter) {
      StatisticResult const result = statistics.getPlayerStatistics(
          situation, OPPONENT, OFFENSIVE, static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(parameter));
      pairs += result.size();
    }
  }
  benchmark::DoNotOptimize(pairs);
  state.counters["resultPairs"] = static_cast<double>(pairCount(statistics, situation));
}
BENCHMARK(BM_SixStatisticsOfOneOpponent)->Arg(2000)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same calls one statistic at a time.
void BM_OneStatisticOfOneOpponent(benchmark::State& state) {
  prepareLateGame(2000);
  PlayerStatistics statistics;
  Situation const situation = situationWith(Vector(-10, 0), Vector(0, 0), Vector(-44.5, 25));
  auto const parameter = static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(state.range(0));
  std::size_t lists = 0;
  for (auto _ : state) lists += statistics.getPlayerStatistics(situation, OPPONENT, OFFENSIVE, parameter).size();
  benchmark::DoNotOptimize(lists);
}
BENCHMARK(BM_OneStatisticOfOneOpponent)->DenseRange(BASE_SECTORS, DRIBBLE)->Unit(benchmark::kMicrosecond);

}  // namespace

