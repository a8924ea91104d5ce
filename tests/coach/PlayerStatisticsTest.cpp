// The per-opponent statistics of the coach: dispatcher, base sectors, passes
// and the angle intervals.
#include "StatisticsScene.h"

#include "coach/PlayerStatistics.h"
#include "coach/Sectors.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

PLAYER_ID const THREE = static_cast<PLAYER_ID>(3);
PLAYER_ID const FIVE = static_cast<PLAYER_ID>(5);
// A base list is two pairs of sector and percentage: the best single sector, then the best sector
// together with its neighbours. Zeros mean that nothing was found.
StatisticPairs const NO_BASE = {{0, 0}, {0, 0}};

// Asks for statistics as a caller does, one situation at a time. A request both counts the
// situation and returns the tables, which live in static memory and grow from call to call. The
// result is a flat list of tables, and a pair such as {1000, 1000} or {1001, 1001} closes each of
// them, so the position in the list tells which table is meant.
class CoachPlayerStatisticsTest : public CoachStatisticsTest {
protected:
  // The parameter is a plain int so that a test can also pass values that are no valid function.
  StatisticResult ask(Situation const& situation, PLAY_SITUATION zone, int parameter, PLAYER_ID id = THREE) {
    return statistics.getPlayerStatistics(situation, id, zone,
                                          static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(parameter));
  }

  PlayerStatistics statistics;
};

TEST_F(CoachPlayerStatisticsTest, AnUnknownParameterIsReportedOnStdout) {
  Situation const situation = scene(Vector(0, 0), {{3, Vector(10, 0)}});
  for (int parameter : {6, -1}) {
    // Filled beforehand, so that the empty result below can only come from the call.
    StatisticResult result = {{{1, 1}}};
    EXPECT_EQ(stdoutOf([&] { result = ask(situation, DEFENSIVE, parameter); }),
              "falscher Parameter in PlayerStatistics uebergeben\t" + std::to_string(parameter) + "\n");
    EXPECT_TRUE(result.empty());
  }
}

TEST_F(CoachPlayerStatisticsTest, BaseSectorsByPlaySituation) {
  // At (10, 0) the player is in sector 77. The velocity (0.1, 0.2) still counts as standing, since
  // both components stay below 0.3.
  Situation const standing = scene(Vector(0, 0), {{3, Vector(10, 0), Vector(0.1, 0.2)}});
  // The other position would add a second sector to the table if this player were counted by
  // mistake.
  Situation const moving = scene(Vector(0, 0), {{3, Vector(-10, 0), Vector(0.3, 0)}});
  Situation const stopped = scene(Vector(0, 0), {{3, Vector(-10, 0)}}, KICK_IN_L);

  // Outside play_on nothing is fetched: four empty base lists.
  EXPECT_EQ(ask(stopped, DEFENSIVE, BASE_SECTORS),
            (StatisticResult{NO_BASE, {{1000, 1000}}, NO_BASE, {{1001, 1001}}, NO_BASE, {{1002, 1002}}, NO_BASE,
                             {{1003, 1003}}}));
  // A standing player is counted in the caller's play situation only.
  EXPECT_EQ(ask(standing, DEFENSIVE, BASE_SECTORS),
            (StatisticResult{NO_BASE, {{1000, 1000}}, {{77, 100}, {0, 0}}, {{1001, 1001}}, NO_BASE, {{1002, 1002}},
                             NO_BASE, {{1003, 1003}}}));
  // A moving one is not counted; the tables show what was counted before.
  EXPECT_EQ(ask(moving, DEFENSIVE, BASE_SECTORS),
            (StatisticResult{NO_BASE, {{1000, 1000}}, {{77, 100}, {0, 0}}, {{1001, 1001}}, NO_BASE, {{1002, 1002}},
                             NO_BASE, {{1003, 1003}}}));
  // Three requests leave one counted cycle: the kick-in and the moving player add nothing. The
  // total table stays at 0 because a different request, BASE_SECTORS_TOTAL, fills it.
  EXPECT_EQ(Sectors::counters().bySituation[DEFENSIVE].cycles[THREE], 1);
  EXPECT_EQ(Sectors::counters().bySituation[OFFENSIVE].cycles[THREE], 0);
  EXPECT_EQ(Sectors::counters().total.cycles[THREE], 0);
}

TEST_F(CoachPlayerStatisticsTest, BaseSectorOfAllPlayOnCyclesCountsOnlyStandingPlayers) {
  StatisticResult const nothing = {{{1000, 1000}}, NO_BASE, {{1001, 1001}}};
  EXPECT_EQ(ask(scene(Vector(0, 0), {{3, Vector(10, 0), Vector(0.5, 0)}}), OFFENSIVE, BASE_SECTORS_TOTAL), nothing);
  EXPECT_EQ(Sectors::counters().total.cycles[THREE], 0);
  // The limit itself is excluded: a component of exactly 0.3 already counts as moving.
  EXPECT_EQ(ask(scene(Vector(0, 0), {{3, Vector(10, 0), Vector(0.3, 0)}}), OFFENSIVE, BASE_SECTORS_TOTAL), nothing);
  // Each component is compared by its amount, not the speed as a whole: (0.29, -0.29) is about
  // 0.41 long and still counts as standing. The neighbourhood pair stays {0, 0} because no
  // neighbouring sector is occupied.
  EXPECT_EQ(ask(scene(Vector(0, 0), {{3, Vector(10, 0), Vector(0.29, -0.29)}}), OFFENSIVE, BASE_SECTORS_TOTAL),
            (StatisticResult{{{1000, 1000}}, {{77, 100}, {0, 0}}, {{1001, 1001}}}));
  EXPECT_EQ(Sectors::counters().total.cycles[THREE], 1);
  // Outside play_on nothing is counted and the base list stays empty.
  EXPECT_EQ(ask(scene(Vector(0, 0), {{3, Vector(10, 0)}}, GOAL_KICK_L), OFFENSIVE, BASE_SECTORS_TOTAL), nothing);
  EXPECT_EQ(Sectors::counters().total.cycles[THREE], 1);
}

TEST_F(CoachPlayerStatisticsTest, BaseSectorsOfSetPlaysAreCountedInTheSetPlays) {
  struct Case {
    PLAY_MODE mode;
    double ballY;
    Vector velocity;
    int tableInResult;  // position of the counted table among the eight, -1 for none
  };
  // For corner kicks the sign of the ball's y selects the table, so the four corner tables are 2
  // and 3 for the left side, 4 and 5 for the right. Three cases count nothing: a moving player, a
  // kick-in and the goalie's catch.
  for (Case const& c : std::vector<Case>{
           {GOAL_KICK_L, 0, Vector(0, 0), 0},
           {GOAL_KICK_R, 0, Vector(0, 0), 1},
           {CORNER_KICK_L, -20, Vector(0, 0), 2},
           {CORNER_KICK_L, 20, Vector(0, 0), 3},
           {CORNER_KICK_L, 0, Vector(0, 0), 4},  // counted as right-other
           {CORNER_KICK_R, -20, Vector(0, 0), 4},
           {CORNER_KICK_R, 20, Vector(0, 0), 5},
           {CATCH_BALL_AND_FREE_KICK_L, 0, Vector(0, 0), 6},
           {CATCH_BALL_AND_FREE_KICK_R, 0, Vector(0, 0), 7},
           {CORNER_KICK_L, 20, Vector(0.4, 0), -1},
           {KICK_IN_L, 20, Vector(0, 0), -1},
           {GOALIE_CATCH_BALL_L, 20, Vector(0, 0), -1},
       }) {
    resetStatisticsMemory();
    // During the set play the situation is counted but the answer is empty. The tables are handed
    // out by the second request, in play_on.
    EXPECT_TRUE(ask(scene(Vector(40, c.ballY), {{3, Vector(10, 0), c.velocity}}, c.mode), OFFENSIVE,
                    BASE_SECTORS_STANDARDS)
                    .empty())
        << c.mode;
    // The player now stands elsewhere and moves, so if this request counted anything, a sector
    // other than 77 would appear in a table.
    StatisticResult const result =
        ask(scene(Vector(40, c.ballY), {{3, Vector(30, 30), Vector(1, 1)}}), OFFENSIVE, BASE_SECTORS_STANDARDS);
    StatisticResult expected;
    // Eight tables, each followed by its own marker, give 16 entries. The markers run from 1000 to
    // 1007.
    for (int table = 0; table < 8; ++table) {
      expected.push_back(table == c.tableInResult ? StatisticPairs{{77, 100}, {0, 0}} : NO_BASE);
      expected.push_back({{1000 + table, 1000 + table}});
    }
    EXPECT_EQ(result, expected) << c.mode << " ball y " << c.ballY;
  }
}

// The map holds the percentage of time per sector. The two results are found independently and may
// name different sectors.
TEST_F(CoachPlayerStatisticsTest, BaseSectorIsTheLargestShareAndTheLargestNeighbourhood) {
  struct Case {
    std::map<int, double> occupancy;
    StatisticPairs expected;
  };
  // In the first case sector 5 leads with 40, and with its neighbour 15 it reaches 40 + 35 = 75.
  // In the second, 60 has the largest share, but without an occupied neighbour it cannot win the
  // second pair, which goes to 5 with 20 + 20. Percentages are cut, not rounded: 99.99 gives 99,
  // and 0.1 becomes 0 and then leaves the sector at 0 as well. Diagonal sectors are neighbours
  // too: 1, 2 and 12 add up to 30.
  for (Case const& c : std::vector<Case>{
           {{{5, 40}, {15, 35}, {60, 25}}, {{5, 40}, {5, 75}}},
           {{{5, 20}, {15, 20}, {60, 50}}, {{60, 50}, {5, 40}}},
           {{{7, 33.33}}, {{7, 33}, {0, 0}}},
           {{{3, 0.1}}, {{0, 0}, {0, 0}}},
           {{}, {{0, 0}, {0, 0}}},
           // Ties go to the smaller number; the sum is compared after each present neighbour.
           {{{44, 30}, {45, 30}, {46, 30}}, {{44, 30}, {45, 90}}},
           {{{1, 10}, {2, 10}, {12, 10}, {160, 70}}, {{160, 70}, {1, 30}}},
           {{{80, 99.99}, {70, 0.01}}, {{80, 99}, {70, 100}}},
       }) {
    // The situation may be empty, since the result comes from the map alone.
    EXPECT_EQ(statistics.getBaseSector(Situation(), c.occupancy), c.expected);
  }
}

// Opponent 3 plays the ball from sector 45 to opponent 5 in sector 52.
std::vector<Situation> passFrom45To52() {
  // Three cycles in a fixed order: 3 has the ball, the ball is free, 5 has it. Tests rely on these
  // positions when they take element 2 as the reception or insert a cycle before it. Own player 14
  // stays far away, so no interception can come in between.
  return {scene(Vector(-7, -14.875), {{3, Vector(-7.5, -14.875)}, {5, Vector(-37.5, -10)}, {14, Vector(20, 0)}}),
          scene(Vector(-6, -14), {{3, Vector(-2, -14.875)}, {5, Vector(-37.5, -10)}, {14, Vector(20, 0)}}),
          scene(Vector(-37, -10.625), {{3, Vector(-2, -14.875)}, {5, Vector(-37.5, -10.625)}, {14, Vector(20, 0)}})};
}

TEST_F(CoachPlayerStatisticsTest, PassesAreCountedFromTheirStartToTheirEnd) {
  StatisticResult three;
  std::string const out = stdoutOf([&] {
    // Both opponents are asked in every cycle because the detectors share memory; leaving one out
    // would change what the other sees.
    for (Situation const& situation : passFrom45To52()) {
      three = ask(situation, OFFENSIVE, PASS, THREE);
      ask(situation, OFFENSIVE, PASS, FIVE);
    }
  });
  EXPECT_EQ(out, "erfolgreicher Pass\n");
  // The first table puts the value before its number: {1, 1} is one pass in all, {0, 2} none
  // failed, {1, 3} one successful. Then follow the start sectors with their counts, here 45 once,
  // and the pairs of start and end sector, here 45 to 52.
  StatisticResult const onePass = {{{1, 1}, {0, 2}, {1, 3}}, {{1000, 1000}}, {{45, 1}}, {{1001, 1001}},
                                   {{45, 52}},               {{1002, 1002}}};
  EXPECT_EQ(three, onePass);
  // A pass is credited to the player who kicked it; the receiver's own tables stay empty.
  EXPECT_EQ(ask(passFrom45To52()[2], OFFENSIVE, PASS, FIVE),
            (StatisticResult{{{0, 1}, {0, 2}, {0, 3}}, {{1000, 1000}}, {}, {{1001, 1001}}, {}, {{1002, 1002}}}));
  // Outside play_on the stored values are shown and nothing moves on.
  EXPECT_EQ(ask(scene(Vector(0, 0), {{3, Vector(0.5, 0)}}, KICK_IN_R), OFFENSIVE, PASS, THREE), onePass);
  EXPECT_TRUE(PlayerStatistics::memory().passReady[THREE]);
  // The start sector is not cleared when the pass has been recorded; the next start overwrites it.
  EXPECT_EQ(PlayerStatistics::memory().passStartSector[THREE], 45);
}

TEST_F(CoachPlayerStatisticsTest, APendingPassKeepsItsFirstStart) {
  // Taken as a copy that can be extended: the additional cycle goes in front of the last one,
  // while the ball is still on its way.
  std::vector<Situation> cycles = passFrom45To52();
  // A second free cycle with the ball in sector 46 before the pass arrives.
  cycles.insert(cycles.begin() + 2,
                scene(Vector(-1, -14), {{3, Vector(-7, -10)}, {5, Vector(-37.5, -10)}, {14, Vector(20, 0)}}));
  StatisticResult three;
  stdoutOf([&] {
    for (Situation const& situation : cycles) {
      three = ask(situation, OFFENSIVE, PASS, THREE);
      ask(situation, OFFENSIVE, PASS, FIVE);
    }
  });
  // The free ball was in sector 45 first and in 46 afterwards, but 45 alone is listed, and once. A
  // pending pass is not started again.
  EXPECT_EQ(three, (StatisticResult{{{1, 1}, {0, 2}, {1, 3}}, {{1000, 1000}}, {{45, 1}}, {{1001, 1001}}, {{45, 52}},
                                    {{1002, 1002}}}));
}

TEST_F(CoachPlayerStatisticsTest, AnEndWithoutAStartRecordsNothing) {
  // The ball runs free outside the grid: no start; the pass still ends at opponent 5.
  std::vector<Situation> const cycles = {
      scene(Vector(49.5, 0), {{3, Vector(49, 0)}, {5, Vector(40, 0)}}),
      scene(Vector(50, 5), {{3, Vector(45, 0)}, {5, Vector(40, 0)}}),
      scene(Vector(40, 0.5), {{3, Vector(45, 0)}, {5, Vector(40, 0)}}),
  };
  StatisticResult three;
  std::string const out = stdoutOf([&] {
    for (Situation const& situation : cycles) {
      three = ask(situation, PENALTY_AREA_SUPPORT, PASS, THREE);
      ask(situation, PENALTY_AREA_SUPPORT, PASS, FIVE);
    }
  });
  // The detector finds and prints the end on its own; that the pass has no recorded start is
  // noticed later, when it is to be counted.
  EXPECT_EQ(out, "erfolgreicher Pass\n");
  EXPECT_EQ(three,
            (StatisticResult{{{0, 1}, {0, 2}, {0, 3}}, {{1000, 1000}}, {}, {{1001, 1001}}, {}, {{1002, 1002}}}));
}

// Opponents 3 and 5 and own player 14, each cycle as the team statistics ask:
// PASS of 3, then PASS of 5. The result of 3 after the last cycle.
StatisticResult passesOfThree(PlayerStatistics& statistics, std::vector<Situation> const& cycles, std::string& out) {
  StatisticResult three;
  out = stdoutOf([&] {
    for (Situation const& situation : cycles) {
      // The result of 3 is taken before 5 is asked, so the last request for 5 cannot show in it.
      three = statistics.getPlayerStatistics(situation, THREE, OFFENSIVE, PASS);
      statistics.getPlayerStatistics(situation, FIVE, OFFENSIVE, PASS);
    }
  });
  return three;
}

// Builds the complete expected list, so that a case names just the three numbers and two tables in
// which it differs. In the cases here 'all' is the sum of failed and successful.
StatisticResult passResult(int all, int failed, int successful, StatisticPairs const& starts,
                           StatisticPairs const& startEnd) {
  return {{{all, 1}, {failed, 2}, {successful, 3}}, {{1000, 1000}}, starts, {{1001, 1001}}, startEnd,
          {{1002, 1002}}};
}

TEST_F(CoachPlayerStatisticsTest, PassesAreCountedBySuccessAndFailure) {
  // Own player 14 at the ball at (0, 0).
  Situation const ownAtBall = scene(Vector(0, 0), {{3, Vector(-5, 0)}, {5, Vector(20, 0)}, {14, Vector(0.5, 0)}});
  // Opponent 3 at the ball in sector 75, then the ball free in sector 76.
  Situation const threeAtBall =
      scene(Vector(-5, -0.5), {{3, Vector(-5, -1)}, {5, Vector(20, 0)}, {14, Vector(0.5, -10)}});
  // Opponent and own player are both about 10 m from the ball, so nobody has it and a pass can
  // start. The y of -0.5 puts the ball in sector 76.
  Situation const free = scene(Vector(5, -0.5), {{3, Vector(-5, -1)}, {5, Vector(20, 0)}, {14, Vector(0.5, -10)}});
  // Who gets the ball at (10, -0.5), sector 77.
  Situation const fiveReceives =
      scene(Vector(10, -0.5), {{3, Vector(-5, -1)}, {5, Vector(10.5, -0.5)}, {14, Vector(0.5, -10)}});
  Situation const ownReceives =
      scene(Vector(10, -0.5), {{3, Vector(-5, -1)}, {5, Vector(20, 0)}, {14, Vector(10.5, -0.5)}});
  // Distances of 1.5 m for the opponent and 1.4 m for the own player: both are at the ball, and
  // the pass counts as failed.
  Situation const bothNear =
      scene(Vector(10, -0.5), {{3, Vector(-5, -1)}, {5, Vector(11.5, -0.5)}, {14, Vector(8.6, -0.5)}});
  struct Case {
    char const* what;
    std::vector<Situation> cycles;
    std::string out;
    StatisticResult three;
  };
  // Taking "intercepted" as an example: 14 has the ball, then 3 has it, the free ball in 76 starts
  // the pass, and 14 receives it in 77. The result is one pass, one failed, start 76 and the pair
  // 76 to 77. Without the first cycle the same reception records nothing.
  for (Case const& c : std::vector<Case>{
           {"to a team mate", {threeAtBall, free, fiveReceives}, "erfolgreicher Pass\n",
            passResult(1, 0, 1, {{76, 1}}, {{76, 77}})},
           {"intercepted", {ownAtBall, threeAtBall, free, ownReceives}, "Fehlpass\n",
            passResult(1, 1, 0, {{76, 1}}, {{76, 77}})},
           {"both teams at the ball", {ownAtBall, threeAtBall, free, free, bothNear},
            "Opp und Our sehr nah beim Ball\n", passResult(1, 1, 0, {{76, 1}}, {{76, 77}})},
           // The own team never had the ball: the interception ends no pass, it stays pending.
           {"intercepted, no own possession before", {threeAtBall, free, ownReceives}, "",
            passResult(0, 0, 0, {}, {})},
           // The own team had the ball last: no pass starts, so the end the
           // detector reports is recorded nowhere.
           {"own team last at the ball", {threeAtBall, ownAtBall, free, fiveReceives}, "erfolgreicher Pass\n",
            passResult(0, 0, 0, {}, {})},
       }) {
    // Tables and pending passes outlive a case, so without the reset the numbers would add up over
    // the loop.
    resetStatisticsMemory();
    std::string out;
    EXPECT_EQ(passesOfThree(statistics, c.cycles, out), c.three) << c.what;
    EXPECT_EQ(out, c.out) << c.what;
  }
}

TEST_F(CoachPlayerStatisticsTest, ASecondPassIsSeenFromItsSecondFreeCycle) {
  std::vector<Situation> const firstPass = passFrom45To52();
  // 5 plays the ball back to 3, who takes it in sector 45 and kicks it into 46.
  Situation const backToThree =
      scene(Vector(-20, -12), {{3, Vector(-2, -14.875)}, {5, Vector(-37.5, -10.625)}, {14, Vector(20, 0)}});
  Situation const threeAtBall =
      scene(Vector(-2.5, -14.875), {{3, Vector(-2, -14.875)}, {5, Vector(-37.5, -10.625)}, {14, Vector(20, 0)}});
  Situation const freeIn46 =
      scene(Vector(1, -14), {{3, Vector(-2, -14.875)}, {5, Vector(-37.5, -10.625)}, {14, Vector(20, 0)}});
  Situation const stillFreeIn46 =
      scene(Vector(3, -14), {{3, Vector(-2, -14.875)}, {5, Vector(-37.5, -10.625)}, {14, Vector(20, 0)}});
  // 5 receives in sector 53.
  Situation const fiveReceives =
      scene(Vector(-30, -10), {{3, Vector(-2, -14.875)}, {5, Vector(-30.5, -10)}, {14, Vector(20, 0)}});

  std::vector<Situation> cycles = firstPass;
  // The ball stays free for two cycles. After an earlier pass the first of them is spent on
  // clearing that pass's flags, and the second lets the end be recognised.
  cycles.insert(cycles.end(), {backToThree, threeAtBall, freeIn46, stillFreeIn46, fiveReceives});
  std::string out;
  // The tables collect over the whole sequence: the second pass, 46 to 53, is added to the first,
  // 45 to 52.
  EXPECT_EQ(passesOfThree(statistics, cycles, out), passResult(2, 0, 2, {{45, 1}, {46, 1}}, {{45, 52}, {46, 53}}));
  EXPECT_EQ(out, "erfolgreicher Pass\nerfolgreicher Pass\n");

  // With one free cycle only, the kick that ends the first pass's flags is not
  // seen again in time: the second pass stays pending from sector 46.
  resetStatisticsMemory();
  // Starts again from the first pass, because the list still holds the longer sequence.
  cycles = firstPass;
  cycles.insert(cycles.end(), {backToThree, threeAtBall, freeIn46, fiveReceives});
  // Sector 46 is missing from the start table although a pass from there is pending. A start is
  // entered together with its end, so the totals and both tables always speak of the same finished
  // passes.
  EXPECT_EQ(passesOfThree(statistics, cycles, out), passResult(1, 0, 1, {{45, 1}}, {{45, 52}}));
  EXPECT_EQ(out, "erfolgreicher Pass\n");
  EXPECT_TRUE(PlayerStatistics::memory().passPending[THREE]);
  EXPECT_EQ(PlayerStatistics::memory().passStartSector[THREE], 46);
}

TEST_F(CoachPlayerStatisticsTest, PassTablesAreListedInTheirOrder) {
  // The pairs come out by ascending sector, whatever the order of input. A key of 1000 is treated
  // like any other and is not mistaken for a table marker.
  EXPECT_EQ(statistics.getFrequencyOfPassStartSectors({{60, 2}, {5, 1}, {1000, 7}}),
            (StatisticPairs{{5, 1}, {60, 2}, {1000, 7}}));
  EXPECT_TRUE(statistics.getFrequencyOfPassStartSectors({}).empty());
  std::multimap<int, int> startEnd;
  // A multimap sorts by start sector and keeps the insertion order within equal ones, so 45 lists
  // 52, 40, 52. Repeated passes stay separate entries and are not added up.
  for (std::pair<int, int> const& pass : {std::make_pair(45, 52), {12, 3}, {45, 40}, {45, 52}, {12, 160}}) {
    startEnd.insert(pass);
  }
  EXPECT_EQ(statistics.getPassStartSectorsWithEndSector(startEnd),
            (StatisticPairs{{12, 3}, {12, 160}, {45, 52}, {45, 40}, {45, 52}}));
  EXPECT_TRUE(statistics.getPassStartSectorsWithEndSector({}).empty());
}

TEST_F(CoachPlayerStatisticsTest, AnglesFallIntoTwentyDegreeIntervals) {
  struct Case {
    double degrees;
    int interval;
  };
  // Each interval includes its lower edge: 19.99 is in 1, 20 in 2, and 39.99999999999999 is not
  // rounded up to 3. A full turn does not wrap to 1 but has interval 19, up to just below 380.
  // Everything else gives 0, including NaN and huge values, which must be caught before a
  // conversion to int, since that conversion is undefined for them.
  for (Case const& c : std::vector<Case>{
           {0, 1},
           {19.99, 1},
           {20, 2},
           {39.99999999999999, 2},
           {180, 10},
           {359.9, 18},
           {360, 19},
           {379.99, 19},
           {-0.1, 0},
           {380, 0},
           {std::numeric_limits<double>::quiet_NaN(), 0},
           {std::numeric_limits<double>::max(), 0},
           {-std::numeric_limits<double>::infinity(), 0},
       }) {
    EXPECT_EQ(PlayerStatistics::getAngleToIntervallNumber(c.degrees), c.interval) << c.degrees;
  }
  struct Back {
    int interval;
    double degrees;
  };
  // The way back yields the lower edge, (n - 1) * 20, so 18 gives 340 and the exact angle is lost.
  // Numbers outside 1 to 19 give 0 degrees, the same as interval 1, so a caller cannot recognise
  // an invalid interval by the result.
  for (Back const& b : std::vector<Back>{{1, 0}, {2, 20}, {18, 340}, {19, 360}, {0, 0}, {20, 0}, {-3, 0}}) {
    EXPECT_EQ(PlayerStatistics::getIntervallNumberToAngle(b.interval), b.degrees) << b.interval;
  }
}

}  // namespace
