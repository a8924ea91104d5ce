/*
 * Checks the plans of several commands: turning to a point, going to a target, and finding where
 * the body line enters a rectangle. The planners return a list of actions and advance the given
 * Situation along with it, so a test can look at the commands and at where the player ends up.
 * Arrival is judged against the target shifted back by the player's velocity. Broken input, such
 * as an absent actor or an undefined direction, must still lead to a plan of bounded length.
 */
#include "SkillTestFixture.h"

#include "worldmodel/SkillRectangleEntry.h"

#include <cmath>

namespace {

// Two sign conventions meet in these tests: value1 of an action is positive counter-clockwise, the
// command text is positive clockwise.
class SkillTurnToTest : public SkillTest {
protected:
  static double facingError(Situation const& s, Vector const& target) {
    Player const& p = s.playerWithId(ME);
    // Brings the difference into -180 to 180. Target at 10 and body at 350: -340 + 540 = 200,
    // modulo 360 stays 200, minus 180 gives 20. The 540 instead of 180 keeps the argument of fmod
    // positive, whose result would otherwise be negative.
    double diff = std::fmod((target - p.pos).angle() - p.bodyDir + 540.0, 360.0) - 180.0;
    return std::fabs(diff);
  }

  // The server's moments, parsed back from the command texts.
  static std::vector<double> sentMoments(std::vector<Action> const& plan) {
    std::vector<double> result;
    for (std::string const& text : texts(plan)) {
      // Tests for the prefix, whose length of 6 is the offset used next. The number parser then
      // stops at the closing bracket by itself.
      EXPECT_EQ(text.rfind("(turn ", 0), 0u) << text;
      result.push_back(std::stod(text.substr(6)));
    }
    return result;
  }

  static void expectMoments(std::vector<double> const& actual, std::vector<double> const& expected) {
    // Protects the index loop below. It leaves this helper, not the calling test, which goes on
    // with its next check.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3) << i;
  }

  // For a resting player the moment equals the angle turned, so the signed sum tells which way
  // round the plan went.
  static double sumOfMoments(std::vector<Action> const& plan) {
    double sum = 0.0;
    for (Action const& a : plan) sum += a.value1;
    return sum;
  }
};

TEST_F(SkillTurnToTest, RestingPlayerTurnsInOneCommand) {
  struct Case {
    double targetDir;
    std::vector<double> sent;   // server convention: clockwise positive
  };
  // At rest one moment reaches any angle up to 180. An error below one degree counts as facing the
  // target, so half a degree gives an empty plan.
  Case const cases[] = {
      {60.0, {-60.0}}, {-60.0, {60.0}}, {179.0, {-179.0}}, {0.5, {}}, {-0.5, {}}, {0.0, {}},
  };
  for (Case const& c : cases) {
    Situation s = restingSituation();
    Vector const target = polar(10.0, c.targetDir);
    std::vector<Action> const plan = Skill::turnTo(s, ME, target, Skill::UNDEF_TURN_BEHAVIOR);
    expectMoments(sentMoments(plan), c.sent);
    // One simulated cycle for each command, so an empty plan leaves the time at 100.
    EXPECT_EQ(s.time, 100 + static_cast<int>(plan.size()));
    EXPECT_LT(facingError(s, target), 1.0) << c.targetDir;
  }
}

TEST_F(SkillTurnToTest, FixedDirectionsTakeTheLongWay) {
  struct Case {
    Skill::TURN_BEHAVIOR behavior;
    double targetDir;
    std::vector<double> sent;
    double total;
  };
  // A target 10 degrees to the left, taken clockwise, is 350 degrees away: a full 180 and then
  // 170. The last two cases show that the short way is kept when it already has the demanded
  // direction.
  Case const cases[] = {
      {Skill::CLOCKWISE, 10.0, {180.0, 170.0}, -350.0},
      {Skill::COUNTER_CLOCKWISE, -10.0, {-180.0, -170.0}, 350.0},
      {Skill::CLOCKWISE, -10.0, {10.0}, -10.0},
      {Skill::COUNTER_CLOCKWISE, 10.0, {-10.0}, 10.0},
  };
  for (Case const& c : cases) {
    Situation s = restingSituation();
    Vector const target = polar(10.0, c.targetDir);
    std::vector<Action> const plan = Skill::turnTo(s, ME, target, c.behavior);
    expectMoments(sentMoments(plan), c.sent);
    // The final direction is the same for 10 and for -350, so only the sum proves the long way.
    EXPECT_NEAR(sumOfMoments(plan), c.total, 1e-3);
    EXPECT_LT(facingError(s, target), 1.0);
  }
}

TEST_F(SkillTurnToTest, SmartTurnsThroughTheBallsSideOnlyForLongTurns) {
  struct Case {
    double speed;        // along the body, so one command turns 180 / (1 + 5 speed)
    double targetDir;
    double ballDir;
    bool longWay;
  };
  // At speed 0.2 the divisor is 2 and the first command turns at most 90, so 150 needs two
  // commands. After it the speed has decayed to 0.08, which allows about 128, so the long way of
  // 210 also fits into two. At rest one command reaches 150, and there is nothing to gain from the
  // ball's side.
  Case const cases[] = {
      {0.2, 150.0, -90.0, true},    // long turn, ball on the other side: the long way round
      {0.2, 150.0, 90.0, false},    // ball on the target's side
      {0.2, 120.0, -90.0, false},   // below 135 degrees: always the short way
      {0.2, -150.0, 90.0, true},
      {0.0, 150.0, -90.0, false},   // one command can make it
  };
  for (Case const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), Vector(c.speed, 0.0), 0.0, polar(3.0, c.ballDir),
                                Vector(0.0, 0.0));
    Vector const target = polar(30.0, c.targetDir);
    std::vector<Action> const plan = Skill::turnTo(s, ME, target, Skill::SMART);
    ASSERT_FALSE(plan.empty());
    // The first command already shows the direction chosen; the long way starts away from the
    // target's side.
    bool const turnsLeft = plan.front().value1 > 0.0;
    bool const targetLeft = c.targetDir > 0.0;
    EXPECT_EQ(turnsLeft != targetLeft, c.longWay) << c.speed << " " << c.targetDir << " " << c.ballDir;
    EXPECT_LE(plan.size(), 6u);
  }
}

TEST_F(SkillTurnToTest, NoPlanExceedsFiveFullTurnsAndOneLast) {
  // With a divisor of 1 + 50 * speed the first full moment at speed 1 turns just 180 / 51 = 3.5
  // degrees. As the speed decays by 0.4 each cycle, five full moments add up to about 154 degrees,
  // less than any of the cases needs.
  types->params[PlayerTypes::INERTIA_MOMENT][0] = 50.0;
  struct Case {
    double speed;
    Skill::TURN_BEHAVIOR behavior;
    double targetDir;
  };
  Case const cases[] = {{1.0, Skill::COUNTER_CLOCKWISE, -10.0},
                        {1.0, Skill::CLOCKWISE, 10.0},
                        {1.0, Skill::UNDEF_TURN_BEHAVIOR, 179.0},
                        {1.0, Skill::SMART, 170.0}};
  for (Case const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), Vector(c.speed, 0.0), 0.0, Vector(0.0, -3.0), Vector(0.0, 0.0));
    std::vector<Action> const plan = Skill::turnTo(s, ME, polar(30.0, c.targetDir), c.behavior);
    EXPECT_EQ(plan.size(), 6u) << c.speed << " " << c.targetDir;
    // The last command is left out, as it may be smaller. Written as i + 1 < size because size - 1
    // would wrap round for an empty plan.
    for (std::size_t i = 0; i + 1 < plan.size(); ++i) EXPECT_EQ(std::fabs(plan[i].value1), 180.0);
  }
}

// With an undefined direction the facing condition may never be met, so the limit on the number of
// commands has to end the plan.
TEST_F(SkillTurnToTest, UnknownActorOrTargetStillEnds) {
  Situation s = restingSituation();
  testing::internal::CaptureStderr();
  std::vector<Action> const absent = Skill::turnTo(s, OPP, Vector(10.0, 10.0), Skill::SMART);
  std::vector<Action> const undefinedTarget = Skill::turnTo(s, ME, Vector(), Skill::UNDEF_TURN_BEHAVIOR);
  testing::internal::GetCapturedStderr();
  EXPECT_LE(absent.size(), 6u);
  EXPECT_LE(undefinedTarget.size(), 6u);
  for (Action const& a : undefinedTarget) EXPECT_LE(std::fabs(a.value1), 180.0);
}

class SkillGoToTest : public SkillTest {
protected:
  // Fixes the turn behaviour and a power of 100, so a test names just what it varies. With both
  // side margins left undefined the round margin counts; given, they are the half sizes of a
  // rectangle around the target.
  static std::vector<Action> goTo(Situation& s, Vector const& target, double margin, unsigned int maxPlan,
                                  Skill::GOTO_BEHAVIOR behavior = Skill::NORMAL, double staminaLimit = 0.0,
                                  double xMargin = UNDEF_DOUBLE, double yMargin = UNDEF_DOUBLE) {
    return Skill::goToTarget(s, ME, target, margin, staminaLimit, behavior, Skill::UNDEF_TURN_BEHAVIOR, 100.0,
                             maxPlan, xMargin, yMargin, false);
  }

  static bool arrived(Situation const& s, Vector const& target, double margin) {
    Player const& p = s.playerWithId(ME);
    // Shifting the target back by the velocity asks whether the next cycle's drift brings the
    // player into the margin. At the origin with velocity 0.8 and the target at 1.5, the distance
    // is 0.7.
    return p.distTo(target - p.vel) <= margin;
  }
};

TEST_F(SkillGoToTest, TwoFullDashesToATargetTwoMetresAhead) {
  Situation s = restingSituation();
  std::vector<Action> const plan = goTo(s, Vector(2.0, 0.0), 1.0, 50);
  // After the first dash the player is at 0.6 with velocity 0.24, and 2.0 - 0.24 - 0.6 = 1.16 is
  // still outside the margin. After the second he is at 1.44 with 0.336, which leaves 0.224.
  EXPECT_EQ(texts(plan), (std::vector<std::string>{"(dash 100)", "(dash 100)"}));
  EXPECT_EQ(plan[0].cycle, 100);
  EXPECT_EQ(plan[1].cycle, 101);
  EXPECT_TRUE(arrived(s, Vector(2.0, 0.0), 1.0));
}

TEST_F(SkillGoToTest, WithinTheMarginOfTheCorrectedTargetNothingToDo) {
  struct Case {
    Vector vel;
    Vector target;
    double margin;
    bool empty;
  };
  // The last two cases decide by drift: 1.5 - 0.8 = 0.7 is inside the margin, 0.5 + 0.8 = 1.3 is
  // outside although the target itself is only 0.5 away.
  Case const cases[] = {
      {Vector(0.0, 0.0), Vector(0.5, 0.0), 1.0, true},
      {Vector(0.0, 0.0), Vector(1.0, 0.0), 1.0, true},    // on the circle counts
      {Vector(0.8, 0.0), Vector(1.5, 0.0), 1.0, true},    // drift carries it there
      {Vector(-0.8, 0.0), Vector(0.5, 0.0), 1.0, false},  // drift carries it away
  };
  for (Case const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), c.vel, 0.0, Vector(30.0, 0.0), Vector(0.0, 0.0));
    std::vector<Action> const plan = goTo(s, c.target, c.margin, 50);
    EXPECT_EQ(plan.empty(), c.empty) << c.vel << " " << c.target;
    // An empty plan must not have simulated anything.
    if (c.empty) { EXPECT_EQ(s.time, 100); }
  }
}

TEST_F(SkillGoToTest, TurnsFirstWhenTheTargetIsWellOffTheBodyLine) {
  Situation s = restingSituation();
  Vector const target = polar(5.0, 45.0);
  std::vector<Action> const plan = goTo(s, target, 1.0, 50);
  ASSERT_GE(plan.size(), 2u);
  EXPECT_EQ(plan[0].type, TURN);
  // A resting player reaches the direction with one turn, so no second one may follow.
  for (std::size_t i = 1; i < plan.size(); ++i) EXPECT_EQ(plan[i].type, DASH) << i;
  EXPECT_TRUE(arrived(s, target, 1.0));
  // Within the threshold 5 ln(dist + 7) no turn is needed.
  Situation straight = restingSituation();
  // At 5 m the threshold is 5 ln 12, about 12.4 degrees: 10 lies below it, the 45 of the first
  // part above.
  std::vector<Action> const nearPlan = goTo(straight, polar(5.0, 10.0), 1.0, 50);
  ASSERT_FALSE(nearPlan.empty());
  EXPECT_EQ(nearPlan[0].type, DASH);
}

TEST_F(SkillGoToTest, PlanSizeOneGivesOneStep) {
  struct Case {
    Vector target;
    double stamina;
    double staminaLimit;
    ACTION_ID type;
  };
  // The third case is below its stamina limit and may not dash. The step is then filled with an
  // empty action, which still simulates a cycle, so the time is 101 in all three.
  Case const cases[] = {
      {Vector(20.0, 0.0), 4000.0, 0.0, DASH},
      {Vector(-20.0, 5.0), 4000.0, 0.0, TURN},
      {Vector(20.0, 0.0), 500.0, 600.0, UNDEF_ACTION},
  };
  for (Case const& c : cases) {
    Situation s = restingSituation(c.stamina);
    std::vector<Action> const plan = goTo(s, c.target, 1.0, 1, Skill::NORMAL, c.staminaLimit);
    ASSERT_EQ(plan.size(), 1u) << c.target;
    EXPECT_EQ(plan[0].type, c.type);
    EXPECT_EQ(s.time, 101);
  }
  // One turnTo may take several commands: they all belong to the one step.
  types->params[PlayerTypes::INERTIA_MOMENT][0] = 50.0;
  Situation fast = makeSituation(Vector(0.0, 0.0), Vector(1.0, 0.0), 0.0, Vector(30.0, 0.0), Vector(0.0, 0.0));
  std::vector<Action> const turns = goTo(fast, Vector(-20.0, 5.0), 1.0, 1);
  // The size limit is checked between steps, so a plan may become longer than the limit by the
  // commands of its last turn.
  EXPECT_GT(turns.size(), 1u);
  for (Action const& a : turns) EXPECT_EQ(a.type, TURN);
}

TEST_F(SkillGoToTest, NoDashWithoutStaminaAboveTheLimit) {
  // Stamina recovers by 45 per simulated cycle: the longer plans start far enough below the limit.
  struct Case {
    Vector target;
    double stamina;
    double staminaLimit;
    unsigned int maxPlan;
  };
  // Stamina equal to the limit already forbids the dash; the next cycle's recovery would lift it
  // above, hence a plan of one. The others can gain 6 * 45 = 270 and reach 770 at most, still
  // below 1000. Turning stays allowed, so the check excludes dashes alone.
  Case const cases[] = {
      {Vector(20.0, 0.0), 1000.0, 1000.0, 1},
      {Vector(20.0, 0.0), 500.0, 1000.0, 6},
      {Vector(-1.2, 0.0), 500.0, 1000.0, 6},   // just behind: no final dash with an empty power range
      {Vector(1.2, 0.0), 500.0, 1000.0, 6},    // just ahead
      {Vector(0.0, 10.0), 500.0, 1000.0, 6},
  };
  for (Case const& c : cases) {
    Situation s = restingSituation(c.stamina);
    std::vector<Action> const plan = goTo(s, c.target, 1.0, c.maxPlan, Skill::NORMAL, c.staminaLimit);
    EXPECT_EQ(plan.size(), c.maxPlan);
    for (Action const& a : plan) EXPECT_NE(a.type, DASH) << c.target << " " << a.commandString();
  }
}

TEST_F(SkillGoToTest, ForwardAndBackwardKeepTheirDashDirection) {
  struct Case {
    Skill::GOTO_BEHAVIOR behavior;
    Vector target;
    double bodyDir;
  };
  // The targets at 1.3 m lie just outside the margin on the wrong side, where a single dash the
  // other way would be the shortest plan. The player has to turn first instead.
  Case const cases[] = {
      {Skill::FORWARD, Vector(-1.3, 0.0), 0.0},  {Skill::FORWARD, Vector(-5.0, 0.0), 0.0},
      {Skill::FORWARD, Vector(5.0, 0.0), 0.0},   {Skill::BACKWARD, Vector(1.3, 0.0), 0.0},
      {Skill::BACKWARD, Vector(5.0, 0.0), 0.0},  {Skill::BACKWARD, Vector(5.0, 0.0), 180.0},
      {Skill::BACKWARD, Vector(-5.0, 3.0), 0.0},
  };
  for (Case const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), c.bodyDir, Vector(30.0, 30.0), Vector(0.0, 0.0));
    std::vector<Action> const plan = goTo(s, c.target, 1.0, 50, c.behavior);
    for (Action const& a : plan) {
      if (a.type != DASH) continue;
      // The missing braces are fine: the gtest macros are built so that the else still belongs to
      // this if.
      if (c.behavior == Skill::FORWARD) EXPECT_GE(a.value1, 0.0) << c.target;
      else EXPECT_LE(a.value1, 0.0) << c.target;
    }
    EXPECT_TRUE(arrived(s, c.target, 1.0)) << c.behavior << " " << c.target;
  }
}

TEST_F(SkillGoToTest, FineDashApproachesInTheDirectionOfTheBehaviour) {
  // Target 0.5 m away, 9 degrees off the body line (or the back line): no turn, a fine dash.
  double const lon = std::cos(9.0 * M_PI / 180.0) * 0.5;
  struct Case {
    Skill::GOTO_BEHAVIOR behavior;
    double bodyDir;
    double power;
  };
  Case const cases[] = {
      {Skill::NORMAL, 0.0, lon / 0.006},
      {Skill::FORWARD, 0.0, lon / 0.006},
      {Skill::BACKWARD, 180.0, -lon / 0.006},   // the back leads
  };
  for (Case const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), c.bodyDir, Vector(30.0, 30.0), Vector(0.0, 0.0));
    std::vector<Action> const plan = goTo(s, polar(0.5, 9.0), 0.1, 1, c.behavior);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].type, DASH);
    EXPECT_NEAR(plan[0].value1, c.power, 0.05) << c.behavior;
    // Guards against a wrong sign: a dash of this power in the opposite direction would increase
    // the distance.
    EXPECT_LT(s.playerWithId(ME).distTo(polar(0.5, 9.0)), 0.5) << c.behavior;
  }
}

TEST_F(SkillGoToTest, BackwardTurnsTheBackToTheTarget) {
  Situation s = restingSituation();
  Vector const target(5.0, 0.0);
  std::vector<Action> const plan = goTo(s, target, 1.0, 1, Skill::BACKWARD);
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan[0].type, TURN);
  Player const& p = s.playerWithId(ME);
  // The same wrapping as in facingError; 180 means the body points exactly away from the target.
  double const away = std::fabs(std::fmod((target - p.pos).angle() - p.bodyDir + 540.0, 360.0) - 180.0);
  EXPECT_GT(away, 179.0);
}

TEST_F(SkillGoToTest, RectangleIsEnteredAlongTheBodyLine) {
  Situation s = restingSituation();
  Vector const target(10.0, 0.0);
  std::vector<Action> const plan = goTo(s, target, 1.0, 50, Skill::NORMAL, 0.0, 2.0, 1.0);
  ASSERT_FALSE(plan.empty());
  // Replay the plan: the player is outside until the last command and inside after it.
  Situation replay = restingSituation();
  // Rebuilds the plan one command at a time on a second situation, because goToTarget leaves just
  // the final state behind. The rectangle moves with the velocity, so its centre is taken anew
  // before each dash.
  for (std::size_t i = 0; i < plan.size(); ++i) {
    ASSERT_EQ(plan[i].type, DASH);
    Player const& before = replay.playerWithId(ME);
    Vector const corrected = target - before.vel;
    EXPECT_GT(std::fabs(before.pos.x - corrected.x), 2.0) << i;
    Skill::simpleDash(replay, ME, plan[i].value1);
  }
  Player const& after = replay.playerWithId(ME);
  EXPECT_LE(std::fabs(after.pos.x - (target.x - after.vel.x)), 2.0);
  // Exact equality works because value1 holds the unrounded power, so the replay repeats the same
  // arithmetic.
  EXPECT_EQ(after.pos, s.playerWithId(ME).pos);
}

TEST_F(SkillGoToTest, UndefinedValuesAndAbsentActorsEnd) {
  Situation unknownBody = makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), UNDEF_DOUBLE, Vector(3.0, 0.0),
                                        Vector(0.0, 0.0));
  Situation absent = restingSituation();
  testing::internal::CaptureStderr();
  std::vector<Action> const a = goTo(unknownBody, Vector(10.0, 0.0), 1.0, 3);
  std::vector<Action> const b =
      Skill::goToTarget(absent, OPP, Vector(10.0, 0.0), 1.0, 0.0, Skill::NORMAL, Skill::SMART, 100.0, 3,
                        UNDEF_DOUBLE, UNDEF_DOUBLE, false);
  // The rectangle variant with a plan size of 0: one command is still produced, so the size is no
  // lower bound of zero. The actor is ME again and present.
  std::vector<Action> const c = goTo(absent, Vector(10.0, 0.0), 1.0, 0, Skill::NORMAL, 0.0, 2.0, 1.0);
  testing::internal::GetCapturedStderr();
  EXPECT_GE(a.size(), 3u);
  // Leaves room for two commands, still short of the size 3, and one more turn of up to six.
  EXPECT_LE(a.size(), 8u);
  for (Action const& x : a) EXPECT_EQ(x.type, TURN);   // unknown direction: turn, never dash
  EXPECT_LE(b.size(), 8u);
  EXPECT_EQ(c.size(), 1u);
}

// The entry object is built from position, body direction, rectangle centre and the two half
// sizes. It answers in found, reversed and entry, where reversed means that the player has to go
// backwards along the body line.
class SkillRectangleEntryTest : public SkillTest {};

TEST_F(SkillRectangleEntryTest, EntryByRegionAndDirection) {
  // Rectangle [8, 12] x [-1, 1].
  Vector const centre(10.0, 0.0);
  struct Case {
    Vector pos;
    double bodyDir;
    bool found;
    bool reversed;
    Vector entry;
  };
  // The corner cases hit exactly: from (5, 4) at -45 degrees the line is at y = 1 when it reaches
  // x = 8, and the corner counts as part of the rectangle. At 45 degrees it is at y = 7 there and
  // passes.
  Case const cases[] = {
      {Vector(0.0, 0.0), 0.0, true, false, Vector(8.0, 0.0)},       // left, facing it
      {Vector(0.0, 0.0), 180.0, true, true, Vector(8.0, 0.0)},      // left, back to it
      {Vector(0.0, 0.0), 90.0, false, true, Vector()},              // left, beside: the line never meets x=8
      {Vector(15.0, 0.0), 180.0, true, false, Vector(12.0, 0.0)},   // right
      {Vector(15.0, 0.0), 0.0, true, true, Vector(12.0, 0.0)},
      {Vector(10.0, 5.0), -90.0, true, false, Vector(10.0, 1.0)},   // above
      {Vector(10.0, 5.0), 90.0, true, true, Vector(10.0, 1.0)},
      {Vector(10.0, -5.0), 90.0, true, false, Vector(10.0, -1.0)},  // below
      {Vector(10.0, -5.0), -90.0, true, true, Vector(10.0, -1.0)},
      {Vector(5.0, 4.0), -45.0, true, false, Vector(8.0, 1.0)},     // corner left above
      {Vector(5.0, 4.0), 135.0, true, true, Vector(8.0, 1.0)},
      {Vector(5.0, 4.0), 45.0, false, false, Vector()},             // ray points past the rectangle
      {Vector(5.0, -4.0), 45.0, true, false, Vector(8.0, -1.0)},    // corner left below
      {Vector(15.0, 4.0), -135.0, true, false, Vector(12.0, 1.0)},  // corner right above
      {Vector(15.0, -4.0), 135.0, true, false, Vector(12.0, -1.0)}, // corner right below
      {Vector(15.0, -4.0), -45.0, true, true, Vector(12.0, -1.0)},
  };
  for (Case const& c : cases) {
    SkillRectangleEntry const e(c.pos, c.bodyDir, centre, 2.0, 1.0);
    EXPECT_EQ(e.found, c.found) << c.pos << " " << c.bodyDir;
    // Without an entry the other two fields aren't compared; a wrong found has been recorded just
    // above.
    if (!c.found || !e.found) continue;
    EXPECT_EQ(e.reversed, c.reversed) << c.pos << " " << c.bodyDir;
    EXPECT_NEAR(e.entry.x, c.entry.x, 1e-3) << c.pos << " " << c.bodyDir;
    EXPECT_NEAR(e.entry.y, c.entry.y, 1e-3) << c.pos << " " << c.bodyDir;
  }
}

TEST_F(SkillRectangleEntryTest, SecondEdgeWhenTheFirstIsMissed) {
  // At x = 8 this line is at y = 3 - 3 tan 20 = 1.9, above the left edge. It goes on to the upper
  // edge y = 1 and meets it near x = 10.5, inside 8 to 12.
  SkillRectangleEntry const e(Vector(5.0, 3.0), -20.0, Vector(10.0, 0.0), 2.0, 1.0);
  ASSERT_TRUE(e.found);
  EXPECT_NEAR(e.entry.y, 1.0, 1e-3);
  EXPECT_NEAR(e.entry.x, 5.0 + 2.0 / std::tan(20.0 * M_PI / 180.0), 1e-2);
}

TEST_F(SkillRectangleEntryTest, InsideIsReportedUndefinedIsNoEntry) {
  testing::internal::CaptureStderr();
  SkillRectangleEntry const inside(Vector(10.5, 0.5), 30.0, Vector(10.0, 0.0), 2.0, 1.0);
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(inside.found);
  // The message is matched in pieces because the position and target printed between them are not
  // part of the check. The German wording is compared as it stands.
  EXPECT_NE(err.find("function(goToTarget) : Player ist in der TargetMargin aber die Schleife laeuft noch! pos = "),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("  correctedTarget = "), std::string::npos);
  EXPECT_NE(err.find("  dir = 30  bodyDir = 30"), std::string::npos) << err;

  testing::internal::CaptureStderr();
  SkillRectangleEntry const unknown(Vector(0.0, 0.0), UNDEF_DOUBLE, Vector(10.0, 0.0), 2.0, 1.0);
  // An undefined direction is an ordinary miss and stays silent, unlike a player who is already
  // inside.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(unknown.found);
}

}  // namespace
