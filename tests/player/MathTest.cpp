/*
 * Checks the table-driven trigonometry of Math, in degrees, and its integer power. Most tests use
 * the shared instance with 100 table entries per degree, while the last two build their own
 * objects with other accuracies. A read scales its argument to a table position and interpolates
 * between neighbouring entries, so the tests look at exact entries, points between them, the wrap
 * at a full turn and arguments outside the tables. Own objects print when they are created and
 * destroyed, so their tests capture the output around the object's whole life.
 */
#include "player/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {
constexpr double INF = std::numeric_limits<double>::infinity();
}

TEST(Math, SingletonTablesHoldHundredEntriesPerDegree) {
  Math* math = Math::instance();
  ASSERT_EQ(math, Math::instance());
  EXPECT_EQ(math->accuracy, 100);
  ASSERT_NE(math->sinTable, nullptr);
  // The index is the angle times the accuracy: 90 degrees * 100 = 9000.
  EXPECT_DOUBLE_EQ(math->sinTable[9000], 1.0);
  EXPECT_DOUBLE_EQ(math->cosTable[0], 1.0);
  // The arc sine and arc cosine tables spread the arguments -1 to 1 over entries 0 to 35999, so
  // the first and last entries hold the limits.
  EXPECT_DOUBLE_EQ(math->asinTable[0], -90.0);
  EXPECT_DOUBLE_EQ(math->asinTable[35999], 90.0);
  EXPECT_DOUBLE_EQ(math->acosTable[0], 180.0);
  EXPECT_DOUBLE_EQ(math->acosTable[35999], 0.0);
  // The arc tangent table starts at the argument -180 with 100 entries per unit, which puts the
  // argument 0 at entry 18000.
  EXPECT_DOUBLE_EQ(math->atanTable[18000], 0.0);
  EXPECT_NEAR(math->atanTable[0], std::atan(-180.0) * 180.0 / M_PI, 1e-12);
}

TEST(Math, TrigonometricReads) {
  Math* math = Math::instance();
  struct Case {
    const char* name;
    // The tolerance follows the way a value is found: tight on table entries, wider where
    // interpolation runs through a strong curve, as in asin(0.5), and tight again for arc tangents
    // beyond the table.
    double value, expected, tolerance;
  } const cases[] = {
      {"cos", 60, 0.5, 1e-9},        {"sin", 30, 0.5, 1e-9},        {"sin", -90, -1.0, 1e-9},
      {"sin", 90, 1.0, 1e-9},        {"cos", -60, 0.5, 1e-9},       {"cos", 180, -1.0, 1e-9},
      {"sin", 390, 0.5, 1e-9},       {"sin", -330, 0.5, 1e-9},      {"sin", 720, 0.0, 1e-9},
      {"sin", -360, 0.0, 1e-9},      {"cos", 360.0 * 2777 + 60, 0.5, 1e-7},  {"sin", 12.345, std::sin(12.345 * M_PI / 180), 1e-8},
      {"asin", 1.0, 90.0, 1e-12},    {"asin", -1.0, -90.0, 1e-12},  {"asin", 0.5, 30.0, 1e-3},
      {"acos", 0.5, 60.0, 1e-3},     {"acos", 1.0, 0.0, 1e-12},     {"acos", -1.0, 180.0, 1e-12},
      {"atan", 1.0, 45.0, 1e-6},     {"atan", -1.0, -45.0, 1e-6},   {"atan", 179.999, 89.6817, 1e-3},
      {"atan", 500.0, std::atan(500.0) * 180 / M_PI, 1e-12},       {"atan", -180.0, std::atan(-180.0) * 180 / M_PI, 1e-12},
      {"atan", 1e300, 90.0, 1e-12},  {"atan", -INF, -90.0, 1e-12},
  };
  for (auto const& c : cases) {
    std::string const name = c.name;
    double result = name == "sin"    ? math->sinDeg(c.value)
                    : name == "cos"  ? math->cosDeg(c.value)
                    : name == "asin" ? math->asinDeg(c.value)
                    : name == "acos" ? math->acosDeg(c.value)
                                     : math->atanDeg(c.value);
    EXPECT_NEAR(result, c.expected, c.tolerance) << c.name << "(" << c.value << ")";
  }
}

TEST(Math, SineJustBelowAFullTurnInterpolatesTowardsEntryZero) {
  Math* math = Math::instance();
  double const last = math->sinTable[35999];
  // 359.999 * 100 = 35999.9, so the read lies nine tenths of the way from entry 35999 to the next
  // one. That is entry 0, with the value 0.0, as the table ends there.
  double const expected = last + (0.0 - last) * 0.9;
  EXPECT_NEAR(math->sinDeg(359.999), expected, 1e-12);
  EXPECT_NEAR(math->sinDeg(-1e-12), 0.0, 1e-9);
}

TEST(Math, ReadsOfNonFiniteOrOutOfRangeArgumentsGiveNaN) {
  Math* math = Math::instance();
  double const odd[] = {std::nan(""), INF, -INF, UNDEF_DOUBLE};
  for (double value : odd) {
    EXPECT_TRUE(std::isnan(math->sinDeg(value))) << value;
    EXPECT_TRUE(std::isnan(math->cosDeg(value))) << value;
    EXPECT_TRUE(std::isnan(math->asinDeg(value))) << value;
    EXPECT_TRUE(std::isnan(math->acosDeg(value))) << value;
  }
  // Infinity is missing here because the arc tangent has a limit there: -INF gives -90 in the test
  // above.
  EXPECT_TRUE(std::isnan(math->atanDeg(std::nan(""))));
  EXPECT_TRUE(std::isnan(math->asinDeg(1.5)));
  EXPECT_TRUE(std::isnan(math->acosDeg(-1.0000001)));
  EXPECT_TRUE(std::isnan(Math::nan));
  // Huge finite angles are reduced first and still read inside the tables.
  for (double value : {1e300, -1e300, 1e20, -7.5e18}) {
    double s = math->sinDeg(value);
    double c = math->cosDeg(value);
    // The sum of squares checks that sine and cosine reduced a huge angle to the same place,
    // without needing to know which one.
    EXPECT_NEAR(s * s + c * c, 1.0, 1e-6) << value;
  }
}

TEST(Math, IntegerPower) {
  Math* math = Math::instance();
  struct Case {
    // A negative exponent gives 1, just like exponent 0, and 0^0 is 1 too.
    int base, exponent, expected;
  } const cases[] = {{2, 10, 1024}, {5, 0, 1}, {5, -2, 1}, {-3, 3, -27}, {7, 1, 7}, {0, 0, 1}, {0, 3, 0}};
  for (auto const& c : cases) EXPECT_EQ(math->iPow(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
  math->iPow(10, 40);  // wraps without undefined behaviour
}

TEST(Math, ZeroAccuracyBuildsNoTablesAndReadsGiveZero) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    Math zero(0);
    EXPECT_EQ(zero.sinTable, nullptr);
    EXPECT_EQ(zero.atanTable, nullptr);
    EXPECT_EQ(zero.sinDeg(30), 0.0);
    EXPECT_EQ(zero.cosDeg(30), 0.0);
    EXPECT_EQ(zero.asinDeg(0.5), 0.0);
    EXPECT_EQ(zero.atanDeg(1.0), 0.0);
    // The argument's range is checked even without tables, so 2.0 gives NaN and not 0.
    EXPECT_TRUE(std::isnan(zero.asinDeg(2.0)));
    Math negative(-5);
    EXPECT_EQ(negative.cosTable, nullptr);
    EXPECT_EQ(negative.cosDeg(10), 0.0);
  }
  // Read only after the block has closed, so that the destructors' lines are in the captured text.
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Hier hat ein Spinner die accuracy auf 0 gesetzt!\n"
            "Hier hat ein Spinner die accuracy auf 0 gesetzt!\n");
  EXPECT_EQ(out,
            ">> creating Math Singleton\n>> creating Math Singleton\n"
            "<< destroying Math Singleton\n<< destroying Math Singleton\n");
}

TEST(Math, OwnAccuracyScalesTheTables) {
  testing::internal::CaptureStdout();
  {
    Math coarse(2);
    EXPECT_NEAR(coarse.sinDeg(30), 0.5, 1e-9);
    // Two entries per degree: 30.25 * 2 = 60.5, halfway between entry 60 (30.0 degrees) and entry
    // 61 (30.5 degrees).
    EXPECT_NEAR(coarse.sinDeg(30.25), std::sin(30.0 * M_PI / 180) + (std::sin(30.5 * M_PI / 180) - std::sin(30.0 * M_PI / 180)) * 0.5, 1e-12);
    EXPECT_NEAR(coarse.asinDeg(1.0), 90.0, 1e-12);
    // Building the tables a second time must leave them usable.
    coarse.init();
    EXPECT_NEAR(coarse.cosDeg(60), 0.5, 1e-9);
  }
  testing::internal::GetCapturedStdout();
}
