/*
 * Computes points on the pitch for the different kinds of VectorTarget, with x growing from the
 * own goal at -52.5 to the opponents' goal at 52.5. The methods are const and independent of each
 * other: they read the Situation, take set-piece places from the formation, and use marking,
 * passing and obstruction values from the pool, which must be filled beforehand. The members id,
 * markType, markAllocation and markLength choose between variants. The opponent free kick and
 * marking results also pass through adjustTarget; the others are returned without it.
 */
#include "formation/VectorTarget.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <string>

namespace {

typedef VectorTargetId Id;

double const OPPONENT_GOAL_X = 52.5;
Vector const OWN_GOAL(-52.5, 0.0);

PLAYER_ID myId() { return Configuration::instance()->myId; }

Vector polar(double length, double direction) { return SkillGeometry::polar(length, direction); }
double direction(Vector const& v) { return SkillGeometry::direction(v); }
Vector sum(Vector const& a, Vector const& b) { return SkillGeometry::sum(a, b); }

double clamp(double v, double lo, double hi) {
  if (v > hi) return hi;
  if (v < lo) return lo;
  return v;
}

// Relies on the eleven ids being consecutive. Ids outside the range, such as UNDEF_PLAYER, make
// the callers use a fallback point instead of looking up a player.
bool isKnownTeammate(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= TEAMMATE_11; }
bool isKnownOpponent(PLAYER_ID id) { return id >= OPPONENT_1 && id <= OPPONENT_11; }

bool hasRole(RoleType const& role, RoleType::RoleTypeEnum type, RoleType::RoleTypeSideEnum side) {
  return role.type == type && role.side == side;
}

bool isWinger(RoleType const& role, RoleType::RoleTypeSideEnum side) {
  return hasRole(role, RoleType::MIDFIELDER, side) && role.pos == RoleType::WINGER;
}

// The kick-in place of a winger or forward: `near` is the side of the ball's touch
// line, `far` the other one, `toward` +1 or -1 away from the ball's touch line.
Vector kickInPlace(Vector const& s, Vector const& ball, RoleType const& role,
                   RoleType::RoleTypeSideEnum near, RoleType::RoleTypeSideEnum far, double toward) {
  // The far winger follows the ball's x within its limits, while the far forward below keeps its
  // strategic x less 2.
  if (isWinger(role, far)) return Vector(clamp(ball.x, -36.0, 44.0), ball.y + toward * 10.0);
  if (hasRole(role, RoleType::FORWARD, far))
    return Vector(clamp(s.x - 2.0, -15.0, 50.0), ball.y + toward * 20.0);
  // Players on the ball's side leave their strategic place only from x = 30 onwards, and then stay
  // 8 behind the ball. With the ball at (40, 34) and toward -1, the near forward gets (32, 14) and
  // the near winger (32, 24).
  if (hasRole(role, RoleType::FORWARD, near) && ball.x >= 30.0)
    return Vector(clamp(ball.x - 8.0, -15.0, 50.0), ball.y + toward * 20.0);
  if (isWinger(role, near) && ball.x >= 30.0)
    return Vector(clamp(ball.x - 8.0, -36.0, 44.0), ball.y + toward * 10.0);
  return s;
}

}  // namespace

Vector VectorTarget::behindBall(Situation const& situation) const {
  Vector const& ball = situation.ball.pos;
  if (!ball.isDefined()) return Vector();
  double const dy = ball.y > 30.0 ? 5.0 : (ball.y < -30.0 ? -5.0 : 0.0);
  // Has an effect only when dy is not zero. A ball at (51, 32) gives the direction of (5, 5), a
  // diagonal out over the corner, while a ball at (51, 0) still uses the line from (41, 0).
  double const dx = ball.x >= 50.0 ? 5.0 : 0.0;
  // Away from (41, 0), or towards the touch line (and the goal line) near a side.
  Vector const away = dy == 0.0 ? ball - Vector(41.0, 0.0) : Vector(dx, dy);
  double distance = 3.0;
  if (id == Id::BEHIND_BALL) {
    distance = Configuration::instance()->ball_size +
               PlayerTypes::instance()->paramOfPlayer(PlayerTypes::PLAYER_SIZE, myId());
  }
  return sum(ball, polar(distance, direction(away)));
}

Vector VectorTarget::ownKickInOpenPosition(Situation const& situation) const {
  Vector const& ball = situation.ball.pos;
  // Passes the opponents' goal line where the indirect free kick methods pass the offside line.
  Vector s = formation.getStrategicPosition(myId(), ball, OPPONENT_GOAL_X, false,
                                            Formation::KICK_IN_POSITIONING_OUR_SP);
  RoleType const& role = formation.getRoleType(myId());
  // A positive y is the left side, so LEFT is the near side here. A ball at exactly y = 0 is
  // handled as one on the right.
  if (ball.y > 0.0) {
    s = kickInPlace(s, ball, role, RoleType::LEFT, RoleType::RIGHT, -1.0);
  } else {
    s = kickInPlace(s, ball, role, RoleType::RIGHT, RoleType::LEFT, 1.0);
  }
  // Tested after kickInPlace, because that may have moved s across the offside line. Beyond the
  // line the search for an open position is narrower.
  double const radius = s.x > pool.OffsideX ? 3.0 : 5.0;
  return formation.getOpenPassingPosition(situation, s, ball, radius, radius, OPPONENT_GOAL_X);
}

Vector VectorTarget::opponentFreeKickPosition(Situation const& situation) const {
  Vector const& ball = situation.ball.pos;
  Vector const s = formation.getStrategicPosition(myId(), ball, OPPONENT_GOAL_X, false,
                                                  Formation::FREEKICK_POSITIONING_OPP_SP);
  // A place on or past the offside line is replaced by one 5 behind the ball, with y kept.
  double const x = s.x < situation.offsideLineX(OPPONENT_TEAM) ? s.x : ball.x - 5.0;
  return adjustTarget(Vector(x, s.y), situation);
}

Vector VectorTarget::ourIndirectFreeKickPosition(Situation const& situation) const {
  Vector const& ball = situation.ball.pos;
  Vector const s =
      formation.getStrategicPosition(myId(), ball, situation.offsideLineX(OPPONENT_TEAM), true,
                                     Formation::INDIRECT_FREEKICK_POSITIONING_OUR_SP);
  // Keeps the player behind the ball: with the ball at x = 30, a place at 35 becomes 29, while one
  // at 29.5 stays.
  double const x = s.x < ball.x ? s.x : ball.x - 1.0;
  double const myDistance = (ball - situation.playerWithId(myId()).pos).length();
  double y = s.y;
  // Near the ball, y is taken from the ball instead of the formation; the sign of s.y, not of
  // ball.y, picks the side.
  if (myDistance != UNDEF_DOUBLE && myDistance < 20.1) y = s.y > 0.0 ? ball.y + 5.0 : ball.y - 5.1;
  return Vector(x, y);
}

Vector VectorTarget::opponentIndirectFreeKickPosition(Situation const& situation) const {
  Vector const& ball = situation.ball.pos;
  Vector s = formation.getStrategicPosition(myId(), ball, situation.offsideLineX(OPPONENT_TEAM),
                                            true, Formation::INDIRECT_FREEKICK_POSITIONING_OPP_SP);
  double const distance = (s - ball).length();
  if (distance != UNDEF_DOUBLE && distance < 7.0 && s.x > -52.0) {
    // On the ball itself there is no line from the ball: step back towards the own goal.
    Vector const away = distance > 0.0 ? (ball - s) / distance : Vector(1.0, 0.0);
    // Moves s a further 7 along the line from the ball, not to a distance of 7. Ball (-30, 0) and
    // s (-33, 0) give (-40, 0), which is 10 away.
    s = s - away * 7.0;
  }
  // Comes after the step back, which can itself move s into this strip before the own goal. A
  // place at y = 0 goes to -9.5.
  if (std::fabs(s.y) < 9.5 && s.x > -52.5 && s.x < -47.0) s.y = s.y > 0.0 ? 9.5 : -9.5;
  return s;
}

Vector VectorTarget::directPassPosition(Situation const& situation) const {
  PLAYER_ID const receiverId = pool.DirectPassReceiver;
  if (!isKnownTeammate(receiverId)) return pool.DirectPassTarget;
  Player const& receiver = situation.playerWithId(receiverId);
  Vector p = receiver.pos;
  double const speed = receiver.vel.length();
  if (situation.playMode == PLAY_ON && receiver.velConf.reliability >= 0.8 &&
      speed != UNDEF_DOUBLE && speed > 0.2) {
    double const dt = static_cast<double>(situation.time) - receiver.posConf.time;
    // A length along the running direction, not a number of cycles. Position data one cycle old
    // gives 3, so with a velocity of (0.4, 0) the target lies 3.4 ahead; older data adds no more.
    double const lead = clamp(dt + 2.0, 1.0, 3.0);
    p = sum(sum(p, receiver.vel), polar(lead, direction(receiver.vel)));
  }
  return p;
}

Vector VectorTarget::markingPoint(Situation const& situation) const {
  Vector p = situation.playerWithId(myId()).pos;
  Vector v(0.0, 0.0);
  PLAYER_ID opponent = UNDEF_PLAYER;
  bool blockRead = true;
  switch (markAllocation) {
    case DYNAMIC:
      opponent = pool.DynamicMarkOpponent;
      p = pool.DynamicMarkOpponentPos;
      v = pool.DynamicMarkOpponentVel;
      break;
    case DYNAMIC_DOUBLE:
      opponent = pool.DoubleMarkOpponent;
      p = pool.DoubleMarkOpponentPos;
      v = pool.DoubleMarkOpponentVel;
      break;
    case DYNAMIC_STANDARD:
      opponent = pool.StandardMarkOpponent;
      p = pool.StandardMarkOpponentPos;
      v = pool.StandardMarkOpponentVel;
      break;
    // The own position with zero velocity remains as the base point, and the offset is still
    // applied to it.
    default:
      logError("getValue", "unknown MarkAllocationType " + std::to_string(markAllocation));
      blockRead = false;
  }
  // UNDEF_PLAYER keeps the pool's position and velocity, UNKNOWN_OPPONENT keeps only the position,
  // and an identified opponent takes both from the situation.
  if (blockRead && opponent != UNDEF_PLAYER) {
    if (opponent == UNKNOWN_OPPONENT) {
      v = Vector(0.0, 0.0);
    } else {
      Player const& o = situation.playerWithId(opponent);
      p = o.pos;
      v = o.vel;
      if (o.velConf.reliability > 0.85) {
        double const decay =
            PlayerTypes::instance()->paramOfPlayer(PlayerTypes::PLAYER_DECAY, o.id);
        // Dividing by the decay restores the speed before it decayed: 0.2 with a decay of 0.4
        // becomes 0.5. Less reliable velocities are used unscaled.
        v = SkillGeometry::scaled(o.vel, 1.0 / decay);
      }
    }
  }

  Vector offset;
  // Both directions start from p before v is added, so the offset does not take the opponent's
  // movement into account.
  double const dirToBall = direction(situation.ball.pos - p);
  double const dirToGoal = direction(OWN_GOAL - p);
  switch (markType) {
    case BALL:
      // A negative markLength means that the length comes from the pool; the other mark types with
      // a length do the same.
      offset = polar(markLength >= 0.0 ? markLength : pool.MarkBallLength, dirToBall);
      break;
    case OPPONENT:
      offset = Vector(0.0, 0.0);
      break;
    case GOAL:
      offset = polar(markLength >= 0.0 ? markLength : pool.MarkGoalLength, dirToGoal);
      break;
    case PASS:
      offset = polar(markLength >= 0.0 ? markLength : pool.MarkPassLength,
                     direction(pool.NextPassPosition - p));
      break;
    case BISECTOR: {
      double const half = SkillGeometry::angleDiff(dirToBall, dirToGoal);
      if (half != UNDEF_DOUBLE) {
        // Turns from the goal direction halfway to the ball direction: a goal direction of 100 and
        // a difference of 40 give 120.
        offset =
            polar(markLength >= 0.0 ? markLength : pool.MarkBisectorLength, dirToGoal + half / 2.0);
      }
      break;
    }
    default:
      logError("getValue", "unknown MarkType" + std::to_string(markType));
  }
  return adjustTarget(sum(sum(p, v), offset), situation);
}

Vector VectorTarget::obstructionPosition(Situation const& situation) const {
  PLAYER_ID const opponent = pool.ObstructionOpponent;
  if (!isKnownOpponent(opponent)) return pool.ObstructionPosition;
  Player const& x = situation.playerWithId(opponent);
  // With a reliable velocity the point is two velocity vectors ahead; otherwise it is 1 away from
  // the opponent, towards the ball's next position.
  if (x.velConf.reliability >= 0.9) return sum(x.pos, SkillGeometry::scaled(x.vel, 2.0));
  Vector const nextBall = sum(situation.ball.pos, situation.ball.vel);
  return sum(x.pos, polar(1.0, direction(nextBall - x.pos)));
}

Vector VectorTarget::cheeringPosition(Situation const& situation) const {
  int const t = situation.simStep - situation.lastPlayModeChange;
  if (id == Id::CHEERING_ANGRY) return formation.getCheeringPosition10(myId(), t);
  // The remainder of a negative number is negative in C++, so 3 is added before the second
  // remainder: -1 becomes 2, and 4 becomes 1.
  switch ((situation.score(OWN_TEAM) % 3 + 3) % 3) {
    case 1:
      return formation.getCheeringPosition1(myId(), t);
    case 2:
      return formation.getCheeringPosition3(myId(), t);
    default:
      return formation.getCheeringPosition4(myId(), t);
  }
}

Vector VectorTarget::specialPlayerPosition(Situation const& situation) const {
  PLAYER_ID player = UNDEF_PLAYER;
  bool left = true;
  bool advanced = false;
  switch (id) {
    case Id::LEFT_FORWARD:
      player = formation.leftForwardId;
      break;
    case Id::RIGHT_FORWARD:
      player = formation.rightForwardId;
      left = false;
      break;
    case Id::LEFT_WING_MIDFIELDER:
      player = formation.leftWingMidfielderId;
      break;
    case Id::LEFT_WING_MIDFIELDER_ADVANCED:
      player = formation.leftWingMidfielderId;
      advanced = true;
      break;
    case Id::RIGHT_WING_MIDFIELDER:
      player = formation.rightWingMidfielderId;
      left = false;
      break;
    case Id::RIGHT_WING_MIDFIELDER_ADVANCED:
      player = formation.rightWingMidfielderId;
      left = false;
      advanced = true;
      break;
    case Id::LEFT_DEF_MIDFIELDER:
      player = formation.leftDefensiveMidfielderId;
      break;
    // Every id without a case of its own is treated as the right defensive midfielder.
    default:
      player = formation.rightDefensiveMidfielderId;
      left = false;
      break;
  }
  // Without a known player the target is the end of the halfway line on that player's side, and
  // advanced is ignored.
  if (!isKnownTeammate(player)) return Vector(0.0, left ? 34.0 : -34.0);
  Vector const& pos = situation.playerWithId(player).pos;
  return advanced ? sum(pos, Vector(2.0, 0.0)) : pos;
}

Vector VectorTarget::opponentNextPosition(Situation const& situation) const {
  Player const& next = situation.nearestPlayer(OPPONENT_TEAM);
  double const decay = PlayerTypes::instance()->paramOfPlayer(PlayerTypes::PLAYER_DECAY, next.id);
  // Undoes one decay step as markingPoint does, but without testing the reliability of the
  // velocity.
  return sum(next.pos, SkillGeometry::scaled(next.vel, 1.0 / decay));
}
