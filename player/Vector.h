#ifndef KIV_PLAYER_VECTOR_H
#define KIV_PLAYER_VECTOR_H

#include "server/ServerTypes.h"

#include <cmath>
#include <ostream>

// Two-dimensional value of the field frame: metres, angles in degrees counter-clockwise.
// A vector with a component equal to UNDEF_DOUBLE is undefined (both components are then).
class Vector {
public:
  enum CoordinateSystemEnum { CARTESIAN = 0, POLAR = 1 };
  enum AngleSystemEnum { RADIANS = 0, DEGREES = 1 };

  Vector() : x(UNDEF_DOUBLE), y(UNDEF_DOUBLE) {}
  Vector(double xValue, double yValue) : x(xValue), y(yValue) { keepUndefinedTogether(); }
  // POLAR: first the length, then the direction in the given angle system.
  // Throws "unknown AngleSystem" for an angle system other than RADIANS or DEGREES.
  Vector(double first, double second, CoordinateSystemEnum coordinates, AngleSystemEnum angles);

  // Direction in [0, 360) degrees (or the same in radians); UNDEF_DOUBLE for an undefined vector.
  double angle(AngleSystemEnum angles = DEGREES) const;

  bool isDefined() const { return x != UNDEF_DOUBLE && y != UNDEF_DOUBLE; }

  // sqrt(x² + y²), or UNDEF_DOUBLE for an undefined vector.
  double length() const { return isDefined() ? std::sqrt(x * x + y * y) : UNDEF_DOUBLE; }

  // Length of the difference, so UNDEF_DOUBLE when either point is undefined.
  double distanceTo(Vector const& other) const { return (*this - other).length(); }

  // Difference through the checking constructor; an ordinary point minus an undefined
  // one gives -UNDEF_DOUBLE, which counts as undefined here as well.
  Vector operator-(Vector const& other) const {
    return Vector(undefinedIfHuge(x - other.x), undefinedIfHuge(y - other.y));
  }
  // Sums and scaling are plain component arithmetic without the check.
  Vector operator+(Vector const& other) const { return plain(x + other.x, y + other.y); }
  Vector operator*(double factor) const { return plain(x * factor, y * factor); }
  Vector operator/(double divisor) const { return plain(x / divisor, y / divisor); }
  Vector operator-() const { return plain(-x, -y); }
  Vector& operator+=(Vector const& other) { return *this = *this + other; }
  Vector& operator-=(Vector const& other) { return *this = *this - other; }
  Vector& operator*=(double factor) { return *this = *this * factor; }
  Vector& operator/=(double divisor) { return *this = *this / divisor; }
  bool operator==(Vector const& other) const { return x == other.x && y == other.y; }
  bool operator!=(Vector const& other) const { return !(*this == other); }

  double x;
  double y;

private:
  static double undefinedIfHuge(double value) {
    return value == -UNDEF_DOUBLE ? UNDEF_DOUBLE : value;
  }
  static Vector plain(double xValue, double yValue) {
    Vector result;
    result.x = xValue;
    result.y = yValue;
    return result;
  }
  void keepUndefinedTogether() {
    if (x == UNDEF_DOUBLE || y == UNDEF_DOUBLE) {
      x = UNDEF_DOUBLE;
      y = UNDEF_DOUBLE;
    }
  }
};

inline Vector operator*(double factor, Vector const& vector) { return vector * factor; }

// a + b and a - b, undefined when either vector is: unlike the operators, two
// undefined vectors never give a defined result.
Vector sumIfDefined(Vector const& a, Vector const& b);
Vector differenceIfDefined(Vector const& a, Vector const& b);

// Cartesian and polar form, e.g. "cartesian: (1, 0) polar: (1, 0°)"; no line end.
std::ostream& operator<<(std::ostream& out, Vector const& vector);

// Maps degrees into [0, 360] (360 itself stays); UNDEF_DOUBLE stays.
double normalizeAngle(double angle);

// Whether angle lies on the arc from `from` counter-clockwise to `to`, bounds included.
bool isAngleBetween(double angle, double from, double to);

#endif
