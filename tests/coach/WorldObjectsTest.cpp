// The coach's ball, players and situations: motion and stamina model, the
// ball commands, play-mode changes, initiative and the look-ups.
#include "CoachTestSupport.h"

#include "coach/Ball.h"
#include "coach/Configuration.h"
#include "coach/Field.h"
#include "coach/Globals.h"
#include "coach/Player.h"
#include "coach/PlayerTypes.h"
#include "coach/Situation.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests balls, players and situations on their own, without a world model. They still read the
// global configuration and the global player types, so these are set up first and a test changes
// the configuration before it builds the object that reads it.
class CoachWorldObjectsTest : public CoachTest {
protected:
  void SetUp() override {
    CoachTest::SetUp();
    globalPlayerTypes.init();
  }

  // A rested player who stands still, looks where the body points and does not point the arm.
  // Stamina is 4000, effort and recovery are 1.
  static Player fresh(PLAYER_ID id, Vector const& position = Vector(0, 0), double body = 0.0, bool goalie = false) {
    return Player(id, position, Vector(0, 0), body, body, pointToStruct{2, 0.0, Vector(), 20}, UNDEF_PLAYER, 0,
                  VIEW_NORMAL, VIEW_HIGH, 4000, 1, 1, goalie);
  }
};

TEST_F(CoachWorldObjectsTest, BallMovesAndSlowsDown) {
  Ball ball(Vector(0, 0), Vector(1, 0));
  // The ball moves by its speed first and slows down by 0.94 afterwards: 1 + 0.94 = 1.94, and the
  // speed left is 0.94 * 0.94 = 0.8836.
  ball.simulate(2);
  EXPECT_NEAR(ball.position.x, 1.94, 1e-12);
  EXPECT_EQ(ball.position.y, 0.0);
  EXPECT_NEAR(ball.velocity.x, 0.8836, 1e-12);

  Ball capped(Vector(0, 0), Vector(1, 0));
  Ball hundred(Vector(0, 0), Vector(1, 0));
  // A simulation runs at most 100 steps, so 250 ends exactly where 100 does.
  capped.simulate(250);
  hundred.simulate(100);
  EXPECT_EQ(capped.position, hundred.position);
  EXPECT_EQ(capped.velocity, hundred.velocity);

  Ball still(Vector(3, 4), Vector(1, 1));
  still.simulate(0);
  // Zero or negative steps change nothing.
  still.simulate(-5);
  EXPECT_EQ(still.position, Vector(3, 4));
  still.halfTimeReset(17);
  EXPECT_EQ(still.position, Vector(0, 0));
  EXPECT_EQ(still.velocity, Vector(0, 0));
  // A ball that was never seen has no position, which differs from a ball at the centre.
  EXPECT_FALSE(Ball().position.isDefined());
}

TEST_F(CoachWorldObjectsTest, DashUsesClampedPowerStaminaAndSpeedLimit) {
  Player player = fresh(static_cast<PLAYER_ID>(12));
  // 150 is cut to 100, which costs 100 stamina and adds 0.6 of speed.
  player.dash(150);
  EXPECT_DOUBLE_EQ(player.stamina, 3900);
  EXPECT_NEAR(player.velocity.x, 0.6, 1e-9);
  // Three dashes without a simulation between them would add up to 1.8, but the speed is limited
  // to 1.2.
  player.dash(100);
  player.dash(100);
  EXPECT_NEAR(player.velocity.length(), 1.2, 1e-9);  // the type's speed maximum

  Player backwards = fresh(static_cast<PLAYER_ID>(0), Vector(0, 0), 90);
  // A backward dash costs twice its power, so 50 takes 100 of stamina, but it pushes with 50 only:
  // 0.3 against the body direction.
  backwards.dash(-50);
  EXPECT_DOUBLE_EQ(backwards.stamina, 3900);
  EXPECT_NEAR(backwards.velocity.y, -0.3, 1e-6);

  Player tired = fresh(static_cast<PLAYER_ID>(13));
  tired.stamina = 50;
  // The cost of 100 exceeds the 50 left. Stamina stops at 0 instead of going negative.
  tired.dash(100);
  EXPECT_DOUBLE_EQ(tired.stamina, 0);
  EXPECT_NEAR(tired.velocity.x, 0.6, 1e-9);  // the clamped power whatever the stamina
}

TEST_F(CoachWorldObjectsTest, SimulationRecoversStaminaAndEndsPointing) {
  Player player = fresh(static_cast<PLAYER_ID>(12));
  player.velocity = Vector(1, 0);
  // Low enough to lower both recovery and effort in one step.
  player.stamina = 1000;
  // One step before the end, so a single simulated cycle brings the timer to 20 and ends the
  // pointing.
  player.pointing = pointToStruct{0, 30, Vector(), 19};
  player.tackling = true;
  player.simulate(1);
  EXPECT_DOUBLE_EQ(player.position.x, 1.0);
  EXPECT_DOUBLE_EQ(player.velocity.x, 0.4);
  EXPECT_DOUBLE_EQ(player.recovery, 0.998);
  EXPECT_DOUBLE_EQ(player.effort, 0.995);
  // Recovery is lowered before it is used, so the gain is 45 * 0.998 and not the full 45.
  EXPECT_DOUBLE_EQ(player.stamina, 1000 + 45 * 0.998);
  EXPECT_EQ(player.pointing.mode, 2);
  EXPECT_FALSE(player.tackling);

  Player recovering = fresh(static_cast<PLAYER_ID>(14));
  // Near the maximum, so one gain of 45 would exceed 4000 and has to be cut. Effort rises by 0.01
  // in each of the three steps, 0.9 to 0.93.
  recovering.stamina = 3990;
  recovering.effort = 0.9;
  recovering.simulate(3);
  EXPECT_DOUBLE_EQ(recovering.stamina, 4000);
  EXPECT_DOUBLE_EQ(recovering.effort, 0.93);

  // A player reset at half time recovers with the server's initial recovery.
  Player reset = fresh(static_cast<PLAYER_ID>(15));
  // With a recovery of 0 the player would gain 45 * 0 and stay tired, so the reset has to restore
  // it along with the stamina.
  reset.recovery = 0.0;
  reset.halfTimeReset(0);
  EXPECT_DOUBLE_EQ(reset.recovery, 1.0);
  EXPECT_DOUBLE_EQ(reset.stamina, 4000);
  reset.stamina = 100;
  reset.simulate(1);
  EXPECT_GT(reset.stamina, 100);
}

TEST_F(CoachWorldObjectsTest, TurningAndPointing) {
  Player player = fresh(static_cast<PLAYER_ID>(12), Vector(1, 1), 10);
  // The neck direction is kept as an angle on the field, so it turns along with the body.
  player.turn(90);
  EXPECT_DOUBLE_EQ(player.bodyDirection, 100);
  EXPECT_DOUBLE_EQ(player.neckDirection, 100);
  // 100 + 270 = 370 is brought back to 10.
  player.turn(270);
  EXPECT_DOUBLE_EQ(player.bodyDirection, 10);
  player.velocity = Vector(1, 0);
  player.turn(60);
  EXPECT_DOUBLE_EQ(player.bodyDirection, 20);  // 60 / (1 + 5 * 1)
  // Far too large to be reduced by taking off 360 again and again, yet the result has to lie from
  // 0 up to but not including 360.
  player.turn(1e300);
  EXPECT_GE(player.bodyDirection, 0.0);
  EXPECT_LT(player.bodyDirection, 360.0);

  Player neck = fresh(static_cast<PLAYER_ID>(12), Vector(0, 0), 350);
  neck.turnNeck(60);
  EXPECT_DOUBLE_EQ(neck.neckDirection, 50);
  // The neck would reach 110, which is 120 from the body at 350. It stops at 350 + 90, that is 80.
  neck.turnNeck(60);
  EXPECT_DOUBLE_EQ(neck.neckDirection, 80);  // 90 from the body at most

  Player pointer = fresh(static_cast<PLAYER_ID>(12), Vector(1, 1), 90);
  // A command that comes too soon after the last one is refused and leaves the mode as it was. At
  // 5 it is accepted.
  pointer.pointing.timer = 3;
  EXPECT_EQ(stderrOf([&] { pointer.pointTo(5, 0); }), "Player::pointTo --> Ignore pointTo command! timer = 3\n");
  EXPECT_EQ(pointer.pointing.mode, 2);
  pointer.pointing.timer = 5;
  // The direction is relative to the body at 90, so 5 ahead of (1,1) is (1,6). With a distance the
  // target is kept as a position.
  pointer.pointTo(5, 0);
  EXPECT_EQ(pointer.pointing.mode, 1);
  EXPECT_NEAR(pointer.pointing.position.x, 1, 1e-3);
  EXPECT_NEAR(pointer.pointing.position.y, 6, 1e-3);
  EXPECT_EQ(pointer.pointing.timer, 0);
  // Without a distance only the direction is kept, mode 0. The timer is 0 after the command
  // before, and that does not block this one.
  pointer.pointTo(UNDEF_VALUE, 45);
  EXPECT_EQ(pointer.pointing.mode, 0);
  EXPECT_EQ(pointer.pointing.direction, 45);
  // A missing direction ends the pointing, even though a distance is given.
  pointer.pointTo(5, UNDEF_VALUE);
  EXPECT_EQ(pointer.pointing.mode, 2);
  EXPECT_EQ(pointer.pointing.timer, 20);
  pointer.move(7, 8, 0);
  EXPECT_EQ(pointer.position, Vector(7, 8));
  pointer.attentionTo(static_cast<PLAYER_ID>(3));
  EXPECT_EQ(pointer.attentionTarget, 3);
}

TEST_F(CoachWorldObjectsTest, PlayersWithoutSlotUseTypeZero) {
  // The player can be built without a valid slot. The missing slot is reported when its type is
  // asked for, and the type is then 0.
  Player unknown = fresh(UNKNOWN_TEAMMATE);
  EXPECT_EQ(stderrOf([&] { EXPECT_EQ(unknown.type(), 0); }), "referenced thePlayerMap with undef PlayerId\n");
}

TEST_F(CoachWorldObjectsTest, BallCommands) {
  Player kicker = fresh(static_cast<PLAYER_ID>(12), Vector(0, 0), 0);
  Ball ball(Vector(0.5, 0), Vector(0, 0));
  EXPECT_EQ(stderrOf([&] { ball.kick(100, 0, kicker); }), "");
  // Full power gives 2.7, less a part for the distance: the gap is 0.5 - 0.385 = 0.115, and 0.25 *
  // 0.115 / 0.7 is about 4 percent, which leaves about 2.59. The ball lies straight ahead, so the
  // angle costs nothing.
  EXPECT_NEAR(ball.velocity.x, 100 * 0.027 * (1 - 0.25 * (0.5 - 0.385) / 0.7), 1e-3);
  EXPECT_NEAR(ball.velocity.y, 0, 1e-3);

  // The range check reports a kick but does not stop it.
  Ball far(Vector(5, 0), Vector(0, 0));
  std::string const err = stderrOf([&] { far.kick(50, 90, kicker); });
  EXPECT_EQ(err, "Ball::kick --> Kick not possible !!! Player - Ball - Dist = 5\n");
  EXPECT_NE(far.velocity.y, 0.0);  // applied all the same, across the body
  EXPECT_NEAR(far.velocity.x, 0.0, 1e-3);

  Ball ahead(Vector(1, 0), Vector(0, 0));
  EXPECT_EQ(stderrOf([&] { ahead.tackle(80, kicker); }), "");
  EXPECT_NEAR(ahead.velocity.x, 80, 1e-3);
  // The same distance as before, but behind the tackler, so the side the ball is on decides about
  // the range.
  Ball behind(Vector(-1, 0), Vector(0, 0));
  std::string const tackleErr = stderrOf([&] { behind.tackle(80, kicker); });
  // Only the start of the message is compared, because positions follow it.
  EXPECT_EQ(tackleErr.rfind("Ball:tackle --> Ball out of Tackle-Range! TacklerPos = ", 0), 0u) << tackleErr;

  Player goalie = fresh(static_cast<PLAYER_ID>(12), Vector(-50, 0), 0, true);
  // The ball is at (1, 0.5) from the goalie, an angle of about 27 degrees, close to the catch
  // angle of 30. A catch puts it 0.385 from the goalie and stops it.
  Ball near(Vector(-49, 0.5), Vector(1, 1));
  EXPECT_EQ(stderrOf([&] { near.catchBall(30, goalie); }), "");
  EXPECT_NEAR((near.position - goalie.position).length(), 0.385, 1e-3);
  EXPECT_EQ(near.velocity, Vector(0, 0));

  // Outside the penalty area and too far from the ball. Both checks report, the first does not cut
  // off the second.
  Player outside = fresh(static_cast<PLAYER_ID>(12), Vector(0, 0), 0, true);
  Ball away(Vector(10, 0), Vector(0, 0));
  std::string const catchErr = stderrOf([&] { away.catchBall(0, outside); });
  EXPECT_EQ(catchErr.rfind("Ball::catchBall --> Goalie is not in Penalty-Area! Goalie pos =  kartesisch : (0,0)", 0), 0u)
      << catchErr;
  EXPECT_NE(catchErr.find("Ball::catchBall --> Ball not catchable! Goalie pos = "), std::string::npos);
  EXPECT_NE(catchErr.find("  catchAngle = 0\n"), std::string::npos);

  // The penalty area belongs to the goalie's team, so for an opponent it is the one at positive x.
  // The catch angle of 0 counts from the body at 180, which faces the ball.
  Player opponentGoalie = fresh(static_cast<PLAYER_ID>(0), Vector(50, 0), 180, true);
  Ball atOpponent(Vector(49, 0), Vector(0, 0));
  EXPECT_EQ(stderrOf([&] { atOpponent.catchBall(0, opponentGoalie); }), "");
}

TEST_F(CoachWorldObjectsTest, PlayModeChanges) {
  Situation caught(10, GOALIE_CATCH_BALL_L);
  // A free kick for the side whose goalie has just caught the ball becomes a mode of its own, so
  // that the ball stays with the goalie in a simulation.
  caught.setPlayMode(FREE_KICK_L);
  EXPECT_EQ(caught.playMode, CATCH_BALL_AND_FREE_KICK_L);
  EXPECT_EQ(static_cast<int>(caught.playMode), 51);
  Situation caughtRight(10, GOALIE_CATCH_BALL_R);
  caughtRight.setPlayMode(FREE_KICK_R);
  EXPECT_EQ(static_cast<int>(caughtRight.playMode), 52);
  Situation other(10, GOALIE_CATCH_BALL_L);
  // The free kick goes to the other side here, so the catch no longer matters and the plain mode
  // is kept.
  other.setPlayMode(FREE_KICK_R);
  EXPECT_EQ(other.playMode, FREE_KICK_R);

  Situation playing(10, PLAY_ON);
  playing.ball = Ball(Vector(5, 5), Vector(1, 1));
  playing.players.push_back(fresh(static_cast<PLAYER_ID>(12)));
  playing.players.front().stamina = 10;
  playing.playerIdSlot = static_cast<PLAYER_ID>(3);
  playing.counter = 7;
  // Coming from play_on, only the player id is cleared. Ball, stamina and counter survive.
  playing.setPlayMode(BEFORE_KICK_OFF);
  EXPECT_EQ(playing.playerIdSlot, UNDEF_PLAYER);
  EXPECT_EQ(playing.ball.position, Vector(5, 5));  // no reset from play_on
  EXPECT_EQ(playing.counter, 7);
  playing.playerIdSlot = static_cast<PLAYER_ID>(3);
  // The same call again, now from before kick-off, does the full reset. The id is set once more
  // above to show that this path clears it too.
  playing.setPlayMode(BEFORE_KICK_OFF);
  EXPECT_EQ(playing.ball.position, Vector(0, 0));
  EXPECT_DOUBLE_EQ(playing.players.front().stamina, 4000);
  EXPECT_EQ(playing.playerIdSlot, UNDEF_PLAYER);
  EXPECT_EQ(playing.counter, 0);
}

TEST_F(CoachWorldObjectsTest, Initiative) {
  // Initiative is 0 when the restart belongs to the own side and 1 otherwise, play_on included.
  // Before kick-off it depends on the half: the left side starts at time 0, the right one at 300
  // with halves of 300. A half time of 0 or less gives 1 for both sides, without a division.
  struct Case {
    PLAY_MODE mode;
    int time;
    int halfTime;
    int side;
    int initiative;
  } const cases[] = {
      {KICK_OFF_L, 0, 300, 0, 0},       {KICK_OFF_L, 0, 300, 1, 1},       {PLAY_ON, 0, 300, 0, 1},
      {PLAY_ON, 0, 300, 1, 1},          {GOAL_KICK_R, 0, 300, 1, 0},      {PENALTY_KICK_L, 0, 300, 0, 0},
      {BEFORE_KICK_OFF, 0, 300, 0, 0},  {BEFORE_KICK_OFF, 300, 300, 0, 1}, {BEFORE_KICK_OFF, 300, 300, 1, 0},
      {BEFORE_KICK_OFF, 300, 0, 0, 1},  {BEFORE_KICK_OFF, 300, 0, 1, 1},  {BEFORE_KICK_OFF, 300, -5, 0, 1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.time) + " side " + std::to_string(c.side));
    globalConf.half_time = c.halfTime;
    globalConf.playingSide = c.side;
    Situation situation(c.time, c.mode);
    EXPECT_EQ(situation.initiative, c.initiative);
    // Setting the same mode must give the value the constructor computed, so the two ways cannot
    // drift apart.
    situation.setPlayMode(c.mode);
    EXPECT_EQ(situation.initiative, c.initiative);
  }
}

TEST_F(CoachWorldObjectsTest, SimulationOfASituation) {
  globalConf.playingSide = 0;
  Situation situation(100, PLAY_ON);
  situation.ball = Ball(Vector(0, 0), Vector(1, 0));
  situation.simulate(3);
  EXPECT_EQ(situation.time, 103);
  // Three steps move the ball by 1 + 0.94 + 0.8836, about 2.82.
  EXPECT_GT(situation.ball.position.x, 2.0);

  Situation over(100, TIME_OVER);
  // After the end of the game not even the time moves on.
  over.simulate(3);
  EXPECT_EQ(over.time, 100);

  Situation held(100, CATCH_BALL_AND_FREE_KICK_L);
  held.ball = Ball(Vector(-40, 10), Vector(1, 0));
  // The goalie is put second, so it has to be found by its flag and team and not by its place in
  // the list.
  held.players.push_back(fresh(static_cast<PLAYER_ID>(13), Vector(-30, 0)));
  held.players.push_back(fresh(static_cast<PLAYER_ID>(12), Vector(-50, 0), 0, true));
  held.simulate(1);
  // The held ball follows the goalie from wherever it was and lies 0.385 from its centre.
  EXPECT_NEAR((held.ball.position - Vector(-50, 0)).length(), 0.385, 1e-3);
  EXPECT_EQ(held.ball.velocity, Vector(0, 0));

  Situation heldRight(100, CATCH_BALL_AND_FREE_KICK_R);  // the opponents' goalie, which is missing
  heldRight.ball = Ball(Vector(40, 10), Vector(1, 0));
  heldRight.players = held.players;
  heldRight.simulate(1);
  // Without a goalie to follow, the ball stays where it is and does not roll on with its speed of
  // 1.
  EXPECT_EQ(heldRight.ball.position, Vector(40, 10));
}

TEST_F(CoachWorldObjectsTest, LookUps) {
  Situation situation(5, PLAY_ON);
  // The list is not sorted by id or by position, so the look-ups cannot rely on any order.
  situation.players.push_back(fresh(static_cast<PLAYER_ID>(13), Vector(-30, 0)));
  situation.players.push_back(fresh(static_cast<PLAYER_ID>(12), Vector(-50, 0), 0, true));
  situation.players.push_back(fresh(static_cast<PLAYER_ID>(14), Vector(-20, 0)));
  situation.players.push_back(fresh(static_cast<PLAYER_ID>(0), Vector(40, 0)));
  situation.players.push_back(fresh(static_cast<PLAYER_ID>(1), Vector(20, 0)));
  situation.players.push_back(fresh(static_cast<PLAYER_ID>(2), Vector(30, 0)));

  EXPECT_EQ(situation.goalie(OWN_TEAM)->id, 12);
  // None of the opponents has the goalie flag. A failed look-up gives a placeholder and never a
  // null pointer, so callers have to check the id.
  EXPECT_EQ(situation.goalie(OPPONENT_TEAM)->id, UNDEF_PLAYER);
  EXPECT_EQ(situation.playerWithId(14)->position, Vector(-20, 0));
  Player const* missing = nullptr;
  EXPECT_EQ(stderrOf([&] { missing = situation.playerWithId(5); }),
            "Situation::playerWithId --> No player with id = 5 in situation!\n");
  EXPECT_EQ(missing->id, UNDEF_PLAYER);
  // Both failed look-ups share one placeholder object, whose position is undefined.
  EXPECT_EQ(missing, situation.undefPlayer());
  EXPECT_FALSE(missing->position.isDefined());
  EXPECT_TRUE(missing->tackling);
  EXPECT_EQ(missing->pointing.mode, 2);
  EXPECT_EQ(missing->pointing.timer, 20);

  situation.ball = Ball(Vector(-40, 0), Vector(0, 0));
  // The line is the second last player of the team or the ball, whichever is nearer to that team's
  // goal. The own players are at -50, -30 and -20, so a ball at -40 wins over -30.
  EXPECT_DOUBLE_EQ(situation.offsideLineX(OWN_TEAM), -40);
  situation.ball = Ball(Vector(0, 0), Vector(0, 0));
  EXPECT_DOUBLE_EQ(situation.offsideLineX(OWN_TEAM), -30);
  EXPECT_DOUBLE_EQ(situation.offsideLineX(OPPONENT_TEAM), 30);
  situation.ball = Ball();
  // A ball without a position is left out, so the second last opponent at 30 decides alone.
  EXPECT_DOUBLE_EQ(situation.offsideLineX(OPPONENT_TEAM), 30);
  // Starts at 1.0, so that the 0.0 for an invalid team can only come from the call.
  double line = 1.0;
  EXPECT_EQ(stderrOf([&] { line = situation.offsideLineX(NO_TEAM); }),
            "Situation::offSideLineX --> wrong teamId = 3 --> returning 0.0!!!\n");
  EXPECT_EQ(line, 0.0);
  Situation lonely(5, PLAY_ON);
  lonely.players.push_back(fresh(static_cast<PLAYER_ID>(12), Vector(-50, 0)));
  // With a single player there is no second last one, and the line falls back to the halfway line.
  EXPECT_DOUBLE_EQ(lonely.offsideLineX(OWN_TEAM), 0);
}

TEST_F(CoachWorldObjectsTest, FieldLandmarks) {
  // Set before the field is built, because the goal posts are computed from it: half of 20 puts
  // the post at y = 10.
  globalConf.goal_width = 20;
  Field const field;
  EXPECT_EQ(field.landmarks[0], Vector(-52.5, 34));
  // The penalty area reaches 16.5 into the field, -52.5 + 16.5 = -36.
  EXPECT_EQ(field.landmarks[6], Vector(-36, 20.16));
  EXPECT_EQ(field.landmarks[11], Vector(36, -20.16));
  EXPECT_EQ(field.landmarks[14], Vector(0, 0));
  EXPECT_EQ(field.landmarks[17], Vector(52.5, 10));
  // Landmarks outside the field lie 5 beyond its lines: 34 + 5 = 39 here, and 52.5 + 5 = 57.5
  // behind the goals.
  EXPECT_EQ(field.landmarks[23], Vector(-50, 39));
  EXPECT_EQ(field.landmarks[38], Vector(50, -39));
  EXPECT_EQ(field.landmarks[44], Vector(-57.5, -30));
  EXPECT_EQ(field.landmarks[50], Vector(57.5, -30));
  EXPECT_EQ(field.landmarks[54], Vector(57.5, 0));
  EXPECT_DOUBLE_EQ(field.goalWidth, 20);
  EXPECT_DOUBLE_EQ(field.centreCircleRadius, 9.15);
}

}  // namespace
