/*
 * Checks how a MetaAction, a type with two numbers, becomes a player command. The kick tests work
 * out a target point by hand, give it to the kick skill on a copy of the situation and compare the
 * two commands; the dash tests compare the power with what the dash skill sends for a wanted
 * effective power. Most situations turn the player by 90 degrees, so that body-frame and field
 * coordinates differ. The last tests cover the three entry points: calculateAction leaves its
 * situation alone, while calculate and calculateSituation move theirs on by one cycle.
 */
#include "plugins/learning/MetaAction.h"

#include "LearningTestSupport.h"
#include "player/Log.h"
#include "support/player/RecordedPlayerTypes.h"
#include "worldmodel/Skill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace learningtest;

namespace {

class MetaActionTest : public ServerDefaultsTest {
protected:
  // Player at (10, 5) moving (0.2, 0.1), facing 90 degrees; the ball beside it.
  static Situation turnedSituation(Vector const& ballOffset) {
    // The ball offsets used in these tests are about 0.5 long, well inside the standard kickable
    // area of 1.085, so the player can kick.
    return makeSituation(Vector(10.0, 5.0), Vector(0.2, 0.1), 90.0, Vector(10.0, 5.0) + ballOffset,
                         Vector(0.5, 0.0));
  }

  // The command the kick skill gives for a target on a copy of the situation.
  static Action kickTowards(Situation const& s, Vector const& target) {
    // The skill works on a copy so that s stays as it was for the command it is compared with. The
    // wanted travel is the distance from the ball to the target.
    Situation copy(s);
    return Skill::kickOnce(copy, ME, target, (target - s.ball.pos).length());
  }

  // The player's trigonometry comes from tables (about 1e-6 off): commands of
  // targets computed here by hand agree to a few thousandths.
  static void expectSameCommand(Action const& got, Action const& want, std::string const& label) {
    EXPECT_EQ(got.type, want.type) << label;
    EXPECT_EQ(got.cycle, want.cycle) << label;
    EXPECT_NEAR(got.value1, want.value1, 5e-3) << label;
    EXPECT_NEAR(got.value2, want.value2, 5e-3) << label;
  }

  static void expectSameSituation(Situation const& a, Situation const& b) {
    EXPECT_EQ(a.simStep, b.simStep);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.ball.pos, b.ball.pos);
    EXPECT_EQ(a.ball.vel, b.ball.vel);
    EXPECT_EQ(a.relBall.pos, b.relBall.pos);
    EXPECT_EQ(a.relBall.vel, b.relBall.vel);
    // Stops this helper before the paired walk below, where pb would run past the end of a shorter
    // list.
    ASSERT_EQ(a.players.size(), b.players.size());
    auto pb = b.players.begin();
    for (Player const& pa : a.players) {
      EXPECT_EQ(pa.id, pb->id);
      EXPECT_EQ(pa.pos, pb->pos);
      EXPECT_EQ(pa.vel, pb->vel);
      EXPECT_EQ(pa.bodyDir, pb->bodyDir);
      EXPECT_EQ(pa.stamina, pb->stamina);
      ++pb;
    }
  }

  void useTypeOne() {
    // The parameters of type 1 must be there before the own slot points to it. If parsing fails,
    // ASSERT leaves just this helper, and the slot keeps its old type.
    ASSERT_TRUE(types->parsePlayerTypeMessage(kRecordedPlayerTypes[0]));
    types->typeOfSlot[ME - 12] = 1;
  }
};

// ---- kicks: target points ----

struct KickCase {
  MetaAction::metaActionType type;
  double value1;
  double value2;
  // Expected target from the player's position p, velocity v, ball b, kickable area k.
  std::function<Vector(Vector p, Vector v, Vector b, double k)> target;
  char const* label;
};

// Ball at body-frame (0.4, -0.3) of a player facing 90 degrees: a body-frame
// vector (x, y) lies at field offset (-y, x); the lateral sign flips for this ball.
TEST_F(MetaActionTest, KickTargetsOnTheNegativeSideOfTheBody) {
  double const k = 1.085;
  // For this ball the line y' is -0.2 and ry is -0.3. KICK_ALIGN_ADVANCED takes the signed gap,
  // -0.2 + 0.3 = 0.1, so a travel of 1.0 leaves sqrt(1 - 0.01) for the forward part. KICK_ALIGN
  // takes |-0.2 - 0.3| = 0.5, which leaves sqrt(0.75) of a travel of 1.0 and nothing of a travel
  // of 0.5.
  double const alignE = std::sqrt(1.0 - 0.01);
  // Here the line is counted in kickable areas: -0.2 * 1.085 = -0.217, a gap of 0.083 to the ball.
  double const scaleGap = std::fabs(-0.3 + 0.2 * k);
  KickCase const cases[] = {
      {MetaAction::KICK_POSITION, 0.6, 0.2, [](Vector p, Vector, Vector, double) { return p + Vector(0.2, 0.6); },
       "position, lateral offset mirrored"},
      {MetaAction::KICK_POSITION_ADVANCED, 0.6, 0.2,
       [](Vector p, Vector v, Vector, double) { return p + v + Vector(0.2, 0.6); }, "position from p + v"},
      {MetaAction::KICK_POSITION_ADVANCED_SCALE, 0.6, 0.2,
       [](Vector p, Vector v, Vector, double kick) { return p + v + Vector(0.2, 0.6) * kick; },
       "position scaled by the kickable area"},
      {MetaAction::KICK_VELOCITY, 0.5, 10.0, [](Vector, Vector, Vector b, double) { return b + polar(0.5, 80.0); },
       "velocity, angle mirrored"},
      {MetaAction::KICK_VELOCITY_SCALE, 0.5, 10.0,
       [](Vector, Vector, Vector b, double) { return b + polar(0.5, 80.0); }, "velocity scaled, type 0"},
      {MetaAction::KICK_ALIGN, 0.5, 0.2, [](Vector p, Vector, Vector, double) { return p + Vector(0.2, 0.4); },
       "align, travel not above the gap |y' - |ry||: sideways only"},
      {MetaAction::KICK_ALIGN, 1.0, 0.2,
       [](Vector p, Vector, Vector, double) { return p + Vector(0.2, 0.4 + std::sqrt(0.75)); },
       "align with forward rest"},
      {MetaAction::KICK_ALIGN_ADVANCED, 1.0, 0.2,
       [alignE](Vector p, Vector, Vector, double) { return p + Vector(0.2, 0.4 + alignE); },
       "align advanced, signed gap, from p"},
      {MetaAction::KICK_ALIGN_SCALE, 1.0, 0.2,
       [scaleGap](Vector p, Vector, Vector, double kick) {
         return p + Vector(0.2 * kick, 0.4 + std::sqrt(1.0 - scaleGap * scaleGap));
       },
       "align scaled: line in kickable areas"},
  };
  Situation const s = turnedSituation(Vector(0.3, 0.4));
  // The targets above are worked out for a ball at just this place in the body frame, so any other
  // place ends the test here.
  ASSERT_NEAR(s.relBall.pos.x, 0.4, 1e-5);
  ASSERT_NEAR(s.relBall.pos.y, -0.3, 1e-5);
  Player const& me = s.playerWithId(ME);
  for (KickCase const& c : cases) {
    MetaAction const action(c.type, c.value1, c.value2);
    Vector const target = c.target(me.pos, me.vel, s.ball.pos, k);
    expectSameCommand(action.calculateAction(s), kickTowards(s, target), c.label);
  }
}

TEST_F(MetaActionTest, LateralOffsetKeepsItsSignForABallOnThePositiveSide) {
  // With the ball at y = 0.3 nothing is mirrored: body-frame (0.6, 0.2) becomes the field offset
  // (-0.2, 0.6), and the angle of 10 degrees adds to the body's 90, giving 100 instead of 80.
  Situation const s = turnedSituation(Vector(-0.3, 0.4));  // body frame (0.4, 0.3)
  ASSERT_NEAR(s.relBall.pos.y, 0.3, 1e-5);
  Vector const p = s.playerWithId(ME).pos;
  expectSameCommand(MetaAction(MetaAction::KICK_POSITION, 0.6, 0.2).calculateAction(s),
                    kickTowards(s, p + Vector(-0.2, 0.6)), "position");
  expectSameCommand(MetaAction(MetaAction::KICK_VELOCITY, 0.5, 10.0).calculateAction(s),
                    kickTowards(s, s.ball.pos + polar(0.5, 100.0)), "velocity");
}

TEST_F(MetaActionTest, AlignAndAlignAdvancedAgreeOnlyForABallOnThePositiveSide) {
  // KICK_ALIGN measures its gap from |ry|, the advanced form from ry. For ry = 0.3 or 0 that is
  // the same; for ry = -0.3 and a line at -0.25 the gaps are 0.55 and 0.05, so the forward parts
  // differ.
  struct {
    Vector offset;
    bool same;
  } const cases[] = {{Vector(-0.3, 0.4), true}, {Vector(0.0, 0.5), true}, {Vector(0.3, 0.4), false}};
  for (auto const& c : cases) {
    Situation const s = turnedSituation(c.offset);
    Action const align = MetaAction(MetaAction::KICK_ALIGN, 0.9, 0.25).calculateAction(s);
    Action const advanced = MetaAction(MetaAction::KICK_ALIGN_ADVANCED, 0.9, 0.25).calculateAction(s);
    bool const same = align.value1 == advanced.value1 && align.value2 == advanced.value2;
    EXPECT_EQ(same, c.same) << "ry = " << s.relBall.pos.y;
  }
}

TEST_F(MetaActionTest, ScaledKicksOfTheStandardTypeEqualTheirPlainForms) {
  for (Vector const& offset : {Vector(0.3, 0.4), Vector(-0.3, 0.4), Vector(0.5, -0.2)}) {
    Situation const s = turnedSituation(offset);
    expectSameCommand(MetaAction(MetaAction::KICK_VELOCITY_SCALE, 0.7, 12.0).calculateAction(s),
                      MetaAction(MetaAction::KICK_VELOCITY, 0.7, 12.0).calculateAction(s), "velocity");
    // The scaled form counts its line in kickable areas, so 0.4 means 0.434 here. It is compared
    // with the advanced form because both use the signed gap.
    expectSameCommand(MetaAction(MetaAction::KICK_ALIGN_SCALE, 0.9, 0.4).calculateAction(s),
                      MetaAction(MetaAction::KICK_ALIGN_ADVANCED, 0.9, 0.4 * 1.085).calculateAction(s), "align");
  }
}

TEST_F(MetaActionTest, ScaledKicksUseTheOwnPlayersType) {
  useTypeOne();
  double const kick = types->params[PlayerTypes::KICKABLE_AREA][1];
  // The speed scale is the own type's reach in two dashes divided by that of the standard type.
  double const scale = types->getMaxDistAfterSteps(1, 2, 0.0) / types->getMaxDistAfterSteps(0, 2, 0.0);
  // Both factors must differ from those of the standard type, or the comparisons below would pass
  // without any scaling.
  ASSERT_GT(std::fabs(kick - 1.085), 0.01);
  ASSERT_GT(std::fabs(scale - 1.0), 1e-3);
  Situation const s = turnedSituation(Vector(0.3, 0.4));
  Player const& me = s.playerWithId(ME);
  expectSameCommand(MetaAction(MetaAction::KICK_VELOCITY_SCALE, 0.5, 10.0).calculateAction(s),
                    kickTowards(s, s.ball.pos + polar(0.5 * scale, 80.0)), "velocity scale");
  expectSameCommand(MetaAction(MetaAction::KICK_POSITION_ADVANCED_SCALE, 0.6, 0.2).calculateAction(s),
                    kickTowards(s, me.pos + me.vel + Vector(0.2, 0.6) * kick), "position scale");
}

// A standard type that gets nowhere in two dashes gives no speed scale: 1, not inf or NaN.
TEST_F(MetaActionTest, ZeroReachOfTheStandardTypeGivesSpeedScaleOne) {
  types->params[PlayerTypes::DASH_POWER_RATE][0] = 0.0;
  // The reach comes from generated tables, so they are rebuilt after the rate is changed; the
  // ASSERT below confirms that it is now zero.
  types->generateTables(0);
  ASSERT_EQ(types->getMaxDistAfterSteps(0, 2, 0.0), 0.0);
  Situation const s = turnedSituation(Vector(0.3, 0.4));
  Action const scaled = MetaAction(MetaAction::KICK_VELOCITY_SCALE, 0.5, 10.0).calculateAction(s);
  EXPECT_TRUE(std::isfinite(scaled.value1) && std::isfinite(scaled.value2));
  expectSameCommand(scaled, MetaAction(MetaAction::KICK_VELOCITY, 0.5, 10.0).calculateAction(s), "velocity");
}

// ---- dashes ----

TEST_F(MetaActionTest, DashSendsThePowerForTheWantedEffectivePower) {
  for (double effort : {1.0, 0.8}) {
    Situation const s = makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), 30.0, Vector(0.5, 0.0), Vector(0.0, 0.0),
                                      effort);
    Action const dash = MetaAction(MetaAction::DASH, 45.0, 0.0).calculateAction(s);
    EXPECT_EQ(dash.type, DASH);
    // 45 is the power that should take effect, not the one to send. The value sent has to allow
    // for the player's effort, so the expectation is worked out from the same player.
    EXPECT_DOUBLE_EQ(dash.value1, Skill::dashPowerForSend(s.playerWithId(ME), 45.0)) << effort;
  }
}

struct DashMaxCase {
  Vector ballPos;
  Vector playerVel;
  double bodyDir;
  double margin;
  double effort;
  double power;  // wanted effective power; < 0: maxpower
  char const* label;
};

TEST_F(MetaActionTest, DashMaxPowerTable) {
  double const rate = 0.006;
  double const fullStep = rate * Skill::effectiveDashPower(makePlayer(ME, Vector(0, 0), Vector(0, 0), 0.0), 100.0);
  // The partial steps in the table, 0.185, 0.3 and 0.35, have to be shorter than a full dash, or
  // the expected power would be the full one.
  ASSERT_GT(fullStep, 0.4);
  // Kickable area less the margin, 0.985. With the ball straight behind at -0.8 the player may
  // move on by -0.8 + 0.985 = 0.185, which takes an effective power of 0.185 / 0.006, about 30.8.
  // A ball further to the side than w leaves its forward offset alone: 0.3 / 0.006 = 50.
  double const w = 1.085 - 0.1;
  DashMaxCase const cases[] = {
      {Vector(-1.0, 0.0), Vector(0, 0), 0.0, 0.1, 1.0, 0.0, "ball behind: x <= 0"},
      {Vector(-0.3, 1.0), Vector(0, 0), 0.0, 0.1, 1.0, 0.0, "ball behind and beside"},
      {Vector(-0.8, 0.0), Vector(0, 0), 0.0, 0.1, 1.0, (-0.8 + w) / rate, "short step"},
      {Vector(-0.8, 0.0), Vector(0, 0), 0.0, 0.1, 0.8, (-0.8 + w) / (rate * 0.8), "short step, low effort"},
      {Vector(0.8, 1.0), Vector(0, 0), 0.0, 0.1, 1.0, -1.0, "beside: forward offset only, full"},
      {Vector(0.3, 1.0), Vector(0, 0), 0.0, 0.1, 1.0, 0.3 / rate, "beside: forward offset below a full step"},
      {Vector(0.7, 0.0), Vector(0, 0), 0.0, 0.1, 1.0, (0.7 - 0.35) / rate, "full dash would hit the ball"},
      {Vector(0.2, 0.5), Vector(0, 0), 0.0, 0.1, 1.0, -1.0, "full dash passes the ball"},
      {Vector(0.3, 0.0), Vector(0, 0), 0.0, 1.2, 1.0, 0.3 / rate, "margin beyond the kickable area: first case"},
      {Vector(-0.5, 0.0), Vector(0.3, 0.0), 0.0, 0.1, 1.0, (-0.8 + w) / rate, "predicted with the velocities"},
      {Vector(0.0, -0.8), Vector(0, 0), 90.0, 0.1, 1.0, (-0.8 + w) / rate, "body frame of a turned player"},
  };
  for (DashMaxCase const& c : cases) {
    Situation s = makeSituation(Vector(0.0, 0.0), c.playerVel, c.bodyDir, c.ballPos, Vector(0.0, 0.0), c.effort);
    // Copied before calculate moves the situation on by a cycle; the expected power belongs to the
    // player as he was before the dash.
    Player const me = s.playerWithId(ME);
    double const wanted = c.power < 0.0 ? 100.0 : c.power;
    Action const dash = MetaAction(MetaAction::DASH_MAX, c.margin, 0.0).calculate(s);
    EXPECT_EQ(dash.type, DASH) << c.label;
    EXPECT_NEAR(dash.value1, Skill::dashPowerForSend(me, wanted), 1e-3) << c.label;
  }
}

// Without a dash power rate the divisions have no divisor: power 0, not inf.
TEST_F(MetaActionTest, DashMaxWithoutDashPowerRateDashesWithPowerZero) {
  types->params[PlayerTypes::DASH_POWER_RATE][0] = 0.0;
  types->generateTables(0);
  // The ball lies ahead, so there is a step to make and the zero cannot come from the case of a
  // ball left behind.
  Situation const s = makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, Vector(0.2, 0.0), Vector(0.0, 0.0));
  Action const dash = MetaAction(MetaAction::DASH_MAX, 0.1, 0.0).calculateAction(s);
  EXPECT_EQ(dash.type, DASH);
  EXPECT_TRUE(std::isfinite(dash.value1));
  EXPECT_DOUBLE_EQ(dash.value1, Skill::dashPowerForSend(s.playerWithId(ME), 0.0));
}

// ---- the three entry points ----

TEST_F(MetaActionTest, CalculateActionLeavesItsArgumentUnchanged) {
  MetaAction const actions[] = {MetaAction(MetaAction::DASH, 80.0, 0.0), MetaAction(MetaAction::DASH_MAX, 0.15, 0.0),
                                MetaAction(MetaAction::KICK_POSITION_ADVANCED, 0.5, 0.3),
                                MetaAction(MetaAction::KICK_ALIGN_SCALE, 0.8, 0.4)};
  for (MetaAction const& action : actions) {
    Situation const s = turnedSituation(Vector(0.3, 0.4));
    Situation const before(s);
    action.calculateAction(s);
    expectSameSituation(s, before);
  }
}

TEST_F(MetaActionTest, CalculateAdvancesOneCycleAndAgreesWithCalculateAction) {
  MetaAction const actions[] = {MetaAction(MetaAction::DASH, 80.0, 0.0),
                                MetaAction(MetaAction::KICK_VELOCITY, 0.6, 20.0)};
  for (MetaAction const& action : actions) {
    Situation s = turnedSituation(Vector(0.3, 0.4));
    // calculateAction runs first and viaSituation is copied next, because calculate(s) then moves
    // s itself from time 100 to 101.
    Action const fromCopy = action.calculateAction(s);
    Situation viaSituation(s);
    action.calculateSituation(viaSituation);
    Action const direct = action.calculate(s);
    expectSameCommand(direct, fromCopy, "same command");
    EXPECT_EQ(s.time, 101);
    EXPECT_EQ(viaSituation.time, 101);
    EXPECT_EQ(viaSituation.ball.pos, s.ball.pos);
    EXPECT_EQ(viaSituation.playerWithId(ME).pos, s.playerWithId(ME).pos);
  }
}

TEST_F(MetaActionTest, UnknownTypeGivesTheEmptyCommandAndLeavesTheSituation) {
  // The error line carries the player number of the shared Log, so the test sets it to 4 and puts
  // the old number back for the tests that follow.
  int const savedNumber = Log::instance()->playerNumber;
  Log::instance()->playerNumber = 4;
  Situation s = turnedSituation(Vector(0.3, 0.4));
  Situation const before(s);
  testing::internal::CaptureStderr();
  Action const action = MetaAction(static_cast<MetaAction::metaActionType>(12), 1.0, 2.0).calculate(s);
  std::string const err = testing::internal::GetCapturedStderr();
  Log::instance()->playerNumber = savedNumber;
  EXPECT_EQ(err, "EE: player(4) function(calculate) : Unknown MetaAction: 12 , 1 , 2\n");
  EXPECT_EQ(action.type, UNDEF_ACTION);
  // The cycle is still 100: with an unknown type the situation is not moved on.
  EXPECT_EQ(action.cycle, 100);
  EXPECT_EQ(action.commandString(), "");
  expectSameSituation(s, before);
}

}  // namespace
