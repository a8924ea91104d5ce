/*
 * Tests how a see message becomes part of the world model. Hand-built sensed structs pass through
 * two steps on a Situation: modelOfSelf places the own player, then addSeenObjects turns distances
 * and clockwise directions into field positions measured from that player, who therefore has to be
 * in the list first. Later groups test what follows: matching nameless players to modelled ones,
 * deriving velocity from displacement, and a recorded message that runs through parsing, both
 * steps and merge. The fixtures share conf and types from the base class, and some tests overwrite
 * values there before they build a Situation.
 */
#include "SituationSeeTestSupport.h"

#include "player/Log.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "worldmodel/Field.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// The helpers let a test run addSeenObjects on its own: seenWithSelf inserts the own player
// directly instead of calling modelOfSelf, so position and face direction are exact inputs.
class SituationSeeTest : public SeeTestBase {
protected:
  // A seen situation of `time` that holds the own player at pos with faceDir.
  static Situation seenWithSelf(Vector const& pos, double faceDir, int time = 5) {
    Situation s(time, time, PLAY_ON);
    s.players.push_back(self(pos, faceDir));
    return s;
  }

  // Direction is in degrees, clockwise from the own face. Leaving out the two changes means a ball
  // seen without velocity data, for which addSeenObjects falls back on the modelled velocity.
  static sensedBallStruct ball(double distance, double direction, double distChange = UNDEF_DOUBLE,
                               double dirChange = UNDEF_DOUBLE) {
    sensedBallStruct b;
    b.seen = true;
    b.distance = distance;
    b.direction = direction;
    b.distChange = distChange;
    b.dirChange = dirChange;
    return b;
  }

  // The two models differ in position and velocity, so a test can tell which one a fallback value
  // came from. Their time 4 lies one cycle before the default 5 of seenWithSelf, which exposes
  // confidences that were carried over.
  static Ball modelledBall() {
    return Ball(Vector(1.0, 2.0), Vector(0.3, -0.2), confidence(4, 0.7, 0.6), confidence(4, 0.8, 0.5));
  }
  static Ball modelledRelBall() {
    return Ball(Vector(3.0, 4.0), Vector(-0.1, 0.4), confidence(4, 0.7, 0.6), confidence(4, 0.8, 0.5));
  }

  // The players of s after the own player.
  static std::vector<Player> others(Situation const& s) {
    std::vector<Player> out;
    for (Player const& p : s.players)
      if (p.id != kMe) out.push_back(p);
    return out;
  }

  // Speed limit for a player of type 0: top speed after one decay, widened by the noise
  // player_rand. The root of two covers noise on both axes at once.
  double vMaxOfTypeZero() const {
    return (std::sqrt(2.0) * conf->player_rand + 1.0) * types->params[PlayerTypes::PLAYER_DECAY][0] *
           types->params[PlayerTypes::PLAYER_SPEED_MAX][0];
  }
};

// ------------------------------------------------------------------ own player

TEST_F(SituationSeeTest, OwnBodyAndSpeedFromTheHalfDegreeRule) {
  // The head angle is added to the face direction, the speed direction subtracted. Values of one
  // degree or more are first moved half a degree away from zero, while those of at most 0.5 stay.
  // Head angle -3 gives 90 - 3.5 = 86.5 and 0.4 gives 90.4; speed direction 1 gives 90 - 1.5 =
  // 88.5.
  struct Case {
    double headAngle;
    double bodyDir;
    double speedDirection;
    double speedDir;
  };
  Case const cases[] = {
      {-3.0, 86.5, -3.0, 93.5}, {0.4, 90.4, 0.4, 89.6}, {1.0, 91.5, 1.0, 88.5}, {0.0, 90.0, 0.0, 90.0},
      {-0.5, 89.5, 0.5, 89.5},
  };
  for (Case const& c : cases) {
    // Time 0 matters here: no line is passed, and in a later cycle that puts a message about the
    // face direction on stderr, which would fail the check for empty output.
    Situation s(0, 0, PLAY_ON);
    s.bodyInfo.headAngle = c.headAngle;
    s.bodyInfo.speedDirection = c.speedDirection;
    s.bodyInfo.speedAmount = 0.5;
    std::string const err = stderrOf([&] { s.modelOfSelf(self(Vector(3.0, 4.0), 90.0), {}, {}); });
    EXPECT_EQ(err, "");
    ASSERT_EQ(s.players.size(), 1u);
    Player const& me = s.players.front();
    EXPECT_NEAR(me.bodyDir, c.bodyDir, 1e-9) << c.headAngle;
    EXPECT_NEAR(me.vel.length(), 0.5, 1e-6);
    EXPECT_NEAR(me.vel.angle(), c.speedDir, 1e-3) << c.speedDirection;
    EXPECT_DOUBLE_EQ(me.faceDir, 90.0);
    // With no flags there is nothing to correct the position with, so the simulated one is kept.
    // It still counts as seen, with deviation 0.2.
    EXPECT_EQ(me.pos, Vector(3.0, 4.0));
    EXPECT_EQ(me.posConf.time, 0);
    EXPECT_DOUBLE_EQ(me.posConf.deviation, 0.2);
    EXPECT_DOUBLE_EQ(me.bodyDirConf.deviation, 1.0);
    EXPECT_DOUBLE_EQ(me.velConf.deviation, 0.1);
    EXPECT_TRUE(me.posSeen && me.velSeen && s.seeIntegrated);
    // The whole update counts as one change, however many fields it sets.
    EXPECT_EQ(s.changeCounter, 1);
  }
}

// The face direction comes from seen lines. With none, modelOfSelf keeps the simulated direction
// together with its old confidence, so an outdated value is not stamped as fresh. In cycle 0 this
// happens silently.
TEST_F(SituationSeeTest, FaceDirectionMissingIsReportedAfterTheFirstCycle) {
  struct Case {
    int time;
    std::string error;
  };
  Case const cases[] = {
      {7, "EE: player(" + std::to_string(Log::instance()->playerNumber) +
              ") function(modelOfSelf) : Facedir == UNDEF_DOUBLE --> use simulated Facedir = 33.5\n"},
      {0, ""},
  };
  for (Case const& c : cases) {
    Situation s(c.time, c.time, PLAY_ON);
    Player me = self(Vector(0.0, 0.0), 33.5);
    me.faceDirConf = confidence(2, 3.0, 0.4);
    EXPECT_EQ(stderrOf([&] { s.modelOfSelf(me, {}, {}); }), c.error);
    ASSERT_EQ(s.players.size(), 1u);
    EXPECT_DOUBLE_EQ(s.players.front().faceDir, 33.5);
    EXPECT_EQ(s.players.front().faceDirConf.time, 2);   // the simulated confidence stays
    EXPECT_DOUBLE_EQ(s.players.front().faceDirConf.reliability, 0.4);
  }
}

// One line settles the face direction and one flag the position. The right line seen at 90 degrees
// means looking straight at it, along the x axis, which overrules the simulated 10 degrees. A mark
// 10 m ahead at the origin then puts the player at x = 0 - 10 = -10.
TEST_F(SituationSeeTest, FaceDirectionFromALineAndCorrection) {
  Situation s(3, 3, PLAY_ON);
  sensedLineStruct line;
  line.id = Field::LINE_RIGHT;
  line.distance = 40.0;
  line.direction = 90.0;
  sensedFlagStruct centre;
  centre.id = 14;   // the centre mark, 10 m ahead
  centre.distance = 10.0;
  centre.direction = 0.0;
  EXPECT_EQ(stderrOf([&] { s.modelOfSelf(self(Vector(-9.0, 0.0), 10.0), {centre}, {line}); }), "");
  Player const& me = s.players.front();
  // The zero direction is delivered as 360, so a comparison with 0 would fail.
  EXPECT_DOUBLE_EQ(me.faceDir, 360.0);
  EXPECT_EQ(me.faceDirConf.time, 3);
  EXPECT_DOUBLE_EQ(me.faceDirConf.deviation, 0.5);
  EXPECT_NEAR(me.pos.x, -10.0, 0.1);
  EXPECT_NEAR(me.pos.y, 0.0, 0.1);
  // The correction is the new position minus the simulated one, about -10 - (-9) = -1.
  EXPECT_NEAR(s.selfCorrection.x, me.pos.x + 9.0, 1e-9);
}

// ------------------------------------------------------------------ ball

TEST_F(SituationSeeTest, BallDirectionsRelativeAndGlobal) {
  // The relative ball is measured from the body, the global one from the field axes. Sensed
  // direction 10 with head angle -3 gives -(10 - 3) = -7, stored as 353. The global angle uses the
  // half-degree rule instead: 90 - 10.5 = 79.5.
  Situation s = seenWithSelf(Vector(0.0, 0.0), 90.0);
  s.bodyInfo.headAngle = -3.0;
  s.addSeenObjects({}, ball(10.0, 10.0), modelledBall(), modelledRelBall(), Ball());
  EXPECT_NEAR(s.relBall.pos.angle(), 353.0, 1e-3);
  EXPECT_NEAR(s.relBall.pos.length(), 10.0, 1e-6);
  EXPECT_NEAR(s.ball.pos.angle(), 79.5, 1e-3);
  EXPECT_NEAR(s.ball.pos.length(), 10.0, 1e-6);
  // The deviation grows linearly with the distance: 0.55 at 10 m.
  EXPECT_DOUBLE_EQ(s.ball.posConf.deviation, 0.05 * 10.0 + 0.05);
  EXPECT_DOUBLE_EQ(s.ball.posConf.reliability, 1.0);
  EXPECT_EQ(s.ball.posConf.time, 5);
  EXPECT_TRUE(s.ballPosUpdated);
  // No changes: the modelled velocities and their confidence.
  EXPECT_FALSE(s.ballVelUpdated);
  EXPECT_EQ(s.ball.vel, modelledBall().vel);
  EXPECT_EQ(s.relBall.vel, modelledRelBall().vel);
  // Time 4 shows that the old confidence came along unchanged instead of being stamped with the
  // current cycle 5.
  EXPECT_EQ(s.ball.velConf.time, 4);
  EXPECT_DOUBLE_EQ(s.ball.velConf.reliability, 0.5);
}

TEST_F(SituationSeeTest, BallVelocityFromChanges) {
  // The limits are fixed here because the table below contains numbers worked out from them, such
  // as the deviation 6.0 = 2 * 3.0.
  conf->ball_speed_max = 3.0;
  conf->ball_decay = 0.94;
  conf->ball_rand = 0.05;
  double const sMax = (std::sqrt(2.0) * 0.05 + 1.0) * 0.94 * 3.0;
  struct Case {
    char const* name;
    double direction;      // the ball is 10 m away
    double distChange;
    double dirChange;
    Vector vel;            // expected
    double deviation;
    double reliability;
  };
  // At 10 m, a direction change of one degree per cycle is a sideways speed of 10 * pi / 180 =
  // 0.1745. Combined with a distance change of 0.5 the speed is 0.5296.
  double const q = 10.0 * kPi / 180.0;
  double const s1 = std::hypot(q, 0.5);
  // A raw speed of 4 is above the limit and gets cut to it. In the sideways case -89.5 becomes -90
  // by the half-degree rule, so the ball lies at (0, 10): the distance change acts along y, and a
  // clockwise turn moves the ball along positive x. The deviation there is 0.5296 * (2.3 / 2.0592
  // - 0.3) = 0.433.
  Case const cases[] = {
      {"CutToLimit", 0.0, 4.0, 0.0, Vector(sMax, 0.0), 6.0, 1.0 / (sMax + 1.0 - 3.0)},
      {"AtRest", 0.0, 0.0, 0.0, Vector(0.0, 0.0), 0.0, 1.0},
      {"Sideways", -89.5, 0.5, 1.0, Vector(q, 0.5), s1 * (2.3 / (2.0 * s1 + 1.0) - 0.3), 1.0},
  };
  for (Case const& c : cases) {
    Situation s = seenWithSelf(Vector(0.0, 0.0), 0.0);
    s.addSeenObjects({}, ball(10.0, c.direction, c.distChange, c.dirChange), modelledBall(), modelledRelBall(),
                     Ball());
    EXPECT_TRUE(s.ballVelUpdated) << c.name;
    EXPECT_NEAR(s.ball.vel.x, c.vel.x, 2e-3) << c.name;
    EXPECT_NEAR(s.ball.vel.y, c.vel.y, 2e-3) << c.name;
    EXPECT_NEAR(s.ball.velConf.deviation, c.deviation, 2e-3) << c.name;
    EXPECT_NEAR(s.ball.velConf.reliability, c.reliability, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(s.relBall.velConf.reliability, s.ball.velConf.reliability);
  }
  // The worked numbers.
  EXPECT_NEAR(sMax, 3.0194, 1e-4);
  EXPECT_NEAR(1.0 / (sMax + 1.0 - 3.0), 0.981, 1e-3);
}

TEST_F(SituationSeeTest, BallVelocityReliabilityStaysWithinOne) {
  // A distance change of 5 exceeds the limit in each case, so the speed is cut. With rand at 0 the
  // limit is simply decay * speedMax, that is 0.5, 1.0 and 1.5. The reliability has to end up
  // between 0 and 1 whatever the quotient gives.
  struct Case {
    double rand;
    double decay;
    double speedMax;
    double reliability;
  };
  // s_max + 1 - ball_speed_max: 0.5 (would give 2), 0 (no quotient), -0.5 (negative).
  Case const cases[] = {{0.0, 0.5, 1.0, 1.0}, {0.0, 0.5, 2.0, 0.0}, {0.0, 0.5, 3.0, 0.0}};
  for (Case const& c : cases) {
    conf->ball_rand = c.rand;
    conf->ball_decay = c.decay;
    conf->ball_speed_max = c.speedMax;
    Situation s = seenWithSelf(Vector(0.0, 0.0), 0.0);
    s.addSeenObjects({}, ball(10.0, 0.0, 5.0, 0.0), modelledBall(), modelledRelBall(), Ball());
    EXPECT_DOUBLE_EQ(s.ball.velConf.reliability, c.reliability) << c.speedMax;
    EXPECT_NEAR(s.ball.vel.length(), c.decay * c.speedMax, 1e-9);
  }
}

TEST_F(SituationSeeTest, BallNotSeen) {
  // Each of these alone makes the ball count as not seen: a default struct, a missing direction,
  // and a cleared flag despite usable numbers.
  sensedBallStruct none;
  sensedBallStruct noDirection = ball(5.0, UNDEF_DOUBLE);
  sensedBallStruct flagOnly = ball(5.0, 3.0);
  flagOnly.seen = false;
  for (sensedBallStruct const& b : {none, noDirection, flagOnly}) {
    Situation s = seenWithSelf(Vector(0.0, 0.0), 0.0);
    // Set beforehand, so that the check at the end proves addSeenObjects clears both flags rather
    // than leaving them alone.
    s.ballPosUpdated = true;
    s.ballVelUpdated = true;
    s.addSeenObjects({}, b, modelledBall(), modelledRelBall(), Ball());
    for (Ball const* x : {&s.ball, &s.relBall}) {
      EXPECT_EQ(x->pos, Vector(0.0, 0.0));
      EXPECT_EQ(x->vel, Vector(0.0, 0.0));
      // The model passed in is not carried over: the result has the current time 5 and zero
      // vectors. Reliability 0 marks these as placeholders, so the zero position must not be read
      // as a ball on the centre mark.
      EXPECT_EQ(x->posConf.time, 5);
      EXPECT_DOUBLE_EQ(x->posConf.deviation, 50.0);
      EXPECT_DOUBLE_EQ(x->posConf.reliability, 0.0);
      EXPECT_DOUBLE_EQ(x->velConf.deviation, conf->ball_speed_max);
      EXPECT_DOUBLE_EQ(x->velConf.reliability, 0.0);
    }
    EXPECT_FALSE(s.ballPosUpdated || s.ballVelUpdated);
  }
}

TEST_F(SituationSeeTest, BallOnTheOwnPositionKeepsTheModelledVelocity) {
  // Turning changes into a velocity needs the direction from the player to the ball, which does
  // not exist at distance 0. The case is reported on stderr and the modelled velocity is used.
  Situation s = seenWithSelf(Vector(0.0, 0.0), 0.0);
  std::string const err =
      stderrOf([&] { s.addSeenObjects({}, ball(0.0, 0.0, 1.0, 1.0), modelledBall(), modelledRelBall(), Ball()); });
  EXPECT_TRUE(contains(err, "function(addSeenObjects) : Ball.vel  vrx = ")) << err;
  EXPECT_TRUE(contains(err, "  ballDist = 0  ballPos = ")) << err;
  EXPECT_EQ(s.ball.vel, modelledBall().vel);
  EXPECT_EQ(s.relBall.vel, modelledBall().vel);
  EXPECT_DOUBLE_EQ(s.ball.velConf.reliability, 1.0);
  EXPECT_TRUE(s.ballVelUpdated);
}

TEST_F(SituationSeeTest, FarBallIsReportedAndUsed) {
  // The ball lands at x = 40 + 70 = 110, far outside the field. The inputs are written to stderr
  // for diagnosis, but the position is kept, not discarded.
  Situation s = seenWithSelf(Vector(40.0, 0.0), 0.0);
  std::string const err =
      stderrOf([&] { s.addSeenObjects({}, ball(70.0, 0.0), modelledBall(), modelledRelBall(), Ball()); });
  EXPECT_TRUE(contains(err, "function(addSeenObjects) : mySelfPos = cartesian: (40, 0) polar: (40, 0")) << err;
  EXPECT_TRUE(contains(err, "  sensedBallDist = 70  sensedBallDir = 0  mySelfFaceDir = 0\n")) << err;
  EXPECT_NEAR(s.ball.pos.x, 110.0, 1e-6);
}

// ------------------------------------------------------------------ players

TEST_F(SituationSeeTest, SeenPlayerDirectionsAndConfidences) {
  Situation s = seenWithSelf(Vector(1.0, 1.0), 90.0);
  // Directions of other players are worked out from the own face direction, so its reliability 0.8
  // has to show up again in their face and pointing confidences.
  s.players.front().faceDirConf = confidence(5, 0.25, 0.8);
  sensedPlayerStruct p = seenPlayer("Opp", 4, 10.0, 30.0);
  // Three different angles reveal a mix-up: subtracted from the own face direction 90 they give 60
  // for the body, 50 for the face and 40 for the arm.
  p.bodyDirection = 30.0;
  p.headDirection = 40.0;
  p.pointDirection = 50.0;
  p.tackle = true;
  p.goalie = true;
  sensedPlayerStruct bare = seenPlayer("", UNDEF_INT, UNDEF_DOUBLE, 10.0);
  // The nameless player comes first: behind the opponent it would count as one.
  s.addSeenObjects({bare, p}, sensedBallStruct(), Ball(), Ball(), Ball());
  std::vector<Player> seen = others(s);
  ASSERT_EQ(seen.size(), 2u);

  Player const& a = seen[1];
  EXPECT_EQ(a.id, OPPONENT_4);
  // Unlike the ball, a player gets no half-degree shift: 90 - 30 is exactly 60, which puts the
  // opponent at about (6, 9.66).
  EXPECT_NEAR(a.pos.x, 1.0 + 10.0 * std::cos(60.0 * kPi / 180.0), 1e-3);
  EXPECT_NEAR(a.pos.y, 1.0 + 10.0 * std::sin(60.0 * kPi / 180.0), 1e-3);
  EXPECT_NEAR(a.posConf.deviation, 0.55, 1e-9);
  EXPECT_TRUE(a.posSeen);
  EXPECT_DOUBLE_EQ(a.bodyDir, 60.0);
  EXPECT_DOUBLE_EQ(a.bodyDirConf.deviation, 0.5);
  EXPECT_DOUBLE_EQ(a.faceDir, 50.0);
  EXPECT_DOUBLE_EQ(a.faceDirConf.deviation, 0.75);
  EXPECT_DOUBLE_EQ(a.faceDirConf.reliability, 0.8);
  EXPECT_EQ(a.arm.mode, 0);
  EXPECT_DOUBLE_EQ(a.arm.direction, 40.0);
  EXPECT_EQ(a.arm.timer, 0);
  EXPECT_DOUBLE_EQ(a.pointToConf.reliability, 0.8);
  // Nothing seen tells an opponent's stamina, and its pointing arm is not read as a signal the way
  // a team mate's is. Full stamina is assumed, with reliability 0.
  EXPECT_DOUBLE_EQ(a.stamina, conf->stamina_max);
  EXPECT_DOUBLE_EQ(a.staminaConf.deviation, conf->stamina_max);
  EXPECT_DOUBLE_EQ(a.staminaConf.reliability, 0.0);
  // Seeing a tackle does not tell when it began, so the timer starts at the full number of cycles.
  EXPECT_EQ(a.tackleTimer, conf->tackle_cycles);
  EXPECT_TRUE(a.goalie);
  EXPECT_EQ(a.attentionId, UNDEF_PLAYER);
  EXPECT_DOUBLE_EQ(a.effort, conf->effort_max);
  EXPECT_DOUBLE_EQ(a.recovery, conf->recover_max);
  EXPECT_DOUBLE_EQ(a.numberConf.reliability, 1.0);
  EXPECT_DOUBLE_EQ(a.numberConf.deviation, 0.0);
  EXPECT_DOUBLE_EQ(a.teamConf.reliability, 1.0);

  // Without a distance no position can be computed. The player is still listed, with a zero
  // position of reliability 0, and a body direction deviation of 180 that leaves the whole circle
  // open.
  Player const& b = seen[0];
  EXPECT_EQ(b.id, UNDEF_PLAYER);
  EXPECT_EQ(b.pos, Vector(0.0, 0.0));
  EXPECT_DOUBLE_EQ(b.posConf.deviation, 50.0);
  EXPECT_DOUBLE_EQ(b.posConf.reliability, 0.0);
  EXPECT_FALSE(b.posSeen);
  EXPECT_DOUBLE_EQ(b.bodyDir, 0.0);
  EXPECT_DOUBLE_EQ(b.bodyDirConf.deviation, 180.0);
  EXPECT_DOUBLE_EQ(b.faceDirConf.reliability, 0.0);
  EXPECT_EQ(b.arm.mode, 2);
  EXPECT_EQ(b.arm.timer, conf->point_to_duration);
  EXPECT_EQ(b.tackleTimer, 0);
  EXPECT_DOUBLE_EQ(b.numberConf.deviation, 1.0);
  EXPECT_DOUBLE_EQ(b.numberConf.reliability, 0.0);
  EXPECT_DOUBLE_EQ(b.teamConf.reliability, 0.0);
}

TEST_F(SituationSeeTest, TeamMateStaminaFromPointing) {
  struct Case {
    // A team mate signals its stamina with its pointing arm. The own face is 0, so the global
    // direction is the negated one: -120 gives 120 and -300 gives 300. Global 120 and 179 are
    // recorded as 90 and mean 1350, while 180 and 300 are recorded as 270 and mean 1750. The
    // change therefore lies at 180, which belongs to the upper range.
    double pointDirection;   // seen, clockwise relative to the own face (0)
    double stamina;
    double recorded;
    double deviation;
  };
  Case const cases[] = {
      {-120.0, 1350.0, 90.0, 150.0},
      {-300.0, 1750.0, 270.0, 250.0},
      {-179.0, 1350.0, 90.0, 150.0},
      {180.0, 1750.0, 270.0, 250.0},
      {UNDEF_DOUBLE, 4000.0, 0.0, 2000.0},
  };
  for (Case const& c : cases) {
    Situation s = seenWithSelf(Vector(0.0, 0.0), 0.0);
    sensedPlayerStruct p = seenPlayer("Velmora", 5, 8.0, 0.0);
    p.pointDirection = c.pointDirection;
    s.addSeenObjects({p}, sensedBallStruct(), Ball(), Ball(), Ball());
    std::vector<Player> seen = others(s);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, TEAMMATE_5);
    EXPECT_DOUBLE_EQ(seen[0].stamina, c.stamina) << c.pointDirection;
    // The arm stores the value standing for the range, not the angle that was seen.
    EXPECT_DOUBLE_EQ(seen[0].arm.direction, c.recorded) << c.pointDirection;
    EXPECT_DOUBLE_EQ(seen[0].staminaConf.deviation, c.deviation);
    EXPECT_DOUBLE_EQ(seen[0].staminaConf.reliability, 1.0);
  }
}

TEST_F(SituationSeeTest, PlayerVelocityFromChanges) {
  // The seen players here are judged by the limits of type 0.
  double const vMax = vMaxOfTypeZero();
  double const speedMax = types->params[PlayerTypes::PLAYER_SPEED_MAX][0];
  struct Case {
    char const* name;
    double distChange;
    double dirChange;
    double speed;
    double deviation;
    double reliability;
    bool velSeen;
  };
  double const slow = 0.4;
  // Above the limit the speed is cut and the reliability is one over the excess, at most 1: an
  // excess of 2 gives 0.5, while 0.5 would give 2 and is held at 1. A velocity needs both changes.
  // With one of them missing it is zero with reliability 0, and its deviation comes from the
  // general values in conf, not from the type table.
  Case const cases[] = {
      {"Slow", slow, 0.0, slow, (2.2 / (slow * 5.0 / speedMax + 1.0) - 0.2) * slow, 1.0, true},
      {"HalfAboveLimit", vMax + 0.5, 0.0, vMax, 2.0 * vMax, 1.0, true},
      {"TwoAboveLimit", vMax + 2.0, 0.0, vMax, 2.0 * vMax, 0.5, true},
      {"DirectionChangeOnly", UNDEF_DOUBLE, 1.0, 0.0,
       (std::sqrt(2.0) * conf->player_rand + 1.0) * conf->player_decay * conf->player_speed_max, 0.0, false},
      {"DistanceChangeOnly", 0.3, UNDEF_DOUBLE, 0.0,
       (std::sqrt(2.0) * conf->player_rand + 1.0) * conf->player_decay * conf->player_speed_max, 0.0, false},
  };
  for (Case const& c : cases) {
    Situation s = seenWithSelf(Vector(0.0, 0.0), 0.0);
    sensedPlayerStruct p = seenPlayer("Opp", 1, 10.0, 0.0);
    p.distChange = c.distChange;
    p.dirChange = c.dirChange;
    s.addSeenObjects({p}, sensedBallStruct(), Ball(), Ball(), Ball());
    std::vector<Player> seen = others(s);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].vel.length(), c.speed, 1e-9) << c.name;
    // A zero vector has no meaningful angle, so the direction is checked for moving players alone.
    if (c.speed > 0.0) {
      EXPECT_NEAR(seen[0].vel.angle(), 0.0, 1e-9) << c.name;
    }
    EXPECT_NEAR(seen[0].velConf.deviation, c.deviation, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(seen[0].velConf.reliability, c.reliability) << c.name;
    EXPECT_EQ(seen[0].velSeen, c.velSeen) << c.name;
  }
}

TEST_F(SituationSeeTest, PlayerOnTheOwnPositionGetsNoVelocity) {
  // As with a ball at distance 0, the changes cannot be given a direction. The velocity stays
  // zero, although it counts as seen.
  Situation s = seenWithSelf(Vector(0.0, 0.0), 0.0);
  sensedPlayerStruct p = seenPlayer("Opp", 3, 0.0, 0.0);
  p.distChange = 0.5;
  p.dirChange = 2.0;
  std::string const err = stderrOf([&] { s.addSeenObjects({p}, sensedBallStruct(), Ball(), Ball(), Ball()); });
  EXPECT_TRUE(contains(err, "function(addSeenObjects) : Situation::addSeenObjects --> Player[id=2].vel  vrx = "))
      << err;
  std::vector<Player> seen = others(s);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].vel, Vector(0.0, 0.0));
  EXPECT_TRUE(seen[0].velSeen);
}

TEST_F(SituationSeeTest, NumbersThatNameNoPlayerGiveUnknownIds) {
  struct Case {
    char const* team;
    int unum;
    PLAYER_ID id;
  };
  // Numbers outside 1 to 11 cannot become an id, and neither can 2, the observer's own number,
  // since the observer does not see itself. The two cases with 11 check that the upper end of the
  // range is still accepted.
  Case const cases[] = {{"Velmora", 12, UNKNOWN_TEAMMATE}, {"Opp", 0, UNKNOWN_OPPONENT},
                        {"Opp", -2147483647, UNKNOWN_OPPONENT}, {"Velmora", 2, UNKNOWN_TEAMMATE},
                        {"Velmora", 11, TEAMMATE_11}, {"Opp", 11, OPPONENT_11}};
  for (Case const& c : cases) {
    Situation s = seenWithSelf(Vector(0.0, 0.0), 0.0);
    std::string const err = stderrOf(
        [&] { s.addSeenObjects({seenPlayer(c.team, c.unum, 12.0, 5.0)}, sensedBallStruct(), Ball(), Ball(), Ball()); });
    EXPECT_EQ(err, "");
    std::vector<Player> seen = others(s);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, c.id) << c.team << " " << c.unum;
    // An unusable number leaves the team name valid, so the two confidences part: the team stays
    // at 1 while the number drops to 0.
    bool const known = c.id != UNKNOWN_TEAMMATE && c.id != UNKNOWN_OPPONENT;
    EXPECT_DOUBLE_EQ(seen[0].numberConf.reliability, known ? 1.0 : 0.0) << c.unum;
    EXPECT_DOUBLE_EQ(seen[0].teamConf.reliability, 1.0);
  }
}

// ------------------------------------------------------------------ matching

// Team mates 1, 3, 4, 5 and 8 have left the field and the coach has named those still
// there. Seen all at once and nameless, every player keeps the id the coach gave it.
TEST_F(SituationSeeTest, AllSeenAfterTeamMatesLeftKeepTheirIds) {
  // Six own players, the observer included, and eleven opponents make 17. The remaining numbers
  // have gaps, so counting from 1 to 6 would give wrong ids.
  conf->numberOfOwnPlayers = 6;
  conf->maxPlayerCount = 17;
  conf->ownNumbersOnField = {2, 6, 7, 9, 10, 11};
  Vector const me(-9.0, -15.0);
  // In listing order: team mates 6, 7, 9, 10 and 11, then opponents 1 to 11.
  std::vector<PLAYER_ID> const ids = {TEAMMATE_6, TEAMMATE_7, TEAMMATE_9, TEAMMATE_10, TEAMMATE_11, OPPONENT_1,
                                      OPPONENT_2, OPPONENT_3, OPPONENT_4, OPPONENT_5, OPPONENT_6, OPPONENT_7,
                                      OPPONENT_8, OPPONENT_9, OPPONENT_10, OPPONENT_11};
  std::vector<Vector> const at = {{6.0, -12.0}, {22.0, -27.0}, {15.0, -6.0}, {22.0, -18.0}, {26.0, 0.0}, {50.0, -4.0},
                                  {26.0, -5.0}, {28.0, -16.0}, {24.0, 7.0},  {28.0, -26.0}, {23.0, -13.0}, {16.0, 0.0},
                                  {20.0, -21.0}, {3.0, 16.0},  {3.0, -30.0}, {4.0, -10.0}};
  Situation modelled(5, 5, PLAY_ON);
  modelled.players.push_back(self(me, 0.0));
  // Each modelled player is about 0.71 m away from where it will be seen. That is close enough to
  // match, yet far enough for the tolerance of 0.01 below to prove that the seen position was
  // taken over.
  for (std::size_t k = 0; k < ids.size(); ++k) modelled.players.push_back(player(ids[k], at[k] + Vector(0.5, 0.5)));

  Situation seen = seenWithSelf(me, 0.0);
  std::vector<sensedPlayerStruct> listing;
  for (Vector const& pos : at) {
    Vector const offset = pos - me;
    // Sensed directions run clockwise and vector angles counter-clockwise, hence the minus sign.
    listing.push_back(seenPlayer("", UNDEF_INT, offset.length(), -offset.angle(Vector::DEGREES)));
  }
  seen.addSeenObjects(listing, sensedBallStruct(), Ball(), Ball(), Ball());
  EXPECT_EQ(stderrOf([&] { modelled.merge(seen); }), "");

  ASSERT_EQ(modelled.players.size(), ids.size() + 1);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    // Ids are checked through positions: had two players been swapped, each would stand metres
    // away from its expected place.
    Player const& p = modelled.playerWithId(ids[k]);
    EXPECT_NEAR(p.pos.x, at[k].x, 0.01) << ids[k];
    EXPECT_NEAR(p.pos.y, at[k].y, 0.01) << ids[k];
  }
}

TEST_F(SituationSeeTest, PlayerMatchingWidensItsTolerance) {
  // Rows are seen players and columns modelled ones. The search repeats with a growing distance
  // limit and stops at the first limit where each row gets a column of its own. The result counts
  // from 1: entry i holds the column for row i, 0 means no partner, and entry 0 is set to 0.
  struct Case {
    char const* name;
    std::vector<Vector> rows;
    std::vector<Vector> columns;
    bool result;
    std::vector<int> match;
  };
  // A failed search still reports the pairs it found, as {0, 1, 0} for two rows and one column
  // shows. No rows at all count as a complete matching.
  Case const cases[] = {
      // 3 m with deviation 0.5: not within 2.5 m, within 5.5 m.
      {"ThreeMetres", {Vector(0.0, 0.0)}, {Vector(3.0, 0.0)}, true, {0, 1}},
      {"FarButBelowBound", {Vector(0.0, 0.0)}, {Vector(150.0, 0.0)}, true, {0, 1}},
      {"BeyondTheBound", {Vector(-100.0, 0.0)}, {Vector(150.0, 0.0)}, false, {0, 0}},
      // Within 5.5 m only (1,1) and (2,2) make a complete matching (10.4 m in total); the
      // pairs (1,2) and (2,1) are shorter together (6.1 m) but 6 m is beyond that try.
      {"FirstCompleteTryWins",
       {Vector(-5.2, 0.0), Vector(0.1, 0.0)},
       {Vector(0.0, 0.0), Vector(-1.704717, 4.876823)},
       true,
       {0, 1, 2}},
      {"NearestFirst",
       {Vector(0.0, 0.0), Vector(20.0, 0.0)},
       {Vector(21.0, 0.0), Vector(1.0, 0.0)},
       true,
       {0, 2, 1}},
      {"MoreRowsThanColumns", {Vector(0.0, 0.0), Vector(40.0, 0.0)}, {Vector(1.0, 0.0)}, false, {0, 1, 0}},
      {"NoRows", {}, {Vector(1.0, 0.0)}, true, {0}},
  };
  for (Case const& c : cases) {
    Situation::PlayerList seen, modelled;
    std::vector<Situation::PlayerList::iterator> rows, columns;
    // The iterators are kept while the list grows, so this relies on PlayerList leaving them valid
    // on insertion.
    for (Vector const& v : c.rows) rows.push_back(seen.insert(seen.end(), player(UNKNOWN_OPPONENT, v)));
    for (Vector const& v : c.columns) {
      Player p = player(OPPONENT_3, v);
      p.posConf.deviation = 0.5;
      columns.push_back(modelled.insert(modelled.end(), p));
    }
    Situation s(0, 0, PLAY_ON);
    // The filler -7 is no possible result, so an entry the function fails to write is noticed.
    std::vector<int> match(c.rows.size() + 1, -7);
    EXPECT_EQ(s.calculatePlayerMatching(rows, columns, match.data()), c.result) << c.name;
    EXPECT_EQ(match, c.match) << c.name;
    // Matching is a query and must not count as a change of the situation.
    EXPECT_EQ(s.changeCounter, 0) << c.name;
  }
}

TEST_F(SituationSeeTest, MatchingTreatsUndefinedPositionsAsTooFar) {
  Situation::PlayerList seen, modelled;
  // The undefined row is tried against an undefined and a defined column. Neither may match; in
  // particular, two undefined positions must not pass for equal ones.
  std::vector<Situation::PlayerList::iterator> rows{seen.insert(seen.end(), player(UNKNOWN_OPPONENT, Vector()))};
  std::vector<Situation::PlayerList::iterator> columns{
      modelled.insert(modelled.end(), player(OPPONENT_3, Vector())),
      modelled.insert(modelled.end(), player(OPPONENT_4, Vector(2.0, 2.0)))};
  Situation s(0, 0, PLAY_ON);
  int match[2] = {-1, -1};
  EXPECT_FALSE(s.calculatePlayerMatching(rows, columns, match));
  EXPECT_EQ(match[1], 0);
}

// ------------------------------------------------------------------ velocity from displacement

TEST_F(SituationSeeTest, VelocityFromDisplacement) {
  // With a top speed of 1.2, the sum at the end of this test allows 1.783 m for one cycle. A
  // displacement of 5 m is therefore rejected as implausible.
  types->maxVel[0] = 1.2;
  double const decay = types->params[PlayerTypes::PLAYER_DECAY][0];
  struct Case {
    char const* name;
    PLAYER_ID id;
    Vector now;
    Vector before;
    int beforeTime;
    bool velSeen;
    bool changed;
    Vector vel;
  };
  // The estimate is displacement per cycle times decay, so 1 m in one cycle and 2 m in two give
  // the same speed. It is skipped if the velocity was already seen, if the number is unknown and
  // so the earlier player cannot be identified, or if the player is too far away, as at 3.5 m.
  Case const cases[] = {
      {"OneMetreInOneCycle", OPPONENT_5, Vector(2.0, 0.0), Vector(1.0, 0.0), 9, false, true, Vector(decay, 0.0)},
      {"TwoMetresInTwoCycles", TEAMMATE_4, Vector(0.0, 2.0), Vector(0.0, 0.0), 8, false, true,
       Vector(0.0, decay)},
      {"FiveMetresInOneCycle", OPPONENT_5, Vector(2.0, 0.0), Vector(-3.0, 0.0), 9, false, false, Vector()},
      {"VelocitySeen", OPPONENT_5, Vector(2.0, 0.0), Vector(1.0, 0.0), 9, true, false, Vector()},
      {"BeyondVisibleDistance", OPPONENT_5, Vector(3.5, 0.0), Vector(3.0, 0.0), 9, false, false, Vector()},
      {"NumberUnknown", UNKNOWN_OPPONENT, Vector(2.0, 0.0), Vector(1.0, 0.0), 9, false, false, Vector()},
  };
  for (Case const& c : cases) {
    Situation now(10, 10, PLAY_ON);
    now.players.push_back(self(Vector(0.0, 0.0), 0.0));
    Player p = player(c.id, c.now);
    p.posSeen = true;
    p.velSeen = c.velSeen;
    // These values cannot result from the estimate, so they show whether the player was left
    // untouched.
    p.vel = Vector(0.7, 0.7);
    p.bodyDir = 123.0;
    now.players.push_back(p);
    Situation previous(9, 9, PLAY_ON);
    Player q = player(c.id, c.before);
    // Elapsed cycles are counted from the time of the position, not of the situation: previous is
    // always at time 9, but a position from time 8 makes it two cycles.
    q.posConf.time = c.beforeTime;
    previous.players.push_back(q);
    int const counter = now.changeCounter;

    now.estimatePlayerVel(previous);
    Player const& after = now.players.back();
    if (c.changed) {
      EXPECT_NEAR(after.vel.x, c.vel.x, 1e-6) << c.name;
      EXPECT_NEAR(after.vel.y, c.vel.y, 1e-6) << c.name;
      // The body is assumed to point along the estimated movement.
      EXPECT_NEAR(after.bodyDir, c.vel.angle(), 1e-9) << c.name;
    } else {
      EXPECT_EQ(after.vel, Vector(0.7, 0.7)) << c.name;
      EXPECT_DOUBLE_EQ(after.bodyDir, 123.0) << c.name;
    }
    EXPECT_EQ(now.changeCounter, counter) << c.name;
    EXPECT_EQ(now.players.front().vel, Vector(0.0, 0.0)) << c.name;
  }
  // The worked numbers: 1.2 + 5 / 15 + 0.25 < 5.
  EXPECT_LT(1.2 + 5.0 / 15.0 + 0.25, 5.0);
}

// ------------------------------------------------------------------ recorded see message

class RecordedSeeTest : public SeeTestBase {
protected:
  void SetUp() override {
    SeeTestBase::SetUp();
    FixtureFile const file = FixtureFile::read(fixturePath("normal/player-field.txt"));
    for (std::string const& text : file.fromServer()) {
      // Searching backwards from index 0 and comparing with 0 is a prefix test. The empty() checks
      // keep the first message of each kind.
      if (serverParam.empty() && text.rfind("(server_param ", 0) == 0) serverParam = text;
      if (see.empty() && text.rfind("(see 0 ", 0) == 0) see = text;
    }
    // A fatal failure in SetUp keeps the test body from running, so an incomplete recording stops
    // here instead of causing misleading errors later.
    ASSERT_FALSE(serverParam.empty());
    ASSERT_FALSE(see.empty());
    // The recorded parameters are parsed before the player types and the field are initialised.
    conf->parseServerParameters(serverParam);
    types->init();
    Field::init();
  }

  std::string serverParam;
  std::string see;
};

TEST_F(RecordedSeeTest, FirstSeeBecomesASeenSituationAndMerges) {
  // Sensors needs a link to be constructed; the message itself is handed over as text below.
  ServerCommunicator link("127.0.0.1", 9);
  Sensors sensors(link);
  // An ASSERT inside this lambda leaves the lambda and not the test, so the check of the captured
  // output at the end still runs.
  std::string const err = stderrOf([&] {
    sensors.parseSensoryData(see);

    // The simulated position is deliberately wrong: the expected (-10, 5) can then come from
    // nothing but the flags and lines in the message.
    Player me = player(kMe, Vector(0.0, 0.0));
    me.faceDir = 0.0;
    me.bodyDir = 0.0;
    Situation seen(0, 0, BEFORE_KICK_OFF);
    seen.modelOfSelf(me, sensors.seenFlags, sensors.seenLines);
    seen.addSeenObjects(sensors.seenPlayers, sensors.seenBall, Ball(), Ball(), Ball());

    ASSERT_EQ(seen.players.size(), 2u);
    Player const& own = seen.players.front();
    EXPECT_EQ(own.id, kMe);
    EXPECT_LT(own.pos.distanceTo(Vector(-10.0, 5.0)), 0.3) << own.pos;
    EXPECT_DOUBLE_EQ(own.faceDir, 360.0);
    EXPECT_EQ(own.faceDirConf.time, 0);
    EXPECT_DOUBLE_EQ(own.faceDirConf.deviation, 0.5);
    EXPECT_DOUBLE_EQ(own.faceDirConf.reliability, 1.0);
    EXPECT_DOUBLE_EQ(own.bodyDir, 360.0);

    EXPECT_LT(seen.ball.pos.distanceTo(Vector(0.0, 0.0)), 0.5) << seen.ball.pos;
    EXPECT_EQ(seen.ball.posConf.time, 0);
    // The ball is hypot(10, 5) = 11.18 m away, and 0.05 * 11.18 + 0.05 = 0.609.
    EXPECT_NEAR(seen.ball.posConf.deviation, 0.6, 0.02);
    EXPECT_DOUBLE_EQ(seen.ball.posConf.reliability, 1.0);
    EXPECT_NEAR(seen.ball.vel.length(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(seen.ball.velConf.reliability, 1.0);
    EXPECT_TRUE(seen.ballPosUpdated);
    EXPECT_TRUE(seen.ballVelUpdated);

    Player const& opp = seen.players.back();
    EXPECT_EQ(opp.id, OPPONENT_1);
    EXPECT_LT(opp.pos.distanceTo(Vector(10.0, 5.0)), 0.5) << opp.pos;
    for (confidence const& c : {opp.numberConf, opp.teamConf}) {
      EXPECT_EQ(c.time, 0);
      EXPECT_DOUBLE_EQ(c.deviation, 0.0);
      EXPECT_DOUBLE_EQ(c.reliability, 1.0);
    }
    EXPECT_NEAR(opp.vel.length(), 0.0, 1e-12);
    EXPECT_TRUE(opp.velSeen);

    Situation modelled(0, 0, BEFORE_KICK_OFF);
    modelled.players.push_back(player(kMe, Vector(0.0, 0.0)));
    // This player stands 1.41 m from where opponent 1 is seen. The merge has to recognise it and
    // give it the number, not add a third player.
    Player unknown = player(UNKNOWN_OPPONENT, Vector(9.0, 4.0));
    unknown.numberConf = confidence(0, 1.0, 0.0);
    modelled.players.push_back(unknown);
    modelled.merge(seen);

    ASSERT_EQ(modelled.players.size(), 2u);
    EXPECT_EQ(modelled.players.front().id, kMe);
    EXPECT_LT(modelled.players.front().pos.distanceTo(Vector(-10.0, 5.0)), 0.3);
    EXPECT_EQ(modelled.players.back().id, OPPONENT_1);
    EXPECT_LT(modelled.players.back().pos.distanceTo(Vector(10.0, 5.0)), 0.5);
    EXPECT_EQ(modelled.ball.pos, seen.ball.pos);
    EXPECT_TRUE(modelled.ballPosUpdated && modelled.seeIntegrated);
  });
  // The whole chain has to stay silent.
  EXPECT_EQ(err, "");
}

}  // namespace
