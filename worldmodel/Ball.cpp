/*
 * Predicts how the ball's position, velocity and confidence change through free motion, kicks,
 * tackles and catches. simulate advances the ball cycle by cycle, while kick and tackle turn the
 * player's geometry and a direction relative to the body into a push that accelerate caps and adds
 * to the velocity, leaving the position to a later simulate. Actions out of range are logged but
 * still carried out.
 */
#include "worldmodel/Ball.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/CatchArea.h"
#include "worldmodel/Field.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr int MAX_SIMULATED_CYCLES = 100;
constexpr double RELIABILITY_DECAY = 0.9;

Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

// Direction of a vector; 0 for an undefined one (results are then meaningless anyway).
double directionOf(Vector const& v) { return v.isDefined() ? v.angle() : 0.0; }

// Size of an angle: normalised into [0, 360], then folded into [0, 180].
double foldedSize(double angle) {
  double const a = normalizeAngle(angle);
  return a > 180.0 ? 360.0 - a : a;
}

double limited(double value, double low, double high) { return std::max(low, std::min(value, high)); }

// The vector shortened to the given length when it is longer.
Vector capped(Vector const& v, double maxLength) {
  double const length = v.length();
  // A vector of undefined or zero length comes back as it is, which also avoids a division by
  // zero.
  if (length == UNDEF_DOUBLE || length <= maxLength || length <= 0.0) return v;
  return v * (maxLength / length);
}

}  // namespace

void Ball::simulate(int n) {
  if (n < 1) return;
  n = std::min(n, MAX_SIMULATED_CYCLES);
  double const decay = Configuration::instance()->ball_decay;
  for (int i = 0; i < n; ++i) {
    if (vel.isDefined()) {
      // The position moves by the velocity before decay: with a decay of 0.9 and a speed of 1, two
      // cycles cover 1 + 0.9 = 1.9, and both reliabilities end at 0.81 of their start.
      if (pos.isDefined()) pos = pos + vel;
      vel = vel * decay;
    } else {
      // Without a velocity the ball's movement is unknown, so even a known position is given up.
      pos = Vector();
    }
    posConf.reliability *= RELIABILITY_DECAY;
    velConf.reliability *= RELIABILITY_DECAY;
  }
}

void Ball::halfTimeReset(int time) {
  pos = Vector(0.0, 0.0);
  vel = Vector(0.0, 0.0);
  posConf = confidence(time, 0.0, 1.0);
  velConf = confidence(time, 0.0, 1.0);
}

void Ball::moveWithGoalie(Player const& goalie, int time) {
  Configuration const* conf = Configuration::instance();
  double const size = PlayerTypes::instance()->paramOfPlayer(PlayerTypes::PLAYER_SIZE, goalie.id);
  Vector const offset = polar(size + conf->ball_size, goalie.bodyDir);
  pos = sumIfDefined(goalie.pos, offset);
  vel = Vector(0.0, 0.0);
  posConf = goalie.posConf;
  velConf = confidence(time, 0.0, 1.0);
}

void Ball::accelerate(Vector const& acceleration) {
  Configuration const* conf = Configuration::instance();
  // The push is capped before the sum and the speed after it, as two separate limits; when either
  // vector is undefined the velocity stays as it is.
  Vector const push = capped(acceleration, conf->ball_accel_max);
  if (!vel.isDefined() || !push.isDefined()) return;
  vel = capped(vel + push, conf->ball_speed_max);
}

void Ball::kick(double power, double direction, Player const& kicker) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  double const playerSize = types->paramOfPlayer(PlayerTypes::PLAYER_SIZE, kicker.id);
  double const kickableMargin = types->paramOfPlayer(PlayerTypes::KICKABLE_MARGIN, kicker.id);
  double const kickableArea = types->paramOfPlayer(PlayerTypes::KICKABLE_AREA, kicker.id);
  double const touching = playerSize + conf->ball_size;

  power = limited(power, conf->minpower, conf->maxpower);
  // The direction has the opposite sign to the moment, so the bounds are negated and swapped:
  // moments from -90 to 180 allow directions from -180 to 90.
  direction = limited(direction, -conf->maxmoment, -conf->minmoment);

  double dist = std::max(kicker.distTo(pos), touching);
  if (dist > kickableArea + 0.05) {
    std::ostringstream text;
    text << "Kick not possible !!! Player-Ball Dist = " << dist << "  kicker pos = " << kicker.pos
         << "  vel = " << kicker.vel << "  ball pos = " << pos << "  vel = " << vel;
    logError("kick", text.str());
  }
  dist = std::min(dist, kickableArea);

  Vector const toBall = pos - kicker.pos;
  // Falls from 1 with the ball straight ahead to 0.75 with it behind; at 90 degrees it is 0.875. A
  // gap of half the kickable margin then takes off 0.125, leaving 0.75.
  double const factor = 1.0 - 0.25 * foldedSize(directionOf(toBall) - kicker.bodyDir) / 180.0;
  double const distanceTerm = -0.25 * (dist - touching) / kickableMargin;
  double const length = (distanceTerm + factor) * conf->kick_power_rate * power;
  accelerate(polar(length, normalizeAngle(kicker.bodyDir + direction)));
}

void Ball::tackle(double direction, Player const& tackler) {
  Configuration const* conf = Configuration::instance();
  Vector const toBall = pos - tackler.pos;
  double const relDir = normalizeAngle(directionOf(toBall) - tackler.bodyDir);
  double const dist = toBall.isDefined() ? toBall.length() : 0.0;
  Vector const rel = polar(dist, relDir);
  double const rx = rel.isDefined() ? rel.x : 0.0;
  double const ry = rel.isDefined() ? rel.y : 0.0;

  // In the tackler's frame x runs along the body and y sideways, so a negative x means the ball is
  // behind and the back distance applies.
  double const reach = rx < 0.0 ? conf->tackle_back_dist : conf->tackle_dist;
  if (std::fabs(rx) > reach || std::fabs(ry) > conf->tackle_width) {
    std::ostringstream text;
    text << "Ball out of Tackle-Range: xDist = " << rx << " yDist = " << ry << " TacklerPos = " << tackler.pos
         << " Ballpos = " << pos << "  bodyDir = " << tackler.bodyDir;
    logError("tackle", text.str());
  }

  // A tackle straight ahead gets the full power and one straight back the back power; at 90
  // degrees it is the mean of the two.
  double const base = conf->max_back_tackle_power +
                      (conf->max_tackle_power - conf->max_back_tackle_power) * (1.0 - foldedSize(direction) / 180.0);
  double const factor = 1.0 - 0.5 * foldedSize(relDir) / 180.0;
  double const length = factor * base * conf->tackle_power_rate;
  accelerate(polar(length, normalizeAngle(tackler.bodyDir + direction)));
}

void Ball::catchBall(double direction, Player& goalie, int time) {
  catchBall(direction, goalie, time, Situation::teamOf(goalie.id));
}

void Ball::catchBall(double direction, Player& goalie, int time, TEAM_ID area) {
  Configuration const* conf = Configuration::instance();
  direction = CatchArea::limitedDirection(direction);

  if (!Field::isPositionInPenaltyArea(area, goalie.pos)) {
    std::ostringstream text;
    text << "Goalie is not in Penalty-Area! Goalie pos = " << goalie.pos;
    logError("catchBall", text.str());
  }

  Vector const toBall = pos - goalie.pos;
  double const ballDir = directionOf(toBall);
  double const dist = toBall.isDefined() ? toBall.length() : 0.0;
  double const catchDir = goalie.bodyDir + direction;
  // Turns the ball into a frame whose x axis is the catch direction, so that the catchable area is
  // a plain rectangle starting at x = 0.
  Vector const turned = polar(dist, normalizeAngle(ballDir - catchDir));
  if (turned.isDefined() &&
      (turned.x > conf->catchable_area_l || turned.x < 0.0 || std::fabs(turned.y) > conf->catchable_area_w * 0.5)) {
    std::ostringstream text;
    text << "Ball not catchable!\n  Goalie pos = " << goalie.pos << "\n  Ball pos = " << pos
         << "\n  catchAngle = " << -direction << "\n  turnedball position = " << turned;
    logError("catchBall", text.str());
  }

  double const playerSize = PlayerTypes::instance()->paramOfPlayer(PlayerTypes::PLAYER_SIZE, goalie.id);
  // Brings the goalie along the line to the ball until they touch: at distance 1.0 with sizes 0.3
  // and 0.1 the step is 0.6. The ball stays in place.
  Vector const step = polar(dist - (conf->ball_size + playerSize), ballDir);
  if (goalie.pos.isDefined() && step.isDefined()) goalie.pos = goalie.pos + step;

  vel = Vector(0.0, 0.0);
  velConf = confidence(time, 0.0, 1.0);

  // Taken before bodyDir is overwritten, so the head keeps its angle to the turned body; a face of
  // 350 and a body of 10 give 340, hence -20.
  double neck = normalizeAngle(goalie.faceDir - goalie.bodyDir);
  if (neck >= 180.0) neck -= 360.0;
  goalie.posConf = posConf;
  goalie.vel = Vector(0.0, 0.0);
  goalie.velConf = confidence(time, 0.0, 1.0);
  goalie.bodyDir = ballDir;
  goalie.bodyDirConf = confidence(time, 2.0, 1.0);
  goalie.faceDir = normalizeAngle(ballDir + neck);
  goalie.faceDirConf = confidence(time, 2.0, 1.0);
}
