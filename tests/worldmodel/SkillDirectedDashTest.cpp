#include "SkillTestFixture.h"

#include <cmath>

namespace {

using SkillDirectedDashTest = SkillTest;

TEST_F(SkillDirectedDashTest, DashesToCoverADistance) {
  struct Case {
    double distance;
    double speedAlong;
    double accel;
    int dashes;
  } const cases[] = {
      {0.0, 0.0, 0.6, 0},  {-1.0, 0.0, 0.6, 0}, {0.6, 0.0, 0.6, 1},   {0.61, 0.0, 0.6, 2},
      {1.44, 0.0, 0.6, 2}, {1.45, 0.0, 0.6, 3}, {1.0, 0.5, 0.6, 1},   {1.0, -0.5, 0.6, 3},
      {5.0, 0.0, 0.0, Skill::MAX_DASHES_COUNTED + 1},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(Skill::dashesToCover(c.distance, c.speedAlong, c.accel, 1.05, 0.4), c.dashes)
        << c.distance << " " << c.speedAlong << " " << c.accel;
  }
}

// The resting player at the origin faces 0; the target circle has a radius of 1.3.
TEST_F(SkillDirectedDashTest, DashesOffTheBodyLineOnlyWhenNoSlowerThanTurningFirst) {
  struct Case {
    double distance;
    double direction;
    bool directed;
  } const cases[] = {
      {2.8, 40.0, true},     // 3 dashes at 0.73 of the power against a turn and 3 dashes
      {2.8, -40.0, true},
      {2.2, 170.0, true},    // 2 dashes at the rear rate against a turn and 2 dashes
      {5.3, 90.0, false},    // square to the body: a turn and 5 dashes beat 10 side dashes
      {1.0, 90.0, false},    // already within the circle
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.direction);
    Situation s = restingSituation();
    std::vector<Action> const plan =
        Skill::directedDashIfFaster(s, ME, polar(c.distance, c.direction), 1.3, 0.0, 100.0);
    if (!c.directed) {
      EXPECT_TRUE(plan.empty());
      EXPECT_EQ(s.time, 100);
      continue;
    }
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan.front().type, DASH);
    EXPECT_DOUBLE_EQ(plan.front().value1, 100.0);
    EXPECT_DOUBLE_EQ(plan.front().value2, c.direction);
    EXPECT_EQ(s.time, 101);
    Player const& me = s.playerWithId(ME);
    EXPECT_NEAR(std::remainder(me.pos.angle() - c.direction, 360.0), 0.0, 0.01);
    EXPECT_DOUBLE_EQ(me.bodyDir, 0.0);
  }
}

TEST_F(SkillDirectedDashTest, DirectionIsSentInWholeDegreesAndStaminaLimitsIt) {
  Situation s = restingSituation();
  std::vector<Action> const plan = Skill::directedDashIfFaster(s, ME, polar(2.8, 39.6), 1.3, 0.0, 100.0);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_EQ(plan.front().commandString(), "(dash 100 -40)");

  Situation tired = restingSituation(1000.0);
  EXPECT_TRUE(Skill::directedDashIfFaster(tired, ME, polar(2.8, 40.0), 1.3, 1000.0, 100.0).empty());
}

}  // namespace
