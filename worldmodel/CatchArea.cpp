#include "worldmodel/CatchArea.h"

#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The server's min_catch_angle and max_catch_angle (since version 15; protocol
// 12 does not send them).
double const MIN_CATCH_ANGLE = -90.0;
double const MAX_CATCH_ANGLE = 90.0;

// The allowed range in the world model's sense: the server's range mirrored.
double lowest() { return std::max(-MAX_CATCH_ANGLE, -Configuration::instance()->maxmoment); }

double highest() { return std::min(-MIN_CATCH_ANGLE, -Configuration::instance()->minmoment); }

}  // namespace

double CatchArea::limitedDirection(double direction) {
  if (direction == UNDEF_DOUBLE || !std::isfinite(direction)) return direction;
  return std::max(lowest(), std::min(direction, highest()));
}

bool CatchArea::withinRange(Vector const& relBall) {
  if (!relBall.isDefined()) return false;
  double const direction = SkillGeometry::angle180(SkillGeometry::direction(relBall));
  return direction >= lowest() && direction <= highest();
}

bool CatchArea::holds(Vector const& relBall, double direction, double margin) {
  if (!relBall.isDefined() || direction == UNDEF_DOUBLE) return false;
  Configuration const* conf = Configuration::instance();
  double const distance = relBall.length();
  double const off = SkillGeometry::angleDiff(SkillGeometry::direction(relBall), limitedDirection(direction));
  double const along = distance == 0.0 ? 0.0 : distance * Math::instance()->cosDeg(off);
  double const side = distance == 0.0 ? 0.0 : distance * Math::instance()->sinDeg(off);
  return along >= 0.0 && along <= conf->catchable_area_l - margin &&
         std::fabs(side) <= conf->catchable_area_w * 0.5 - margin;
}

bool CatchArea::reaches(Vector const& relBall, double margin) {
  double found;
  return directionHolding(relBall, margin, found);
}

double CatchArea::direction(Vector const& relBall, double preferred) {
  if (preferred == UNDEF_DOUBLE) return preferred;
  double found = preferred;
  if (!holds(relBall, preferred, 0.0)) directionHolding(relBall, 0.0, found);
  return limitedDirection(found);
}

bool CatchArea::directionHolding(Vector const& relBall, double margin, double& found) {
  if (!relBall.isDefined()) return false;
  Configuration const* conf = Configuration::instance();
  double const distance = relBall.length();
  double const length = conf->catchable_area_l - margin;
  double const halfWidth = conf->catchable_area_w * 0.5 - margin;
  if (length < 0.0 || halfWidth < 0.0) return false;
  double const ballDir = distance == 0.0 ? 0.0 : SkillGeometry::direction(relBall);
  // The box holds the ball when its axis is off the ball's direction by
  // between these two angles; the middle, cut to the range, is one such axis
  // whenever there is one on that side.
  double const least = distance > length ? Math::instance()->acosDeg(length / distance) : 0.0;
  double const most = distance > halfWidth ? Math::instance()->asinDeg(halfWidth / distance) : 90.0;
  if (least > most) return false;
  double const middle = (least + most) / 2.0;
  for (double const turned : {ballDir, ballDir + middle, ballDir - middle}) {
    double const candidate = SkillGeometry::angle180(turned);
    if (holds(relBall, candidate, margin)) {
      found = limitedDirection(candidate);
      return true;
    }
  }
  return false;
}
