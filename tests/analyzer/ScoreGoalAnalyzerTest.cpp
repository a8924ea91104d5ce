// The score-goal analyzer's passes: the own shot in play, the penalty shot, the far ball.
#include "analyzer/ScoreGoalAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the score-goal analyzer on built situations and checks the chances and targets it leaves in
// the shared pool. Each test places the ball and other players with scene, calls the deliberator
// or executor pass, then reads the pool. The play mode decides which results are written: penalty
// modes fill the penalty results, the other modes tested fill those of the own shot. The two
// probability models are reached through static function pointers, which outlive a test and
// therefore have to be restored after each one.
class ScoreGoalAnalyzerTest : public AnalyzerTest {
protected:
  void SetUp() override {
    AnalyzerTest::SetUp();
    analyzer = make<ScoreGoalAnalyzer>();
  }
  // The pointers are static, so a replacement made in one test would stay in force for later tests
  // unless it is put back here.
  void TearDown() override {
    ScoreGoalAnalyzer::theHitGoalProbFunction = &ScoreGoalAnalyzer::hitGoalProbV12New;
    ScoreGoalAnalyzer::thePassGoalieProbFunction = &ScoreGoalAnalyzer::passGoalieProbV12Sim;
  }

  // The own player at (39.5, 0), the ball and the given players.
  Situation scene(Vector const& ball, std::vector<Player> const& others = {}, PLAY_MODE mode = PLAY_ON) const {
    Situation s = situationWith(makePlayer(FORWARD, Vector(39.5, 0.0), 0.0), makeBall(ball, Vector(0.0, 0.0)), mode);
    for (Player const& p : others) s.setPlayer(p);
    return s;
  }
  static Player goalieAt(Vector const& pos) {
    Player goalie = makePlayer(OPP, pos, 180.0);
    goalie.goalie = true;
    return goalie;
  }
  // Marks the results with values no pass writes.
  void presetResults() {
    // A probability is not negative and the targets tested lie at x = 52.5 or -52.5, so a
    // remaining -1 proves that a pass left the field alone, while 0.0 proves that it wrote one.
    pool.GoaliePassProb = pool.ScoreGoalProb = pool.PenaltyScoreGoalProb = -1.0;
    pool.ScoreGoalTarget = pool.PenaltyScoreGoalTarget = Vector(-1.0, -1.0);
  }

  std::unique_ptr<ScoreGoalAnalyzer> analyzer;
};

TEST_F(ScoreGoalAnalyzerTest, ConstructorSetsIdAndTuning) {
  EXPECT_EQ(analyzer->id, AnalyzerId::SCORE_GOAL);
  EXPECT_EQ(analyzer->goalLineIntervals, 30);
  EXPECT_EQ(analyzer->maxShotDistance, 35.0);
}

// With posts at y = 7.01 and -7.01, 30 intervals are 14.02 / 30 = 0.4673 wide, so point 15 is the
// centre and point 4 lies at -7.01 + 4 * 0.4673 = -5.1407, the target expected when an opponent
// blocks the middle. The expected goalie chances fit 1 - distance / 1000: 12.5 m gives 0.9875,
// 13.516 m to the moved target gives 0.98648, and 35 m gives 0.965.
TEST_F(ScoreGoalAnalyzerTest, OwnShotRatesGoalieHitAndBlockingOpponents) {
  struct Row {
    std::string name;
    Vector ball;
    std::vector<Player> others;
    double scoreProb;
    double goaliePassProb;
    Vector target;
    double tolerance;
  };
  Row const free{"nobody", Vector(40.0, 0.0), {}, 0.9875, 0.9875, Vector(52.5, 0.0), 1e-9};
  Row const rows[] = {
      free,
      {"opponent in the arc", Vector(40.0, 0.0), {makePlayer(OPP, Vector(46.0, 0.0), 180.0)}, 0.98374, 0.98648,
       Vector(52.5, -5.1407), 2e-4},
      {"team mate in the arc", Vector(40.0, 0.0), {makePlayer(MATE, Vector(46.0, 0.0), 180.0)}, free.scoreProb,
       free.goaliePassProb, free.target, free.tolerance},
      {"opponent beside the arc", Vector(40.0, 0.0), {makePlayer(OPP, Vector(46.0, 20.0), 180.0)}, free.scoreProb,
       free.goaliePassProb, free.target, free.tolerance},
      {"opponent at an unknown place", Vector(40.0, 0.0), {makePlayer(OPP, Vector(), 180.0)}, free.scoreProb,
       free.goaliePassProb, free.target, free.tolerance},
      {"35 m from the goal", Vector(17.5, 0.0), {}, 0.96376, 0.965, Vector(52.5, 0.0), 2e-4},
  };
  for (Row const& row : rows) {
    presetResults();
    analyzer->deliberatorAnalyze(scene(row.ball, row.others));
    EXPECT_NEAR(pool.ScoreGoalProb, row.scoreProb, row.tolerance) << row.name;
    EXPECT_NEAR(pool.GoaliePassProb, row.goaliePassProb, row.tolerance) << row.name;
    EXPECT_EQ(pool.ScoreGoalTarget.x, row.target.x) << row.name;
    // The blocked target is written rounded to four decimals and needs the wider tolerance; the
    // others are exact centre points.
    EXPECT_NEAR(pool.ScoreGoalTarget.y, row.target.y, row.name == "opponent in the arc" ? 0.001 : 1e-9) << row.name;
    // The penalty results are not this mode's.
    EXPECT_EQ(pool.PenaltyScoreGoalProb, -1.0) << row.name;
    EXPECT_EQ(pool.PenaltyScoreGoalTarget, Vector(-1.0, -1.0)) << row.name;
  }
}

TEST_F(ScoreGoalAnalyzerTest, GoalieCountsOnlyAsGoalieNeverAsBlocker) {
  Situation const s = scene(Vector(40.0, 0.0), {goalieAt(Vector(46.0, 0.0))});
  analyzer->deliberatorAnalyze(s);
  // The last argument has to match goalLineIntervals, otherwise other points of the goal line
  // would be sampled and the two results could differ.
  double const alone = ScoreGoalAnalyzer::calculateScoreGoalProb(Vector(40.0, 0.0), s.goalie(OPPONENT_TEAM),
                                                                 Field::theFlagPositions[17],
                                                                 Field::theFlagPositions[18], 30);
  // Rules out a trivial match of two zeros in the comparison that follows.
  EXPECT_GT(alone, 0.0);
  EXPECT_DOUBLE_EQ(pool.ScoreGoalProb, alone);
}

// A ball at x = 17.4 is 35.1 m from the goal and just beyond maxShotDistance, while x = 17.5 in
// the own-shot test is exactly 35 m and still rated. Beyond the limit both chances are 0 and the
// target is 7.01 - 1 = 6.01 from the centre, on the side away from the goalie. A goalie level with
// the ball at y = 0 gives the upper side.
TEST_F(ScoreGoalAnalyzerTest, FarBallAimsInsideThePostAwayFromTheGoalie) {
  struct Row {
    std::string name;
    Vector ball;
    std::vector<Player> others;
    Vector target;
  };
  Row const rows[] = {
      {"no goalie known: it counts at (0, 0)", Vector(17.4, 0.0), {}, Vector(52.5, 6.01)},
      {"goalie above the ball", Vector(17.4, 0.0), {goalieAt(Vector(50.0, 3.0))}, Vector(52.5, -6.01)},
      {"goalie below the ball", Vector(17.4, 0.0), {goalieAt(Vector(50.0, -3.0))}, Vector(52.5, 6.01)},
      {"ball unknown", Vector(), {}, Vector(52.5, 6.01)},
  };
  for (Row const& row : rows) {
    presetResults();
    analyzer->executorAnalyze(scene(row.ball, row.others));
    EXPECT_EQ(pool.ScoreGoalProb, 0.0) << row.name;
    EXPECT_EQ(pool.GoaliePassProb, 0.0) << row.name;
    EXPECT_EQ(pool.ScoreGoalTarget.x, row.target.x) << row.name;
    EXPECT_NEAR(pool.ScoreGoalTarget.y, row.target.y, 1e-9) << row.name;
  }
}

TEST_F(ScoreGoalAnalyzerTest, BothPassesCallTheModelsThroughThePointers) {
  // Every point equally good: the lowest one stays.
  ScoreGoalAnalyzer::theHitGoalProbFunction = [](Vector const&, Vector const&, Vector const&, Vector const&) {
    return 0.5;
  };
  ScoreGoalAnalyzer::thePassGoalieProbFunction = [](Vector const&, Vector const&, Player const&) { return 0.8; };
  analyzer->deliberatorAnalyze(scene(Vector(40.0, 0.0)));
  // With no blocker the score is the product of both models, 0.5 * 0.8 = 0.4, while the goalie
  // chance is stored by itself.
  EXPECT_DOUBLE_EQ(pool.ScoreGoalProb, 0.4);
  EXPECT_DOUBLE_EQ(pool.GoaliePassProb, 0.8);
  EXPECT_EQ(pool.ScoreGoalTarget, Field::theFlagPositions[18]);

  // No point with a chance: the goal centre and nothing.
  ScoreGoalAnalyzer::thePassGoalieProbFunction = [](Vector const&, Vector const&, Player const&) { return 0.0; };
  Situation later = scene(Vector(40.0, 0.0));
  analyzer->executorAnalyze(later);
  // No preset is needed here, because the first half left 0.4 and 0.8 in these fields and a zero
  // must come from the second pass.
  EXPECT_EQ(pool.ScoreGoalProb, 0.0);
  EXPECT_EQ(pool.GoaliePassProb, 0.0);
  EXPECT_EQ(pool.ScoreGoalTarget, Vector(52.5, 0.0));
}

// Side 0 puts the penalty goal at x = -52.5, side 1 at x = 52.5. A ball at x = -41.5 is 11 m away
// and gets 1 - 11 / 1000 = 0.989. From x = -10 it is 42.5 m, so the chance is 0 and the target
// lies 7.01 - 1.5 = 5.51 from the centre, further inside the post than for the far own shot.
TEST_F(ScoreGoalAnalyzerTest, PenaltyModesRateThePenaltyGoalOnly) {
  struct Row {
    std::string name;
    PLAY_MODE mode;
    int penaltySide;
    Vector ball;
    double prob;
    Vector target;
  };
  Row const rows[] = {
      {"own side's penalty goal at -x", PENALTY_TAKEN_L, 0, Vector(-41.5, 0.0), 0.989, Vector(-52.5, 0.0)},
      {"far from the goal at -x", PENALTY_TAKEN_L, 0, Vector(-10.0, 0.0), 0.0, Vector(-52.5, 5.51)},
      {"penalty goal at +x", PENALTY_READY_R, 1, Vector(41.5, 0.0), 0.989, Vector(52.5, 0.0)},
      {"first penalty mode", PENALTY_SETUP_L, 1, Vector(41.5, 0.0), 0.989, Vector(52.5, 0.0)},
      {"last penalty mode", PENALTY_SCORE_R, 1, Vector(41.5, 0.0), 0.989, Vector(52.5, 0.0)},
  };
  for (Row const& row : rows) {
    conf->penaltySide = row.penaltySide;
    presetResults();
    analyzer->deliberatorAnalyze(scene(row.ball, {}, row.mode));
    EXPECT_NEAR(pool.PenaltyScoreGoalProb, row.prob, 1e-4) << row.name;
    EXPECT_EQ(pool.PenaltyScoreGoalTarget.x, row.target.x) << row.name;
    EXPECT_NEAR(pool.PenaltyScoreGoalTarget.y, row.target.y, 1e-9) << row.name;
    // The own-goal chance keeps what was written before.
    EXPECT_EQ(pool.ScoreGoalProb, -1.0) << row.name;
    EXPECT_EQ(pool.GoaliePassProb, -1.0) << row.name;
    EXPECT_EQ(pool.ScoreGoalTarget, Vector(-1.0, -1.0)) << row.name;
  }
}

TEST_F(ScoreGoalAnalyzerTest, ModesNextToThePenaltyModesRateTheOwnShot) {
  // Together with the first and last penalty rows above, these neighbours pin both ends of the
  // mode range. The arithmetic depends on the order of the PLAY_MODE values, so inserting a mode
  // at either end affects this test.
  for (PLAY_MODE mode : {static_cast<PLAY_MODE>(PENALTY_SETUP_L - 1), static_cast<PLAY_MODE>(PENALTY_SCORE_R + 1)}) {
    presetResults();
    analyzer->deliberatorAnalyze(scene(Vector(40.0, 0.0), {}, mode));
    EXPECT_DOUBLE_EQ(pool.ScoreGoalProb, 0.9875) << mode;
    EXPECT_EQ(pool.PenaltyScoreGoalProb, -1.0) << mode;
  }
}

}  // namespace
