/*
 * Checks how VectorTarget::adjustTarget moves a target point during the opponents' restarts. The
 * steps seen here are pulling the point back to a line, pushing it out to a minimum distance from
 * the ball, and steering round the ball by a tangent point when it blocks the way. The fixture
 * puts fixed values into the shared Configuration and restores them afterwards; each test builds a
 * Situation from play mode, ball and own position and passes a target through adjust(). Expected
 * points come from the fixed geometry helpers or from literal numbers.
 */
#include "formation/VectorTarget.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/FormationTestSupport.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

PLAYER_ID const ME = TEAMMATE_7;
double const PI = 3.141592653589793;
// Serves as the configured margin. The tests expect a minimum distance of R + 1.0 = 10.15 from the
// ball, while the detour uses a circle of R + 0.3 = 9.45.
double const R = 9.15;

double radians(double degrees) { return degrees * PI / 180.0; }
double degrees(double radians) { return radians * 180.0 / PI; }

class TargetAdjustmentTest : public ::testing::Test {
protected:
  void SetUp() override {
    useTestPlayerNumber();
    Math::instance();
    conf = Configuration::instance();
    // Configuration is a shared instance, so the old values must be read before the next lines
    // overwrite them; otherwise TearDown would hand the test values on to later tests.
    saved = {conf->myId, conf->playingSide, conf->offside_kick_margin};
    conf->myId = ME;
    conf->playingSide = 0;
    conf->offside_kick_margin = R;
  }
  void TearDown() override {
    conf->myId = saved.myId;
    conf->playingSide = saved.side;
    conf->offside_kick_margin = saved.margin;
  }

  static Player player(PLAYER_ID id, Vector const& pos) {
    confidence const sure(10, 0.1, 1.0);
    return Player(id, pos, Vector(0, 0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                  VIEW_HIGH, 8000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure,
                  sure, true, true);
  }

  // The initiative follows from the mode and the own side (left).
  static Situation situation(PLAY_MODE mode, Vector const& ball, Vector const& me) {
    // The time 10 matches the time in the confidences of the player and the ball, so both count as
    // seen in the current cycle.
    Situation s(10, 10, mode);
    s.setPlayer(player(ME, me));
    s.setBall(Ball(ball, Vector(0, 0), confidence(10, 0.1, 1.0), confidence(10, 0.1, 1.0)));
    return s;
  }

  Vector adjust(Vector const& target, Situation const& s) {
    // The target id plays no part in the expected values, since the point to adjust is passed in
    // directly.
    VectorTarget const t(pool, shippedFormation(), VectorTargetId::HOME_POSITION);
    return t.adjustTarget(target, s);
  }

  AnalyzerPool pool;
  Configuration* conf = nullptr;
  struct {
    PLAYER_ID myId;
    int side;
    double margin;
  } saved{};
};

// The point where the tangent from `me` touches the circle of R + 0.3 around the ball.
Vector tangentPoint(Vector const& me, Vector const& ball, double sideSign) {
  Vector const dB = ball - me;
  double const distance = dB.length();
  // Half the angle under which the circle is seen from `me`. From 20 m, asin(9.45 / 20) is about
  // 28.2 degrees, and the tangent is 20 * cos(28.2) = 17.6 m long. Closer than 9.45 m the asin has
  // no value, so callers must start outside the circle. A sideSign of 1 turns anticlockwise, which
  // is towards larger y when looking along x.
  double const beta = degrees(std::asin((R + 0.3) / distance));
  double const direction = degrees(std::atan2(dB.y, dB.x)) + sideSign * beta;
  double const length = distance * std::cos(radians(beta));
  return Vector(me.x + length * std::cos(radians(direction)),
                me.y + length * std::sin(radians(direction)));
}

// The point where the line from `me` through `target` meets x = lineX.
Vector ontoLine(Vector const& me, Vector const& target, double lineX) {
  // From (20, 0) through (40, 10) the slope is 0.5, so the line x = 35.5 is met at y = 15.5 * 0.5
  // = 7.75. The target must not share its x with `me`, and lineX is larger than me.x in the cases
  // below.
  double const slope = (target.y - me.y) / (target.x - me.x);
  return Vector(lineX, me.y + std::fabs(lineX - me.x) * slope);
}

TEST_F(TargetAdjustmentTest, EachStepOnThePointThePreviousOneLeft) {
  Vector const ball(0, 0);
  Vector const chainedBall(40, -5);
  // The target (40, 0) is first pulled back to (35.5, 0). That point is 6.73 m from the ball at
  // (40, -5) and is then pushed out to 10.15 m, to about (33.21, 2.54). Taking the distance first
  // would end at (35.5, 3.99) instead, so the case fixes the order of the steps.
  Vector const afterGoalLine(35.5, 0);
  Vector const chainedAway = afterGoalLine - chainedBall;
  Vector const chained = chainedBall + chainedAway * ((R + 1.0) / chainedAway.length());
  struct Case {
    std::string what;
    PLAY_MODE mode;
    Vector ball;
    Vector me;
    Vector target;
    Vector expected;
  };
  Case const cases[] = {
      {"own free kick", FREE_KICK_L, ball, Vector(-20, 0), Vector(-5, 0), Vector(-5, 0)},
      {"play on", PLAY_ON, ball, Vector(-20, 0), Vector(-5, 0), Vector(-5, 0)},
      {"opponents' indirect free kick", INDIRECT_FREE_KICK_R, ball, Vector(-20, 0), Vector(-5, 0),
       Vector(-5, 0)},
      {"opponents' goalie catch", GOALIE_CATCH_BALL_R, ball, Vector(-20, 0), Vector(-5, 0),
       Vector(-5, 0)},
      {"opponents' free kick, 5 m on my side", FREE_KICK_R, ball, Vector(-20, 0), Vector(-5, 0),
       Vector(-10.15, 0)},
      {"opponents' free kick, far enough", FREE_KICK_R, ball, Vector(-20, 0), Vector(-12, 3),
       Vector(-12, 3)},
      {"opponents' goal kick beyond 35.5", GOAL_KICK_R, Vector(47, -9), Vector(20, 0),
       Vector(40, 10), ontoLine(Vector(20, 0), Vector(40, 10), 35.5)},
      {"opponents' goal kick at 35.5", GOAL_KICK_R, Vector(47, -9), Vector(20, 0), Vector(35.5, 5),
       Vector(35.5, 5)},
      {"offside, in front of the ball line", OFFSIDE_L, Vector(10, 0), Vector(0, 30),
       Vector(9.5, 20), ontoLine(Vector(0, 30), Vector(9.5, 20), 9.0)},
      {"offside, on the ball line", OFFSIDE_L, Vector(10, 0), Vector(0, 30), Vector(9, 20),
       Vector(9, 20)},
      {"goal kick line, then the distance", GOAL_KICK_R, chainedBall, Vector(20, 0), Vector(40, 0),
       chained},
      {"straight behind the ball", FREE_KICK_R, ball, Vector(-20, 0), Vector(15, 0),
       tangentPoint(Vector(-20, 0), ball, -1.0)},
      {"behind the ball, a little to the left", FREE_KICK_R, ball, Vector(-20, 0), Vector(15, 2),
       tangentPoint(Vector(-20, 0), ball, 1.0)},
      {"behind the ball, a little to the right", KICK_IN_R, ball, Vector(-20, 0), Vector(15, -2),
       tangentPoint(Vector(-20, 0), ball, -1.0)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Situation const s = situation(c.mode, c.ball, c.me);
    Vector const result = adjust(c.target, s);
    EXPECT_NEAR(result.x, c.expected.x, 1e-3);
    EXPECT_NEAR(result.y, c.expected.y, 1e-3);
  }
}

TEST_F(TargetAdjustmentTest, MinimumDistanceKeepsTheDirectionFromTheBall) {
  Vector const ball(10, 5);
  Situation const s = situation(FREE_KICK_R, ball, Vector(-20, 5));
  // These directions lie within 50 degrees of the player, who stands 30 m from the ball at 180
  // degrees. The tangent points are about 72 degrees off, so the way stays free and no detour
  // replaces the point.
  for (double direction : {150.0, 180.0, 200.0, 230.0}) {
    Vector const target(ball.x + 5.0 * std::cos(radians(direction)),
                        ball.y + 5.0 * std::sin(radians(direction)));
    Vector const result = adjust(target, s);
    Vector const fromBall = result - ball;
    EXPECT_NEAR(fromBall.length(), R + 1.0, 1e-6) << direction;
    // atan2 gives -130 for a direction of 230; the remainder folds the difference of -360 back to
    // 0.
    EXPECT_NEAR(std::remainder(degrees(std::atan2(fromBall.y, fromBall.x)) - direction, 360.0), 0.0,
                1e-3)
        << direction;
  }
}

TEST_F(TargetAdjustmentTest, OnlyTheOpponentsRestartsOfTheListedKinds) {
  Vector const target(-5, 0);
  for (int mode = BEFORE_KICK_OFF; mode <= UNDEF_PLAY_MODE; ++mode) {
    bool const listed = (mode >= KICK_OFF_L && mode <= GOAL_KICK_R) || mode == OFFSIDE_L ||
                        mode == OFFSIDE_R || (mode >= BACK_PASS_L && mode <= CATCH_FAULT_R);
    Situation s = situation(static_cast<PLAY_MODE>(mode), Vector(0, 0), Vector(-20, 0));
    for (int initiative : {OWN_TEAM, OPPONENT_TEAM, BOTH_TEAMS}) {
      // Overwrites the side that followed from the mode, so each mode is tried with all three
      // values. BOTH_TEAMS is corrected just like the opponents' restart.
      s.initiative = initiative;
      bool const corrected = listed && initiative != OWN_TEAM;
      Vector const result = adjust(target, s);
      // At x = -5 the target is already behind both lines, 35.5 and ball.x - 1, so the minimum
      // distance is the one step that can move it.
      EXPECT_NEAR(result.x, corrected ? -10.15 : -5.0, 1e-6)
          << "mode " << mode << " initiative " << initiative;
    }
  }
}

// Within R + 0.3 of the ball there is no tangent point; the point of the minimum
// distance stays and nothing becomes not-a-number.
TEST_F(TargetAdjustmentTest, NoDetourNearTheBall) {
  struct Case {
    Vector me;
    Vector target;
    Vector expected;
  };
  // The players stand up to 9.4 m from the ball, just inside 9.45. In the fourth case the target
  // (12, 0) is far enough out and stays, although the ball lies right on the way.
  Case const cases[] = {
      {Vector(-5, 0), Vector(-3, 0), Vector(-10.15, 0)},
      {Vector(5, 0), Vector(3, 0), Vector(10.15, 0)},
      {Vector(0, 0), Vector(2, 0), Vector(10.15, 0)},
      {Vector(-9.4, 0), Vector(12, 0), Vector(12, 0)},
      {Vector(-3, -3), Vector(2, 2), Vector(10.15 / std::sqrt(2.0), 10.15 / std::sqrt(2.0))},
  };
  for (Case const& c : cases) {
    Situation const s = situation(FREE_KICK_R, Vector(0, 0), c.me);
    Vector const result = adjust(c.target, s);
    ASSERT_TRUE(std::isfinite(result.x) && std::isfinite(result.y)) << c.me.x << "," << c.me.y;
    EXPECT_NEAR(result.x, c.expected.x, 1e-6) << c.me.x << "," << c.me.y;
    EXPECT_NEAR(result.y, c.expected.y, 1e-6) << c.me.x << "," << c.me.y;
  }
}

TEST_F(TargetAdjustmentTest, UndefinedPointsComeBackAsTheyStand) {
  Situation const s = situation(FREE_KICK_R, Vector(0, 0), Vector(-20, 0));
  EXPECT_FALSE(adjust(Vector(), s).isDefined());
  // Without a ball only the ball-free steps could apply; none does here.
  Situation const noBall = situation(FREE_KICK_R, Vector(), Vector(-20, 0));
  // With a ball at the origin the same target would move to (-10.15, 0).
  EXPECT_EQ(adjust(Vector(-5, 0), noBall), Vector(-5, 0));
}

}  // namespace
