/*
 * Exercises how a Situation is carried from one cycle to the next and what it concludes about the
 * ball. Each test builds a small scene of hand-placed players and a ball, makes one call or a
 * short chain of calls, and compares positions, velocities, counters, cached step numbers and the
 * exact error text on stderr. The scenes cover motion and collision in simulate, confirmation of
 * own commands in updateWithAction, the reach estimate behind the nearest player queries, and the
 * record of who kicked last or took a set play. Configuration and PlayerTypes are shared
 * singletons, so the fixture sets the values the scenes rely on before each test.
 */
#include "worldmodel/Situation.h"

#include "player/Configuration.h"
#include "player/TableData.h"
#include "server/Action.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/PlayerTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// This id prints as 18 in the error text for a missing player, while OPPONENT_4 prints as 3.
PLAYER_ID const kMe = TEAMMATE_7;

// GoogleTest creates a new fixture object for each test, but conf and types point at process-wide
// singletons, so a value changed in one test is visible to the next unless it is set again.
class SituationSimulateTest : public ::testing::Test {
protected:
  // Runs once for the suite, before a fixture object and its settings member exist, so it loads
  // the default server parameters itself before the tables are built.
  static void SetUpTestSuite() {
    Configuration::instance()->setDefaultServerParameters();
    TableData::initTables();
  }

  // Side 0 makes the left team ours. The goalie free kick test switches the side while it runs, so
  // it has to be set again here.
  void SetUp() override {
    conf = Configuration::instance();
    conf->playingSide = 0;
    conf->myId = kMe;
    conf->maxPlayerCount = 22;
    types = PlayerTypes::instance();
  }

  // A type-0 player; with velocityReliability <= 0.8 its velocity is not used by the estimate.
  static Player player(PLAYER_ID id, Vector const& pos, Vector const& vel = Vector(0, 0),
                       double velocityReliability = 0.5, bool goalie = false) {
    // The first value is the cycle of the information and the last its reliability. Starting at
    // cycle 0 lets tests recognise a renewed value by its later time.
    confidence c(0, 0.1, 1.0);
    confidence velConf(0, 0.1, velocityReliability);
    confidence staminaConf(0, 0.0, 0.0);   // stamina unknown: the full-stamina reach table
    return Player(id, pos, vel, 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 8000.0, 1.0,
                  1.0, goalie, c, c, c, velConf, c, c, c, staminaConf, true, true);
  }

  // Position and velocity are both fully reliable as of cycle 0, so a later velConf.time shows
  // that the code under test has rewritten the velocity.
  static Ball ball(Vector const& pos, Vector const& vel) {
    return Ball(pos, vel, confidence(0, 0.1, 1.0), confidence(0, 0.1, 1.0));
  }

  // First cycle in which a type-0 player that needs `turns` turns reaches a ball `dist` away.
  int firstReach(double dist, double startSpeed, int turns, double radius, double margin) const {
    // Turning cycles bring no distance, so only j - turns cycles count as running, never fewer
    // than 0. The reach radius shortens the way and the margin shifts it: 10 m with margin 0.1
    // needs more than 10.1 minus the radius, with -0.2 only more than 9.8 minus it. Equality is
    // not enough.
    for (int j = 0; j <= 50; ++j)
      if (types->getMaxDistAfterSteps(0, std::max(0, j - turns), startSpeed) > dist - radius + margin) return j;
    // The same value marks an unreached entry in Situation::steps, so the result can be compared
    // directly with a step entry.
    return 1000;
  }

  // Read from the type table instead of written as a number, so expectations follow the parameters
  // in force.
  double kickable() const { return types->params[PlayerTypes::KICKABLE_AREA][0]; }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
};

// ---------------------------------------------------------------------------
// simulate

TEST_F(SituationSimulateTest, ZeroCyclesOnlyClearsTheCycleState) {
  // counterStep is the expected growth of changeCounter. The two catch free kick modes count one
  // change less than the others; they are also the modes in which the relative ball is left as it
  // was.
  struct Case {
    PLAY_MODE mode;
    int counterStep;
  };
  for (Case const& c : std::vector<Case>{{PLAY_ON, 2}, {KICK_OFF_L, 2}, {CATCH_BALL_AND_FREE_KICK_L, 1},
                                         {CATCH_BALL_AND_FREE_KICK_R, 1}}) {
    SCOPED_TRACE(c.mode);
    Situation s(7, 7, c.mode);
    s.setPlayer(player(kMe, Vector(3, 4), Vector(0.5, 0)));
    s.setBall(ball(Vector(10, 0), Vector(1, 0)));
    // Everything the call has to clear is first set to a non-default value, otherwise the checks
    // below would pass even if nothing were cleared.
    s.ballPosUpdated = s.ballVelUpdated = s.seeIntegrated = s.ballCollision = true;
    s.selfCorrection = Vector(0.4, -0.2);
    s.theCyclesUntilBallCatchable = 2;
    // Read after the scene is complete, so that only changes made by simulate are counted.
    int const before = s.changeCounter;

    s.simulate(0, UNDEF_PLAYER);

    EXPECT_EQ(s.changeCounter, before + c.counterStep);
    EXPECT_EQ(s.playerWithId(kMe).pos, Vector(3, 4));
    EXPECT_EQ(s.ball.pos, Vector(10, 0));
    EXPECT_EQ(s.time, 7);
    EXPECT_EQ(s.simStep, 7);
    // No cycle has passed, so the catch ban must not shrink either.
    EXPECT_EQ(s.theCyclesUntilBallCatchable, 2);
    EXPECT_FALSE(s.ballPosUpdated || s.ballVelUpdated || s.seeIntegrated || s.ballCollision);
    EXPECT_EQ(s.selfCorrection, Vector(0, 0));
    EXPECT_FALSE(s.cacheValid);
  }
}

// simStep counts every simulated cycle, while time stands still before kick-off, after either goal
// and when time is over. Requests are limited to 0 to 100 cycles: GOAL_L with 150 ends at simStep
// 120 and time 10, PLAY_ON with 150 at 120 and 110, and -4 changes neither.
TEST_F(SituationSimulateTest, GameTimeStandsInFourModes) {
  struct Case {
    PLAY_MODE mode;
    int cycles;
    int simulated;
    bool timeRuns;
  };
  std::vector<Case> const cases = {
      {PLAY_ON, 1, 1, true},          {PLAY_ON, 150, 100, true},     {PLAY_ON, -4, 0, true},
      {KICK_OFF_L, 3, 3, true},       {GOAL_L, 150, 100, false},     {GOAL_R, 2, 2, false},
      {BEFORE_KICK_OFF, 2, 2, false}, {TIME_OVER, 2, 2, false},      {DROP_BALL, 2, 2, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " cycles " << c.cycles);
    // The step count starts at 20 and the game time at 10, so mixing up the two would show.
    Situation s(20, 10, c.mode);
    s.theCyclesUntilBallCatchable = 3;
    s.setBall(ball(Vector(0, 0), Vector(0, 0)));
    s.simulate(c.cycles, UNDEF_PLAYER);
    EXPECT_EQ(s.simStep, 20 + c.simulated);
    EXPECT_EQ(s.time, c.timeRuns ? 10 + c.simulated : 10);
    // The ban falls by one per simulated cycle and stops at 0: from 3, two cycles leave 1 and a
    // hundred leave 0.
    EXPECT_EQ(s.theCyclesUntilBallCatchable, std::max(0, 3 - c.simulated));
  }
}

// Objects move by their full velocity first and are slowed afterwards. The ball goes from 5 to 6
// and keeps 0.94 of its speed; the own player goes from 0 to 0.5 and keeps 0.4 of its speed, which
// is 0.2.
TEST_F(SituationSimulateTest, BallPlayersAndRelativeBallMove) {
  Situation s(0, 0, PLAY_ON);
  Player me = player(kMe, Vector(0, 0), Vector(0.5, 0));
  // A body turned by 90 degrees makes the rotation of the relative position visible; with 0
  // degrees the field and body axes would coincide.
  me.bodyDir = 90.0;
  s.setPlayer(me);
  s.setPlayer(player(OPPONENT_3, Vector(10, 10), Vector(0, -1)));
  s.setBall(ball(Vector(5, 0), Vector(1, 0)));

  s.simulate(1, UNDEF_PLAYER);

  EXPECT_NEAR(s.ball.pos.x, 6.0, 1e-12);
  EXPECT_NEAR(s.ball.vel.x, 0.94, 1e-12);
  EXPECT_NEAR(s.playerWithId(kMe).pos.x, 0.5, 1e-12);
  EXPECT_NEAR(s.playerWithId(OPPONENT_3).pos.y, 9.0, 1e-12);
  // Relative to the own body (facing +y): the ball 5.5 m to the right.
  EXPECT_NEAR(s.relBall.pos.x, 0.0, 1e-6);
  EXPECT_NEAR(s.relBall.pos.y, -5.5, 1e-6);
  // The velocity is the plain difference along the field axes, 0.94 - 0.2 = 0.74, still in x
  // although the relative position is turned into the body frame.
  EXPECT_NEAR(s.relBall.vel.x, 0.94 - 0.2, 1e-12);
  EXPECT_EQ(s.relBall.posConf.reliability, s.ball.posConf.reliability);
}

// The mode names the side that caught and playingSide tells which side is ours, so the same mode
// gives the ball to our goalie on side 0 and to theirs on side 1. The ball is put 0.385 in front
// of the holder in x, the distance at which player and ball just touch, and is at rest from then
// on.
TEST_F(SituationSimulateTest, CatchFreeKickBallFollowsTheGoalie) {
  struct Case {
    int side;
    PLAY_MODE mode;
    PLAYER_ID holder;   // UNDEF_PLAYER: nobody
  };
  std::vector<Case> const cases = {
      {0, CATCH_BALL_AND_FREE_KICK_L, TEAMMATE_1},
      {1, CATCH_BALL_AND_FREE_KICK_L, OPPONENT_1},
      {1, CATCH_BALL_AND_FREE_KICK_R, TEAMMATE_1},
      {0, CATCH_BALL_AND_FREE_KICK_R, OPPONENT_1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " mode " << c.mode);
    // Set before the situation is built and simulated, because the choice of the holder depends on
    // it.
    conf->playingSide = c.side;
    Situation s(0, 0, c.mode);
    s.setPlayer(player(kMe, Vector(0, 0)));
    s.setPlayer(player(TEAMMATE_1, Vector(-48, 3), Vector(0, 0), 0.5, true));
    s.setPlayer(player(OPPONENT_1, Vector(48, -3), Vector(0, 0), 0.5, true));
    s.setBall(ball(Vector(-47, 3), Vector(1, 0)));
    // A copy, not a reference: it has to keep the old relative ball while simulate works on the
    // situation.
    Ball const relBefore = s.relBall;

    s.simulate(1, UNDEF_PLAYER);

    Player const& holder = s.playerWithId(c.holder);
    EXPECT_NEAR(s.ball.pos.x, holder.pos.x + 0.385, 1e-9);
    EXPECT_NEAR(s.ball.pos.y, holder.pos.y, 1e-9);
    EXPECT_EQ(s.ball.vel, Vector(0, 0));
    // The velocity is not just zeroed but also marked as known from the new cycle.
    EXPECT_EQ(s.ball.velConf.time, 1);
    EXPECT_EQ(s.relBall.pos, relBefore.pos);
    EXPECT_EQ(s.relBall.vel, relBefore.vel);
  }

  // With no goalie to hold it the ball stays where it was, even though it has a velocity of 1: in
  // this mode the usual ball motion does not run.
  Situation noGoalie(0, 0, CATCH_BALL_AND_FREE_KICK_L);
  noGoalie.setBall(ball(Vector(-47, 3), Vector(1, 0)));
  noGoalie.simulate(1, UNDEF_PLAYER);
  EXPECT_EQ(noGoalie.ball.pos, Vector(-47, 3));
}

// After the motion the centres are 0.2 apart, closer than the touching distance of 0.385, so the
// pair overlaps and must be separated.
TEST_F(SituationSimulateTest, CollisionPushesActorAndBallApart) {
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(kMe, Vector(-0.1, 0), Vector(0.1, 0)));
  s.setBall(ball(Vector(-0.8, 0), Vector(1.0, 0)));
  // After the motion: actor at (0, 0) with 0.04, ball at (0.2, 0) with 0.94.
  s.simulate(1, kMe);

  Player const& me = s.playerWithId(kMe);
  EXPECT_TRUE(s.ballCollision);
  EXPECT_NEAR(s.ball.pos.distanceTo(me.pos), 0.385, 1e-9);
  // Both are moved away from their midpoint, here (0 + 0.2) / 2 = 0.1, by half the touching
  // distance, 0.385 / 2 = 0.1925. The ball ends at 0.2925 and the player at -0.0925.
  EXPECT_NEAR(s.ball.pos.x, 0.1 + 0.1925, 1e-9);
  EXPECT_NEAR(s.ball.pos.y, 0.0, 1e-9);
  EXPECT_NEAR(me.pos.x, 0.1 - 0.1925, 1e-9);
  EXPECT_NEAR(me.pos.y, 0.0, 1e-9);
  // A collision multiplies the already slowed velocities by -0.1: 0.94 becomes -0.094 for the ball
  // and 0.04 becomes -0.004 for the player.
  EXPECT_NEAR(s.ball.vel.x, -0.094, 1e-12);
  EXPECT_NEAR(me.vel.x, -0.004, 1e-12);
  // The relative ball is taken before the own player is pushed.
  EXPECT_NEAR(s.relBall.pos.x, 0.2925, 1e-9);
}

TEST_F(SituationSimulateTest, NoCollisionAtExactlyTouchingDistance) {
  // Taken from the configuration so that the distance equals the limit exactly; a collision needs
  // a distance strictly below it.
  double const touching = conf->player_size + conf->ball_size;
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(kMe, Vector(0, 0)));
  s.setBall(ball(Vector(0, touching), Vector(0, 0)));
  int const before = s.changeCounter;
  s.simulate(1, kMe);
  EXPECT_FALSE(s.ballCollision);
  EXPECT_EQ(s.ball.pos, Vector(0, touching));
  EXPECT_EQ(s.playerWithId(kMe).pos, Vector(0, 0));
  // The same two changes as a simulate call without a collision check, so a check that finds
  // nothing does not count as a change.
  EXPECT_EQ(s.changeCounter, before + 2);
}

// With both centres on one point there is no direction to push along. Only the resulting distance
// is checked, so the direction chosen remains open. The actor here is a team mate, which shows
// that the check is not tied to the own player.
TEST_F(SituationSimulateTest, CollisionOnTheSameSpotStillSeparates) {
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(TEAMMATE_2, Vector(1, 1)));
  s.setBall(ball(Vector(1, 1), Vector(0, 0)));
  s.simulate(1, TEAMMATE_2);
  EXPECT_TRUE(s.ballCollision);
  EXPECT_NEAR(s.ball.pos.distanceTo(s.playerWithId(TEAMMATE_2).pos), 0.385, 1e-9);
}

// An unknown actor costs only the collision step: the error is reported, but the ball has still
// moved from 0 to 1 and the time has advanced.
TEST_F(SituationSimulateTest, CollisionWithAMissingActorIsReported) {
  Situation s(0, 0, PLAY_ON);
  s.setBall(ball(Vector(0, 0), Vector(1, 0)));
  testing::internal::CaptureStderr();
  s.simulate(1, OPPONENT_4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(simulate) : Situation::simulate (CollisionDetection) --> Player with Id = 3 "
            "not found!\n");
  EXPECT_FALSE(s.ballCollision);
  EXPECT_NEAR(s.ball.pos.x, 1.0, 1e-12);
  EXPECT_EQ(s.time, 1);
}

// ---------------------------------------------------------------------------
// updateWithAction

TEST_F(SituationSimulateTest, ActionOfAnotherCycleIsIgnored) {
  // An action must carry exactly the current simStep. One from step 3 and one from step 7 are both
  // refused at step 5, with the same wording.
  struct Case {
    Action action;
    std::string line;
  };
  std::vector<Case> const cases = {
      {Action(KICK, 3, 100.0, 30.0),
       "Action too old! Ignoring! ( Action for simStep 3 message: (kick 100 -30) ) - simStep = 5"},
      {Action(UNDEF_ACTION, 7), "Action too old! Ignoring! ( Action for simStep 7 none ) - simStep = 5"},
  };
  for (Case const& c : cases) {
    Situation s(5, 5, PLAY_ON);
    s.setPlayer(player(kMe, Vector(0, 0)));
    s.setBall(ball(Vector(0.5, 0), Vector(0, 0)));
    // Fills the cache first, so that cacheValid being false afterwards is due to updateWithAction.
    s.estimateStepsToBall();
    bodyInfoStruct info;
    info.kickCount = 1;
    int const before = s.changeCounter;
    testing::internal::CaptureStderr();
    s.updateWithAction(c.action, info, kMe);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "EE: player(0) function(updateWithAction) : " + c.line + "\n");
    // Even a refused action counts as one change and drops the cache, although the ball and the
    // players stay as they are.
    EXPECT_EQ(s.changeCounter, before + 1);
    EXPECT_FALSE(s.cacheValid);
    EXPECT_EQ(s.ball.vel, Vector(0, 0));
  }
}

// Here the call ends before the cache is dropped, unlike for an action of the wrong cycle, so the
// estimate made before remains valid.
TEST_F(SituationSimulateTest, ActionForAMissingPlayer) {
  Situation s(5, 5, PLAY_ON);
  s.setBall(ball(Vector(0.5, 0), Vector(0, 0)));
  s.estimateStepsToBall();
  testing::internal::CaptureStderr();
  s.updateWithAction(Action(DASH, 5, 100.0), bodyInfoStruct(), kMe);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(updateWithAction) : Player with Id = 18 not found!\n");
  EXPECT_TRUE(s.cacheValid);
}

// A command counts as executed only if its counter in the newly sensed body info is larger than
// the one stored in the situation. Each kind is run twice from the same scene, once with equal
// counters and once with a larger one.
TEST_F(SituationSimulateTest, CommandsNeedTheirCounterToGrow) {
  struct Case {
    char const* name;
    Action action;
    // A pointer to member lets one loop raise a different counter for each command.
    int bodyInfoStruct::*counter;   // null: no counter confirms it
    // False only for the tackle, whose missing confirmation is passed over without a message.
    bool lostLineWhenUnconfirmed;
    std::function<bool(Situation const&)> applied;
  };
  // The explicit return type matters: without it the lambda would return a copy of the player
  // instead of a reference into the situation.
  auto me = [](Situation const& s) -> Player const& { return s.playerWithId(kMe); };
  // Each check looks for one effect that the starting scene does not have: a full dash from rest
  // gives a speed of 0.6, a tackle sets the timer to 10, and pointing and ending it are told apart
  // by arm.mode 1 and 2.
  std::vector<Case> const cases = {
      {"dash", Action(DASH, 5, 100.0), &bodyInfoStruct::dashCount, true,
       [&](Situation const& s) { return std::fabs(me(s).vel.x - 0.6) < 1e-9; }},
      {"turn", Action(TURN, 5, 60.0), &bodyInfoStruct::turnCount, true,
       [&](Situation const& s) { return std::fabs(me(s).bodyDir - 60.0) < 1e-9; }},
      {"kick", Action(KICK, 5, 100.0, 0.0), &bodyInfoStruct::kickCount, true,
       [](Situation const& s) { return s.ball.vel.x > 2.0; }},
      {"tackle", Action(TACKLE, 5, 0.0), &bodyInfoStruct::tackleCount, false,
       [&](Situation const& s) { return s.ball.vel.x > 1.0 && me(s).tackleTimer == 10; }},
      {"move", Action(MOVE, 5, -10.0, 5.0), &bodyInfoStruct::moveCount, true,
       [&](Situation const& s) { return me(s).pos == Vector(-10, 5) && me(s).posConf.time == 5; }},
      {"turn_neck", Action(TURN_NECK, 5, 45.0), &bodyInfoStruct::turnNeckCount, true,
       [&](Situation const& s) { return std::fabs(me(s).faceDir - 45.0) < 1e-9; }},
      {"change_view", Action(CHANGE_VIEW, 5, VIEW_WIDE, VIEW_LOW), &bodyInfoStruct::changeViewCount, true,
       [&](Situation const& s) { return me(s).viewWidth == VIEW_WIDE && me(s).viewQuality == VIEW_LOW; }},
      {"pointto", Action(POINTTO, 5, 10.0, 0.0), &bodyInfoStruct::armCount, true,
       [&](Situation const& s) { return me(s).arm.mode == 1; }},
      {"pointto off", Action(POINTTO_OFF, 5), &bodyInfoStruct::armCount, true,
       [&](Situation const& s) { return me(s).arm.mode == 2; }},
      {"attentionto", Action(ATTENTIONTO, 5, OPPONENT_4), &bodyInfoStruct::focusCount, true,
       [&](Situation const& s) { return me(s).attentionId == OPPONENT_4; }},
      {"attentionto off", Action(ATTENTIONTO_OFF, 5), &bodyInfoStruct::focusCount, true,
       [&](Situation const& s) { return me(s).attentionId == UNDEF_PLAYER; }},
      {"say", Action(SAY, 5, "hello"), nullptr, true, nullptr},
      {"check_ball", Action(CHECK_BALL, 5), nullptr, true, nullptr},
      {"undefined", Action(UNDEF_ACTION, 5), nullptr, true, nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds the scene anew for each run, so that the effects of the first run cannot leak into
    // the second.
    auto fresh = [&] {
      Situation s(5, 5, PLAY_ON);
      Player p = player(kMe, Vector(0, 0));
      // Neither the target of the attentionto case nor undefined, so both switching the attention
      // and turning it off are visible changes.
      p.attentionId = OPPONENT_9;
      s.setPlayer(p);
      s.setBall(ball(Vector(0.5, 0), Vector(0, 0)));
      // All stored counters start at 4, so a sensed 4 means not executed and a sensed 5 means
      // executed.
      s.bodyInfo.dashCount = s.bodyInfo.turnCount = s.bodyInfo.kickCount = 4;
      s.bodyInfo.tackleCount = s.bodyInfo.moveCount = s.bodyInfo.turnNeckCount = 4;
      s.bodyInfo.changeViewCount = s.bodyInfo.armCount = s.bodyInfo.focusCount = 4;
      return s;
    };
    // The line holds the command string, except for an undefined action, which has none and is
    // printed as "none".
    std::string const lost =
        "EE: player(0) function(updateWithAction) : Action was lost ( Action for simStep 5 " +
        (c.action.type == UNDEF_ACTION ? std::string("none )") : "message: " + c.action.commandString() + " )") +
        "\n";

    // The same counters as before: not confirmed.
    Situation unconfirmed = fresh();
    // Copied before the estimate and the update, as the reference for what must stay the same.
    Situation const untouched = unconfirmed;
    unconfirmed.estimateStepsToBall();
    testing::internal::CaptureStderr();
    // Passing the situation's own body info makes the sensed and stored counters equal, which is
    // the unconfirmed case.
    unconfirmed.updateWithAction(c.action, unconfirmed.bodyInfo, kMe);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.lostLineWhenUnconfirmed ? lost : "");
    EXPECT_FALSE(unconfirmed.cacheValid);
    Player const& before = untouched.playerWithId(kMe);
    Player const& after = unconfirmed.playerWithId(kMe);
    EXPECT_EQ(after.pos, before.pos);
    EXPECT_EQ(after.vel, before.vel);
    EXPECT_EQ(after.bodyDir, before.bodyDir);
    EXPECT_EQ(after.attentionId, before.attentionId);
    EXPECT_EQ(unconfirmed.ball.vel, untouched.ball.vel);

    // Every counter grown: confirmed (kinds without a counter stay lost).
    Situation confirmed = fresh();
    bodyInfoStruct grown = confirmed.bodyInfo;
    // Only the counter named in the table row rises, from 4 to 5, which proves that this one alone
    // confirms the command. For the kinds without a counter four others are raised to 9 instead,
    // and the action must still be reported as lost.
    if (c.counter != nullptr) grown.*(c.counter) += 1;
    else grown.dashCount = grown.kickCount = grown.armCount = grown.focusCount = 9;
    testing::internal::CaptureStderr();
    confirmed.updateWithAction(c.action, grown, kMe);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.counter != nullptr ? "" : lost);
    // The kinds that are never confirmed have no check, and calling an empty std::function would
    // throw.
    if (c.applied) {
      EXPECT_TRUE(c.applied(confirmed));
    }
  }
}

// Spells out the whole message as a literal, whereas the table test above builds its expectation
// with commandString and would not notice a change in that text.
TEST_F(SituationSimulateTest, LostDashLine) {
  Situation s(5, 5, PLAY_ON);
  s.setPlayer(player(kMe, Vector(0, 0)));
  testing::internal::CaptureStderr();
  s.updateWithAction(Action(DASH, 5, 100.0), s.bodyInfo, kMe);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(updateWithAction) : Action was lost ( Action for simStep 5 message: (dash 100) )\n");
  EXPECT_EQ(s.playerWithId(kMe).vel, Vector(0, 0));
}

// At simStep 0 a lost attentionto is passed over without a message; the table test shows that the
// same command is reported at simStep 5.
TEST_F(SituationSimulateTest, UnconfirmedAttentionOfCycleZeroIsNotReported) {
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(kMe, Vector(0, 0)));
  testing::internal::CaptureStderr();
  s.updateWithAction(Action(ATTENTIONTO, 0, OPPONENT_4), s.bodyInfo, kMe);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A confirmed catch succeeds only in the catch mode, for a goalie, with no ban left. A ban of 0
// becomes 5 after a success and also after a vain attempt in PLAY_ON; a running ban of 3 is
// neither renewed nor shortened, and a player who is no goalie gets none.
TEST_F(SituationSimulateTest, CatchRule) {
  struct Case {
    char const* name;
    PLAY_MODE mode;
    bool goalie;
    int banBefore;
    std::string lines;
    int banAfter;
    bool caught;
  };
  std::string const prefix = "EE: player(0) function(updateWithAction) : ";
  std::vector<Case> const cases = {
      {"play on", PLAY_ON, true, 0, prefix + "Catch was not successfull!\n", 5, false},
      {"play on within the ban", PLAY_ON, true, 3,
       prefix + "Catch was not successfull!\n" + prefix +
           "Catch was not allowed, but I catched anyway! --> So nothing happened!  theCyclesUntilBallCatchable = 3\n",
       3, false},
      {"caught", GOALIE_CATCH_BALL_L, true, 0, "", 5, true},
      {"within the ban", GOALIE_CATCH_BALL_L, true, 3,
       prefix + "Catch not possible! Cycles until ball catchable = 3\n", 3, false},
      {"no goalie", GOALIE_CATCH_BALL_L, false, 0, prefix + "Catch not possible! I'm not the Goalie!\n", 0, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Situation s(8, 8, c.mode);
    s.setPlayer(player(TEAMMATE_1, Vector(-45, 0), Vector(0, 0), 0.5, c.goalie));
    s.setBall(ball(Vector(-44.5, 0), Vector(1, 0)));
    s.theCyclesUntilBallCatchable = c.banBefore;
    bodyInfoStruct grown = s.bodyInfo;
    // The catch is confirmed by its counter in every row, so the outcome depends only on mode,
    // goalie flag and ban.
    grown.catchCount += 1;
    testing::internal::CaptureStderr();
    s.updateWithAction(Action(CATCH, 8, 0.0), grown, TEAMMATE_1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.lines);
    EXPECT_EQ(s.theCyclesUntilBallCatchable, c.banAfter);
    if (c.caught) {
      EXPECT_EQ(s.ball.vel, Vector(0, 0));
      // The resting ball is stamped with the cycle after the catch, 8 + 1.
      EXPECT_EQ(s.ball.velConf.time, 9);
      // The goalie is moved up to the ball until they touch: the ball is 0.5 away, and 0.5 - 0.385
      // = 0.115.
      EXPECT_NEAR(s.playerWithId(TEAMMATE_1).pos.x, -45 + 0.115, 1e-9);
    } else {
      EXPECT_EQ(s.ball.vel, Vector(1, 0));
      EXPECT_EQ(s.playerWithId(TEAMMATE_1).pos, Vector(-45, 0));
    }
  }
}

// ---------------------------------------------------------------------------
// estimateStepsToBall

TEST_F(SituationSimulateTest, AbsurdBallVelocityCountsAsResting) {
  // Both scenes differ only in the ball velocity, so equal step entries mean that the absurd value
  // was replaced by rest.
  auto build = [&](Vector const& vel) {
    Situation s(0, 0, PLAY_ON);
    s.setPlayer(player(kMe, Vector(-5, 0)));
    s.setPlayer(player(OPPONENT_2, Vector(8, 3)));
    s.setBall(ball(Vector(0, 0), vel));
    return s;
  };
  Situation resting = build(Vector(0, 0));
  Situation absurd = build(Vector(2000, 0));
  testing::internal::CaptureStderr();
  resting.estimateStepsToBall();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  absurd.estimateStepsToBall();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(estimateStepsToBall) : Situation::estimateStepsToBall --> Ballvel = cartesian: "
            "(2000, 0) polar: (2000, 0\xC2\xB0)\n");
  for (int k = 0; k < Situation::STEP_ENTRIES; ++k) EXPECT_EQ(absurd.steps[k], resting.steps[k]) << k;
  EXPECT_EQ(absurd.nearestPlayer(OPPONENT_TEAM).id, OPPONENT_2);
}

TEST_F(SituationSimulateTest, UndefinedBallFindsNobody) {
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(kMe, Vector(0, 0)));
  s.setPlayer(player(OPPONENT_2, Vector(1, 0)));
  // Only the velocity is set here. The position keeps its undefined start value and is what the
  // message complains about.
  s.ball.vel = Vector(0, 0);
  int const before = s.changeCounter;
  testing::internal::CaptureStderr();
  s.estimateStepsToBall();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(estimateStepsToBall) : Situation::estimateStepsToBall --> Ballpos = cartesian: "
            "(UNDEF_DOUBLE, UNDEF_DOUBLE) polar: (UNDEF_DOUBLE, UNDEF_DOUBLE)\n");
  // The empty result is cached as well, so the queries below read it instead of estimating again.
  EXPECT_TRUE(s.cacheValid);
  EXPECT_EQ(s.changeCounter, before + 1);
  for (int k = 0; k < Situation::STEP_ENTRIES; ++k) EXPECT_EQ(s.steps[k], 1000) << k;
  // Compares addresses: when nobody is found the query returns a reference to one shared
  // placeholder player.
  EXPECT_EQ(&s.nearestPlayer(BOTH_TEAMS), &Situation::theUndefPlayer);
  EXPECT_EQ(&s.nearestOpponentRestingBall(), &Situation::theUndefPlayer);
}

TEST_F(SituationSimulateTest, BallAtTheOwnFeet) {
  struct Case {
    double distance;
    int tackleTimer;
    bool atFeet;
  };
  // The ball counts as being at the feet only 0.1 inside the kickable area. Two rows lie 0.01 on
  // either side of that limit.
  double const inside = kickable() - 0.1;
  std::vector<Case> const cases = {
      {0.5, 0, true}, {inside - 0.01, 0, true}, {inside + 0.01, 0, false}, {0.5, 3, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " tackle " << c.tackleTimer);
    Situation s(0, 0, PLAY_ON);
    Player me = player(kMe, Vector(0, 0));
    // A player still busy with a tackle cannot play the ball at once, so even a ball 0.5 away does
    // not give 0 steps.
    me.tackleTimer = c.tackleTimer;
    s.setPlayer(me);
    s.setBall(ball(Vector(c.distance, 0), Vector(0, 0)));
    s.estimateStepsToBall();
    if (c.atFeet)
      EXPECT_EQ(s.steps[Situation::MYSELF], 0);
    else
      EXPECT_NE(s.steps[Situation::MYSELF], 0);
  }
}

TEST_F(SituationSimulateTest, BallRollingOutStopsAtItsLastPointInside) {
  // Ball at x 50 with speed 2: x 52 after one cycle, then it would leave the field.
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(OPPONENT_2, Vector(30, 0)));
  s.setBall(ball(Vector(50, 0), Vector(2, 0)));
  s.estimateStepsToBall();
  // The ball is met at x 52, 22 m from the opponent at x 30. Opponents are estimated generously,
  // with a start speed of 0.3, no turn and a margin of -0.2.
  int const expected = firstReach(22.0, 0.3, 0, kickable(), -0.2);
  // Without this guard the next check could be met by two "not found" values of 1000.
  ASSERT_LT(expected, 1000);
  EXPECT_EQ(s.steps[Situation::NEAREST_OPPONENT], expected);
  EXPECT_EQ(s.nearestPlayer(OPPONENT_TEAM).id, OPPONENT_2);

  // Farther than 50 cycles away: not found.
  Situation far(0, 0, PLAY_ON);
  // Both players are about 106 m from the ball, farther than they can run in the cycles searched.
  far.setPlayer(player(OPPONENT_2, Vector(-50, 30)));
  far.setPlayer(player(TEAMMATE_2, Vector(-50, -30)));
  far.setBall(ball(Vector(52, 0), Vector(0, 0)));
  far.estimateStepsToBall();
  EXPECT_EQ(far.steps[Situation::NEAREST_OPPONENT], 1000);
  EXPECT_EQ(far.steps[Situation::NEAREST_TEAMMATE], 1000);
  EXPECT_EQ(&far.nearestPlayer(BOTH_TEAMS), &Situation::theUndefPlayer);
}

TEST_F(SituationSimulateTest, MarginsAndStartSpeeds) {
  // Resting ball at the origin, one player 10 m away: team mates need one turn without a
  // reliable velocity, others start with 0.3; the goalie reaches with the catchable area.
  struct Case {
    char const* name;
    Player chaser;
    int step;
  };
  // A mate already running at the ball keeps its 0.5 and needs no turn. One running away needs two
  // turns, during which the 0.5 shrinks by 0.4 twice, so it starts at -0.08. One running across
  // gains nothing towards the ball and needs one turn. The goalie reaches with 1.2 in place of the
  // kickable area.
  std::vector<Case> const cases = {
      {"team mate", player(TEAMMATE_2, Vector(10, 0)), firstReach(10, 0.0, 1, kickable(), 0.1)},
      {"opponent", player(OPPONENT_2, Vector(10, 0)), firstReach(10, 0.0 + 0.3, 0, kickable(), -0.2)},
      {"goalie", player(OPPONENT_1, Vector(10, 0), Vector(0, 0), 0.5, true), firstReach(10, 0.3, 0, 1.2, -0.2)},
      {"team mate running at the ball", player(TEAMMATE_2, Vector(10, 0), Vector(-0.5, 0), 0.9),
       firstReach(10, 0.5, 0, kickable(), 0.1)},
      {"team mate running away", player(TEAMMATE_2, Vector(10, 0), Vector(0.5, 0), 0.9),
       firstReach(10, -0.5 * 0.4 * 0.4, 2, kickable(), 0.1)},
      {"team mate running across", player(TEAMMATE_2, Vector(10, 0), Vector(0, 0.5), 0.9),
       firstReach(10, 0.0, 1, kickable(), 0.1)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Situation s(0, 0, PLAY_ON);
    s.setPlayer(c.chaser);
    s.setBall(ball(Vector(0, 0), Vector(0, 0)));
    s.estimateStepsToBall();
    // The result lies in a different entry for each team, so the chaser's id decides which one is
    // read.
    bool const mate = Situation::teamOf(c.chaser.id) == OWN_TEAM;
    EXPECT_EQ(s.steps[mate ? Situation::NEAREST_TEAMMATE : Situation::NEAREST_OPPONENT], c.step);
  }
}

TEST_F(SituationSimulateTest, TiesGoToTheOpponentAndToTheEarlierPlayer) {
  // Both need one turn (velocity reliable, zero, ball at 90 degrees); equal distances.
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(TEAMMATE_2, Vector(0, 6), Vector(0, 0), 0.9));
  s.setPlayer(player(OPPONENT_2, Vector(0, -6), Vector(0, 0), 0.9));
  s.setBall(ball(Vector(0, 0), Vector(0, 0)));
  s.estimateStepsToBall();
  // The margins of the two teams differ by 0.3 m, so equal distances alone do not ensure equal
  // steps. The tie has to hold before the next check can say anything about how it is resolved.
  ASSERT_EQ(s.steps[Situation::NEAREST_TEAMMATE], s.steps[Situation::NEAREST_OPPONENT]);
  EXPECT_EQ(s.nearestPlayer(BOTH_TEAMS).id, OPPONENT_2);

  // Two opponents reaching in the same cycle: list order decides.
  for (bool swapped : {false, true}) {
    // Running both orders shows that the order of insertion decides and not the size of the id.
    SCOPED_TRACE(swapped);
    Situation t(0, 0, PLAY_ON);
    PLAYER_ID const first = swapped ? OPPONENT_5 : OPPONENT_3;
    PLAYER_ID const second = swapped ? OPPONENT_3 : OPPONENT_5;
    t.setPlayer(player(first, Vector(0, 6)));
    t.setPlayer(player(second, Vector(0, -6)));
    t.setBall(ball(Vector(0, 0), Vector(0, 0)));
    // There is no explicit estimate before this query; the first query fills the cache itself.
    EXPECT_EQ(t.nearestPlayer(OPPONENT_TEAM).id, first);
    EXPECT_EQ(t.secondNearestPlayer(OPPONENT_TEAM).id, second);
    EXPECT_EQ(t.secondNearestPlayer(BOTH_TEAMS).id, second);
    EXPECT_EQ(t.nearestOpponentRestingBall().id, first);
    EXPECT_EQ(t.steps[Situation::NEAREST_OPPONENT], t.steps[Situation::SECOND_OPPONENT]);
  }
}

TEST_F(SituationSimulateTest, NearestPlayersOfBothTeams) {
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(OPPONENT_9, Vector(20, 0)));
  s.setPlayer(player(TEAMMATE_3, Vector(3, 0)));
  s.setPlayer(player(OPPONENT_2, Vector(-8, 0)));
  s.setPlayer(player(kMe, Vector(12, 0)));
  s.setPlayer(player(TEAMMATE_9, Vector(6, 0)));
  s.setBall(ball(Vector(0, 0), Vector(0, 0)));

  // The first query adds 2, one for itself and one for filling the cache, and the second adds only
  // 1 because the cache is still valid.
  int const before = s.changeCounter;
  EXPECT_EQ(s.nearestPlayer(OWN_TEAM).id, TEAMMATE_3);
  EXPECT_EQ(s.changeCounter, before + 2);   // query and cache fill
  EXPECT_EQ(s.secondNearestPlayer(OWN_TEAM).id, TEAMMATE_9);
  EXPECT_EQ(s.changeCounter, before + 3);
  EXPECT_EQ(s.nearestPlayer(OPPONENT_TEAM).id, OPPONENT_2);
  EXPECT_EQ(s.secondNearestPlayer(OPPONENT_TEAM).id, OPPONENT_9);
  EXPECT_EQ(s.nearestPlayer(BOTH_TEAMS).id, TEAMMATE_3);
  EXPECT_EQ(s.nearestOpponentRestingBall().id, OPPONENT_2);
  EXPECT_EQ(&s.nearestPlayer(NO_TEAM), &Situation::theUndefPlayer);
  EXPECT_EQ(&s.secondNearestPlayer(NO_TEAM), &Situation::theUndefPlayer);
  // Two team mates got there first: the own player's steps stay open.
  EXPECT_EQ(s.steps[Situation::MYSELF], 1000);
  EXPECT_LT(s.steps[Situation::OPPONENT_RESTING_BALL], 1000);

  // A player inside its tackle time joins only once the time is over.
  Situation t(0, 0, PLAY_ON);
  Player tackling = player(OPPONENT_2, Vector(0.5, 0));
  // The ball is 0.5 m away, but the player cannot join before its 7 tackle cycles are over, so
  // both opponent entries become 7 instead of 0.
  tackling.tackleTimer = 7;
  t.setPlayer(tackling);
  t.setBall(ball(Vector(0, 0), Vector(0, 0)));
  t.estimateStepsToBall();
  EXPECT_EQ(t.steps[Situation::NEAREST_OPPONENT], 7);
  EXPECT_EQ(t.steps[Situation::OPPONENT_RESTING_BALL], 7);
}

// The own player, 9 m away, is second behind the mate at 4 m, so its steps are filled in and equal
// the second team mate entry. One turn is included because its velocity is not reliable enough to
// be used.
TEST_F(SituationSimulateTest, OwnStepsWhenTheOwnPlayerIsAmongTheFirstTwo) {
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(TEAMMATE_3, Vector(4, 0)));
  s.setPlayer(player(kMe, Vector(9, 0)));
  s.setPlayer(player(TEAMMATE_9, Vector(20, 0)));
  s.setBall(ball(Vector(0, 0), Vector(0, 0)));
  s.estimateStepsToBall();
  EXPECT_EQ(s.steps[Situation::MYSELF], firstReach(9, 0.0, 1, kickable(), 0.1));
  EXPECT_EQ(s.steps[Situation::MYSELF], s.steps[Situation::SECOND_TEAMMATE]);
  EXPECT_EQ(s.secondNearestPlayer(OWN_TEAM).id, kMe);
}

// The server calls a back pass when the goalie catches a ball it kicked itself
// (its own free kick dribbled on, then caught). A confirmed kick makes me the
// last kicker; it is forgotten once the ball is more than 2.5 m away or an
// opponent has it within its kickable area.
TEST_F(SituationSimulateTest, AnOwnKickMakesMeTheLastKickerWhileTheBallStaysWithMe) {
  // The stored kick counter is 4, so a sensed 5 confirms the kick and a sensed 4 makes it a lost
  // one.
  auto kickScene = [](int kickCount) {
    Situation s(5, 5, PLAY_ON);
    s.setPlayer(player(kMe, Vector(0, 0)));
    s.setBall(ball(Vector(0.5, 0), Vector(0, 0)));
    s.estimateStepsToBall();
    s.bodyInfo.kickCount = 4;
    bodyInfoStruct info = s.bodyInfo;
    info.kickCount = kickCount;
    testing::internal::CaptureStderr();
    s.updateWithAction(Action(KICK, 5, 20.0, 0.0), info, kMe);
    // The text is thrown away, but the capture must be ended: GoogleTest allows only one stderr
    // capture at a time, and the scene is built twice.
    testing::internal::GetCapturedStderr();
    return s;
  };
  EXPECT_EQ(kickScene(5).lastKickerId, kMe);
  EXPECT_EQ(kickScene(4).lastKickerId, UNDEF_PLAYER) << "a lost kick";

  struct Row {
    char const* name;
    Vector ball;
    PLAYER_ID other;
    Vector otherPos;
    PLAYER_ID lastKicker;
    PLAYER_ID expected;
  };
  Vector const far(30.0, 30.0);
  // 2.4 and 2.6 bracket the distance limit. The opponents at the ball stand 0.5 from it, and an
  // unknown opponent counts like a known one, while a mate in the same place changes nothing. A
  // kick recorded for somebody else is left alone even at 5 m.
  Row const rows[] = {
      {"ball at my feet", Vector(1.0, 0.0), OPPONENT_5, far, kMe, kMe},
      {"ball 2.4 m away", Vector(2.4, 0.0), OPPONENT_5, far, kMe, kMe},
      {"ball 2.6 m away", Vector(2.6, 0.0), OPPONENT_5, far, kMe, UNDEF_PLAYER},
      {"opponent at the ball", Vector(1.0, 0.0), OPPONENT_5, Vector(1.5, 0.0), kMe, UNDEF_PLAYER},
      {"unknown opponent at the ball", Vector(1.0, 0.0), UNKNOWN_OPPONENT, Vector(1.5, 0.0), kMe, UNDEF_PLAYER},
      {"team mate at the ball", Vector(1.0, 0.0), TEAMMATE_3, Vector(1.5, 0.0), kMe, kMe},
      {"someone else kicked", Vector(5.0, 0.0), OPPONENT_5, far, OPPONENT_2, OPPONENT_2},
  };
  for (Row const& row : rows) {
    Situation s(5, 5, PLAY_ON);
    s.setPlayer(player(kMe, Vector(0, 0)));
    s.setPlayer(player(row.other, row.otherPos));
    s.setBall(ball(row.ball, Vector(0, 0)));
    s.lastKickerId = row.lastKicker;
    s.forgetOwnKickAwayFromBall(kMe);
    EXPECT_EQ(s.lastKickerId, row.expected) << row.name;
  }
}


// The goalie may not catch a ball a team mate played last (the server calls a
// back pass), so the kicks of others are read from the seen ball: a velocity
// jump is the kick of the player nearest to where the ball was one cycle
// before; with both teams there, the ball's direction tells whose kick it was.
TEST_F(SituationSimulateTest, TheSeenBallTellsWhoElsePlayedItLast) {
  struct Row {
    char const* name;
    PLAYER_ID first;
    Vector firstPos;
    PLAYER_ID second;
    Vector secondPos;
    Vector ballVel;
    Vector predictedVel;
    bool ballSeen;
    PLAY_MODE mode;
    int seenAgo;
    PLAYER_ID expected;
  };
  // The ball is seen at (2, 0) moving (1.88, 0) or (-1.88, 0): kicked from (0, 0) or (4, 0).
  Vector const far(30.0, 30.0);
  // The seen velocity is already slowed, so the step just made was 1.88 / 0.94 = 2. Going back
  // from x 2, the ball was at 0, or at 4 for the opposite direction.
  Vector const kick(1.88, 0);
  // Against a predicted 1.95 this is no jump but ordinary rolling, so no kicker is looked for.
  Vector const rolling(1.8, 0);
  // This player is not placed in the scenes, so finding it afterwards means that the entry was not
  // touched.
  PLAYER_ID const before = OPPONENT_9;
  // In the two rows with both teams at the ball the nearer player is not the one chosen. For the
  // ball going to -x the mate is about 0.58 from the kick point and the opponent 0.9, yet the
  // opponent is named; for +x the opponent is at 0.5 and the mate at 0.9, yet the mate is named.
  Row const rows[] = {
      {"the ball jumped where a team mate stood", TEAMMATE_2, Vector(0, 0), OPPONENT_3, far, kick, Vector(0, 0), true,
       PLAY_ON, 0, TEAMMATE_2},
      {"the ball jumped where an opponent stood", OPPONENT_11, Vector(0.5, 0.5), TEAMMATE_2, far, kick, Vector(0, 0),
       true, PLAY_ON, 0, OPPONENT_11},
      {"the nearer of two team mates", TEAMMATE_2, Vector(0.8, 0), TEAMMATE_4, Vector(0.2, 0.2), kick, Vector(0, 0),
       true, PLAY_ON, 0, TEAMMATE_4},
      {"just beyond the kickable area and the slack", TEAMMATE_2, Vector(0, 1.45), OPPONENT_3, far, kick,
       Vector(0, 0), true, PLAY_ON, 0, before},
      {"both at a ball kicked toward our goal: the opponent kicked", TEAMMATE_2, Vector(4.3, 0.5), OPPONENT_3,
       Vector(4.9, 0), Vector(-1.88, 0), Vector(0, 0), true, PLAY_ON, 0, OPPONENT_3},
      {"both at a ball kicked away from our goal: the team mate kicked", TEAMMATE_2, Vector(-0.9, 0), OPPONENT_3,
       Vector(0.3, 0.4), kick, Vector(0, 0), true, PLAY_ON, 0, TEAMMATE_2},
      {"a ball rolling on past a team mate", TEAMMATE_2, Vector(0, 0), OPPONENT_3, far, rolling, Vector(1.95, 0), true,
       PLAY_ON, 0, before},
      {"the ball jumped far from everyone", TEAMMATE_2, Vector(-10, 0), OPPONENT_3, far, kick, Vector(0, 0), true,
       PLAY_ON, 0, before},
      {"the ball not seen this cycle", TEAMMATE_2, Vector(0, 0), OPPONENT_3, far, kick, Vector(0, 0), false, PLAY_ON, 0,
       before},
      {"not in play", TEAMMATE_2, Vector(0, 0), OPPONENT_3, far, kick, Vector(0, 0), true, FREE_KICK_L, 0, before},
      {"a team mate not seen lately", TEAMMATE_2, Vector(0, 0), OPPONENT_3, far, kick, Vector(0, 0), true, PLAY_ON, 5,
       before},
      {"my own kick is left to my commands", kMe, Vector(0, 0), OPPONENT_3, far, kick, Vector(0, 0), true, PLAY_ON, 0,
       before},
  };
  for (Row const& row : rows) {
    Situation s(20, 20, row.mode);
    for (auto const& [id, pos] : {std::make_pair(row.first, row.firstPos), std::make_pair(row.second, row.secondPos)}) {
      Player p = player(id, pos);
      // The helper stamps positions with cycle 0, so the time has to be set here. A position from
      // cycle 15 is too old at cycle 20 for its player to be taken as the kicker.
      p.posConf.time = 20 - row.seenAgo;
      s.setPlayer(p);
    }
    s.setBall(ball(Vector(2.0, 0), row.ballVel));
    s.ballPosUpdated = row.ballSeen;
    s.lastKickerId = before;
    // The predicted ball differs from the seen one only in velocity, and that difference is the
    // jump that reveals a kick.
    s.noteKickerAtBall(ball(Vector(2.0, 0), row.predictedVel), kMe);
    EXPECT_EQ(s.lastKickerId, row.expected) << row.name;
  }
}

// Our set play goes on once it is taken: the team mate nearest to the ball
// took it, unless my own kick took it.
TEST_F(SituationSimulateTest, OurSetPlayTakenMakesItsTakerTheLastKicker) {
  struct Row {
    char const* name;
    PLAY_MODE from;
    PLAYER_ID lastKicker;
    PLAYER_ID expected;
  };
  // Side 0 makes the L modes ours. An older entry such as OPPONENT_2 is replaced by our taker, but
  // my own confirmed kick is kept. For the opponents' set plays the entry stays as it was.
  Row const rows[] = {
      {"our free kick", FREE_KICK_L, UNDEF_PLAYER, TEAMMATE_5},
      {"our kick-in", KICK_IN_L, OPPONENT_2, TEAMMATE_5},
      {"our free kick that I took", FREE_KICK_L, kMe, kMe},
      {"their free kick", FREE_KICK_R, UNDEF_PLAYER, UNDEF_PLAYER},
      {"their kick-in", KICK_IN_R, OPPONENT_2, OPPONENT_2},
  };
  for (Row const& row : rows) {
    Situation s(20, 20, row.from);
    s.setPlayer(player(kMe, Vector(-30, 10)));
    s.setPlayer(player(TEAMMATE_5, Vector(-40, 31)));
    s.setPlayer(player(TEAMMATE_3, Vector(-45, 16)));
    // The opponent is nearest to the ball, about 0.86 against 1.97 for TEAMMATE_5, so the expected
    // result also shows that only team mates are considered as takers.
    s.setPlayer(player(OPPONENT_9, Vector(-40.5, 30)));
    s.setBall(ball(Vector(-41, 29.3), Vector(0, -2)));
    s.lastKickerId = row.lastKicker;
    // The switch from the set play mode to PLAY_ON is the moment at which the taker is determined,
    // so players, ball and last kicker must be in place before.
    s.setPlayMode(PLAY_ON);
    EXPECT_EQ(s.lastKickerId, row.expected) << row.name;
    // Only our own set plays leave a taker who has to wait, and it is the same player as the last
    // kicker.
    PLAYER_ID const waits = row.from == FREE_KICK_R || row.from == KICK_IN_R ? UNDEF_PLAYER : row.expected;
    EXPECT_EQ(s.setPlayTakerId, waits) << row.name;
  }
}

// The taker of our set play may not play the ball again before another player
// has: it waits until a kick of someone else is seen or my own kick is done, or
// until play stops.
TEST_F(SituationSimulateTest, OurSetPlayTakerWaitsForAnotherTouch) {
  struct Row {
    char const* name;
    PLAYER_ID taker;
    PLAYER_ID seenKicker;   // UNDEF_PLAYER: nobody seen kicking
    bool myKick;
    PLAY_MODE nextMode;
    PLAYER_ID expected;
  };
  // The wait ends only with a touch by somebody other than the taker. The taker's own further
  // kick, whether seen or commanded, leaves it in force.
  Row const rows[] = {
      {"nothing happened", TEAMMATE_5, UNDEF_PLAYER, false, PLAY_ON, TEAMMATE_5},
      {"the taker seen at the ball again", TEAMMATE_5, TEAMMATE_5, false, PLAY_ON, TEAMMATE_5},
      {"a team mate played it", TEAMMATE_5, TEAMMATE_2, false, PLAY_ON, UNDEF_PLAYER},
      {"an opponent played it", TEAMMATE_5, OPPONENT_3, false, PLAY_ON, UNDEF_PLAYER},
      {"I played it", TEAMMATE_5, UNDEF_PLAYER, true, PLAY_ON, UNDEF_PLAYER},
      {"my own kick as the taker", kMe, UNDEF_PLAYER, true, PLAY_ON, kMe},
      {"play stopped", kMe, UNDEF_PLAYER, false, KICK_IN_R, UNDEF_PLAYER},
  };
  for (Row const& row : rows) {
    Situation s(20, 20, PLAY_ON);
    Player me = player(kMe, Vector(0, 0));
    s.setPlayer(me);
    s.setBall(ball(Vector(0.5, 0), Vector(0, 0)));
    s.setPlayTakerId = row.taker;
    if (row.seenKicker != UNDEF_PLAYER) {
      Player kicker = player(row.seenKicker, Vector(10, 0));
      // Marks the kicker as seen in this cycle; with the helper's cycle 0 it would be too old to
      // be considered.
      kicker.posConf.time = 20;
      s.setPlayer(kicker);
      // Going back one step of 2 puts the ball at 9.88, only 0.12 from the kicker at 10, and the
      // predicted velocity of 0 makes 1.88 a jump.
      s.setBall(ball(Vector(11.88, 0), Vector(1.88, 0)));
      s.ballPosUpdated = true;
      s.noteKickerAtBall(ball(Vector(11.88, 0), Vector(0, 0)), kMe);
    }
    if (row.myKick) {
      bodyInfoStruct body = s.bodyInfo;
      // Raised by one over the stored value, so the kick counts as confirmed; a lost kick would
      // not be a touch.
      ++body.kickCount;
      s.updateWithAction(Action(KICK, 20, 50.0, 0.0), body, kMe);
    }
    // Staying in PLAY_ON leaves the taker as it is, while any row that moves to KICK_IN_R ends the
    // wait because play has stopped.
    s.setPlayMode(row.nextMode);
    EXPECT_EQ(s.setPlayTakerId, row.expected) << row.name;
  }
}

}  // namespace
