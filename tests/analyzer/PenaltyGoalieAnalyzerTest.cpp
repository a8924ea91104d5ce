#include "analyzer/PenaltyGoalieAnalyzer.h"
#include "support/player/ShippedFormation.h"
#include "tests/analyzer/PenaltyTestSupport.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

PLAYER_ID const GOALIE = TEAMMATE_1;
PLAYER_ID const KICKER = static_cast<PLAYER_ID>(8);
PLAYER_ID const OTHER_OPPONENT = static_cast<PLAYER_ID>(2);
PLAYER_ID const OPPONENT_GOALIE = OPPONENT_1;
double const EPS = 0.001;

bool finite(Vector const& v) { return v.isDefined() && std::isfinite(v.x) && std::isfinite(v.y); }

// Left goal (the own side and the shoot-out's side both left) unless a test says otherwise;
// the own player is the goalie. The shared values start as a new process has them.
class PenaltyGoalieAnalyzerTest : public PenaltyAnalyzerTest {
protected:
  void SetUp() override {
    setUpAs(GOALIE);
    resetStatics();
    analyzer.reset(new PenaltyGoalieAnalyzer(pool, shippedFormation(), worldModel));
  }
  void TearDown() override { resetStatics(); }

  static void resetStatics() {
    PenaltyGoalieAnalyzer::defenceLineDistance = 12.0;
    PenaltyGoalieAnalyzer::deepOpponentX = 40.0;
    PenaltyGoalieAnalyzer::ballSideSign = 0.0;
  }

  // The own goalie, the ball and the given opponents, in list order.
  static Situation scene(PLAY_MODE mode, Vector const& goalie, Vector const& ball,
                         std::vector<Player> const& opponents = {}) {
    Situation s = withBall(mode, ball);
    s.players.push_back(player(GOALIE, goalie, true));
    for (Player const& p : opponents) s.players.push_back(p);
    return s;
  }
  void run(Situation const& s, Vector const& nextPass) {
    pool.NextPassPosition = nextPass;
    analyzer->deliberatorAnalyze(s);
  }

  // Midway between the lines from np to the left goal's posts at x, computed here on its own.
  static Vector coverPoint(Vector const& np, double x) {
    double const high = np.y + (7.01 - np.y) * (x - np.x) / (-52.5 - np.x);
    double const low = np.y + (-7.01 - np.y) * (x - np.x) / (-52.5 - np.x);
    double v = high - std::fabs(low - high) / 2.0;
    if (std::fabs(high) <= std::fabs(low) && v >= 0.0) v = -v;
    return Vector(x, v);
  }
  static void expectNear(Vector const& actual, Vector const& expected, std::string const& what) {
    EXPECT_NEAR(actual.x, expected.x, EPS) << what << ": " << actual;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what << ": " << actual;
  }

  std::unique_ptr<PenaltyGoalieAnalyzer> analyzer;
};

// ---- Waiting point of the own kick ----

TEST_F(PenaltyGoalieAnalyzerTest, OwnKickWaitsTwoMetresBehindThePenaltyGoalLine) {
  struct Row {
    int penaltySide;
    PLAY_MODE mode;
    Vector expected;
  } const rows[] = {
      {0, PENALTY_SETUP_L, Vector(-54.5, 22.0)},
      {0, PENALTY_TAKEN_L, Vector(-54.5, 22.0)},
      {1, PENALTY_READY_L, Vector(54.5, 22.0)},
  };
  for (Row const& row : rows) {
    conf->penaltySide = row.penaltySide;
    AnalyzerPool rowPool;
    PenaltyGoalieAnalyzer rowAnalyzer(rowPool, shippedFormation(), worldModel);
    rowPool.NextPassPosition = Vector(-30.0, 5.0);
    Situation const s = scene(row.mode, Vector(-50.0, 0.0), Vector(-29.5, 5.0), {player(KICKER, Vector(-30.0, 5.0))});
    ASSERT_EQ(s.initiative, OWN_TEAM);
    rowAnalyzer.deliberatorAnalyze(s);
    EXPECT_EQ(rowPool.GoaliePenaltyBehindGoalLinePosition, row.expected) << row.mode;
    // Nothing of the defence is computed.
    EXPECT_FALSE(rowPool.GoaliePenaltyDefensePosition.isDefined());
    EXPECT_FALSE(rowPool.GoaliePenaltyBodyDirPoint.isDefined());
  }
}

// ---- Defence position ----

TEST_F(PenaltyGoalieAnalyzerTest, WithoutOpponentTheLineIsTheCentreLine) {
  struct Row {
    PLAY_MODE mode;
    Vector expected;
  } const rows[] = {
      {PENALTY_TAKEN_R, Vector(0.0, 1.5)},  {PENALTY_SETUP_R, Vector(0.0, 0.0)}, {PENALTY_READY_R, Vector(0.0, 0.0)},
      {PENALTY_MISS_L, Vector(0.0, 0.0)},   {PENALTY_SCORE_L, Vector(0.0, 0.0)},
      // Outside the shoot-out the same computation runs.
      {PLAY_ON, Vector(0.0, 1.5)},
  };
  for (Row const& row : rows) {
    Situation const s = scene(row.mode, Vector(-50.0, 1.5), Vector(-20.0, 0.0));
    ASSERT_NE(s.initiative, OWN_TEAM) << row.mode;
    pool.GoaliePenaltyDefensePosition = Vector();
    run(s, Vector(-20.0, 0.0));
    EXPECT_EQ(pool.GoaliePenaltyDefensePosition, row.expected) << row.mode;
    // The goalie and D on one horizontal line: no side-line crossing, but a finite point.
    EXPECT_TRUE(finite(pool.GoaliePenaltyBodyDirPoint)) << row.mode << ": " << pool.GoaliePenaltyBodyDirPoint;
  }
}

TEST_F(PenaltyGoalieAnalyzerTest, PausesOfTheShootOutStandOnTheLineAndClearTheRetreat) {
  struct Row {
    PLAY_MODE mode;
    Vector ball;
    bool retreatedBefore;
    double lineBefore;
    double deepBefore;
    Vector expected;
  } const rows[] = {
      {PENALTY_READY_R, Vector(-29.5, 5.0), false, 12.0, 40.0, Vector(-40.5, 0.0)},
      {PENALTY_READY_R, Vector(-44.0, -20.0), false, 12.0, 40.0, Vector(-40.5, 0.0)},
      {PENALTY_SETUP_R, Vector(0.0, 0.0), false, 12.0, 40.0, Vector(-40.5, 0.0)},
      {PENALTY_MISS_L, Vector(-29.5, 5.0), false, 12.0, 40.0, Vector(-40.5, 0.0)},
      // The line as it was before the pause: 6 m after a retreat.
      {PENALTY_SCORE_L, Vector(-29.5, 5.0), true, 6.0, 48.0, Vector(-46.5, 0.0)},
  };
  for (Row const& row : rows) {
    analyzer->retreated = row.retreatedBefore;
    PenaltyGoalieAnalyzer::defenceLineDistance = row.lineBefore;
    PenaltyGoalieAnalyzer::deepOpponentX = row.deepBefore;
    Situation const s = scene(row.mode, Vector(-50.0, 0.0), row.ball, {player(KICKER, row.ball + Vector(-0.5, 0.0))});
    ASSERT_NE(s.initiative, OWN_TEAM) << row.mode;
    run(s, row.ball);
    expectNear(pool.GoaliePenaltyDefensePosition, row.expected, std::to_string(row.mode));
    EXPECT_FALSE(analyzer->retreated);
    EXPECT_EQ(PenaltyGoalieAnalyzer::defenceLineDistance, 12.0);
    EXPECT_EQ(PenaltyGoalieAnalyzer::deepOpponentX, 40.0);
  }
}

TEST_F(PenaltyGoalieAnalyzerTest, OutcomesOfTheOpponentsKick) {
  // The goalie's line through the post lines, or the retreat, in PENALTY_TAKEN_R.
  struct Row {
    char const* what;
    Vector goalie;
    Vector opponent;
    Vector ball;
    Vector nextPass;
    bool retreatedBefore;
    Vector expected;
    bool retreatedAfter;
    double lineAfter;
  };
  double const g = -49.8665;  // guide point of the wide pass, see below
  Row const rows[] = {
      {"1: nothing pressing", Vector(-50.0, 0.0), Vector(-30.0, 5.0), Vector(-29.5, 5.0), Vector(-30.0, 5.0), false,
       Vector(-40.5, 2.6667), false, 12.0},
      {"2: wide but not deep in x", Vector(-50.0, 0.0), Vector(-30.0, 5.0), Vector(-29.5, 5.0), Vector(-30.0, 16.0),
       false, coverPoint(Vector(-30.0, 16.0), -40.5), false, 12.0},
      {"3: deep opponent", Vector(-50.0, 0.0), Vector(-42.0, 2.0), Vector(-41.5, 2.0), Vector(-42.0, 2.0), false,
       coverPoint(Vector(-42.0, 2.0), -47.0), true, 12.0},
      {"4: ball behind the goalie", Vector(-35.0, 0.0), Vector(-38.0, 3.0), Vector(-38.5, 3.0), Vector(-38.5, 3.0),
       false, coverPoint(Vector(-38.5, 3.0), -40.5), false, 12.0},
      {"4 after a retreat: the near line", Vector(-35.0, 0.0), Vector(-38.0, 3.0), Vector(-38.5, 3.0),
       Vector(-38.5, 3.0), true, coverPoint(Vector(-38.5, 3.0), -46.0), true, 6.0},
      {"fall back along the guide line", Vector(-46.0, 14.0), Vector(-39.0, 18.0), Vector(-39.5, 18.0),
       Vector(-44.0, 18.0), false, Vector(g, 6.9888), true, 12.0},
      {"fall back to the corner of the area", Vector(-50.0, 0.0), Vector(-39.0, 18.0), Vector(-39.5, 18.0),
       Vector(-44.0, 18.0), false, Vector(-49.0, 6.0), true, 12.0},
  };
  for (Row const& row : rows) {
    resetStatics();
    analyzer->retreated = row.retreatedBefore;
    run(scene(PENALTY_TAKEN_R, row.goalie, row.ball, {player(KICKER, row.opponent)}), row.nextPass);
    expectNear(pool.GoaliePenaltyDefensePosition, row.expected, row.what);
    EXPECT_EQ(analyzer->retreated, row.retreatedAfter) << row.what;
    EXPECT_EQ(PenaltyGoalieAnalyzer::defenceLineDistance, row.lineAfter) << row.what;
  }
}

// The guide point of the row above, from the two crossings worked out by hand:
// upper post line y = 18 + 1.29294 (x + 44), lower y = 18 + 2.94235 (x + 44),
// guide line y = -(17/24) x - 85/3.
TEST_F(PenaltyGoalieAnalyzerTest, GuidePointIsMidwayBetweenThePostLinesCrossings) {
  auto crossingX = [](double slope) { return (-85.0 / 3.0 - 18.0 - slope * 44.0) / (slope + 17.0 / 24.0); };
  double const upper = crossingX((7.01 - 18.0) / (-52.5 + 44.0));
  double const lower = crossingX((-7.01 - 18.0) / (-52.5 + 44.0));
  double const x = (upper + lower) / 2.0;
  run(scene(PENALTY_TAKEN_R, Vector(-46.0, 14.0), Vector(-39.5, 18.0), {player(KICKER, Vector(-39.0, 18.0))}),
      Vector(-44.0, 18.0));
  expectNear(pool.GoaliePenaltyDefensePosition, Vector(x, -(17.0 / 24.0) * x - 85.0 / 3.0), "guide point");
}

// Every considered opponent is nearer to the ball than the one before; the last
// one decides, the earlier ones leave X (the ball at the feet of the first).
TEST_F(PenaltyGoalieAnalyzerTest, NearestOpponentDecidesAndGoaliesAreSkipped) {
  Vector const np(-30.0, 5.0);
  std::vector<Player> const opponents = {player(OTHER_OPPONENT, Vector(-20.0, 0.0)),
                                         player(OPPONENT_GOALIE, Vector(-29.6, 5.0), true),
                                         player(KICKER, Vector(-30.0, 5.0)),
                                         // Farther from the ball than the kicker: not considered.
                                         player(static_cast<PLAYER_ID>(5), Vector(-42.0, 5.0))};
  run(scene(PENALTY_TAKEN_R, Vector(-50.0, 0.0), Vector(-29.5, 5.0), opponents), np);
  expectNear(pool.GoaliePenaltyDefensePosition, Vector(-40.5, 2.6667), "kicker decides");
  EXPECT_FALSE(analyzer->retreated);
}

TEST_F(PenaltyGoalieAnalyzerTest, RightPenaltyGoalMirrorsTheLine) {
  conf->penaltySide = 1;
  Situation const s = scene(PENALTY_TAKEN_R, Vector(50.0, 0.0), Vector(29.5, 5.0), {player(KICKER, Vector(30.0, 5.0))});
  run(s, Vector(30.0, 5.0));
  expectNear(pool.GoaliePenaltyDefensePosition, Vector(40.5, 2.6667), "right goal");
  run(scene(PENALTY_READY_R, Vector(50.0, 0.0), Vector(29.5, 5.0), {player(KICKER, Vector(30.0, 5.0))}),
      Vector(30.0, 5.0));
  expectNear(pool.GoaliePenaltyDefensePosition, Vector(40.5, 0.0), "right goal, pause");
}

// Mends: the prediction missing, on the goal line, or a post line parallel to the guide line.
TEST_F(PenaltyGoalieAnalyzerTest, UndefinedPredictionUsesTheBall) {
  Situation const s =
      scene(PENALTY_TAKEN_R, Vector(-50.0, 0.0), Vector(-29.5, 5.0), {player(KICKER, Vector(-30.0, 5.0))});
  run(s, Vector());
  expectNear(pool.GoaliePenaltyDefensePosition, coverPoint(Vector(-29.5, 5.0), -40.5), "ball as prediction");
  EXPECT_TRUE(finite(pool.GoaliePenaltyBodyDirPoint));
}

TEST_F(PenaltyGoalieAnalyzerTest, WithoutBallNoOpponentIsConsidered) {
  Situation s = scene(PENALTY_TAKEN_R, Vector(-50.0, 1.0), Vector(), {player(KICKER, Vector(-30.0, 5.0))});
  run(s, Vector());
  EXPECT_EQ(pool.GoaliePenaltyDefensePosition, Vector(0.0, 1.0));
  EXPECT_TRUE(finite(pool.GoaliePenaltyBodyDirPoint));
}

TEST_F(PenaltyGoalieAnalyzerTest, PredictionOnTheGoalLineIsTakenAsItIs) {
  Situation const s =
      scene(PENALTY_TAKEN_R, Vector(-50.0, 0.0), Vector(-29.5, 5.0), {player(KICKER, Vector(-30.0, 5.0))});
  run(s, Vector(-52.5, 3.0));
  EXPECT_EQ(pool.GoaliePenaltyDefensePosition, Vector(-52.5, 3.0));
  EXPECT_TRUE(finite(pool.GoaliePenaltyBodyDirPoint));

  // A deep kicker makes the goalie retreat: the retreat takes the prediction as well.
  Situation const deep =
      scene(PENALTY_TAKEN_R, Vector(-45.0, 0.0), Vector(-46.0, 3.0), {player(KICKER, Vector(-45.5, 3.0))});
  run(deep, Vector(-52.5, 3.0));
  EXPECT_EQ(pool.GoaliePenaltyDefensePosition, Vector(-52.5, 3.0));
  EXPECT_TRUE(analyzer->retreated);
  EXPECT_TRUE(finite(pool.GoaliePenaltyBodyDirPoint));
}

TEST_F(PenaltyGoalieAnalyzerTest, PostLineParallelToTheGuideLineFallsBackToTheNearLine) {
  // Posts at y = ±20: the upper post line from (-40.5, 11.5) has the slope -17/24 of the guide line.
  Field::theFlagPositions[15].y = 20.0;
  Field::theFlagPositions[16].y = -20.0;
  Vector const np(-40.5, 11.5);
  run(scene(PENALTY_TAKEN_R, Vector(-42.0, 0.0), Vector(-40.5, 11.5), {player(KICKER, Vector(-41.0, 11.5))}), np);
  double const high = 11.5 + (20.0 - 11.5) * (-46.0 + 40.5) / (-52.5 + 40.5);
  double const low = 11.5 + (-20.0 - 11.5) * (-46.0 + 40.5) / (-52.5 + 40.5);
  expectNear(pool.GoaliePenaltyDefensePosition, Vector(-46.0, high - std::fabs(low - high) / 2.0), "near line");
  EXPECT_TRUE(analyzer->retreated);
}

// ---- Body direction and go flag ----

TEST_F(PenaltyGoalieAnalyzerTest, AtTheLineTheGoalieFacesTheRememberedBallSide) {
  // The kicker at x -39.5: the goalie at -40.3 is not 1 m deeper, nothing is remembered.
  Situation const close =
      scene(PENALTY_TAKEN_R, Vector(-40.3, 1.0), Vector(-39.0, 5.0), {player(KICKER, Vector(-39.5, 5.0))});
  run(close, Vector(-39.5, 5.0));
  Vector const d = pool.GoaliePenaltyDefensePosition;
  expectNear(d, coverPoint(Vector(-39.5, 5.0), -40.5), "D");
  EXPECT_EQ(pool.GoaliePenaltyBodyDirPoint, Vector(d.x, 0.0));
  EXPECT_EQ(PenaltyGoalieAnalyzer::ballSideSign, 0.0);
  // 0 < gy = 1 < Dy.
  EXPECT_TRUE(pool.GoaliePenaltyGoBehavior);

  // The kicker far out: the ball side (y >= 0) is remembered.
  run(scene(PENALTY_TAKEN_R, Vector(-40.3, 1.0), Vector(-29.5, 5.0), {player(KICKER, Vector(-30.0, 5.0))}),
      Vector(-30.0, 5.0));
  EXPECT_EQ(PenaltyGoalieAnalyzer::ballSideSign, 1.0);
  EXPECT_EQ(pool.GoaliePenaltyBodyDirPoint, Vector(-40.5, 35.0));
  EXPECT_FALSE(pool.GoaliePenaltyGoBehavior);

  // Back to the close kicker with the ball at y < 0: the remembered side stays.
  run(scene(PENALTY_TAKEN_R, Vector(-40.3, 1.0), Vector(-39.0, -5.0), {player(KICKER, Vector(-39.5, -5.0))}),
      Vector(-39.5, -5.0));
  EXPECT_EQ(PenaltyGoalieAnalyzer::ballSideSign, 1.0);
  EXPECT_EQ(pool.GoaliePenaltyBodyDirPoint.y, 35.0);

  // Far kicker, ball at y < 0: the other side.
  run(scene(PENALTY_TAKEN_R, Vector(-40.3, 1.0), Vector(-29.5, -5.0), {player(KICKER, Vector(-30.0, -5.0))}),
      Vector(-30.0, -5.0));
  EXPECT_EQ(PenaltyGoalieAnalyzer::ballSideSign, -1.0);
  EXPECT_EQ(pool.GoaliePenaltyBodyDirPoint.y, -35.0);
}

TEST_F(PenaltyGoalieAnalyzerTest, AwayFromTheLineTheGoalieGoesOnlyWhenInFront) {
  struct Row {
    Vector goalie;
    bool go;
    Vector point;
  } const rows[] = {
      // 2 m in front of D = (-40.5, 2.667): the line through goalie and D leaves at y = -34 at x = -13.
      {Vector(-38.5, 0.0), true, Vector(-13.0, -34.0)},
      // 2 m behind: it meets y = +34 at x = -17 and y = -34 beyond the field's end.
      {Vector(-42.5, 0.0), false, Vector(-17.0, 34.0)},
      // Steeply behind D: both crossings within |x| <= 52.
      {Vector(-42.5, 20.0), false, Vector(-42.5, 0.0)},
  };
  for (Row const& row : rows) {
    run(scene(PENALTY_TAKEN_R, row.goalie, Vector(-29.5, 5.0), {player(KICKER, Vector(-30.0, 5.0))}),
        Vector(-30.0, 5.0));
    EXPECT_EQ(pool.GoaliePenaltyGoBehavior, row.go) << row.goalie;
    expectNear(pool.GoaliePenaltyBodyDirPoint, row.point, "body point");
  }
}

TEST_F(PenaltyGoalieAnalyzerTest, EveryDefencePassWritesTheProbabilities) {
  pool.GoaliePenaltyBodyDirProb = 0.3;
  pool.GoaliePenaltyBodyDirBallProb = 0.7;
  run(scene(PENALTY_SETUP_R, Vector(-50.0, 0.0), Vector(0.0, 0.0)), Vector());
  EXPECT_EQ(pool.GoaliePenaltyBodyDirProb, 1.0);
  EXPECT_EQ(pool.GoaliePenaltyBodyDirBallProb, 0.0);
}

// The goalie behaviour also runs when the situation flags no goalie: the own player stands in.
TEST_F(PenaltyGoalieAnalyzerTest, WithoutFlaggedGoalieTheOwnPlayerIsTheGoalie) {
  Situation s = scene(PENALTY_TAKEN_R, Vector(-38.5, 0.0), Vector(-29.5, 5.0), {player(KICKER, Vector(-30.0, 5.0))});
  s.players.front().goalie = false;
  run(s, Vector(-30.0, 5.0));
  expectNear(pool.GoaliePenaltyDefensePosition, Vector(-40.5, 2.6667), "own player as goalie");
  EXPECT_TRUE(pool.GoaliePenaltyGoBehavior);
  expectNear(pool.GoaliePenaltyBodyDirPoint, Vector(-13.0, -34.0), "own player's line");
}

}  // namespace
