/*
 * Applies the motion of a cycle and the effects of catch, tackle and kick to the ball's position
 * and velocity. The command methods clamp their arguments to the configured limits and test the
 * geometry relative to the acting player. A failed range test is only reported on the standard
 * error stream; the command still takes effect as far as the needed positions and directions are
 * defined.
 */
#include "coach/Ball.h"

#include "coach/Configuration.h"
#include "coach/Field.h"
#include "coach/Globals.h"
#include "coach/Math.h"
#include "coach/Player.h"
#include "coach/PlayerTypes.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// A position relative to 'origin', turned so that 'direction' becomes the x axis.
Vector relativeTo(Vector const& position, Vector const& origin, double direction) {
  Vector const offset = position - origin;
  if (!offset.isDefined() || direction == UNDEF_VALUE) return Vector();
  // A zero offset has no direction to turn, so it is returned as it is.
  if (offset.x == 0.0 && offset.y == 0.0) return offset;
  return Vector(offset.length(), offset.angle(DEGREES) - direction, POLAR, DEGREES);
}

}  // namespace

Ball::Ball() : position(), velocity() {}

Ball::Ball(Vector const& position, Vector const& velocity) : position(position), velocity(velocity) {}

void Ball::simulate(int cycles) {
  // Zero or negative counts leave the ball untouched. The position uses the velocity before decay:
  // with speed 2 and a decay of 0.5, two cycles move the ball 2 + 1 = 3 and leave it at speed 0.5.
  int const count = std::min(cycles, 100);
  for (int i = 0; i < count; ++i) {
    position += velocity;
    velocity *= globalConf.ball_decay;
  }
}

void Ball::halfTimeReset(int) {
  position = Vector(0.0, 0.0);
  velocity = Vector(0.0, 0.0);
}

// Keeps the side on which the ball lies and changes only its distance, so the offset must be taken
// before position is overwritten. With sizes 0.3 and 0.1, a goalie at the origin and the ball on
// its positive x axis, the ball ends at (0.4, 0).
void Ball::moveWithGoalie(Player const& goalie) {
  Vector const offset = position - goalie.position;
  double const direction = offset.isDefined() ? offset.angle(DEGREES) : UNDEF_VALUE;
  double const distance = globalPlayerTypes.player_size[goalie.type()] + globalConf.ball_size;
  position = goalie.position + Vector(distance, direction, POLAR, DEGREES);
  velocity = Vector(0.0, 0.0);
}

void Ball::catchBall(double catchAngle, Player const& goalie) {
  double const inServerSense =
      Math::clamp(Player::toServerSense(catchAngle), globalConf.minmoment, globalConf.maxmoment);
  Field const field;
  Vector const& areaCorner = field.landmarks[6];
  Vector const& areaOtherCorner = field.landmarks[8];
  Vector goaliePosition = goalie.position;
  // An opponent goalie is mirrored through the centre so that one test against the area at
  // negative x serves both teams: (45, 10) is tested as (-45, -10).
  if (teamOfPlayer(goalie.id) == OPPONENT_TEAM && goaliePosition.isDefined()) {
    goaliePosition = Vector(-goaliePosition.x, -goaliePosition.y);
  }
  bool const inPenaltyArea = goaliePosition.isDefined() && goaliePosition.x >= -field.length / 2.0 &&
                             goaliePosition.x <= areaCorner.x && goaliePosition.y <= areaCorner.y &&
                             goaliePosition.y >= areaOtherCorner.y;
  if (!inPenaltyArea) {
    std::cerr << "Ball::catchBall --> Goalie is not in Penalty-Area! Goalie pos = " << goalie.position << std::endl;
  }
  // Relative to this direction the catchable area is a rectangle that starts at the goalie and
  // extends forward along x. A body direction of 90 and a clamped angle of 30 point it to 60.
  double const catchDirection =
      goalie.bodyDirection == UNDEF_VALUE ? UNDEF_VALUE : goalie.bodyDirection - inServerSense;
  Vector const relative = relativeTo(position, goalie.position, catchDirection);
  bool const catchable = relative.isDefined() && relative.x >= 0.0 && relative.x <= globalConf.catchable_area_l &&
                         std::fabs(relative.y) <= globalConf.catchable_area_w;
  if (!catchable) {
    std::cerr << "Ball::catchBall --> Ball not catchable! Goalie pos = " << goalie.position
              << "  Ball pos = " << position << "  catchAngle = " << catchAngle << std::endl;
  }
  moveWithGoalie(goalie);
}

void Ball::tackle(double power, Player const& tackler) {
  Vector const relative = relativeTo(position, tackler.position, tackler.bodyDirection);
  bool const inRange = relative.isDefined() && relative.x <= globalConf.tackle_dist &&
                       relative.x >= -globalConf.tackle_back_dist &&
                       std::fabs(relative.y) <= globalConf.tackle_width / 2.0;
  if (!inRange) {
    std::cerr << "Ball:tackle --> Ball out of Tackle-Range! TacklerPos = " << tackler.position
              << "  BallPos = " << position << "  BodyDir = " << tackler.bodyDirection << std::endl;
  }
  double const clamped = Math::clamp(power, globalConf.minpower, globalConf.maxpower);
  // Without a body direction there is no way to aim the push, so the velocity stays as it was.
  if (tackler.bodyDirection == UNDEF_VALUE) return;
  velocity += Vector(clamped, tackler.bodyDirection, POLAR, DEGREES);
}

void Ball::kick(double power, double direction, Player const& kicker) {
  int const type = kicker.type();
  double const clampedPower = Math::clamp(power, globalConf.minpower, globalConf.maxpower);
  double const inServerSense =
      Math::clamp(Player::toServerSense(direction), globalConf.minmoment, globalConf.maxmoment);
  Vector const offset = position - kicker.position;
  double const distance = offset.length();
  if (distance > globalPlayerTypes.kickableArea[type]) {
    std::cerr << "Ball::kick --> Kick not possible !!! Player - Ball - Dist = " << distance << std::endl;
  }
  if (!offset.isDefined() || kicker.bodyDirection == UNDEF_VALUE) return;
  // A ball exactly on the kicker has no direction of its own and counts as straight ahead, so it
  // costs no power for the angle.
  double const ballDirection = offset.x == 0.0 && offset.y == 0.0 ? kicker.bodyDirection : offset.angle(DEGREES);
  double const angleToBall = std::fabs(Math::normalizeAngle180(ballDirection - kicker.bodyDirection));
  double const margin = globalPlayerTypes.kickable_margin[type];
  // The gap between the two bodies as a share of the margin costs up to a quarter of the power
  // within the kickable area; a zero margin skips the division.
  double const distanceTerm =
      margin == 0.0 ? 0.0
                    : 0.25 * (distance - globalPlayerTypes.player_size[type] - globalConf.ball_size) / margin;
  // Angle and gap reduce the power independently. A ball at 90 degrees with a gap of half the
  // margin keeps 1 - 0.125 - 0.125 = 0.75 of it.
  double const effective = clampedPower * globalConf.kick_power_rate * (1.0 - 0.25 * angleToBall / 180.0 - distanceTerm);
  velocity += Vector(effective, kicker.bodyDirection - inServerSense, POLAR, DEGREES);
}
