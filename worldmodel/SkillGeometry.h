#ifndef KIV_WORLDMODEL_SKILLGEOMETRY_H
#define KIV_WORLDMODEL_SKILLGEOMETRY_H

#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <cmath>

// Small geometric helpers of the skills. Undefined inputs (UNDEF_DOUBLE, undefined
// vectors) give undefined results and never reach a table.
class SkillGeometry {
public:
  static Vector polar(double length, double direction) {
    return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
  }

  // Direction in degrees, UNDEF_DOUBLE for an undefined vector (without an error line).
  static double direction(Vector const& v) { return v.isDefined() ? v.angle() : UNDEF_DOUBLE; }

  // An angle in [-180, 180).
  static double angle180(double angle) {
    if (angle == UNDEF_DOUBLE || !std::isfinite(angle)) return UNDEF_DOUBLE;
    double a = normalizeAngle(angle);
    return a >= 180.0 ? a - 360.0 : a;
  }

  // a - b in [-180, 180); undefined when either is.
  static double angleDiff(double a, double b) {
    if (a == UNDEF_DOUBLE || b == UNDEF_DOUBLE) return UNDEF_DOUBLE;
    return angle180(a - b);
  }

  static double absOrUndef(double value) { return value == UNDEF_DOUBLE ? UNDEF_DOUBLE : std::fabs(value); }

  // Sum that stays undefined when either vector is undefined.
  static Vector sum(Vector const& a, Vector const& b) {
    if (!a.isDefined() || !b.isDefined()) return Vector();
    return Vector(a.x + b.x, a.y + b.y);
  }

  // Scaled vector that stays undefined when the vector is.
  static Vector scaled(Vector const& v, double factor) {
    if (!v.isDefined() || factor == UNDEF_DOUBLE) return Vector();
    return Vector(v.x * factor, v.y * factor);
  }

  // Unit vector; (0, 0) stays (0, 0), undefined stays undefined.
  static Vector unit(Vector const& v) {
    if (!v.isDefined()) return Vector();
    double length = v.length();
    if (length == 0.0) return Vector(0.0, 0.0);
    return Vector(v.x / length, v.y / length);
  }

  // Rows of 0.5 m in the ball tables: lrint(2 * distance) limited to 0..99.
  static int distanceIndex(double distance) { return limitedIndex(2.0 * distance, 99); }
  // Columns of 0.05 in the ball tables: lrint(20 * speed) limited to 0..55.
  static int speedIndex(double speed) { return limitedIndex(20.0 * speed, 55); }
  // A cycle count used as a row of the ball-distance table: 0..99.
  static int cycleIndex(int cycles) { return cycles < 0 ? 0 : (cycles > 99 ? 99 : cycles); }

private:
  static int limitedIndex(double scaled, int last) {
    if (std::isnan(scaled) || scaled < 0.5) return 0;
    if (scaled > last) return last;
    long rounded = std::lrint(scaled);
    if (rounded < 1) return 0;
    if (rounded > last) return last;
    return static_cast<int>(rounded);
  }
};

#endif
