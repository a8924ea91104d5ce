// Conditions that plan with the skills inside result(), which the behaviour engine
// may call several times per cycle: catchPossible through its approach test and
// turnedTo counting the turns to its target; cheap conditions for reference.
#include "analyzer/AnalyzerPool.h"
#include "behavior/Condition.h"
#include "behavior/ConditionFactory.h"
#include "bench/BenchFormation.h"
#include "bench/BenchScene.h"
#include "formation/VectorTarget.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Situation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

PLAYER_ID const kGoalie = TEAMMATE_1;
PLAYER_ID const kFieldPlayer = static_cast<PLAYER_ID>(18);

void prepareModel(PLAYER_ID me) {
  BenchScene::resetModel();
  Configuration::instance()->myId = me;
  Log::instance()->playerNumber = me - 11;
}

// 22 players spread over the field, everybody seen in cycle 100; the own player
// (goalie or field player) where the caller puts it.
Situation fullSituation(PLAYER_ID me, Vector const& myPos, double myBody, Vector const& ballPos,
                        Vector const& ballVel) {
  std::mt19937 random(23);
  std::uniform_real_distribution<double> x(-30.0, 50.0);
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
                       VIEW_HIGH, 4000.0, 1.0, 1.0, id == kGoalie || id == OPPONENT_1, sure, sure, sure, sure,
                       sure, sure, sure, sure, true, true));
  }
  s.setBall(Ball(ballPos, ballVel, sure, sure));
  return s;
}

std::unique_ptr<Condition> condition(std::string const& type, AnalyzerPool& pool) {
  return std::unique_ptr<Condition>(ConditionFactory::instance()->createCondition(type, pool, benchShippedFormation()));
}

void evaluate(benchmark::State& state, Condition& condition, Situation const& situation) {
  bool result = false;
  for (auto _ : state) {
    result = condition.result(situation);
    benchmark::DoNotOptimize(result);
  }
  state.counters["result"] = result;
}

// The ball 1.25 m from the goalie, between the safe and the full catch radius, and
// running off: the approach plans two dashes.
void BM_CatchPossibleApproachTwoCommands(benchmark::State& state) {
  prepareModel(kGoalie);
  AnalyzerPool pool;
  auto catchPossible = condition("catchPossible", pool);
  Situation const situation = fullSituation(kGoalie, Vector(-50.0, 0.0), 0.0, Vector(-48.75, 0.0), Vector(1.0, 0.0));
  evaluate(state, *catchPossible, situation);
}
BENCHMARK(BM_CatchPossibleApproachTwoCommands);

// A resting ball: one dash, then the nearest opponent decides.
void BM_CatchPossibleApproachOneCommand(benchmark::State& state) {
  prepareModel(kGoalie);
  AnalyzerPool pool;
  auto catchPossible = condition("catchPossible", pool);
  Situation const situation = fullSituation(kGoalie, Vector(-50.0, 0.0), 0.0, Vector(-48.75, 0.0), Vector(0.0, 0.0));
  evaluate(state, *catchPossible, situation);
}
BENCHMARK(BM_CatchPossibleApproachOneCommand);

// Turning from 90° to a target at 0°: the turn is planned on a copy of the situation.
void BM_TurnedToInSteps(benchmark::State& state) {
  prepareModel(kFieldPlayer);
  AnalyzerPool pool;
  auto turnedTo = condition("turnedTo", pool);
  turnedTo->setParameter("inSteps", "1");
  turnedTo->setParameter("turnBehavior", "SMART");
  VectorTarget target(pool, benchShippedFormation(), Vector(20.0, 0.0));
  turnedTo->setTarget(&target);
  Situation const situation = fullSituation(kFieldPlayer, Vector(0.0, 0.0), 90.0, Vector(5.0, 5.0), Vector());
  evaluate(state, *turnedTo, situation);
}
BENCHMARK(BM_TurnedToInSteps);

void BM_TurnedToAngle(benchmark::State& state) {
  prepareModel(kFieldPlayer);
  AnalyzerPool pool;
  auto turnedTo = condition("turnedTo", pool);
  VectorTarget target(pool, benchShippedFormation(), Vector(20.0, 0.0));
  turnedTo->setTarget(&target);
  Situation const situation = fullSituation(kFieldPlayer, Vector(0.0, 0.0), 90.0, Vector(5.0, 5.0), Vector());
  evaluate(state, *turnedTo, situation);
}
BENCHMARK(BM_TurnedToAngle);

// Reference: a condition that only reads the own player.
void BM_StaminaReference(benchmark::State& state) {
  prepareModel(kFieldPlayer);
  AnalyzerPool pool;
  auto stamina = condition("stamina", pool);
  Situation const situation = fullSituation(kFieldPlayer, Vector(0.0, 0.0), 90.0, Vector(5.0, 5.0), Vector());
  evaluate(state, *stamina, situation);
}
BENCHMARK(BM_StaminaReference);

}  // namespace
