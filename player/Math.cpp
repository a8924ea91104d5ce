/*
 * Builds and releases the five arrays that the inline readers of Math interpolate. All have the
 * same size, but an index stands for an angle in the sine and cosine tables and for a scaled
 * argument in the inverse ones.
 */
#include "player/Math.h"

#include <iostream>
#include <limits>

double Math::nan = std::numeric_limits<double>::quiet_NaN();

namespace {
constexpr double PI = 3.141592653589793;
}

Math* Math::instance() {
  static Math theMath(100);
  return &theMath;
}

Math::Math(int tableAccuracy)
    : sinTable(nullptr),
      cosTable(nullptr),
      asinTable(nullptr),
      acosTable(nullptr),
      atanTable(nullptr),
      accuracy(tableAccuracy) {
  std::cout << ">> creating Math Singleton" << std::endl;
  init();
}

Math::~Math() {
  std::cout << "<< destroying Math Singleton" << std::endl;
  releaseTables();
}

void Math::releaseTables() {
  for (double** table : {&sinTable, &cosTable, &asinTable, &acosTable, &atanTable}) {
    delete[] *table;
    *table = nullptr;
  }
}

void Math::init() {
  // Freeing first lets init() run again after a change of accuracy; a refused accuracy leaves null
  // tables behind.
  releaseTables();
  // A negative accuracy would ask for a negative table size; it is refused like 0.
  if (accuracy <= 0) {
    std::cerr << "Hier hat ein Spinner die accuracy auf 0 gesetzt!" << std::endl;
    return;
  }
  long long const size = tableSize();
  sinTable = new double[size];
  cosTable = new double[size];
  asinTable = new double[size];
  acosTable = new double[size];
  atanTable = new double[size];
  double const a = accuracy;
  // This divisor puts index 0 at -1 and the last index at +1: for a = 100, 35999 / 17999.5 - 1 =
  // 1. readInverse scales by the same factor, so the two must change together.
  double const inverseStep = 180.0 * a - 0.5;
  for (long long i = 0; i < size; ++i) {
    double const index = static_cast<double>(i);
    double const radians = index * PI / a / 180.0;
    sinTable[i] = std::sin(radians);
    cosTable[i] = std::cos(radians);
    asinTable[i] = std::asin(index / inverseStep - 1.0) * 180.0 / PI;
    acosTable[i] = std::acos(index / inverseStep - 1.0) * 180.0 / PI;
    // Entry i belongs to the tangent i / a - 180; with a = 100, entry 18100 holds the arc tangent
    // of 1, 45 degrees.
    atanTable[i] = std::atan(index / a - 180.0) * 180.0 / PI;
  }
}

int Math::iPow(int base, int exponent) const {
  // Unsigned products wrap instead of overflowing.
  unsigned int result = 1;
  for (int i = 0; i < exponent; ++i) result *= static_cast<unsigned int>(base);
  return static_cast<int>(result);
}
