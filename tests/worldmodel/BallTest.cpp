/*
 * Checks how the ball model moves, and how kicks, tackles and catches change the ball and the
 * goalie. Each test builds players and balls with known positions, performs one action and
 * compares the result with values worked out from the server constants. Actions that break the
 * rules are still carried out, but they write a line to stderr, so the tests capture that stream
 * and expect it to be empty for legal actions. Confidences are given as time, deviation and
 * reliability, and tests check which of them an action replaces.
 */
#include "worldmodel/Ball.h"

#include "player/Configuration.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/Field.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

PLAYER_ID const kGoalie = TEAMMATE_1;
PLAYER_ID const kOpponentGoalie = OPPONENT_1;

// Shared setup for the ball tests. The settings member is constructed before SetUp runs, and
// Configuration and PlayerTypes are reached through their global instances, so a change to conf is
// visible to the code under test. With playingSide 0 the own penalty area lies at negative x.
class BallTest : public ::testing::Test {
protected:
  void SetUp() override {
    conf = Configuration::instance();
    conf->playingSide = 0;
    types = PlayerTypes::instance();
  }

  // A type-0 player at `pos` with its body (and face) turned to `bodyDir`.
  static Player playerAt(PLAYER_ID id, Vector const& pos, double bodyDir, double faceDir) {
    // Time 7 and the non-zero velocity differ from what a catch sets, so the catch tests can see
    // that they were replaced.
    confidence sure(7, 0.5, 0.9);
    // The constructor takes the face direction before the body direction, the reverse of this
    // helper's parameters.
    return Player(id, pos, Vector(0.3, 0.1), faceDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                  VIEW_HIGH, 8000.0, 1.0, 1.0, true, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
  }

  static Ball restingBallAt(Vector const& pos) {
    return Ball(pos, Vector(0.0, 0.0), confidence(3, 0.1, 0.8), confidence(3, 0.1, 0.8));
  }

  // Distance between the centres when player and ball just touch, which is also where the ball
  // lies after a catch.
  double touching() const { return conf->player_size + conf->ball_size; }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
};

TEST_F(BallTest, ConstructionAndHalfTimeReset) {
  Ball undefined;
  EXPECT_FALSE(undefined.pos.isDefined());
  EXPECT_FALSE(undefined.vel.isDefined());
  EXPECT_EQ(undefined.posConf.time, -1);
  EXPECT_EQ(undefined.velConf.deviation, UNDEF_DOUBLE);
  EXPECT_EQ(undefined.velConf.reliability, 0.0);

  Ball b(Vector(3, 4), Vector(1, 2), confidence(5, 0.2, 0.7), confidence(6, 0.3, 0.6));
  // The ball goes to the centre spot at rest, and this is known for certain: deviation 0 and
  // reliability 1 at the given time.
  b.halfTimeReset(3000);
  EXPECT_EQ(b.pos, Vector(0, 0));
  EXPECT_EQ(b.vel, Vector(0, 0));
  for (confidence const* c : {&b.posConf, &b.velConf}) {
    EXPECT_EQ(c->time, 3000);
    EXPECT_EQ(c->deviation, 0.0);
    EXPECT_EQ(c->reliability, 1.0);
  }
}

TEST_F(BallTest, FreeMotion) {
  struct Case {
    int cycles;
    int simulated;
  };
  // Negative counts do nothing and the simulation stops after 100 cycles, so 250 must give the
  // same result as 100.
  std::vector<Case> const cases = {{0, 0}, {-3, 0}, {1, 1}, {2, 2}, {100, 100}, {250, 100}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.cycles);
    Ball b(Vector(0, 0), Vector(1, 0), confidence(4, 0.2, 1.0), confidence(4, 0.3, 1.0));
    b.simulate(c.cycles);
    double x = 0.0;
    double v = 1.0;
    double rel = 1.0;
    for (int i = 0; i < c.simulated; ++i) {
      // The position advances with the old velocity before that velocity decays. Swapping the two
      // steps would shorten the path.
      x += v;
      v *= 0.94;
      rel *= 0.9;
    }
    EXPECT_NEAR(b.pos.x, x, 1e-9);
    EXPECT_EQ(b.pos.y, 0.0);
    EXPECT_NEAR(b.vel.x, v, 1e-12);
    EXPECT_NEAR(b.posConf.reliability, rel, 1e-12);
    EXPECT_NEAR(b.velConf.reliability, rel, 1e-12);
    // Times and deviations stay.
    EXPECT_EQ(b.posConf.time, 4);
    EXPECT_EQ(b.velConf.deviation, 0.3);
  }
  // Two cycles worked by hand: the path is 1 + 0.94 = 1.94, the speed 0.94 * 0.94 = 0.8836 and the
  // reliability 0.9 * 0.9 = 0.81.
  Ball two(Vector(0, 0), Vector(1, 0), confidence(0, 0, 1.0), confidence(0, 0, 1.0));
  two.simulate(2);
  EXPECT_NEAR(two.pos.x, 1.94, 1e-12);
  EXPECT_NEAR(two.vel.x, 0.8836, 1e-12);
  EXPECT_NEAR(two.posConf.reliability, 0.81, 1e-12);
}

TEST_F(BallTest, FreeMotionKeepsAnUndefinedVelocityUndefined) {
  Ball b(Vector(1, 1), Vector(), confidence(), confidence());
  // A position moved by an unknown velocity is unknown too, so the defined starting point (1, 1)
  // is lost.
  b.simulate(3);
  EXPECT_FALSE(b.vel.isDefined());
  EXPECT_FALSE(b.pos.isDefined());
}

TEST_F(BallTest, Kick) {
  struct Case {
    char const* name;
    double ballDir;      // where the ball lies, relative to the body
    double ballSpeed;    // along +x before the kick
    double power;
    double direction;
    double expectedVx;
    double expectedVy;
  };
  // Speed gained from full power at the best ball position: 2.7 per cycle.
  double const straight = 0.027 * 100;
  // The angle of the ball to the body takes off up to a quarter: 1 - 0.25 * 90 / 180 = 0.875 at
  // the side and 0.75 behind. In the capped case 1.0 + 2.7 = 3.7 is cut to 3.0. Power is limited
  // to -100 and 100. Direction 270 is limited to 180, so the ball goes along -x; without the limit
  // it would go along -y.
  std::vector<Case> const cases = {
      {"full power ahead", 0, 0.0, 100, 0, straight, 0},
      {"capped at the top speed", 0, 1.0, 100, 0, 3.0, 0},
      {"ball behind the kicker", 180, 0.0, 100, 0, 0.75 * straight, 0},
      {"ball to the side", 90, 0.0, 100, 0, 0.875 * straight, 0},
      {"power above maxpower", 0, 0.0, 250, 0, straight, 0},
      {"power below minpower", 0, 0.0, -250, 0, -straight, 0},
      {"half power to the left", 0, 0.0, 50, 90, 0, 0.5 * straight},
      {"direction beyond maxmoment", 0, 0.0, 50, 270, -0.5 * straight, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Player kicker = playerAt(TEAMMATE_5, Vector(10, 10), 0, 0);
    // At touching distance the distance term is zero, which leaves the angle as the only loss in
    // this table. The body points to 0, so the relative angle can be used directly.
    Vector const offset(touching(), c.ballDir, Vector::POLAR, Vector::DEGREES);
    Ball b(kicker.pos + offset, Vector(c.ballSpeed, 0), confidence(1, 0, 1), confidence(1, 0, 1));
    Vector const before = b.pos;
    testing::internal::CaptureStderr();
    b.kick(c.power, c.direction, kicker);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NEAR(b.vel.x, c.expectedVx, 1e-6);
    EXPECT_NEAR(b.vel.y, c.expectedVy, 1e-6);
    // A kick changes only the velocity; the ball moves when it is simulated.
    EXPECT_EQ(b.pos, before);
  }
}

TEST_F(BallTest, KickWeakensWithDistanceAndFollowsTheBody) {
  // At the edge of the kickable area the distance term takes 0.25 off the factor.
  Player kicker = playerAt(TEAMMATE_5, Vector(0, 0), 90, 90);
  // Index 0 is the player type that playerAt assigns.
  double const area = types->params[PlayerTypes::KICKABLE_AREA][0];
  Ball b(Vector(0, area), Vector(0, 0), confidence(1, 0, 1), confidence(1, 0, 1));
  b.kick(100, 0, kicker);
  EXPECT_NEAR(b.vel.x, 0.0, 1e-6);
  // The body points to 90, so a kick in direction 0 goes along +y. The ball lies straight ahead,
  // which leaves only the distance loss: 0.75 * 2.7 = 2.025.
  EXPECT_NEAR(b.vel.y, 0.75 * 2.7, 1e-6);
}

TEST_F(BallTest, KickOutOfReachIsReportedAndAppliedAsAtTheEdge) {
  Player kicker = playerAt(TEAMMATE_5, Vector(0, 0), 0, 0);
  Ball b(Vector(5, 0), Vector(0, 0), confidence(1, 0, 1), confidence(1, 0, 1));
  testing::internal::CaptureStderr();
  b.kick(100, 0, kicker);
  std::string const err = testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(err.rfind("EE: player(0) function(kick) : Kick not possible !!! Player-Ball Dist = 5  kicker pos = "
                      "cartesian: (0, 0)",
                      0),
            0u)
      << err;
  EXPECT_NE(err.find("  ball pos = cartesian: (5, 0)"), std::string::npos);
  // The distance loss stops at 0.25 although the ball is 5 m away, so the kick is as strong as one
  // at the edge of the area.
  EXPECT_NEAR(b.vel.x, 0.75 * 2.7, 1e-6);

  // Within the 0.05 tolerance nothing is written.
  double const area = types->params[PlayerTypes::KICKABLE_AREA][0];
  Ball edge(Vector(area + 0.04, 0), Vector(0, 0), confidence(), confidence());
  testing::internal::CaptureStderr();
  edge.kick(100, 0, kicker);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Tackle power falls linearly from 100 forwards to 50 backwards, so at 90 degrees it is 100 - 50 *
// 90 / 180 = 75. The angle of the ball then takes off up to half: a ball at 90 degrees leaves 1 -
// 0.5 * 90 / 180 = 0.75. A backward tackle drives the ball along -x.
TEST_F(BallTest, Tackle) {
  struct Case {
    char const* name;
    double direction;
    Vector ballOffset;   // from the tackler, body along +x
    double expectedVx;
    double expectedVy;
  };
  double const rate = 0.027;
  std::vector<Case> const cases = {
      {"ahead", 0, Vector(1, 0), 100 * rate, 0},
      {"backwards", 180, Vector(1, 0), -50 * rate, 0},
      {"sideways", 90, Vector(1, 0), 0, 75 * rate},
      {"other sideways", -90, Vector(1, 0), 0, -75 * rate},
      {"ball to the side", 0, Vector(0, 1), 0.75 * 100 * rate, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Player tackler = playerAt(TEAMMATE_5, Vector(0, 0), 0, 0);
    Ball b(c.ballOffset, Vector(0, 0), confidence(1, 0, 1), confidence(1, 0, 1));
    testing::internal::CaptureStderr();
    b.tackle(c.direction, tackler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NEAR(b.vel.x, c.expectedVx, 1e-6);
    EXPECT_NEAR(b.vel.y, c.expectedVy, 1e-6);
  }
}

// Both ends of the power range come from the configuration: 80 * 0.027 = 2.16 forwards and 20 *
// 0.027 = 0.54 backwards. The body points to 90, so the velocity appears in y.
TEST_F(BallTest, TackleUsesTheServerPowers) {
  conf->max_tackle_power = 80;
  conf->max_back_tackle_power = 20;
  Player tackler = playerAt(TEAMMATE_5, Vector(0, 0), 90, 90);
  Ball ahead(Vector(0, 1), Vector(0, 0), confidence(), confidence());
  ahead.tackle(0, tackler);
  EXPECT_NEAR(ahead.vel.y, 80 * 0.027, 1e-6);
  Ball back(Vector(0, 1), Vector(0, 0), confidence(), confidence());
  back.tackle(180, tackler);
  EXPECT_NEAR(back.vel.y, -20 * 0.027, 1e-6);
}

TEST_F(BallTest, TackleOutOfRangeIsReportedAndApplied) {
  Player tackler = playerAt(TEAMMATE_5, Vector(0, 0), 0, 0);
  Ball b(Vector(-1, 0), Vector(0, 0), confidence(), confidence());   // behind, tackle_back_dist 0
  testing::internal::CaptureStderr();
  b.tackle(0, tackler);
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("EE: player(0) function(tackle) : Ball out of Tackle-Range: xDist = -1 yDist = ", 0), 0u) << err;
  EXPECT_NE(err.find(" TacklerPos = cartesian: (0, 0)"), std::string::npos) << err;
  EXPECT_NE(err.find("  bodyDir = 0"), std::string::npos) << err;
  // A ball directly behind loses the full half, 0.5 * 100 * 0.027 = 1.35, and the tackle still
  // works despite the message.
  EXPECT_NEAR(b.vel.x, 0.5 * 100 * 0.027, 1e-6);
}

TEST_F(BallTest, CatchInsideThePenaltyArea) {
  Player goalie = playerAt(kGoalie, Vector(-45, 0), 0, 30);
  Ball b(Vector(-44.5, 0), Vector(1.5, 0.5), confidence(8, 0.4, 0.7), confidence(8, 0.4, 0.7));
  testing::internal::CaptureStderr();
  b.catchBall(0, goalie, 12);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  EXPECT_EQ(b.pos, Vector(-44.5, 0));
  EXPECT_EQ(b.vel, Vector(0, 0));
  EXPECT_EQ(b.velConf.time, 12);
  EXPECT_EQ(b.velConf.reliability, 1.0);
  // The goalie moves until the ball touches it: -44.5 - 0.385 = -44.885, which is 0.115 ahead of
  // its old place.
  EXPECT_NEAR(goalie.pos.x, -45 + 0.115, 1e-9);
  EXPECT_NEAR(goalie.pos.y, 0.0, 1e-9);
  EXPECT_EQ(goalie.vel, Vector(0, 0));
  EXPECT_EQ(goalie.velConf.time, 12);
  // The new position is derived from the ball, so the goalie takes over the ball's position
  // confidence, time 8 and reliability 0.7. The velocity is known from the catch itself and gets
  // the catch time 12.
  EXPECT_EQ(goalie.posConf.time, 8);
  EXPECT_EQ(goalie.posConf.reliability, 0.7);
  EXPECT_NEAR(goalie.bodyDir, 0.0, 1e-9);
  EXPECT_NEAR(goalie.faceDir, 30.0, 1e-9);   // the neck angle stays
  EXPECT_EQ(goalie.bodyDirConf.deviation, 2.0);
  EXPECT_EQ(goalie.faceDirConf.time, 12);
}

TEST_F(BallTest, CatchStepsAndTurnsTheGoalieToTheBall) {
  // Opponent goalie in the right area, ball 1 m to its left (+y), body along -x, neck -60.
  Player goalie = playerAt(kOpponentGoalie, Vector(45, 0), 180, 120);
  Ball b(Vector(45, 1), Vector(0, 0), confidence(2, 0, 1), confidence(2, 0, 1));
  testing::internal::CaptureStderr();
  b.catchBall(-90, goalie, 5);   // catch direction 180 - 90 = 90: towards the ball
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NEAR(goalie.pos.x, 45.0, 1e-6);
  EXPECT_NEAR(goalie.pos.y, 1.0 - 0.385, 1e-6);
  // The body turns to the ball and the face turns with it, so the neck angle of 120 - 180 = -60 is
  // kept: 90 - 60 = 30.
  EXPECT_NEAR(goalie.bodyDir, 90.0, 1e-6);
  EXPECT_NEAR(goalie.faceDir, 30.0, 1e-6);
}

TEST_F(BallTest, CatchOutsideTheAreaIsReportedAndStillHappens) {
  Player goalie = playerAt(kGoalie, Vector(-20, 0), 0, 0);
  Ball b(Vector(-19.5, 0), Vector(1, 0), confidence(), confidence());
  testing::internal::CaptureStderr();
  b.catchBall(0, goalie, 3);
  // The whole output is compared, so a second message about the ball being out of reach would fail
  // the test. The two escaped bytes are the degree sign in UTF-8.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(catchBall) : Goalie is not in Penalty-Area! Goalie pos = cartesian: (-20, 0) "
            "polar: (20, 180\xC2\xB0)\n");
  EXPECT_EQ(b.vel, Vector(0, 0));
  EXPECT_NEAR(goalie.pos.x, -20 + 0.115, 1e-9);
}

// In the penalty shoot-out both goalies catch in the area of the goal the kicks
// are taken at: a catch there is no fault, even at the other end of the field.
TEST_F(BallTest, ShootOutCatchAtThePenaltyGoalIsNoFault) {
  Configuration* conf = Configuration::instance();
  // The configuration is shared, so the old side is put back at the end of the test.
  int const savedPenaltySide = conf->penaltySide;
  conf->penaltySide = conf->playingSide == 0 ? 1 : 0;  // the kicks go at the opponents' goal
  // The result names the team whose penalty area counts. During the shoot-out it follows
  // penaltySide for both goalies; in other play modes each goalie gets its own area.
  EXPECT_EQ(Field::catchArea(OWN_TEAM, PENALTY_TAKEN_L), OPPONENT_TEAM);
  EXPECT_EQ(Field::catchArea(OPPONENT_TEAM, PENALTY_READY_R), OPPONENT_TEAM);
  EXPECT_EQ(Field::catchArea(OWN_TEAM, PLAY_ON), OWN_TEAM);
  EXPECT_EQ(Field::catchArea(OPPONENT_TEAM, FREE_KICK_L), OPPONENT_TEAM);

  Player goalie = playerAt(kGoalie, Vector(48, 0), 0, 0);
  Ball b(Vector(48.5, 0), Vector(0, 0), confidence(), confidence());
  testing::internal::CaptureStderr();
  // The last argument makes the far area the permitted one; this goalie's usual area is at the
  // other end.
  b.catchBall(0, goalie, 3, Field::catchArea(OWN_TEAM, PENALTY_TAKEN_L));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(b.vel, Vector(0, 0));

  conf->penaltySide = conf->playingSide;  // the kicks go at the own goal
  EXPECT_EQ(Field::catchArea(OWN_TEAM, PENALTY_TAKEN_L), OWN_TEAM);
  EXPECT_EQ(Field::catchArea(OPPONENT_TEAM, PENALTY_TAKEN_R), OWN_TEAM);
  conf->penaltySide = savedPenaltySide;
}

TEST_F(BallTest, CatchOfAnUncatchableBallIsReportedOnSeveralLines) {
  Player goalie = playerAt(kGoalie, Vector(-45, 0), 0, 0);
  Ball b(Vector(-47, 0), Vector(0, 0), confidence(), confidence());   // behind the goalie
  testing::internal::CaptureStderr();
  // The catch direction points along +x while the ball lies 2 m behind, so the ball is outside the
  // catchable area although the goalie stands in the right place.
  b.catchBall(0, goalie, 3);
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("EE: player(0) function(catchBall) : Ball not catchable!\n  Goalie pos = ", 0), 0u) << err;
  EXPECT_NE(err.find("\n  Ball pos = cartesian: (-47, 0)"), std::string::npos) << err;
  EXPECT_NE(err.find("\n  catchAngle = -0"), std::string::npos) << err;
  EXPECT_NE(err.find("\n  turnedball position = "), std::string::npos) << err;
  // The goalie still steps to the ball.
  EXPECT_NEAR(goalie.pos.x, -47 + 0.385, 1e-6);
  // The goalie stops on the side it came from, at -47 + 0.385 = -46.615, and turns around to face
  // the ball.
  EXPECT_NEAR(goalie.bodyDir, 180.0, 1e-6);
}

TEST_F(BallTest, MoveWithGoalie) {
  Player goalie = playerAt(kGoalie, Vector(-50, 2), 90, 90);
  Ball b(Vector(0, 0), Vector(1, 1), confidence(), confidence());
  b.moveWithGoalie(goalie, 9);
  EXPECT_NEAR(b.pos.x, -50, 1e-9);
  // The ball is put in front of the body at touching distance. The body points to 90, so the
  // offset of 0.385 is added to y.
  EXPECT_NEAR(b.pos.y, 2 + 0.385, 1e-9);
  EXPECT_EQ(b.vel, Vector(0, 0));
  // The ball's position is only as well known as the goalie's, so that confidence is copied, while
  // the zero velocity is certain at the given time.
  EXPECT_EQ(b.posConf.time, goalie.posConf.time);
  EXPECT_EQ(b.posConf.reliability, goalie.posConf.reliability);
  EXPECT_EQ(b.velConf.time, 9);
  EXPECT_EQ(b.velConf.reliability, 1.0);
}

TEST_F(BallTest, UndefinedInputsGiveFiniteResults) {
  Player nobody;
  Ball b(Vector(1, 1), Vector(0, 0), confidence(), confidence());
  // The messages are captured to keep them out of the test output and are not compared, because
  // only the numbers matter here.
  testing::internal::CaptureStderr();
  b.kick(100, 0, nobody);
  b.tackle(0, nobody);
  b.catchBall(0, nobody, 1);
  testing::internal::GetCapturedStderr();
  // Fails for NaN as well as for infinity, either of which could spread from the player's
  // undefined position.
  EXPECT_TRUE(std::isfinite(b.vel.x));
  EXPECT_TRUE(std::isfinite(b.vel.y));
}

}  // namespace
