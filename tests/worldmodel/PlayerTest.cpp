/*
 * Checks how a Player changes under commands, passing cycles and body messages, against numbers
 * worked out by hand from the default server settings. A test usually takes restingPlayer,
 * overwrites the fields it cares about, calls one operation and compares the result. Commands such
 * as dash and turn change the state at once, while simulate moves the player, decays its speed,
 * ages the confidences and runs the timers. Decay, stamina gain and effort limits come from the
 * shared PlayerTypes through the player's slot, so a test that needs another type must fill the
 * slot first.
 */
#include "worldmodel/Player.h"

#include "player/Configuration.h"
#include "server/SensorRecords.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/PlayerTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Team mate number n has id 11 + n, so 15 is number 4. Opponent number n has id n - 1; the focus
// cases further down use both rules.
PLAYER_ID const kTeammate4 = static_cast<PLAYER_ID>(15);

class PlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    conf = Configuration::instance();
    // updateWithBodyInfo compares the reported focus side with this value to tell team mates from
    // opponents, so it has to be set before a test reads attentionId.
    conf->playingSide = 0;
    types = PlayerTypes::instance();
  }

  // Type-0 team mate 4 at the origin, at rest, facing 0, full stamina.
  static Player restingPlayer() {
    // Time 0, deviation 0 and reliability 1, so the loss per cycle can be read straight from the
    // result: 0.9 after one cycle, 0.81 after two.
    confidence sure(0, 0.0, 1.0);
    return Player(kTeammate4, Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0,
                  VIEW_NORMAL, VIEW_HIGH, 4000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure,
                  sure, true, true);
  }

  // A member of the fixture, hence constructed before SetUp runs and destroyed after the test has
  // ended.
  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
};

// State of a value that was never observed. Reliability 0 marks it as unknown, and the deviation
// is the undefined marker rather than 0, which would mean an exact value.
void expectDefaultConfidence(confidence const& c) {
  EXPECT_EQ(c.time, -1);
  EXPECT_EQ(c.deviation, UNDEF_DOUBLE);
  EXPECT_EQ(c.reliability, 0.0);
}

TEST_F(PlayerTest, DefaultsOfTheTable) {
  Player p;
  EXPECT_EQ(p.id, UNDEF_PLAYER);
  EXPECT_FALSE(p.pos.isDefined());
  EXPECT_FALSE(p.vel.isDefined());
  EXPECT_EQ(p.faceDir, UNDEF_DOUBLE);
  EXPECT_EQ(p.bodyDir, UNDEF_DOUBLE);
  // Mode 2 is an arm that is off, 1 points at a target and 0 points in a direction.
  EXPECT_EQ(p.arm.mode, 2);
  EXPECT_EQ(p.arm.direction, 0.0);
  EXPECT_FALSE(p.arm.target.isDefined());
  EXPECT_EQ(p.arm.timer, 0);
  EXPECT_EQ(p.attentionId, UNDEF_PLAYER);
  EXPECT_EQ(p.tackleTimer, UNDEF_INT);
  EXPECT_EQ(p.viewWidth, VIEW_NORMAL);
  EXPECT_EQ(p.viewQuality, VIEW_HIGH);
  EXPECT_EQ(p.stamina, UNDEF_DOUBLE);
  EXPECT_EQ(p.effort, UNDEF_DOUBLE);
  EXPECT_EQ(p.recovery, UNDEF_DOUBLE);
  EXPECT_FALSE(p.goalie);
  for (confidence const* c : {&p.numberConf, &p.teamConf, &p.posConf, &p.velConf, &p.faceDirConf,
                              &p.bodyDirConf, &p.pointToConf, &p.staminaConf})
    expectDefaultConfidence(*c);
  EXPECT_FALSE(p.posSeen);
  EXPECT_FALSE(p.velSeen);
}

TEST_F(PlayerTest, DashFromRest) {
  struct DashCase {
    double power;
    double velocity;
    double stamina;
  };
  // Power is cut to the range -100 to 100, so 250 gives the same speed and price as 100. A full
  // dash from rest adds 0.6; backwards it adds 0.7 of that, 0.42, yet still costs 100 stamina.
  std::vector<DashCase> const cases = {
      {100.0, 0.6, 3900.0}, {-100.0, -0.42, 3900.0}, {50.0, 0.3, 3950.0},
      {250.0, 0.6, 3900.0}, {-250.0, -0.42, 3900.0}, {0.0, 0.0, 4000.0},
  };
  for (DashCase const& c : cases) {
    SCOPED_TRACE(c.power);
    Player p = restingPlayer();
    p.dash(c.power);
    EXPECT_NEAR(p.vel.x, c.velocity, 1e-9);
    EXPECT_NEAR(p.vel.y, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(p.stamina, c.stamina);
    // A dash predicts a new speed but does not move the player, so the speed no longer counts as
    // seen while the position still does.
    EXPECT_FALSE(p.velSeen);
    EXPECT_TRUE(p.posSeen);
  }
}

TEST_F(PlayerTest, DashFollowsTheBodyAndIsCappedAtTopSpeed) {
  Player p = restingPlayer();
  // With the body at 90 degrees the whole push must land on y, which shows that the dash follows
  // bodyDir and not the x axis.
  p.bodyDir = 90.0;
  p.dash(100.0);
  EXPECT_NEAR(p.vel.x, 0.0, 1e-9);
  EXPECT_NEAR(p.vel.y, 0.6, 1e-9);

  Player fast = restingPlayer();
  // 0.9 + 0.6 would be 1.5; the length of the speed vector is cut to 1.2.
  fast.vel = Vector(0.9, 0.0);
  fast.dash(100.0);
  EXPECT_NEAR(fast.vel.x, 1.2, 1e-9);
  EXPECT_NEAR(fast.vel.length(), 1.2, 1e-9);
}

// Rates as measured with the real server: the speed after one full dash from rest
// at 0, 30, 45, 60, 90, 135 and 180 degrees was 0.24, 0.19, 0.18, 0.14, 0.09-0.10, 0.14, 0.17.
TEST_F(PlayerTest, ADashOffTheBodyLineRunsThatWayAtItsDirectionsRate) {
  // The rate falls evenly from 1.0 at 0 degrees to 0.4 at 90 and rises again to 0.7 at 180. For 30
  // degrees that is 1 - 0.6 * 30 / 90 = 0.8, for 135 it is 0.4 + 0.3 * 45 / 90 = 0.55. The sign of
  // the direction does not matter, and 405 counts as 45.
  struct Case {
    double direction;
    double rate;
  } const cases[] = {
      {0.0, 1.0},   {30.0, 0.8},  {-30.0, 0.8},  {45.0, 0.7},   {90.0, 0.4},
      {-90.0, 0.4}, {135.0, 0.55}, {180.0, 0.7}, {-180.0, 0.7}, {360.0 + 45.0, 0.7},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.direction);
    EXPECT_NEAR(Player::dashDirectionRate(c.direction), c.rate, 1e-9);
    Player p = restingPlayer();
    // A body direction other than 0 shows that the dash direction is relative to the body: 30
    // degrees off a body at 20 runs at 50.
    p.bodyDir = 20.0;
    p.dash(100.0, c.direction);
    EXPECT_NEAR(p.vel.length(), 0.6 * c.rate, 1e-6);
    // The remainder brings the difference into -180 to 180, so angles a full turn apart compare as
    // equal.
    EXPECT_NEAR(std::remainder(p.vel.angle() - (20.0 + c.direction), 360.0), 0.0, 0.01);
    // The direction lowers the push but not the price.
    EXPECT_DOUBLE_EQ(p.stamina, 3900.0);
  }
}

TEST_F(PlayerTest, ABackwardDashIgnoresADirection) {
  Player p = restingPlayer();
  // The result equals that of a plain dash with -100; the 45 degrees neither turn nor weaken it.
  p.dash(-100.0, 45.0);
  EXPECT_NEAR(p.vel.x, -0.42, 1e-9);
  EXPECT_NEAR(p.vel.y, 0.0, 1e-9);
}

TEST_F(PlayerTest, DashSpendsNoMoreThanStaminaAndExtraStamina) {
  Player p = restingPlayer();
  // The price of 100 is more than the player has, so stamina stops at 0 instead of falling to -70.
  p.stamina = 30.0;
  p.dash(100.0);
  EXPECT_EQ(p.stamina, 0.0);
  EXPECT_NEAR(p.vel.x, 0.6, 1e-9);  // the push is not reduced
}

TEST_F(PlayerTest, SimulateMovesAndDecays) {
  Player p = restingPlayer();
  p.vel = Vector(1.0, -0.5);
  // Each cycle adds the speed to the position first and then multiplies it by the decay 0.4. In x
  // that is 1.0 + 0.4 = 1.4 travelled, with 0.4 * 0.4 = 0.16 left as speed.
  p.simulate(2);
  EXPECT_NEAR(p.pos.x, 1.4, 1e-12);
  EXPECT_NEAR(p.pos.y, -0.7, 1e-12);
  EXPECT_NEAR(p.vel.x, 0.16, 1e-12);
  EXPECT_NEAR(p.vel.y, -0.08, 1e-12);
  EXPECT_NEAR(p.posConf.reliability, 0.81, 1e-12);
  EXPECT_NEAR(p.velConf.reliability, 0.81, 1e-12);
  EXPECT_NEAR(p.bodyDirConf.reliability, 0.81, 1e-12);
  EXPECT_NEAR(p.faceDirConf.reliability, 0.81, 1e-12);
  EXPECT_NEAR(p.pointToConf.reliability, 0.81, 1e-12);
  EXPECT_NEAR(p.staminaConf.reliability, 0.81, 1e-12);
  // Who the player is does not become less certain with time, so number and team keep their
  // reliability.
  EXPECT_EQ(p.numberConf.reliability, 1.0);
  EXPECT_EQ(p.teamConf.reliability, 1.0);
  // The position may be off by one top speed per simulated cycle, hence two of them here.
  EXPECT_NEAR(p.posConf.deviation, 2 * types->maxVel[0], 1e-12);
  EXPECT_EQ(p.velConf.deviation, 0.0);
  EXPECT_FALSE(p.posSeen);
  EXPECT_FALSE(p.velSeen);
}

TEST_F(PlayerTest, SimulateCycleCountIsLimited) {
  Player zero = restingPlayer();
  zero.vel = Vector(1.0, 0.0);
  // Zero cycles change neither position nor reliability, but the seen flags are cleared all the
  // same.
  zero.simulate(0);
  EXPECT_EQ(zero.pos.x, 0.0);
  EXPECT_EQ(zero.vel.x, 1.0);
  EXPECT_EQ(zero.posConf.reliability, 1.0);
  EXPECT_FALSE(zero.posSeen);
  EXPECT_FALSE(zero.velSeen);

  Player negative = restingPlayer();
  negative.vel = Vector(1.0, 0.0);
  // A negative count is treated like zero and does not run the motion backwards.
  negative.simulate(-4);
  EXPECT_EQ(negative.pos.x, 0.0);

  Player many = restingPlayer();
  Player hundred = restingPlayer();
  many.vel = hundred.vel = Vector(1.0, 0.0);
  // A timer longer than the cycle limit makes the limit visible: 500 - 150 would be 350, but at
  // most 100 cycles are run, which leaves 400.
  many.tackleTimer = hundred.tackleTimer = 500;
  many.simulate(150);
  hundred.simulate(100);
  EXPECT_EQ(many.pos.x, hundred.pos.x);
  EXPECT_EQ(many.tackleTimer, 400);
  EXPECT_EQ(many.posConf.reliability, hundred.posConf.reliability);
}

TEST_F(PlayerTest, StaminaModel) {
  struct StaminaCase {
    char const* name;
    double stamina;
    double effort;
    double recovery;
    int cycles;
    double staminaAfter;
    double effortAfter;
    double recoveryAfter;
  };
  // At 1200 or below, recovery drops by 0.002 and effort by 0.005 per cycle; at 2400 effort rises
  // by 0.01. Both stay within their limits, so recovery 0.501 ends at 0.5 and not at 0.499. The
  // gain is 45 times the recovery after its own change, which is why the low case adds 0.898 * 45
  // and not 0.9 * 45.
  std::vector<StaminaCase> const cases = {
      {"full stays full", 4000.0, 1.0, 1.0, 3, 4000.0, 1.0, 1.0},
      {"recovers", 3000.0, 1.0, 1.0, 2, 3090.0, 1.0, 1.0},
      {"effort rises", 2400.0, 0.9, 1.0, 1, 2445.0, 0.91, 1.0},
      {"effort rises to max", 3000.0, 0.995, 1.0, 1, 3045.0, 1.0, 1.0},
      {"middle changes nothing", 2000.0, 0.8, 0.9, 1, 2040.5, 0.8, 0.9},
      {"low lowers recovery and effort", 1000.0, 0.8, 0.9, 1, 1000.0 + 0.898 * 45.0, 0.795, 0.898},
      {"recovery stops at its minimum", 100.0, 0.6, 0.501, 1, 100.0 + 0.5 * 45.0, 0.6, 0.5},
      {"at the threshold", 1200.0, 0.7, 0.6, 1, 1200.0 + 0.598 * 45.0, 0.695, 0.598},
  };
  for (StaminaCase const& c : cases) {
    SCOPED_TRACE(c.name);
    Player p = restingPlayer();
    p.stamina = c.stamina;
    p.effort = c.effort;
    p.recovery = c.recovery;
    p.simulate(c.cycles);
    EXPECT_NEAR(p.stamina, c.staminaAfter, 1e-9);
    EXPECT_NEAR(p.effort, c.effortAfter, 1e-12);
    EXPECT_NEAR(p.recovery, c.recoveryAfter, 1e-12);
  }
}

TEST_F(PlayerTest, StaminaModelUsesThePlayersType) {
  ASSERT_TRUE(types->parsePlayerTypeMessage(
      "(player_type (id 4)(player_speed_max 1.05)(stamina_inc_max 40)(player_decay 0.5)"
      "(inertia_moment 3.8861)(dash_power_rate 0.00647079)(player_size 0.3)(kickable_margin 0.728363)"
      "(kick_rand 0.128363)(extra_stamina 50)(effort_max 0.9)(effort_min 0.55))"));
  // Own number n uses slot n - 1. The slot must be set before simulate, which takes decay 0.5,
  // gain 40 and the effort limits from the type found there.
  types->typeOfSlot[3] = 4;  // team mate 4
  Player p = restingPlayer();
  p.stamina = 1000.0;
  p.effort = 0.552;
  p.vel = Vector(1.0, 0.0);
  p.simulate(1);
  // 0.552 - 0.005 would be 0.547, below this type's effort_min of 0.55.
  EXPECT_NEAR(p.effort, 0.55, 1e-12);
  EXPECT_NEAR(p.stamina, 1000.0 + 0.998 * 40.0, 1e-9);
  EXPECT_NEAR(p.vel.x, 0.5, 1e-12);

  Player rested = restingPlayer();
  rested.stamina = 3000.0;
  rested.effort = 0.895;
  rested.simulate(1);
  // 0.895 + 0.01 would be 0.905, above this type's effort_max of 0.9.
  EXPECT_NEAR(rested.effort, 0.9, 1e-12);

  // The type has 50 extra stamina, and the price is still 100. With 20 or 80 stamina the
  // difference would be negative, so 0 is kept; with 200 the full price is taken and 100 remain.
  Player tired = restingPlayer();
  tired.stamina = 20.0;
  tired.dash(100.0);
  EXPECT_EQ(tired.stamina, 0.0);
  Player extra = restingPlayer();
  extra.stamina = 80.0;
  extra.dash(100.0);
  EXPECT_EQ(extra.stamina, 0.0);
  Player plenty = restingPlayer();
  plenty.stamina = 200.0;
  plenty.dash(100.0);
  EXPECT_EQ(plenty.stamina, 100.0);
}

TEST_F(PlayerTest, ArmAndTackleTimers) {
  Player p = restingPlayer();
  // The arm timer counts up from the moment of pointing. At 18 the arm is still out, and two
  // cycles later it reaches 20 and goes off.
  p.arm = pointToStruct(1, 0.0, Vector(3.0, 4.0), 18);
  p.tackleTimer = 2;
  p.simulate(1);
  EXPECT_EQ(p.arm.mode, 1);
  EXPECT_EQ(p.arm.timer, 19);
  EXPECT_EQ(p.tackleTimer, 1);
  p.simulate(1);
  EXPECT_EQ(p.arm.mode, 2);
  EXPECT_EQ(p.arm.timer, 20);
  EXPECT_EQ(p.tackleTimer, 0);
  // The arm timer stays at 20 and the tackle timer at 0, however many cycles follow.
  p.simulate(3);
  EXPECT_EQ(p.arm.timer, 20);
  EXPECT_EQ(p.tackleTimer, 0);
}

TEST_F(PlayerTest, UnknownValuesStayUnknown) {
  Player p;
  p.simulate(3);
  EXPECT_FALSE(p.pos.isDefined());
  EXPECT_FALSE(p.vel.isDefined());
  EXPECT_EQ(p.tackleTimer, UNDEF_INT);
  EXPECT_EQ(p.posConf.deviation, UNDEF_DOUBLE);

  Player moving = restingPlayer();
  // An unknown speed makes the next position unknown too, although the old position was exact.
  moving.vel = Vector();
  moving.simulate(1);
  EXPECT_FALSE(moving.pos.isDefined());
  EXPECT_FALSE(moving.vel.isDefined());

  Player dashing = restingPlayer();
  dashing.vel = Vector();
  // A push added to an unknown speed leaves it unknown; it is not taken as zero.
  dashing.dash(100.0);
  EXPECT_FALSE(dashing.vel.isDefined());
}

TEST_F(PlayerTest, TurnDependsOnSpeed) {
  struct TurnCase {
    double moment;
    double speed;
    double body;
  };
  // The moment is cut to -180 to 180 and divided by 1 + 5 * speed. At speed 1, 90 / 6 gives 15
  // degrees. Results are normalised, so -90 reads 270, and both 400 and -400 end at 180.
  std::vector<TurnCase> const cases = {
      {90.0, 0.0, 90.0}, {90.0, 1.0, 15.0}, {-90.0, 0.0, 270.0}, {400.0, 0.0, 180.0}, {-400.0, 0.0, 180.0},
  };
  for (TurnCase const& c : cases) {
    SCOPED_TRACE(std::to_string(c.moment) + " " + std::to_string(c.speed));
    Player p = restingPlayer();
    p.vel = Vector(0.0, c.speed);
    p.faceDir = 30.0;
    p.turn(c.moment);
    EXPECT_NEAR(p.bodyDir, c.body, 1e-9);
    // The head turns with the body, so the 30 degrees between them are kept.
    EXPECT_NEAR(p.faceDir, std::fmod(c.body + 30.0, 360.0), 1e-9);
  }
  Player unknownSpeed = restingPlayer();
  unknownSpeed.vel = Vector();
  unknownSpeed.turn(90.0);
  // Without a known speed the divisor cannot be found, and the body keeps its direction.
  EXPECT_NEAR(unknownSpeed.bodyDir, 0.0, 1e-9);
}

TEST_F(PlayerTest, TurnNeckStaysWithinItsRange) {
  struct NeckCase {
    double neckBefore;
    double angle;
    double neckAfter;
  };
  // The neck angle is face minus body and stays within -90 to 90. The limit holds for the sum and
  // not for the command: -80 - 30 ends at -90.
  std::vector<NeckCase> const cases = {
      {0.0, 120.0, 90.0},   {0.0, -120.0, -90.0}, {0.0, 45.0, 45.0},
      {-30.0, 20.0, -10.0}, {80.0, 500.0, 90.0},  {-80.0, -30.0, -90.0},
  };
  for (NeckCase const& c : cases) {
    SCOPED_TRACE(std::to_string(c.neckBefore) + " " + std::to_string(c.angle));
    Player p = restingPlayer();
    p.bodyDir = 10.0;
    p.faceDir = normalizeAngle(10.0 + c.neckBefore);
    p.turnNeck(c.angle);
    EXPECT_EQ(p.bodyDir, 10.0);
    EXPECT_NEAR(p.faceDir, normalizeAngle(10.0 + c.neckAfter), 1e-9);
  }
}

TEST_F(PlayerTest, PointingAndItsBan) {
  Player p = restingPlayer();
  p.pos = Vector(1.0, 1.0);
  p.faceDir = 90.0;

  // With neither distance nor direction the arm is off, in the state an expired arm reaches: mode
  // 2, timer 20.
  p.pointTo(UNDEF_DOUBLE, UNDEF_DOUBLE);
  EXPECT_EQ(p.arm.mode, 2);
  EXPECT_EQ(p.arm.timer, 20);

  testing::internal::CaptureStderr();
  // The angle is relative to the face: 90 - 90 = 0, so the target lies 10 along x from (1, 1).
  p.pointTo(10.0, -90.0);  // off: accepted at once
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(p.arm.mode, 1);
  EXPECT_EQ(p.arm.timer, 0);
  EXPECT_NEAR(p.arm.target.x, 11.0, 1e-9);
  EXPECT_NEAR(p.arm.target.y, 1.0, 1e-9);

  p.simulate(4);
  testing::internal::CaptureStderr();
  // Fewer than five cycles after the last pointing the command is refused with an error line, and
  // the old target stays.
  p.pointTo(5.0, 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(pointTo) : Player::pointTo --> Ignore pointTo command! timer = 4\n");
  EXPECT_EQ(p.arm.timer, 4);
  EXPECT_NEAR(p.arm.target.x, 11.0, 1e-9);

  p.simulate(1);
  testing::internal::CaptureStderr();
  p.pointTo(5.0, 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(p.arm.mode, 1);
  EXPECT_NEAR(p.arm.target.x, 1.0, 1e-9);
  EXPECT_NEAR(p.arm.target.y, 6.0, 1e-9);

  // Without a distance only the angle is stored, normalised but without the face direction added:
  // -45 gives 315, where adding 90 would give 45.
  p.pointTo(UNDEF_DOUBLE, -45.0);
  EXPECT_EQ(p.arm.mode, 0);
  EXPECT_EQ(p.arm.direction, 315.0);
  EXPECT_EQ(p.arm.timer, 0);
}

TEST_F(PlayerTest, MoveResetAndAttention) {
  Player p = restingPlayer();
  p.vel = Vector(0.3, 0.0);
  p.posConf = confidence(1, 2.0, 0.2);
  // The new position is exact from the given time on but was not seen; the speed is left alone.
  p.move(-10.0, 5.0, 42);
  EXPECT_EQ(p.pos, Vector(-10.0, 5.0));
  EXPECT_EQ(p.posConf.time, 42);
  EXPECT_EQ(p.posConf.deviation, 0.0);
  EXPECT_EQ(p.posConf.reliability, 1.0);
  EXPECT_FALSE(p.posSeen);
  EXPECT_EQ(p.vel, Vector(0.3, 0.0));

  p.stamina = 10.0;
  p.effort = 0.6;
  p.recovery = 0.5;
  // The reset restores stamina and stops the player, but it leaves him where he is.
  p.halfTimeReset(3000);
  EXPECT_EQ(p.stamina, 4000.0);
  EXPECT_EQ(p.effort, 1.0);
  EXPECT_EQ(p.recovery, 1.0);
  EXPECT_EQ(p.vel, Vector(0.0, 0.0));
  EXPECT_EQ(p.pos, Vector(-10.0, 5.0));
  EXPECT_EQ(p.staminaConf.time, 3000);
  EXPECT_EQ(p.velConf.time, 3000);
  EXPECT_EQ(p.velConf.reliability, 1.0);

  p.attentionTo(static_cast<PLAYER_ID>(7));
  EXPECT_EQ(p.attentionId, 7);
}

// Speed, head angle, arm and focus stay at the defaults of bodyInfoStruct, so a test sets just
// those it needs.
bodyInfoStruct restingBodyInfo() {
  bodyInfoStruct info;
  info.viewWidth = VIEW_WIDE;
  info.viewQuality = VIEW_LOW;
  info.stamina = 3500.0;
  info.effort = 0.9;
  info.tackleExpires = 3;
  return info;
}

TEST_F(PlayerTest, BodyInfoTurnsTheServersAnglesAndFindsThePosition) {
  Player p = restingPlayer();
  p.faceDir = 100.0;
  p.faceDirConf = confidence(7, 1.0, 0.7);
  bodyInfoStruct info = restingBodyInfo();
  info.headAngle = -30.0;
  info.speedAmount = 0.4;
  info.speedDirection = 89.6;  // clockwise; 90.1 after the half-degree rule
  testing::internal::CaptureStderr();
  // The body direction is found from the face: neck 30.5 gives 100 - 30.5 = 69.5, so it inherits
  // deviation and reliability of faceDirConf. The reported speed has already decayed, so the last
  // step was speed / 0.4, here a length of 1, added to the position passed in.
  p.updateWithBodyInfo(info, 8, Vector(2.0, 3.0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(p.viewWidth, VIEW_WIDE);
  EXPECT_EQ(p.viewQuality, VIEW_LOW);
  EXPECT_EQ(p.stamina, 3500.0);
  EXPECT_EQ(p.effort, 0.9);
  EXPECT_NEAR(p.bodyDir, 100.0 - 30.5, 1e-9);  // neck angle 30.5
  EXPECT_EQ(p.bodyDirConf.time, 8);
  EXPECT_EQ(p.bodyDirConf.deviation, 1.0);
  EXPECT_EQ(p.bodyDirConf.reliability, 0.7);
  Vector expectedVel(0.4, 100.0 - 90.1, Vector::POLAR, Vector::DEGREES);
  EXPECT_NEAR(p.vel.x, expectedVel.x, 1e-12);
  EXPECT_NEAR(p.vel.y, expectedVel.y, 1e-12);
  EXPECT_EQ(p.velConf.deviation, 0.1);
  EXPECT_EQ(p.velConf.reliability, 0.7);
  EXPECT_NEAR(p.pos.x, 2.0 + expectedVel.x / 0.4, 1e-12);
  EXPECT_NEAR(p.pos.y, 3.0 + expectedVel.y / 0.4, 1e-12);
  EXPECT_EQ(p.posConf.time, 0);  // position confidence unchanged
  for (confidence const* c : {&p.numberConf, &p.teamConf, &p.staminaConf}) {
    EXPECT_EQ(c->time, 8);
    EXPECT_EQ(c->deviation, 0.0);
    EXPECT_EQ(c->reliability, 1.0);
  }
  EXPECT_EQ(p.arm.mode, 2);
  EXPECT_EQ(p.arm.timer, 20);
  EXPECT_EQ(p.tackleTimer, 3);
  EXPECT_EQ(p.attentionId, UNDEF_PLAYER);
}

TEST_F(PlayerTest, BodyInfoSmallAnglesAreTakenAsTheyAre) {
  struct HeadCase {
    double head;
    double neck;
  };
  // The server counts clockwise, so the sign is reversed. Half a degree is added to the size of
  // the larger angles, -30 giving 30.5, while 0.4 and 0.5 keep their size.
  std::vector<HeadCase> const cases = {{-30.0, 30.5}, {30.0, -30.5}, {0.4, -0.4}, {-0.5, 0.5}, {0.0, 0.0}};
  for (HeadCase const& c : cases) {
    SCOPED_TRACE(c.head);
    Player p = restingPlayer();
    p.faceDir = 180.0;
    bodyInfoStruct info = restingBodyInfo();
    info.headAngle = c.head;
    p.updateWithBodyInfo(info, 1, Vector(0.0, 0.0));
    EXPECT_NEAR(normalizeAngle(p.faceDir - p.bodyDir), normalizeAngle(c.neck), 1e-9);
  }
}

TEST_F(PlayerTest, BodyInfoArmFocusAndLowStamina) {
  Player p = restingPlayer();
  p.faceDir = 0.0;
  bodyInfoStruct info = restingBodyInfo();
  info.armTargetDistance = 10.0;
  info.armTargetDirection = 90.0;  // clockwise: to the right of the face
  // The message tells the cycles left, the timer those gone by: 20 - 15 = 5.
  info.armExpires = 15;
  p.updateWithBodyInfo(info, 1, Vector(1.0, 1.0));
  EXPECT_EQ(p.arm.mode, 1);
  EXPECT_EQ(p.arm.timer, 5);
  EXPECT_NEAR(p.arm.target.x, 1.0, 1e-9);
  // The direction becomes exactly -90 here, without the half degree added to the head angle.
  EXPECT_NEAR(p.arm.target.y, -9.0, 1e-9);

  struct FocusCase {
    int side;
    int unum;
    int ownSide;
    int attention;
  };
  // Side equal to the own side gives 11 + number, the other side gives number - 1. A side other
  // than 0 or 1, or a number outside 1 to 11, gives no player at all.
  std::vector<FocusCase> const focus = {
      {0, 4, 0, 15}, {1, 4, 0, 3}, {1, 4, 1, 15}, {0, 4, 1, 3}, {0, 11, 0, 22}, {1, 1, 0, 0},
      {2, 4, 0, UNDEF_PLAYER}, {0, UNDEF_INT, 0, UNDEF_PLAYER}, {0, 12, 0, UNDEF_PLAYER},
      {1, 0, 0, UNDEF_PLAYER}, {1, -5, 0, UNDEF_PLAYER},
  };
  for (FocusCase const& c : focus) {
    SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.unum) + " " + std::to_string(c.ownSide));
    conf->playingSide = c.ownSide;
    info.focusSide = c.side;
    info.focusUnum = c.unum;
    p.updateWithBodyInfo(info, 1, Vector(0.0, 0.0));
    EXPECT_EQ(p.attentionId, c.attention);
  }

  // Low stamina is reported, but the value is still taken over.
  info.stamina = 1200.0;
  testing::internal::CaptureStderr();
  p.updateWithBodyInfo(info, 1, Vector(0.0, 0.0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(updateWithBodyInfo) : Player::updateWithBodyInfo --> Player withId = 15"
            "  stamina = 1200\n");
  EXPECT_EQ(p.stamina, 1200.0);
}

TEST_F(PlayerTest, DistanceToAPoint) {
  Player p = restingPlayer();
  p.pos = Vector(1.0, 1.0);
  EXPECT_DOUBLE_EQ(p.distTo(Vector(4.0, 5.0)), 5.0);
  EXPECT_EQ(p.distTo(Vector()), UNDEF_DOUBLE);
  Player nowhere;
  EXPECT_EQ(nowhere.distTo(Vector(4.0, 5.0)), UNDEF_DOUBLE);
  // Two undefined points count as the same place; with just one undefined the distance is
  // undefined.
  EXPECT_EQ(nowhere.distTo(Vector()), 0.0);
}

}  // namespace
