/*
 * Answers trigonometric calls from arrays that init() fills. Sine and cosine share a reader that
 * folds the angle into one turn, arc sine and arc cosine share one that maps [-1, 1] onto the
 * table, and the arc tangent has its own. The readers compute indices from the current accuracy,
 * so after changing that field init() must run before the next read.
 */
#ifndef KIV_PLAYER_MATH_H
#define KIV_PLAYER_MATH_H

#include "server/ServerTypes.h"

#include <cmath>

// Trigonometric lookup tables in degrees, read with linear interpolation.
// The singleton holds 100 entries per degree. Reads of an absent table give 0.
class Math {
public:
  static Math* instance();

  explicit Math(int accuracy);
  ~Math();

  // Releases the tables and builds them anew for the current accuracy.
  void init();

  // base^exponent, 1 for an exponent <= 0.
  int iPow(int base, int exponent) const;

  // NaN, infinities and UNDEF_DOUBLE give Math::nan.
  double sinDeg(double angle) const;
  double cosDeg(double angle) const;
  // Arguments outside [-1, 1] and NaN give Math::nan; results in degrees.
  double asinDeg(double value) const;
  double acosDeg(double value) const;
  // Arc tangent in degrees; tangents outside [-180, 180) use the library.
  double atanDeg(double tangent) const;

  static double nan;

  double* sinTable;
  double* cosTable;
  double* asinTable;
  double* acosTable;
  double* atanTable;
  int accuracy;

private:
  // The object owns raw arrays; a member-wise copy would delete them twice.
  Math(Math const&) = delete;
  Math& operator=(Math const&) = delete;

  void releaseTables();
  long long tableSize() const { return 360LL * accuracy; }
  double readPeriodic(double const* table, double angle) const;
  double readInverse(double const* table, double value) const;
};

inline double Math::readPeriodic(double const* table, double angle) const {
  if (std::isnan(angle) || std::isinf(angle) || angle == UNDEF_DOUBLE) return nan;
  if (table == nullptr) return 0.0;
  double reduced = std::fmod(angle, 360.0);
  // fmod keeps the sign of the angle: -90 stays -90 and is moved to 270 here.
  if (reduced < 0.0) reduced += 360.0;
  long long const size = tableSize();
  double const scaled = reduced * accuracy;
  long long const index = static_cast<long long>(scaled);
  // A tiny negative angle plus 360 can round to exactly 360, which gives an index equal to size;
  // the modulo brings it back to entry 0. The successor wraps too, so the last entry interpolates
  // towards the first.
  long long const entry = index % size;
  long long const next = (entry + 1) % size;
  return table[entry] + (table[next] - table[entry]) * (scaled - static_cast<double>(index));
}

inline double Math::readInverse(double const* table, double value) const {
  if (std::isnan(value) || value < -1.0 || value > 1.0) return nan;
  if (table == nullptr) return 0.0;
  long long const last = tableSize() - 1;
  // At accuracy 100 the value 0 gives 17999.5, halfway between entries 17999 and 18000.
  double const scaled = (value + 1.0) * (180.0 * accuracy - 0.5);
  // The value 1 lands on the last entry, which has no successor to interpolate with, so it is
  // returned directly.
  if (!(scaled < static_cast<double>(last))) return table[last];
  long long const index = scaled > 0.0 ? static_cast<long long>(scaled) : 0;
  return table[index] + (table[index + 1] - table[index]) * (scaled - static_cast<double>(index));
}

inline double Math::sinDeg(double angle) const { return readPeriodic(sinTable, angle); }

inline double Math::cosDeg(double angle) const { return readPeriodic(cosTable, std::fabs(angle)); }

inline double Math::asinDeg(double value) const { return readInverse(asinTable, value); }

inline double Math::acosDeg(double value) const { return readInverse(acosTable, value); }

inline double Math::atanDeg(double tangent) const {
  if (std::isnan(tangent)) return tangent;
  if (atanTable == nullptr) return 0.0;
  double const scaled = (tangent + 180.0) * accuracy;
  double const size = static_cast<double>(tableSize());
  // Infinite tangents fail the range test as well, and the library gives 90 or -90 for them.
  if (!(scaled >= 0.0 && scaled < size)) return std::atan(tangent) * 180.0 / 3.141592653589793;
  long long const index = static_cast<long long>(scaled);
  // A tangent just below 180, such as 179.995 at accuracy 100, falls behind the last entry, where
  // reading index + 1 would leave the table.
  if (index + 1 >= tableSize()) return atanTable[index];
  return atanTable[index] + (atanTable[index + 1] - atanTable[index]) * (scaled - static_cast<double>(index));
}

#endif
