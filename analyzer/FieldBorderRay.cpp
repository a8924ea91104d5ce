/*
 * Finds where a straight path leaves the field. The quadrant of the direction picks the side line
 * and goal line ahead, the folded direction gives the divisors, and the nearer crossing is the
 * length that the border point is built from.
 */
#include "analyzer/FieldBorderRay.h"

#include "player/Math.h"
#include "worldmodel/Field.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The direction (in [0, 360]) folded into the first quadrant.
double foldIntoQuadrant(double direction) {
  if (direction > 270.0) return 360.0 - direction;
  if (direction > 180.0) return direction - 180.0;
  if (direction > 90.0) return 180.0 - direction;
  return direction;
}

}  // namespace

double FieldBorderRay::length(Vector const& from, double direction) {
  if (!from.isDefined() || direction == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  double const a = normalizeAngle(direction);
  double const toSide = a <= 180.0 ? Field::theFieldWidth / 2.0 - from.y : Field::theFieldWidth / 2.0 + from.y;
  double const toGoalLine =
      (a <= 90.0 || a >= 270.0) ? Field::theFieldLength / 2.0 - from.x : Field::theFieldLength / 2.0 + from.x;
  // Folding changes only the signs of sine and cosine, which are dropped anyway: 120 degrees
  // becomes 60, while the unfolded angle has already chosen the goal line on the negative x side.
  double const folded = foldIntoQuadrant(a);
  double const cosine = std::fabs(Math::instance()->cosDeg(folded));
  double const sine = std::fabs(Math::instance()->sinDeg(folded));
  if (sine == 0.0) return toGoalLine / cosine;
  if (cosine == 0.0) return toSide / sine;
  return std::min(toGoalLine / cosine, toSide / sine);
}

Vector FieldBorderRay::borderPoint(Vector const& from, double direction) {
  double const rayLength = length(from, direction);
  if (rayLength == UNDEF_DOUBLE) return Vector();
  return from + SkillGeometry::polar(rayLength, direction);
}
