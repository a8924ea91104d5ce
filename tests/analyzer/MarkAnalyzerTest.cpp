/*
 * Checks which opponent the own player is told to mark and with what utility, from hand-built
 * situations to the values in the pool. A test picks the own player with playAs(), builds a
 * situation with scene(), runs the analyzer and compares the pool. Stopped play ends in the
 * standard block; open play goes through chooseOpenPlay(), a matching and openPlayUtility() into
 * the dynamic and double blocks, and these steps are also tested alone. Inputs such as DangerLevel
 * and ProgressiveOffsideX are read from the same pool, so they must be set before the call and
 * stay set for later rows.
 */
#include "analyzer/AnalyzerPool.h"
#include "analyzer/MarkAnalyzer.h"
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
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Uniform numbers 1 to 11 become ids 12 to 22 for the own team and 0 to 10 for the opponents. Id
// 11 in between is the opponent of unknown number.
PLAYER_ID mate(int uniformNumber) { return static_cast<PLAYER_ID>(11 + uniformNumber); }
PLAYER_ID opp(int uniformNumber) { return static_cast<PLAYER_ID>(uniformNumber - 1); }

// No scene here contains opponent 11, so a block that still names him was not written by the run.
PLAYER_ID const MARKER_SENTINEL = opp(11);

// gtest builds a new fixture for each test, so changes to `pool` and `formation` end with the
// test. The own id sits in the Configuration singleton and outlives it, so a test that depends on
// it must call playAs() itself.
class MarkAnalyzerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::instance()->playerNumber = 7;
    conf = Configuration::instance();
    conf->maxPlayerCount = 22;
    Math::instance();
    TableData::initTables();
    analyzer.reset(new MarkAnalyzer(pool, formation, worldModel));
  }

  void playAs(PLAYER_ID id) { conf->myId = id; }

  // The velocity is an odd, nonzero pair, so a test can recognise it when it is copied to the
  // pool. `reliability` goes into the position's confidence alone; the others stay at 1.
  static Player player(PLAYER_ID id, Vector const& pos, double reliability = 1.0, bool goalie = false) {
    confidence const sure(100, 0.0, 1.0);
    confidence const posConf(100, 0.0, reliability);
    return Player(id, pos, Vector(0.1, -0.2), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                  4000.0, 1.0, 1.0, goalie, sure, sure, posConf, sure, sure, sure, sure, sure, true, true);
  }
  // Initiative 0 stands for the own side's restart and 1 for the opponents'. Players are appended
  // without a search for their id, so several team mates of unknown number can stand side by side.
  static Situation scene(PLAY_MODE mode, Vector const& ball, std::vector<Player> const& players,
                         int initiative = 0) {
    confidence const sure(100, 0.0, 1.0);
    Situation s(100, 100, mode);
    s.initiative = initiative;
    s.ball = Ball(ball, Vector(0.0, 0.0), sure, sure);
    for (Player const& p : players) s.players.push_back(p);
    return s;
  }

  // Marks every block with values that no run writes.
  void presetBlocks() {
    // The blocks are const, yet their fields can be assigned: they are references to the pool's
    // variables, so writing through these temporary blocks changes the pool itself.
    for (MarkAnalyzer::Block const& block :
         {analyzer->dynamicBlock(), analyzer->doubleBlock(), analyzer->standardBlock()}) {
      block.opponent = MARKER_SENTINEL;
      block.position = Vector(1.0, 2.0);
      block.velocity = Vector(3.0, 4.0);
      block.utility = 0.5;
    }
  }
  static bool isPreset(MarkAnalyzer::Block const& block) {
    return block.opponent == MARKER_SENTINEL && block.position == Vector(1.0, 2.0) &&
           block.velocity == Vector(3.0, 4.0) && block.utility == 0.5;
  }
  // Cleared means undefined vectors, not (0, 0), which would be a real place on the field.
  static bool isCleared(MarkAnalyzer::Block const& block) {
    return block.opponent == UNDEF_PLAYER && !block.position.isDefined() && !block.velocity.isDefined() &&
           block.utility == 0.0;
  }

  // Counts entries rather than testing for presence, because a marker may be listed twice on
  // purpose.
  static int count(MarkAnalyzer::PlayerRefs const& list, PLAYER_ID id) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [id](Player const* p) { return p->id == id; }));
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  AnalyzerPool pool;
  Formation formation{shippedFormation()};
  WorldModel worldModel;
  // Declared last, so it is destroyed before the pool, formation and world model it was built on.
  std::unique_ptr<MarkAnalyzer> analyzer;
};

TEST_F(MarkAnalyzerTest, ConstructorWritesTheMarkLengthsAndTheId) {
  // No run comes first: the constructor itself has to leave these lengths in the pool, where they
  // are found by name.
  EXPECT_EQ(analyzer->id, AnalyzerId::MARK);
  EXPECT_EQ(pool.getDoubleSymbolValue("MarkBallLength"), 2.0);
  EXPECT_EQ(pool.getDoubleSymbolValue("MarkGoalLength"), 2.0);
  EXPECT_EQ(pool.getDoubleSymbolValue("MarkPassLength"), 2.0);
  EXPECT_EQ(pool.getDoubleSymbolValue("MarkBisectorLength"), 1.5);
}

// ---- dispatch ----

TEST_F(MarkAnalyzerTest, StoppedPlayChangesOnlyTheStandardBlock) {
  playAs(mate(6));
  Situation const s = scene(FREE_KICK_R, Vector(-10.0, 0.0),
                            {player(mate(6), Vector(-10.0, 5.0)), player(opp(9), Vector(-12.0, 8.0))}, 1);
  // Presetting just before the run separates a block left alone from one that was cleared: both
  // would look the same in a fresh pool.
  presetBlocks();
  analyzer->deliberatorAnalyze(s);
  EXPECT_TRUE(isPreset(analyzer->dynamicBlock()));
  EXPECT_TRUE(isPreset(analyzer->doubleBlock()));
  EXPECT_EQ(pool.StandardMarkOpponent, opp(9));
  EXPECT_EQ(pool.StandardMarkOpponentPos, Vector(-12.0, 8.0));
  EXPECT_EQ(pool.StandardMarkOpponentVel, Vector(0.1, -0.2));
  EXPECT_EQ(pool.getDoubleSymbolValue("DynamicMarkUtilityStandard"), 1.0);
}

TEST_F(MarkAnalyzerTest, OpenPlayClearsTheStandardBlockAndForwardsKeepTheirOthers) {
  // The standard block is cleared for everybody. For forwards the other two are left as they were,
  // not cleared, so their old content survives the run. The rest see one marker and one target, so
  // both blocks name the same opponent.
  struct Row {
    int me;
    bool forward;
  };
  Row const rows[] = {{2, false}, {6, false}, {10, true}, {11, true}};
  for (Row const& row : rows) {
    playAs(mate(row.me));
    Situation const s = scene(PLAY_ON, Vector(-10.0, 0.0),
                              {player(mate(row.me), Vector(-10.0, 5.0)), player(opp(9), Vector(-12.0, 8.0))});
    presetBlocks();
    analyzer->calculate(s);
    EXPECT_TRUE(isCleared(analyzer->standardBlock())) << row.me;
    EXPECT_EQ(isPreset(analyzer->dynamicBlock()), row.forward) << row.me;
    EXPECT_EQ(isPreset(analyzer->doubleBlock()), row.forward) << row.me;
    if (!row.forward) {
      EXPECT_EQ(pool.DynamicMarkOpponent, opp(9)) << row.me;
      EXPECT_EQ(pool.DoubleMarkOpponent, opp(9)) << row.me;
    }
  }
}

TEST_F(MarkAnalyzerTest, ExecutorPassDoesNothing) {
  playAs(mate(6));
  Situation const s = scene(FREE_KICK_R, Vector(-10.0, 0.0),
                            {player(mate(6), Vector(-10.0, 5.0)), player(opp(9), Vector(-12.0, 8.0))}, 1);
  // In this same situation the deliberator pass writes the standard block, so the untouched
  // presets show that the executor pass returns without work.
  presetBlocks();
  analyzer->executorAnalyze(s);
  EXPECT_TRUE(isPreset(analyzer->standardBlock()));
  EXPECT_TRUE(isPreset(analyzer->dynamicBlock()));
}

// ---- standard marking ----

// Whether the opponents' restart leaves the defenders (numbers 1 to 5) out decides
// by the kind of restart and the ball's half, never by the side letter.
TEST_F(MarkAnalyzerTest, StandardMarkingRestrictedMarkers) {
  // At the opponents' kick-ins and free kicks the defenders mark while the ball is at x <= 0 and
  // are left out beyond it. At their goal kicks and after a catch they are left out in either
  // half. Initiative, not the letter in the mode, tells whose restart it is: KICK_IN_L at x = 10
  // restricts them with 1 and not with 0.
  struct Row {
    PLAY_MODE mode;
    int initiative;
    double ballX;
    bool defendersMark;
  };
  Row const rows[] = {
      {KICK_IN_R, 1, -10.0, true},
      {KICK_IN_R, 1, 0.0, true},
      {KICK_IN_R, 1, 10.0, false},
      {KICK_IN_L, 1, -10.0, true},
      {KICK_IN_L, 1, 10.0, false},
      {FREE_KICK_L, 1, -10.0, true},
      {FREE_KICK_L, 1, 10.0, false},
      {FREE_KICK_R, 1, -10.0, true},
      {FREE_KICK_R, 1, 10.0, false},
      {GOAL_KICK_L, 1, 10.0, false},
      {GOAL_KICK_R, 1, -10.0, false},
      {CATCH_BALL_AND_FREE_KICK_L, 1, -10.0, false},
      {CATCH_BALL_AND_FREE_KICK_R, 1, 10.0, false},
      // The own restarts and other restarts use everybody.
      {KICK_IN_L, 0, 10.0, true},
      {GOAL_KICK_L, 0, 10.0, true},
      {CORNER_KICK_R, 1, 10.0, true},
      {OFFSIDE_L, 1, 10.0, true},
  };
  for (Row const& row : rows) {
    for (int number : {1, 3, 5, 6, 7}) {
      playAs(mate(number));
      // Both players are placed relative to the ball, so the pair stays 3.6 m apart and only the
      // half changes between rows.
      Vector const ball(row.ballX, 0.0);
      std::vector<Player> const players = {player(mate(number), ball + Vector(0.0, 10.0)),
                                           player(opp(4), ball + Vector(3.0, 12.0))};
      Situation const s = scene(row.mode, ball, players, row.initiative);
      analyzer->calculateStandardMarking(s);
      bool const marks = number > 5 || row.defendersMark;
      EXPECT_EQ(pool.StandardMarkOpponent, marks ? opp(4) : UNDEF_PLAYER)
          << "mode " << row.mode << " ball " << row.ballX << " number " << number;
    }
  }
}

TEST_F(MarkAnalyzerTest, StandardMarkingSkipsGoaliesAndFarOpponents) {
  playAs(mate(6));
  struct Row {
    char const* name;
    std::vector<Player> others;
    PLAYER_ID expected;
  };
  Vector const ball(0.0, 0.0);
  Row const rows[] = {
      {"opponent 49.9 m from the ball", {player(opp(4), Vector(-49.9, 0.0))}, opp(4)},
      {"opponent close", {player(opp(4), Vector(-20.0, 0.0))}, opp(4)},
      {"opponent 50 m from the ball", {player(opp(4), Vector(-50.0, 0.0))}, UNDEF_PLAYER},
      {"opponent goalie", {player(opp(1), Vector(-20.0, 0.0), 1.0, true)}, UNDEF_PLAYER},
      {"opponent unseen", {player(opp(4), Vector())}, UNDEF_PLAYER},
      {"unknown opponent", {player(static_cast<PLAYER_ID>(11), Vector(-20.0, 0.0))}, static_cast<PLAYER_ID>(11)},
      {"team mate of unknown number is no target", {player(UNKNOWN_TEAMMATE, Vector(-20.0, 0.0))}, UNDEF_PLAYER},
  };
  for (Row const& row : rows) {
    // From x = -30 the opponents at -49.9 and -50 are about 20 m away, well within marking range,
    // so the two rows differ by the distance to the ball alone.
    std::vector<Player> players = {player(mate(6), Vector(-30.0, 0.0))};
    players.insert(players.end(), row.others.begin(), row.others.end());
    analyzer->calculateStandardMarking(scene(FREE_KICK_R, ball, players, 1));
    EXPECT_EQ(pool.StandardMarkOpponent, row.expected) << row.name;
  }
  // A marker flagged as goalie never marks.
  playAs(mate(1));
  // Initiative 0 lifts the restriction on defenders, so the goalie flag is what keeps number 1 out
  // here; without the flag he marks like the others.
  analyzer->calculateStandardMarking(scene(
      FREE_KICK_R, ball, {player(mate(1), Vector(-15.0, 0.0), 1.0, true), player(opp(4), Vector(-20.0, 0.0))}, 0));
  EXPECT_TRUE(isCleared(analyzer->standardBlock()));
}

TEST_F(MarkAnalyzerTest, StandardMarkingBoundIs35) {
  playAs(mate(6));
  struct Row {
    double distance;
    bool paired;
  };
  // The bound is exclusive: a pair at exactly 35 m is dropped. The last row shows that a block
  // cleared by one run is filled again by the next.
  Row const rows[] = {{34.9, true}, {35.0, false}, {10.0, true}};
  for (Row const& row : rows) {
    Situation const s = scene(KICK_IN_L, Vector(-20.0, 0.0),
                              {player(mate(6), Vector(-20.0, 0.0)), player(opp(4), Vector(-20.0 + row.distance, 0.0))},
                              1);
    analyzer->calculateStandardMarking(s);
    EXPECT_EQ(pool.StandardMarkOpponent, row.paired ? opp(4) : UNDEF_PLAYER) << row.distance;
  }
}

TEST_F(MarkAnalyzerTest, OpponentsGoalKickLeavesCentralDeepTargetsAndSendsWingersDeep) {
  Vector const ball(47.0, 9.0);
  Player const deepCentral = player(opp(9), Vector(40.0, 0.0));
  Player const deepWide = player(opp(7), Vector(42.0, 25.0));
  Player const shallowWide = player(opp(8), Vector(20.0, 25.0));
  Player const winger = player(mate(7), Vector(12.0, 25.0));  // offensive wing midfielder
  Player const inner = player(mate(6), Vector(12.0, 25.0));   // defensive inner midfielder

  // The central deep opponent is not paired even 5 m away.
  playAs(mate(6));
  analyzer->calculateStandardMarking(
      scene(GOAL_KICK_R, ball, {player(mate(6), Vector(35.0, 0.0)), deepCentral}, 1));
  EXPECT_EQ(pool.StandardMarkOpponent, UNDEF_PLAYER);

  // Both markers at the same spot: the winger takes the deep wide opponent.
  struct Row {
    PLAYER_ID me;
    PLAYER_ID expected;
  };
  // The winger is 30 m from the deep opponent and 8 m from the shallow one, and the deep one costs
  // him 30 less. Winger deep and inner shallow cost 0 + 8 = 8; the other way round it is 8 + 30 =
  // 38. The team's total decides, so each takes a different opponent.
  Row const rows[] = {{mate(7), opp(7)}, {mate(6), opp(8)}};
  for (Row const& row : rows) {
    playAs(row.me);
    std::vector<Player> const players = {winger, inner, deepCentral, deepWide, shallowWide};
    analyzer->calculateStandardMarking(scene(GOAL_KICK_L, ball, players, 1));
    EXPECT_EQ(pool.StandardMarkOpponent, row.expected) << row.me;
  }
  // Alone, the winger prefers the deep one (30 m less 30) to the near one (8 m).
  playAs(mate(7));
  analyzer->calculateStandardMarking(scene(GOAL_KICK_L, ball, {winger, deepWide, shallowWide}, 1));
  EXPECT_EQ(pool.StandardMarkOpponent, opp(7));
  // In the own goal kick nothing of this applies: the near one, and the bound 35.
  analyzer->calculateStandardMarking(scene(GOAL_KICK_L, ball, {winger, deepWide, shallowWide}, 0));
  EXPECT_EQ(pool.StandardMarkOpponent, opp(8));
  // The bound of the opponents' goal kick is 75: a 60 m pair is fine there.
  playAs(mate(6));
  // Number 6 gets no reduction for a deep target, so the full 60 m is compared with the bound; 35
  // would have dropped the pair.
  analyzer->calculateStandardMarking(
      scene(GOAL_KICK_L, ball, {player(mate(6), Vector(-18.0, 25.0)), deepWide}, 1));
  EXPECT_EQ(pool.StandardMarkOpponent, opp(7));
}

TEST_F(MarkAnalyzerTest, UnreliableStandardTargetIsReportedWithUtilityZero) {
  playAs(mate(6));
  struct Row {
    double reliability;
    double utility;
  };
  // Low reliability does not remove the pair: the opponent is still named and only the utility
  // drops to 0, so a reader must look at both. The limit 0.3 itself still counts as reliable; open
  // play asks for 0.7.
  Row const rows[] = {{0.29, 0.0}, {0.3, 1.0}, {1.0, 1.0}};
  for (Row const& row : rows) {
    analyzer->calculateStandardMarking(scene(
        KICK_IN_L, Vector(-10.0, 0.0),
        {player(mate(6), Vector(-10.0, 5.0)), player(opp(4), Vector(-12.0, 8.0), row.reliability)}, 1));
    EXPECT_EQ(pool.StandardMarkOpponent, opp(4)) << row.reliability;
    EXPECT_EQ(pool.DynamicMarkUtilityStandard, row.utility) << row.reliability;
  }
}

// ---- dynamic and double marking: who counts ----

TEST_F(MarkAnalyzerTest, OpenPlayTargetRules) {
  // Rule A applies with the ball at x < 0 and danger below 0.2; from 0.2 on rule B takes over and
  // only opponents at x = -25 or deeper count. Rule C covers a ball at x >= 0, where double
  // marking is stricter: it also wants x < 10 and at least 10 m from the centre line, so (9.9,
  // 9.9) is a dynamic target only. Opponents 22 m or more to the side are no targets.
  struct Row {
    char const* rule;
    double ballX;
    double danger;
    Vector pos;
    bool goalie;
    bool dynamicTarget;
    bool doubleTarget;
  };
  // Progressive offside line at -20: rule A reaches to x < 5.
  Row const rows[] = {
      {"A", -10.0, 0.0, Vector(4.9, 0.0), false, true, true},
      {"A", -10.0, 0.19, Vector(5.0, 0.0), false, false, false},
      {"A", -0.1, 0.0, Vector(-45.0, 21.9), false, true, true},
      {"A wide", -10.0, 0.0, Vector(0.0, 22.0), false, false, false},
      {"A goalie", -10.0, 0.0, Vector(-40.0, 0.0), true, true, true},
      {"B", -10.0, 0.2, Vector(-25.0, 0.0), false, true, true},
      {"B", -10.0, 0.9, Vector(-24.9, 0.0), false, false, false},
      {"C", 0.0, 0.0, Vector(19.9, 0.0), false, true, false},
      {"C", 0.0, 0.5, Vector(20.0, 15.0), false, false, false},
      {"C", 30.0, 0.0, Vector(9.9, 10.0), false, true, true},
      {"C", 30.0, 0.0, Vector(9.9, -10.0), false, true, true},
      {"C", 30.0, 0.0, Vector(9.9, 9.9), false, true, false},
      {"C", 30.0, 0.0, Vector(10.0, 15.0), false, true, false},
      {"C", 30.0, 0.0, Vector(5.0, -21.9), false, true, true},
      {"C wide", 30.0, 0.0, Vector(5.0, -22.0), false, false, false},
      {"unseen", -10.0, 0.0, Vector(), false, false, false},
  };
  for (Row const& row : rows) {
    pool.DangerLevel = row.danger;
    pool.ProgressiveOffsideX = -20.0;
    Situation const s = scene(PLAY_ON, Vector(row.ballX, 0.0), {player(opp(5), row.pos, 1.0, row.goalie)});
    // The second argument selects the lists: false for dynamic marking, true for double marking.
    EXPECT_EQ(count(analyzer->chooseOpenPlay(s, false).targets, opp(5)), row.dynamicTarget ? 1 : 0)
        << row.rule << " " << row.pos;
    EXPECT_EQ(count(analyzer->chooseOpenPlay(s, true).targets, opp(5)), row.doubleTarget ? 1 : 0)
        << row.rule << " " << row.pos;
  }
}

TEST_F(MarkAnalyzerTest, OpenPlayMarkerRules) {
  // The letters follow the target rules. Under a, markers stand at x < 0, and the goalie flag, not
  // number 1, excludes a player. Under b they stand at x = -28 or deeper, 8 m behind the line at
  // -20, and number 1 is out as well. Under c the role decides instead of the place: number 6
  // counts even at x = 30, while defenders and forwards do not.
  struct Row {
    char const* rule;
    double ballX;
    double danger;
    PLAYER_ID id;
    double x;
    bool goalie;
    int dynamicEntries;
    int doubleEntries;
  };
  Row const rows[] = {
      {"a", -10.0, 0.0, mate(2), -0.1, false, 1, 1},
      {"a", -10.0, 0.0, mate(2), 0.0, false, 0, 0},
      {"a goalie", -10.0, 0.0, mate(1), -40.0, true, 0, 0},
      {"a number 1", -10.0, 0.0, mate(1), -40.0, false, 1, 1},
      {"a forward", -10.0, 0.0, mate(10), -30.0, false, 0, 0},
      {"a number 7", -10.0, 0.0, mate(7), -30.0, false, 0, 0},
      {"a number 8", -10.0, 0.0, mate(8), -30.0, false, 0, 0},
      {"a number 9", -10.0, 0.0, mate(9), -30.0, false, 1, 1},
      {"b", -10.0, 0.2, mate(2), -28.0, false, 1, 1},
      {"b", -10.0, 0.2, mate(2), -27.9, false, 0, 0},
      {"b number 1", -10.0, 0.2, mate(1), -45.0, false, 0, 0},
      {"b forward", -10.0, 0.2, mate(11), -45.0, false, 0, 0},
      {"c defensive inner midfielder", 0.0, 0.0, mate(6), 30.0, false, 1, 1},
      {"c offensive wing midfielder", 0.0, 0.0, mate(7), -30.0, false, 0, 0},
      {"c defender", 10.0, 0.9, mate(2), -30.0, false, 0, 0},
      {"c forward", 10.0, 0.0, mate(10), -30.0, false, 0, 0},
      // A team mate of unknown number has no role: it marks in the own half and
      // stands twice in the double-marking list.
      {"a unknown number", -10.0, 0.0, UNKNOWN_TEAMMATE, -30.0, false, 1, 2},
  };
  for (Row const& row : rows) {
    pool.DangerLevel = row.danger;
    pool.ProgressiveOffsideX = -20.0;
    Situation const s = scene(PLAY_ON, Vector(row.ballX, 0.0), {player(row.id, Vector(row.x, 5.0), 1.0, row.goalie)});
    EXPECT_EQ(count(analyzer->chooseOpenPlay(s, false).markers, row.id), row.dynamicEntries) << row.rule;
    EXPECT_EQ(count(analyzer->chooseOpenPlay(s, true).markers, row.id), row.doubleEntries) << row.rule;
  }
}

TEST_F(MarkAnalyzerTest, OffensiveInnerMidfielderMarksOnlyDynamically) {
  // Index 7 is number 8: the roles are stored by uniform number - 1. The shipped role would not
  // show this rule, so the fixture's own formation is changed.
  formation.roleTypes[7] = RoleType(RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::INNER, RoleType::RIGHT);
  Situation const s = scene(PLAY_ON, Vector(10.0, 0.0), {player(mate(8), Vector(0.0, 0.0))});
  EXPECT_EQ(count(analyzer->chooseOpenPlay(s, false).markers, mate(8)), 1);
  EXPECT_EQ(count(analyzer->chooseOpenPlay(s, true).markers, mate(8)), 0);
}

TEST_F(MarkAnalyzerTest, WideOpponentsSetTheFlagsThatListMarkersTwice) {
  // Each side with a wide opponent adds its own round of markers, so the "both" rows are the sums
  // of "upper" and "lower". Number 2 is listed 1 + 1 = 2 times for dynamic marking and 1 + 0 = 1
  // time for double marking; number 4, missing from the upper round, comes to 0 + 1 = 1 and 0 + 0
  // = 0.
  struct Row {
    char const* flags;
    std::vector<Vector> wide;
    int number;
    int dynamicEntries;
    int doubleEntries;
  };
  Vector const up(-10.0, 25.0);
  Vector const down(-10.0, -22.0);
  Row const rows[] = {
      {"none", {}, 2, 1, 1},           {"none", {}, 4, 1, 1},           {"none", {}, 5, 1, 1},
      {"upper", {up}, 2, 1, 1},        {"upper", {up}, 4, 0, 0},        {"upper", {up}, 5, 1, 1},
      {"lower", {down}, 2, 1, 0},      {"lower", {down}, 4, 1, 0},      {"lower", {down}, 5, 0, 0},
      {"both", {up, down}, 2, 2, 1},   {"both", {up, down}, 3, 2, 1},   {"both", {up, down}, 4, 1, 0},
      {"both", {up, down}, 5, 1, 1},   {"both", {up, down}, 6, 2, 1},
  };
  pool.DangerLevel = 0.0;
  pool.ProgressiveOffsideX = -20.0;
  for (Row const& row : rows) {
    std::vector<Player> players = {player(mate(row.number), Vector(-30.0, 0.0)), player(opp(2), Vector(-25.0, 0.0))};
    // Starts behind opponent 2, the one central target, so that the wide opponents get ids of
    // their own.
    int k = 3;
    for (Vector const& pos : row.wide) players.push_back(player(opp(k++), pos));
    Situation const s = scene(PLAY_ON, Vector(-10.0, 0.0), players);
    MarkAnalyzer::OpenPlayChoice const dynamic = analyzer->chooseOpenPlay(s, false);
    MarkAnalyzer::OpenPlayChoice const twice = analyzer->chooseOpenPlay(s, true);
    EXPECT_EQ(count(dynamic.markers, mate(row.number)), row.dynamicEntries) << row.flags << " #" << row.number;
    EXPECT_EQ(count(twice.markers, mate(row.number)), row.doubleEntries) << row.flags << " #" << row.number;
    // Wide opponents are never targets.
    EXPECT_EQ(dynamic.targets.size(), 1u) << row.flags;
  }
}

// ---- dynamic and double marking: pairs and utilities ----

TEST_F(MarkAnalyzerTest, MarkerFortyMetresFromEveryTargetStaysUnassigned) {
  playAs(mate(2));
  struct Row {
    double distance;
    bool assigned;
  };
  // The marker stays put and the target moves: at exactly 40 m neither block names it, so the
  // second matching does not pick up a pair that the first refused for its distance.
  Row const rows[] = {{39.9, true}, {40.0, false}};
  for (Row const& row : rows) {
    Situation const s = scene(PLAY_ON, Vector(-10.0, 0.0),
                              {player(mate(2), Vector(-45.0, 0.0)), player(opp(5), Vector(-45.0 + row.distance, 0.0))});
    analyzer->calculate(s);
    EXPECT_EQ(pool.DynamicMarkOpponent, row.assigned ? opp(5) : UNDEF_PLAYER) << row.distance;
    EXPECT_EQ(pool.DoubleMarkOpponent, row.assigned ? opp(5) : UNDEF_PLAYER) << row.distance;
  }
}

TEST_F(MarkAnalyzerTest, DoubleMarkingGivesTheLeftOverMarkerAnOpponentOnceMore) {
  Player const target = player(opp(9), Vector(-20.0, 0.0));
  Player const near = player(mate(2), Vector(-21.0, 0.0));
  Player const far = player(mate(3), Vector(-25.0, 0.0));
  Situation const s = scene(PLAY_ON, Vector(-10.0, 0.0), {near, far, target});

  // Number 2 is 1 m from the only target and number 3 is 5 m away, so the first matching leaves
  // number 3 over. Only the double block gives him the opponent, who then has two markers.
  playAs(mate(3));
  analyzer->calculate(s);
  EXPECT_EQ(pool.DynamicMarkOpponent, UNDEF_PLAYER);
  EXPECT_EQ(pool.DoubleMarkOpponent, opp(9));
  EXPECT_EQ(pool.DoubleMarkOpponentPos, Vector(-20.0, 0.0));
  EXPECT_EQ(pool.DynamicMarkUtilityDouble, analyzer->openPlayUtility(s, target));

  // Assigned in the first matching: both blocks name that opponent.
  playAs(mate(2));
  analyzer->calculate(s);
  EXPECT_EQ(pool.DynamicMarkOpponent, opp(9));
  EXPECT_EQ(pool.DoubleMarkOpponent, opp(9));

  // No target: both blocks cleared.
  presetBlocks();
  analyzer->calculate(scene(PLAY_ON, Vector(-10.0, 0.0), {near, far}));
  EXPECT_TRUE(isCleared(analyzer->dynamicBlock()));
  EXPECT_TRUE(isCleared(analyzer->doubleBlock()));
}

TEST_F(MarkAnalyzerTest, OpenPlayUtility) {
  playAs(mate(2));
  pool.ProgressiveOffsideX = -20.0;
  Vector const ball(-10.0, 0.0);
  // Two factors are multiplied. The distance from the own player counts fully at 10 m and then
  // falls as 2 - d / 25; the distance from the strategic position counts fully up to 30 m and then
  // loses 1/30 per metre. At 37.5 m this gives (2 - 1.5) * (1 - 7.5 / 30) = 0.5 * 0.75. Below
  // reliability 0.7 the result is 0.
  struct Row {
    double danger;
    int minorityMajority;
    double reliability;
    double distance;  // of the target from the own player, who stands on its strategic position
    double expected;
  };
  Row const rows[] = {
      {0.0, 0, 1.0, 10.0, 1.0},
      {0.0, 0, 1.0, 30.0, 0.8},  // (2 - 30/25) * 1
      {0.0, 0, 1.0, 37.5, 0.5 * 0.75},
      {0.0, 0, 0.69, 10.0, 0.0},
      {0.0, 0, 0.7, 10.0, 1.0},
      {0.3, 0, 1.0, 30.0, 0.8},
  };
  for (Row const& row : rows) {
    pool.DangerLevel = row.danger;
    pool.MinorityMajorityDefense = row.minorityMajority;
    // Repeats the analyzer's switch at danger 0.2. With the other set `home` would not be the
    // position the analyzer measures from, and the expected factors would be off.
    Formation::strategicPositionTypeEnum const set =
        row.danger >= 0.2 ? Formation::GOAL_SUPPORT_POSITIONING_SP : Formation::DEFENSIVE_SP;
    Vector const home = formation.getStrategicPosition(mate(2), ball, -20.0, true, set);
    Player const target = player(opp(5), home + Vector(0.0, row.distance), row.reliability);
    Situation const s = scene(PLAY_ON, ball, {player(mate(2), home), target});
    EXPECT_NEAR(analyzer->openPlayUtility(s, target), row.expected, 1e-9) << row.danger << " " << row.distance;
  }
  // The danger level picks the strategic position: the two sets differ here.
  Vector const defensive = formation.getStrategicPosition(mate(2), ball, -20.0, true, Formation::DEFENSIVE_SP);
  Vector const support =
      formation.getStrategicPosition(mate(2), ball, -20.0, true, Formation::GOAL_SUPPORT_POSITIONING_SP);
  // If the two positions coincided, the checks below could not tell which one was used, and the
  // division by `apart` would fail.
  ASSERT_GT(defensive.distanceTo(support), 1.0);
  // 30 m beyond the goal-support position, away from the defensive one.
  double const apart = defensive.distanceTo(support);
  // Extends the line from the defensive to the goal-support position by 30 m. The point is then
  // exactly 30 m from the second, where nothing is lost yet, and 30 + apart from the first.
  Vector const beyond = support + (support - defensive) * (30.0 / apart);
  Player const target = player(opp(5), beyond);
  Situation const s = scene(PLAY_ON, ball, {player(mate(2), beyond), target});
  pool.DangerLevel = 0.5;
  EXPECT_NEAR(analyzer->openPlayUtility(s, target), 1.0, 1e-9);
  pool.DangerLevel = 0.0;
  // The own player stands on the target, so its distance factor is 1 and only the strategic
  // position counts: 1 - ((30 + apart) - 30) / 30. The max keeps it at 0 when the positions are
  // more than 30 m apart.
  EXPECT_NEAR(analyzer->openPlayUtility(s, target), std::max(0.0, 1.0 - apart / 30.0), 1e-9);
}

TEST_F(MarkAnalyzerTest, PenaltyAreaOpponentGetsFullUtilityWithMajority) {
  playAs(mate(2));
  pool.ProgressiveOffsideX = -20.0;
  // The full value needs all conditions at once: danger below 0.2, a MinorityMajorityDefense of at
  // least 1, a reliable position and a place in the own penalty area. Each row marked false breaks
  // one of them, by as little as 0.1 m in x or 0.2 m in y.
  struct Row {
    double danger;
    int minorityMajority;
    double reliability;
    Vector pos;
    bool full;
  };
  // The own player stands 45 m away: its own utility would be small.
  Row const rows[] = {
      {0.0, 1, 1.0, Vector(-40.0, 10.0), true},  {0.0, 2, 1.0, Vector(-36.0, 20.0), true},
      {0.0, 0, 1.0, Vector(-40.0, 10.0), false}, {0.2, 1, 1.0, Vector(-40.0, 10.0), false},
      {0.0, 1, 0.5, Vector(-40.0, 10.0), false}, {0.0, 1, 1.0, Vector(-35.9, 10.0), false},
      {0.0, 1, 1.0, Vector(-40.0, 20.2), false},
  };
  for (Row const& row : rows) {
    pool.DangerLevel = row.danger;
    pool.MinorityMajorityDefense = row.minorityMajority;
    Player const target = player(opp(5), row.pos, row.reliability);
    // From (0, -30) the target at (-40, 10) is 56.6 m away, where 2 - 56.6 / 25 is negative. A
    // utility of 1.0 can therefore come only from the penalty-area rule.
    Situation const s = scene(PLAY_ON, Vector(-10.0, 0.0), {player(mate(2), Vector(0.0, -30.0)), target});
    double const utility = analyzer->openPlayUtility(s, target);
    if (row.full)
      EXPECT_EQ(utility, 1.0) << row.pos;
    else
      EXPECT_LT(utility, 0.5) << row.pos << " " << row.danger << " " << row.minorityMajority;
  }
}

// ---- matching sizes ----

// Markers may stand in the list twice, so the rows can be more than a team.
TEST_F(MarkAnalyzerTest, ElevenMatesListedTwiceAreMatchedSafely) {
  // Rows 2k and 2k + 1 are the same mate (i / 2 is an integer division), the second entry 0.5
  // dearer. The largest cost is 10.5, so the bound of 40 excludes nothing.
  std::vector<std::vector<double>> costs(22, std::vector<double>(11));
  for (int i = 0; i < 22; ++i)
    for (int j = 0; j < 11; ++j) costs[i][j] = std::fabs(i / 2 - j) + 0.5 * (i % 2);
  std::vector<int> const targetOf = MarkAnalyzer::assign(costs, 40.0);
  ASSERT_EQ(targetOf.size(), 22u);
  std::set<int> used;
  for (int i = 0; i < 22; ++i) {
    // A negative entry marks a row without a target; with 22 rows for 11 targets half of them must
    // end that way.
    if (targetOf[i] < 0) continue;
    EXPECT_LT(targetOf[i], 11);
    EXPECT_TRUE(used.insert(targetOf[i]).second) << "target " << targetOf[i] << " twice";
  }
  // Every target is taken, and the cheapest total is 0, reached only when each even row i gets
  // target i / 2.
  EXPECT_EQ(used.size(), 11u);
  // The first entry of each pair is the cheaper one.
  for (int i = 0; i < 22; i += 2) EXPECT_EQ(targetOf[i], i / 2) << i;

  // Through the analyzer: eleven team mates of unknown number, both wide flags.
  pool.DangerLevel = 0.0;
  pool.ProgressiveOffsideX = -20.0;
  std::vector<Player> players;
  // Eleven separate players under one id. One wide opponent on each side lists each of them twice,
  // which makes 22 entries, while the wide two are no targets and leave 6.
  for (int k = 0; k < 11; ++k) players.push_back(player(UNKNOWN_TEAMMATE, Vector(-30.0, -15.0 + 3.0 * k)));
  for (int k = 0; k < 6; ++k) players.push_back(player(opp(k + 1), Vector(-25.0, -15.0 + 6.0 * k)));
  players.push_back(player(opp(9), Vector(-20.0, 30.0)));
  players.push_back(player(opp(10), Vector(-20.0, -30.0)));
  Situation const s = scene(PLAY_ON, Vector(-10.0, 0.0), players);
  MarkAnalyzer::OpenPlayChoice const choice = analyzer->chooseOpenPlay(s, false);
  EXPECT_EQ(choice.markers.size(), 22u);
  EXPECT_EQ(choice.targets.size(), 6u);
  // The own id now fits all eleven mates, so the checks ask only that some opponent is named, not
  // which one.
  playAs(UNKNOWN_TEAMMATE);
  analyzer->calculate(s);
  EXPECT_NE(pool.DynamicMarkOpponent, UNDEF_PLAYER);
  EXPECT_NE(pool.DoubleMarkOpponent, UNDEF_PLAYER);
}

}  // namespace
