/*
 * Checks the single-step commands of Skill, its conversions between wanted and sent values, and
 * its parsing of behaviour names. Each step command takes a Situation by reference, advances it by
 * one simulated cycle and returns the matching Action, so the tests compare both: the Action keeps
 * what the caller asked for, the Situation shows what the clamped model did with it. The
 * conversions work on a lone Player and change nothing. Messages on stderr count as behaviour
 * here, so several tests capture them around the call.
 */
#include "SkillTestFixture.h"

#include <cmath>
#include <limits>

namespace {

// The empty subclass gives these tests a suite name of their own; the setup stays that of
// SkillTest.
class SkillFrameworkTest : public SkillTest {};

TEST_F(SkillFrameworkTest, TurnBehaviorNamesMatchExactly) {
  struct Case {
    char const* name;
    int value;
  };
  // Anything but an exact match gives 0: wrong case, a trailing blank, a mere prefix such as
  // CLOCK, and even the name of the undefined value itself.
  Case const cases[] = {{"SMART", 1},     {"CLOCKWISE", 2}, {"COUNTER_CLOCKWISE", 3}, {"counter_clockwise", 0},
                        {"", 0},          {"SMART ", 0},    {"UNDEF_TURN_BEHAVIOR", 0}, {"CLOCK", 0}};
  for (Case const& c : cases)
    EXPECT_EQ(static_cast<int>(Skill::getTurnBehaviorFromString(c.name)), c.value) << '"' << c.name << '"';
}

TEST_F(SkillFrameworkTest, GoToBehaviorNamesMatchExactly) {
  struct Case {
    char const* name;
    int value;
  };
  // Here 0 is a real behaviour, NORMAL, so unlike the turn names an unknown text gives 3.
  Case const cases[] = {{"NORMAL", 0}, {"FORWARD", 1}, {"BACKWARD", 2}, {"", 3},
                        {"backward", 3}, {"FORWARD\n", 3}, {"isBallKickable", 3}};
  for (Case const& c : cases)
    EXPECT_EQ(static_cast<int>(Skill::getGoToBehaviorFromString(c.name)), c.value) << '"' << c.name << '"';
}

TEST_F(SkillFrameworkTest, DashKeepsTheCallersPowerAndDashesTheModelClamped) {
  Situation s = restingSituation();
  Action const a = Skill::simpleDash(s, ME, 150.0);
  EXPECT_EQ(a.type, DASH);
  EXPECT_EQ(a.value1, 150.0);
  EXPECT_EQ(a.commandString(), "(dash 150)");
  EXPECT_EQ(a.cycle, 100);
  EXPECT_EQ(s.time, 101);
  Player const& p = s.playerWithId(ME);
  // Dashed with 100: acceleration 0.6, then one cycle of motion and decay 0.4.
  EXPECT_NEAR(p.pos.x, 0.6, 1e-9);
  EXPECT_NEAR(p.vel.x, 0.24, 1e-9);
  EXPECT_NEAR(p.pos.y, 0.0, 1e-9);
  // Starts at 4000, pays 100 for the clamped power and not the 150 asked for, then recovers 45 in
  // the simulated cycle.
  EXPECT_NEAR(p.stamina, 3900.0 + 45.0, 1e-9);
}

TEST_F(SkillFrameworkTest, TurnKeepsTheCallersMomentAndTurnsTheModelClamped) {
  struct Case {
    double moment;
    double bodyDir;
    char const* text;
  };
  // The text has the opposite sign of the moment, because the server counts clockwise as positive.
  // The body direction is kept in 0 to 360, so -45 reads 315. The moment 200 stays in the action
  // and the text, while the model turns by 180. The player rests, so no inertia reduces the turn.
  Case const cases[] = {{90.0, 90.0, "(turn -90)"}, {-45.0, 315.0, "(turn 45)"}, {200.0, 180.0, "(turn -200)"}};
  for (Case const& c : cases) {
    Situation s = restingSituation();
    Action const a = Skill::simpleTurn(s, ME, c.moment);
    EXPECT_EQ(a.type, TURN);
    EXPECT_EQ(a.value1, c.moment);
    EXPECT_EQ(a.commandString(), c.text);
    EXPECT_EQ(a.cycle, 100);
    EXPECT_NEAR(s.playerWithId(ME).bodyDir, c.bodyDir, 1e-9) << c.moment;
  }
}

TEST_F(SkillFrameworkTest, ActionsCarryTheTimeBeforeTheStep) {
  struct Case {
    PLAY_MODE mode;
    int timeAfter;
  };
  // The clock runs on in play and at kick-off, and stands still before the kick-off, after the end
  // and after a goal. The action carries 100 in both groups, so its cycle can't be derived from
  // the time after the step.
  Case const cases[] = {{PLAY_ON, 101},         {KICK_OFF_L, 101}, {BEFORE_KICK_OFF, 100},
                        {TIME_OVER, 100},       {GOAL_L, 100},     {GOAL_R, 100}};
  for (Case const& c : cases) {
    for (int primitive = 0; primitive < 3; ++primitive) {
      Situation s = restingSituation();
      s.playMode = c.mode;
      int const stepBefore = s.simStep;
      Action a;
      if (primitive == 0) a = Skill::simpleEmptyAction(s, ME);
      if (primitive == 1) a = Skill::simpleDash(s, ME, 50.0);
      if (primitive == 2) a = Skill::simpleTurn(s, ME, 30.0);
      EXPECT_EQ(a.cycle, 100) << c.mode << " " << primitive;
      EXPECT_EQ(s.time, c.timeAfter) << c.mode << " " << primitive;
      // The step counter grows even where the clock stands, so it still tells two situations of
      // the same time apart.
      EXPECT_EQ(s.simStep, stepBefore + 1);
    }
  }
}

TEST_F(SkillFrameworkTest, EmptyActionOnlySimulates) {
  Situation s = makeSituation(Vector(1.0, 2.0), Vector(0.5, 0.0), 30.0, Vector(10.0, 0.0), Vector(1.0, 0.0));
  Action const a = Skill::simpleEmptyAction(s, ME);
  EXPECT_EQ(a.type, UNDEF_ACTION);
  EXPECT_EQ(a.cycle, 100);
  EXPECT_EQ(a.commandString(), "");
  Player const& p = s.playerWithId(ME);
  // One cycle of motion, then decay: 1.0 + 0.5 = 1.5, and the velocity becomes 0.5 * 0.4 = 0.2.
  EXPECT_NEAR(p.pos.x, 1.5, 1e-9);
  EXPECT_NEAR(p.vel.x, 0.2, 1e-9);
  EXPECT_NEAR(p.bodyDir, 30.0, 1e-9);
  EXPECT_NEAR(s.ball.pos.x, 11.0, 1e-9);
}

TEST_F(SkillFrameworkTest, AbsentActorIsReportedAndTheUndefinedPlayerAppended) {
  Situation s = restingSituation();
  // Taken before the call, since looking up the absent player makes the list grow by one.
  std::size_t const before = s.players.size();
  testing::internal::CaptureStderr();
  Action const a = Skill::simpleDash(s, OPP, 50.0);
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("function(playerWithId)"), std::string::npos) << err;
  EXPECT_EQ(a.type, DASH);
  EXPECT_EQ(a.value1, 50.0);
  EXPECT_EQ(a.cycle, 100);
  ASSERT_EQ(s.players.size(), before + 1);
  EXPECT_EQ(s.players.back().id, UNDEF_PLAYER);
}

TEST_F(SkillFrameworkTest, TurnConversionsFollowInertiaAndSpeed) {
  struct Case {
    double speed;
    double moment;       // for effectiveTurnAngle
    double effective;
    double angle;        // for turnAngleForSend
    double send;
  };
  // The divisor is 1 + 5 * speed: at 0.4 it is 3, so a moment of 90 turns 30, and an angle of 80
  // would need 240 and is cut to 180. The last case shows that the cut belongs to
  // turnAngleForSend: effectiveTurnAngle passes 250 through at rest.
  Case const cases[] = {
      {0.0, 90.0, 90.0, 45.0, 45.0},     {0.4, 90.0, 30.0, 30.0, 90.0},   {0.4, 180.0, 60.0, 80.0, 180.0},
      {0.4, -90.0, -30.0, -80.0, -180.0}, {1.0, 90.0, 15.0, -10.0, -60.0}, {0.0, 250.0, 250.0, 200.0, 180.0},
  };
  for (Case const& c : cases) {
    // The velocity is at right angles to the body, so the results depend on the amount of the
    // speed and not on its direction.
    Player const p = makePlayer(ME, Vector(0.0, 0.0), Vector(0.0, c.speed), 0.0);
    EXPECT_NEAR(Skill::effectiveTurnAngle(p, c.moment), c.effective, 1e-9) << c.speed << " " << c.moment;
    EXPECT_NEAR(Skill::turnAngleForSend(p, c.angle), c.send, 1e-9) << c.speed << " " << c.angle;
  }
  // Inverse inside the moment range.
  Player const moving = makePlayer(ME, Vector(0.0, 0.0), Vector(0.3, 0.0), 0.0);
  // At speed 0.3 the divisor is 2.5: 120 becomes 48 and comes back as 120. The round trip holds as
  // long as the moment stays within 180.
  EXPECT_NEAR(Skill::turnAngleForSend(moving, Skill::effectiveTurnAngle(moving, 120.0)), 120.0, 1e-9);
  // An unknown velocity makes a turn practically nothing.
  Player const unknown = makePlayer(ME, Vector(0.0, 0.0), Vector(), 0.0);
  EXPECT_NEAR(Skill::effectiveTurnAngle(unknown, 180.0), 0.0, 1e-9);
}

TEST_F(SkillFrameworkTest, EffectiveDashPowerLimits) {
  struct Case {
    Vector vel;
    double bodyDir;
    double stamina;
    double effort;
    double power;
    double expected;
    bool errorLine;
  };
  // The speed cap follows from a maximum of 1.2 and 0.006 acceleration per unit of power. At 1.0
  // along the body 0.2 is left, which is a power of 33.3. At 1.5 the difference is -0.3, so the
  // result is -50 although 10 was wanted. Sideways at 1.5 no power along the body gets below 1.2,
  // and the result is 0 without a message.
  Case const cases[] = {
      {Vector(0.0, 0.0), 0.0, 4000.0, 1.0, 100.0, 100.0, false},    // resting, plenty of stamina
      {Vector(0.0, 0.0), 0.0, 30.0, 1.0, 100.0, 30.0, false},       // stamina limit
      {Vector(0.0, 0.0), 0.0, 30.0, 1.0, -100.0, -15.0, false},     // backward costs double
      {Vector(0.0, 0.0), 0.0, 100.0, 1.0, 100.0, 100.0, false},     // stamina equal to the power
      {Vector(0.0, 0.0), 0.0, 4000.0, 1.0, 150.0, 100.0, false},    // power range
      {Vector(0.0, 0.0), 0.0, 4000.0, 1.0, -150.0, -100.0, false},
      {Vector(0.0, 0.0), 0.0, 4000.0, 0.5, 100.0, 50.0, false},     // effort scales
      {Vector(1.0, 0.0), 0.0, 4000.0, 1.0, 100.0, 0.2 / 0.006, false},   // speed cap along the body
      {Vector(-1.0, 0.0), 0.0, 4000.0, 1.0, -100.0, -0.2 / 0.006, false},  // backward along the motion
      {Vector(1.5, 0.0), 0.0, 4000.0, 1.0, 10.0, -50.0, true},      // already too fast: brakes, reported
      {Vector(0.0, 1.5), 0.0, 4000.0, 1.0, 10.0, 0.0, false},       // no power reaches the maximum
      {Vector(), 0.0, 4000.0, 1.0, 100.0, 100.0, false},            // unknown velocity taken as rest
  };
  for (Case const& c : cases) {
    Player const p = makePlayer(ME, Vector(0.0, 0.0), c.vel, c.bodyDir, c.stamina, c.effort);
    // One capture per case, so a message is charged to the case that caused it. It must be
    // collected before the next one starts, as gtest allows one stderr capture at a time.
    testing::internal::CaptureStderr();
    double const result = Skill::effectiveDashPower(p, c.power);
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(result, c.expected, 1e-6) << c.vel << " " << c.power;
    EXPECT_TRUE(std::isfinite(result));
    EXPECT_EQ(err.find("DASH-POWER TO HIGH") != std::string::npos, c.errorLine) << err;
  }
}

// A full dash that would overshoot the maximum speed by a rounding error, the
// velocity a hair off the body line: the power is at most the wanted one and
// nothing is reported.
TEST_F(SkillFrameworkTest, DashReachingTheMaximumSpeedIsNotReported) {
  for (int over = 0; over <= 20; ++over) {
    // A full dash adds 0.6, so the sum is 1.2 plus an excess of at most 2e-11.
    double const speed = 0.6 + over * 1e-12;
    for (int step = 0; step <= 100; ++step) {
      // The square packs the angles close to 0 and ends at 0.1 degrees. Being off the line
      // shortens the sum by about 5e-15 at the first step and 5e-7 at the last, so the loop passes
      // through the point where the excess vanishes.
      double const angle = 1e-5 * step * step;
      Vector const vel(speed, angle, Vector::POLAR, Vector::DEGREES);
      Player const p = makePlayer(ME, Vector(0.0, 0.0), vel, 0.0);
      testing::internal::CaptureStderr();
      double const result = Skill::effectiveDashPower(p, 100.0);
      std::string const err = testing::internal::GetCapturedStderr();
      // Fatal on purpose: with 2121 combinations one failure is enough to read.
      ASSERT_LE(result, 100.0) << speed << " " << angle;
      ASSERT_EQ(err.find("DASH-POWER TO HIGH"), std::string::npos) << err;
    }
  }
}

TEST_F(SkillFrameworkTest, DashPowerErrorLineText) {
  Player const p = makePlayer(ME, Vector(0.0, 0.0), Vector(1.5, 0.0), 0.0);
  testing::internal::CaptureStderr();
  Skill::effectiveDashPower(p, 10.0);
  std::string const err = testing::internal::GetCapturedStderr();
  // The values belong together: 1.2 - 1.5 = -0.3, and -0.3 / 0.006 = -50. The search accepts other
  // text around the message, but the spacing and number format inside it must match.
  EXPECT_NE(err.find("function(effectiveDashPower) : DASH-POWER TO HIGH (original: 10 MAX_VEL: 1.2 VEL: 1.5 "
                     "DPR: 0.006 EFFORT: 1 ALPHA: 0 neededAcc: -0.3 effective: -50)"),
            std::string::npos)
      << err;
}

TEST_F(SkillFrameworkTest, DashPowerForSendStaysInRange) {
  struct Case {
    Vector vel;
    double effort;
    double power;
    double expected;
  };
  // The effort cancels out: a power of 100 at effort 0.5 has the effect of 50 and is still sent as
  // 100. At speed 5 the brake needed is far beyond the range, so the wanted 10 ends as -100.
  Case const cases[] = {
      {Vector(0.0, 0.0), 1.0, 100.0, 100.0}, {Vector(0.0, 0.0), 0.5, 100.0, 100.0},
      {Vector(0.0, 0.0), 0.5, -60.0, -60.0}, {Vector(5.0, 0.0), 0.1, 10.0, -100.0},
      {Vector(-5.0, 0.0), 0.1, -10.0, 100.0}, {Vector(0.0, 0.0), 0.01, 150.0, 100.0},
  };
  for (Case const& c : cases) {
    Player const p = makePlayer(ME, Vector(0.0, 0.0), c.vel, 0.0, 4000.0, c.effort);
    testing::internal::CaptureStderr();
    double const result = Skill::dashPowerForSend(p, c.power);
    // The text isn't checked, but the capture must be closed before the next case opens one.
    testing::internal::GetCapturedStderr();
    EXPECT_NEAR(result, c.expected, 1e-9) << c.vel << " " << c.effort;
    EXPECT_GE(result, conf->minpower);
    EXPECT_LE(result, conf->maxpower);
  }
}

}  // namespace
