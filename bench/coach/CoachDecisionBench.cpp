// The coach's own work per cycle besides the see path: the opponent type
// inference, the say decision with a 22-player situation message, and one
// attempt of the substitution search.
#include "coach/Coach.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Substitute.h"
#include "coach/WorldModel.h"

#include <benchmark/benchmark.h>

#include <list>

namespace {

// Types that differ the way the server's do, so that scores differ.
void prepareTypes() {
  globalPlayerTypes.init();
  for (int type = 1; type < PlayerTypes::TYPE_COUNT; ++type) {
    globalPlayerTypes.player_speed_max[type] = 1.05 + 0.01 * type;
    globalPlayerTypes.player_decay[type] = 0.4 + 0.005 * type;
    globalPlayerTypes.kickable_margin[type] = 0.7 + 0.01 * (type % 5);
    globalPlayerTypes.stamina_inc_max[type] = 45 + type;
    globalPlayerTypes.calculateDependentParameters(type);
  }
}

// Every player of both teams on the field, 4 m apart, in the newest situation.
void placeWholeField(double shift) {
  std::list<Player>& players = globalWorldModel.situation(0)->players;
  players.clear();
  for (int number = 1; number <= 11; ++number) {
    for (int team = 0; team < 2; ++team) {
      PLAYER_ID const id = static_cast<PLAYER_ID>(team == 0 ? number + 11 : number - 1);
      Vector const position(-44.0 + 4.0 * number + shift, team == 0 ? 10.0 : -10.0);
      players.emplace_back(id, position, Vector(0.2, 0.0), 0.0, 0.0, pointToStruct{2, 0.0, Vector(), 20},
                           UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 4000.0, 1.0, 1.0, number == 1);
    }
  }
  globalWorldModel.situation(0)->ball = Ball(Vector(1.0, 30.0), Vector(0.0, 0.0));
}

void startWorldModel() {
  globalConf = Configuration();
  globalConf.playingSide = 0;
  globalConf.host = "127.0.0.1";
  globalWorldModel = WorldModel();
  prepareTypes();
  globalWorldModel.init();
}

void BM_AnalysePlayerTypes(benchmark::State& state) {
  startWorldModel();
  globalWorldModel.history.back().playMode = PLAY_ON;
  placeWholeField(0.0);
  globalWorldModel.history.push_back(globalWorldModel.history.back());
  placeWholeField(0.5);  // everybody moved 0.5 and goes on at 0.2
  globalWorldModel.cyclesSinceRefereeMessage = 10;
  for (auto _ : state) globalWorldModel.analysePlayerTypes();
}
BENCHMARK(BM_AnalysePlayerTypes);

void BM_SayAllPlayersBeforeKickOff(benchmark::State& state) {
  startWorldModel();
  placeWholeField(0.0);
  Coach coach(globalConf);
  for (auto _ : state) {
    coach.sayQueue.clear();
    benchmark::DoNotOptimize(coach.say());
  }
}
BENCHMARK(BM_SayAllPlayersBeforeKickOff);

// One attempt: a shuffle of the 16 types with rand() and the score of the first ten.
void BM_SubstitutionSearchAttempt(benchmark::State& state) {
  startWorldModel();
  Substitute substitute;
  Substitute::Search search{};
  substitute.startSearch(search);
  for (auto _ : state) benchmark::DoNotOptimize(substitute.attempt(search));
  state.counters["gain"] = search.bestScore / search.referenceScore;
}
BENCHMARK(BM_SubstitutionSearchAttempt);

}  // namespace
