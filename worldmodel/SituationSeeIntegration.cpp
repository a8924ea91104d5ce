/*
 * Builds a situation from one see message, with confidences that say how far each value can be
 * relied on. modelOfSelf has to run first: it fixes the own face direction, position and velocity
 * and puts the own player into the list. addSeenObjects then looks that player up and uses it as
 * the origin for the ball and all seen players, so an error in the own pose carries over to them.
 * Values the message does not give are filled in with reliability 0 or taken from the model, which
 * lets a later merge prefer better modelled ones.
 */
#include "worldmodel/Situation.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

// A see message turned into a situation of its own: the own player localised from
// flags and lines, the seen ball and the seen players in field coordinates.

namespace {

constexpr double PI = 3.141592653589793;
constexpr double SQRT2 = 1.4142135623730951;
// Only decides whether a ball position is reported; the position is used either way.
constexpr double FIELD_SANITY_BOUND = 100.0;
constexpr double UNSEEN_POS_DEVIATION = 50.0;
constexpr double UNSEEN_DIR_DEVIATION = 180.0;
constexpr double LOW_STAMINA_SIGNAL = 1350.0;
constexpr double HIGH_STAMINA_SIGNAL = 1750.0;

Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

// base + polar(length, direction); undefined when any part is.
Vector offsetFrom(Vector const& base, double length, double direction) {
  if (!base.isDefined() || length == UNDEF_DOUBLE || direction == UNDEF_DOUBLE) return Vector();
  return base + polar(length, direction);
}

// The server's angles are clockwise: negated, and beyond half a degree moved half a
// degree further from zero.
double fromServerAngle(double value) {
  // The undefined value has to pass unchanged, as negating it would hide it from later tests.
  // Examples: 10 becomes -10.5, -20 becomes 20.5, and 0.3 becomes -0.3.
  if (value == UNDEF_DOUBLE) return value;
  double const v = -value;
  if (v > 0.5) return v + 0.5;
  if (v < -0.5) return v - 0.5;
  return v;
}

// normalizeAngle(a - b) for the players' angles; undefined when either is.
double globalDirection(double faceDir, double seenDirection) {
  if (faceDir == UNDEF_DOUBLE || seenDirection == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  // Subtracting does the change from clockwise angles: face 30 and seen 40 give -10, normalized to
  // 350.
  return normalizeAngle(faceDir - seenDirection);
}

double clampedReliability(double value) {
  if (std::isnan(value)) return 0.0;
  return std::min(1.0, std::max(0.0, value));
}

// 1 / divisor as a reliability; a zero divisor gives 0.
double inverseReliability(double divisor) {
  // Divisors between 0 and 1 are capped at full reliability, 4 gives 0.25, and negative ones give
  // 0.
  if (divisor == 0.0 || std::isnan(divisor)) return 0.0;
  return clampedReliability(1.0 / divisor);
}

double positionDeviation(Vector const& pos, Vector const& from) {
  double const r = pos.isDefined() && from.isDefined() ? pos.distanceTo(from) : UNDEF_DOUBLE;
  // Grows with distance: 1.05 at a distance of 20. An undefined distance gives half the undefined
  // value, a very large deviation that still does not read as undefined.
  return r == UNDEF_DOUBLE ? UNDEF_DOUBLE / 2.0 : 0.05 * r + 0.05;
}

// Velocity of a seen object relative to the observer, from its distance and direction
// changes. Works in the server's frame; r = 0 gives values that are not numbers.
struct ChangeRule {
  ChangeRule(Vector const& offset, double distChange, double dirChange) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    r = offset.isDefined() ? offset.length() : UNDEF_DOUBLE;
    if (r == UNDEF_DOUBLE || !(r > 0.0)) {
      ex = ey = vrx = vry = nan;
      return;
    }
    ex = offset.x / r;
    ey = -offset.y / r;
    // The direction change, in degrees, turned into a speed across the line of sight; distChange
    // is the speed along it. For an offset of (10, 0), a distChange of 0.5 and a dirChange of 10,
    // q is about 1.745 and velocity() returns about (0.5, -1.745).
    double const q = r * PI / 180.0 * dirChange;
    vry = ex * q + ey * distChange;
    // Both forms solve the same two equations. The switch avoids dividing by an ey close to zero,
    // where ex is close to 1 or -1 and can be divided by instead.
    vrx = std::fabs(ey) > 0.01 ? (vry * ex - q) / ey : (distChange - vry * ey) / ex;
  }

  // Has to be asked before velocity(), which hands out the values unchecked.
  bool valid() const { return std::isfinite(vrx) && std::isfinite(vry); }
  Vector velocity() const { return Vector(vrx, -vry); }

  double r;
  double ex;
  double ey;
  double vrx;
  double vry;
};

// Speed limit: a faster velocity is cut to `limit`; true when it was cut. `speed`
// receives the length before the cut.
bool limitSpeed(Vector& vel, double limit, double& speed) {
  speed = vel.length();
  // An undefined velocity is left alone, but speed still receives UNDEF_DOUBLE, which the callers
  // test for. A length of 4 with a limit of 3 is scaled by 0.75, and speed stays 4.
  if (!(speed > limit) || speed == UNDEF_DOUBLE) return false;
  vel = speed > 0.0 ? vel * (limit / speed) : vel;
  return true;
}

// What the see message says of the ball.
struct SeenBall {
  Ball ball;
  Ball relBall;
  bool posUpdated = false;
  bool velUpdated = false;
};

// The zero position is only a filler: with reliability 0 the ball stays below the threshold of the
// merge, which then keeps the modelled ball.
SeenBall ballNotSeen(int time) {
  SeenBall result;
  Ball const unseen(Vector(0.0, 0.0), Vector(0.0, 0.0), confidence(time, UNSEEN_POS_DEVIATION, 0.0),
                    confidence(time, Configuration::instance()->ball_speed_max, 0.0));
  result.ball = unseen;
  result.relBall = unseen;
  return result;
}

void reportFarBall(sensedBallStruct const& seen, Player const& me) {
  std::ostringstream text;
  text << "mySelfPos = " << me.pos << "  sensedBallDist = " << seen.distance << "  sensedBallDir = "
       << seen.direction << "  mySelfFaceDir = " << me.faceDir;
  logError("addSeenObjects", text.str());
}

void reportBallChangeRule(ChangeRule const& rule, Vector const& pos, Player const& me) {
  std::ostringstream text;
  text << "Ball.vel  vrx = " << rule.vrx << "  vry = " << rule.vry << "  prx = " << rule.ex << "  pry = " << rule.ey
       << "  ballDist = " << rule.r << "  ballPos = " << pos << "  myselfPos = " << me.pos;
  logError("addSeenObjects", text.str());
}

// Velocity confidence of a ball velocity from the changes, after the speed limit.
confidence ballVelocityConfidence(Vector& vel, int time) {
  Configuration const* conf = Configuration::instance();
  // The highest speed left after one step with noise on both axes and decay. With a ball_rand of
  // 0.05, a decay of 0.94 and a top speed of 3.0 it is about 3.02.
  double const sMax = (SQRT2 * conf->ball_rand + 1.0) * conf->ball_decay * conf->ball_speed_max;
  double s = 0.0;
  if (limitSpeed(vel, sMax, s))
    return confidence(time, 2.0 * conf->ball_speed_max, inverseReliability(sMax + 1.0 - conf->ball_speed_max));
  if (s == UNDEF_DOUBLE) return confidence(time, conf->ball_speed_max, 0.0);
  // The deviation is a share of the speed that shrinks as the ball gets faster: about 0.47 at
  // speed 1 and about 0.09 at speed 3.
  return confidence(time, s * (2.3 / (2.0 * s + 1.0) - 0.3), 1.0);
}

SeenBall ballSeen(sensedBallStruct const& seen, Player const& me, Ball const& modelledBall,
                  Ball const& modelledRelBall, double headAngle, int time) {
  SeenBall result;
  result.posUpdated = true;
  double const dist = seen.distance;
  double const h = fromServerAngle(headAngle);
  double const b = fromServerAngle(seen.direction);

  // Turned by the head angle, so this position is relative to the body, while the one below uses
  // the face direction and is in field coordinates.
  Vector const relPos = polar(dist, h != UNDEF_DOUBLE ? normalizeAngle(h + b) : UNDEF_DOUBLE);
  Vector const pos = offsetFrom(me.pos, dist, me.faceDir != UNDEF_DOUBLE ? normalizeAngle(b + me.faceDir) : UNDEF_DOUBLE);
  if (!pos.isDefined() || std::fabs(pos.x) > FIELD_SANITY_BOUND || std::fabs(pos.y) > FIELD_SANITY_BOUND)
    reportFarBall(seen, me);
  confidence const posConf(time, positionDeviation(pos, me.pos), 1.0);

  // Without distance and direction changes the modelled velocities and their confidence stand.
  Vector relVel = modelledRelBall.vel;
  Vector vel = modelledBall.vel;
  confidence velConf = modelledBall.velConf;
  if (seen.distChange != UNDEF_DOUBLE && seen.dirChange != UNDEF_DOUBLE) {
    result.velUpdated = true;
    ChangeRule const rule(differenceIfDefined(pos, me.pos), seen.distChange, seen.dirChange);
    if (rule.valid()) {
      relVel = rule.velocity();
      vel = sumIfDefined(relVel, me.vel);
    } else {
      reportBallChangeRule(rule, pos, me);
      relVel = modelledBall.vel;
      vel = modelledBall.vel;
    }
    // Cuts vel in place when it is too fast; relVel keeps its uncut value.
    velConf = ballVelocityConfidence(vel, time);
  }
  result.ball = Ball(pos, vel, posConf, velConf);
  result.relBall = Ball(relPos, relVel, posConf, velConf);
  return result;
}

// Identity of a seen player from its team and number.
PLAYER_ID seenPlayerId(TEAM_ID team, int number) {
  // Ids run through the opponents first: number 7 becomes 6 for an opponent and 18 for a team
  // mate. Other numbers give the team's unknown id.
  bool const numbered = number >= 1 && number <= 11;
  if (team == OWN_TEAM) return numbered ? static_cast<PLAYER_ID>(number + 11) : UNKNOWN_TEAMMATE;
  if (team == OPPONENT_TEAM) return numbered ? static_cast<PLAYER_ID>(number - 1) : UNKNOWN_OPPONENT;
  return UNDEF_PLAYER;
}

void reportPlayerChangeRule(PLAYER_ID id, ChangeRule const& rule) {
  std::ostringstream text;
  text << "Situation::addSeenObjects --> Player[id=" << static_cast<int>(id) << "].vel  vrx = " << rule.vrx
       << "  vry = " << rule.vry;
  logError("addSeenObjects", text.str());
}

// Velocity of a seen player from the changes, with the speed limit of its type.
void playerVelocity(Player& p, sensedPlayerStruct const& seen, Player const& me, int time) {
  Configuration const* conf = Configuration::instance();
  if (seen.distChange == UNDEF_DOUBLE || seen.dirChange == UNDEF_DOUBLE) {
    p.vel = Vector(0.0, 0.0);
    p.velConf = confidence(time, (SQRT2 * conf->player_rand + 1.0) * conf->player_decay * conf->player_speed_max, 0.0);
    p.velSeen = false;
    return;
  }
  ChangeRule const rule(differenceIfDefined(p.pos, me.pos), seen.distChange, seen.dirChange);
  if (rule.valid()) {
    p.vel = sumIfDefined(rule.velocity(), me.vel);
  } else {
    reportPlayerChangeRule(p.id, rule);
    p.vel = Vector(0.0, 0.0);
  }
  PlayerTypes const* types = PlayerTypes::instance();
  double const speedMax = types->paramOfPlayer(PlayerTypes::PLAYER_SPEED_MAX, p.id);
  double const vMax = (SQRT2 * conf->player_rand + 1.0) * types->paramOfPlayer(PlayerTypes::PLAYER_DECAY, p.id) * speedMax;
  double v = 0.0;
  if (limitSpeed(p.vel, vMax, v)) {
    // The reliability falls with the excess over the limit: up to 1 above it stays at 1.0, and 4
    // above gives 0.25.
    p.velConf = confidence(time, 2.0 * vMax, inverseReliability(v - vMax));
  } else if (v == UNDEF_DOUBLE) {
    p.velConf = confidence(time, UNDEF_DOUBLE, 0.0);
  } else {
    // For a speedMax of 1, a speed of 0.4 gives a deviation of about 0.21 and a speed of 1 about
    // 0.17. Standing still gives 0 without using the formula.
    double const deviation = v > 0.0 ? (2.2 / (v * 5.0 / speedMax + 1.0) - 0.2) * v : 0.0;
    p.velConf = confidence(time, deviation, 1.0);
  }
  p.velSeen = true;
}

// A team mate's arm is read as a stamina signal: pointing to the left half means low stamina.
void staminaFromArm(Player& p, bool teammate, bool pointing, int time) {
  Configuration const* conf = Configuration::instance();
  if (!teammate) {
    p.stamina = conf->stamina_max;
    p.staminaConf = confidence(time, conf->stamina_max, 0.0);
  } else if (!pointing) {
    // No signal is read as full stamina, with a wide deviation to show how little that says.
    p.stamina = conf->stamina_max;
    p.staminaConf = confidence(time, 2000.0, 1.0);
  } else if (p.arm.direction < 180.0) {
    p.stamina = LOW_STAMINA_SIGNAL;
    p.arm.direction = 90.0;
    p.staminaConf = confidence(time, 150.0, 1.0);
  } else {
    p.stamina = HIGH_STAMINA_SIGNAL;
    p.arm.direction = 270.0;
    p.staminaConf = confidence(time, 250.0, 1.0);
  }
}

Player seenPlayerOf(sensedPlayerStruct const& seen, TEAM_ID team, int number, Player const& me, int time) {
  Configuration const* conf = Configuration::instance();
  Player p;
  p.id = seenPlayerId(team, number);
  bool const teamKnown = team == OWN_TEAM || team == OPPONENT_TEAM;
  bool const numberKnown = teamKnown && p.id != UNKNOWN_TEAMMATE && p.id != UNKNOWN_OPPONENT;
  // Reliability 1.0 for a known number or team passes the identity threshold of the merge, and 0.0
  // fails it, so these values decide in which stage the player is paired.
  p.numberConf = numberKnown ? confidence(time, 0.0, 1.0) : confidence(time, 1.0, 0.0);
  p.teamConf = teamKnown ? confidence(time, 0.0, 1.0) : confidence(time, 1.0, 0.0);

  if (seen.distance != UNDEF_DOUBLE && seen.direction != UNDEF_DOUBLE) {
    p.pos = offsetFrom(me.pos, seen.distance, globalDirection(me.faceDir, seen.direction));
    p.posConf = confidence(time, positionDeviation(p.pos, me.pos), 1.0);
    p.posSeen = true;
  } else {
    p.pos = Vector(0.0, 0.0);
    p.posConf = confidence(time, UNSEEN_POS_DEVIATION, 0.0);
    p.posSeen = false;
  }
  playerVelocity(p, seen, me, time);

  confidence const unseenDir(time, UNSEEN_DIR_DEVIATION, 0.0);
  double const faceDeviation =
      me.faceDirConf.deviation == UNDEF_DOUBLE ? UNDEF_DOUBLE : 0.5 + me.faceDirConf.deviation;
  // Face and arm directions are worked out from the own face direction, so they take over its
  // reliability and half a degree more than its deviation.
  confidence const seenFace(time, faceDeviation, clampedReliability(me.faceDirConf.reliability));
  bool const bodySeen = seen.bodyDirection != UNDEF_DOUBLE;
  p.bodyDir = bodySeen ? globalDirection(me.faceDir, seen.bodyDirection) : 0.0;
  p.bodyDirConf = bodySeen ? confidence(time, 0.5, 1.0) : unseenDir;
  bool const faceSeen = seen.headDirection != UNDEF_DOUBLE;
  p.faceDir = faceSeen ? globalDirection(me.faceDir, seen.headDirection) : 0.0;
  p.faceDirConf = faceSeen ? seenFace : unseenDir;
  bool const pointing = seen.pointDirection != UNDEF_DOUBLE;
  p.arm = pointing ? pointToStruct(0, globalDirection(me.faceDir, seen.pointDirection), Vector(), 0)
                   : pointToStruct(2, 0.0, Vector(), conf->point_to_duration);
  p.pointToConf = pointing ? seenFace : unseenDir;
  staminaFromArm(p, team == OWN_TEAM, pointing, time);

  // The message tells only that a tackle is going on, so the full duration is assumed; mergePlayer
  // keeps a modelled timer that has already run lower.
  p.tackleTimer = seen.tackle ? conf->tackle_cycles : 0;
  p.attentionId = UNDEF_PLAYER;
  p.viewWidth = VIEW_NORMAL;
  p.viewQuality = VIEW_HIGH;
  p.effort = conf->effort_max;
  p.recovery = conf->recover_max;
  p.goalie = seen.goalie;
  return p;
}

}  // namespace

void Situation::modelOfSelf(Player self, std::vector<sensedFlagStruct> const& flags,
                            std::vector<sensedLineStruct> const& lines) {
  ++changeCounter;
  seeIntegrated = true;

  // Comes before the position, which is calculated with this direction. If the lines give none,
  // the simulated direction and its confidence are used instead.
  double fd = Field::calculateFaceDir(lines, self.faceDir);
  if (fd != UNDEF_DOUBLE) {
    self.faceDir = fd;
    self.faceDirConf = confidence(time, 0.5, 1.0);
  } else {
    if (time > 0) {
      std::ostringstream text;
      text << "Facedir == UNDEF_DOUBLE --> use simulated Facedir = " << self.faceDir;
      logError("modelOfSelf", text.str());
    }
    fd = self.faceDir;
  }

  Vector const p = Field::calculatePosition(flags, self.pos, fd);
  // Has to be taken before the simulated position is overwritten.
  selfCorrection = p - self.pos;
  self.pos = p;
  self.posConf = confidence(time, 0.2, 1.0);
  self.posSeen = true;

  double const h = fromServerAngle(bodyInfo.headAngle);
  // The head angle is measured from the body: face 30 and head 40.5 give a body direction of
  // 349.5. An undefined face direction leaves the body direction undefined as well.
  self.bodyDir = fd != UNDEF_DOUBLE && h != UNDEF_DOUBLE ? normalizeAngle(fd - h) : UNDEF_DOUBLE;
  self.bodyDirConf = confidence(time, 1.0, 1.0);

  double const a = fromServerAngle(bodyInfo.speedDirection);
  double const speedDir = fd != UNDEF_DOUBLE && a != UNDEF_DOUBLE ? normalizeAngle(a + fd) : UNDEF_DOUBLE;
  self.vel = polar(bodyInfo.speedAmount, speedDir);
  self.velConf = confidence(time, 0.1, 1.0);
  self.velSeen = true;

  // addSeenObjects finds the own player through this entry.
  players.push_back(self);
}

void Situation::addSeenObjects(std::vector<sensedPlayerStruct> const& seenPlayers, sensedBallStruct const& seenBall,
                               Ball const& modelledBall, Ball const& modelledRelBall, Ball const& /*previousBall*/) {
  ++changeCounter;
  seeIntegrated = true;
  PlayerList::const_iterator const own = findPlayer(Configuration::instance()->myId);
  // A copy, since the seen players are appended to the same list below; a default Player stands in
  // when the own one is missing.
  Player const me = own != players.end() ? *own : Player();

  bool const ballSeenNow =
      seenBall.seen && seenBall.distance != UNDEF_DOUBLE && seenBall.direction != UNDEF_DOUBLE;
  SeenBall const seen = ballSeenNow ? ballSeen(seenBall, me, modelledBall, modelledRelBall, bodyInfo.headAngle, time)
                                    : ballNotSeen(time);
  ball = seen.ball;
  relBall = seen.relBall;
  ballPosUpdated = seen.posUpdated;
  ballVelUpdated = seen.velUpdated;

  std::vector<TEAM_ID> teams;
  std::vector<int> numbers;
  // Fills teams and numbers with one entry per seen player in message order, so index k fits all
  // three lists.
  identifySeenPlayers(seenPlayers, teams, numbers);
  for (std::size_t k = 0; k < seenPlayers.size(); ++k)
    players.push_back(seenPlayerOf(seenPlayers[k], teams[k], numbers[k], me, time));
}
