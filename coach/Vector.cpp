/*
 * Implements the vector arithmetic around one marker value, UNDEF_VALUE, that stands for a missing
 * position. Polar input is brought to degrees and then to x and y, so the object holds Cartesian
 * components whatever it was built from. Errors in the enum arguments are thrown as string
 * literals, so a handler has to catch char const*.
 */
#include "coach/Vector.h"

#include "coach/CoachTypes.h"
#include "coach/Globals.h"
#include "coach/Math.h"

#include <cmath>
#include <iostream>

namespace {
double const PI = 3.14159265358979323846;
}

Vector::Vector() : x(UNDEF_VALUE), y(UNDEF_VALUE) {}

Vector::Vector(double a, double b, CoordinateSystemEnum system, AngleSystemEnum angles)
    : x(UNDEF_VALUE), y(UNDEF_VALUE) {
  if (system == CARTESIAN) {
    if (a == UNDEF_VALUE || b == UNDEF_VALUE) return;
    x = a;
    y = b;
    return;
  }
  if (system != POLAR) throw "unknown CoordinateSystem";
  if (a == UNDEF_VALUE || b == UNDEF_VALUE) return;
  setFromPolarDegrees(a, toDegrees(b, angles));
}

bool Vector::isDefined() const { return x != UNDEF_VALUE && y != UNDEF_VALUE; }

double Vector::length() const {
  if (!isDefined()) return UNDEF_VALUE;
  return std::sqrt(x * x + y * y);
}

double Vector::angle(AngleSystemEnum angles) const {
  if (!isDefined()) {
    std::cerr << "Angle from UNDEF Vector!\n";
    return UNDEF_VALUE;
  }
  double degrees = 0.0;
  if (x == 0.0) {
    degrees = y < 0.0 ? 270.0 : (y > 0.0 ? 90.0 : 0.0);
  } else {
    // The quotient loses the quadrant, which the signs restore: (1,-1) gives -45 + 360 = 315 and
    // (-1,1) gives -45 + 180 = 135. The branch for x == 0 above avoids the division by zero.
    degrees = globalMath.arcTangent(y / x);
    if (y < 0.0 && x > 0.0) {
      degrees += 360.0;
    } else if (x < 0.0) {
      degrees += 180.0;
    }
  }
  if (angles == DEGREES) return degrees;
  if (angles == RADIANS) return degrees * PI / 180.0;
  throw "unknown AngleSystem";
}

Vector& Vector::setPolar(double length, double direction, AngleSystemEnum angles) {
  if (length == UNDEF_VALUE || direction == UNDEF_VALUE) {
    x = UNDEF_VALUE;
    y = UNDEF_VALUE;
    return *this;
  }
  setFromPolarDegrees(length, toDegrees(direction, angles));
  return *this;
}

double Vector::toDegrees(double direction, AngleSystemEnum angles) {
  if (angles == RADIANS) return direction * 180.0 / PI;
  if (angles == DEGREES) return direction;
  throw "unknown AngleSystem";
}

// UNDEF_VALUE is itself finite and passes the isfinite test, so callers must sort it out first, as
// the constructor and setPolar do.
void Vector::setFromPolarDegrees(double length, double degrees) {
  // A direction or length that is no finite number gives no position.
  if (!std::isfinite(length) || !std::isfinite(degrees)) {
    x = UNDEF_VALUE;
    y = UNDEF_VALUE;
    return;
  }
  // A negative length points the other way: -2 at 30 degrees becomes 2 at 210.
  if (length < 0.0) {
    length = -length;
    degrees += 180.0;
  }
  x = length * globalMath.cosine(degrees);
  y = length * globalMath.sine(degrees);
}

Vector Vector::operator+(Vector const& other) const {
  if (!isDefined() || !other.isDefined()) return Vector();
  return Vector(x + other.x, y + other.y);
}

Vector Vector::operator-(Vector const& other) const {
  // Without this test two undefined vectors would subtract to (0,0), which counts as defined.
  if (!isDefined() || !other.isDefined()) return Vector();
  return Vector(x - other.x, y - other.y);
}

Vector Vector::operator*(double factor) const {
  if (!isDefined()) return Vector();
  return Vector(x * factor, y * factor);
}

Vector& Vector::operator+=(Vector const& other) { return *this = *this + other; }

Vector& Vector::operator*=(double factor) { return *this = *this * factor; }

std::ostream& operator<<(std::ostream& out, Vector const& vector) {
  // For an undefined vector this call also writes a message to std::cerr.
  double const direction = vector.angle(DEGREES);
  return out << " kartesisch : (" << vector.x << "," << vector.y << ")  polar : (" << vector.length() << ","
             << direction << " ) ";
}
