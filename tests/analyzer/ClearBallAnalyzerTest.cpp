// The clear-ball analyzer: the allowed arc of the formation, the widest gap between
// the opponents, the border target and the safety.
#include "analyzer/ClearBallAnalyzer.h"
#include "analyzer/FieldBorderRay.h"
#include "support/ErrorOutput.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Directions read back from posted points carry the error of the angle tables.
double const ANGLE_TOLERANCE = 0.01;

class ClearBallAnalyzerTest : public AnalyzerTest {
protected:
  void SetUp() override {
    AnalyzerTest::SetUp();
    playAs(DEFENDER);
    openArc();
  }

  // The own defender at `me` facing +x with the ball 0.5 m ahead, and opponents.
  Situation scene(Vector const& me, std::vector<Vector> const& opponents = {}) const {
    Situation s = situationWith(makePlayer(DEFENDER, me, 0.0), makeBall(me + Vector(0.5, 0.0), Vector(0.0, 0.0)));
    int number = 0;
    for (Vector const& pos : opponents) s.setPlayer(makePlayer(static_cast<PLAYER_ID>(number++), pos, 180.0));
    return s;
  }

  // Runs the deliberator pass; returns the direction from `me` to the posted target.
  double clearDirection(Situation const& s, Vector const& me) {
    make<ClearBallAnalyzer>()->deliberatorAnalyze(s);
    return SkillGeometry::direction(pool.ClearBallTarget - me);
  }

  // The whole forward arc, from (30, -34) to (30, 34), wherever the defender stands: the analyzer's
  // rules apart from the shipped zones, which narrow the arc in the own third.
  void openArc() { clearBetween(Vector(30.0, 34.0), Vector(30.0, -34.0)); }

  // The directions to the open arc's two positions.
  static double leftOf(Vector const& me) { return SkillGeometry::direction(Vector(30.0, 34.0) - me); }
  static double rightOf(Vector const& me) { return SkillGeometry::direction(Vector(30.0, -34.0) - me); }
  static double midOf(Vector const& me) {
    return normalizeAngle(rightOf(me) + 0.5 * normalizeAngle(leftOf(me) - rightOf(me)));
  }

  // The defender's clear-ball zone with its two positions.
  void clearBetween(Vector const& left, Vector const& right) {
    Formation::bisectorZoneStruct zone{Vector(-52.5, -34.0), Vector(52.5, 34.0), left, right};
    formation.clearBallZones[DEFENDER - 12] = {zone};
  }
  void clearTowards(Vector const& point) { clearBetween(point, point); }

  static Vector polarFrom(Vector const& from, double length, double direction) {
    return from + SkillGeometry::polar(length, direction);
  }
};

TEST_F(ClearBallAnalyzerTest, BothPassesClearTheResultsAndComputeOnlyWithTheBallNearer3m) {
  Vector const me(-40.0, 0.0);
  for (bool executor : {false, true}) {
    for (double ballDistance : {3.0, 2.9}) {
      Situation s = scene(me);
      s.setBall(makeBall(me + Vector(ballDistance, 0.0), Vector(0.0, 0.0)));
      pool.ClearBallSafety = 0.7;
      pool.ClearBallTarget = Vector(1.0, 1.0);
      auto analyzer = make<ClearBallAnalyzer>();
      if (executor)
        analyzer->executorAnalyze(s);
      else
        analyzer->deliberatorAnalyze(s);
      std::string const name = std::string(executor ? "executor" : "deliberator") + " at " + std::to_string(ballDistance);
      if (ballDistance >= 3.0) {
        EXPECT_EQ(pool.ClearBallSafety, 0.0) << name;
        EXPECT_FALSE(pool.ClearBallTarget.isDefined()) << name;
      } else {
        EXPECT_EQ(pool.ClearBallSafety, 1.0) << name;
        EXPECT_TRUE(pool.ClearBallTarget.isDefined()) << name;
      }
    }
  }
}

TEST_F(ClearBallAnalyzerTest, OpponentsCountFrom1To35m) {
  Vector const me(-40.0, 5.0);
  // An opponent straight ahead, close to the middle of the arc: when it counts the
  // clearance goes to the nearer edge of the arc (the left one here), else to the middle.
  struct Row {
    double distance;
    bool counts;
  };
  Row const rows[] = {{0.9, false}, {1.0, true}, {35.0, true}, {35.1, false}};
  for (Row const& row : rows) {
    double const expected = row.counts ? leftOf(me) : midOf(me);
    double const direction = clearDirection(scene(me, {me + Vector(row.distance, 0.0)}), me);
    EXPECT_NEAR(SkillGeometry::angleDiff(direction, expected), 0.0, ANGLE_TOLERANCE) << row.distance;
    EXPECT_EQ(pool.ClearBallSafety, 1.0) << row.distance;
  }
}

TEST_F(ClearBallAnalyzerTest, ASingleOpponentNearTheMiddlePushesTheClearanceToItsSide) {
  Vector const me(-40.0, 0.0);
  ASSERT_NEAR(SkillGeometry::angle180(midOf(me)), 0.0, 1e-6);
  struct Row {
    double opponentDir;
    double expected;
    double clearance;  // twice the opponent's angle from the direction taken
  };
  double const left = leftOf(me);
  double const right = rightOf(me);
  Row const rows[] = {
      {29.0, left, 2.0 * std::fabs(29.0 - left)},
      {331.0, right, 2.0 * std::fabs(331.0 - right)},
      {31.0, midOf(me), 62.0},
      {90.0, midOf(me), 180.0},
  };
  for (Row const& row : rows) {
    Vector const opponent = polarFrom(me, 10.0, row.opponentDir);
    EXPECT_NEAR(SkillGeometry::angleDiff(clearDirection(scene(me, {opponent}), me), row.expected), 0.0,
                ANGLE_TOLERANCE)
        << row.opponentDir;
    EXPECT_NEAR(pool.ClearBallSafety, ClearBallAnalyzer::clearanceSafety(row.clearance), 1e-4) << row.opponentDir;
  }
  // Exactly 30 degrees from the middle, as far as the angle tables tell: the arc from
  // 315 to 45 (middle 360) and the two neighbouring points whose table directions lie
  // just below and just above 30.
  clearBetween(me + Vector(10.0, 10.0), me + Vector(10.0, -10.0));
  Vector const below = me + Vector(10.0, 5.773586853846524);
  Vector const above = me + Vector(10.0, 5.7735868538465249);
  ASSERT_LT(SkillGeometry::direction(below - me), 30.0);
  ASSERT_GE(SkillGeometry::direction(above - me), 30.0);
  ASSERT_LT(SkillGeometry::direction(above - me), 30.0 + 1e-9);
  EXPECT_NEAR(clearDirection(scene(me, {below}), me), 45.0, ANGLE_TOLERANCE);
  EXPECT_NEAR(SkillGeometry::angle180(clearDirection(scene(me, {above}), me)), 0.0, ANGLE_TOLERANCE);
  openArc();

  // 3.8 degrees off the left edge: a narrow clearance.
  clearDirection(scene(me, {polarFrom(me, 10.0, left + 3.8)}), me);
  EXPECT_NEAR(pool.ClearBallSafety, 5.0 / (30.0 - 7.6), 1e-4);
}

TEST_F(ClearBallAnalyzerTest, WithoutOpponentsOrWithoutAGapMeetingTheArcTheMiddleIsTaken) {
  Vector const me(-40.0, 0.0);
  // Nobody around: the middle of the open arc, the ray through the goal mouth, 100 m.
  clearDirection(scene(me), me);
  EXPECT_EQ(pool.ClearBallSafety, 1.0);
  EXPECT_NEAR(pool.ClearBallTarget.distanceTo(me), 100.0, 1e-9);

  // An arc of one direction (straight ahead) and two opponents in one direction off it:
  // both gaps are empty arcs that do not meet it.
  clearTowards(Vector(30.0, 0.0));
  double const direction = clearDirection(scene(me, {Vector(-40.0, 10.0), Vector(-40.0, 20.0)}), me);
  EXPECT_NEAR(SkillGeometry::angle180(direction), 0.0, 1e-9);
  EXPECT_NEAR(pool.ClearBallSafety, 5.0 / 30.0, 1e-12);
  EXPECT_NEAR(pool.ClearBallTarget.x, 60.0, 1e-9);
}

TEST_F(ClearBallAnalyzerTest, ClearanceSafetyRisesTo1At25Degrees) {
  struct Row {
    double clearance;
    double safety;
  };
  Row const rows[] = {{0.0, 5.0 / 30.0}, {24.9, 5.0 / 5.1}, {25.0, 1.0}, {360.0, 1.0}, {UNDEF_DOUBLE, 1.0}};
  for (Row const& row : rows) EXPECT_DOUBLE_EQ(ClearBallAnalyzer::clearanceSafety(row.clearance), row.safety);
}

TEST_F(ClearBallAnalyzerTest, InTheMiddleThirdNoClearanceGoesAcrossTheCentre) {
  // Opponents 60 degrees to either side: the gap between them, straight ahead, is the
  // widest; from 15 < x < 40 its ray ends within 15 m of the centre line and is dropped.
  struct Row {
    double x;
    bool dropped;
  };
  Row const rows[] = {{10.0, false}, {15.0, false}, {15.1, true}, {20.0, true}, {39.9, true}, {40.0, false}};
  for (Row const& row : rows) {
    Vector const me(row.x, 0.0);
    double const direction =
        clearDirection(scene(me, {polarFrom(me, 10.0, 60.0), polarFrom(me, 10.0, 300.0)}), me);
    if (row.dropped)
      EXPECT_GT(std::fabs(SkillGeometry::angle180(direction)), 60.0) << row.x;
    else
      EXPECT_NEAR(SkillGeometry::angle180(direction), 0.0, ANGLE_TOLERANCE) << row.x;
  }
}

TEST_F(ClearBallAnalyzerTest, TargetsStopShortOfTheBorderUnlessTheRayMeetsTheGoalMouth) {
  struct Row {
    char const* name;
    Vector me;
    Vector aim;  // both positions of the zone
    Vector target;
  };
  Row const rows[] = {
      {"through the goal mouth: 100 m", Vector(-40.0, 0.0), Vector(30.0, 0.0), Vector(60.0, 0.0)},
      {"over the side line: 0.5 m short", Vector(0.0, 0.0), Vector(0.0, 30.0), Vector(0.0, 33.5)},
      {"goal line beside the goal: 0.5 m short", Vector(0.0, 20.0), Vector(30.0, 20.0), Vector(52.0, 20.0)},
      // Standing on the side line and clearing along it: the goal line bounds the ray.
      {"along the side line", Vector(-20.0, 34.0), Vector(50.0, 34.0), Vector(52.0, 34.0)},
  };
  for (Row const& row : rows) {
    clearTowards(row.aim);
    clearDirection(scene(row.me), row.me);
    EXPECT_NEAR(pool.ClearBallTarget.x, row.target.x, 1e-6) << row.name;
    EXPECT_NEAR(pool.ClearBallTarget.y, row.target.y, 1e-6) << row.name;
    EXPECT_EQ(pool.ClearBallSafety, 1.0) << row.name;
  }
}

TEST_F(ClearBallAnalyzerTest, OpponentsAreSortedByTheirDirectionFromTheOwnPosition) {
  ClearBallAnalyzer::AngleFromMyself::myPos = Vector(0.0, 0.0);
  ClearBallAnalyzer::AngleFromMyself const before;
  Player const ahead = makePlayer(OPP, Vector(10.0, 0.0), 0.0);
  Player const left = makePlayer(OPP2, Vector(0.0, 10.0), 0.0);
  EXPECT_TRUE(before(ahead, left));
  EXPECT_FALSE(before(left, ahead));
  EXPECT_FALSE(before(ahead, ahead));
  // Seen from elsewhere the order turns.
  ClearBallAnalyzer::AngleFromMyself::myPos = Vector(20.0, 20.0);
  EXPECT_TRUE(before(left, ahead));
}

TEST_F(ClearBallAnalyzerTest, ASearchWritesNothingOnStderr) {
  Vector const me(-30.0, -10.0);
  std::vector<Vector> opponents;
  for (int k = 0; k < 9; ++k) opponents.push_back(polarFrom(me, 3.0 + 3.0 * k, 40.0 * k));
  EXPECT_EQ(stderrOf([&] { clearDirection(scene(me, opponents), me); }), "");
  EXPECT_GT(pool.ClearBallSafety, 0.0);
}

}  // namespace
