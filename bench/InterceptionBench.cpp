// One deliberator pass of the intercept analyzer on a full 22-player situation, for
// a field player and for the goalie (whose search makes one or two full plans per
// candidate step).
#include "analyzer/AnalyzerPool.h"
#include "analyzer/InterceptAnalyzer.h"
#include "bench/BenchFormation.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

PLAYER_ID const kFieldPlayer = static_cast<PLAYER_ID>(18);
PLAYER_ID const kGoalie = static_cast<PLAYER_ID>(12);

void prepareModel() {
  static bool done = false;
  if (done) return;
  done = true;
  Configuration* conf = Configuration::instance();
  conf->setDefaultServerParameters();
  conf->playingSide = 0;
  conf->maxPlayerCount = 22;
  Math::instance();
  Field::init();
  TableData::initTables();
  PlayerTypes::instance()->init();
}

// 22 players spread over the field between the x bounds; the own player (field player
// or goalie) placed by the caller, everybody seen in cycle 100.
Situation fullSituation(PLAYER_ID me, Vector const& myPos, double myBody, bool goalie, Ball const& ball,
                        double minX = -50.0, double maxX = 50.0) {
  prepareModel();
  std::mt19937 random(17);
  std::uniform_real_distribution<double> x(minX, maxX);
  std::uniform_real_distribution<double> y(-32.0, 32.0);
  std::uniform_real_distribution<double> direction(0.0, 360.0);
  confidence const sure(100, 0.0, 1.0);
  Situation s(100, 100, PLAY_ON);
  for (int k = 0; k < 22; ++k) {
    PLAYER_ID const id = static_cast<PLAYER_ID>(k < 11 ? k : k + 1);
    bool const own = id == me;
    Vector const pos = own ? myPos : Vector(x(random), y(random));
    double const body = own ? myBody : direction(random);
    s.setPlayer(Player(id, pos, Vector(0.0, 0.0), body, body, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                       VIEW_HIGH, 4000.0, 1.0, 1.0, own && goalie, sure, sure, sure, sure, sure, sure, sure, sure,
                       true, true));
  }
  s.setBall(ball);
  return s;
}

Ball movingBall(Vector const& pos, Vector const& vel) {
  confidence const sure(100, 0.0, 1.0);
  return Ball(pos, vel, sure, sure);
}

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
  Situation const s =
      fullSituation(kFieldPlayer, Vector(0.0, 0.0), 30.0, false, movingBall(Vector(-4.0, -6.0), Vector(1.4, 0.9)));
  runDeliberatorPass(state, kFieldPlayer, s);
}
BENCHMARK(BM_InterceptPassFieldPlayer)->Unit(benchmark::kMillisecond);

// A shot at the goal that the goalie meets on its path.
void BM_InterceptPassGoalieShot(benchmark::State& state) {
  Situation const s =
      fullSituation(kGoalie, Vector(-48.0, 0.0), 0.0, true, movingBall(Vector(-30.0, 6.0), Vector(-1.5, -0.3)));
  runDeliberatorPass(state, kGoalie, s);
}
BENCHMARK(BM_InterceptPassGoalieShot)->Unit(benchmark::kMillisecond);

// A long goalie search: the ball far away in the empty half, the goalie facing away
// from it, so every candidate step up to the fastest opponent's costs a normal and a
// backward plan, and the three runs follow.
void BM_InterceptPassGoalieFarBall(benchmark::State& state) {
  Situation const s = fullSituation(kGoalie, Vector(-50.0, 0.0), 180.0, true,
                                    movingBall(Vector(40.0, -30.0), Vector(0.0, 1.0)), -50.0, 0.0);
  runDeliberatorPass(state, kGoalie, s);
}
BENCHMARK(BM_InterceptPassGoalieFarBall)->Unit(benchmark::kMillisecond);

}  // namespace
