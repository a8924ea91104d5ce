// The ray from a point to the field border, shared by the leading-pass, clear-ball
// and tackle ratings.
#include "analyzer/FieldBorderRay.h"
#include "tests/analyzer/AnalyzerTestSupport.h"

#include <cmath>
#include <string>

namespace {

// Checks where a ray from a start point in a given direction meets the border of the 105 m by 68 m
// field, and that undefined input is passed on as an undefined result. Both functions are called
// without an object, so the tests need no set-up of their own.
class FieldBorderRayTest : public AnalyzerTest {};

TEST_F(FieldBorderRayTest, EndsWhereTheRayLeavesTheField) {
  struct Row {
    char const* name;
    Vector from;
    double direction;
    Vector border;
  };
  // The nearer crossing counts. From (40, 0) at 45 degrees x = 52.5 is 12.5 m away in x and y = 34
  // is 34 m away in y, so the ray ends at (52.5, 12.5).
  Row const rows[] = {
      {"centre, towards their goal", Vector(0.0, 0.0), 0.0, Vector(52.5, 0.0)},
      {"centre, to the left side line", Vector(0.0, 0.0), 90.0, Vector(0.0, 34.0)},
      {"centre, towards the own goal", Vector(0.0, 0.0), 180.0, Vector(-52.5, 0.0)},
      {"centre, to the right side line", Vector(0.0, 0.0), 270.0, Vector(0.0, -34.0)},
      {"a full turn is the same as none", Vector(10.0, 5.0), 360.0, Vector(52.5, 5.0)},
      {"steep: the side line first", Vector(40.0, 0.0), 45.0, Vector(52.5, 12.5)},
      {"flat: the goal line first", Vector(0.0, 30.0), 45.0, Vector(4.0, 34.0)},
      {"backwards to the lower side", Vector(-20.0, -20.0), 225.0, Vector(-34.0, -34.0)},
      // Along a line the player stands on: the other line bounds the ray (no 0/0).
      {"along the left side line", Vector(-20.0, 34.0), 0.0, Vector(52.5, 34.0)},
      {"along the right side line, backwards", Vector(10.0, -34.0), 180.0, Vector(-52.5, -34.0)},
  };
  for (Row const& row : rows) {
    Vector const border = FieldBorderRay::borderPoint(row.from, row.direction);
    EXPECT_NEAR(border.x, row.border.x, 1e-6) << row.name;
    EXPECT_NEAR(border.y, row.border.y, 1e-6) << row.name;
    // A division by zero would show here as infinity or NaN.
    EXPECT_TRUE(std::isfinite(FieldBorderRay::length(row.from, row.direction))) << row.name;
  }
}

TEST_F(FieldBorderRayTest, UndefinedStartOrDirectionGivesNoBorder) {
  EXPECT_FALSE(FieldBorderRay::borderPoint(Vector(), 0.0).isDefined());
  EXPECT_FALSE(FieldBorderRay::borderPoint(Vector(0.0, 0.0), UNDEF_DOUBLE).isDefined());
  // The length has no undefined object to return, so callers must compare with UNDEF_DOUBLE before
  // calculating with it.
  EXPECT_EQ(FieldBorderRay::length(Vector(), 10.0), UNDEF_DOUBLE);
}

}  // namespace
