// The standard-situation analyzer: set-play executors, the goal-kick attack, the
// indirect free kick's pass activation and the position before the opponents' one.
#include "analyzer/ScoreGoalAnalyzer.h"
#include "analyzer/StandardSituationAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "tests/support/ErrorOutput.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks whom the standard-situation analyzer picks for set plays and when it activates the
// indirect free kick behaviour. A test builds a situation from play mode, initiative and ball,
// runs a whole pass or a single calculation, and reads the outcome from the shared pool.
// Initiative is 0 for the own side, 1 for the opponents and 2 for neither. Roles come from the
// formation, which the first fixture alters and the second uses as shipped. The count of indirect
// free kick cycles is static, so it carries over between analyzers and tests until it is reset.
// Own players are named by uniform number n, whose id is 11 + n.
PLAYER_ID mate(int uniformNumber) { return static_cast<PLAYER_ID>(11 + uniformNumber); }

// The formation is changed so that no offensive centre midfielder exists at first. A test that
// needs one calls withOffensiveCentreMidfielder, and the rows without one can then expect
// UNKNOWN_TEAMMATE.
class StandardSituationAnalyzerTest : public AnalyzerTest {
protected:
  void SetUp() override {
    AnalyzerTest::SetUp();
    // Clears the static count and activation state, so that the waiting time measured by a test
    // starts at zero whatever ran before.
    StandardSituationAnalyzer::resetIndirectFreeKickState();
    withoutOffensiveCentreMidfielder();
    analyzer = make<StandardSituationAnalyzer>();
  }
  void TearDown() override { StandardSituationAnalyzer::resetIndirectFreeKickState(); }

  // All eleven team mates at their home positions, the ball at rest.
  Situation scene(PLAY_MODE mode, int initiative, Vector const& ball, Vector const& ballVel = Vector(0.0, 0.0)) const {
    // The initiative is set by hand and need not agree with the side named in the mode. The tables
    // use this: CORNER_KICK_R with initiative 0 counts as an own corner, CORNER_KICK_L with
    // initiative 1 as theirs.
    Situation s(TIME, TIME, mode);
    for (int number = 1; number <= 11; ++number)
      s.setPlayer(makePlayer(mate(number), formation.getHomePosition(mate(number)), 0.0));
    s.setBall(makeBall(ball, ballVel));
    s.initiative = initiative;
    return s;
  }
  // #9 as a defensive inner midfielder, so that each test names its offensive centre midfielder.
  void withoutOffensiveCentreMidfielder() {
    // Role slots count from 0, so slot 8 belongs to #9, who is the offensive centre midfielder in
    // the shipped formation.
    formation.roleTypes[8] = RoleType(RoleType::MIDFIELDER, RoleType::DEFENSIVE, RoleType::INNER, RoleType::RIGHT);
  }
  // Slot 6 (#7) becomes the offensive centre midfielder.
  void withOffensiveCentreMidfielder() {
    // This takes #7 off the left wing, where he is the one expected to execute the left corner. A
    // row that asks for the centre midfielder therefore cannot also expect him at that corner.
    formation.roleTypes[6] = RoleType(RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::CENTER, RoleType::LEFT);
  }

  std::unique_ptr<StandardSituationAnalyzer> analyzer;
};

TEST_F(StandardSituationAnalyzerTest, ConstructorPresetsTheExecutors) {
  // A defined position is planted first, so that finding it undefined afterwards shows that the
  // constructor cleared it.
  pool.GoalKickAttackPosition = Vector(1.0, 1.0);
  StandardSituationAnalyzer fresh(pool, formation, worldModel);
  EXPECT_EQ(fresh.id, AnalyzerId::STANDARD_SITUATION);
  for (PLAYER_ID id : {pool.FreeKickExecutor, pool.CornerKickExecutor, pool.KickOffExecutor, pool.GoalKickExecutor,
                       pool.GoalKickAttacker, pool.KickInExecutor, pool.IndirectFreeKickExecutor})
    EXPECT_EQ(id, UNKNOWN_TEAMMATE);
  EXPECT_FALSE(pool.GoalKickAttackPosition.isDefined());
}

// For own set plays the ball's place selects the role. At (-35, -10) x is below -30 and y is
// negative, so the right wing defender #5 takes the free kick; y = 10 gives #4. At x = -20 the
// offensive centre midfielder is needed, and without one nobody is chosen. Corners go to the wing
// midfielder of the ball's side, kick-ins to the centre midfielder.
TEST_F(StandardSituationAnalyzerTest, SetPlayExecutorsByRoleAndBall) {
  struct Row {
    std::string name;
    bool centreMidfielder;
    PLAY_MODE mode;
    int initiative;
    Vector ball;
    PLAYER_ID freeKick, corner, kickIn;
  };
  std::vector<Row> const rows = {
      {"free kick deep right", false, FREE_KICK_L, 0, Vector(-35.0, -10.0), mate(5), UNKNOWN_TEAMMATE,
       UNKNOWN_TEAMMATE},
      {"free kick deep left", false, OFFSIDE_R, 0, Vector(-35.0, 10.0), mate(4), UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE},
      {"free kick midfield, nobody", false, FREE_KICK_FAULT_L, 0, Vector(-20.0, 0.0), UNKNOWN_TEAMMATE,
       UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE},
      {"free kick midfield", true, FREE_KICK_L, 0, Vector(-20.0, 0.0), mate(7), UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE},
      {"their free kick", false, FREE_KICK_R, 1, Vector(-35.0, -10.0), UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE,
       UNKNOWN_TEAMMATE},
      {"corner left", false, CORNER_KICK_L, 0, Vector(52.5, 34.0), UNKNOWN_TEAMMATE, mate(7), UNKNOWN_TEAMMATE},
      {"corner right", false, CORNER_KICK_R, 0, Vector(52.5, -34.0), UNKNOWN_TEAMMATE, mate(8), UNKNOWN_TEAMMATE},
      {"their corner", false, CORNER_KICK_L, 1, Vector(52.5, 34.0), UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE,
       UNKNOWN_TEAMMATE},
      {"kick-in, nobody", false, KICK_IN_L, 0, Vector(0.0, 34.0), UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE,
       UNKNOWN_TEAMMATE},
      {"kick-in", true, KICK_IN_R, 0, Vector(0.0, 34.0), UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE, mate(7)},
      {"play on", true, PLAY_ON, 2, Vector(-20.0, 0.0), UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    // Role changes stay in the formation, so each row starts again from the shipped one before its
    // own roles are applied.
    formation = shippedFormation();
    withoutOffensiveCentreMidfielder();
    if (row.centreMidfielder) withOffensiveCentreMidfielder();
    // The three flags are raised beforehand, so that finding them down shows that the pass lowers
    // them, also in rows where nobody is the executor.
    pool.ExecuteFreeKick = pool.ExecuteCornerKick = pool.ExecuteKickIn = true;
    analyzer->deliberatorAnalyze(scene(row.mode, row.initiative, row.ball));
    EXPECT_EQ(pool.FreeKickExecutor, row.freeKick);
    EXPECT_EQ(pool.CornerKickExecutor, row.corner);
    EXPECT_EQ(pool.KickInExecutor, row.kickIn);
    EXPECT_FALSE(pool.ExecuteFreeKick || pool.ExecuteCornerKick || pool.ExecuteKickIn);
  }
}

TEST_F(StandardSituationAnalyzerTest, KickOffExecutorInEveryMode) {
  for (PLAY_MODE mode : {BEFORE_KICK_OFF, KICK_OFF_L, KICK_OFF_R, PLAY_ON, FREE_KICK_R}) {
    // The placeholder differs from the expected player, so each mode has to write the executor
    // anew. The choice is made even with initiative 1 and outside kick-off modes.
    pool.KickOffExecutor = UNDEF_PLAYER;
    analyzer->deliberatorAnalyze(scene(mode, 1, Vector(0.0, 0.0)));
    EXPECT_EQ(pool.KickOffExecutor, mate(10)) << mode;
  }
}

// #11 is put into the situation before #10, and the expected results follow that order, not the
// uniform numbers. Among equal roles the last one seen wins, so #10 takes the free kick; among
// equal distances the first one seen stays, so #11 kicks off.
TEST_F(StandardSituationAnalyzerTest, LaterOfEqualRolesExecutesEarlierOfEqualDistancesKicksOff) {
  // #10 and #11 both defenders on the right wing: the later one takes the free kick.
  formation.roleTypes[9] = formation.roleTypes[10] = formation.roleTypes[4];
  Situation s(TIME, TIME, FREE_KICK_L);
  s.initiative = 0;
  s.setPlayer(makePlayer(mate(11), Vector(0.0, 0.0), 0.0));
  s.setPlayer(makePlayer(mate(10), Vector(0.0, 0.0), 0.0));
  // The midpoint is equally far from both kick-off positions, and both players stand on the same
  // spot, so neither way of measuring makes one of them nearer.
  Vector const between = (formation.getKickOffPositionOurInitiative(mate(10)) +
                          formation.getKickOffPositionOurInitiative(mate(11))) / 2.0;
  s.setBall(makeBall(Vector(between.x, -10.0), Vector(0.0, 0.0)));
  analyzer->calculateFreeKick(s);
  EXPECT_EQ(pool.FreeKickExecutor, UNKNOWN_TEAMMATE);  // x above -30 needs the centre midfielder
  s.setBall(makeBall(Vector(-35.0, -10.0), Vector(0.0, 0.0)));
  analyzer->calculateFreeKick(s);
  EXPECT_EQ(pool.FreeKickExecutor, mate(10));

  s.setBall(makeBall(between, Vector(0.0, 0.0)));
  analyzer->calculateKickOff(s);
  EXPECT_EQ(pool.KickOffExecutor, mate(11));
}

TEST_F(StandardSituationAnalyzerTest, GoalKickAttackerMeetsTheBallAtThePenaltyArea) {
  playAs(mate(10));
  auto attack = [&](PLAY_MODE mode, int initiative, Vector const& vel) {
    Situation s(TIME, TIME, mode);
    s.initiative = initiative;
    s.setPlayer(makePlayer(mate(10), Vector(30.0, 10.0), 0.0));
    s.setPlayer(makePlayer(mate(11), Vector(35.0, -5.0), 0.0));
    s.setBall(Ball(Vector(50.0, 5.0), vel, confidence(TIME, 0.0, 1.0), confidence(TIME, 0.0, 1.0)));
    // An opponent's id is planted so that UNKNOWN_TEAMMATE must have been written by the pass. The
    // attack position is not preset, because the rows below check that the earlier one survives.
    pool.GoalKickAttacker = OPP;
    analyzer->executorAnalyze(s);
  };
  attack(GOAL_KICK_R, 1, Vector(-1.2, -0.5));
  EXPECT_EQ(pool.GoalKickAttacker, mate(11));
  EXPECT_NEAR(pool.GoalKickAttackPosition.x, 44.25, 0.01);
  EXPECT_NEAR(pool.GoalKickAttackPosition.y, 2.60, 0.01);

  struct Row {
    std::string name;
    PLAY_MODE mode;
    int initiative;
    Vector vel;
  };
  // Each row breaks one condition of the successful attack: whose goal kick it is, the ball's
  // direction, its speed, or whether its velocity is known.
  std::vector<Row> const none = {{"own goal kick", GOAL_KICK_L, 0, Vector(-1.2, -0.5)},
                                 {"ball towards their goal", GOAL_KICK_R, 1, Vector(1.2, 0.5)},
                                 {"slow ball, far", GOAL_KICK_R, 1, Vector(-0.5, 0.0)},
                                 {"unknown velocity", GOAL_KICK_R, 1, Vector()}};
  for (Row const& row : none) {
    SCOPED_TRACE(row.name);
    // The error output is captured because a case without an attacker, an undefined velocity
    // included, has to pass silently.
    std::string const errors = stderrOf([&] { attack(row.mode, row.initiative, row.vel); });
    EXPECT_EQ(pool.GoalKickAttacker, UNKNOWN_TEAMMATE);
    EXPECT_NEAR(pool.GoalKickAttackPosition.x, 44.25, 0.01);  // kept
    EXPECT_EQ(errors, "");
  }

  // A midfielder never attacks.
  playAs(mate(7));
  // Mode, initiative, ball and velocity are those of the successful attack, and #7 stands where
  // #10 stood, so the role makes the difference.
  Situation s(TIME, TIME, GOAL_KICK_R);
  s.initiative = 1;
  s.setPlayer(makePlayer(mate(7), Vector(30.0, 10.0), 0.0));
  s.setBall(makeBall(Vector(50.0, 5.0), Vector(-1.2, -0.5)));
  analyzer->calculateOpponentGoalKickAfterGoalOut(s);
  EXPECT_EQ(pool.GoalKickAttacker, UNKNOWN_TEAMMATE);
}

// The count goes up by one per call in an own indirect free kick, so the order and number of calls
// in this test matter. The activation stays 0 for 391 calls and becomes 1 on the 392nd. It
// survives the first play-on call and drops to 0 on the second.
TEST_F(StandardSituationAnalyzerTest, IndirectFreeKickPassesAfterLongWaitOrGoalChance) {
  withOffensiveCentreMidfielder();
  playAs(mate(7));
  Situation waiting = scene(INDIRECT_FREE_KICK_L, 0, Vector(0.0, 0.0));
  Player keeper = makePlayer(OPPONENT_1, Vector(51.0, 0.0), 180.0);
  keeper.goalie = true;
  waiting.setPlayer(keeper);
  for (int pass = 1; pass <= 391; ++pass) {
    analyzer->calculateIndirectFreeKickOffensive(waiting);
    ASSERT_EQ(pool.PassActivationForIndirectFreeKick, 0.0) << "pass " << pass;
  }
  EXPECT_EQ(pool.IndirectFreeKickExecutor, mate(7));
  analyzer->calculateIndirectFreeKickOffensive(waiting);
  EXPECT_EQ(pool.PassActivationForIndirectFreeKick, 1.0);
  analyzer->calculateIndirectFreeKickOffensive(scene(PLAY_ON, 2, Vector(0.0, 0.0)));
  EXPECT_EQ(pool.PassActivationForIndirectFreeKick, 1.0);
  analyzer->calculateIndirectFreeKickOffensive(scene(PLAY_ON, 2, Vector(0.0, 0.0)));
  EXPECT_EQ(pool.PassActivationForIndirectFreeKick, 0.0);

  // A team mate free before an empty goal: at once, and kept until play on.
  Situation chance = waiting;
  // The copy keeps the keeper and the other team mates of the waiting scene; #11 is set again at
  // (45, 0), 7.5 m before the goal line.
  chance.setPlayer(makePlayer(mate(11), Vector(45.0, 0.0), 0.0));
  // Checks the premise of the next step: if the shot model rated this place at 0.9 or less, a
  // missing activation below would say nothing about the analyzer.
  ASSERT_GT(ScoreGoalAnalyzer::calculateScoreGoalProb(Vector(45.0, 0.0), chance.goalie(OPPONENT_TEAM),
                                                      Field::theFlagPositions[17], Field::theFlagPositions[18], 20),
            0.9);
  analyzer->calculateIndirectFreeKickOffensive(chance);
  EXPECT_EQ(pool.PassActivationForIndirectFreeKick, 1.0);
  analyzer->calculateIndirectFreeKickOffensive(waiting);
  EXPECT_EQ(pool.PassActivationForIndirectFreeKick, 1.0);
  // One call with the chance and one without it make 2, which also shows that the play-on calls
  // had set the long count back to zero.
  EXPECT_EQ(StandardSituationAnalyzer::indirectFreeKickCycles, 2);
  // An indirect free kick for the other side clears the count but not the activation, which is why
  // the two are checked separately.
  analyzer->calculateIndirectFreeKickOffensive(scene(BACK_PASS_R, 1, Vector(0.0, 0.0)));
  EXPECT_EQ(StandardSituationAnalyzer::indirectFreeKickCycles, 0);
  EXPECT_EQ(pool.PassActivationForIndirectFreeKick, 1.0);

  // Every other player sees no executor and leaves the count alone.
  playAs(mate(10));
  // A value that the steps above never produced, so finding it again shows that the field was not
  // written.
  pool.PassActivationForIndirectFreeKick = 0.5;
  analyzer->calculateIndirectFreeKickOffensive(waiting);
  EXPECT_EQ(pool.IndirectFreeKickExecutor, UNKNOWN_TEAMMATE);
  EXPECT_EQ(pool.PassActivationForIndirectFreeKick, 0.5);
  EXPECT_EQ(StandardSituationAnalyzer::indirectFreeKickCycles, 0);
}

// The goalie is sent 12.5 m to the side of the ball: with the ball at (-50, 3) the result is (-50,
// 3 - 12.5) = (-50, -9.5). The side with smaller y fits his strategic position, which lies below
// the ball.
TEST_F(StandardSituationAnalyzerTest, GoalieStandsBesideTheBallBeforeTheirIndirectFreeKick) {
  playAs(mate(1));
  pool.ProgressiveOffsideX = 0.0;
  // The copy's free-kick set differs from its indirect-free-kick set: the latter counts.
  formation.freekickPositioningOppSP = formation.offensiveSP;
  Vector const ball(-50.0, 3.0);
  // Works out the strategic position the case relies on. The asserts after it keep it on the strip
  // from x = -52.5 to -52 and below the ball, so a changed formation fails there first and not in
  // the results.
  Vector const p = formation.getStrategicPosition(mate(1), ball, 0.0, true,
                                                  Formation::INDIRECT_FREEKICK_POSITIONING_OPP_SP);
  ASSERT_GT(p.x, -52.5);
  ASSERT_LE(p.x, -52.0);
  ASSERT_LT(p.y, ball.y);

  analyzer->deliberatorAnalyze(scene(INDIRECT_FREE_KICK_R, 1, ball));
  EXPECT_EQ(pool.BeforeOpponentIndirectFreeKickActivation, 1.0);
  EXPECT_EQ(pool.BeforeOpponentIndirectFreeKickPosition, Vector(-50.0, -9.5));

  // Not in their free kick, and not from the executor pass.
  analyzer->deliberatorAnalyze(scene(FREE_KICK_R, 1, ball));
  EXPECT_EQ(pool.BeforeOpponentIndirectFreeKickActivation, 0.0);
  EXPECT_FALSE(pool.BeforeOpponentIndirectFreeKickPosition.isDefined());
  analyzer->executorAnalyze(scene(BACK_PASS_L, 1, ball));
  EXPECT_EQ(pool.BeforeOpponentIndirectFreeKickActivation, 0.0);

  // A field player's position lies beyond x = -52: no activation.
  playAs(mate(2));
  analyzer->deliberatorAnalyze(scene(INDIRECT_FREE_KICK_R, 1, ball));
  EXPECT_EQ(pool.BeforeOpponentIndirectFreeKickActivation, 0.0);
}

// With the shipped formation every own set play has its executor: the deep free kicks
// a wing defender of the ball's side, the corners a wing midfielder, the free kicks
// beyond x = -30, the kick-ins and the indirect free kicks the offensive centre
// midfielder #9, the kick-off the player nearest to the centre spot.
class StandardSituationShippedFormationTest : public AnalyzerTest {};

// Repeats the choice of executors with unaltered roles, seen by a defender and by the centre
// midfielder. The executors in the table must not depend on who is looking, since each player
// decides from its own pool; the indirect free kick executor does depend on it.
TEST_F(StandardSituationShippedFormationTest, EveryOwnSetPlayHasAnExecutor) {
  int centreMidfielders = 0;
  for (int number = 1; number <= 11; ++number) {
    RoleType const& role = formation.getRoleType(mate(number));
    if (role.type == RoleType::MIDFIELDER && role.task == RoleType::OFFENSIVE && role.pos == RoleType::CENTER)
      ++centreMidfielders;
  }
  // With two such players the choice would hang on their order in the situation, and with none the
  // midfield free kicks and kick-ins would have nobody.
  EXPECT_EQ(centreMidfielders, 1);

  struct Row {
    std::string name;
    PLAY_MODE mode;
    Vector ball;
    // A pointer to a pool member lets one loop check a different executor field in each row.
    PLAYER_ID AnalyzerPool::*executor;
    PLAYER_ID expected;
  };
  std::vector<Row> const rows = {
      {"free kick deep right", FREE_KICK_L, Vector(-40.0, -10.0), &AnalyzerPool::FreeKickExecutor, mate(5)},
      {"free kick deep left", FREE_KICK_FAULT_R, Vector(-40.0, 10.0), &AnalyzerPool::FreeKickExecutor, mate(4)},
      {"free kick midfield", OFFSIDE_R, Vector(-10.0, 5.0), &AnalyzerPool::FreeKickExecutor, mate(9)},
      {"free kick ahead", FREE_KICK_L, Vector(30.0, -20.0), &AnalyzerPool::FreeKickExecutor, mate(9)},
      {"corner left", CORNER_KICK_L, Vector(52.5, 34.0), &AnalyzerPool::CornerKickExecutor, mate(7)},
      {"corner right", CORNER_KICK_L, Vector(52.5, -34.0), &AnalyzerPool::CornerKickExecutor, mate(8)},
      {"kick-in", KICK_IN_L, Vector(10.0, -34.0), &AnalyzerPool::KickInExecutor, mate(9)},
      {"kick-off", KICK_OFF_L, Vector(0.0, 0.0), &AnalyzerPool::KickOffExecutor, mate(10)},
  };
  std::unique_ptr<StandardSituationAnalyzer> analyzer = make<StandardSituationAnalyzer>();
  // The same analyzer serves both players, so the own player has to be switched before the passes
  // run.
  for (PLAYER_ID me : {mate(2), mate(9)}) {
    playAs(me);
    for (Row const& row : rows) {
      SCOPED_TRACE(row.name + " seen by #" + std::to_string(me - 11));
      Situation s(TIME, TIME, row.mode);
      for (int number = 1; number <= 11; ++number)
        s.setPlayer(makePlayer(mate(number), formation.getHomePosition(mate(number)), 0.0));
      s.setBall(makeBall(row.ball, Vector(0.0, 0.0)));
      s.initiative = 0;
      analyzer->deliberatorAnalyze(s);
      EXPECT_EQ(pool.*row.executor, row.expected);
      // A player sees this executor only when it is himself: #9 finds his own id, #2 finds
      // UNKNOWN_TEAMMATE. The result is expected in each row, although none of them is an indirect
      // free kick.
      EXPECT_EQ(pool.IndirectFreeKickExecutor, me == mate(9) ? mate(9) : UNKNOWN_TEAMMATE);
    }
  }
  // This fixture has no set-up or tear-down that clears the static state, so the test does it
  // itself before others run.
  StandardSituationAnalyzer::resetIndirectFreeKickState();
}

}  // namespace
