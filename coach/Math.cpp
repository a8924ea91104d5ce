/*
 * Replaces library calls for sine, cosine and most arc tangents by table lookups with linear
 * interpolation, and brings angles into a standard range. The constructor fills the tables through
 * init, which must run again after accuracy changes, because both table size and index calculation
 * depend on it. Missing tables are tolerated: lookups that need them give 0.
 */
#include "coach/Math.h"

#include "coach/CoachTypes.h"

#include <cmath>
#include <iostream>
#include <new>

namespace {
double const PI = 3.14159265358979323846;
}

Math::Math(int accuracy)
    : sinTable(nullptr), cosTable(nullptr), asinTable(nullptr), acosTable(nullptr), atanTable(nullptr),
      accuracy(accuracy) {
  init();
}

Math::~Math() { freeTables(); }

void Math::freeTables() {
  for (double** table : {&sinTable, &cosTable, &asinTable, &acosTable, &atanTable}) {
    delete[] *table;
    *table = nullptr;
  }
}

void Math::init() {
  freeTables();
  if (accuracy <= 0) {
    std::cerr << "Hier hat ein Spinner die accuracy auf 0 gesetzt!\n";
    return;
  }
  int const size = tableSize();
  if (size == 0) {
    std::cerr << "Nix mehr Speicher...\n";
    return;
  }
  sinTable = new (std::nothrow) double[size];
  cosTable = new (std::nothrow) double[size];
  // Sine and cosine stand or fall together, whereas the three inverse tables may be missing one by
  // one and are tested for null before use.
  if (sinTable == nullptr || cosTable == nullptr) {
    std::cerr << "Nix mehr Speicher...\n";
    freeTables();
    return;
  }
  asinTable = new (std::nothrow) double[size];
  acosTable = new (std::nothrow) double[size];
  atanTable = new (std::nothrow) double[size];
  // Spreads the indices over [-1, 1]: with accuracy 100 this is 17999.5, so index 0 gives -1 and
  // the last index, 35999, gives 35999 / 17999.5 - 1 = 1.
  double const inverseStep = 180.0 * accuracy - 0.5;
  for (int i = 0; i < size; ++i) {
    double const radians = i * PI / accuracy / 180.0;
    sinTable[i] = std::sin(radians);
    cosTable[i] = std::cos(radians);
    double const argument = i / inverseStep - 1.0;
    double const clamped = argument > 1.0 ? 1.0 : argument;
    if (asinTable != nullptr) asinTable[i] = std::asin(clamped) * 180.0 / PI;
    if (acosTable != nullptr) acosTable[i] = std::acos(clamped) * 180.0 / PI;
    if (atanTable != nullptr) atanTable[i] = std::atan(static_cast<double>(i) / accuracy - 180.0) * 180.0 / PI;
  }
}

double Math::interpolatedWrapped(double const* table, double degrees) const {
  if (table == nullptr || !std::isfinite(degrees)) return 0.0;
  int const size = tableSize();
  double const turned = std::fmod(degrees, 360.0);
  double const inTurn = turned < 0.0 ? turned + 360.0 : turned;
  double const t = inTurn * accuracy;
  double const whole = std::floor(t);
  double const fraction = t - whole;
  // A direction just below 360 can round to the table's size: wrap it.
  int const index = static_cast<int>(std::fmod(whole, static_cast<double>(size)));
  // The entry after the last is the first, as the curve closes at 360 degrees: with accuracy 100,
  // 359.995 lies halfway between entries 35999 and 0.
  int const next = index + 1 < size ? index + 1 : 0;
  return table[index] + (table[next] - table[index]) * fraction;
}

double Math::sine(double degrees) const { return interpolatedWrapped(sinTable, degrees); }

double Math::cosine(double degrees) const { return interpolatedWrapped(cosTable, degrees); }

double Math::arcTangent(double q) const {
  // Shifts the range so that -180 falls on index 0. With accuracy 100, q = 1 gives 18100, the
  // entry that holds 45 degrees.
  double const t = (q + 180.0) * accuracy;
  int const size = tableSize();
  if (t >= 0.0 && t < static_cast<double>(size)) {
    if (atanTable == nullptr) return 0.0;
    int const index = static_cast<int>(t);
    // Unlike the circle, this table doesn't wrap, so the last entry is interpolated with itself.
    int const next = index + 1 < size ? index + 1 : index;
    return atanTable[index] + (atanTable[next] - atanTable[index]) * (t - index);
  }
  return std::atan(q) * 180.0 / PI;
}

double Math::normalizeAngle(double degrees) {
  if (degrees == UNDEF_VALUE || !std::isfinite(degrees)) {
    std::cerr << " cannot normalize undef angle\n";
    return UNDEF_VALUE;
  }
  double const turned = std::fmod(degrees, 360.0);
  // The remainder keeps the sign of its input, so -90 stays -90 and needs a full turn added to
  // become 270.
  double const result = turned < 0.0 ? turned + 360.0 : turned;
  // A tiny negative remainder rounds up to a whole turn.
  return result >= 360.0 ? 0.0 : result + 0.0;
}

double Math::normalizeAngle180(double degrees) {
  double const full = normalizeAngle(degrees);
  // Must come before the shift below, which could otherwise turn the undefined value into an
  // ordinary number.
  if (full == UNDEF_VALUE) return full;
  return full >= 180.0 ? full - 360.0 : full;
}
