/*
 * Times the choice of a neck turn in look-around mode and the value of a formation's vector
 * target, both on the same crowded scene. setUpPlayer() fills the global settings first, since the
 * scene and the objects under test are built on top of them. The target benchmark also loads the
 * real formation file through a temporary folder and is skipped with an error if that fails. The
 * neck benchmark reads no formation file.
 */
#include "analyzer/AnalyzerPool.h"
#include "behavior/Neck.h"
#include "formation/Formation.h"
#include "formation/VectorTarget.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/WorldModel.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

PLAYER_ID const ME = TEAMMATE_7;

// Cuts the path of this source file before its last "/bench/": "/src/x/bench/A.cpp" gives
// "/src/x". The formation is thus looked up in the source tree the program was built from, which
// must still be there at run time.
std::string repositoryRoot() {
  std::string const file = __FILE__;
  return file.substr(0, file.rfind("/bench/"));
}

// The default server parameters come first, so that the values set after them stay in force. Field
// and the player types are initialised last, when the configuration is complete.
void setUpPlayer() {
  Configuration* const conf = Configuration::instance();
  conf->setDefaultServerParameters();
  conf->myId = ME;
  conf->playingSide = 0;
  conf->maxPlayerCount = 22;
  Log::instance()->playerNumber = 7;
  Field::init();
  PlayerTypes::instance()->init();
}

// The shipped formation, read from a private copy that needs no preprocessing.
std::unique_ptr<Formation> shippedFormation() {
  // A writable array, because mkdtemp() replaces the X characters in place. If it fails, nothing
  // has been created yet and there is nothing to clean up.
  char folder[] = "/tmp/kivbench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return nullptr;
  std::string const root = folder;
  mkdir((root + "/pp").c_str(), 0700);
  std::ifstream shipped(repositoryRoot() + "/data/formations/default.xml", std::ios::binary);
  std::ostringstream text;
  text << shipped.rdbuf();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the Formation constructor reads it.
  std::ofstream(root + "/pp/default.xml.pp", std::ios::binary) << text.str();
  // Without a buffer std::cout drops whatever the constructor prints. Setting the old buffer again
  // below also clears the error state this causes.
  std::streambuf* const out = std::cout.rdbuf(nullptr);
  std::unique_ptr<Formation> formation;
  // A thrown C string ends here: formation stays null, the output and the folder are still tidied
  // up, and the caller sees the null pointer.
  try {
    formation.reset(new Formation("default.xml", root, false, false, true));
  } catch (char const*) {
  }
  std::cout.rdbuf(out);
  // The order matters, as rmdir() removes only empty folders: first the file, then "pp", then the
  // root.
  unlink((root + "/pp/default.xml.pp").c_str());
  rmdir((root + "/pp").c_str());
  rmdir(root.c_str());
  return formation;
}

// Only one of the confidences takes the given reliability; the others are fixed at 1.0. OPPONENT_1
// is the only goalie.
Player fieldPlayer(PLAYER_ID id, Vector const& pos, double reliability) {
  confidence const sure(0, 0.1, 1.0);
  confidence const position(0, 0.5, reliability);
  return Player(id, pos, Vector(0.1, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                VIEW_HIGH, 8000.0, 1.0, 1.0, id == OPPONENT_1, sure, sure, position, sure, sure,
                sure, sure, sure, true, true);
}

// 22 players spread over the field with mixed position reliabilities; the own
// player at (35, 5), where every weighting rule of the look-around can apply.
Situation crowdedSituation() {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-50.0, 50.0);
  std::uniform_real_distribution<double> y(-32.0, 32.0);
  std::uniform_real_distribution<double> reliability(0.0, 1.0);
  Situation s(100, 100, PLAY_ON);
  for (int i = 0; i < 11; ++i) {
    PLAYER_ID const mate = static_cast<PLAYER_ID>(TEAMMATE_1 + i);
    // The own player draws neither a position nor a reliability, so its place in the scene does
    // not depend on the seed.
    Vector const matePos = mate == ME ? Vector(35, 5) : Vector(x(random), y(random));
    s.setPlayer(fieldPlayer(mate, matePos, mate == ME ? 1.0 : reliability(random)));
    PLAYER_ID const opponent = static_cast<PLAYER_ID>(OPPONENT_1 + i);
    // The first opponent, the goalie, stands at x = 50. With the ball at (40, -3), about 9.4 from
    // the own player, the scene plays out near that end of the field.
    Vector const opponentPos = i == 0 ? Vector(50, 1) : Vector(x(random), y(random));
    s.setPlayer(fieldPlayer(opponent, opponentPos, reliability(random)));
  }
  s.setBall(
      Ball(Vector(40, -3), Vector(0.5, 0.2), confidence(100, 0.1, 0.9), confidence(100, 0.1, 0.9)));
  return s;
}

void BM_TurnNeckLookAround(benchmark::State& state) {
  setUpPlayer();
  AnalyzerPool pool;
  WorldModel model;
  // Pushed last, so this situation is the newest one in the history.
  model.history.push_back(crowdedSituation());
  alignas(64) static unsigned char standIn[sizeof(Formation)];
  Neck neck(model, *reinterpret_cast<Formation const*>(standIn), pool);
  Action const body(DASH, 100, 80.0);
  for (auto _ : state) {
    neck.setNeckBehavior(Neck::LOOK_AROUND, Neck::CENTER, 10.0);
    benchmark::DoNotOptimize(neck.turnNeckAction(body));
  }
}
BENCHMARK(BM_TurnNeckLookAround);

void BM_PointTargetValue(benchmark::State& state) {
  setUpPlayer();
  std::unique_ptr<Formation> formation = shippedFormation();
  if (!formation) {
    state.SkipWithError("default.xml unreadable");
    return;
  }
  AnalyzerPool pool;
  // The two analyzer results are set by hand. The open position at x = 30 lies 8 short of the
  // offside line at 38.
  pool.OffensiveOpenPosition = Vector(30, 8);
  pool.OffsideX = 38.0;
  Situation s = crowdedSituation();
  // The benchmark argument picks both the target and a play mode to match: the free kick target is
  // valued during FREE_KICK_L, the other one in open play.
  s.setPlayMode(state.range(0) == VectorTargetId::OUR_FREEKICK_OPEN_POSITIONING ? FREE_KICK_L
                                                                                : PLAY_ON);
  // The pool and the formation are declared earlier, so they are destroyed after the target built
  // from them.
  VectorTarget const target(pool, *formation,
                            static_cast<VectorTargetId::TargetIdEnum>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(target.getValue(s));
}
BENCHMARK(BM_PointTargetValue)
    ->Arg(VectorTargetId::OFFENSIVE_OPEN_POSITIONING)
    ->Arg(VectorTargetId::OUR_FREEKICK_OPEN_POSITIONING);

}  // namespace
