// The opponents' formation from their most visited sectors: lines by depth,
// roles by lateral position, the line sizes and the formation log.
#include "StatisticsScene.h"

#include "coach/AnalyzeStatistics.h"
#include "coach/Sectors.h"
#include "coach/TeamStatistics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using RoleTypes = AnalyzeStatistics::RoleTypes;

// Sectors are numbered from 1, row by row with ten to a row: column 4 in row 7 is 10 * 7 + 4 + 1 =
// 75.
int sectorAt(int column, int row) { return 10 * row + column + 1; }

// Per player (column of its sector with neighbours, row of its sector without):
// base-sector results in the OFFENSIVE section.
TeamStatistics::Collections formation(std::vector<std::pair<int, int>> const& players) {
  // Each player gets five lists, the first of them for OFFENSIVE. Its two sectors share the column
  // but not the row: the second is fixed at row 7, so a lateral role read from it would be the
  // same for all players of a column. Player {4, 2} must come out as a left striker, which only
  // the first sector's row can give.
  TeamStatistics::Collections all;
  for (auto const& [column, row] : players) {
    all.baseSectors.push_back({{{sectorAt(column, row), 40}, {sectorAt(column, 7), 80}},
                               markerList(1000),
                               markerList(1001),
                               markerList(1002),
                               markerList(1003)});
  }
  return all;
}

// The sizes run from defenders to strikers, the reverse of the lines by rising column: two, four
// and four players in columns 4, 6 and 8 are expected as sizes(4, 0, 4, 2).
std::string sizes(int defenders, int defensive, int offensive, int strikers) {
  return "FORMATION\nDEFENDER_SIZE\t" + std::to_string(defenders) + "\nDEFENSIVE_MIDFIELDER_SIZE\t" +
         std::to_string(defensive) + "\nOFFENSIVE_MIDFIELDER_SIZE\t" + std::to_string(offensive) +
         "\nSTRIKER_SIZE\t" + std::to_string(strikers) + "\n";
}

// What getRoleTypes gives when it finds no formation: ten keys, 0 to 9, even if fewer players were
// supplied.
RoleTypes noRoles() {
  RoleTypes roles;
  for (int key = 0; key < 10; ++key) roles[key] = NO_ROLE_OPPONENT;
  return roles;
}

// Columns 4, 6 and 8 (centres x -7.5, 12.5, 32.5), two, four and four players.
std::vector<std::pair<int, int>> const THREE_LINES = {{4, 7}, {4, 2}, {6, 1}, {6, 5}, {6, 9},
                                                      {6, 13}, {8, 7}, {8, 8}, {8, 3}, {8, 12}};

class AnalyzeStatisticsTest : public CoachStatisticsTest {
protected:
  AnalyzeStatistics analysis;
  Situation const playOn = scene(Vector(-10, 33), {}, PLAY_ON, 500);
};

// With three lines it is the defensive midfield that stays empty. The keys are positions in the
// player list, and the row sets the side: in column 6, rows 1, 5, 9 and 13 have centres at
// -27.625, -10.625, 6.375 and 23.375 and give left, left middle, right middle and right.
TEST_F(AnalyzeStatisticsTest, ThreeLinesAreStrikersOffensiveMidfieldersAndDefenders) {
  TeamStatistics::resetMemoryForTests(formation(THREE_LINES));
  RoleTypes roles;
  std::string const out = stdoutOf([&] { roles = analysis.getRoleTypes(playOn, OFFENSIVE); });
  EXPECT_EQ(out, sizes(4, 0, 4, 2));
  RoleTypes const expected = {{0, STRIKER_CENTER},
                              {1, STRIKER_LEFT},
                              {2, OFFENSIVE_MIDFIELDER_LEFT},
                              {3, OFFENSIVE_MIDFIELDER_LEFT_MIDDLE},
                              {4, OFFENSIVE_MIDFIELDER_RIGHT_MIDDLE},
                              {5, OFFENSIVE_MIDFIELDER_RIGHT},
                              {6, DEFENDER_LEFT_MIDDLE},
                              {7, DEFENDER_RIGHT_MIDDLE},
                              {8, DEFENDER_LEFT},
                              {9, DEFENDER_RIGHT}};
  EXPECT_EQ(roles, expected);
}

// Bands by lateral y (row centres -31.875 + 4.25 row); the defenders' middle band is narrower.
TEST_F(AnalyzeStatisticsTest, LateralBandsPerLine) {
  struct Band {
    int row;
    ROLE_TYPE_OPPONENT striker;
    ROLE_TYPE_OPPONENT defensiveMidfielder;
    ROLE_TYPE_OPPONENT defender;
  };
  // The rows lie in pairs on both sides of the band edges: row 3 (-19.125) is left and row 4
  // (-14.875) already left middle. Rows 7 and 8 (-2.125 and 2.125) are both centre for strikers
  // and defensive midfielders, but split into left middle and right middle for defenders.
  Band const bands[] = {{3, STRIKER_LEFT, DEFENSIVE_MIDFIELDER_LEFT, DEFENDER_LEFT},
                        {4, STRIKER_LEFT_MIDDLE, DEFENSIVE_MIDFIELDER_LEFT_MIDDLE, DEFENDER_LEFT_MIDDLE},
                        {6, STRIKER_LEFT_MIDDLE, DEFENSIVE_MIDFIELDER_LEFT_MIDDLE, DEFENDER_LEFT_MIDDLE},
                        {7, STRIKER_CENTER, DEFENSIVE_MIDFIELDER_CENTER, DEFENDER_LEFT_MIDDLE},
                        {8, STRIKER_CENTER, DEFENSIVE_MIDFIELDER_CENTER, DEFENDER_RIGHT_MIDDLE},
                        {9, STRIKER_RIGHT_MIDDLE, DEFENSIVE_MIDFIELDER_RIGHT_MIDDLE, DEFENDER_RIGHT_MIDDLE},
                        {11, STRIKER_RIGHT_MIDDLE, DEFENSIVE_MIDFIELDER_RIGHT_MIDDLE, DEFENDER_RIGHT_MIDDLE},
                        {12, STRIKER_RIGHT, DEFENSIVE_MIDFIELDER_RIGHT, DEFENDER_RIGHT}};
  for (Band const& band : bands) {
    // Four lines: a striker, three offensive midfielders, three defensive midfielders, three defenders.
    TeamStatistics::resetMemoryForTests(formation({{2, band.row}, {3, 1}, {3, 2}, {3, 3}, {4, band.row}, {4, 5},
                                                   {4, 6}, {5, band.row}, {5, 9}, {5, 10}}));
    RoleTypes roles;
    std::string const out = stdoutOf([&] { roles = analysis.getRoleTypes(playOn, OFFENSIVE); });
    EXPECT_EQ(out, sizes(3, 3, 3, 1));
    // Players 0, 4 and 7 are the first of columns 2, 4 and 5 and stand in the row under test; the
    // others only fill the lines up to ten players.
    EXPECT_EQ(roles[0], band.striker) << band.row;
    EXPECT_EQ(roles[4], band.defensiveMidfielder) << band.row;
    EXPECT_EQ(roles[7], band.defender) << band.row;
  }
}

// The opener of a fifth line is in no line; the players joining it count as defenders.
TEST_F(AnalyzeStatisticsTest, FifthLineGoesToTheDefenders) {
  // Columns 1 to 4 take two players each. Player 8, at {5, 3}, opens the fifth line and gets no
  // key; players 9 and 10 join the two defenders of column 4, which makes four. Eleven players are
  // needed here so that ten remain in lines.
  TeamStatistics::resetMemoryForTests(formation(
      {{1, 7}, {1, 8}, {2, 7}, {2, 8}, {3, 7}, {3, 8}, {4, 7}, {4, 8}, {5, 3}, {5, 12}, {5, 7}}));
  RoleTypes roles;
  std::string const out = stdoutOf([&] { roles = analysis.getRoleTypes(playOn, OFFENSIVE); });
  EXPECT_EQ(out, sizes(4, 2, 2, 2));
  EXPECT_EQ(roles.count(8), 0u);
  EXPECT_EQ(roles[9], DEFENDER_RIGHT);
  EXPECT_EQ(roles[10], DEFENDER_LEFT_MIDDLE);
  EXPECT_EQ(roles.size(), 10u);
}

TEST_F(AnalyzeStatisticsTest, NoFormationWithoutTenPlayersInLinesOrOutsidePlayOn) {
  std::vector<std::pair<int, int>> nine = THREE_LINES;
  // Leaves three players in the last line and nine in all, one too few: nothing is printed and the
  // placeholder roles come back.
  nine.pop_back();
  TeamStatistics::resetMemoryForTests(formation(nine));
  RoleTypes roles;
  EXPECT_EQ(stdoutOf([&] { roles = analysis.getRoleTypes(playOn, OFFENSIVE); }), "");
  EXPECT_EQ(roles, noRoles());

  TeamStatistics::resetMemoryForTests(formation(THREE_LINES));
  EXPECT_EQ(stdoutOf([&] { roles = analysis.getRoleTypes(scene(Vector(0, 0), {}, KICK_IN_L, 500), OFFENSIVE); }),
            "");
  EXPECT_EQ(roles, noRoles());
  // The sectors of another play situation are empty.
  EXPECT_EQ(stdoutOf([&] { roles = analysis.getRoleTypes(playOn, DEFENSIVE); }), "");
  EXPECT_EQ(roles, noRoles());
}

// The formation log is written under a relative name, so each test works in its own temporary
// directory. A failed ASSERT in SetUp keeps the test body from running, and so from writing
// elsewhere.
class AnalyseTest : public AnalyzeStatisticsTest {
protected:
  void SetUp() override {
    AnalyzeStatisticsTest::SetUp();
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    previous = buffer;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
  // The old directory is restored while the TempDir member still exists, since members are
  // destroyed only after TearDown. Otherwise later tests would resolve relative paths in the wrong
  // place.
  void TearDown() override {
    EXPECT_EQ(chdir(previous.c_str()), 0);
    AnalyzeStatisticsTest::TearDown();
  }

  // The players stand one cycle in the sector of their row, one in the row
  // above; the ball in the opponents' half (DEFENSIVE). The second cycle is analysed.
  std::string analyseTwoCycles(std::vector<std::pair<int, int>> const& players) {
    std::vector<SceneRow> first;
    std::vector<SceneRow> second;
    Sectors sectors;
    // The ids start at 1 but the log counts from 0: the player with id 1 is logged as PLAYER_ID 0.
    // Id 0 is added to the first scene alone and gets no log entry of its own.
    int id = 1;
    for (auto const& [column, row] : players) {
      first.push_back({id, sectors.getSectorCentre(sectorAt(column, row))});
      second.push_back({id, sectors.getSectorCentre(sectorAt(column, row + 1))});
      ++id;
    }
    first.push_back({0, Vector(50, 0), Vector(0, 0), true});
    TeamStatistics team;
    // The first cycle is counted through a local TeamStatistics, yet analyse sees it, because the
    // counts are held in static memory that outlives the object. The cycles must come in this
    // order: a player who stands in row 7 and then row 8 is expected with the role of row 7.
    team.getTeamStatisticsForAllPlayers(scene(Vector(5, 33), first, PLAY_ON, 599), false);
    return stdoutOf([&] { analysis.analyse(scene(Vector(5, 33), second, PLAY_ON, 600)); });
  }

  TempDir dir;
  std::string previous;
};

TEST_F(AnalyseTest, TenPlayersGiveTheirRolesInTheLog) {
  EXPECT_EQ(analyseTwoCycles(THREE_LINES), sizes(4, 0, 4, 2));
  EXPECT_EQ(dir.read("formationLog.txt"),
            "--------SIMSTEP----------\t600\nDEFENSIVE\n"
            "PLAYER_ID\t0\tSTRIKER_CENTER\nPLAYER_ID\t1\tSTRIKER_LEFT\n"
            "PLAYER_ID\t2\tOFFENSIVE_MIDFIELDER_LEFT\nPLAYER_ID\t3\tOFFENSIVE_MIDFIELDER_LEFT_MIDDLE\n"
            "PLAYER_ID\t4\tOFFENSIVE_MIDFIELDER_RIGHT_MIDDLE\nPLAYER_ID\t5\tOFFENSIVE_MIDFIELDER_RIGHT\n"
            "PLAYER_ID\t6\tDEFENDER_LEFT_MIDDLE\nPLAYER_ID\t7\tDEFENDER_RIGHT_MIDDLE\n"
            "PLAYER_ID\t8\tDEFENDER_LEFT\nPLAYER_ID\t9\tDEFENDER_RIGHT\n");
}

TEST_F(AnalyseTest, NinePlayersLogTheStepAndTheZoneOnly) {
  std::vector<std::pair<int, int>> nine = THREE_LINES;
  nine.pop_back();
  EXPECT_EQ(analyseTwoCycles(nine), "");
  // The second call must append to the log, not replace it. Outside PLAY_ON the step line is still
  // written, but no zone follows.
  analysis.analyse(scene(Vector(0, 0), {}, KICK_IN_L, 601));
  EXPECT_EQ(dir.read("formationLog.txt"),
            "--------SIMSTEP----------\t600\nDEFENSIVE\n--------SIMSTEP----------\t601\n");
}

TEST_F(AnalyseTest, UnopenableLogIsReported) {
  // A directory of the log's name makes opening it for writing fail whatever the user's rights,
  // which removing permissions would not do for root.
  ASSERT_EQ(mkdir("formationLog.txt", 0700), 0);
  std::string const err = stderrOf([&] { analysis.analyse(playOn); });
  // Searching backwards from position 0 tests for a prefix; the system's error text after it may
  // differ, so it is left open.
  EXPECT_EQ(err.rfind("AnalyzeStatistics --> cannot open formationLog.txt: ", 0), 0u) << err;
  EXPECT_EQ(countOf(err, "\n"), 1u);
}

}  // namespace
