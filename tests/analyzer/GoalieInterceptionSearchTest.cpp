// The goalie's interception search, on its own and through the analyzer's pool,
// with the real plans and ball tables.
#include "analyzer/GoalieInterceptionSearch.h"
#include "tests/analyzer/InterceptTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class GoalieInterceptionSearchTest : public InterceptTest {
protected:
  void SetUp() override {
    InterceptTest::SetUp();
    playAs(GOALIE);
  }
  static Player goalie(Vector const& pos, double bodyDir, double stamina = 4000.0) {
    Player g = makePlayer(GOALIE, pos, bodyDir, Vector(0.0, 0.0), stamina);
    g.goalie = true;
    return g;
  }
  InterceptResult search(Situation const& s, int fastestOpponentSteps = 1000) {
    return GoalieInterceptionSearch(s, fastestOpponentSteps, 4).run();
  }
  static double catchMargin() { return std::sqrt(1.2 * 1.2 + 0.5 * 0.5) - 0.1; }
  // Directions off the axes go through the angle tables.
  static void expectNear(Vector const& actual, Vector const& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
  }
};

TEST_F(GoalieInterceptionSearchTest, CatchMarginIsTheCornerOfTheCatchArea) {
  Situation const s = situationWith(goalie(Vector(-50.0, 0.0), 0.0), makeBall(Vector(0.0, 0.0), Vector(1.0, 0.0)));
  GoalieInterceptionSearch const search(s, 1000, 4);
  EXPECT_NEAR(search.catchMargin, 1.2, 1e-12);
  EXPECT_NEAR(search.standOff, 0.085 + 0.3 + 0.1, 1e-12);
  EXPECT_NEAR(search.staminaLimit, 1201.0, 1e-12);
}

TEST_F(GoalieInterceptionSearchTest, BallWithinTheCatchMargin) {
  struct Row {
    double distance;
    bool atBall;
  };
  for (Row const& row : {Row{1.2, true}, Row{1.0, true}, Row{1.25, false}}) {
    SCOPED_TRACE(row.distance);
    Ball const ball = makeBall(Vector(-50.0, row.distance), Vector(2.0, 0.0));
    InterceptResult const r = search(situationWith(goalie(Vector(-50.0, 0.0), 90.0), ball));
    EXPECT_EQ(r.steps == 0 && r.point == ball.pos, row.atBall);
    EXPECT_EQ(r.interceptCase, 0);
    EXPECT_TRUE(r.possible);
    EXPECT_FALSE(r.backward);
    EXPECT_EQ(r.staminaLimit, 1201.0);
  }
}

// A slow ball, or one whose velocity is not trusted: the point stand-off short of
// the ball on the line from the goalie, with the normal plan's length.
TEST_F(GoalieInterceptionSearchTest, SlowOrUnsureBallIsMetShortOfTheBall) {
  struct Row {
    std::string name;
    Ball ball;
  };
  std::vector<Row> const rows = {
      {"speed 0.03, 6 m ahead", makeBall(Vector(-44.0, 0.0), Vector(0.03, 0.0))},
      {"speed 0.15, 12 m away", makeBall(Vector(-40.0, 7.0), Vector(0.0, -0.15))},
      {"fast ball, velocity reliability 0.5", makeBall(Vector(-30.0, 5.0), Vector(-2.0, 0.0), 0.5)},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Situation const s = situationWith(goalie(Vector(-50.0, 0.0), 0.0), row.ball);
    InterceptResult const r = search(s);
    Vector const way = row.ball.pos - Vector(-50.0, 0.0);
    Vector const target = row.ball.pos - way / way.length() * 0.485;
    expectNear(r.point, target);
    EXPECT_EQ(r.steps, planLength(s, GOALIE, r.point, catchMargin(), 1201.0));
    EXPECT_EQ(r.interceptCase, 0);
    EXPECT_TRUE(r.possible);
    EXPECT_FALSE(r.backward);
  }
}

// A shot along y = 2 that crosses the own goal line at step 8.
TEST_F(GoalieInterceptionSearchTest, ShotAtTheGoalTriesTheThreeRuns) {
  Ball const shot = makeBall(Vector(-37.0, 2.0), Vector(-2.5, 0.0));
  ASSERT_GE(ballAfter(shot, 7).x, -52.5);
  ASSERT_LT(ballAfter(shot, 8).x, -52.5);
  Vector const b7 = ballAfter(shot, 7);
  struct Row {
    std::string name;
    Player keeper;
    bool canIntercept;
    int steps;   // -1: the normal plan's length
    double staminaLimit;
  };
  std::vector<Row> const rows = {
      {"only a run without stamina reserve is in time", goalie(Vector(-50.0, 8.0), 270.0, 1000.0), true, 7, 0.0},
      {"too far for any run", goalie(Vector(-50.0, 15.0), 270.0), false, -1, 1201.0},
      {"tired and too far", goalie(Vector(-50.0, 9.0), 270.0, 1000.0), false, -1, 1201.0},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Situation const s = situationWith(row.keeper, shot);
    InterceptResult const r = search(s);
    EXPECT_EQ(r.interceptCase, 2);
    expectNear(r.point, b7);
    EXPECT_EQ(r.possible, row.canIntercept);
    int const normal = planLength(s, GOALIE, b7, catchMargin(), 1201.0);
    EXPECT_GE(normal, 8);
    if (row.steps < 0) {
      EXPECT_EQ(r.steps, normal);
    } else {
      EXPECT_EQ(r.steps, row.steps);
      EXPECT_EQ(planLength(s, GOALIE, b7, catchMargin(), 0.0), row.steps);
    }
    EXPECT_EQ(r.staminaLimit, row.staminaLimit);
    EXPECT_FALSE(r.backward);
  }
}

// Too late for any run, the goalie runs the way that gets it closer by the
// time the ball crosses the line: running off the other way, its turns would
// take all of the time, so it runs backwards; facing the point, forwards.
TEST_F(GoalieInterceptionSearchTest, TooLateTheRunThatComesCloser) {
  Ball const shot = makeBall(Vector(-44.0, 2.0), Vector(-2.5, 0.0));
  ASSERT_GE(ballAfter(shot, 3).x, -52.5);
  ASSERT_LT(ballAfter(shot, 4).x, -52.5);
  struct Row {
    std::string name;
    double bodyDir;
    Vector vel;
    bool backward;
  };
  std::vector<Row> const rows = {
      {"running away from the point", 270.0, Vector(0.0, -0.5), true},
      {"running toward the point", 90.0, Vector(0.0, 0.5), false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Player keeper = makePlayer(GOALIE, Vector(-51.5, -3.5), row.bodyDir, row.vel, 4000.0);
    keeper.goalie = true;
    InterceptResult const r = search(situationWith(keeper, shot));
    EXPECT_EQ(r.interceptCase, 2);
    EXPECT_FALSE(r.possible);
    EXPECT_EQ(r.backward, row.backward);
  }
}

TEST_F(GoalieInterceptionSearchTest, ShotPastThePostIsABorderCase) {
  Ball const shot = makeBall(Vector(-37.0, 20.0), Vector(-2.5, 0.0));
  InterceptResult const r = search(situationWith(goalie(Vector(-50.0, 0.0), 0.0), shot));
  EXPECT_EQ(r.interceptCase, 1);
  expectNear(r.point, ballAfter(shot, 7));
}

// An opponent first: the normal run in time gives 10000 steps, else a backward run
// (the goalie faces away from the ball). A rear dash accelerates at the server's
// back-dash rate, so facing away neither the turn and run nor the backward run
// is in time here.
TEST_F(GoalieInterceptionSearchTest, OpponentFirstTriesTheThreeRuns) {
  Ball const ball = makeBall(Vector(-20.0, 0.0), Vector(-2.0, 0.0));
  struct Row {
    std::string name;
    double bodyDir;
    bool possible;
    int steps;
  };
  std::vector<Row> const rows = {
      {"facing the ball: normal run in time", 0.0, true, 10000},
      {"facing away: no run in time", 180.0, false, 10},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Situation const s = situationWith(goalie(Vector(-45.0, 0.0), row.bodyDir), ball);
    InterceptResult const r = search(s, 9);
    EXPECT_EQ(r.interceptCase, 3);
    expectNear(r.point, ballAfter(ball, 10));
    EXPECT_EQ(r.possible, row.possible);
    EXPECT_EQ(r.steps, row.steps);
    EXPECT_FALSE(r.backward);
    EXPECT_EQ(r.staminaLimit, 1201.0);
    if (row.possible) {
      EXPECT_LT(planLength(s, GOALIE, r.point, catchMargin(), 1201.0), 10);
    } else {
      EXPECT_GE(planLength(s, GOALIE, r.point, catchMargin(), 1201.0, Skill::BACKWARD), 10);
      EXPECT_GE(planLength(s, GOALIE, r.point, catchMargin(), 1201.0), 10);
    }
  }
}

// A ball the goalie reaches: the window's step closest to the body direction, a point
// of the ball's path that the normal plan reaches in time.
TEST_F(GoalieInterceptionSearchTest, ReachableBallIsCaughtOnItsPath) {
  for (double bodyDir : {0.0, 45.0, 90.0}) {
    for (double y : {-8.0, 0.0, 6.0}) {
      SCOPED_TRACE(std::to_string(bodyDir) + " " + std::to_string(y));
      Ball const ball = makeBall(Vector(-30.0, y), Vector(-1.5, -y * 0.05));
      Situation const s = situationWith(goalie(Vector(-48.0, 0.0), bodyDir), ball);
      InterceptResult const r = search(s);
      EXPECT_EQ(r.interceptCase, 0);
      EXPECT_TRUE(r.possible);
      expectNear(r.point, ballAfter(ball, r.steps));
      EXPECT_LE(planLength(s, GOALIE, r.point, catchMargin(), 1201.0), r.steps);
    }
  }
}

// Plans have at most 50 commands, so a ball out of every reach ends at step 50 and
// still counts as caught.
TEST_F(GoalieInterceptionSearchTest, BallOutOfReachEndsAtTheLastStep) {
  Ball const ball = makeBall(Vector(30.0, 30.0), Vector(1.0, 0.0));
  InterceptResult const r = search(situationWith(goalie(Vector(-50.0, 0.0), 0.0), ball));
  EXPECT_GE(r.steps, 50);
  EXPECT_EQ(r.interceptCase, 0);
  EXPECT_TRUE(r.possible);
}

// Through the analyzer: the goalie's own results and the shared ones, and never
// "InterceptImpossible".
TEST_F(GoalieInterceptionSearchTest, AnalyzerWritesTheGoalieResults) {
  std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
  struct Row {
    std::string name;
    Situation situation;
    int fastestOpponentSteps;
  };
  Ball const shot = makeBall(Vector(-37.0, 2.0), Vector(-2.5, 0.0));
  std::vector<Row> const rows = {
      {"at the ball", situationWith(goalie(Vector(-50.0, 0.0), 0.0), makeBall(Vector(-49.0, 0.0), Vector(1, 0))),
       1000},
      {"slow ball", situationWith(goalie(Vector(-50.0, 0.0), 0.0), makeBall(Vector(-44.0, 0.0), Vector(0.03, 0))),
       1000},
      {"tired", situationWith(goalie(Vector(-50.0, 8.0), 270.0, 1000.0), shot), 1000},
      {"too far", situationWith(goalie(Vector(-50.0, 15.0), 270.0), shot), 1000},
      {"backward", situationWith(goalie(Vector(-45.0, 0.0), 180.0), makeBall(Vector(-20.0, 0.0), Vector(-2, 0))), 9},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    pool.InterceptImpossible = true;
    analyzer->fastestOpponentSteps = row.fastestOpponentSteps;
    analyzer->calculateGoalieIntercept(row.situation);
    InterceptResult const r = search(row.situation, row.fastestOpponentSteps);
    EXPECT_EQ(pool.MyInterceptSteps, r.steps);
    EXPECT_EQ(pool.GoalieInterceptSteps, r.steps);
    EXPECT_EQ(analyzer->myInterceptSteps, r.steps);
    EXPECT_EQ(pool.MyInterceptPoint, r.point);
    EXPECT_EQ(pool.GoalieInterceptPoint, r.point);
    EXPECT_EQ(pool.getBoolSymbolValue("InterceptPossible"), r.possible);
    EXPECT_EQ(pool.getBoolSymbolValue("GoalieCanIntercept"), r.possible);
    EXPECT_FALSE(pool.getBoolSymbolValue("InterceptImpossible"));
    EXPECT_EQ(pool.getDoubleSymbolValue("GoalieInterceptStaminaLimit"), r.staminaLimit);
    EXPECT_EQ(pool.getBoolSymbolValue("GoalieInterceptBackwards"), r.backward);
    EXPECT_EQ(pool.MyInterceptType, r.interceptCase);
    EXPECT_EQ(pool.GoalieInterceptType, r.interceptCase);
  }
}

}  // namespace
