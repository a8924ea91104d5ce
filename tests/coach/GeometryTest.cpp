// The coach's Vector and Math: table look-ups, directions, polar values,
// the text form and the faults of undefined or unknown input.
#include "CoachTestSupport.h"

#include "coach/CoachTypes.h"
#include "coach/Globals.h"
#include "coach/Math.h"
#include "coach/Vector.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Wide enough for rounded directions: 53.13 instead of 53.1301 degrees moves a point at distance 5
// by about 1e-5.
double const TABLE_TOLERANCE = 1e-3;

// Angles grow from the x axis towards the y axis and stay between 0 and 360. The zero vector is
// defined and has angle 0. (2, -1e-9) lies a hair below the x axis and must come out near 360, not
// as a small negative angle.
TEST(CoachVectorAngle, DirectionsOfTheAxesAndQuadrants) {
  struct Case {
    double x;
    double y;
    double degrees;
  } const cases[] = {
      {0, 1, 90},   {0, -1, 270},   {-1, 0, 180},   {1, -1, 315},  {0, 0, 0},     {1, 0, 0},
      {1, 1, 45},   {-1, 1, 135},   {-1, -1, 225},  {3, 4, 53.13}, {2, -1e-9, 360 - 2.9e-8},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    double const angle = Vector(c.x, c.y).angle(DEGREES);
    EXPECT_NEAR(angle, c.degrees, 0.01);
    EXPECT_GE(angle, 0.0);
    EXPECT_LE(angle, 360.0);
  }
  EXPECT_NEAR(Vector(0, 1).angle(RADIANS), M_PI / 2, 1e-12);
}

TEST(CoachVectorAngle, SteepVectorsUseTheLibraryBeyondTheTable) {
  // |y / x| above 180 lies outside the arc-tangent table.
  EXPECT_DOUBLE_EQ(Vector(1, 1000).angle(DEGREES), std::atan(1000.0) * 180.0 / M_PI);
  // The arc tangent covers a half turn, so the quadrant is added: for x below 0 it is -89.94 + 180
  // = 90.06 degrees. For positive x and negative y, as in the next line, 360 is added.
  EXPECT_DOUBLE_EQ(Vector(-1, 1000).angle(DEGREES), std::atan(-1000.0) * 180.0 / M_PI + 180.0);
  EXPECT_DOUBLE_EQ(Vector(1e-300, -1e300).angle(DEGREES), std::atan(-1e300 / 1e-300) * 180.0 / M_PI + 360.0);
  // Within the table the value is interpolated, a little below the true arc tangent.
  double const tabled = Vector(1, 179.995).angle(DEGREES);
  // The arc tangent is concave here, so the straight line between two entries runs below the
  // curve.
  EXPECT_NEAR(tabled, std::atan(179.995) * 180.0 / M_PI, 1e-3);
}

TEST(CoachVectorAngle, UndefinedVectorReportsAndGivesTheUndefinedValue) {
  double angle = 0.0;
  std::string const err = stderrOf([&] { angle = Vector().angle(DEGREES); });
  EXPECT_EQ(angle, UNDEF_VALUE);
  EXPECT_EQ(err, "Angle from UNDEF Vector!\n");
  // One undefined component is enough to make the whole vector undefined.
  EXPECT_EQ(stderrOf([&] { angle = Vector(1, UNDEF_VALUE).angle(RADIANS); }), "Angle from UNDEF Vector!\n");
  EXPECT_EQ(angle, UNDEF_VALUE);
}

// A negative length points the opposite way: -2 at 90 degrees is (0, -2). Directions outside one
// turn are reduced, 450 to 90 and -90 to 270. Those a rounding error away from a full turn must
// read the first entry of the table.
TEST(CoachVectorPolar, LengthAndDirectionFromTheTables) {
  struct Case {
    double length;
    double direction;
    double x;
    double y;
  } const cases[] = {
      {2, 90, 0, 2},      {-2, 90, 0, -2},  {1, -90, 0, -1},    {1, 270, 0, -1},  {1, 450, 0, 1},
      {1, 360, 1, 0},     {5, 53.13, 3, 4}, {1, 359.999999999999, 1, 0},          {1, -1e-14, 1, 0},
      {1, 1e300, std::cos(std::fmod(1e300, 360.0) * M_PI / 180.0), std::sin(std::fmod(1e300, 360.0) * M_PI / 180.0)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " at " + std::to_string(c.direction));
    Vector const v(c.length, c.direction, POLAR, DEGREES);
    EXPECT_NEAR(v.x, c.x, TABLE_TOLERANCE);
    EXPECT_NEAR(v.y, c.y, TABLE_TOLERANCE);
    Vector set;
    set.setPolar(c.length, c.direction, DEGREES);
    // Compared exactly: the constructor and setPolar() have to reach the same result, not just a
    // similar one.
    EXPECT_EQ(set, v);
  }
  Vector const radians(1, M_PI, POLAR, RADIANS);
  EXPECT_NEAR(radians.x, -1, TABLE_TOLERANCE);
  EXPECT_NEAR(radians.y, 0, TABLE_TOLERANCE);
}

TEST(CoachVectorPolar, UndefinedAndNonFiniteInputGiveTheUndefinedVector) {
  double const nan = std::numeric_limits<double>::quiet_NaN();
  double const inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(Vector().isDefined());
  EXPECT_FALSE(Vector(UNDEF_VALUE, 1).isDefined());
  EXPECT_FALSE(Vector(1, UNDEF_VALUE, POLAR, DEGREES).isDefined());
  EXPECT_FALSE(Vector(1, nan, POLAR, DEGREES).isDefined());
  EXPECT_FALSE(Vector(1, inf, POLAR, DEGREES).isDefined());
  EXPECT_FALSE(Vector(nan, 10, POLAR, DEGREES).isDefined());
  Vector set(1, 1);
  EXPECT_FALSE(set.setPolar(UNDEF_VALUE, 3, DEGREES).isDefined());
  EXPECT_FALSE(set.setPolar(1, nan, DEGREES).isDefined());
  EXPECT_EQ(Vector().length(), UNDEF_VALUE);
  EXPECT_DOUBLE_EQ(Vector(3, 4).length(), 5.0);
  // Arithmetic keeps undefined vectors undefined.
  EXPECT_FALSE((Vector() - Vector(1, 1)).isDefined());
  EXPECT_FALSE((Vector(1, 1) + Vector()).isDefined());
  // The undefined value is an ordinary huge number, so multiplying it by 0 would give a vector
  // that looks defined. The operator has to test for it first.
  EXPECT_FALSE((Vector() * 0.0).isDefined());
}

TEST(CoachVectorPolar, UnknownSystemsAreThrown) {
  // The faults are thrown as plain character pointers, not as exception objects. The helper
  // returns their text, or an empty string if nothing was thrown.
  auto thrown = [](auto call) -> std::string {
    try {
      call();
    } catch (char const* text) {
      return text;
    }
    return "";
  };
  EXPECT_EQ(thrown([] { Vector(1, 2, static_cast<CoordinateSystemEnum>(7), DEGREES); }), "unknown CoordinateSystem");
  EXPECT_EQ(thrown([] { Vector(1, 2, POLAR, static_cast<AngleSystemEnum>(3)); }), "unknown AngleSystem");
  EXPECT_EQ(thrown([] { Vector(1, 2).angle(static_cast<AngleSystemEnum>(3)); }), "unknown AngleSystem");
  EXPECT_EQ(thrown([] { Vector().setPolar(1, 2, static_cast<AngleSystemEnum>(-1)); }), "unknown AngleSystem");
}

TEST(CoachVectorText, CartesianAndPolarParts) {
  std::ostringstream out;
  out << Vector(3, 4);
  // The table gives 53.1299 where the exact angle is 53.1301, so the text shows the interpolated
  // value at the stream's six digits.
  EXPECT_EQ(out.str(), " kartesisch : (3,4)  polar : (5,53.1299 ) ");

  std::ostringstream undefined;
  std::string const err = stderrOf([&] { undefined << Vector(); });
  EXPECT_EQ(err, "Angle from UNDEF Vector!\n");
  // The undefined value is the largest double and is printed as it is; the text has no special
  // form for it.
  EXPECT_EQ(undefined.str(), " kartesisch : (1.79769e+308,1.79769e+308)  polar : (1.79769e+308,1.79769e+308 ) ");
}

TEST(CoachMath, TablesInterpolateAndWrapAroundTheTurn) {
  EXPECT_EQ(globalMath.accuracy, 100);
  // 100 entries per degree over 360 degrees.
  EXPECT_EQ(globalMath.tableSize(), 36000);
  EXPECT_NEAR(globalMath.sine(30.0), 0.5, 1e-9);
  // 30.005 lies midway between the entries for 30.00 and 30.01. Interpolation is off by about 2e-9
  // there, while taking the nearer entry would miss the tolerance by far.
  EXPECT_NEAR(globalMath.sine(30.005), std::sin(30.005 * M_PI / 180.0), 1e-8);
  EXPECT_NEAR(globalMath.cosine(-60.0), 0.5, 1e-9);
  // Directions just below a whole turn land on the first entry, not past the last.
  EXPECT_NEAR(globalMath.sine(359.9999999999999), 0.0, 1e-9);
  EXPECT_NEAR(globalMath.cosine(-1e-300), 1.0, 1e-9);
  EXPECT_NEAR(globalMath.sine(1e300), std::sin(std::fmod(1e300, 360.0) * M_PI / 180.0), 1e-6);
  EXPECT_EQ(globalMath.sine(std::numeric_limits<double>::quiet_NaN()), 0.0);
  // Input that is not finite has no place in the table and reads as 0, for the cosine too.
  EXPECT_EQ(globalMath.cosine(std::numeric_limits<double>::infinity()), 0.0);
}

// An accuracy of 0 or above the maximum leaves the table pointers null after a message. The object
// stays usable: sine and cosine read 0 and the destructor copes with the missing tables.
TEST(CoachMath, NoAccuracyBuildsNoTablesAndReadsZero) {
  Math* math = nullptr;
  std::string const err = stderrOf([&] { math = new Math(0); });
  EXPECT_EQ(err, "Hier hat ein Spinner die accuracy auf 0 gesetzt!\n");
  EXPECT_EQ(math->sinTable, nullptr);
  EXPECT_EQ(math->atanTable, nullptr);
  EXPECT_EQ(math->sine(45.0), 0.0);
  EXPECT_EQ(math->cosine(0.0), 0.0);
  // Every tangent lies outside an empty table: the library answers.
  EXPECT_NEAR(math->arcTangent(1.0), 45.0, 1e-9);
  delete math;

  std::string const tooLarge = stderrOf([&] { math = new Math(Math::maxAccuracy + 1); });
  EXPECT_EQ(tooLarge, "Nix mehr Speicher...\n");
  EXPECT_EQ(math->cosTable, nullptr);
  delete math;

  Math small(1);
  EXPECT_EQ(small.tableSize(), 360);
  EXPECT_NEAR(small.sine(90.0), 1.0, 1e-12);
  // With one entry per degree 90.5 is the mean of the sines of 90 and 91 degrees, about 0.99992
  // instead of the exact 0.99996. The coarse table makes the interpolation visible.
  EXPECT_NEAR(small.sine(90.5), (std::sin(90 * M_PI / 180) + std::sin(91 * M_PI / 180)) / 2, 1e-12);
  small.init();  // built again, the old tables freed
  EXPECT_NEAR(small.cosine(0.0), 1.0, 1e-12);
}

// 725 leaves 5 after two turns. -1e-20 plus 360 rounds to 360 itself, which is outside the range
// and has to become 0.
TEST(CoachMath, NormalisationUsesTheRemainderAndKeepsUndefinedAngles) {
  struct Case {
    double in;
    double out;
  } const cases[] = {{0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-720, 0}, {359.5, 359.5}, {-1e-20, 0}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.in);
    double const normalised = Math::normalizeAngle(c.in);
    EXPECT_DOUBLE_EQ(normalised, c.out);
    // -720 leaves a remainder of -0.0, which compares equal to 0; the sign has to be tested
    // separately.
    EXPECT_FALSE(std::signbit(normalised));
  }
  // Taking off one turn after another would not change a number this large, so the remainder is
  // needed.
  double const huge = Math::normalizeAngle(1e300);
  EXPECT_GE(huge, 0.0);
  EXPECT_LT(huge, 360.0);
  double result = 0.0;
  EXPECT_EQ(stderrOf([&] { result = Math::normalizeAngle(UNDEF_VALUE); }), " cannot normalize undef angle\n");
  EXPECT_EQ(result, UNDEF_VALUE);
  EXPECT_EQ(stderrOf([&] { result = Math::normalizeAngle(std::nan("")); }), " cannot normalize undef angle\n");
  EXPECT_EQ(result, UNDEF_VALUE);
  EXPECT_DOUBLE_EQ(Math::normalizeAngle180(270), -90);
  // The range includes -180 and excludes 180, so a half turn comes out negative.
  EXPECT_DOUBLE_EQ(Math::normalizeAngle180(180), -180);
  EXPECT_DOUBLE_EQ(Math::clamp(5, 0, 3), 3);
  // With crossed limits the lower one wins.
  EXPECT_DOUBLE_EQ(Math::clamp(5, 7, 3), 7);
}

}  // namespace
