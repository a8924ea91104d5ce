/*
 * Builds points from cartesian or polar input, turns them back into directions, and supplies the
 * angle arithmetic around them. UNDEF_DOUBLE is an ordinary number to the processor, so each
 * function here tests for it before calculating, apart from isAngleBetween, which leaves that to
 * normalizeAngle.
 */
#include "player/Vector.h"

#include "player/Log.h"
#include "player/Math.h"
#include "player/ThrownText.h"

#include <cmath>

namespace {
constexpr double PI = 3.141592653589793;
}

Vector::Vector(double first, double second, CoordinateSystemEnum coordinates,
               AngleSystemEnum angles)
    : x(first), y(second) {
  if (coordinates != POLAR) {
    keepUndefinedTogether();
    return;
  }
  if (first == UNDEF_DOUBLE || second == UNDEF_DOUBLE) {
    x = UNDEF_DOUBLE;
    y = UNDEF_DOUBLE;
    return;
  }
  double radius = first;
  double direction = second;
  // A negative length points the other way: length -2 at 30 degrees becomes length 2 at 210
  // degrees.
  if (radius < 0.0) {
    radius = -radius;
    direction += angles == RADIANS ? PI : 180.0;
  }
  if (angles == RADIANS) {
    direction = direction * 180.0 / PI;
  } else if (angles != DEGREES) {
    throwText("unknown AngleSystem");
  }
  Math const* math = Math::instance();
  x = radius * math->cosDeg(direction);
  y = radius * math->sinDeg(direction);
}

double Vector::angle(AngleSystemEnum angles) const {
  if (!isDefined()) {
    logError("angle", "Angle from UNDEF Vector---!");
    return UNDEF_DOUBLE;
  }
  double degrees;
  // Handled apart because y / x needs a nonzero x; the zero vector gets direction 0.
  if (x == 0.0) {
    degrees = y < 0.0 ? 270.0 : (y > 0.0 ? 90.0 : 0.0);
  } else {
    // The arc tangent cannot tell opposite quadrants apart, so the signs of x and y decide the
    // correction: (1, -1) gives -45 + 360 = 315, and (-1, -1) gives 45 + 180 = 225.
    degrees = Math::instance()->atanDeg(y / x);
    if (y < 0.0 && x > 0.0) degrees += 360.0;
    if (x < 0.0) degrees += 180.0;
  }
  if (angles == DEGREES) return degrees;
  if (angles == RADIANS) return degrees * PI / 180.0;
  logError("angle", "Unknown AngleSystem !");
  return UNDEF_DOUBLE;
}

std::ostream& operator<<(std::ostream& out, Vector const& vector) {
  out << "cartesian: (";
  if (vector.x == UNDEF_DOUBLE) out << "UNDEF_DOUBLE"; else out << vector.x;
  out << ", ";
  if (vector.y == UNDEF_DOUBLE) out << "UNDEF_DOUBLE"; else out << vector.y;
  out << ") ";
  if (vector.isDefined()) {
    out << "polar: (" << vector.length() << ", " << vector.angle(Vector::DEGREES) << "\xC2\xB0)";
  } else {
    out << "polar: (UNDEF_DOUBLE, UNDEF_DOUBLE)";
  }
  return out;
}

Vector sumIfDefined(Vector const& a, Vector const& b) { return a.isDefined() && b.isDefined() ? a + b : Vector(); }

Vector differenceIfDefined(Vector const& a, Vector const& b) {
  return a.isDefined() && b.isDefined() ? a - b : Vector();
}

double normalizeAngle(double angle) {
  if (angle == UNDEF_DOUBLE) return angle;
  // 725 becomes 5 and -30 becomes 330. Whole turns differ by sign: 720 becomes 0, but -360 becomes
  // 360.
  if (angle > 360.0) return angle - std::floor(angle / 360.0) * 360.0;
  if (angle < 0.0) return angle + (std::floor(angle / -360.0) + 1.0) * 360.0;
  return angle;
}

bool isAngleBetween(double angle, double from, double to) {
  double const a = normalizeAngle(angle);
  double const f = normalizeAngle(from);
  double const t = normalizeAngle(to);
  if (t >= a && a >= f) return true;
  // With from <= to the arc does not cross 0, so the test above was final. Otherwise it wraps:
  // from 350 to 10 holds 355 (>= from) and 5 (<= to).
  if (f <= t) return false;
  return a <= t || a >= f;
}
