/*
 * Checks Vector's construction, angles, arithmetic and printing, and the free angle helpers. Much
 * of it concerns two kinds of odd value that must be kept apart: UNDEF_DOUBLE marks a vector as
 * undefined and is passed on by most operations, while NaN and infinity count as ordinary input
 * and follow floating-point rules. Angles are expected counterclockwise from the positive x axis,
 * from 0 up to 360 degrees. Tests that compare error text set the player number first, because it
 * is part of the message.
 */
#include "player/Log.h"
#include "player/Math.h"
#include "player/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {
constexpr double PI = 3.141592653589793;
constexpr double INF = std::numeric_limits<double>::infinity();

// Both components must hold the marker, which is stricter than finding one of them undefined.
bool isUndefined(Vector const& v) { return v.x == UNDEF_DOUBLE && v.y == UNDEF_DOUBLE; }

std::string printed(Vector const& v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

TEST(Vector, OneUndefinedComponentMakesTheWholeVectorUndefined) {
  EXPECT_TRUE(isUndefined(Vector()));
  EXPECT_TRUE(isUndefined(Vector(UNDEF_DOUBLE, 3)));
  EXPECT_TRUE(isUndefined(Vector(3, UNDEF_DOUBLE)));
  EXPECT_TRUE(isUndefined(Vector(UNDEF_DOUBLE, 3, Vector::CARTESIAN, Vector::DEGREES)));
  // NaN is not the undefined marker, so the vector stays defined and its other component is kept.
  Vector nanVector(std::nan(""), 1.0);
  EXPECT_TRUE(nanVector.isDefined());
  EXPECT_EQ(nanVector.y, 1.0);
}

TEST(Vector, PolarConstruction) {
  // Directions may lie outside one turn: 765 is 2 * 360 + 45, and -300 is the same as 60. A
  // negative radius points the opposite way, so (-1, -PI/2) ends at (0, 1).
  struct Case {
    double radius, direction;
    Vector::AngleSystemEnum angles;
    double x, y;
  } const cases[] = {
      {2, 90, Vector::DEGREES, 0, 2},        {-2, 0, Vector::DEGREES, -2, 0},
      {1, -90, Vector::DEGREES, 0, -1},      {1, PI / 2, Vector::RADIANS, 0, 1},
      {1, 0, Vector::RADIANS, 1, 0},         {3, 45, Vector::DEGREES, 2.1213203, 2.1213203},
      {1, 765, Vector::DEGREES, 0.7071068, 0.7071068},
      {1, -300, Vector::DEGREES, 0.5, 0.8660254},
      {-1, -PI / 2, Vector::RADIANS, 0, 1},  {0, 123, Vector::DEGREES, 0, 0},
  };
  for (auto const& c : cases) {
    Vector v(c.radius, c.direction, Vector::POLAR, c.angles);
    EXPECT_NEAR(v.x, c.x, 1e-6) << c.radius << " " << c.direction;
    EXPECT_NEAR(v.y, c.y, 1e-6) << c.radius << " " << c.direction;
  }
}

TEST(Vector, PolarWithUnknownAngleSystemThrowsUnlessUndefined) {
  // A value that matches none of the enumerators used here, to reach the branch for unknown angle
  // systems.
  auto const bad = static_cast<Vector::AngleSystemEnum>(7);
  try {
    Vector(1.0, 10.0, Vector::POLAR, bad);
    FAIL() << "no exception";
  } catch (char const* text) {
    EXPECT_STREQ(text, "unknown AngleSystem");
  }
  // An undefined component wins over the bad angle system: the result is undefined and nothing is
  // thrown.
  EXPECT_TRUE(isUndefined(Vector(UNDEF_DOUBLE, 10.0, Vector::POLAR, bad)));
  EXPECT_TRUE(isUndefined(Vector(1.0, UNDEF_DOUBLE, Vector::POLAR, bad)));
  // The cartesian form does not look at the angle system.
  Vector cartesian(1.0, 2.0, Vector::CARTESIAN, bad);
  EXPECT_EQ(cartesian.x, 1.0);
  EXPECT_EQ(cartesian.y, 2.0);
}

TEST(Vector, PolarWithNonFiniteValuesGivesNaNWithoutTableReads) {
  // 1e300 is finite but far beyond the range of an integer, so it must still yield a vector of
  // length 1, while NaN and the infinities must yield NaN.
  double const odd[] = {std::nan(""), INF, -INF, 1e300, -1e300};
  for (double direction : odd) {
    Vector v(1.0, direction, Vector::POLAR, Vector::DEGREES);
    if (std::isfinite(direction)) {
      EXPECT_NEAR(std::hypot(v.x, v.y), 1.0, 1e-6) << direction;
    } else {
      EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.y)) << direction;
    }
    Vector radians(1.0, direction, Vector::POLAR, Vector::RADIANS);
    EXPECT_EQ(std::isnan(radians.x), !std::isfinite(direction)) << direction;
  }
  Vector longRadius(INF, 0.0, Vector::POLAR, Vector::DEGREES);
  // y is left unchecked here, since infinity times a sine of zero is NaN.
  EXPECT_EQ(longRadius.x, INF);
  Vector nanRadius(std::nan(""), 30.0, Vector::POLAR, Vector::DEGREES);
  EXPECT_TRUE(std::isnan(nanRadius.x));
}

TEST(Vector, AngleOfEachQuadrantAndAxis) {
  struct Case {
    double x, y, degrees;
  } const cases[] = {
      {0, 0, 0},     {0, -1, 270},  {0, 1, 90},    {1, 0, 0},       {-1, 0, 180},
      {1, 1, 45},    {1, -1, 315},  {-1, -1, 225}, {-1, 1, 135},    {2, 1, 26.565051},
      {0.001, 1, 89.942704},        {-0.001, -1, 269.942704},       {1, -0.001, 359.942704},
      {1e300, 1e300, 45},           {1, 1e300, 90},
  };
  for (auto const& c : cases) {
    Vector v(c.x, c.y);
    EXPECT_NEAR(v.angle(Vector::DEGREES), c.degrees, 1e-5) << c.x << " " << c.y;
    // 1e-7 radians is about 6e-6 degrees, so both checks are about equally strict.
    EXPECT_NEAR(v.angle(Vector::RADIANS), c.degrees * PI / 180.0, 1e-7) << c.x << " " << c.y;
  }
}

TEST(Vector, AngleOfUndefinedOrNonFiniteVectors) {
  Log::instance()->playerNumber = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Vector().angle(Vector::DEGREES), UNDEF_DOUBLE);
  EXPECT_EQ(Vector().angle(Vector::RADIANS), UNDEF_DOUBLE);
  // This vector is defined, so the third message comes from the angle system and not from the
  // vector.
  EXPECT_EQ(Vector(1, 1).angle(static_cast<Vector::AngleSystemEnum>(3)), UNDEF_DOUBLE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(angle) : Angle from UNDEF Vector---!\n"
            "EE: player(0) function(angle) : Angle from UNDEF Vector---!\n"
            "EE: player(0) function(angle) : Unknown AngleSystem !\n");

  EXPECT_TRUE(std::isnan(Vector(std::nan(""), 1).angle()));
  EXPECT_TRUE(std::isnan(Vector(1, std::nan("")).angle()));
  // Without an argument the angle is in degrees. An infinite component outweighs a finite one, so
  // the vector counts as lying on that axis.
  EXPECT_NEAR(Vector(INF, 1).angle(), 0.0, 1e-9);
  EXPECT_NEAR(Vector(1, INF).angle(), 90.0, 1e-9);
  EXPECT_NEAR(Vector(1, -INF).angle(), 270.0, 1e-9);
  // The quotient of the components underflows to zero, and the result must still be 90.
  EXPECT_NEAR(Vector(-1e-300, 1e300).angle(), 90.0, 1e-9);
}

TEST(Vector, DifferenceLengthAndDistance) {
  Vector d = Vector(3, 5) - Vector(1, 1);
  EXPECT_EQ(d.x, 2);
  EXPECT_EQ(d.y, 4);
  EXPECT_DOUBLE_EQ(Vector(3, 4).length(), 5.0);
  EXPECT_DOUBLE_EQ(Vector(1, 1).distanceTo(Vector(4, 5)), 5.0);
  EXPECT_EQ(Vector().length(), UNDEF_DOUBLE);
  EXPECT_EQ(Vector().distanceTo(Vector(1, 2)), UNDEF_DOUBLE);
  EXPECT_EQ(Vector(1, 2).distanceTo(Vector()), UNDEF_DOUBLE);
  EXPECT_TRUE(isUndefined(Vector() - Vector(1, 2)));
  EXPECT_TRUE(isUndefined(Vector(1, 2) - Vector()));
  // Two undefined points cancel out: the difference is (0, 0) and counts as defined.
  Vector both = Vector() - Vector();
  EXPECT_TRUE(both.isDefined());
  EXPECT_EQ(both.x, 0.0);
  EXPECT_EQ(both.y, 0.0);
  // Scaling comes first: (0.5, -1) * 2 = (1, -2), which added to (1, 2) gives exactly (2, 0).
  Vector sum = Vector(1, 2) + Vector(0.5, -1) * 2.0;
  EXPECT_EQ(sum, Vector(2, 0));
}

TEST(Vector, SumAndDifferenceIfDefined) {
  struct Case {
    Vector a;
    Vector b;
    Vector sum;         // undefined where both results are
    Vector difference;
  };
  Case const cases[] = {
      {Vector(3, 5), Vector(1, -1), Vector(4, 4), Vector(2, 6)},
      {Vector(0, 0), Vector(0, 0), Vector(0, 0), Vector(0, 0)},
      {Vector(), Vector(1, 2), Vector(), Vector()},
      {Vector(1, 2), Vector(), Vector(), Vector()},
      {Vector(), Vector(), Vector(), Vector()},  // the operator's difference would be (0, 0)
  };
  // Comparing with an undefined Vector works because both of its components hold the same marker
  // value.
  for (Case const& c : cases) {
    EXPECT_EQ(sumIfDefined(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(differenceIfDefined(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

TEST(Vector, PrintsCartesianAndPolarForm) {
  EXPECT_EQ(printed(Vector()), "cartesian: (UNDEF_DOUBLE, UNDEF_DOUBLE) polar: (UNDEF_DOUBLE, UNDEF_DOUBLE)");
  // The two escaped bytes are the degree sign in UTF-8.
  EXPECT_EQ(printed(Vector(0, 2)), "cartesian: (0, 2) polar: (2, 90\xC2\xB0)");
  EXPECT_EQ(printed(Vector(-1, 0)), "cartesian: (-1, 0) polar: (1, 180\xC2\xB0)");
  EXPECT_EQ(printed(Vector(0, 0)), "cartesian: (0, 0) polar: (0, 0\xC2\xB0)");
}

TEST(Vector, NormalizeAngle) {
  // Both ends of the range can come out: 360 stays 360 and -360 becomes 360, but 720 becomes 0.
  // Code that compares normalized angles must therefore treat 0 and 360 as the same direction. The
  // undefined marker passes through unchanged.
  struct Case {
    double angle, expected;
  } const cases[] = {
      {360, 360}, {-360, 360}, {720, 0},     {-90, 270},     {0, 0},          {359.5, 359.5},
      {370, 10},  {-370, 350}, {1080.5, 0.5}, {-0.5, 359.5}, {UNDEF_DOUBLE, UNDEF_DOUBLE},
  };
  for (auto const& c : cases) EXPECT_DOUBLE_EQ(normalizeAngle(c.angle), c.expected) << c.angle;
  EXPECT_TRUE(std::isnan(normalizeAngle(std::nan(""))));
}

TEST(Vector, IsAngleBetween) {
  // The range runs upwards from 'from' to 'to', both ends included, and may pass through 360. From
  // 20 to 10 thus covers nearly the whole circle: 30 is inside, 15 is not. Angles outside one turn
  // are reduced first, so -10 counts as 350, and -90 to 90 runs from 270 through 0.
  struct Case {
    double angle, from, to;
    bool expected;
  } const cases[] = {
      {10, 350, 20, true},  {180, 350, 20, false}, {20, 20, 20, true},   {30, 20, 10, true},
      {15, 20, 10, false},  {10, 20, 10, true},    {20, 20, 10, true},   {45, 0, 90, true},
      {90, 0, 90, true},    {91, 0, 90, false},    {-10, 350, 20, true}, {370, 0, 20, true},
      {0, 350, 20, true},   {350, 350, 20, true},  {340, 350, 20, false}, {200, -90, 90, false},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(isAngleBetween(c.angle, c.from, c.to), c.expected) << c.angle << " " << c.from << " " << c.to;
  }
}
