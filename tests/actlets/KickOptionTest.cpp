/*
 * Runs the kick option and compares its commands with Skill::kick, which aims at a start speed, or
 * Skill::smartKick, which aims at a speed on arrival. init sets the number of planned kicks and
 * has to come before the first execute; each execute then uses up one. After a kick, getPassedBall
 * gives the ball with its planned velocity. With an arrival speed, that velocity comes from
 * TableData::initialBallVelTable, indexed by distance and speed.
 */
#include "player/TableData.h"
#include "plugins/actlets/KickOption.h"
#include "tests/actlets/ActletTestSupport.h"
#include "worldmodel/Skill.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace {

class KickOptionTest : public ActletTest {
protected:
  // The own player at the origin facing 0 with the ball resting 0.5 m ahead.
  Situation atTheBall() const { return situation(Vector(0.0, 0.0), 0.0, Vector(0.5, 0.0)); }

  // A kick option to the fixed point with the parameters set.
  std::unique_ptr<BasicOption> kickTo(Vector const& point, ParameterList parameters = {}) {
    // The point is written straight into the target, not passed as text. That keeps its
    // coordinates exact and also allows an undefined vector.
    std::unique_ptr<BasicOption> option = make("kick", {{"targetID", "FIXED"}});
    option->getTarget()->value = point;
    // Set in list order, which matters for speed and targetSpeed: the later one decides the mode.
    for (auto const& p : parameters) option->setParameter(p.first, p.second);
    return option;
  }

  static KickOption& asKick(std::unique_ptr<BasicOption> const& option) { return dynamic_cast<KickOption&>(*option); }

  static std::string text(Action const& a) { return a.commandString(); }
};

// The skill's own answer on a copy of the same situation.
Action startSpeedKick(Situation const& s, Vector const& target, double speed, double tolerance, int kicks) {
  Situation copy(s);
  return Skill::kick(copy, ActletTest::ME, target, speed, tolerance, kicks);
}

Action endSpeedKick(Situation const& s, Vector const& target, double endSpeed, double tolerance, int kicks) {
  Situation copy(s);
  return Skill::smartKick(copy, ActletTest::ME, target, endSpeed, tolerance, kicks);
}

TEST_F(KickOptionTest, DefaultsKickAtTopSpeedWithTwoThenOneKick) {
  Vector const target(20.0, 10.0);
  Situation const s = atTheBall();
  // The fixture tells the plans apart: two kicks give another first kick than one.
  ASSERT_NE(text(startSpeedKick(s, target, 3.0, 0.15, 2)), text(startSpeedKick(s, target, 3.0, 0.15, 1)));

  std::unique_ptr<BasicOption> option = kickTo(target);
  option->init(s);
  // The skill is asked for at least one kick while the counter keeps falling: 2 is passed and
  // leaves 1, 1 is passed and leaves 0, then 1 is passed again and leaves -1 and -2.
  int const expectedKicks[] = {2, 1, 1, 1};
  int const expectedRemaining[] = {1, 0, -1, -2};
  for (int cycle = 0; cycle < 4; ++cycle) {
    Action const action = option->execute(s, neck);
    EXPECT_EQ(text(action), text(startSpeedKick(s, target, 3.0, 0.15, expectedKicks[cycle]))) << cycle;
    EXPECT_EQ(asKick(option).remainingKicks, expectedRemaining[cycle]) << cycle;
  }
  // A new plan after init.
  option->init(s);
  EXPECT_EQ(text(option->execute(s, neck)), text(startSpeedKick(s, target, 3.0, 0.15, 2)));
}

TEST_F(KickOptionTest, PassedBallKeepsThePositionAndGetsThePlannedVelocity) {
  Vector const target(20.0, 10.0);
  // The two confidences differ in all their numbers, so a mix-up of position and velocity would
  // show.
  confidence const seen(99, 0.2, 0.8);
  confidence const moving(98, 0.1, 0.7);
  Situation s = atTheBall();
  s.setBall(Ball(Vector(0.5, 0.0), Vector(0.1, 0.0), seen, moving));
  std::unique_ptr<BasicOption> option = kickTo(target);
  option->init(s);
  option->execute(s, neck);
  Ball const* passed = option->getPassedBall();
  ASSERT_NE(passed, nullptr);
  // The pointer leads into the option, so it must not outlive it.
  EXPECT_EQ(passed, &asKick(option).passedBall);
  EXPECT_EQ(passed->pos, Vector(0.5, 0.0));
  // Measured from the ball and not from the player: 27.1 degrees here instead of 26.6.
  double const direction = (target - Vector(0.5, 0.0)).angle();
  Vector const planned = polar(3.0, direction);
  // The old velocity of (0.1, 0) is replaced, although its confidence is kept as seen below.
  EXPECT_EQ(passed->vel, planned);
  EXPECT_EQ(passed->posConf.time, 99);
  EXPECT_EQ(passed->posConf.reliability, 0.8);
  EXPECT_EQ(passed->velConf.time, 98);
  EXPECT_EQ(passed->velConf.deviation, 0.1);
}

TEST_F(KickOptionTest, FewerThanOneStepKicksOnceEveryCycle) {
  Vector const target(20.0, 10.0);
  Situation const s = atTheBall();
  for (char const* steps : {"0", "-5", "-99999999999"}) {
    std::unique_ptr<BasicOption> option = kickTo(target, {{"maxSteps", steps}});
    option->init(s);
    for (int cycle = 0; cycle < 3; ++cycle) {
      EXPECT_EQ(text(option->execute(s, neck)), text(startSpeedKick(s, target, 3.0, 0.15, 1))) << steps;
    }
  }
  // The count never runs below the int range.
  std::unique_ptr<BasicOption> option = kickTo(target, {{"maxSteps", "-99999999999"}});
  option->init(s);
  // The text is far outside the int range and is limited to its lower end.
  EXPECT_EQ(asKick(option).remainingKicks, INT_MIN);
  option->execute(s, neck);
  // The counter stops here, because going below INT_MIN would overflow a signed int, which is
  // undefined.
  EXPECT_EQ(asKick(option).remainingKicks, INT_MIN);
}

TEST_F(KickOptionTest, StartSpeedParametersReachTheSkill) {
  Vector const target(-15.0, 5.0);
  Situation const s = atTheBall();
  std::unique_ptr<BasicOption> option = kickTo(target, {{"speed", "1.2"}, {"speedTolerance", "0.05"}});
  option->init(s);
  EXPECT_EQ(text(option->execute(s, neck)), text(startSpeedKick(s, target, 1.2, 0.05, 2)));
  // The planned velocity is the polar vector of the start speed toward the target.
  Ball const* passed = option->getPassedBall();
  ASSERT_NE(passed, nullptr);
  double const direction = (target - Vector(0.5, 0.0)).angle();
  EXPECT_EQ(passed->vel, polar(1.2, direction));
  // Polar vectors come from the interpolated sine and cosine tables (steps of 0.01
  // degrees), whose chords shorten a vector by up to h^2/8 = 3.8e-9 of its length.
  EXPECT_NEAR(passed->vel.length(), 1.2, 1.2 * 4e-9);
}

TEST_F(KickOptionTest, EndSpeedUsesTheBallTables) {
  struct Case {
    Vector target;
    char const* endSpeed;
    int row;
    int column;
  };
  // The row is the distance from the ball in half metres, up to 99; the column is the speed times
  // 20, from 0 to 55. For (5.75, 0) the ball is 5.25 m away: 10.5 rounds to row 10, and 0.125 * 20
  // = 2.5 rounds to column 2. A speed of 3.5 would give 70 and ends at 55.
  Case const cases[] = {
      {Vector(10.5, 0.0), "1.0", 20, 20},    // 10 m from the ball
      {Vector(0.5, 10.0), "1.0", 20, 20},
      {Vector(60.5, 0.0), "1.0", 99, 20},    // 60 m: last row
      {Vector(10.5, 0.0), "3.5", 20, 55},    // too fast: last column
      {Vector(10.5, 0.0), "-1", 20, 0},
      {Vector(0.5, 0.0), "0.5", 0, 10},      // on the ball
      {Vector(5.75, 0.0), "0.125", 10, 2},   // halves round to even
  };
  for (Case const& c : cases) {
    Situation const s = atTheBall();
    std::unique_ptr<BasicOption> option = kickTo(c.target, {{"targetSpeed", c.endSpeed}});
    option->init(s);
    double const endSpeed = std::strtod(c.endSpeed, nullptr);
    Action action;
    std::string const err = stderrOf([&] { action = option->execute(s, neck); });
    EXPECT_EQ(text(action), text(endSpeedKick(s, c.target, endSpeed, 0.15, 2))) << c.target << " " << c.endSpeed;
    Ball const* passed = option->getPassedBall();
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->pos, Vector(0.5, 0.0));
    // Compared with a tolerance because the velocity is built as a polar vector, whose length is
    // not exact.
    EXPECT_NEAR(passed->vel.length(), TableData::initialBallVelTable[c.row][c.column], 1e-6)
        << c.target << " " << c.endSpeed;
  }
}

TEST_F(KickOptionTest, EndSpeedFromANumberTarget) {
  Vector const target(10.5, 0.0);
  Situation const s = atTheBall();
  std::unique_ptr<BasicOption> option =
      kickTo(target, {{"targetSpeed", "LEADING_PASS_SPEED"}, {"targetSpeedTolerance", "0.1"}});
  option->init(s);
  for (double const endSpeed : {1.0, 0.5}) {
    pool.LeadingPassEndVel = endSpeed;
    // Restarts the count, so each speed is checked with two kicks and then one.
    option->init(s);
    EXPECT_EQ(text(option->execute(s, neck)), text(endSpeedKick(s, target, endSpeed, 0.1, 2))) << endSpeed;
    EXPECT_EQ(text(option->execute(s, neck)), text(endSpeedKick(s, target, endSpeed, 0.1, 1))) << endSpeed;
    // The distance stays 10 m, row 20, while the speeds 1.0 and 0.5 select the columns 20 and 10.
    EXPECT_NEAR(option->getPassedBall()->vel.length(), TableData::initialBallVelTable[20][std::lrint(20 * endSpeed)],
                1e-6);
  }
}

TEST_F(KickOptionTest, SpeedAfterTargetSpeedKicksWithTheStartSpeedAgain) {
  Vector const target(10.5, 0.0);
  Situation const s = atTheBall();
  std::unique_ptr<BasicOption> option = kickTo(target, {{"targetSpeed", "1.0"}, {"speed", "2.0"}});
  option->init(s);
  // The later speed switches back to the start-speed mode, and the arrival speed of 1.0 no longer
  // plays a part.
  EXPECT_EQ(text(option->execute(s, neck)), text(startSpeedKick(s, target, 2.0, 0.15, 2)));
  EXPECT_NEAR(option->getPassedBall()->vel.length(), 2.0, 1e-6);
}

// Undefined or NaN distances and NaN speeds give defined rows and columns.
TEST_F(KickOptionTest, TableIndicesOfAnyNumber) {
  double const nan = std::numeric_limits<double>::quiet_NaN();
  double const inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int row;
    int column;
  };
  // Halves round to even: 0.25 m gives 0.5 and row 0, while 0.26 m gives 0.52 and row 1. 1e19 does
  // not fit a signed 64-bit integer, so the limits have to be applied before the conversion. NaN
  // goes to the last row but to the first column.
  Case const cases[] = {
      {0.0, 0, 0},        {0.24, 0, 5},       {0.25, 0, 5},     {0.26, 1, 5},    {10.0, 20, 55},
      {49.2, 98, 55},     {49.3, 99, 55},     {60.0, 99, 55},   {-3.0, 0, 0},    {2.7, 5, 54},
      {2.74, 5, 55},      {DBL_MAX, 99, 55},  {-DBL_MAX, 0, 0}, {inf, 99, 55},   {-inf, 0, 0},
      {nan, 99, 0},       {1e19, 99, 55},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(KickOption::distanceRow(c.value), c.row) << c.value;
    EXPECT_EQ(KickOption::endSpeedColumn(c.value), c.column) << c.value;
  }
}

TEST_F(KickOptionTest, UndefinedTargetOrBallInEndSpeedModeUsesTheLastRow) {
  Situation const s = atTheBall();
  std::unique_ptr<BasicOption> option = kickTo(Vector(), {{"targetSpeed", "1.0"}});
  option->init(s);
  stderrOf([&] { option->execute(s, neck); });
  ASSERT_NE(option->getPassedBall(), nullptr);
  EXPECT_EQ(option->getPassedBall()->pos, Vector(0.5, 0.0));
  // Without a target there is no direction, so the velocity is undefined whatever speed the table
  // gives; the position is still reported.
  EXPECT_FALSE(option->getPassedBall()->vel.isDefined());

  Situation noBall = atTheBall();
  noBall.setBall(Ball());
  std::unique_ptr<BasicOption> other = kickTo(Vector(10.0, 0.0), {{"targetSpeed", "1.0"}});
  other->init(noBall);
  // No result is checked: the point is that a cycle without a ball runs to its end.
  stderrOf([&] { other->execute(noBall, neck); });
}

TEST_F(KickOptionTest, NanEndSpeedUsesColumnZero) {
  Vector const target(10.5, 0.0);
  Situation const s = atTheBall();
  std::unique_ptr<BasicOption> option = kickTo(target, {{"targetSpeed", "1.0"}});
  // Set on the field directly, since ActletParameter::isName takes the text "nan" for a name and
  // not a number.
  asKick(option).targetSpeed = std::numeric_limits<double>::quiet_NaN();
  option->init(s);
  stderrOf([&] { option->execute(s, neck); });
  EXPECT_NEAR(option->getPassedBall()->vel.length(), TableData::initialBallVelTable[20][0], 1e-6);
}

// Only a kick passes the ball: any other command leaves the last-pass record alone.
TEST_F(KickOptionTest, OnlyAKickCommandReportsAPassedBall) {
  struct Case {
    Action action;
    bool passes;
  };
  // The type alone decides. An undefined action does not count, whether it carries a time or is
  // default-made.
  Case const cases[] = {
      {Action(KICK, 100, 50.0, 10.0), true},
      {Action(UNDEF_ACTION, 100), false},
      {Action(), false},
      {Action(DASH, 100, 50.0), false},
      {Action(TURN, 100, 30.0), false},
      {Action(TACKLE, 100, 30.0), false},
  };
  for (Case const& c : cases) EXPECT_EQ(KickOption::passesBall(c.action), c.passes) << c.action.type;

  std::unique_ptr<BasicOption> option = kickTo(Vector(20.0, 0.0));
  EXPECT_EQ(option->getPassedBall(), nullptr);   // no cycle yet
  Situation const s = atTheBall();
  option->init(s);
  Action const action = option->execute(s, neck);
  // Has to hold first, because only a kick makes the passed ball below meaningful.
  ASSERT_EQ(action.type, KICK);
  EXPECT_NE(option->getPassedBall(), nullptr);
}

}  // namespace
