// The break-through pass analyzer: when it searches, its receivers, the blocked
// intervals and free gaps, the directions of a gap, the race table and the choice.
#include "analyzer/BreakThroughPassAnalyzer.h"
#include "support/ErrorOutput.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the break-through pass analyzer against small hand-built scenes and reads its answer back
// from the shared pool. A test sets the inputs in the pool, builds a situation with scene(), runs
// a pass on a new analyzer and then checks end velocity, utility and target. The gap, interval and
// race helpers are also called directly, so a wrong choice can be traced to the step that caused
// it. Because results stay in the pool until something overwrites them, tests that look for a
// reset first store values that a reset would change.
class BreakThroughPassAnalyzerTest : public AnalyzerTest {
protected:
  using anglePair = BreakThroughPassAnalyzer::anglePair;

  void SetUp() override {
    AnalyzerTest::SetUp();
    pool.ProgressiveOffsideX = 20.0;
  }

  // The own forward at `me` facing +x with the ball 0.5 m ahead, team mates and opponents.
  Situation scene(Vector const& me, std::vector<Vector> const& mates, std::vector<Vector> const& opponents = {}) const {
    // The ball lies within the 3 m the search asks for, so a scene passes that condition unless a
    // test moves the ball.
    Situation s = situationWith(makePlayer(FORWARD, me, 0.0), makeBall(me + Vector(0.5, 0.0), Vector(0.0, 0.0)));
    int number = 0;
    // Ids run upwards from 13 for team mates and from 0 for opponents, so the players in one list
    // do not share an id.
    for (Vector const& pos : mates) s.setPlayer(makePlayer(static_cast<PLAYER_ID>(13 + number++), pos, 0.0));
    number = 0;
    for (Vector const& pos : opponents) s.setPlayer(makePlayer(static_cast<PLAYER_ID>(number++), pos, 180.0));
    return s;
  }

  void deliberate(Situation const& s) { make<BreakThroughPassAnalyzer>()->deliberatorAnalyze(s); }

  // Puts non-reset values into all three results; without them expectCleared() could pass on a
  // pool that the analyzer had not touched.
  void spoilResults() {
    pool.BreakThroughPassEndVel = 0.7;
    pool.BreakThroughPassUtility = 0.2;
    pool.BreakThroughPassTarget = Vector(1.0, 2.0);
  }
  // Describes the state after a refused search: both numbers exactly zero and the target
  // undefined. A search that finds nothing winnable looks different, because it still posts a
  // target.
  void expectCleared(std::string const& name) {
    EXPECT_EQ(pool.BreakThroughPassEndVel, 0.0) << name;
    EXPECT_EQ(pool.BreakThroughPassUtility, 0.0) << name;
    EXPECT_FALSE(pool.BreakThroughPassTarget.isDefined()) << name;
  }
};

// The three limits are exclusive. With the player at x = 10, a line at 25.0 is 15 m ahead and
// stops the search, while 24.9 lets it run. The mate at x = 19 satisfies the receiver rules for
// all the lines used here, so a cleared result comes from the condition named in the row.
TEST_F(BreakThroughPassAnalyzerTest, SearchesOnlyAtTheBallCloseToTheLineWithoutFreeSpace) {
  struct Row {
    char const* name;
    double ballDistance;
    double lineX;
    double freeSpace;
    bool searches;
  };
  Row const rows[] = {
      {"the usual", 0.5, 20.0, 0.0, true},
      {"ball 3.0 m away", 3.0, 20.0, 0.0, false},
      {"ball 2.9 m away", 2.9, 20.0, 0.0, true},
      {"line 15 m ahead", 0.5, 25.0, 0.0, false},
      {"line 14.9 m ahead", 0.5, 24.9, 0.0, true},
      {"free-space dribbling 0.5", 0.5, 20.0, 0.5, false},
      {"free-space dribbling 0.49", 0.5, 20.0, 0.49, true},
  };
  for (Row const& row : rows) {
    Situation s = scene(Vector(10.0, 0.0), {Vector(19.0, 2.0)});
    s.setBall(makeBall(Vector(10.0 + row.ballDistance, 0.0), Vector(0.0, 0.0)));
    pool.ProgressiveOffsideX = row.lineX;
    pool.FreeSpaceDribbleActivation = row.freeSpace;
    // Must come before the run: the refusing rows have to show that old results are wiped and not
    // merely left unwritten.
    spoilResults();
    deliberate(s);
    if (row.searches) {
      EXPECT_GT(pool.BreakThroughPassUtility, 0.0) << row.name;
      EXPECT_TRUE(pool.BreakThroughPassTarget.isDefined()) << row.name;
    } else {
      expectCleared(row.name);
    }
  }
}

// With the line at x = 20, receivers may stand from x = 10 to x = 20, both ends included. They
// also need a position reliability of at least 0.7 and a lead of at least 5 m on the ball holder:
// from x = 12, a mate at 17 counts and one at 16.9 does not.
TEST_F(BreakThroughPassAnalyzerTest, ReceiversStandUpTo10mInFrontOfTheLineAndAhead) {
  struct Row {
    char const* name;
    Vector me;
    Vector mate;
    double reliability;
    bool receiver;
  };
  Row const rows[] = {
      {"on the line", Vector(5.0, 0.0), Vector(20.0, 5.0), 1.0, true},
      {"beyond the line", Vector(5.0, 0.0), Vector(20.1, 5.0), 1.0, false},
      {"10 m in front of it", Vector(5.0, 0.0), Vector(10.0, 5.0), 1.0, true},
      {"10.1 m in front of it", Vector(5.0, 0.0), Vector(9.9, 5.0), 1.0, false},
      {"position reliability 0.7", Vector(5.0, 0.0), Vector(15.0, 5.0), 0.7, true},
      {"position reliability 0.69", Vector(5.0, 0.0), Vector(15.0, 5.0), 0.69, false},
      {"5 m ahead of the ball holder", Vector(12.0, 0.0), Vector(17.0, 5.0), 1.0, true},
      {"4.9 m ahead of it", Vector(12.0, 0.0), Vector(16.9, 5.0), 1.0, false},
  };
  // The search itself: a receiver 10 m in front of the line is 15 m or more ahead of
  // the ball holder, where the deliberator pass does not search.
  for (Row const& row : rows) {
    Situation s = scene(row.me, {});
    Player mate = makePlayer(MATE, row.mate, 0.0);
    mate.posConf.reliability = row.reliability;
    s.setPlayer(mate);
    // The preset makes the zero of a rejected row something calculate() wrote, not a leftover.
    pool.BreakThroughPassUtility = 0.2;
    make<BreakThroughPassAnalyzer>()->calculate(s);
    if (row.receiver)
      EXPECT_GT(pool.BreakThroughPassUtility, 0.0) << row.name;
    else
      EXPECT_EQ(pool.BreakThroughPassUtility, 0.0) << row.name;
  }
}

// Directions start at the gap's first edge and go in steps of 10 degrees; a gap of exactly one
// step yields none. The row from 305 to 55 pins the behaviour across 0: six values up to 355, then
// 15, 35 and 55, and the end edge repeated until there are twelve. The lists are compared exactly,
// so length, order and repeats all matter.
TEST_F(BreakThroughPassAnalyzerTest, DirectionsOfAGap) {
  auto analyzer = make<BreakThroughPassAnalyzer>();
  struct Row {
    char const* name;
    double start;
    double end;
    std::vector<double> directions;
  };
  Row const rows[] = {
      {"exactly one step wide", 20.0, 30.0, {}},
      {"a little wider", 20.0, 30.5, {20.0, 30.0}},
      {"across 0 degrees", 305.0, 55.0, {305.0, 315.0, 325.0, 335.0, 345.0, 355.0, 15.0, 35.0, 55.0, 55.0, 55.0, 55.0}},
      {"across 0, narrower than a step", 355.0, 2.0, {355.0}},
      {"backwards, not across 0", 100.0, 90.0, {}},
      {"end beyond 180", 200.0, 190.0, {}},
      {"undefined edge", UNDEF_DOUBLE, 30.0, {}},
  };
  for (Row const& row : rows) EXPECT_EQ(analyzer->gapDirections(row.start, row.end), row.directions) << row.name;
}

// A pair holds the left edge first and the right edge second, so {179, 45} blocks the arc from 45
// to 179. A gap runs from the left edge of one interval to the right edge of the next. The 2
// degrees between 179 and 181, behind the player, are not reported, since the list is not closed
// into a circle.
TEST_F(BreakThroughPassAnalyzerTest, FreeGapsLieBetweenTheSortedIntervals) {
  using Gaps = std::vector<std::pair<double, double>>;
  auto gapsOf = [](std::list<anglePair> intervals) {
    // freeGaps() compares neighbours in the list, so the intervals have to be in right-edge order
    // first. Here 181 counts as -179 and comes before 45.
    intervals.sort(BreakThroughPassAnalyzer::RightEdgeAsc());
    return BreakThroughPassAnalyzer::freeGaps(intervals);
  };
  // The two walls of a receiver straight ahead leave the arc from 315 to 45.
  EXPECT_EQ(gapsOf({{179.0, 45.0}, {315.0, 181.0}}), (Gaps{{315.0, 45.0}}));
  // An opponent straight ahead blocking 10 degrees to either side splits it.
  EXPECT_EQ(gapsOf({{179.0, 45.0}, {315.0, 181.0}, {10.0, 350.0}}), (Gaps{{315.0, 350.0}, {10.0, 45.0}}));
  // Overlapping intervals join: nothing between 350 and 30.
  EXPECT_EQ(gapsOf({{179.0, 45.0}, {315.0, 181.0}, {10.0, 350.0}, {30.0, 0.0}}), (Gaps{{315.0, 350.0}, {30.0, 45.0}}));
  // Right edges compare in [-180, 180): 350 before 10.
  BreakThroughPassAnalyzer::RightEdgeAsc const before;
  EXPECT_TRUE(before(anglePair{0.0, 350.0}, anglePair{0.0, 10.0}));
  EXPECT_FALSE(before(anglePair{0.0, 10.0}, anglePair{0.0, 350.0}));
}

// The share falls as d rises, from 0.95 at -3 to 0 at 11. For d of 1 and 2 it also depends on the
// second argument: going from 5 to 6 lifts 0.4 to 0.6, and going from 9 to 10 lifts 0.1 to 0.4.
// Expected values are spelled as differences to carry the same rounding as the result.
TEST_F(BreakThroughPassAnalyzerTest, InterceptionShareTable) {
  struct Row {
    int d;
    int own;
    double share;
  };
  Row const rows[] = {
      {-3, 5, 0.95},
      {-2, 5, 0.95},
      {-1, 5, 0.9},
      {0, 5, 0.7},
      {1, 5, 1.0 - 0.6000000000000001},
      {1, 6, 1.0 - 0.4},
      {2, 9, 1.0 - 0.8999999999999999},
      {2, 10, 1.0 - 0.6},
      {3, 5, 1.0 - (0.95 + 0.005 * 3)},
      {10, 5, 1.0 - (0.95 + 0.005 * 10)},
      {11, 5, 0.0},
  };
  for (Row const& row : rows)
    EXPECT_DOUBLE_EQ(BreakThroughPassAnalyzer::interceptionShare(row.d, row.own), row.share)
        << row.d << " " << row.own;
  // At d = 10 the formula gives 1 - (0.95 + 0.05), so it meets the flat zero from 11 on without a
  // jump, apart from rounding.
  EXPECT_NEAR(BreakThroughPassAnalyzer::interceptionShare(10, 5), 0.0, 1e-15);
}

TEST_F(BreakThroughPassAnalyzerTest, WithoutOpponentsTheMostCentralTargetWins) {
  // A receiver straight ahead: the directions 315 ... 355, 15, 35, 45; targets
  // from the line at x = 16 on. The nearest to the middle is 10 m along 355.
  pool.ProgressiveOffsideX = 16.0;
  Vector const me(10.0, 0.0);
  deliberate(scene(me, {Vector(15.0, 0.0)}));
  Vector const expected = me + SkillGeometry::polar(10.0, 355.0);
  EXPECT_NEAR(pool.BreakThroughPassTarget.x, expected.x, 1e-9);
  EXPECT_NEAR(pool.BreakThroughPassTarget.y, expected.y, 1e-9);
  // The target lies about 0.87 m off the middle, which gives 0.25 * (1 - 0.87 / 200), about
  // 0.2489.
  EXPECT_NEAR(pool.BreakThroughPassUtility, 0.25 * (1.0 - std::fabs(expected.y) / 200.0), 1e-12);
  EXPECT_GE(pool.BreakThroughPassEndVel, -0.1 - 1e-9);
  EXPECT_LE(pool.BreakThroughPassEndVel, 1.1);
}

TEST_F(BreakThroughPassAnalyzerTest, WhenNoTargetCanBeWonTheLastOneTriedIsPosted) {
  // The receiver cannot move (its own tackle holds it): every target is worth 0
  // and the last one, 25 m along 45 degrees, is kept with utility 0.
  pool.ProgressiveOffsideX = 16.0;
  Vector const me(10.0, 0.0);
  Situation s = scene(me, {});
  Player receiver = makePlayer(MATE, Vector(15.0, 0.0), 0.0);
  receiver.tackleTimer = 100;
  s.setPlayer(receiver);
  deliberate(s);
  Vector const last = me + SkillGeometry::polar(25.0, 45.0);
  EXPECT_NEAR(pool.BreakThroughPassTarget.x, last.x, 1e-9);
  EXPECT_NEAR(pool.BreakThroughPassTarget.y, last.y, 1e-9);
  // A defined target can go with utility 0, so code reading the pool must judge a pass by its
  // utility and not by whether a target exists.
  EXPECT_EQ(pool.BreakThroughPassUtility, 0.0);
}

// The opponent splits the arc into 315 to 350 and 10 to 45, which removes the direction 355 that
// wins when nobody is in the way.
TEST_F(BreakThroughPassAnalyzerTest, AnOpponentAheadBlocksTheDirectionsAroundIt) {
  pool.ProgressiveOffsideX = 16.0;
  Vector const me(10.0, 0.0);
  // 10 m straight ahead: the directions within 10 degrees of 0 are blocked.
  deliberate(scene(me, {Vector(15.0, 0.0)}, {Vector(20.0, 0.0)}));
  // Stops here if no target was posted, because the direction taken below would mean nothing.
  ASSERT_TRUE(pool.BreakThroughPassTarget.isDefined());
  double const direction = SkillGeometry::direction(pool.BreakThroughPassTarget - me);
  // angle180 turns 350 into -10, so one comparison covers both sides of the blocked arc.
  EXPECT_GE(std::fabs(SkillGeometry::angle180(direction)), 10.0 - 0.01);
}

// Both opponents without a number carry the same id, so the second must not replace the first. The
// run with distinct ids supplies the expected result.
TEST_F(BreakThroughPassAnalyzerTest, TwoUnnumberedOpponentsAheadBothTakePartInTheRace) {
  pool.ProgressiveOffsideX = 16.0;
  auto runWith = [&](PLAYER_ID first, PLAYER_ID second) {
    Situation s = scene(Vector(10.0, 0.0), {Vector(15.0, 4.0)});
    s.setPlayer(makePlayer(first, Vector(30.0, 12.0), 180.0));
    s.setPlayer(makePlayer(second, Vector(24.0, -3.0), 180.0));
    deliberate(s);
    return std::vector<double>{pool.BreakThroughPassTarget.x, pool.BreakThroughPassTarget.y,
                               pool.BreakThroughPassEndVel, pool.BreakThroughPassUtility};
  };
  std::vector<double> const numbered = runWith(OPP, OPP2);
  // Keeps the comparison below from being met by two runs that both found no pass.
  EXPECT_GT(numbered[3], 0.0);
  EXPECT_EQ(runWith(UNKNOWN_OPPONENT, UNKNOWN_OPPONENT), numbered);
}

TEST_F(BreakThroughPassAnalyzerTest, PlayersWithoutAPositionTakeNoPart) {
  pool.ProgressiveOffsideX = 16.0;
  Situation s = scene(Vector(10.0, 0.0), {Vector(15.0, 0.0)});
  s.setPlayer(makePlayer(OPP, Vector(), 180.0));
  s.setPlayer(makePlayer(MATE2, Vector(), 0.0));
  // Undefined positions must be left out before any geometry is done with them; the empty stderr
  // checks that no complaint was written on the way to the usual target.
  EXPECT_EQ(stderrOf([&] { deliberate(s); }), "");
  Vector const expected = Vector(10.0, 0.0) + SkillGeometry::polar(10.0, 355.0);
  EXPECT_NEAR(pool.BreakThroughPassTarget.x, expected.x, 1e-9);
}

// The scene is one in which the deliberator pass does search, so unchanged results show that the
// executor pass neither computes nor clears.
TEST_F(BreakThroughPassAnalyzerTest, TheExecutorPassLeavesThePoolAsItIs) {
  spoilResults();
  make<BreakThroughPassAnalyzer>()->executorAnalyze(scene(Vector(10.0, 0.0), {Vector(19.0, 2.0)}));
  EXPECT_EQ(pool.BreakThroughPassEndVel, 0.7);
  EXPECT_EQ(pool.BreakThroughPassUtility, 0.2);
  EXPECT_EQ(pool.BreakThroughPassTarget, Vector(1.0, 2.0));
}

}  // namespace
