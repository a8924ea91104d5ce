/*
 * Works out ball points and plan lengths apart from the intercept searches, so the tests do not
 * measure a search against itself. Ball points come from the distance table, plan lengths from
 * goToTarget on a scene with one player and the ball. reachesBallInTime joins the two by following
 * the plan and letting a free ball roll for the given steps.
 */
#include "tests/analyzer/InterceptTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

Vector InterceptTest::ballAfter(Ball const& ball, int k) {
  double const speed = ball.vel.length();
  // One column per 0.05 of speed: 1.5 gives column 30, and 2.75 or more the last one, 55.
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
  // Copied before planning, because goToTarget changes the scene.
  Situation ballOnly = scene;
  std::vector<Action> const plan = Skill::goToTarget(scene, id, point, margin, staminaReserve(), Skill::NORMAL,
                                                     Skill::UNDEF_TURN_BEHAVIOR, 100.0, 50, UNDEF_DOUBLE,
                                                     UNDEF_DOUBLE, false);
  if (static_cast<int>(plan.size()) > steps) return false;
  // Where the player comes to lie after its plan, and where the free ball is at that step.
  Player const& player = scene.playerWithId(id);
  Vector const settled = player.pos + player.vel;
  // Written as a negated comparison so that a NaN distance counts as not reached.
  if (!(settled.distanceTo(point) <= margin + 0.05)) return false;
  ballOnly.simulate(steps, UNDEF_PLAYER);
  return ballOnly.ball.pos.distanceTo(point) <= 0.1;
}
