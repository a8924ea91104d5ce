#include "tests/analyzer/InterceptTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

void InterceptTest::SetUp() {
  Log::instance()->playerNumber = 7;
  conf = Configuration::instance();
  conf->myId = FORWARD;
  conf->playingSide = 0;
  conf->maxPlayerCount = 22;
  Math::instance();
  types = PlayerTypes::instance();
  TableData::initTables();
}

Player InterceptTest::makePlayer(PLAYER_ID id, Vector const& pos, double bodyDir, Vector const& vel, double stamina) {
  confidence const sure(TIME, 0.0, 1.0);
  return Player(id, pos, vel, bodyDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, stamina, 1.0,
                1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
}

Ball InterceptTest::makeBall(Vector const& pos, Vector const& vel, double velReliability) {
  return Ball(pos, vel, confidence(TIME, 0.0, 1.0), confidence(TIME, 0.0, velReliability));
}

Situation InterceptTest::situationWith(Player const& me, Ball const& ball, PLAY_MODE mode) const {
  Situation s(TIME, TIME, mode);
  s.setPlayer(me);
  s.setBall(ball);
  return s;
}

Vector InterceptTest::ballAfter(Ball const& ball, int k) {
  double const speed = ball.vel.length();
  int column = static_cast<int>(std::lrint(speed * 20.0));
  column = std::max(0, std::min(column, 55));
  int const row = std::max(0, std::min(k, 99));
  double const dist = TableData::ballDistTable[row][column];
  double const direction = std::atan2(ball.vel.y, ball.vel.x);
  return Vector(ball.pos.x + dist * std::cos(direction), ball.pos.y + dist * std::sin(direction));
}

int InterceptTest::planLength(Situation const& s, PLAYER_ID id, Vector const& target, double margin,
                              double staminaLimit, Skill::GOTO_BEHAVIOR behavior) {
  Situation scene(0, s.time, s.playMode);
  scene.setPlayer(s.playerWithId(id));
  scene.setBall(s.ball);
  return static_cast<int>(Skill::goToTarget(scene, id, target, margin, staminaLimit, behavior,
                                            Skill::UNDEF_TURN_BEHAVIOR, 100.0, 50, UNDEF_DOUBLE, UNDEF_DOUBLE, false)
                              .size());
}

bool InterceptTest::reachesBallInTime(Situation const& s, PLAYER_ID id, Vector const& point, double margin,
                                      int steps) {
  Situation scene(0, s.time, s.playMode);
  scene.setPlayer(s.playerWithId(id));
  scene.setBall(s.ball);
  Situation ballOnly = scene;
  std::vector<Action> const plan = Skill::goToTarget(scene, id, point, margin, staminaReserve(), Skill::NORMAL,
                                                     Skill::UNDEF_TURN_BEHAVIOR, 100.0, 50, UNDEF_DOUBLE,
                                                     UNDEF_DOUBLE, false);
  if (static_cast<int>(plan.size()) > steps) return false;
  // Where the player comes to lie after its plan, and where the free ball is at that step.
  Player const& player = scene.playerWithId(id);
  Vector const settled = player.pos + player.vel;
  if (!(settled.distanceTo(point) <= margin + 0.05)) return false;
  ballOnly.simulate(steps, UNDEF_PLAYER);
  return ballOnly.ball.pos.distanceTo(point) <= 0.1;
}

std::unique_ptr<InterceptAnalyzer> InterceptTest::makeAnalyzer() {
  return std::unique_ptr<InterceptAnalyzer>(new InterceptAnalyzer(pool, formation, worldModel));
}
