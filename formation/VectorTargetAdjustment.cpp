#include "formation/VectorTarget.h"

#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>

namespace {

// Margin kept to the forbidden circle when running around the ball.
double const DETOUR_MARGIN = 0.3;
// Line in front of the other team's penalty area at its goal kick.
double const GOAL_KICK_LINE_X = 35.5;

// The other team's restarts at which it keeps the ball away from us.
bool isCorrectedRestart(PLAY_MODE mode) {
  return (mode >= KICK_OFF_L && mode <= GOAL_KICK_R) || mode == OFFSIDE_L || mode == OFFSIDE_R ||
         (mode >= BACK_PASS_L && mode <= CATCH_FAULT_R);
}

// The point where the line from `from` through `target` meets x = lineX. A line
// parallel to it keeps the target's y.
Vector ontoLineX(Vector const& target, Vector const& from, double lineX) {
  if (!from.isDefined()) return target;
  double const a = SkillGeometry::direction(target - from);
  Math const* math = Math::instance();
  double const tangent = math->sinDeg(a) / math->cosDeg(a);
  double const y = from.y + std::fabs(lineX - from.x) * tangent;
  return Vector(lineX, std::isfinite(y) ? y : target.y);
}

// Outside the forbidden circle of radius r around the ball.
Vector keepDistance(Vector const& target, Vector const& ball, double r) {
  if ((ball - target).length() >= r) return target;
  return ball + SkillGeometry::polar(r + 1.0, SkillGeometry::direction(target - ball));
}

// The tangent point on the circle of r + margin around the ball when the straight
// way from the own player to the target crosses the circle of r.
Vector detourAroundBall(Vector const& target, Vector const& ball, Vector const& myPos, double r) {
  Vector const dB = ball - myPos;
  Vector const dT = target - myPos;
  double const ballDistance = dB.length();
  // Within r + margin of the ball (or on it) there is no tangent point.
  if (!dB.isDefined() || !dT.isDefined() || !(ballDistance >= r + DETOUR_MARGIN) ||
      ballDistance == 0.0)
    return target;
  double const ballDir = SkillGeometry::direction(dB);
  double const delta = SkillGeometry::angleDiff(SkillGeometry::direction(dT), ballDir);
  if (delta == UNDEF_DOUBLE || std::fabs(delta) > 90.0) return target;

  Math const* math = Math::instance();
  double const p = math->sinDeg(std::fabs(delta)) * ballDistance;
  if (!(p < r)) return target;
  double const c = std::sqrt(ballDistance * ballDistance - p * p) - std::sqrt(r * r - p * p);
  if (!(c < dT.length())) return target;
  double const beta = math->asinDeg((r + DETOUR_MARGIN) / ballDistance);
  double const side = delta > 0.0 ? beta : -beta;
  return myPos + SkillGeometry::polar(ballDistance * math->cosDeg(beta), ballDir + side);
}

}  // namespace

Vector VectorTarget::adjustTarget(Vector target, Situation const& situation) const {
  if (situation.initiative == OWN_TEAM || !isCorrectedRestart(situation.playMode)) return target;
  // An undefined point is handed back as it stands.
  if (!target.isDefined()) return target;

  Vector const& ball = situation.ball.pos;
  Vector const& myPos = situation.playerWithId(Configuration::instance()->myId).pos;
  double const r = Configuration::instance()->offside_kick_margin;

  bool const offside = situation.playMode == OFFSIDE_L || situation.playMode == OFFSIDE_R;
  if (offside && ball.isDefined() && ball.x < target.x + 1.0)
    target = ontoLineX(target, myPos, ball.x - 1.0);

  bool const goalKick = situation.playMode == GOAL_KICK_L || situation.playMode == GOAL_KICK_R;
  if (goalKick && target.x > GOAL_KICK_LINE_X) target = ontoLineX(target, myPos, GOAL_KICK_LINE_X);

  if (ball.isDefined()) {
    target = keepDistance(target, ball, r);
    target = detourAroundBall(target, ball, myPos, r);
  }
  return target;
}
