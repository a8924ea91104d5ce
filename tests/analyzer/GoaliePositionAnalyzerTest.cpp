#include "analyzer/AnalyzerPool.h"
#include "analyzer/GoaliePositionAnalyzer.h"
#include "formation/DoubleTarget.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "support/player/DefaultServerSettings.h"
#include "support/player/ShippedFormation.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <iterator>
#include <limits>
#include <memory>

namespace {

PLAYER_ID const GOALIE = TEAMMATE_1;
PLAYER_ID const OPPONENT = static_cast<PLAYER_ID>(4);
double const POST = 7.01;

bool finite(Vector const& v) { return v.isDefined() && std::isfinite(v.x) && std::isfinite(v.y); }

class GoaliePositionAnalyzerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::instance()->playerNumber = 7;
    conf = Configuration::instance();
    conf->myId = GOALIE;
    conf->maxPlayerCount = 22;
    Math::instance();
    TableData::initTables();
    analyzer.reset(new GoaliePositionAnalyzer(pool, shippedFormation(), worldModel));
  }

  static Player player(PLAYER_ID id, Vector const& pos, double bodyDir, bool goalie = false,
                       Vector const& vel = Vector(0.0, 0.0), VIEW_WIDTH width = VIEW_NORMAL) {
    confidence const sure(100, 0.0, 1.0);
    return Player(id, pos, vel, bodyDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0, width, VIEW_HIGH, 4000.0, 1.0,
                  1.0, goalie, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
  }
  // The own goalie and the ball (at rest unless given a velocity).
  static Situation scene(Player const& goalie, Vector const& ball, Vector const& ballVel = Vector(0.0, 0.0),
                         double velReliability = 1.0) {
    confidence const sure(100, 0.0, 1.0);
    Situation s(100, 100, PLAY_ON);
    s.players.push_back(goalie);
    s.ball = Ball(ball, ballVel, sure, confidence(100, 0.0, velReliability));
    return s;
  }
  static Situation scene(Vector const& goaliePos, Vector const& ball) {
    return scene(player(GOALIE, goaliePos, 90.0, true), ball);
  }

  void runWithPass(Situation const& s, Vector const& nextPass) {
    pool.NextPassPosition = nextPass;
    analyzer->deliberatorAnalyze(s);
  }
  void expectFiniteResults() const {
    EXPECT_TRUE(finite(pool.GoaliePositionTarget)) << pool.GoaliePositionTarget;
    EXPECT_TRUE(std::isfinite(pool.DesiredGoalieBodyDir));
    EXPECT_TRUE(std::isfinite(pool.GoaliePositionMaxPower));
  }
  static double staminaIncMax() { return PlayerTypes::instance()->params[PlayerTypes::STAMINA_INC_MAX][0]; }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  AnalyzerPool pool;
  WorldModel worldModel;
  std::unique_ptr<GoaliePositionAnalyzer> analyzer;
};

// The older method always stands on x = -51; the newer one does not here.
TEST_F(GoaliePositionAnalyzerTest, NextPassPositionChoosesTheMethod) {
  struct Row {
    double passX;
    bool older;
  };
  double const nan = std::numeric_limits<double>::quiet_NaN();
  Row const rows[] = {{-36.0, true}, {-35.9, false}, {-40.0, true}, {0.0, false}, {nan, true}};
  Situation const s = scene(Vector(-50.0, 0.0), Vector(-20.0, 5.0));
  for (Row const& row : rows) {
    runWithPass(s, Vector(row.passX, 5.0));
    EXPECT_EQ(pool.GoaliePositionTarget.x == -51.0, row.older) << row.passX << " " << pool.GoaliePositionTarget;
  }
}

TEST_F(GoaliePositionAnalyzerTest, BothPassesComputeTheSame) {
  Situation const s = scene(Vector(-50.0, 0.0), Vector(-30.0, 10.0));
  pool.NextPassPosition = Vector(-30.0, 10.0);
  analyzer->executorAnalyze(s);
  Vector const fromExecutor = pool.GoaliePositionTarget;
  pool.GoaliePositionTarget = Vector();
  analyzer->deliberatorAnalyze(s);
  EXPECT_EQ(pool.GoaliePositionTarget, fromExecutor);
  EXPECT_NEAR(fromExecutor.x, -50.0, 0.01);
}

TEST_F(GoaliePositionAnalyzerTest, NewerMethodStandPoints) {
  struct Row {
    Vector ball;
    Vector pass;
    Vector expected;
  };
  Row const rows[] = {
      // Ball beyond x = -10: on the goalie line at y = 0, whatever the pass.
      {Vector(15.0, 3.0), Vector(-30.0, 20.0), Vector(-38.5, 0.0)},
      {Vector(10.5, -20.0), Vector(5.0, 5.0), Vector(-38.5, 0.0)},
      {Vector(10.0, 0.0), Vector(5.0, 5.0), Vector(-47.5, 0.0)},
      {Vector(-9.9, 20.0), Vector(-20.0, -10.0), Vector(-47.5, 0.0)},
      // Both ball lines leave the band: the posts, and the goal line in between.
      {Vector(-20.0, 0.0), Vector(-20.0, 0.0), Vector(-52.5, 0.0)},
      {Vector(-30.0, 10.0), Vector(-30.0, 10.0), Vector(-50.0, 1.89)},
      // Mirrored.
      {Vector(-30.0, -10.0), Vector(-30.0, -10.0), Vector(-50.0, -1.89)},
  };
  for (Row const& row : rows) {
    runWithPass(scene(Vector(-50.0, 0.0), row.ball), row.pass);
    EXPECT_NEAR(pool.GoaliePositionTarget.x, row.expected.x, 0.01) << row.ball << " " << row.pass;
    EXPECT_NEAR(pool.GoaliePositionTarget.y, row.expected.y, 0.01) << row.ball << " " << row.pass;
  }
}

TEST_F(GoaliePositionAnalyzerTest, PostPointsOfTheNewerMethod) {
  Vector const upper = GoaliePositionAnalyzer::postPoint(Field::theFlagPositions[15], Vector(-30.0, 10.0), -47.5);
  Vector const lower = GoaliePositionAnalyzer::postPoint(Field::theFlagPositions[16], Vector(-30.0, 10.0), -47.5);
  EXPECT_NEAR(upper.x, -52.5, 1e-9);
  EXPECT_NEAR(upper.y, POST, 1e-9);
  EXPECT_NEAR(lower.x, -47.5, 0.01);
  EXPECT_NEAR(lower.y, -3.23, 0.01);
  // A ball line through the lower post that leaves the band at the top meets the
  // upper boundary line between the goal line and the goalie line.
  Vector const crossing = GoaliePositionAnalyzer::postPoint(Field::theFlagPositions[16], Vector(-45.0, 20.0), -47.5);
  EXPECT_GT(crossing.x, -52.5);
  EXPECT_LT(crossing.x, -47.5);
  double const boundaryY = POST + (5.0 - POST) * (crossing.x + 52.5) / 5.0;
  EXPECT_NEAR(crossing.y, boundaryY, 1e-9);
}

TEST_F(GoaliePositionAnalyzerTest, StandPointStaysInTheBandOfThePosts) {
  struct Row {
    Vector upper;
    Vector lower;
    Vector expected;
  };
  Row const rows[] = {
      {Vector(-50.0, 9.0), Vector(-50.0, 8.0), Vector(-50.0, POST)},
      {Vector(-50.0, -9.0), Vector(-50.0, -9.5), Vector(-50.0, -POST)},
      {Vector(-50.0, 2.0), Vector(-50.05, 4.0), Vector(-50.025, 5.0)},
      // The midpoint never lies beyond the goalie line.
      {Vector(-46.0, 0.0), Vector(-46.0, 0.0), Vector(-47.5, 0.0)},
  };
  for (Row const& row : rows) {
    Vector const t = GoaliePositionAnalyzer::standPoint(row.upper, row.lower, -47.5);
    EXPECT_NEAR(t.x, row.expected.x, 1e-9) << row.upper << row.lower;
    EXPECT_NEAR(t.y, row.expected.y, 1e-9) << row.upper << row.lower;
  }
}

TEST_F(GoaliePositionAnalyzerTest, BodyDirectionFollowsTheBallSide) {
  struct Row {
    double goalieY;
    double bodyDir;
    double ballY;
    double expected;
  };
  Row const rows[] = {
      {-3.0, 270.0, 0.0, 90.0},  // more than 1.5 m below the ball
      {0.0, 45.0, 0.0, 90.0},    // level: keeps facing up
      {0.0, 200.0, 0.0, 270.0},  // level: keeps facing down
      {1.5, 10.0, 0.0, 90.0},    {1.6, 10.0, 0.0, 270.0}, {-1.5, 300.0, 0.0, 270.0},
      {5.0, 90.0, 0.0, 270.0},
  };
  for (Row const& row : rows) {
    Player const p = player(GOALIE, Vector(-50.0, row.goalieY), row.bodyDir, true);
    EXPECT_EQ(GoaliePositionAnalyzer::bodyDirection(p, Vector(-30.0, row.ballY)), row.expected)
        << row.goalieY << " " << row.bodyDir;
  }
  // Through the analyzer, with the older method.
  runWithPass(scene(player(GOALIE, Vector(-51.0, 3.0), 200.0, true), Vector(-40.0, 3.5)), Vector(-40.0, 3.5));
  EXPECT_EQ(pool.DesiredGoalieBodyDir, 270.0);
}

TEST_F(GoaliePositionAnalyzerTest, DashPowerRules) {
  struct Row {
    Vector goalie;
    Vector ball;
    Vector stand;
    double expected;
  };
  double const inc = staminaIncMax();
  Row const rows[] = {
      {Vector(-50.0, 0.0), Vector(-32.0, 0.0), Vector(-40.0, 0.0), inc},
      {Vector(-50.0, 0.0), Vector(-10.0, 0.0), Vector(-50.0, 0.0), inc},
      {Vector(-50.0, 0.0), Vector(-33.0, 0.0), Vector(-46.9, 0.0), 100.0},  // stand point 3.1 m away
      {Vector(-50.0, 0.0), Vector(-40.0, 0.0), Vector(-47.0, 0.0), 100.0},  // ball 10 m away
      {Vector(-50.0, 0.0), Vector(-39.0, 0.0), Vector(-47.0, 0.0), (100.0 + inc) / 2.0},
      {Vector(-50.0, 0.0), Vector(-33.0, 0.0), Vector(), 100.0},
  };
  for (Row const& row : rows) {
    Player const p = player(GOALIE, row.goalie, 90.0, true);
    EXPECT_DOUBLE_EQ(GoaliePositionAnalyzer::dashPower(p, row.ball, row.stand), row.expected) << row.ball;
  }
}

TEST_F(GoaliePositionAnalyzerTest, RunsBackwardsOnlyWithTheTargetBehindAndNotTooFar) {
  // Facing the field with the stand point behind: the plain rule says backwards.
  Player const facingField = player(GOALIE, Vector(-45.0, 0.0), 0.0, true);
  EXPECT_TRUE(GoaliePositionAnalyzer::runBackwards(facingField, Vector(-25.0, 0.0), Vector(-52.5, 0.0)));
  // Ball and stand point on the same side: no.
  EXPECT_FALSE(GoaliePositionAnalyzer::runBackwards(facingField, Vector(-25.0, 0.0), Vector(-40.0, 0.0)));
  // Ball to the side: only when the stand point lies more than 90 degrees off the body direction.
  Player const facingGoal = player(GOALIE, Vector(-45.0, 0.0), 180.0, true);
  EXPECT_TRUE(GoaliePositionAnalyzer::runBackwards(facingField, Vector(-45.0, 10.0), Vector(-52.5, 0.0)));
  EXPECT_FALSE(GoaliePositionAnalyzer::runBackwards(facingGoal, Vector(-45.0, 10.0), Vector(-52.5, 0.0)));
  // The view width sets how far apart ball and stand point must lie: 60 degrees
  // apart is enough with a normal view, not with a narrow one.
  Player const narrow = player(GOALIE, Vector(-45.0, 0.0), 0.0, true, Vector(0.0, 0.0), VIEW_NARROW);
  Vector const sideBall(-45.0 + 10.0 * std::cos(120.0 * M_PI / 180.0), 10.0 * std::sin(120.0 * M_PI / 180.0));
  EXPECT_TRUE(GoaliePositionAnalyzer::runBackwards(facingField, sideBall, Vector(-52.5, 0.0)));
  EXPECT_FALSE(GoaliePositionAnalyzer::runBackwards(narrow, sideBall, Vector(-52.5, 0.0)));

  struct Row {
    double ballX;
    bool backwards;
  };
  // Ball and pass on the middle line: the newer method stands on the goal line.
  Row const rows[] = {{-35.0, true}, {-30.0, true}, {-29.9, false}, {-25.0, false}};
  for (Row const& row : rows) {
    runWithPass(scene(facingField, Vector(row.ballX, 0.0)), Vector(row.ballX, 0.0));
    EXPECT_NEAR(pool.GoaliePositionTarget.x, -52.5, 1e-9);
    EXPECT_EQ(pool.GoaliePositionRunBackwards, row.backwards) << row.ballX;
  }
}

// Near its stand point the goalie on the goal line steps there with the body as
// it is: backwards when the point lies behind, forwards when ahead, whatever the
// view width and wherever the ball is. Farther off the view rule above holds.
TEST_F(GoaliePositionAnalyzerTest, NearTheStandPointTheGoalieDoesNotTurnRound) {
  struct Row {
    std::string name;
    double bodyDir;
    VIEW_WIDTH view;
    Vector ball;
    Vector stand;
    bool backwards;
  };
  Vector const goalie(-52.0, 3.0);
  std::vector<Row> const rows = {
      {"point behind, ball ahead-left, narrow", 90.0, VIEW_NARROW, Vector(-42.0, 18.0), Vector(-52.0, -1.0), true},
      {"point behind, ball ahead-right, narrow", 90.0, VIEW_NARROW, Vector(-42.0, -8.0), Vector(-52.0, -1.0), true},
      {"point ahead, ball behind the body, narrow", 270.0, VIEW_NARROW, Vector(-42.0, 18.0), Vector(-52.0, -1.0),
       false},
      {"point ahead, ball behind the body, normal", 270.0, VIEW_NORMAL, Vector(-44.0, 12.0), Vector(-52.0, -1.5),
       false},
      {"point behind, ball beside it, normal", 90.0, VIEW_NORMAL, Vector(-47.0, -2.0), Vector(-52.0, -1.5), true},
      {"far off: the view rule", 90.0, VIEW_NARROW, Vector(-42.0, -12.0), Vector(-52.0, -4.0), false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Player const p = player(GOALIE, goalie, row.bodyDir, true, Vector(0.0, 0.0), row.view);
    EXPECT_EQ(GoaliePositionAnalyzer::runBackwards(p, row.ball, row.stand), row.backwards);
  }
}

// The older method stands on x = -51 where a shot to either post passes at the same angle; near a
// post the point stays 1.5 m inside it. A ball in the middle of the area keeps the goalie in the
// middle of the goal, not at the near post, which leaves the far side open.
TEST_F(GoaliePositionAnalyzerTest, OlderMethodStandsOnTheBisectorOfThePosts) {
  struct Row {
    Vector ball;
    bool atInset;  // the bisector leaves the band; the point is 1.5 m inside the near post
  };
  Row const rows[] = {
      {Vector(-40.6, -2.2), false}, {Vector(-40.0, 10.0), false}, {Vector(-45.0, 4.0), false},
      {Vector(-36.0, 0.0), false},  {Vector(-30.0, 20.0), false}, {Vector(-5.0, 15.0), false},
      {Vector(-48.0, 6.0), false},  {Vector(-50.0, 8.0), true},   {Vector(-51.0, -12.0), true},
  };
  Vector const upper(-52.5, POST);
  Vector const lower(-52.5, -POST);
  for (Row const& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.ball);
    runWithPass(scene(Vector(-51.0, 0.0), row.ball), Vector(-40.0, 0.0));
    Vector const t = pool.GoaliePositionTarget;
    EXPECT_EQ(t.x, -51.0);
    if (row.atInset) {
      EXPECT_NEAR(std::fabs(t.y), POST - 1.5, 1e-9);
      EXPECT_GT(t.y * row.ball.y, 0.0);
      continue;
    }
    double const toUpper = std::fabs((upper - row.ball).angle() - (t - row.ball).angle());
    double const toLower = std::fabs((lower - row.ball).angle() - (t - row.ball).angle());
    EXPECT_NEAR(toUpper, toLower, 0.01);
    // Mirrored ball, mirrored point.
    runWithPass(scene(Vector(-51.0, 0.0), Vector(row.ball.x, -row.ball.y)), Vector(-40.0, 0.0));
    EXPECT_NEAR(pool.GoaliePositionTarget.y, -t.y, 1e-9);
  }
  // The ball in front of the goal, a little to one side: the goalie stays within a metre of the middle.
  runWithPass(scene(Vector(-51.0, 0.0), Vector(-40.6, -2.2)), Vector(-40.0, 0.0));
  EXPECT_GT(pool.GoaliePositionTarget.y, -1.0);
  EXPECT_LT(pool.GoaliePositionTarget.y, 0.0);
}

TEST_F(GoaliePositionAnalyzerTest, OlderMethodAdvancesAMovingBallOnlyWhenFree) {
  struct Row {
    char const* name;
    Vector opponentPos;
    double velReliability;
    PLAY_MODE mode;
    int teammateSteps;
    int opponentSteps;
    int advancedCycles;
  };
  Vector const far(0.0, 30.0);
  Row const rows[] = {
      {"free", far, 1.0, PLAY_ON, 3, 4, 3},
      {"opponent steps", far, 1.0, PLAY_ON, 4, 2, 2},
      {"at most five", far, 1.0, PLAY_ON, 10, 12, 5},
      {"player within 1.3 m", Vector(-30.0, 11.25), 1.0, PLAY_ON, 3, 4, 0},
      {"player beyond 1.3 m", Vector(-30.0, 11.35), 1.0, PLAY_ON, 3, 4, 3},
      {"unsure velocity", far, 0.95, PLAY_ON, 3, 4, 0},
      {"stopped play", far, 1.0, KICK_IN_L, 3, 4, 0},
  };
  Vector const ballPos(-30.0, 10.0);
  Vector const ballVel(-1.5, -0.5);
  // The scene tells an advanced ball from a resting one.
  {
    Ball advanced(ballPos, ballVel, confidence(), confidence());
    advanced.simulate(2);
    runWithPass(scene(Vector(-51.0, 0.0), ballPos), Vector(-40.0, 0.0));
    Vector const unmoved = pool.GoaliePositionTarget;
    runWithPass(scene(Vector(-51.0, 0.0), advanced.pos), Vector(-40.0, 0.0));
    ASSERT_NE(unmoved, pool.GoaliePositionTarget);
  }
  for (Row const& row : rows) {
    Player const goalie = player(GOALIE, Vector(-51.0, 0.0), 90.0, true);
    Situation s = scene(goalie, ballPos, ballVel, row.velReliability);
    s.playMode = row.mode;
    s.players.push_back(player(OPPONENT, row.opponentPos, 0.0));
    pool.TeammateInterceptSteps[0] = row.teammateSteps;
    pool.OpponentInterceptSteps[0] = row.opponentSteps;
    runWithPass(s, Vector(-40.0, 0.0));
    Vector const moving = pool.GoaliePositionTarget;
    double const movingPower = pool.GoaliePositionMaxPower;

    // The same scene with the ball resting where it is expected.
    Ball expected = s.ball;
    expected.simulate(row.advancedCycles);
    Situation resting = s;
    resting.ball = Ball(expected.pos, Vector(0.0, 0.0), s.ball.posConf, s.ball.velConf);
    runWithPass(resting, Vector(-40.0, 0.0));
    EXPECT_EQ(moving, pool.GoaliePositionTarget) << row.name;
    EXPECT_EQ(movingPower, pool.GoaliePositionMaxPower) << row.name;
  }
}

// An undefined next pass position takes the newer method with the ball in its place.
TEST_F(GoaliePositionAnalyzerTest, UndefinedNextPassPositionUsesTheBall) {
  Situation const s = scene(Vector(-50.0, 0.0), Vector(-30.0, 10.0));
  runWithPass(s, Vector());
  expectFiniteResults();
  EXPECT_NEAR(pool.GoaliePositionTarget.x, -50.0, 0.01);
  EXPECT_NEAR(pool.GoaliePositionTarget.y, 1.89, 0.01);
}

// Without a known goalie the newer method works for the own player.
TEST_F(GoaliePositionAnalyzerTest, NoGoalieKnownUsesTheOwnPlayer) {
  Player const me = player(GOALIE, Vector(-40.0, 0.0), 0.0, false);
  Situation const withoutGoalie = scene(me, Vector(-31.0, 0.0));
  runWithPass(withoutGoalie, Vector(-31.0, 0.0));
  expectFiniteResults();
  Vector const target = pool.GoaliePositionTarget;
  double const power = pool.GoaliePositionMaxPower;
  double const body = pool.DesiredGoalieBodyDir;
  bool const backwards = pool.GoaliePositionRunBackwards;

  Player flagged = me;
  flagged.goalie = true;
  runWithPass(scene(flagged, Vector(-31.0, 0.0)), Vector(-31.0, 0.0));
  EXPECT_EQ(pool.GoaliePositionTarget, target);
  EXPECT_EQ(pool.GoaliePositionMaxPower, power);
  EXPECT_EQ(pool.DesiredGoalieBodyDir, body);
  EXPECT_EQ(pool.GoaliePositionRunBackwards, backwards);
  EXPECT_TRUE(backwards);  // facing the field, stand point behind, ball 9 m away

  // Not even the own player is known: still defined.
  Situation empty(100, 100, PLAY_ON);
  empty.ball = Ball(Vector(-31.0, 0.0), Vector(0.0, 0.0), confidence(100, 0.0, 1.0), confidence(100, 0.0, 1.0));
  testing::internal::CaptureStderr();
  runWithPass(empty, Vector(-31.0, 0.0));
  testing::internal::GetCapturedStderr();
  expectFiniteResults();
}

// A next pass position on the goal line gives a vertical ball line.
TEST_F(GoaliePositionAnalyzerTest, NextPassPositionOnTheGoalLineStaysFinite) {
  double const passYs[] = {-20.0, -POST, -3.0, 0.0, 3.0, POST, 20.0};
  double const passXs[] = {-52.5, -52.495, -52.505};
  for (double x : passXs) {
    for (double y : passYs) {
      Vector const pass(x, y);
      for (int post = 15; post <= 16; ++post) {
        Vector const point = GoaliePositionAnalyzer::postPoint(Field::theFlagPositions[post], pass, -47.5);
        EXPECT_TRUE(finite(point)) << pass << " post " << post << " " << point;
        EXPECT_GE(point.x, -52.5 - 1e-9) << pass;
        EXPECT_LE(point.x, -47.5 + 1e-9) << pass;
      }
      pool.NextPassPosition = pass;
      analyzer->calculate(scene(Vector(-50.0, 0.0), Vector(-45.0, y / 2.0)));
      expectFiniteResults();
      EXPECT_LE(std::fabs(pool.GoaliePositionTarget.y), POST) << pass;
    }
  }
}

}  // namespace
