#include "plugins/actlets/DribbleRLOption.h"

#include "BenchFormation.h"
#include "BenchScene.h"
#include "analyzer/AnalyzerPool.h"
#include "behavior/Neck.h"
#include "player/Configuration.h"
#include "plugins/learning/RLInterface.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

PLAYER_ID const kDribbler = static_cast<PLAYER_ID>(19);
PLAYER_ID const kHeteroDribbler = static_cast<PLAYER_ID>(20);

// A heterogeneous type as the server sends it (recorded from rcssserver 19).
char const* const kType3 =
    "(player_type (id 3)(player_speed_max 1.05)(stamina_inc_max 50.4433)(player_decay 0.493502)"
    "(inertia_moment 7.33754)(dash_power_rate 0.00509279)(player_size 0.3)(kickable_margin 0.770505)"
    "(kick_rand 0.170505)(extra_stamina 57.175)(effort_max 0.9713)(effort_min 0.5713))";

// The server's defaults, #9 of the standard type and #10 of type 3, and the
// learned-dribbling files the build ships in <build>/data/learning.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  BenchScene::resetModel();
  PlayerTypes* types = PlayerTypes::instance();
  types->parsePlayerTypeMessage(kType3);
  types->typeOfSlot[kHeteroDribbler - 12] = 3;
  setenv("LEARNING_DIR", KIV_LEARNING_DATA_DIR, 1);
  RLInterface::instance()->init();
}

// The dribbler with the ball in front, 21 others spread over the field.
Situation dribbleSituation(PLAYER_ID me) {
  confidence const sure(100, 0.0, 1.0);
  Situation s(100, 100, PLAY_ON);
  for (int k = 0; k < 22; ++k) {
    PLAYER_ID const id = static_cast<PLAYER_ID>(k < 11 ? k : k + 1);
    Vector const pos = id == me ? Vector(0.0, 0.0) : Vector(-45.0 + 4.5 * k, k % 2 == 0 ? 20.0 : -20.0);
    s.setPlayer(Player(id, pos, Vector(0.1, 0.0), 10.0, 10.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                       VIEW_HIGH, 4000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, false,
                       false));
  }
  s.setBall(Ball(Vector(0.7, 0.2), Vector(0.5, 0.05), sure, sure));
  return s;
}

// One cycle of the learned dribble, per skill: 0 slow standard, 1 fast standard, 2 heterogeneous fast.
void BM_DribbleRLExecute(benchmark::State& state) {
  prepare();
  char const* const types[] = {"RL_STD_SLOW", "RL_STD_FAST", "RL_HETERO_FAST"};
  int const slot = static_cast<int>(state.range(0));
  PLAYER_ID const me = slot == 2 ? kHeteroDribbler : kDribbler;
  Configuration::instance()->myId = me;
  AnalyzerPool pool;
  WorldModel worldModel;
  Neck neck(worldModel, benchShippedFormation(), pool);
  DribbleRLOption option("dribble", pool, benchShippedFormation());
  option.setParameter("dribbleType", types[slot]);
  Situation const s = dribbleSituation(me);
  for (auto _ : state) benchmark::DoNotOptimize(option.execute(s, neck));
  state.SetLabel(types[slot]);
}
BENCHMARK(BM_DribbleRLExecute)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
