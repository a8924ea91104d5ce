// The catch box and the catch directions the server carries out.
#include "worldmodel/CatchArea.h"

#include "player/Configuration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Vector polar(double length, double direction) { return Vector(length, direction, Vector::POLAR, Vector::DEGREES); }

class CatchAreaTest : public ::testing::Test {
protected:
  void SetUp() override {
    Configuration* conf = Configuration::instance();
    conf->catchable_area_l = 1.2;
    conf->catchable_area_w = 1.0;
    conf->maxmoment = 180.0;
    conf->minmoment = -180.0;
  }
};

TEST_F(CatchAreaTest, DirectionsAreCutTo90DegreesEitherWay) {
  struct Row {
    double direction;
    double limited;
  };
  Row const rows[] = {{0.0, 0.0}, {89.0, 89.0}, {90.0, 90.0}, {135.0, 90.0}, {-179.0, -90.0}, {-45.0, -45.0}};
  for (Row const& row : rows) EXPECT_DOUBLE_EQ(CatchArea::limitedDirection(row.direction), row.limited) << row.direction;
  EXPECT_EQ(CatchArea::limitedDirection(UNDEF_DOUBLE), UNDEF_DOUBLE);
}

TEST_F(CatchAreaTest, TheBoxHoldsTheBallAlongTheCutDirection) {
  struct Row {
    Vector ball;
    double direction;
    double margin;
    bool holds;
  };
  Row const rows[] = {
      {Vector(1.1, 0.0), 0.0, 0.0, true},
      {Vector(1.25, 0.0), 0.0, 0.0, false},      // beyond the far edge
      {Vector(1.1, 0.0), 0.0, 0.2, false},       // within the margin of it
      {Vector(1.1, 0.45), 0.0, 0.0, true},
      {Vector(1.1, 0.55), 0.0, 0.0, false},      // beside the box
      {Vector(-0.5, 0.0), 0.0, 0.0, false},      // behind the goalie
      {polar(0.5, 110.0), 150.0, 0.0, true},     // asked 150, carried out at 90
      {polar(0.9, 160.0), 160.0, 0.0, false},    // at 90 the ball lies 0.84 m aside
      {Vector(), 0.0, 0.0, false},
  };
  for (Row const& row : rows)
    EXPECT_EQ(CatchArea::holds(row.ball, row.direction, row.margin), row.holds) << row.ball << " " << row.direction;
}

TEST_F(CatchAreaTest, SomeAllowedDirectionReachesTheBall) {
  struct Row {
    Vector ball;
    bool reaches;
  };
  Row const rows[] = {
      {polar(1.28, 30.0), true},    // near the corner of the box
      {polar(1.32, 30.0), false},   // beyond every corner
      {polar(1.0, 100.0), true},    // the box at 90 degrees, ball 0.17 m aside
      {polar(1.0, 125.0), false},   // 0.57 m aside of it
      {polar(0.4, 170.0), true},    // close behind: within the box's half width
      {polar(0.9, -170.0), false},
      {Vector(0.0, 0.0), true},
  };
  for (Row const& row : rows) EXPECT_EQ(CatchArea::reaches(row.ball, 0.0), row.reaches) << row.ball;
  EXPECT_TRUE(CatchArea::withinRange(polar(1.0, 80.0)));
  EXPECT_FALSE(CatchArea::withinRange(polar(1.0, 100.0)));
  EXPECT_FALSE(CatchArea::withinRange(Vector()));
}

TEST_F(CatchAreaTest, ThePreferredDirectionStaysWhenItHoldsTheBall) {
  EXPECT_DOUBLE_EQ(CatchArea::direction(Vector(1.15, 0.0), 22.0), 22.0);
  // Asked at 150 for a ball 125 degrees off: no allowed box holds it, so the
  // direction is cut as the server would cut it.
  EXPECT_DOUBLE_EQ(CatchArea::direction(polar(1.0, 125.0), 150.0), 90.0);
  // Asked straight at a ball 100 degrees off: 90 holds it.
  EXPECT_DOUBLE_EQ(CatchArea::direction(polar(0.8, 100.0), 100.0), 90.0);
  // A preferred direction that misses the ball gives way to one that holds it.
  double const found = CatchArea::direction(polar(1.1, 10.0), -60.0);
  EXPECT_TRUE(CatchArea::holds(polar(1.1, 10.0), found, 0.0)) << found;
  EXPECT_EQ(CatchArea::direction(Vector(1.0, 0.0), UNDEF_DOUBLE), UNDEF_DOUBLE);
}

}  // namespace
