// The leading-pass analyzer: receivers, the points tried along their walk
// directions, the rating of a point (value) and the race for the ball (safetyOld).
#include "analyzer/LeadingPassAnalyzer.h"
#include "support/ErrorOutput.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <list>
#include <string>
#include <vector>

namespace {

// Tests build a situation with scene(), add players, run the analyzer and read `pool` or the
// returned rating. Many rows come in pairs on both sides of a limit, so a shifted bound or a
// swapped < and <= shows up.
class LeadingPassAnalyzerTest : public AnalyzerTest {
protected:
  void SetUp() override {
    AnalyzerTest::SetUp();
    // A test that needs another role calls playAs again before it builds its scene, because
    // scene() takes the own player's id from conf->myId.
    playAs(OFF_MIDFIELD);
    // Everybody up to x = 48 stands behind the offside line.
    pool.OffsideX = 50.0;
  }

  // The own player at `me` facing +x with the ball 0.5 m ahead.
  Situation scene(Vector const& me, PLAY_MODE mode = PLAY_ON) const {
    return situationWith(makePlayer(conf->myId, me, 0.0), makeBall(me + Vector(0.5, 0.0), Vector(0.0, 0.0)), mode);
  }
  // The own player may not run onto its own pass: the mode changed a cycle ago.
  static void justChanged(Situation& s) { s.lastPlayModeChange = s.simStep - 1; }

  // A player's walk direction everywhere on the field.
  void walkTowards(PLAYER_ID id, double direction) {
    // One zone from corner to corner replaces the whole zone list, so no zone of the loaded
    // formation can supply another direction. The index is id - 12, so ids below 12 must not be
    // passed.
    Formation::directionZoneStruct zone{Vector(-52.5, -34.0), Vector(52.5, 34.0), direction};
    formation.preferredWalkDirZones[id - 12] = {zone};
  }

  void deliberate(Situation const& s) { make<LeadingPassAnalyzer>()->deliberatorAnalyze(s); }

  // The result of value() from the own player at the origin.
  double valueAt(Situation const& s, Vector const& to, PLAYER_ID receiver) {
    // The pass starts at the origin wherever `s` puts the own player; tests with another start
    // call value() themselves.
    return make<LeadingPassAnalyzer>()->value(s, Vector(0.0, 0.0), to, receiver);
  }
};

TEST_F(LeadingPassAnalyzerTest, BothPassesResetAndComputeOnlyWithTheBallNearer3m) {
  for (bool executor : {false, true}) {
    for (double ballDistance : {3.0, 2.9}) {
      Situation s = scene(Vector(0.0, 0.0));
      s.setBall(makeBall(Vector(ballDistance, 0.0), Vector(0.0, 0.0)));
      // Stale values in all four outputs: a run that stopped early without a reset would leave
      // them standing and fail the checks.
      pool.LeadingPassReceiver = MATE;
      pool.LeadingPassTarget = Vector(5.0, 5.0);
      pool.LeadingPassEndVel = pool.LeadingPassUtility = 0.5;
      auto analyzer = make<LeadingPassAnalyzer>();
      if (executor)
        analyzer->executorAnalyze(s);
      else
        analyzer->deliberatorAnalyze(s);
      std::string const name = std::string(executor ? "executor" : "deliberator") + " at " + std::to_string(ballDistance);
      if (ballDistance >= 3.0) {
        EXPECT_EQ(pool.LeadingPassReceiver, UNDEF_PLAYER) << name;
        EXPECT_FALSE(pool.LeadingPassTarget.isDefined()) << name;
        EXPECT_EQ(pool.LeadingPassEndVel, 0.0) << name;
        EXPECT_EQ(pool.LeadingPassUtility, 0.0) << name;
      } else {
        // The own player is the one receiver: a pass to run onto.
        EXPECT_EQ(pool.LeadingPassReceiver, OFF_MIDFIELD) << name;
        EXPECT_TRUE(pool.LeadingPassTarget.isDefined()) << name;
      }
    }
  }
}

// Unlike the reset for a distant ball, this result has a defined target (0, 0) and an end velocity
// of 1.1. Only the receiver and the utility tell that there is no pass.
TEST_F(LeadingPassAnalyzerTest, WithoutReceiverTheNeutralPassIsPosted) {
  Situation s = scene(Vector(0.0, 0.0));
  justChanged(s);
  deliberate(s);
  EXPECT_EQ(pool.LeadingPassReceiver, UNDEF_PLAYER);
  EXPECT_EQ(pool.LeadingPassTarget, Vector(0.0, 0.0));
  EXPECT_EQ(pool.LeadingPassEndVel, 1.1);
  EXPECT_EQ(pool.LeadingPassUtility, 0.0);
}

TEST_F(LeadingPassAnalyzerTest, WhoIsAReceiver) {
  // Moves the line in from 50, so the 2 m margin falls at x = 8: a mate at 8.0 is in, one at 8.1
  // is out. At the kick-ins of either side this limit does not apply.
  pool.OffsideX = 10.0;
  struct Row {
    char const* name;
    PLAY_MODE mode;
    Vector mate;
    double reliability;
    bool goalie;
    bool receiver;
  };
  // The other limits include their end value: reliability 0.7 and a distance of 30 m still pass.
  // The goalie is near and fully reliable, so only the flag can exclude him.
  Row const rows[] = {
      {"2 m behind the offside line", PLAY_ON, Vector(8.0, 5.0), 1.0, false, true},
      {"1.9 m behind the offside line", PLAY_ON, Vector(8.1, 5.0), 1.0, false, false},
      {"1.9 m behind it at the own kick-in", KICK_IN_L, Vector(8.1, 5.0), 1.0, false, true},
      {"beyond it at the opponents' kick-in", KICK_IN_R, Vector(12.0, 5.0), 1.0, false, true},
      {"position reliability 0.7", PLAY_ON, Vector(0.0, 10.0), 0.7, false, true},
      {"position reliability 0.69", PLAY_ON, Vector(0.0, 10.0), 0.69, false, false},
      {"the goalie", PLAY_ON, Vector(-10.0, 0.0), 1.0, true, false},
      {"30 m away", PLAY_ON, Vector(-30.0, 0.0), 1.0, false, true},
      {"30.1 m away", PLAY_ON, Vector(-30.1, 0.0), 1.0, false, false},
  };
  for (Row const& row : rows) {
    Situation s = scene(Vector(0.0, 0.0), row.mode);
    justChanged(s);
    Player mate = makePlayer(MATE, row.mate, 0.0);
    mate.posConf.reliability = row.reliability;
    mate.goalie = row.goalie;
    s.setPlayer(mate);
    deliberate(s);
    EXPECT_EQ(pool.LeadingPassReceiver, row.receiver ? MATE : UNDEF_PLAYER) << row.name;
  }
}

// Open play and four cycles since the mode change are both needed: the free-kick row has waited 40
// cycles and still yields nobody.
TEST_F(LeadingPassAnalyzerTest, TheOwnPlayerRunsOntoItsPassFrom4CyclesOfPlayOn) {
  struct Row {
    PLAY_MODE mode;
    int cyclesSinceChange;
    bool receiver;
  };
  Row const rows[] = {{PLAY_ON, 3, false}, {PLAY_ON, 4, true}, {FREE_KICK_L, 40, false}};
  for (Row const& row : rows) {
    Situation s = scene(Vector(0.0, 0.0), row.mode);
    s.lastPlayModeChange = s.simStep - row.cyclesSinceChange;
    deliberate(s);
    EXPECT_EQ(pool.LeadingPassReceiver, row.receiver ? OFF_MIDFIELD : UNDEF_PLAYER) << row.cyclesSinceChange;
  }
}

// The same steps start from 3 or, with true, from 9: 3 + 4 = 7, 7 + 5 = 12, 12 + 6 = 18, but 9 + 4
// = 13, 13 + 5 = 18. Both lists end at 18.
TEST_F(LeadingPassAnalyzerTest, LeadDistancesGrowBy4Then5Then6) {
  auto analyzer = make<LeadingPassAnalyzer>();
  EXPECT_EQ(analyzer->leadDistances(false), (std::vector<double>{3.0, 7.0, 12.0, 18.0}));
  EXPECT_EQ(analyzer->leadDistances(true), (std::vector<double>{9.0, 13.0, 18.0}));
}

TEST_F(LeadingPassAnalyzerTest, WhenEveryPointIsRated0TheLastPointTriedIsPosted) {
  // The own player walking across the opponents' penalty area: a pass to itself in
  // there is worth nothing. The last point tried is 18 m along the walk direction + 20.
  playAs(FORWARD);
  walkTowards(FORWARD, 90.0);
  Vector const me(42.5, -18.0);
  deliberate(scene(me));
  // The receiver is posted although the pass to him is worth 0, so a defined receiver alone does
  // not mean a useful pass.
  EXPECT_EQ(pool.LeadingPassReceiver, FORWARD);
  EXPECT_EQ(pool.LeadingPassUtility, 0.0);
  // Direction 90 + 20 = 110 degrees: 18 m that way from (42.5, -18) is about (36.3, -1.1), still
  // inside the area. Changing the order in which points are tried would change this result.
  Vector const last = me + SkillGeometry::polar(18.0, 110.0);
  EXPECT_NEAR(pool.LeadingPassTarget.x, last.x, 1e-9);
  EXPECT_NEAR(pool.LeadingPassTarget.y, last.y, 1e-9);

  // A team mate walking into the own penalty area: 3 and 7 m, and 12 m lies
  // beyond x = -47.5, so the last point is 7 m along 180 + 20.
  walkTowards(MATE, 180.0);
  Situation s = scene(Vector(-30.0, 10.0));
  justChanged(s);
  Vector const mate(-38.0, 0.0);
  s.setPlayer(makePlayer(MATE, mate, 0.0));
  deliberate(s);
  EXPECT_EQ(pool.LeadingPassReceiver, MATE);
  EXPECT_EQ(pool.LeadingPassUtility, 0.0);
  // 7 m at 200 degrees from (-38, 0) is about (-44.6, -2.4); 12 m the same way would reach x =
  // -49.3, past the limit.
  Vector const seventh = mate + SkillGeometry::polar(7.0, 200.0);
  EXPECT_NEAR(pool.LeadingPassTarget.x, seventh.x, 1e-9);
  EXPECT_NEAR(pool.LeadingPassTarget.y, seventh.y, 1e-9);
}

// The ball's y picks who keeps the full value: TEAMMATE_9 at y = 0.1, TEAMMATE_10 at y = 0, with
// the other one at 0.75. MATE is neither of them and gets 0.75 too.
TEST_F(LeadingPassAnalyzerTest, TheOwnKickInTakerValues) {
  struct Row {
    double ballY;
    PLAYER_ID receiver;
    double value;
  };
  Row const rows[] = {
      {0.0, TEAMMATE_10, 1.0}, {0.0, TEAMMATE_9, 0.75}, {0.1, TEAMMATE_9, 1.0}, {0.1, TEAMMATE_10, 0.75},
      {-5.0, MATE, 0.75},
  };
  for (Row const& row : rows) {
    Situation s = scene(Vector(0.0, 0.0), KICK_IN_L);
    // The values in the table hold for the own side's restart, so the scene must have initiative 0
    // before they mean anything.
    ASSERT_EQ(s.initiative, 0);
    s.setBall(makeBall(Vector(0.0, row.ballY), Vector(0.0, 0.0)));
    // The last defender beyond the point, so no later factor changes it.
    s.setPlayer(makePlayer(OPP, Vector(40.0, 0.0), 180.0));
    EXPECT_DOUBLE_EQ(valueAt(s, Vector(10.0, 0.0), row.receiver), row.value) << row.ballY << " " << row.receiver;
  }
}

// x and y are compared separately, so the crowded zone is a square: (2.4, 2.4) is 3.4 m off and
// still counts. The deductions add up: two opponents leave 0.8, not 0.9 * 0.9 = 0.81.
TEST_F(LeadingPassAnalyzerTest, OpponentsCrowdAPointStrictlyWithin2p5mInXAndY) {
  Vector const to(10.0, 0.0);
  auto withOpponents = [&](std::vector<Vector> const& near) {
    Situation s = scene(Vector(0.0, 0.0));
    // Keeps the last line at x = 40, so the opponents added near the point cannot bring in the
    // factor for a point beyond the defence.
    s.setPlayer(makePlayer(OPP, Vector(40.0, 0.0), 180.0));
    int number = 5;
    for (Vector const& pos : near) s.setPlayer(makePlayer(static_cast<PLAYER_ID>(number++), pos, 180.0));
    return valueAt(s, to, MATE);
  };
  double const free = withOpponents({});
  // With a rating of 0 the comparisons below would hold whatever the crowding did.
  ASSERT_GT(free, 0.5);
  EXPECT_EQ(withOpponents({to + Vector(2.5, 0.0)}), free);
  EXPECT_EQ(withOpponents({to + Vector(0.0, -2.5)}), free);
  EXPECT_DOUBLE_EQ(withOpponents({to + Vector(2.4, 2.4)}), 0.9 * free);
  EXPECT_DOUBLE_EQ(withOpponents({to + Vector(-1.0, 1.0), to}), 0.8 * free);
}

TEST_F(LeadingPassAnalyzerTest, PassLengthFactors) {
  auto valueOfLength = [&](double length, PLAYER_ID receiver) {
    Situation s = scene(Vector(0.0, 0.0));
    s.setPlayer(makePlayer(OPP, Vector(50.0, 0.0), 180.0));
    return valueAt(s, Vector(length, 0.0), receiver);
  };
  // 10 m lies between the short and the long range, so its rating serves as the unit for the
  // factors.
  double const plain = valueOfLength(10.0, MATE);
  struct Row {
    double length;
    double factor;
  };
  // Short passes keep 0.5 at 5 m and 0.7 at 7 m, then jump to 1 at 8 m. Long ones lose a tenth per
  // metre beyond 30: 35 m keeps 1 - 5 / 10 = 0.5, and from 40 m on the factor stays 0 instead of
  // turning negative.
  Row const rows[] = {{2.9, 0.5}, {5.0, 0.5}, {7.0, 0.7}, {8.0, 1.0}, {29.9, 1.0},
                      {30.0, 1.0}, {35.0, 0.5}, {39.0, 0.1}, {40.0, 0.0}, {45.0, 0.0}};
  for (Row const& row : rows) EXPECT_NEAR(valueOfLength(row.length, MATE), row.factor * plain, 1e-12) << row.length;
  // A pass to run onto has no short-pass factor.
  EXPECT_DOUBLE_EQ(valueOfLength(5.0, OFF_MIDFIELD), valueOfLength(10.0, OFF_MIDFIELD));
}

TEST_F(LeadingPassAnalyzerTest, APointBeyondTheLastDefenderIsWorthHalfAsMuchAgain) {
  // A pass across, from (10, 0) to (10, 10): worth about 0.66 before the factor.
  auto valueWithDefenderAt = [&](double x, bool goalie) {
    Situation s = scene(Vector(10.0, 0.0));
    // At y = -20 the defender is 30 m away from the target point across the field, so it cannot
    // also count as crowding.
    Player defender = makePlayer(OPP, Vector(x, -20.0), 180.0);
    defender.goalie = goalie;
    s.setPlayer(defender);
    // Players without a position are left out of the last line.
    s.setPlayer(makePlayer(OPP2, Vector(), 180.0));
    double value = 0.0;
    EXPECT_EQ(stderrOf([&] { value = make<LeadingPassAnalyzer>()->value(s, Vector(10.0, 0.0), Vector(10.0, 10.0), MATE); }),
              "");
    return value;
  };
  double const before = valueWithDefenderAt(15.0, false);
  ASSERT_GT(before, 0.5);
  // Below 2/3, one and a half times the value stays below 1, so a cap at 1 could not hide the
  // factor.
  ASSERT_LT(before, 2.0 / 3.0);
  EXPECT_NEAR(valueWithDefenderAt(10.0, false), before, 1e-12);
  EXPECT_NEAR(valueWithDefenderAt(9.9, false), 1.5 * before, 1e-12);
  // A goalie is no defender; without defenders the line is at x = 0.
  EXPECT_NEAR(valueWithDefenderAt(15.0, true), 1.5 * before, 1e-12);
}

TEST_F(LeadingPassAnalyzerTest, DefensivePassersAndNumber6FavourTheAttackers) {
  // Factors on the base of 0.2: #6 to #8 gives 1.2, or 1.5 once #8 is 2 m ahead; a defensive
  // passer to #8 ahead gives 1.5 as well, so a defensive #6 reaches 0.2 * 1.5 * 1.5 = 0.45. #11
  // gains by neither. Without opponents the last line is x = 0, ahead of the point, so no bonus
  // for beating the defence mixes in.
  struct Row {
    char const* name;
    PLAYER_ID me;
    bool offensiveSix;  // #6 made an offensive midfielder, to see its own rule alone
    PLAYER_ID receiver;
    double receiverX;
    double value;
  };
  // A pass back to (-10, 0): 0.2 before these factors.
  Row const rows[] = {
      {"#6 to #8 level with it", DEF_MIDFIELD, true, MATE, 1.9, 0.24},
      {"#6 to #8 2 m ahead", DEF_MIDFIELD, true, MATE, 2.0, 0.3},
      {"#6 to #11", DEF_MIDFIELD, true, TEAMMATE_11, 5.0, 0.2},
      {"defensive #6 to #8 ahead", DEF_MIDFIELD, false, MATE, 5.0, 0.45},
      {"defender #2 to #8", DEFENDER, false, MATE, 5.0, 0.3},
      {"defender #2 to #11", DEFENDER, false, TEAMMATE_11, 5.0, 0.2},
      {"offensive #7 to #8", OFF_MIDFIELD, false, MATE, 5.0, 0.2},
  };
  for (Row const& row : rows) {
    playAs(row.me);
    // `formation` lives through all rows, so the task is written in each one; otherwise an
    // offensive #6 would leak into later rows.
    formation.roleTypes[DEF_MIDFIELD - 12].task = row.offensiveSix ? RoleType::OFFENSIVE : RoleType::DEFENSIVE;
    Situation s = scene(Vector(0.0, 0.0));
    s.setPlayer(makePlayer(row.receiver, Vector(row.receiverX, 20.0), 0.0));
    EXPECT_NEAR(valueAt(s, Vector(-10.0, 0.0), row.receiver), row.value, 1e-12) << row.name;
  }
}

TEST_F(LeadingPassAnalyzerTest, APointInTheOwnPenaltyAreaIsWorthNothing) {
  Situation s = scene(Vector(-30.0, 0.0));
  EXPECT_EQ(make<LeadingPassAnalyzer>()->value(s, Vector(-30.0, 0.0), Vector(-37.0, 0.0), MATE), 0.0);
  EXPECT_GT(make<LeadingPassAnalyzer>()->value(s, Vector(-30.0, 0.0), Vector(-35.0, 0.0), MATE), 0.0);
}

TEST_F(LeadingPassAnalyzerTest, DirectionValue) {
  // The angle is taken the short way round: 355 and 5 are 10 apart, and 100 and 40 rate like 0 and
  // 60. Nothing is lost up to 9 degrees, nothing is left at 140, and an undefined direction rates
  // 0.
  struct Row {
    double a;
    double b;
    double low;
    double high;
  };
  Row const rows[] = {
      {0.0, 0.0, 1.0, 1.0},      {0.0, 9.0, 1.0, 1.0},      {0.0, 10.0, 0.99, 0.995},  {355.0, 5.0, 0.99, 0.995},
      {0.0, 60.0, 0.61, 0.61},   {100.0, 40.0, 0.61, 0.61}, {0.0, 130.0, 0.05, 0.1},   {0.0, 140.0, 0.0, 0.0},
      {0.0, 180.0, 0.0, 0.0},    {UNDEF_DOUBLE, 0.0, 0.0, 0.0}, {0.0, UNDEF_DOUBLE, 0.0, 0.0},
  };
  for (Row const& row : rows) {
    double const v = LeadingPassAnalyzer::dirValue(row.a, row.b);
    EXPECT_GE(v, row.low - 1e-12) << row.a << " " << row.b;
    EXPECT_LE(v, row.high + 1e-12) << row.a << " " << row.b;
  }
}

TEST_F(LeadingPassAnalyzerTest, SafetyIsTheRaceTimesTheRoomToTheBorder) {
  auto analyzer = make<LeadingPassAnalyzer>();
  Situation const s = scene(Vector(0.0, 0.0));
  std::list<Player> const none;
  struct Row {
    char const* name;
    Vector to;
    double safety;
  };
  // A receiver near the point and no opponent: the race is won; the pass line
  // leaves the field at (0, 34).
  Row const rows[] = {
      {"4 m from the border", Vector(0.0, 30.0), 1.0},
      {"2.5 m from the border", Vector(0.0, 31.5), 0.7},
      {"1.5 m from the border", Vector(0.0, 32.5), 0.5},
      {"0.5 m from the border", Vector(0.0, 33.5), 0.5},
  };
  for (Row const& row : rows) {
    // Staying 2 m beside the point makes each row the same race, so only the gap to the border at
    // y = 34 changes the result.
    Player const receiver = makePlayer(MATE, row.to + Vector(2.0, 0.0), 180.0);
    EXPECT_NEAR(analyzer->safetyOld(s, Vector(0.0, 0.0), row.to, receiver, 2.0, none), row.safety, 1e-9) << row.name;
  }
  // An opponent waiting on the pass line wins the race by two cycles or more: 0.05
  // is left; a second one as fast takes the rest.
  Player const receiver = makePlayer(MATE, Vector(2.0, 20.0), 180.0);
  std::list<Player> blockers{makePlayer(OPP, Vector(0.0, 5.0), 270.0)};
  EXPECT_NEAR(analyzer->safetyOld(s, Vector(0.0, 0.0), Vector(0.0, 20.0), receiver, 2.0, blockers), 0.05, 1e-12);
  blockers.push_back(makePlayer(OPP2, Vector(1.0, 6.0), 270.0));
  EXPECT_EQ(analyzer->safetyOld(s, Vector(0.0, 0.0), Vector(0.0, 20.0), receiver, 2.0, blockers), 0.0);
}

TEST_F(LeadingPassAnalyzerTest, UnnumberedTeamMatesAreRatedFromTheirOwnPlaces) {
  pool.OffsideX = 40.0;
  // Runs one scene with nothing but the mates' ids exchanged. Two mates under one id cannot be
  // told apart by it: a search by id would find the same place for both.
  auto runWith = [&](PLAYER_ID first, PLAYER_ID second) {
    Situation s = scene(Vector(0.0, 0.0));
    justChanged(s);
    s.setPlayer(makePlayer(first, Vector(-20.0, -20.0), 0.0));
    s.setPlayer(makePlayer(second, Vector(10.0, 8.0), 0.0));
    s.setPlayer(makePlayer(OPP, Vector(-8.0, -8.0), 45.0));
    s.setPlayer(makePlayer(OPP2, Vector(25.0, 14.0), 200.0));
    stderrOf([&] { deliberate(s); });
    return std::vector<double>{pool.LeadingPassTarget.x, pool.LeadingPassTarget.y, pool.LeadingPassEndVel,
                               pool.LeadingPassUtility};
  };
  std::vector<double> const numbered = runWith(MATE, MATE2);
  // Read before the second run, which overwrites `pool`.
  PLAYER_ID const numberedReceiver = pool.LeadingPassReceiver;
  std::vector<double> const unnumbered = runWith(UNKNOWN_TEAMMATE, UNKNOWN_TEAMMATE);
  EXPECT_EQ(unnumbered, numbered);
  EXPECT_EQ(pool.LeadingPassReceiver, numberedReceiver == UNDEF_PLAYER ? UNDEF_PLAYER : UNKNOWN_TEAMMATE);
  // Two runs that both found nothing would match as well; a positive utility rules that out.
  EXPECT_GT(numbered[3], 0.0);
}

TEST_F(LeadingPassAnalyzerTest, PlayersWithoutAPositionTakeNoPart) {
  pool.OffsideX = 40.0;
  Situation s = scene(Vector(0.0, 0.0));
  justChanged(s);
  // Vector() is an undefined position. A player with it is skipped: he is no receiver, and nothing
  // is written to stderr on his account.
  s.setPlayer(makePlayer(MATE, Vector(), 0.0));
  s.setPlayer(makePlayer(OPP, Vector(), 0.0));
  EXPECT_EQ(stderrOf([&] { deliberate(s); }), "");
  EXPECT_EQ(pool.LeadingPassReceiver, UNDEF_PLAYER);
}

}  // namespace
