/*
 * Checks how trackBall() turns a freshly seen ball into the filtered one, working in place on the
 * situation handed to it. The tests write the modelled ball into the newest history entry, mark
 * older entries as references where needed, build a seen situation for the same cycle and read
 * position, velocity and confidences back. The position is blended with the prediction; the
 * velocity is estimated from the displacement since a reference or, when it was seen, kept or
 * averaged with the modelled one. initModel() has to run before history entries are touched.
 */
#include "WorldModelTestSupport.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The ball filter of the see integration, on a seen situation built by hand.
class BallTrackingTest : public WorldModelTestBase {
protected:
  void SetUp() override {
    WorldModelTestBase::SetUp();
    initModel();
  }

  // The history entry `back` steps before the newest one.
  Situation& entry(int back) { return *std::prev(model->history.end(), back + 1); }

  // A seen situation of the newest cycle: the own player at kSelf, the ball seen at
  // pos (reliability 0.8) with velocity vel (confidence {5, 0.1, 0.2}).
  Situation seen(Vector const& pos, Vector const& vel, bool velSeen, Vector const& correction = Vector(0.0, 0.0)) {
    // Step and time come from the newest entry, so the number of cycles back to a reference
    // depends on which entry is marked, unless a test shifts simStep afterwards.
    Situation const& last = model->situation(0);
    Situation s(last.simStep, last.time, PLAY_ON);
    s.setPlayer(player(kMe, kSelf));
    // The times 7 and 5 differ, so a test can tell an untouched confidence from a replaced one.
    s.setBall(Ball(pos, vel, confidence(7, 0.2, 0.8), confidence(5, 0.1, 0.2)));
    s.ballPosUpdated = true;
    s.ballVelUpdated = velSeen;
    s.selfCorrection = correction;
    return s;
  }

  void modelBall(Vector const& pos, Vector const& vel = Vector(0.0, 0.0)) { newest().setBall(ball(pos, vel)); }

  // Away from the origin, so a length or direction taken from the field centre instead of the
  // player gives other numbers.
  Vector const kSelf = Vector(5.0, -3.0);
};

// The prediction is first clamped to a band around the seen ball, then counts three times against
// once for the seen position. Predicted at 17 m and seen at 20 m, it is raised to 20 - 1.05 =
// 18.95, and the blend is (56.85 + 20) / 4 = 19.2125 m. Without a modelled ball the seen position
// stands.
TEST_F(BallTrackingTest, PositionBlendsTheClampedPrediction) {
  double const seenDir = 40.0;
  auto at = [&](double length, double dir) { return kSelf + polar(length, dir); };
  struct Case {
    char const* name;
    Vector modelled;     // the newest situation's ball
    Vector correction;   // the seen situation's self-correction
    Vector expected;
  };
  std::vector<Case> const cases = {
      // Band C = 0.05 * 20 + 0.05 = 1.05: 23 m is clamped to 21.05, (3 * 21.05 + 20) / 4.
      {"predicted farther", at(23.0, seenDir), Vector(0.0, 0.0), at(20.7875, seenDir)},
      {"predicted nearer", at(17.0, seenDir), Vector(0.0, 0.0), at((3.0 * 18.95 + 20.0) / 4.0, seenDir)},
      {"prediction moves with the self-correction", at(23.0, seenDir) - Vector(0.3, -0.4), Vector(0.3, -0.4),
       at(20.7875, seenDir)},
      // Directions: the prediction is clamped to within half a degree of the seen direction.
      {"predicted 2 degrees left", at(20.0, seenDir + 2.0), Vector(0.0, 0.0),
       (at(20.0, seenDir + 0.5) * 3.0 + at(20.0, seenDir)) / 4.0},
      {"predicted 2 degrees right", at(20.0, seenDir - 2.0), Vector(0.0, 0.0),
       (at(20.0, seenDir - 0.5) * 3.0 + at(20.0, seenDir)) / 4.0},
      {"prediction inside the band", at(20.5, seenDir + 0.3), Vector(0.0, 0.0),
       (at(20.5, seenDir + 0.3) * 3.0 + at(20.0, seenDir)) / 4.0},
      {"no modelled ball", Vector(), Vector(0.0, 0.0), at(20.0, seenDir)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    modelBall(c.modelled);
    Situation s = seen(at(20.0, seenDir), Vector(0.0, 0.0), true, c.correction);
    // Copied before the call, because trackBall() writes into s.
    Ball const relative = s.relBall;
    EXPECT_EQ(stderrOf([&] { model->trackBall(s); }), "");
    EXPECT_NEAR(s.ball.pos.x, c.expected.x, 2e-3);
    EXPECT_NEAR(s.ball.pos.y, c.expected.y, 2e-3);
    EXPECT_EQ(s.ball.posConf.time, 7);
    EXPECT_EQ(s.ball.posConf.reliability, 0.8);
    // The relative ball is left alone.
    EXPECT_EQ(s.relBall.pos, relative.pos);
  }
}

// The ball slows by the decay after each move, so with velocity v now, the last move was v /
// decay, the one before v / decay^2. A reference three entries back gives k = 4 and three such
// moves: 1.0638 + 1.1317 + 1.2040 = 3.3995 at decay 0.94. The estimate is the displacement divided
// by that sum.
TEST_F(BallTrackingTest, VelocityFromTheDisplacementSinceTheReference) {
  double const decay = 0.94;
  // An estimate of 3.1 is cut back to this along its own direction; one of 3.5 is dropped, and the
  // seen ball keeps its own velocity.
  double const limit = 0.94 * 3.0 * (1.0 + std::sqrt(2.0) * 0.05);   // 3.0194...
  double const sum4 = 1 / decay + 1 / (decay * decay) + 1 / (decay * decay * decay);
  Vector const own(0.2, 0.0);   // the seen ball's own velocity
  struct Case {
    char const* name;
    double ballDecay;
    int referenceBack;   // entry with see information, 0 for none
    // With the reference three entries back, -3 turns k = 4 into 1 and -10 turns it into -6;
    // neither leaves a move to divide the displacement by.
    int stepShift;       // added to the seen situation's sim step
    Vector moved;        // displacement since the reference
    Vector velocity;     // expected
    bool confidenceRaised;
  };
  std::vector<Case> const cases = {
      {"k = 4", decay, 3, 0, Vector(1.0, 0.5) * sum4, Vector(1.0, 0.5), true},
      {"k = 2", decay, 1, 0, Vector(0.5, -0.5) / decay, Vector(0.5, -0.5), true},
      {"estimate cut to the limit", decay, 3, 0, polar(3.1, 30.0) * sum4, polar(limit, 30.0), false},
      {"estimate of 3.5 ignored", decay, 3, 0, polar(3.5, 30.0) * sum4, own, false},
      {"no reference", decay, 0, 0, Vector(1.0, 0.5), own, false},
      {"k = 1", decay, 3, -3, Vector(1.0, 0.5), own, false},
      {"k below 1", decay, 3, -10, Vector(1.0, 0.5), own, false},
      {"ball_decay 1", 1.0, 3, 0, Vector(0.9, 0.3) * 3.0, Vector(0.9, 0.3), true},
      {"ball_decay 0", 0.0, 3, 0, Vector(1.0, 0.5), own, false},
      {"ball_decay below 0", -0.5, 3, 0, Vector(1.0, 0.5), own, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model for each case, since an entry marked as reference would otherwise still be found
    // by the "no reference" case.
    model = std::make_unique<WorldModel>();
    initModel();
    conf->ball_decay = c.ballDecay;
    Vector const correction(0.1, 0.2);
    Vector const origin(10.0, 10.0);
    if (c.referenceBack > 0) {
      Situation& reference = entry(c.referenceBack);
      reference.seeIntegrated = true;
      reference.time = 9;
      reference.setBall(ball(origin, Vector(0.0, 0.0)));
    }
    // The correction is added on top of the displacement: the reference ball has to be shifted by
    // it before the two positions are compared, or the velocity comes out too large.
    Vector const seenPos = origin + correction + c.moved;
    modelBall(seenPos);
    Situation s = seen(seenPos, own, false, correction);
    s.simStep += c.stepShift;
    EXPECT_EQ(stderrOf([&] { model->trackBall(s); }), "");
    // Put back before the ASSERTs, which leave the test at once when they fail and would carry a
    // decay of 0 or -0.5 along.
    conf->ball_decay = decay;
    ASSERT_TRUE(std::isfinite(s.ball.vel.x) && std::isfinite(s.ball.vel.y));
    ASSERT_TRUE(std::isfinite(s.ball.pos.x) && std::isfinite(s.ball.pos.y));
    EXPECT_NEAR(s.ball.vel.x, c.velocity.x, 2e-3);
    EXPECT_NEAR(s.ball.vel.y, c.velocity.y, 2e-3);
    if (c.confidenceRaised) {
      // 9 is the time set on the reference. The reliability shrinks by 0.9 for each entry back:
      // 0.72 for one, 0.5832 for three. An estimate cut to the limit leaves the seen confidence as
      // it was.
      EXPECT_EQ(s.ball.velConf.time, 9);
      EXPECT_NEAR(s.ball.velConf.reliability, 0.8 * std::pow(0.9, c.referenceBack), 1e-12);
    } else {
      EXPECT_EQ(s.ball.velConf.time, 5);
      EXPECT_EQ(s.ball.velConf.reliability, 0.2);
    }
  }
}

TEST_F(BallTrackingTest, TheLatestSituationWithBallInformationIsTheReference) {
  // Entries 2 and 5 back carry ball information; the nearer one counts.
  entry(5).ballPosUpdated = true;
  entry(5).setBall(ball(Vector(0.0, 0.0), Vector(0.0, 0.0)));
  entry(2).ballPosUpdated = true;
  entry(2).setBall(ball(Vector(1.0, 0.0), Vector(0.0, 0.0)));
  // The newest entry itself never counts.
  newest().seeIntegrated = true;
  // Two entries back means k = 3, so two moves. Measured from the entry five back instead, the
  // displacement of 1.878 over five moves would give about 0.31 rather than 0.4.
  Vector const seenPos = Vector(1.0, 0.0) + Vector(0.4, 0.0) * (1 / 0.94 + 1 / (0.94 * 0.94));
  modelBall(seenPos);
  Situation s = seen(seenPos, Vector(0.0, 0.0), false);
  model->trackBall(s);
  EXPECT_NEAR(s.ball.vel.x, 0.4, 1e-9);
  EXPECT_NEAR(s.ball.vel.y, 0.0, 1e-9);
}

// The mean with the modelled velocity is taken only for a far ball, and there if it is slow, even
// at 0.8 from the modelled velocity, or if both velocities are close. Otherwise the seen velocity
// stays.
TEST_F(BallTrackingTest, SeenVelocity) {
  struct Case {
    char const* name;
    double distance;
    Vector seenVel;
    Vector modelVel;
    Vector expected;
  };
  std::vector<Case> const cases = {
      {"near: kept", 8.0, Vector(0.2, 0.0), Vector(1.0, 0.0), Vector(0.2, 0.0)},
      {"far and slow: mean", 15.0, Vector(0.2, 0.0), Vector(1.0, 0.0), Vector(0.6, 0.0)},
      {"far and similar: mean", 15.0, Vector(1.0, 0.2), Vector(1.1, 0.0), Vector(1.05, 0.1)},
      {"far and different: kept", 15.0, Vector(2.0, 0.0), Vector(1.0, 0.0), Vector(2.0, 0.0)},
      {"far, no modelled velocity: kept", 15.0, Vector(0.2, 0.0), Vector(), Vector(0.2, 0.0)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // A reference exists, but a seen velocity is not estimated.
    entry(3).seeIntegrated = true;
    Vector const pos = kSelf + Vector(c.distance, 0.0);
    modelBall(pos, c.modelVel);
    Situation s = seen(pos, c.seenVel, true);
    model->trackBall(s);
    EXPECT_NEAR(s.ball.vel.x, c.expected.x, 1e-9);
    EXPECT_NEAR(s.ball.vel.y, c.expected.y, 1e-9);
    // Averaging does not touch the confidence.
    EXPECT_EQ(s.ball.velConf.time, 5);
    EXPECT_EQ(s.ball.velConf.reliability, 0.2);
  }
}

}  // namespace
