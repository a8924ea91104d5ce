// The game-play analyzer: classification, offside lines, obstruction, break-through
// forward, defence balance and the striker rule, through its public operations.
#include "analyzer/GamePlayAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the single calculations of the game-play analyzer one by one, then its two passes, and
// reads the results from the pool. The pool is also an input: intercept steps, the next pass
// position, the danger level and the progressive offside line are set by hand before a call. Two
// kinds of state outlast a call: teamInPossession in the analyzer object and the striker counters,
// which are static and shared between objects. Several tests therefore depend on the order of
// their calls.
class GamePlayAnalyzerTest : public AnalyzerTest {
protected:
  void SetUp() override {
    AnalyzerTest::SetUp();
    // The counters are static, so counts from an earlier test would shift the fifty-pass limit if
    // they were not cleared here.
    GamePlayAnalyzer::resetStrikerCounters();
    // The constructor itself writes to the pool, so the inputs of the tests are set after it.
    analyzer = make<GamePlayAnalyzer>();
    setSteps(5, 5, 5);
    pool.NextPassPosition = Vector();
  }
  void TearDown() override { GamePlayAnalyzer::resetStrikerCounters(); }

  void setSteps(int mine, int mate, int opponent) {
    // For team mates and opponents just the first entry of the list is set.
    pool.MyInterceptSteps = mine;
    pool.TeammateInterceptSteps[0] = mate;
    pool.OpponentInterceptSteps[0] = opponent;
  }
  // The own player far from the ball at (-50, 30), the ball at rest and the players.
  Situation scene(Vector const& ball, std::vector<Player> const& others = {}, PLAY_MODE mode = PLAY_ON) const {
    // The own number is read from the configuration at this moment, so playAs must come before the
    // scene is built; a scene built earlier keeps the old number.
    Situation s =
        situationWith(makePlayer(conf->myId, Vector(-50.0, 30.0), 0.0), makeBall(ball, Vector(0.0, 0.0)), mode);
    for (Player const& p : others) s.setPlayer(p);
    return s;
  }
  static Player opponentAt(PLAYER_ID id, Vector const& pos, double reliability = 1.0, bool goalie = false) {
    Player p = makePlayer(id, pos, 180.0);
    // The reliability of the position decides whether an opponent counts for the offside line, so
    // the tests can set it.
    p.posConf.reliability = reliability;
    p.goalie = goalie;
    return p;
  }

  std::unique_ptr<GamePlayAnalyzer> analyzer;
};

TEST_F(GamePlayAnalyzerTest, ConstructorStartValues) {
  // The fixture has already built one analyzer, so the values are spoiled first and a second one
  // has to clear them again.
  pool.IsGoalChance = true;
  pool.OffsideX = pool.ProgressiveOffsideX = pool.DangerLevel = 7.0;
  GamePlayAnalyzer fresh(pool, formation, worldModel);
  EXPECT_EQ(fresh.id, AnalyzerId::GAMEPLAY);
  EXPECT_FALSE(fresh.teamInPossession);
  EXPECT_FALSE(pool.IsGoalChance);
  for (double value : {pool.OffensivityLevel, pool.DefensivityLevel, pool.DangerLevel, pool.DangerLevelStriker,
                       pool.OffsideX, pool.ProgressiveOffsideX})
    EXPECT_EQ(value, 0.0);
}

TEST_F(GamePlayAnalyzerTest, ClassificationTable) {
  struct Row {
    std::string name;
    PLAY_MODE mode;
    int mine, mate, opponent;
    Vector ball;
    double offensivity, defensivity, danger;
    bool goalChance, notGoalChance;
  };
  // The first two rows differ in the play mode alone. The two levels need not add up to 1: both at
  // the ball gives 0.7 and 0.4. The danger can exceed 1, as 1.55 at the own goal line shows. The
  // two chance flags are not opposites either: outside play-on, and in the row with 8, 9 and 9
  // steps, both are false.
  std::vector<Row> const rows = {
      {"not play on", KICK_IN_L, 0, 0, 0, Vector(10.0, 0.0), 0.5, 0.5, 0.0, false, false},
      {"both at the ball", PLAY_ON, 0, 0, 0, Vector(10.0, 0.0), 0.7, 0.4, 0.0, false, true},
      {"we are ahead", PLAY_ON, 3, 5, 6, Vector(20.0, 0.0), 1.0, 0.0, 0.0, false, true},
      {"they are at the ball", PLAY_ON, 4, 4, 0, Vector(0.0, 0.0), 0.0, 0.9, 0.25, false, true},
      {"we are at the ball", PLAY_ON, 0, 3, 2, Vector(-10.0, 0.0), 0.6, 0.4, 0.5, false, true},
      {"own goal line, we are near", PLAY_ON, 2, 4, 5, Vector(-52.0, 0.0), 0.0, 1.0, 1.55, false, true},
      {"they are near", PLAY_ON, 3, 4, 1, Vector(-20.0, 0.0), 0.0, 1.0, 0.75, false, true},
      {"they are near, deep", PLAY_ON, 3, 4, 1, Vector(-40.0, 0.0), 0.0, 1.0, 1.0, false, true},
      {"both slow, deep", PLAY_ON, 5, 5, 6, Vector(-40.0, 0.0), 0.0, 1.0, 1.0, false, true},
      {"goal chance", PLAY_ON, 7, 9, 8, Vector(36.0, 5.0), 1.0, 0.0, 0.0, true, false},
      {"no chance: integer division", PLAY_ON, 8, 9, 9, Vector(36.0, 5.0), 1.0, 0.0, 0.0, false, false},
      {"chance at our feet", PLAY_ON, 0, 9, 0, Vector(36.0, 5.0), 1.0, 0.0, 0.0, true, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    // One analyzer and one pool serve the whole table, so each row also checks that nothing is
    // left over from the row before.
    setSteps(row.mine, row.mate, row.opponent);
    analyzer->calculateSituationClassification(scene(row.ball, {}, row.mode));
    EXPECT_NEAR(pool.OffensivityLevel, row.offensivity, 1e-9);
    EXPECT_NEAR(pool.DefensivityLevel, row.defensivity, 1e-9);
    EXPECT_NEAR(pool.DangerLevel, row.danger, 1e-9);
    EXPECT_EQ(pool.IsGoalChance, row.goalChance);
    EXPECT_EQ(pool.IsNotGoalChance, row.notGoalChance);
  }
}

TEST_F(GamePlayAnalyzerTest, OffsideLinesFromWellKnownOpponents) {
  // The goalkeeper counts in spite of his reliability of 0.2, while OPP2 with 0.3 does not. The
  // last two that count stand at 50 and 30, so the line is 30; with OPP2 it would be 35.
  std::vector<Player> const opponents = {opponentAt(OPPONENT_1, Vector(50.0, 0.0), 0.2, true),
                                         opponentAt(OPP, Vector(30.0, 5.0), 0.9),
                                         opponentAt(OPP2, Vector(35.0, -5.0), 0.3)};
  analyzer->calculateProgressiveOffside(scene(Vector(10.0, 0.0), opponents));
  EXPECT_DOUBLE_EQ(pool.OffsideX, 30.0);
  EXPECT_DOUBLE_EQ(pool.ProgressiveOffsideX, 30.0);

  // We now reach the ball in 2 steps against 5, so the progressive line moves on to the next pass
  // position at 40, while the offside line itself stays at 30.
  setSteps(2, 9, 5);
  pool.NextPassPosition = Vector(40.0, 0.0);
  analyzer->calculateProgressiveOffside(scene(Vector(10.0, 0.0), opponents));
  EXPECT_DOUBLE_EQ(pool.OffsideX, 30.0);
  EXPECT_DOUBLE_EQ(pool.ProgressiveOffsideX, 40.0);

  // No next pass position: the line stays at the offside line.
  pool.NextPassPosition = Vector();
  analyzer->calculateProgressiveOffside(scene(Vector(10.0, 0.0), opponents));
  EXPECT_DOUBLE_EQ(pool.ProgressiveOffsideX, 30.0);

  // Possession is set by hand to show that the kick-in clears it. Both lines move to the goal line
  // at 52.5, which means no offside limit.
  analyzer->teamInPossession = true;
  analyzer->calculateProgressiveOffside(scene(Vector(10.0, 0.0), opponents, KICK_IN_R));
  EXPECT_DOUBLE_EQ(pool.OffsideX, 52.5);
  EXPECT_DOUBLE_EQ(pool.ProgressiveOffsideX, 52.5);
  EXPECT_FALSE(analyzer->teamInPossession);

  // With no opponents and the ball in the own half, the halfway line is the lower bound for both
  // lines.
  analyzer->calculateProgressiveOffside(scene(Vector(-20.0, 0.0)));
  EXPECT_DOUBLE_EQ(pool.OffsideX, 0.0);
  EXPECT_DOUBLE_EQ(pool.ProgressiveOffsideX, 0.0);
}

TEST_F(GamePlayAnalyzerTest, PossessionBeyondTheLineHoldsTheProgressiveLine) {
  playAs(FORWARD);
  setSteps(0, 5, 5);
  pool.NextPassPosition = Vector(45.0, 0.0);
  // The own forward beyond the line (the ball behind it) with the ball at its feet.
  Situation s = situationWith(makePlayer(FORWARD, Vector(25.0, 0.0), 0.0),
                              makeBall(Vector(24.7, 0.0), Vector(0.0, 0.0)));
  // The ball at 24.7 is ahead of both opponents, so the ball and not a defender sets the offside
  // line.
  s.setPlayer(opponentAt(OPP, Vector(20.0, 10.0)));
  s.setPlayer(opponentAt(OPP2, Vector(22.0, -10.0)));
  analyzer->calculateProgressiveOffside(s);
  EXPECT_TRUE(analyzer->teamInPossession);
  // With 0 steps to the ball the next pass would move the line to 45; possession holds it at 24.7.
  EXPECT_DOUBLE_EQ(pool.ProgressiveOffsideX, 24.7);

  // The ball lost to nobody: the possession keeps both lines at the offside line.
  Situation loose = situationWith(makePlayer(FORWARD, Vector(10.0, 0.0), 0.0),
                                  makeBall(Vector(24.7, 0.0), Vector(0.0, 0.0)));
  loose.setPlayer(opponentAt(OPP, Vector(20.0, 10.0)));
  loose.setPlayer(opponentAt(OPP2, Vector(22.0, -10.0)));
  // The same analyzer is used again on purpose: the forward is now almost 15 m from the ball, and
  // possession can only come from the call before.
  analyzer->calculateProgressiveOffside(loose);
  EXPECT_TRUE(analyzer->teamInPossession);
  EXPECT_DOUBLE_EQ(pool.ProgressiveOffsideX, 24.7);

  // An opponent with the ball ends it; the progressive line follows the next pass.
  loose.setPlayer(opponentAt(OPP2, Vector(25.0, 0.0)));
  analyzer->calculateProgressiveOffside(loose);
  EXPECT_FALSE(analyzer->teamInPossession);
  EXPECT_DOUBLE_EQ(pool.OffsideX, 24.7);
  EXPECT_DOUBLE_EQ(pool.ProgressiveOffsideX, 45.0);
}

TEST_F(GamePlayAnalyzerTest, ObstructionByTheNearestOpponent) {
  // At 5 m he is nearer than OPP at 8 m. His velocity is reliable, so the expected position is 1 m
  // further along it, at x = 6.
  Player reliable = opponentAt(OPPONENT_1, Vector(5.0, 0.0));
  reliable.vel = Vector(0.5, 0.0);
  reliable.velConf.reliability = 0.95;
  analyzer->calculateObstruction(scene(Vector(0.0, 0.0), {reliable, opponentAt(OPP, Vector(8.0, 0.0))}));
  EXPECT_EQ(pool.ObstructionOpponent, OPPONENT_1);
  EXPECT_NEAR(pool.ObstructionPosition.x, 6.0, 1e-9);
  EXPECT_NEAR(pool.ObstructionPosition.y, 0.0, 1e-9);

  // Unreliable velocity: one metre towards the ball's next position.
  reliable.velConf.reliability = 0.5;
  Situation s = scene(Vector(5.0, 4.0), {reliable});
  // The scene builds a resting ball, so the velocity is added afterwards. The ball's next position
  // is (5, 3), and one metre from (5, 0) towards it gives (5, 1).
  s.ball.vel = Vector(0.0, -1.0);
  analyzer->calculateObstruction(s);
  EXPECT_NEAR(pool.ObstructionPosition.x, 5.0, 0.01);
  EXPECT_NEAR(pool.ObstructionPosition.y, 1.0, 0.01);

  // Another number keeps its own position; nobody gives 24 and the undefined position.
  analyzer->calculateObstruction(scene(Vector(0.0, 0.0), {opponentAt(OPP, Vector(8.0, 0.0))}));
  EXPECT_EQ(pool.ObstructionOpponent, OPP);
  EXPECT_EQ(pool.ObstructionPosition, Vector(8.0, 0.0));
  analyzer->calculateObstruction(scene(Vector(0.0, 0.0)));
  EXPECT_EQ(pool.ObstructionOpponent, UNDEF_PLAYER);
  EXPECT_FALSE(pool.ObstructionPosition.isDefined());
}

TEST_F(GamePlayAnalyzerTest, BreakThroughForwardGivesWayToACloserForward) {
  playAs(FORWARD);
  struct Row {
    std::string name;
    std::vector<PLAYER_ID> closer;
    PLAYER_ID expected;
  };
  // A closer forward takes the role away from the own player, unless two midfielders are closer as
  // well. Midfielders alone do not take it away.
  std::vector<Row> const rows = {
      {"nobody closer", {}, FORWARD},
      {"the other forward closer", {static_cast<PLAYER_ID>(22)}, UNDEF_PLAYER},
      {"forward and one midfielder", {static_cast<PLAYER_ID>(22), MATE}, UNDEF_PLAYER},
      {"forward and two midfielders", {static_cast<PLAYER_ID>(22), MATE, MATE2}, FORWARD},
      {"only midfielders", {MATE, MATE2}, FORWARD},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Situation s = situationWith(makePlayer(FORWARD, Vector(20.0, 0.0), 0.0),
                                makeBall(Vector(30.0, 0.0), Vector(0.0, 0.0)));
    // These players are about 5.1 m from the ball, the own forward 10 m.
    for (PLAYER_ID id : row.closer) s.setPlayer(makePlayer(id, Vector(25.0, 1.0), 0.0));
    // An opponent's number is put in first, so each row proves that the field is written, also
    // when the result is undefined.
    pool.BreakThroughForward = OPP;
    analyzer->calculateBreakThroughActivationForward(s);
    EXPECT_EQ(pool.BreakThroughForward, row.expected);
  }
}

TEST_F(GamePlayAnalyzerTest, DefenceBalanceCountsSixAttackersAndDefendersUpToTheSeventh) {
  pool.ProgressiveOffsideX = -15.0;
  std::vector<Player> players;
  int number = 0;
  // The seven opponents are all behind the line at -15, and the one at -20 is the seventh from the
  // own goal.
  for (double x : {-40.0, -38.0, -36.0, -34.0, -32.0, -30.0, -20.0})
    players.push_back(opponentAt(static_cast<PLAYER_ID>(number++), Vector(x, 0.0)));
  int mate = 13;
  for (double x : {-42.0, -30.0, -16.0, -14.0}) players.push_back(makePlayer(static_cast<PLAYER_ID>(mate++), Vector(x, 5.0), 0.0));
  analyzer->calculateMinorityMajorityDefense(scene(Vector(-20.0, 0.0), players));
  // The balance is defenders minus attackers: three against six. Counting the seventh opponent as
  // an attacker would give -4.
  EXPECT_EQ(pool.MinorityMajorityDefense, -3);

  // The line of the analyzer's own offside rule (never below 0) leaves the sets empty.
  pool.ProgressiveOffsideX = 0.0;
  analyzer->calculateMinorityMajorityDefense(scene(Vector(-20.0, 0.0), players));
  EXPECT_EQ(pool.MinorityMajorityDefense, 0);
}

TEST_F(GamePlayAnalyzerTest, StrikerFallsBackAfterFiftyDeepPasses) {
  // The striker rule takes the general danger level from the pool, so it is set here and stays in
  // force for the whole test.
  pool.DangerLevel = 0.6;
  playAs(FORWARD);
  Situation const deep = scene(Vector(-26.0, 0.0));
  for (int pass = 1; pass <= 50; ++pass) {
    analyzer->calculateDangerPositioningStriker(deep);
    // Stopping at the first wrong pass names the exact pass at which the limit is off.
    ASSERT_EQ(pool.DangerLevelStriker, 0.0) << "pass " << pass;
  }
  // The fifty passes before only count; the 51st is the first to write 1.
  analyzer->calculateDangerPositioningStriker(deep);
  EXPECT_EQ(pool.DangerLevelStriker, 1.0);
  EXPECT_EQ(GamePlayAnalyzer::totalCycles, 51);

  // A set play neither counts nor writes; the ball beyond -20 clears the counters.
  analyzer->calculateDangerPositioningStriker(scene(Vector(-26.0, 0.0), {}, KICK_IN_L));
  EXPECT_EQ(GamePlayAnalyzer::totalCycles, 51);
  analyzer->calculateDangerPositioningStriker(scene(Vector(-19.0, 0.0)));
  EXPECT_EQ(GamePlayAnalyzer::deepCycles + GamePlayAnalyzer::bandCycles + GamePlayAnalyzer::totalCycles, 0);
  EXPECT_EQ(pool.DangerLevelStriker, 0.0);

  // The band counts only after a deep pass.
  analyzer->calculateDangerPositioningStriker(scene(Vector(-22.0, 0.0)));
  // The counters are at zero here, so a ball at -22 with no deep pass before it leaves them there.
  EXPECT_EQ(GamePlayAnalyzer::bandCycles, 0);
  analyzer->calculateDangerPositioningStriker(deep);
  analyzer->calculateDangerPositioningStriker(scene(Vector(-22.0, 0.0)));
  // One deep pass and one band pass make 2, so the earlier band pass was not added to the total.
  EXPECT_EQ(GamePlayAnalyzer::totalCycles, 2);

  // A defender falls back on the first deep pass.
  GamePlayAnalyzer::resetStrikerCounters();
  playAs(DEFENDER);
  // A new scene is needed because the one above was built with the forward as own player.
  analyzer->calculateDangerPositioningStriker(scene(Vector(-26.0, 0.0)));
  EXPECT_EQ(pool.DangerLevelStriker, 1.0);
}

TEST_F(GamePlayAnalyzerTest, PassesSkipTheLinesInPenaltyModesAndBreakThroughForNonForwards) {
  playAs(DEFENDER);
  // Values that the calculations would not produce, as the offside line does not go below 0, make
  // a skipped step visible.
  pool.OffsideX = pool.ProgressiveOffsideX = -7.0;
  pool.BreakThroughForward = OPP;
  analyzer->deliberatorAnalyze(scene(Vector(10.0, 0.0), {}, PENALTY_READY_L));
  EXPECT_DOUBLE_EQ(pool.OffsideX, -7.0);
  EXPECT_EQ(pool.BreakThroughForward, OPP);
  EXPECT_EQ(pool.ObstructionOpponent, UNDEF_PLAYER);

  analyzer->executorAnalyze(scene(Vector(10.0, 0.0), {}, PENALTY_READY_L));
  // The executor pass does calculate the lines in the same penalty mode. With no opponents the
  // ball at x = 10 sets the line.
  EXPECT_DOUBLE_EQ(pool.OffsideX, 10.0);

  playAs(FORWARD);
  analyzer->deliberatorAnalyze(scene(Vector(10.0, 0.0)));
  // The forward is 60 m away from the ball but alone, so nobody closer takes the role.
  EXPECT_EQ(pool.BreakThroughForward, FORWARD);
}

}  // namespace
