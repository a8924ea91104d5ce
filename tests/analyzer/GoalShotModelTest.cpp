// The shot models of the score-goal analyzer and the shared scoring chance.
#include "analyzer/ScoreGoalAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"

#include <cmath>
#include <string>

namespace {

class GoalShotModelTest : public AnalyzerTest {
protected:
  void SetUp() override {
    AnalyzerTest::SetUp();
    hitCalls = 0;
    passCalls = 0;
  }
  void TearDown() override {
    ScoreGoalAnalyzer::theHitGoalProbFunction = &ScoreGoalAnalyzer::hitGoalProbV12New;
    ScoreGoalAnalyzer::thePassGoalieProbFunction = &ScoreGoalAnalyzer::passGoalieProbV12Sim;
  }

  static Vector upperPost() { return Field::theFlagPositions[17]; }
  static Vector lowerPost() { return Field::theFlagPositions[18]; }

  // An opponent goalie at rest whose velocity has the reliability.
  static Player goalieAt(Vector const& pos, Vector const& vel = Vector(0.0, 0.0), double velReliability = 0.5) {
    Player goalie = makePlayer(OPP, pos, 180.0, vel);
    goalie.goalie = true;
    goalie.velConf.reliability = velReliability;
    return goalie;
  }

  // Both models counted on their way through the pointers.
  void countModelCalls() {
    ScoreGoalAnalyzer::theHitGoalProbFunction = [](Vector const& from, Vector const& target, Vector const& upper,
                                                   Vector const& lower) {
      ++hitCalls;
      return ScoreGoalAnalyzer::hitGoalProbV12New(from, target, upper, lower);
    };
    ScoreGoalAnalyzer::thePassGoalieProbFunction = [](Vector const& from, Vector const& target,
                                                      Player const& goalie) {
      ++passCalls;
      return ScoreGoalAnalyzer::passGoalieProbV12Sim(from, target, goalie);
    };
  }

  static int hitCalls;
  static int passCalls;
};

int GoalShotModelTest::hitCalls = 0;
int GoalShotModelTest::passCalls = 0;

Vector const GOAL_CENTRE(52.5, 0.0);

TEST_F(GoalShotModelTest, PointersStartAtTheTwoModels) {
  EXPECT_EQ(ScoreGoalAnalyzer::theHitGoalProbFunction, &ScoreGoalAnalyzer::hitGoalProbV12New);
  EXPECT_EQ(ScoreGoalAnalyzer::thePassGoalieProbFunction, &ScoreGoalAnalyzer::passGoalieProbV12Sim);
}

TEST_F(GoalShotModelTest, HitChanceGrowsAsTheShotGetsShorter) {
  struct Case {
    double x;
    double expected;
    double tolerance;
  };
  Case const cases[] = {{10.0, 0.3948, 0.001}, {20.0, 0.9999, 0.001}, {40.0, 1.0, 0.0}};
  for (Case const& c : cases) {
    EXPECT_NEAR(ScoreGoalAnalyzer::hitGoalProbV12New(Vector(c.x, 0.0), GOAL_CENTRE, upperPost(), lowerPost()),
                c.expected, c.tolerance)
        << c.x;
  }
}

TEST_F(GoalShotModelTest, HitChanceOfAShotAtAPostIsAboutHalf) {
  // Aimed at the lower post from straight in front: about half of the scatter goes wide.
  double const atPost = ScoreGoalAnalyzer::hitGoalProbV12New(Vector(30.0, 0.0), lowerPost(), upperPost(), lowerPost());
  EXPECT_GT(atPost, 0.4);
  EXPECT_LT(atPost, 0.6);
  EXPECT_LT(atPost, ScoreGoalAnalyzer::hitGoalProbV12New(Vector(30.0, 0.0), GOAL_CENTRE, upperPost(), lowerPost()));
}

TEST_F(GoalShotModelTest, OpponentPassChanceFallsWithDistanceAndRisesWithAngle) {
  Vector const from(40.0, 0.0);
  EXPECT_NEAR(ScoreGoalAnalyzer::passOpponentProb(from, GOAL_CENTRE, Vector(46.0, 0.0)), 0.10910, 1e-4);
  // At the kicker's feet on the shot line: d = 0, angle 0.
  EXPECT_NEAR(ScoreGoalAnalyzer::passOpponentProb(from, GOAL_CENTRE, Vector(40.000001, 0.0)),
              1.0 - 1.0 / (std::exp(1.5) + 1.0), 1e-5);
  EXPECT_GT(ScoreGoalAnalyzer::passOpponentProb(from, GOAL_CENTRE, Vector(46.0, 3.0)),
            ScoreGoalAnalyzer::passOpponentProb(from, GOAL_CENTRE, Vector(46.0, 0.0)));
  // An opponent whose position is unknown never blocks.
  EXPECT_EQ(ScoreGoalAnalyzer::passOpponentProb(from, GOAL_CENTRE, Vector()), 1.0);
}

TEST_F(GoalShotModelTest, GoalieThatCannotReachTheShotCostsOnlyItsLength) {
  Vector const from(40.0, 0.0);
  // No goalie known: its distance is UNDEF_DOUBLE, far beyond the 40 simulated cycles.
  EXPECT_DOUBLE_EQ(ScoreGoalAnalyzer::passGoalieProbV12Sim(from, GOAL_CENTRE, Situation::theUndefPlayer), 0.9875);
  // Its first reachable ball position lies off the field.
  EXPECT_DOUBLE_EQ(ScoreGoalAnalyzer::passGoalieProbV12Sim(from, GOAL_CENTRE, goalieAt(Vector(-50.0, 0.0))), 0.9875);
  // On the shot line: it reaches the ball.
  EXPECT_EQ(ScoreGoalAnalyzer::passGoalieProbV12Sim(from, GOAL_CENTRE, goalieAt(Vector(51.0, 0.0))), 0.0);
}

TEST_F(GoalShotModelTest, ServerSpeedsWithoutClosingCountTheGoalieOutOfRange) {
  conf->ball_speed_max = -conf->player_speed_max;
  EXPECT_DOUBLE_EQ(ScoreGoalAnalyzer::passGoalieProbV12Sim(Vector(40.0, 0.0), GOAL_CENTRE, goalieAt(Vector(45.0, 0.0))),
                   0.9875);
}

// A goalie 9 m beside the shot's end: its velocity counts only above reliability 0.8,
// and turning costs it one cycle, or two when it runs away from the ball's path.
TEST_F(GoalShotModelTest, GoalieVelocityAndTurnsChangeItsReach) {
  Vector const from(35.0, 0.0);
  Vector const at(50.0, 9.0);
  auto const pass = [&](Vector const& vel, double reliability) {
    return ScoreGoalAnalyzer::passGoalieProbV12Sim(from, GOAL_CENTRE, goalieAt(at, vel, reliability));
  };
  double const unknownVelocity = pass(Vector(0.0, 0.0), 0.5);
  EXPECT_GT(unknownVelocity, 0.0);
  EXPECT_EQ(pass(Vector(0.0, -0.8), 0.8), unknownVelocity);
  // At rest with a sure velocity: one turn toward the ball.
  double const oneTurn = pass(Vector(0.0, 0.0), 0.9);
  EXPECT_GT(oneTurn, unknownVelocity);
  // Running away from the path: two turns and no start speed.
  EXPECT_GT(pass(Vector(0.0, 0.8), 0.9), oneTurn);
  // Running toward the path: it gets there.
  EXPECT_EQ(pass(Vector(0.0, -0.8), 0.9), 0.0);
}

TEST_F(GoalShotModelTest, UndefinedPointsGiveNoChanceAndNoNaN) {
  Vector const from(40.0, 0.0);
  Player const goalie = goalieAt(Vector(50.0, 2.0));
  EXPECT_EQ(ScoreGoalAnalyzer::hitGoalProbV12New(Vector(), GOAL_CENTRE, upperPost(), lowerPost()), 0.0);
  EXPECT_EQ(ScoreGoalAnalyzer::hitGoalProbV12New(from, Vector(), upperPost(), lowerPost()), 0.0);
  EXPECT_EQ(ScoreGoalAnalyzer::passGoalieProbV12Sim(Vector(), GOAL_CENTRE, goalie), 0.0);
  EXPECT_EQ(ScoreGoalAnalyzer::passGoalieProbV12Sim(from, Vector(), Situation::theUndefPlayer), 0.0);
  EXPECT_EQ(ScoreGoalAnalyzer::calculateScoreGoalProb(Vector(), goalie, upperPost(), lowerPost(), 20), 0.0);
  // A kicker standing on a post: nothing beside and nothing ahead of that post.
  for (Vector const& post : {upperPost(), lowerPost()}) {
    double const hit = ScoreGoalAnalyzer::hitGoalProbV12New(post, GOAL_CENTRE, upperPost(), lowerPost());
    EXPECT_FALSE(std::isnan(hit));
    double const chance = ScoreGoalAnalyzer::calculateScoreGoalProb(post, goalie, upperPost(), lowerPost(), 20);
    EXPECT_GE(chance, 0.0);
    EXPECT_LE(chance, 1.0);
  }
}

TEST_F(GoalShotModelTest, ScoringChanceSamplesEveryPointBetweenThePosts) {
  countModelCalls();
  EXPECT_DOUBLE_EQ(
      ScoreGoalAnalyzer::calculateScoreGoalProb(Vector(40.0, 0.0), Situation::theUndefPlayer, upperPost(), lowerPost(), 20),
      0.9875);
  EXPECT_EQ(hitCalls, 21);
  EXPECT_EQ(passCalls, 21);
}

TEST_F(GoalShotModelTest, ScoringChanceIsTheBestProduct) {
  Player const goalie = goalieAt(Vector(51.0, 3.0));
  double best = 0.0;
  for (int k = 0; k <= 10; ++k) {
    Vector const target(52.5, -7.01 + k * 1.402);
    best = std::max(best, ScoreGoalAnalyzer::passGoalieProbV12Sim(Vector(40.0, 2.0), target, goalie) *
                              ScoreGoalAnalyzer::hitGoalProbV12New(Vector(40.0, 2.0), target, upperPost(), lowerPost()));
  }
  double const chance = ScoreGoalAnalyzer::calculateScoreGoalProb(Vector(40.0, 2.0), goalie, upperPost(), lowerPost(), 10);
  EXPECT_GT(chance, 0.0);
  EXPECT_NEAR(chance, best, 1e-12);
}

TEST_F(GoalShotModelTest, BestHitChanceBoundsTheScoringChance) {
  Player const goalie = goalieAt(Vector(51.0, 3.0));
  for (Vector const& from : {Vector(40.0, 2.0), Vector(20.0, -15.0), Vector(0.0, 0.0), Vector(48.0, 20.0)}) {
    double best = 0.0;
    for (int k = 0; k <= 20; ++k)
      best = std::max(best, ScoreGoalAnalyzer::hitGoalProbV12New(from, Vector(52.5, -7.01 + k * 0.701), upperPost(),
                                                                  lowerPost()));
    double const bound = ScoreGoalAnalyzer::bestHitGoalProb(from, upperPost(), lowerPost(), 20);
    EXPECT_NEAR(bound, best, 1e-12) << from;
    EXPECT_GE(bound, ScoreGoalAnalyzer::calculateScoreGoalProb(from, goalie, upperPost(), lowerPost(), 20)) << from;
    EXPECT_GE(bound, ScoreGoalAnalyzer::calculateScoreGoalProb(from, Situation::theUndefPlayer, upperPost(),
                                                               lowerPost(), 20))
        << from;
  }
  EXPECT_EQ(ScoreGoalAnalyzer::bestHitGoalProb(Vector(40.0, 0.0), lowerPost(), upperPost(), 20), 0.0);
}

// Samplings that would never end, or have no point, give 0 at once.
TEST_F(GoalShotModelTest, ScoringChanceWithoutValidSamplingIsZeroWithoutModelCalls) {
  struct Case {
    std::string name;
    Vector upper;
    Vector lower;
    int n;
  };
  Case const cases[] = {
      {"posts swapped", lowerPost(), upperPost(), 20},
      {"lower post 0.02 above", Vector(52.5, 1.0), Vector(52.5, 1.02), 20},
      {"no intervals", upperPost(), lowerPost(), 0},
      {"negative intervals", upperPost(), lowerPost(), -3},
      {"equal posts", upperPost(), upperPost(), 20},
  };
  countModelCalls();
  for (Case const& c : cases) {
    hitCalls = passCalls = 0;
    EXPECT_EQ(ScoreGoalAnalyzer::calculateScoreGoalProb(Vector(40.0, 0.0), Situation::theUndefPlayer, c.upper,
                                                        c.lower, c.n),
              0.0)
        << c.name;
    EXPECT_EQ(hitCalls, 0) << c.name;
    EXPECT_EQ(passCalls, 0) << c.name;
  }
}

}  // namespace
