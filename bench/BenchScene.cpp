/*
 * Sets up the global tables and builds complete 22-player situations for the benchmarks. Both
 * situation builders call prepareModel first, which does the setup once per process, while
 * resetModel repeats it on demand. The players and the ball share one full-confidence record
 * stamped with cycle 100, the cycle the situation is created for.
 */
#include "bench/BenchScene.h"

#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"

#include <cmath>
#include <random>

// Later calls return at once, so settings changed in between stay changed; only resetModel
// restores them.
void BenchScene::prepareModel() {
  static bool done = false;
  if (done) return;
  done = true;
  resetModel();
}

void BenchScene::resetModel() {
  Configuration* conf = Configuration::instance();
  conf->setDefaultServerParameters();
  // Set after the defaults, so that loading those cannot overwrite these two values.
  conf->playingSide = 0;
  conf->maxPlayerCount = 22;
  Math::instance();
  Field::init();
  TableData::initTables();
  PlayerTypes::instance()->init();
}

Situation BenchScene::fullSituation(PLAYER_ID me, Vector const& myPos, double myBody, bool goalie, Ball const& ball,
                                    double minX, double maxX) {
  prepareModel();
  std::mt19937 random(17);
  std::uniform_real_distribution<double> x(minX, maxX);
  std::uniform_real_distribution<double> y(-32.0, 32.0);
  std::uniform_real_distribution<double> direction(0.0, 360.0);
  confidence const sure(100, 0.0, 1.0);
  Situation s(100, 100, PLAY_ON);
  for (int k = 0; k < 22; ++k) {
    // Id 11 is left out: k = 10 gives id 10, k = 11 gives id 12.
    PLAYER_ID const id = static_cast<PLAYER_ID>(k < 11 ? k : k + 1);
    bool const own = id == me;
    // The own player draws no random numbers, so choosing another `me` shifts the places of the
    // players after it, even with the same seed.
    Vector const pos = own ? myPos : Vector(x(random), y(random));
    double const body = own ? myBody : direction(random);
    s.setPlayer(Player(id, pos, Vector(0.0, 0.0), body, body, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                       VIEW_HIGH, 4000.0, 1.0, 1.0, own && goalie, sure, sure, sure, sure, sure, sure, sure, sure,
                       true, true));
  }
  s.setBall(ball);
  return s;
}

Situation BenchScene::placedSituation(Vector const (&own)[11], Vector const (&opponents)[11], Ball const& ball,
                                       PLAY_MODE mode) {
  prepareModel();
  confidence const sure(100, 0.0, 1.0);
  Situation s(100, 100, mode);
  for (int k = 0; k < 22; ++k) {
    // The opponents fill k = 0 to 10 and the own team 11 to 21: k = 14 has index 3 and places
    // own[3] as TEAMMATE_1 + 3.
    bool const ours = k >= 11;
    int const index = ours ? k - 11 : k;
    PLAYER_ID const id = static_cast<PLAYER_ID>(ours ? TEAMMATE_1 + index : index);
    Vector const pos = ours ? own[index] : opponents[index];
    Vector const toBall = ball.pos - pos;
    // A player exactly on the ball has no direction to it and gets body angle 0.
    double const body = toBall.length() > 0.0 ? toBall.angle() : 0.0;
    s.setPlayer(Player(id, pos, Vector(0.0, 0.0), body, body, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                       VIEW_HIGH, 4000.0, 1.0, 1.0, index == 0, sure, sure, sure, sure, sure, sure, sure, sure,
                       true, true));
  }
  s.setBall(ball);
  return s;
}

Ball BenchScene::movingBall(Vector const& pos, Vector const& vel) {
  confidence const sure(100, 0.0, 1.0);
  return Ball(pos, vel, sure, sure);
}
