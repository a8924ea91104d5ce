// The break-through analyzer: the run-in point in front of the progressive offside
// line (with the alternative that no pass uses) and the four open positions.
#include "analyzer/BreakThroughAnalyzer.h"
#include "support/ErrorOutput.h"
#include "tests/analyzer/AnalyzerTestSupport.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

namespace {

// With this line a forward's run-in point has x = 30 - 1.5 = 28.5.
double const LINE_X = 30.0;
Vector const NEXT_PASS(10.0, 0.0);
Vector const ME(20.0, 5.0);

// Expected open positions are computed with the same formation the analyzer gets. The tests thus
// pin which arguments the analyzer passes for each role and level, and not the formation's own
// geometry.
class BreakThroughAnalyzerTest : public AnalyzerTest {
protected:
  void SetUp() override {
    AnalyzerTest::SetUp();
    pool.ProgressiveOffsideX = LINE_X;
    pool.NextPassPosition = NEXT_PASS;
  }

  // The own player at ME with the ball at its feet, and opponents.
  Situation scene(std::vector<Vector> const& opponents = {}) const {
    // The own id is read from the configuration at this moment, so playAs has to be called before
    // scene.
    Situation s = situationWith(makePlayer(conf->myId, ME, 0.0), makeBall(ME + Vector(0.5, 0.0), Vector(0.0, 0.0)));
    int number = 0;
    // Opponents get the ids 0, 1, 2, ... in the order of the list. Ids from 12 on belong to the
    // own team, so the list has to stay short enough.
    for (Vector const& pos : opponents) s.setPlayer(makePlayer(static_cast<PLAYER_ID>(number++), pos, 180.0));
    return s;
  }

  // Each call makes a new analyzer; the result is handed over through the pool, which keeps its
  // values between calls.
  Vector runInPoint(Situation const& s) {
    make<BreakThroughAnalyzer>()->deliberatorAnalyze(s);
    return pool.OffsideBreakThroughPosition;
  }

  // Always asks for NEXT_PASS and LINE_X, so it does not fit a test that changes these values in
  // the pool and then compares y.
  double offensiveY(PLAYER_ID id) const {
    return formation.getStrategicPosition(id, NEXT_PASS, LINE_X, true, Formation::OFFENSIVE_SP).y;
  }

  // Marks the four open positions, so that a block that does not run shows.
  void markOpenPositions() {
    // Four different values, so that a result written to the wrong member shows as well.
    pool.OffensiveOpenPosition = Vector(-1.0, -1.0);
    pool.GoalSupportOpenPosition = Vector(-2.0, -2.0);
    pool.DefensiveOpenPosition = Vector(-3.0, -3.0);
    pool.OffsideBreakThroughOpenPosition = Vector(-4.0, -4.0);
  }

  Vector openPosition(Situation const& s, Vector const& base, double first, double second) const {
    return formation.getOpenPassingPosition(s, base, NEXT_PASS, first, second, LINE_X);
  }
  // Takes the ball of the situation, here (20.5, 5), while offensiveY takes the next pass
  // position.
  Vector strategic(Situation const& s, bool limit, Formation::strategicPositionTypeEnum type) const {
    return formation.getStrategicPosition(conf->myId, s.ball.pos, LINE_X, limit, type);
  }
};

TEST_F(BreakThroughAnalyzerTest, WithoutOpponentsNearTheLineTheWantedYIsTaken) {
  // One gap from (30, -28) to (30, 28); 1.5 m in front of the line the margins are
  // sqrt(25 - 1.5^2) at both ends.
  double const margin = std::sqrt(25.0 - 2.25);
  // The margin is the root of 22.75, about 4.77, so the wanted y is limited to -23.23 ... 23.23.
  double const expected = std::max(-28.0 + margin, std::min(28.0 - margin, offensiveY(FORWARD)));
  // These opponents stand 30 m and 15 m from the line, too far away to split the gap.
  Vector const point = runInPoint(scene({Vector(0.0, 0.0), Vector(45.0, 0.0)}));
  EXPECT_EQ(point.x, 28.5);
  EXPECT_NEAR(point.y, expected, 1e-12);
}

// Pairs of values just on and just beyond each limit: x 22.0 and 38.0 count, 21.9 and 38.1 do not;
// y of 28 counts on both sides, 28.1 does not. An opponent without a number counts, a team mate
// and an opponent without a position do not. The expected list is sorted by y, from -28 up to 28,
// and not by the order of insertion.
TEST_F(BreakThroughAnalyzerTest, OpponentsCountWithin8mOfTheLineAndTheBand) {
  Situation s = scene({Vector(22.0, 5.0), Vector(21.9, 0.0), Vector(38.0, 1.0), Vector(38.1, 0.0),
                       Vector(30.0, 28.0), Vector(30.0, 28.1), Vector(30.0, -28.0), Vector(30.0, -28.1)});
  Player unnumbered = makePlayer(UNKNOWN_OPPONENT, Vector(29.0, -3.0), 180.0);
  s.setPlayer(unnumbered);
  s.setPlayer(makePlayer(MATE, Vector(30.0, 2.0), 0.0));
  s.setPlayer(makePlayer(static_cast<PLAYER_ID>(9), Vector(), 180.0));
  std::list<Player> const near = make<BreakThroughAnalyzer>()->opponentsNearLine(s, LINE_X);
  std::vector<Vector> positions;
  for (Player const& p : near) positions.push_back(p.pos);
  EXPECT_EQ(positions, (std::vector<Vector>{Vector(30.0, -28.0), Vector(29.0, -3.0), Vector(38.0, 1.0),
                                            Vector(22.0, 5.0), Vector(30.0, 28.0)}));
}

TEST_F(BreakThroughAnalyzerTest, AnOpponentOnTheWantedYPushesTheRunInPointAside) {
  // An opponent at this y splits the one wide gap exactly where the forward wants to go.
  double const wanted = offensiveY(FORWARD);
  // Counted at exactly 8 m before the line: the earlier gap's end, 2 m below it.
  EXPECT_NEAR(runInPoint(scene({Vector(LINE_X - 8.0, wanted)})).y, wanted - 2.0, 1e-12);
  // A tenth of a metre further back the opponent is ignored, and the wanted y comes out unchanged.
  EXPECT_NEAR(runInPoint(scene({Vector(LINE_X - 8.1, wanted)})).y, wanted, 1e-12);
}

// Calls rateGap directly with the two ends of a gap, the run-in x, two y values and the role's
// band, and checks the chosen y and, for the wide gaps, the score.
TEST_F(BreakThroughAnalyzerTest, AGapAtTheRunInX) {
  auto analyzer = make<BreakThroughAnalyzer>();
  BreakThroughAnalyzer::YRange const inner{-25.0, 25.0};
  // The lower bound lies above the upper one, which stands for "no band": the same gap gives 26.0
  // with it and 25.0 with inner.
  BreakThroughAnalyzer::YRange const none{1.0, -1.0};
  // Two opponents at the same y: the point between them is at their y.
  EXPECT_EQ(analyzer->rateGap(Vector(25.0, 10.0), Vector(28.0, 10.0), 28.5, 0.0, 0.0, inner).y, 10.0);
  // A short gap: the point equally far from both ends, here the middle; the role's band limits it.
  EXPECT_DOUBLE_EQ(analyzer->rateGap(Vector(30.0, 20.0), Vector(30.0, 28.0), 28.5, 0.0, 0.0, none).y, 24.0);
  // The middle of 24 and 28. Without a band it stays at 26, in the next line the band ends at 25.
  EXPECT_DOUBLE_EQ(analyzer->rateGap(Vector(30.0, 24.0), Vector(30.0, 28.0), 28.5, 0.0, 0.0, none).y, 26.0);
  EXPECT_DOUBLE_EQ(analyzer->rateGap(Vector(30.0, 24.0), Vector(30.0, 28.0), 28.5, 0.0, 0.0, inner).y, 25.0);
  // A wide gap: the wanted y when it keeps the margins, else the nearer end.
  BreakThroughAnalyzer::GapChoice const inside =
      analyzer->rateGap(Vector(30.0, -28.0), Vector(30.0, 28.0), 28.5, 6.0, 6.0, inner);
  // The wanted 6.0 lies well within the margins of about 4.77 m at both ends, so it is taken as it
  // is.
  EXPECT_EQ(inside.y, 6.0);
  EXPECT_DOUBLE_EQ(inside.score, 1.0);
  BreakThroughAnalyzer::GapChoice const outside =
      analyzer->rateGap(Vector(30.0, -28.0), Vector(20.0, 0.0), 28.5, 6.0, 6.0, inner);
  // The gap ends at y = 0 and the wanted 6.0 lies beyond it, so the point is 2 m inside the nearer
  // end.
  EXPECT_EQ(outside.y, -2.0);
  // The distance from 6 to -2 is 8 m, which gives 1.4 - 8/15, about 0.87, and so less than the 1.0
  // of the gap that holds the wanted y.
  EXPECT_DOUBLE_EQ(outside.score, 1.4 - 8.0 / 15.0);
}

// The depth depends on the role: a forward stays 1.5 m in front of the line, a wing or central
// midfielder 2 m, an inner midfielder 3 m. The forward's x is limited at both ends: a line at 60
// gives 47.5 and not 58.5, a line at -20 gives -0.3 and not -21.5.
TEST_F(BreakThroughAnalyzerTest, RunInDepthByRole) {
  struct Row {
    char const* name;
    PLAYER_ID me;
    RoleType::RoleTypeEnum type;
    RoleType::RoleTypePosEnum pos;
    double lineX;
    double x;
  };
  Row const rows[] = {
      {"forward", FORWARD, RoleType::FORWARD, RoleType::INNER, 30.0, 28.5},
      {"forward, line far up", FORWARD, RoleType::FORWARD, RoleType::INNER, 60.0, 47.5},
      {"forward, line behind the centre", FORWARD, RoleType::FORWARD, RoleType::INNER, -20.0, -0.3},
      {"wing midfielder", OFF_MIDFIELD, RoleType::MIDFIELDER, RoleType::WINGER, 30.0, 28.0},
      {"central midfielder", OFF_MIDFIELD, RoleType::MIDFIELDER, RoleType::CENTER, 30.0, 28.0},
      {"inner midfielder", OFF_MIDFIELD, RoleType::MIDFIELDER, RoleType::INNER, 30.0, 27.0},
  };
  for (Row const& row : rows) {
    playAs(row.me);
    // Slots are counted from id 12, so id 21 is slot 9 and id 18 is slot 6. The change stays in
    // this fixture's copy of the formation.
    formation.roleTypes[row.me - 12].type = row.type;
    formation.roleTypes[row.me - 12].pos = row.pos;
    pool.ProgressiveOffsideX = row.lineX;
    EXPECT_EQ(runInPoint(scene()).x, row.x) << row.name;
  }
}

TEST_F(BreakThroughAnalyzerTest, WingerAndCentreForwardsWantTheMiddle) {
  for (RoleType::RoleTypePosEnum pos : {RoleType::WINGER, RoleType::CENTER}) {
    formation.roleTypes[FORWARD - 12].pos = pos;
    Vector const point = runInPoint(scene());
    EXPECT_EQ(point.x, 28.5) << pos;
    EXPECT_EQ(point.y, 0.0) << pos;
  }
  // Makes sure the zeros above mean something: if the strategic y were 0 itself, the test could
  // not tell the two rules apart.
  ASSERT_NE(offensiveY(FORWARD), 0.0);
}

// Each open position has its own condition: the offensive and the defensive one need a level above
// 0.2, the goal support one needs a goal chance, and the fourth is computed in each row. The rows
// with 0.2 and 0.21 show that the limit itself is not enough.
TEST_F(BreakThroughAnalyzerTest, OpenPositionsFollowTheLevels) {
  Situation const s = scene();
  Vector const runIn(28.5, std::max(-28.0 + std::sqrt(22.75), std::min(28.0 - std::sqrt(22.75), offensiveY(FORWARD))));
  struct Row {
    char const* name;
    double offensivity;
    double defensivity;
    bool goalChance;
  };
  Row const rows[] = {
      {"levels at 0.2, no goal chance", 0.2, 0.2, false},
      {"offensive 0.21", 0.21, 0.0, false},
      {"defensive 0.21", 0.0, 0.21, false},
      {"goal chance", 0.0, 0.0, true},
  };
  for (Row const& row : rows) {
    // The pool is shared by the rows, so without new marks a result of an earlier row could pass
    // for one of this row.
    markOpenPositions();
    pool.OffensivityLevel = row.offensivity;
    pool.DefensivityLevel = row.defensivity;
    pool.IsGoalChance = row.goalChance;
    make<BreakThroughAnalyzer>()->deliberatorAnalyze(s);
    Vector const offensive = row.offensivity > 0.2
                                 ? openPosition(s, strategic(s, true, Formation::OFFENSIVE_SP), 2.1, 5.0)
                                 : Vector(-1.0, -1.0);
    Vector const goalSupport =
        row.goalChance ? openPosition(s, strategic(s, true, Formation::GOAL_SUPPORT_POSITIONING_SP), 15.0, 15.0)
                       : Vector(-2.0, -2.0);
    // The defensive position is the one asked for without the limit, in contrast to the other two.
    Vector const defensive = row.defensivity > 0.2
                                 ? openPosition(s, strategic(s, false, Formation::DEFENSIVE_SP), 4.1, 8.1)
                                 : Vector(-3.0, -3.0);
    EXPECT_EQ(pool.OffensiveOpenPosition, offensive) << row.name;
    EXPECT_EQ(pool.GoalSupportOpenPosition, goalSupport) << row.name;
    EXPECT_EQ(pool.DefensiveOpenPosition, defensive) << row.name;
    // Built on the run-in point that the same analysis has just stored, so that point has to be
    // computed first.
    EXPECT_EQ(pool.OffsideBreakThroughOpenPosition, openPosition(s, pool.OffsideBreakThroughPosition, 4.1, 10.0))
        << row.name;
    EXPECT_NEAR(pool.OffsideBreakThroughPosition.y, runIn.y, 1e-12) << row.name;
  }
}

// Roles that do not run in behind the line still get the three level-dependent positions, with
// distances of their own, but leave the run-in point and its open position alone. The id without a
// slot shares the defender's numbers except for the goal support distance of 6.1.
TEST_F(BreakThroughAnalyzerTest, OtherRolesUseTheirNumbersAndNeitherRunInNorBlock4) {
  pool.OffensivityLevel = pool.DefensivityLevel = 0.5;
  pool.IsGoalChance = true;
  struct Row {
    char const* name;
    PLAYER_ID me;
    double goalSupportRadius;
  };
  Row const rows[] = {
      {"defender", DEFENDER, 15.0},
      {"defensive midfielder", DEF_MIDFIELD, 15.0},
      {"an id without slot", UNKNOWN_TEAMMATE, 6.1},
  };
  for (Row const& row : rows) {
    playAs(row.me);
    Situation const s = scene();
    markOpenPositions();
    pool.OffsideBreakThroughPosition = Vector(-5.0, -5.0);
    bool const midfielder = row.me == DEF_MIDFIELD;
    std::string const errors = stderrOf([&] { make<BreakThroughAnalyzer>()->deliberatorAnalyze(s); });
    Vector offensive;
    Vector goalSupport;
    Vector defensive;
    // Asking the formation for an id without a slot writes error lines again; they are caught here
    // and dropped, so that errors holds only those of the analyzer run.
    stderrOf([&] {
      offensive = openPosition(s, strategic(s, true, Formation::OFFENSIVE_SP), midfielder ? 2.1 : 7.1,
                               midfielder ? 5.0 : 7.0);
      goalSupport = openPosition(s, strategic(s, true, Formation::GOAL_SUPPORT_POSITIONING_SP),
                                 row.goalSupportRadius, row.goalSupportRadius);
      defensive = openPosition(s, strategic(s, false, Formation::DEFENSIVE_SP), 4.1, 6.0);
    });
    EXPECT_EQ(pool.OffensiveOpenPosition, offensive) << row.name;
    EXPECT_EQ(pool.GoalSupportOpenPosition, goalSupport) << row.name;
    EXPECT_EQ(pool.DefensiveOpenPosition, defensive) << row.name;
    // Still the marks set above: neither the run-in point nor the fourth block was touched.
    EXPECT_EQ(pool.OffsideBreakThroughPosition, Vector(-5.0, -5.0)) << row.name;
    EXPECT_EQ(pool.OffsideBreakThroughOpenPosition, Vector(-4.0, -4.0)) << row.name;
    // No role line for an id without slot; the strategic positions report theirs.
    EXPECT_EQ(errors.find("getRoleType"), std::string::npos) << row.name;
  }
}

TEST_F(BreakThroughAnalyzerTest, WithoutANextPassPositionTheBallIsPlannedFor) {
  pool.OffensivityLevel = 0.5;
  Situation const s = scene();
  // The first run names the ball position as the next pass; its results are the reference for the
  // run without a next pass position.
  pool.NextPassPosition = s.ball.pos;
  make<BreakThroughAnalyzer>()->deliberatorAnalyze(s);
  Vector const fromBall = pool.OffsideBreakThroughPosition;
  Vector const openFromBall = pool.OffsideBreakThroughOpenPosition;
  Vector const offensiveFromBall = pool.OffensiveOpenPosition;

  pool.NextPassPosition = Vector();
  // Overwrites the open positions of the first run, which would otherwise match even if the second
  // run computed nothing.
  markOpenPositions();
  make<BreakThroughAnalyzer>()->deliberatorAnalyze(s);
  EXPECT_EQ(pool.OffsideBreakThroughPosition, fromBall);
  EXPECT_EQ(pool.OffsideBreakThroughOpenPosition, openFromBall);
  EXPECT_EQ(pool.OffensiveOpenPosition, offensiveFromBall);
  EXPECT_TRUE(std::isfinite(fromBall.x) && std::isfinite(fromBall.y));

  // Without the ball as well, nothing that needs a ball position changes.
  Situation blind = s;
  // Changes a copy; together with the undefined next pass position no point is left to plan for,
  // and the marks have to survive.
  blind.setBall(Ball());
  markOpenPositions();
  pool.OffsideBreakThroughPosition = Vector(-5.0, -5.0);
  make<BreakThroughAnalyzer>()->deliberatorAnalyze(blind);
  EXPECT_EQ(pool.OffsideBreakThroughPosition, Vector(-5.0, -5.0));
  EXPECT_EQ(pool.OffensiveOpenPosition, Vector(-1.0, -1.0));
  EXPECT_EQ(pool.OffsideBreakThroughOpenPosition, Vector(-4.0, -4.0));
}

// The executor pass does not compute the run-in point anew but takes what the pool holds. The
// value (25, -10) is not what the deliberator would find here, so an unwanted recomputation would
// show.
TEST_F(BreakThroughAnalyzerTest, TheExecutorPassComputesTheOpenPositionsFromTheLatestRunInPoint) {
  Situation const s = scene();
  pool.OffsideBreakThroughPosition = Vector(25.0, -10.0);
  markOpenPositions();
  make<BreakThroughAnalyzer>()->executorAnalyze(s);
  EXPECT_EQ(pool.OffsideBreakThroughPosition, Vector(25.0, -10.0));
  EXPECT_EQ(pool.OffsideBreakThroughOpenPosition, openPosition(s, Vector(25.0, -10.0), 4.1, 10.0));
}

TEST_F(BreakThroughAnalyzerTest, TheAlternativeRunInPointIsOnlyComputedOnRequest) {
  // A centre forward whose nearest team mate to the next pass is a winger forward.
  formation.roleTypes[FORWARD - 12].pos = RoleType::CENTER;
  formation.roleTypes[TEAMMATE_11 - 12].pos = RoleType::WINGER;
  // The winger at (10, 19) is 1 m from this point, the own player at (20, 5) about 18 m.
  pool.NextPassPosition = Vector(10.0, 20.0);
  Situation s = scene();
  s.setPlayer(makePlayer(TEAMMATE_11, Vector(10.0, 19.0), 0.0));

  make<BreakThroughAnalyzer>()->deliberatorAnalyze(s);
  // The normal path ignores the winger: 1.5 m in front of the line and in the middle, as for any
  // centre forward.
  EXPECT_EQ(pool.OffsideBreakThroughPosition, Vector(28.5, 0.0));

  make<BreakThroughAnalyzer>()->calculate(s);
  EXPECT_EQ(pool.OffsideBreakThroughPosition.x, 29.0);
  // With the next pass at y = 20 this is 20 - 13.33, about 6.67, and x is 1 m in front of the line
  // instead of 1.5 m.
  EXPECT_NEAR(pool.OffsideBreakThroughPosition.y, 20.0 - (20.0 / 6.0 + 10.0), 1e-12);
}

}  // namespace
