// The shared scoring chance alone, and one deliberator pass of the score-goal,
// direct-pass and assist analyzers on full 22-player situations. Each pass gets a
// fresh copy of its situation, as in a game, so that no step estimate is reused.
#include "analyzer/AnalyzerPool.h"
#include "analyzer/AssistAnalyzer.h"
#include "analyzer/DirectPassAnalyzer.h"
#include "analyzer/ScoreGoalAnalyzer.h"
#include "bench/BenchFormation.h"
#include "bench/BenchScene.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

PLAYER_ID const kOpponentGoalie = static_cast<PLAYER_ID>(0);

// Moves a player of the situation; a goalie flag and a sure velocity when given.
void place(Situation& s, PLAYER_ID id, Vector const& pos, Vector const& vel = Vector(0.0, 0.0), bool goalie = false) {
  Player p = s.playerWithId(id);
  p.pos = pos;
  p.vel = vel;
  p.velConf.reliability = 0.9;
  p.goalie = goalie;
  s.setPlayer(p);
}

PLAYER_ID mate(int number) { return static_cast<PLAYER_ID>(11 + number); }
PLAYER_ID opponent(int number) { return static_cast<PLAYER_ID>(number - 1); }

// Runs the pass and reports the utility or probability it posted.
template <typename Analyzer>
void runDeliberatorPass(benchmark::State& state, PLAYER_ID me, Situation const& situation, double offsideX,
                        double AnalyzerPool::*result) {
  Configuration::instance()->myId = me;
  AnalyzerPool pool;
  pool.OffsideX = offsideX;
  WorldModel const model;
  Analyzer analyzer(pool, benchShippedFormation(), model);
  for (auto _ : state) {
    Situation const fresh(situation);
    analyzer.deliberatorAnalyze(fresh);
    benchmark::ClobberMemory();
  }
  state.counters["result"] = pool.*result;
}

// Opponents within the distance of a point.
int opponentsWithin(Situation const& s, Vector const& point, double distance) {
  int count = 0;
  for (Player const& p : s.players)
    if (p.id <= 10 && p.pos.distanceTo(point) <= distance) ++count;
  return count;
}

// Against a moving goalie with a sure velocity, so that the turn rules run.
void BM_ScoreGoalProbAgainstMovingGoalie(benchmark::State& state) {
  BenchScene::prepareModel();
  Situation s = BenchScene::fullSituation(mate(10), Vector(34.0, 3.0), 0.0, false,
                                          BenchScene::movingBall(Vector(34.5, 3.0), Vector(0.0, 0.0)));
  place(s, kOpponentGoalie, Vector(51.0, -4.0), Vector(0.1, -0.2), true);
  Player const& goalie = s.goalie(OPPONENT_TEAM);
  Vector const upper = Field::theFlagPositions[17];
  Vector const lower = Field::theFlagPositions[18];
  double chance = 0.0;
  for (auto _ : state) {
    chance = ScoreGoalAnalyzer::calculateScoreGoalProb(Vector(34.5, 3.0), goalie, upper, lower, 20);
    benchmark::DoNotOptimize(chance);
  }
  state.counters["chance"] = chance;
}
BENCHMARK(BM_ScoreGoalProbAgainstMovingGoalie)->Unit(benchmark::kMicrosecond);

// The ball 18 m from the goal, the goalie moving and four opponents in the shooting arc.
void BM_ScoreGoalPass(benchmark::State& state) {
  Situation s = BenchScene::fullSituation(mate(10), Vector(34.0, 3.0), 0.0, false,
                                          BenchScene::movingBall(Vector(34.5, 3.0), Vector(0.0, 0.0)));
  place(s, kOpponentGoalie, Vector(51.0, -4.0), Vector(0.1, -0.2), true);
  place(s, opponent(2), Vector(40.0, 2.0));
  place(s, opponent(3), Vector(44.0, -3.0));
  place(s, opponent(4), Vector(47.0, 5.0));
  place(s, opponent(5), Vector(42.0, 8.0));
  runDeliberatorPass<ScoreGoalAnalyzer>(state, mate(10), s, 0.0, &AnalyzerPool::ScoreGoalProb);
}
BENCHMARK(BM_ScoreGoalPass)->Unit(benchmark::kMicrosecond);

// All ten team mates are candidates; opponents 2 to 11 stand in the lanes to them.
void BM_DirectPassPass(benchmark::State& state) {
  Situation s = BenchScene::fullSituation(mate(7), Vector(0.0, 0.0), 0.0, false,
                                          BenchScene::movingBall(Vector(0.5, 0.0), Vector(0.0, 0.0)));
  place(s, kOpponentGoalie, Vector(50.0, 0.0), Vector(0.0, 0.0), true);
  int number = 2;
  for (Player const& p : std::vector<Player>(s.players.begin(), s.players.end())) {
    if (p.id < 12 || p.id > 22 || p.id == mate(7) || number > 11) continue;
    place(s, opponent(number++), p.pos * 0.7 + Vector(1.0, 1.0));
  }
  runDeliberatorPass<DirectPassAnalyzer>(state, mate(7), s, 52.5, &AnalyzerPool::DirectPassUtility);
}
BENCHMARK(BM_DirectPassPass)->Unit(benchmark::kMicrosecond);

// Four team mates near the goal, all eleven opponents within 40 m.
void BM_AssistPass(benchmark::State& state) {
  Situation s = BenchScene::fullSituation(mate(8), Vector(36.0, 5.0), 0.0, false,
                                          BenchScene::movingBall(Vector(36.5, 5.0), Vector(0.0, 0.0)), 20.0, 50.0);
  Vector const candidates[] = {Vector(40.0, -8.0), Vector(42.0, 12.0), Vector(38.0, 0.0), Vector(33.0, -15.0)};
  int next = 0;
  for (Player const& p : std::vector<Player>(s.players.begin(), s.players.end())) {
    if (p.id < 12 || p.id > 22 || p.id == mate(8)) continue;
    // The other team mates stay back, out of the search.
    place(s, p.id, next < 4 ? candidates[next] : Vector(-10.0 - 5.0 * next, 0.0));
    ++next;
  }
  place(s, kOpponentGoalie, Vector(50.0, 1.0), Vector(0.0, 0.0), true);
  runDeliberatorPass<AssistAnalyzer>(state, mate(8), s, 45.0, &AnalyzerPool::AssistUtility);
  state.counters["opponents"] = opponentsWithin(s, Vector(36.0, 5.0), 40.0);
}
BENCHMARK(BM_AssistPass)->Unit(benchmark::kMicrosecond);

}  // namespace
