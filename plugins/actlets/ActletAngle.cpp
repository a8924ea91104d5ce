/*
 * Brings degrees into a single turn, toHalfTurn building on toFullTurn: 190 becomes -170 and 180
 * becomes -180, so the upper bound is never returned.
 */
#include "plugins/actlets/ActletAngle.h"

#include "server/ServerTypes.h"

#include <cmath>

double ActletAngle::toFullTurn(double angle) {
  if (angle == UNDEF_DOUBLE) return angle;
  if (angle > 360.0) angle -= 360.0 * std::floor(angle / 360.0);
  if (angle < 0.0) angle += 360.0 * (std::floor(angle / -360.0) + 1.0);
  return angle;
}

double ActletAngle::toHalfTurn(double angle) {
  if (angle == UNDEF_DOUBLE) return angle;
  angle = toFullTurn(angle);
  if (angle >= 180.0) angle -= 360.0;
  return angle;
}
