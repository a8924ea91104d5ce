// The sector grid of the coach's statistics and its occupancy counters.
#include "StatisticsScene.h"

#include "coach/Sectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace {

// Checks the geometry of the sector grid and the counters filled on it. The geometry tests go from
// point to sector number and back to edges, centre and neighbours. The counting tests pass small
// scenes to the frequency methods, which may count the cycle and then return each occupied
// sector's share in per cent. The counters are shared by all Sectors objects, so a test that runs
// several cases resets them before each one.
class CoachSectorsTest : public CoachStatisticsTest {
protected:
  Sectors sectors;
};

// Serves as the player's id in the scenes and as the index into the cycles arrays.
PLAYER_ID const OPPONENT = static_cast<PLAYER_ID>(4);

// The expected numbers follow from 10 columns of width 10 starting at x = -52.5 and 16 rows of
// height 4.25 starting at y = -34, numbered from 1 along x. For (10, 0) the column is 6, as 62.5 /
// 10 = 6.25. The row is 7, because y = 0 is exactly the upper bound of that row and still belongs
// to it. That gives 7 * 10 + 6 + 1 = 77.
TEST_F(CoachSectorsTest, PointsLieInTheSectorWithOpenLowerAndClosedUpperBounds) {
  // NaN compares false with every number, so a point with one such coordinate lies between no
  // bounds and must get NO_SECTOR.
  double const nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Vector point;
    int sector;
  };
  for (Case const& c : std::vector<Case>{
           {Vector(47.5, 0), 80},
           {Vector(47.6, 0), NO_SECTOR},
           {Vector(-52.5, 0), NO_SECTOR},
           {Vector(), NO_SECTOR},
           {Vector(nan, 0), NO_SECTOR},
           {Vector(0, nan), NO_SECTOR},
           {Vector(-42.5, -29.75), 1},
           {Vector(-42.5, -29.74), 11},
           {Vector(-42.49, -29.75), 2},
           {Vector(10, 0), 77},
           {Vector(-52.49, -33.99), 1},
           {Vector(-52.49, -34), NO_SECTOR},
           {Vector(47.5, 34), 160},
           {Vector(47.5, 34.01), NO_SECTOR},
           {Vector(0, 0), 76},
       }) {
    EXPECT_EQ(sectors.isInsideSquareSectorWithNumber(c.point), c.sector) << c.point;
  }
}

TEST_F(CoachSectorsTest, EdgesAndCentresFollowTheNumbering) {
  std::pair<Vector, Vector> const first = sectors.getSectorEdges(1);
  // The first corner has the lower x but the upper y, the second the upper x and the lower y. The
  // centre is their mean: (-52.5 - 42.5) / 2 = -47.5 and (-29.75 - 34) / 2 = -31.875.
  EXPECT_EQ(first.first, Vector(-52.5, -29.75));
  EXPECT_EQ(first.second, Vector(-42.5, -34));
  EXPECT_EQ(sectors.getSectorCentre(1), Vector(-47.5, -31.875));
  EXPECT_EQ(sectors.getSectorCentre(160), Vector(42.5, 31.875));
  EXPECT_EQ(sectors.getSectorCentre(45), Vector(-7.5, -14.875));
  // A number outside 1 to 160 yields undefined vectors, so callers can tell by isDefined().
  for (int outside : {0, 161, 1000, -1, NO_SECTOR}) {
    EXPECT_FALSE(sectors.getSectorCentre(outside).isDefined()) << outside;
    EXPECT_FALSE(sectors.getSectorEdges(outside).first.isDefined()) << outside;
    EXPECT_FALSE(sectors.getSectorEdges(outside).second.isDefined()) << outside;
  }
  // Every centre lies in its own sector.
  for (int number = 1; number <= Sectors::COUNT; ++number) {
    EXPECT_EQ(sectors.isInsideSquareSectorWithNumber(sectors.getSectorCentre(number)), number);
  }
}

TEST_F(CoachSectorsTest, NeighboursComeInTheirFixedOrder) {
  // Lists compare by order too. Sector 55 shows the full pattern: number - 1, number + 1, then the
  // row below in number (45, 46, 44) and the row above (65, 66, 64), each as same column, next,
  // previous. At a border the missing sectors drop out and the others keep their order.
  std::map<int, std::list<int>> const examples = {
      {1, {2, 11, 12}},
      {10, {9, 20, 19}},
      {11, {12, 1, 2, 21, 22}},
      {55, {54, 56, 45, 46, 44, 65, 66, 64}},
      {150, {149, 140, 139, 160, 159}},
      {160, {159, 150, 149}},
  };
  for (auto const& example : examples) {
    EXPECT_EQ(sectors.getSectorNeighbours(example.first), example.second) << example.first;
  }
  for (int outside : {0, 161, -5, NO_SECTOR}) EXPECT_TRUE(sectors.getSectorNeighbours(outside).empty()) << outside;
}

TEST_F(CoachSectorsTest, NeighboursAreExactlyTheAdjacentSectors) {
  for (int number = 1; number <= Sectors::COUNT; ++number) {
    // Numbers start at 1, hence the - 1. Comparing rows and columns rather than numbers keeps 10
    // (row 0, column 9) and 11 (row 1, column 0) from passing as neighbours.
    int const row = (number - 1) / Sectors::COLUMNS;
    int const column = (number - 1) % Sectors::COLUMNS;
    std::set<int> adjacent;
    for (int other = 1; other <= Sectors::COUNT; ++other) {
      int const otherRow = (other - 1) / Sectors::COLUMNS;
      int const otherColumn = (other - 1) % Sectors::COLUMNS;
      if (other != number && std::abs(otherRow - row) <= 1 && std::abs(otherColumn - column) <= 1) {
        adjacent.insert(other);
      }
    }
    std::list<int> const neighbours = sectors.getSectorNeighbours(number);
    EXPECT_EQ(std::set<int>(neighbours.begin(), neighbours.end()), adjacent) << number;
    // The set above hides duplicates; only the equal size shows that no neighbour is listed twice.
    EXPECT_EQ(neighbours.size(), adjacent.size()) << number;
  }
}

TEST_F(CoachSectorsTest, CountsEveryCycleAndEverySectorInPerCent) {
  Vector const inSector45 = sectors.getSectorCentre(45);
  std::map<int, double> result;
  std::string const out = stdoutOf([&] {
    // Three of the four cycles lie in sector 45. The one at x = 50 is beyond the grid, has no
    // entry in the result, but still counts in the divisor: 3 / 4 is 75 per cent.
    for (Vector const& position : {inSector45, inSector45, Vector(50, 0), inSector45}) {
      result = sectors.getSectorFrequencyTotal(scene(Vector(0, 0), {{OPPONENT, position}}), OPPONENT);
    }
  });
  EXPECT_EQ(result, (std::map<int, double>{{45, 75.0}}));
  EXPECT_EQ(out, "OppPlayer groesser als 52.0\n");
  EXPECT_EQ(Sectors::counters().total.cycles[OPPONENT], 4);

  // Outside play_on the total table counts nothing.
  result = sectors.getSectorFrequencyTotal(scene(Vector(0, 0), {{OPPONENT, Vector(50, 0)}}, KICK_IN_L), OPPONENT);
  // Had the kick-in cycle been counted, the share would have dropped to 3 / 5, or 60 per cent.
  EXPECT_EQ(result, (std::map<int, double>{{45, 75.0}}));
}

TEST_F(CoachSectorsTest, AnAbsentPlayerIsCountedAsACycleOutsideTheGrid) {
  Situation const empty = scene(Vector(0, 0), {});
  std::string out;
  std::string const errors =
      stderrOf([&] { out = stdoutOf([&] { sectors.getSectorFrequencyTotal(empty, OPPONENT); }); });
  EXPECT_EQ(out, "OppPlayer groesser als 52.0\n");
  EXPECT_EQ(errors, "Situation::playerWithId --> No player with id = 4 in situation!\n");
  EXPECT_EQ(Sectors::counters().total.cycles[OPPONENT], 1);
  // The cycle counted above belongs to no sector, so the table still has nothing to return.
  EXPECT_TRUE(sectors.getSectorFrequencyTotal(scene(Vector(0, 0), {}, KICK_IN_L), OPPONENT).empty());
}

TEST_F(CoachSectorsTest, APlayerAlwaysInOneSectorHasAllPerCent) {
  Situation const situation = scene(Vector(0, 0), {{OPPONENT, Vector(10, 0)}});
  std::map<int, double> result;
  for (int cycle = 0; cycle < 7; ++cycle) result = sectors.getSectorFrequencyTotal(situation, OPPONENT);
  // The map compares doubles exactly, so 7 of 7 must give 100.0 without a rounding error.
  EXPECT_EQ(result, (std::map<int, double>{{77, 100.0}}));
}

TEST_F(CoachSectorsTest, PerCentsOfTwoSectorsSumToTheWhole) {
  for (int counted = 1; counted <= 300; ++counted) {
    EXPECT_EQ(Sectors::perCentOf(counted, counted), 100.0) << counted;
    for (int cycles = 0; cycles <= counted; ++cycles) {
      // Rounding may lift the sum of the two shares above 100 but must not leave it below, for
      // instance with 1 and 2 of 3. ASSERT stops at the first bad pair instead of reporting up to
      // 45450 of them.
      ASSERT_GE(Sectors::perCentOf(cycles, counted) + Sectors::perCentOf(counted - cycles, counted), 100.0)
          << cycles << " of " << counted;
    }
  }
}

TEST_F(CoachSectorsTest, PlaySituationTablesCountOnlyWhenAskedInPlayOn) {
  Situation const playOn = scene(Vector(0, 0), {{OPPONENT, Vector(10, 0)}});
  Situation const kickIn = scene(Vector(0, 0), {{OPPONENT, Vector(10, 0)}}, KICK_IN_R);
  sectors.getSectorFrequency(playOn, OPPONENT, DEFENSIVE, true);
  sectors.getSectorFrequency(playOn, OPPONENT, DEFENSIVE, false);
  sectors.getSectorFrequency(kickIn, OPPONENT, DEFENSIVE, true);
  sectors.getSectorFrequency(playOn, OPPONENT, GOAL_SUPPORT, false);
  // Of the three DEFENSIVE calls only the first both asks for counting and is in play_on. The
  // others leave the table as it is.
  EXPECT_EQ(Sectors::counters().bySituation[DEFENSIVE].cycles[OPPONENT], 1);
  EXPECT_EQ(Sectors::counters().bySituation[GOAL_SUPPORT].cycles[OPPONENT], 0);
  EXPECT_EQ(sectors.getSectorFrequency(playOn, OPPONENT, DEFENSIVE, false), (std::map<int, double>{{77, 100.0}}));
  // Reading a table that never counted a cycle gives an empty map, not zero shares.
  EXPECT_TRUE(sectors.getSectorFrequency(playOn, OPPONENT, OFFENSIVE, false).empty());
}

TEST_F(CoachSectorsTest, SetPlayTablesAreChosenByPlayModeAndBall) {
  struct Case {
    PLAY_MODE mode;
    double ballY;
    STANDARD_SITUATION_PARAMETER readBy;
  };
  // Corner kicks.
  for (Case const& c : std::vector<Case>{
           {CORNER_KICK_L, 33, CORNER_LEFT_WITH_POSITIVE_Y_BALL},
           {CORNER_KICK_L, -33, CORNER_LEFT_WITH_NEGATIVE_Y_BALL},
           {CORNER_KICK_R, 33, CORNER_RIGHT_WITH_POSITIVE_Y_BALL},
           {CORNER_KICK_R, -33, CORNER_RIGHT_WITH_NEGATIVE_Y_BALL},
           {CORNER_KICK_L, 0, CORNER_RIGHT_WITH_NEGATIVE_Y_BALL},  // y exactly 0 counts as right-other
           {PLAY_ON, 33, CORNER_RIGHT_WITH_NEGATIVE_Y_BALL},
       }) {
    // The tables outlive each case; without the reset, one filled by an earlier case would answer
    // here as well.
    resetStatisticsMemory();
    Situation const situation = scene(Vector(40, c.ballY), {{OPPONENT, Vector(10, 0)}}, c.mode);
    sectors.getSectorFrequencyCorner(situation, OPPONENT, c.readBy, true);
    for (int parameter = 0; parameter <= 7; ++parameter) {
      // The right corner table with negative y is also the fallback for reading: parameters above
      // 3 get it too. Each filled table holds one sector, 77, so the size is 1 or 0.
      bool const reads = parameter == c.readBy || (c.readBy == CORNER_RIGHT_WITH_NEGATIVE_Y_BALL && parameter > 3);
      EXPECT_EQ(sectors
                    .getSectorFrequencyCorner(situation, OPPONENT, static_cast<STANDARD_SITUATION_PARAMETER>(parameter),
                                              false)
                    .size(),
                reads ? 1u : 0u)
          << c.mode << " " << c.ballY << " read by " << parameter;
    }
  }
  // Goal kicks and free kicks after a catch: the left table only in its own mode.
  for (Case const& c : std::vector<Case>{{GOAL_KICK_L, 0, GOAL_KICK_LEFT},
                                         {GOAL_KICK_R, 0, GOAL_KICK_RIGHT},
                                         {CORNER_KICK_L, 0, GOAL_KICK_RIGHT}}) {
    resetStatisticsMemory();
    Situation const situation = scene(Vector(0, 0), {{OPPONENT, Vector(10, 0)}}, c.mode);
    sectors.getSectorFrequencyGoalKick(situation, OPPONENT, c.readBy, true);
    for (int parameter = 0; parameter <= 7; ++parameter) {
      bool const readsLeft = parameter == GOAL_KICK_LEFT;
      // Every parameter but GOAL_KICK_LEFT reads the right table. After GOAL_KICK_L the left
      // parameter gives true != true, so not empty, and the other seven give false != true, so
      // empty. The ballY of these rows is not used.
      EXPECT_EQ(sectors.getSectorFrequencyGoalKick(situation, OPPONENT,
                                                   static_cast<STANDARD_SITUATION_PARAMETER>(parameter), false)
                    .empty(),
                readsLeft != (c.readBy == GOAL_KICK_LEFT))
          << c.mode << " read by " << parameter;
    }
  }
  // Same scheme as for goal kicks: GOALIE_CATCH_BALL_L is not the left table's own mode, so its
  // cycle is found in the right one.
  for (Case const& c : std::vector<Case>{{CATCH_BALL_AND_FREE_KICK_L, 0, CATCH_BALL_FREE_KICK_LEFT},
                                         {CATCH_BALL_AND_FREE_KICK_R, 0, CATCH_BALL_FREE_KICK_RIGHT},
                                         {GOALIE_CATCH_BALL_L, 0, CATCH_BALL_FREE_KICK_RIGHT}}) {
    resetStatisticsMemory();
    Situation const situation = scene(Vector(0, 0), {{OPPONENT, Vector(10, 0)}}, c.mode);
    sectors.getSectorFrequencyFreeKickAfterCatch(situation, OPPONENT, c.readBy, true);
    for (int parameter = 0; parameter <= 7; ++parameter) {
      bool const readsLeft = parameter == CATCH_BALL_FREE_KICK_LEFT;
      EXPECT_EQ(sectors
                    .getSectorFrequencyFreeKickAfterCatch(situation, OPPONENT,
                                                          static_cast<STANDARD_SITUATION_PARAMETER>(parameter), false)
                    .empty(),
                readsLeft != (c.readBy == CATCH_BALL_FREE_KICK_LEFT))
          << c.mode << " read by " << parameter;
    }
  }
}

TEST_F(CoachSectorsTest, AllSectorsObjectsShareTheCounters) {
  Situation const situation = scene(Vector(0, 0), {{OPPONENT, Vector(10, 0)}, {2, Vector(-10, 0)}});
  Sectors other;
  sectors.getSectorFrequencyTotal(situation, OPPONENT);
  EXPECT_EQ(other.getSectorFrequencyTotal(situation, static_cast<PLAYER_ID>(2)), (std::map<int, double>{{75, 100.0}}));
  EXPECT_EQ(other.getSectorFrequencyTotal(situation, OPPONENT), (std::map<int, double>{{77, 100.0}}));
  // One cycle came through each object. The cycle of player 2 is not among them, as the counts are
  // kept per player.
  EXPECT_EQ(Sectors::counters().total.cycles[OPPONENT], 2);
}

}  // namespace
