// The statistics report in the process: which modes count and write, the
// counters, and the text of every kind of block.
#include "StatisticsScene.h"

#include "coach/PrintStatistics.h"
#include "coach/Sectors.h"
#include "coach/TeamStatistics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The number in each name is the sector whose centre the text gives. One sector further is 10 m in
// x and ten further is 4.25 m in y: 74 is (-17.5,-2.125), 75 is (-7.5,-2.125) and 85 is
// (-7.5,2.125). Polar angles run upwards from 0 without a sign, so a point below the x axis on the
// left has more than 180 degrees. The blanks at both ends belong to the text.
std::string const V74 = " kartesisch : (-17.5,-2.125)  polar : (17.6285,186.923 ) ";
std::string const V85 = " kartesisch : (-7.5,2.125)  polar : (7.79523,164.181 ) ";
std::string const V95 = " kartesisch : (-7.5,6.375)  polar : (9.8433,139.635 ) ";
std::string const V75 = " kartesisch : (-7.5,-2.125)  polar : (7.79523,195.819 ) ";
std::string const V64 = " kartesisch : (-17.5,-6.375)  polar : (18.625,200.016 ) ";
std::string const V65 = " kartesisch : (-7.5,-6.375)  polar : (9.8433,220.365 ) ";

// Headings for a most likely sector found without ("ohne") and with ("mit") its neighbours. Which
// of them a line gets depends on the line's number, not on the data.
std::string const WITHOUT = "Sektor (hoechste Wahrscheinlichkeit) ohne Nachbarn\t";
std::string const WITH = "Sektor (hoechste Wahrscheinlichkeit) mit Nachbarn\t";

// Also serves as the mark by which the tests count the reports in a file; the step number follows
// the tab directly.
std::string const REPORT_HEAD = "\n\n---------------SIM_STEP--------------------\t";

// The report's frame with no player blocks.
std::string emptyReport(int step, std::string const& counters) {
  // The caller passes the counter lines because they depend on the scene. The pass totals appear
  // even when there is no player to sum up, whereas the other sections shrink to their headings.
  return REPORT_HEAD + std::to_string(step) + "\n" + counters +
         "\n\n----BASE-POS--------\n----OFFENSIVE-------\n----DEFENSIVE-------\n----GOAL_SUPPORT-------\n"
         "----PENALTY_AREA_SUPPORT-------\n----TOTAL-------\n"
         "----CORNER_LEFT_WITH_NEGATIVE_Y_BALL-------\n----CORNER_LEFT_WITH_POSITIVE_Y_BALL-------\n"
         "----CORNER_RIGHT_WITH_NEGATIVE_Y_BALL-------\n----CORNER_RIGHT_WITH_POSITIVE_Y_BALL-------\n"
         "----GOAL_KICK_LEFT-------\n----GOAL_KICK_RIGHT-------\n----CATCH_BALL_FREE_KICK_LEFT-------\n"
         "----CATCH_BALL_FREE_KICK_RIGHT-------\n"
         "\n\n-----PASS-----\nGlobalPassCount\t0\nGlobalMissPassCount\t0\nGlobalSuccessfullPassCount\t0\n"
         "\n\n----WALK----------\n----OFFENSIVE-------\n----DEFENSIVE-------\n----GOAL_SUPPORT-------\n"
         "----PENALTY_AREA_SUPPORT-------\n\n\n------DRIBBLE-------\n";
}

// Runs the test in a fresh working directory, where the report file goes.
class PrintStatisticsTest : public CoachStatisticsTest {
protected:
  void SetUp() override {
    // The base set-up runs first and is undone last. The old directory is stored before the
    // change, since TearDown needs it to get back.
    CoachStatisticsTest::SetUp();
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    previous = buffer;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
  void TearDown() override {
    // The report goes first, which closes its file while the directory is still current. The
    // process then leaves the directory before the member dir is destroyed.
    report.reset();
    EXPECT_EQ(chdir(previous.c_str()), 0);
    CoachStatisticsTest::TearDown();
  }

  // The report file so far (its stream is flushed after each report).
  std::string log() const { return dir.read("errorLog.txt"); }

  // What one writer writes in a report step, given the collections.
  std::string block(TeamStatistics::Collections collections, std::function<void(PrintStatistics&)> const& writer) {
    report = std::make_unique<PrintStatistics>();
    // A real report at step 100 brings the object into a state in which its writers write. The
    // ball position and the empty scene matter only for this first report, whose text is cut off
    // below.
    report->printSelection(scene(Vector(10, 0), {}, PLAY_ON, 100), PRINT_TO_FILE);
    std::size_t const before = log().size();
    // Replaces what the scene has collected only after the frame has been measured, so the writer
    // sees the given collections and nothing else.
    TeamStatistics::resetMemoryForTests(std::move(collections));
    writer(*report);
    // A writer called directly is not followed by the flush that ends a report. Destroying the
    // object closes the stream, and only then is the file complete enough to read.
    report.reset();
    return log().substr(before);
  }

  TempDir dir;
  std::string previous;
  std::unique_ptr<PrintStatistics> report;
  // Fills the parameter the writers ask for. It has no players, yet the blocks still name players,
  // because those come from the collections.
  Situation const anySituation = scene(Vector(0, 0), {}, PLAY_ON, 100);
};

TEST_F(PrintStatisticsTest, ReportWithoutOpponentFieldPlayersHasItsFrameOnly) {
  report = std::make_unique<PrintStatistics>();
  // Player 0 carries the extra flag and player 13 belongs to the own team, so neither gets a
  // block. The cycle itself still counts: with the ball at x = 10 it is a defensive one.
  report->printSelection(scene(Vector(10, 0), {{0, Vector(45, 0), Vector(0, 0), true}, {13, Vector(-20, 0)}},
                               PLAY_ON, 100),
                         PRINT_TO_FILE);
  EXPECT_EQ(log(), emptyReport(100, "PLAY_ON_COUNT\t1\nOFFENSIVE_COUNT\t0\nDEFENSIVE_COUNT\t1\nGOAL_SUPPORT_COUNT\t0\n"
                                    "PENALTY_AREA_SUPPORT_COUNT\t0\nINITIATIVE_COUNT\t0\n"));
}

// Only play_on cycles at a multiple of 100 write; set plays count their
// standard situations only; other modes do nothing.
TEST_F(PrintStatisticsTest, WhatEachPlayModeDoes) {
  struct Case {
    // The step is a multiple of 100 in most cases, so it is the mode that prevents the report
    // there; only the case with 301 is stopped by its step.
    PLAY_MODE mode;
    int step;
    bool writes;
    int playOnCount;
    int cornerCycles;
  };
  Case const cases[] = {{PLAY_ON, 200, true, 1, 0},        {PLAY_ON, 301, false, 1, 0},
                        {CORNER_KICK_L, 100, false, 0, 1}, {CORNER_KICK_R, 100, false, 0, 1},
                        {GOAL_KICK_L, 100, false, 0, 0},   {CATCH_BALL_AND_FREE_KICK_R, 100, false, 0, 0},
                        {KICK_IN_L, 100, false, 0, 0},     {BEFORE_KICK_OFF, 0, false, 0, 0},
                        {FREE_KICK_L, 100, false, 0, 0}};
  for (Case const& test : cases) {
    // The counters live in static memory and outlast the object, so without the reset the cases
    // would add up.
    resetStatisticsMemory();
    // A directory for each case gives it a report file of its own; otherwise the report of the
    // first case would be found by the later ones.
    TempDir here;
    ASSERT_EQ(chdir(here.path().c_str()), 0);
    {
      // The inner block ends the object's life before the file is read and before the directory is
      // left.
      PrintStatistics statistics;
      statistics.printSelection(scene(Vector(52, -33.5), {{4, Vector(-17.5, -2.125)}}, test.mode, test.step),
                                PRINT_TO_FILE);
      EXPECT_EQ(PrintStatistics::counters().playOn, test.playOnCount) << test.mode;
      // The ball lies at negative y, so a left corner kick and a right one raise different
      // counters for player 4. Their sum lets one expected number serve both; goal kicks and free
      // kicks must leave it at 0.
      int const corners = Sectors::counters().corner[CORNER_LEFT_WITH_NEGATIVE_Y_BALL].cycles[4] +
                          Sectors::counters().corner[CORNER_RIGHT_WITH_NEGATIVE_Y_BALL].cycles[4];
      EXPECT_EQ(corners, test.cornerCycles) << test.mode;
      if (test.mode != PLAY_ON) {
        // Set plays must not mix into the base sectors, which describe play_on only.
        EXPECT_TRUE(TeamStatistics::collections().baseSectors.empty()) << test.mode;
      }
    }
    EXPECT_EQ(here.read("errorLog.txt").empty(), !test.writes) << test.mode;
    // Leaves the case's directory before its TempDir is destroyed at the end of the pass.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
}

// The counters grow over the whole run: the report at 400 counts 301 to 399 too.
TEST_F(PrintStatisticsTest, CountersAccumulateBetweenReports) {
  report = std::make_unique<PrintStatistics>();
  // Steps 300 to 400 are 101 cycles, of which only the first and the last write.
  for (int step = 300; step <= 400; ++step) {
    report->printSelection(scene(Vector(-40, 0), {{13, Vector(20, 0)}}, PLAY_ON, step), PRINT_TO_FILE);
  }
  // A multiple of 100 in another mode adds neither a third report nor a count.
  report->printSelection(scene(Vector(-40, 0), {}, KICK_IN_L, 500), PRINT_TO_FILE);
  std::string const text = log();
  EXPECT_EQ(countOf(text, REPORT_HEAD), 2u);
  std::string const counters = "OFFENSIVE_COUNT\t0\nDEFENSIVE_COUNT\t0\nGOAL_SUPPORT_COUNT\t";
  // The file must start with the report of step 300, where one cycle has been counted. At 400 the
  // same counters stand at 101, so writing a report does not clear them.
  EXPECT_EQ(text.rfind(REPORT_HEAD + "300\nPLAY_ON_COUNT\t1\n" + counters + "1\n", 0), 0u) << text;
  EXPECT_NE(text.find(REPORT_HEAD + "400\nPLAY_ON_COUNT\t101\n" + counters + "101\n"), std::string::npos) << text;
}

// Initiative: cycles without an own player at the ball since an opponent had it.
TEST_F(PrintStatisticsTest, InitiativeCountsFromTheOpponentsBallToTheOwnTeams) {
  struct Cycle {
    Vector opponent;
    Vector own;
    // The value expected after the cycle. The opponent's touch starts the count at 1 and the next
    // cycle makes it 2. With both teams at the ball the own player wins and the count stops; it
    // stays at 2 until the opponent alone has the ball again and then goes on to 3 instead of
    // starting anew.
    int initiative;
  };
  // The ball at the origin; within 0.2 m of the kickable area is at the ball.
  Cycle const cycles[] = {{Vector(20, 0), Vector(-20, 0), 0}, {Vector(0.5, 0), Vector(-20, 0), 1},
                          {Vector(20, 0), Vector(-20, 0), 2}, {Vector(0.5, 0), Vector(-0.5, 0), 2},
                          {Vector(20, 0), Vector(-20, 0), 2}, {Vector(20, 0), Vector(-0.5, 0), 2},
                          {Vector(0.5, 0), Vector(20, 0), 3}};
  PrintStatistics statistics;
  // Steps 1 to 7 avoid multiples of 100, so no report is written while the counter is followed.
  int step = 1;
  for (Cycle const& cycle : cycles) {
    statistics.printSelection(scene(Vector(0, 0), {{3, cycle.opponent}, {15, cycle.own}}, PLAY_ON, step),
                              PRINT_TO_FILE);
    EXPECT_EQ(PrintStatistics::counters().initiative, cycle.initiative) << step;
    ++step;
  }
}

// Most-likely lines are numbered across the players: even "ohne", odd "mit";
// sectors 0 and below are numbered but not written.
TEST_F(PrintStatisticsTest, MostLikelyLinesNumberedAcrossPlayers) {
  TeamStatistics::Collections all;
  // The pairs are sector and percentage, and the markers separate the lists of the situations. The
  // lines are numbered 0 for 74, 1 for the skipped {0, 0}, 2 for 95, 3 for 85 and 4 for the last
  // 95. Hence 85 is the only "mit" line, though it is the first of its player.
  all.baseSectors = {{{{74, 50}, {0, 0}}, markerList(1000), markerList(1001), markerList(1002), markerList(1003)},
                     {{{95, 100}}, markerList(1000), markerList(1001), markerList(1002), markerList(1003)},
                     {{{85, 30}, {95, 60}}, markerList(1000), markerList(1001), markerList(1002), markerList(1003)}};
  std::string const text = block(all, [this](PrintStatistics& p) {
    p.printMostVisitedBaseSectors(anySituation, OFFENSIVE, PRINT_TO_FILE);
    // The second list is empty for all three players, yet their headings are written.
    p.printMostVisitedBaseSectors(anySituation, DEFENSIVE, PRINT_TO_FILE);
  });
  EXPECT_EQ(text, "PLAYER_ID_MOST_VISITED_BASE_SECTORS0\t0\n" + WITHOUT + V74 + "\t%\t50\n" +
                      "PLAYER_ID_MOST_VISITED_BASE_SECTORS0\t1\n" + WITHOUT + V95 + "\t%\t100\n" +
                      "PLAYER_ID_MOST_VISITED_BASE_SECTORS0\t2\n" + WITH + V85 + "\t%\t30\n" + WITHOUT + V95 +
                      "\t%\t60\n" + "PLAYER_ID_MOST_VISITED_BASE_SECTORS1\t0\n" +
                      "PLAYER_ID_MOST_VISITED_BASE_SECTORS1\t1\n" + "PLAYER_ID_MOST_VISITED_BASE_SECTORS1\t2\n");
}

// A standard-situation block names only players with pairs.
TEST_F(PrintStatisticsTest, StandardsBlockHeadsOnlyPlayersWithPairs) {
  // Builds one player's result with eight markers and puts the corner pairs between 1001 and 1002,
  // where the writer for CORNER_LEFT_WITH_NEGATIVE_Y_BALL finds them.
  auto const standards = [](StatisticPairs corner) {
    StatisticResult result;
    for (int i = 0; i < 8; ++i) {
      if (i == 2) result.push_back(corner);
      result.push_back(markerList(1000 + i));
    }
    return result;
  };
  TeamStatistics::Collections all;
  // Player 0 has an empty list and gets no heading. Player 1 has two pairs, of which {0, 0} takes
  // a number but no line. The goal kick has no pairs for either player and so adds nothing to the
  // text.
  all.baseSectorsStandards = {standards({}), standards({{75, 100}, {0, 0}})};
  std::string const text = block(all, [this](PrintStatistics& p) {
    p.printMostVisitedBaseSectorsStandards(anySituation, CORNER_LEFT_WITH_NEGATIVE_Y_BALL, PRINT_TO_FILE);
    p.printMostVisitedBaseSectorsStandards(anySituation, GOAL_KICK_LEFT, PRINT_TO_FILE);
  });
  EXPECT_EQ(text, "PLAYER_ID_MOST_VISITED_BASE_SECTORS_STANDARDS0\t1\n" + WITHOUT + V75 + "\t%\t100\n");
}

TEST_F(PrintStatisticsTest, PassBlocksCountTheirPairs) {
  TeamStatistics::Collections all;
  // Three lists per player. In the first the second number is the kind: 1 for passes, 2 for failed
  // and 3 for successful ones, so {3, 1} means three passes. The second list holds start sectors
  // with their frequency, the third start and end sector of single passes. Player 1 has only zero
  // counts and empty lists.
  all.pass = {{{{3, 1}, {1, 2}, {2, 3}}, markerList(1000), {{85, 2}, {75, 1}}, markerList(1001),
               {{85, 95}, {75, 95}, {85, 95}}, markerList(1002)},
              {{{0, 1}, {0, 2}, {0, 3}}, markerList(1000), markerList(1001), markerList(1002)}};
  std::string const text = block(all, [this](PrintStatistics& p) {
    p.printPossiblePassCounts(anySituation, PRINT_TO_FILE);
    p.printHighestFrequencyOfPassStartSectors(anySituation, PRINT_TO_FILE);
    p.printPassStartSectorsWithEndSector(anySituation, PRINT_TO_FILE);
  });
  // Player 1 appears in the pass counts but not in the sector blocks. Start sectors keep the order
  // of their list, 85 before 75, while the start and end pairs are counted and sorted, so 75 comes
  // first and 85 to 95 is written once with frequency 2.
  EXPECT_EQ(text, "PLAYER_ID_PASS_COUNT\t0\nAnzahl Paesse\t3\nAnzahl Fehlpaesse\t1\nAnzahl erfolgreiche Paesse\t2\n"
                  "PLAYER_ID_PASS_COUNT\t1\nAnzahl Paesse\t0\nAnzahl Fehlpaesse\t0\nAnzahl erfolgreiche Paesse\t0\n"
                  "GlobalPassCount\t3\nGlobalMissPassCount\t1\nGlobalSuccessfullPassCount\t2\n"
                  "PLAYER_ID_PASS_START_SECTORS\t0\n"
                  "Start-Sektor-Pass\t" + V85 + "\tHf\t2\nStart-Sektor-Pass\t" + V75 + "\tHf\t1\n"
                  "PLAYER_ID_PASS_START_SECTORS_WITH_END_SECTORS\t0\n"
                  "Start-Sektor-Pass-With-End-Sectors\t" + V75 + "\tEndSector\t" + V95 + "\tHf\t1\n"
                  "Start-Sektor-Pass-With-End-Sectors\t" + V85 + "\tEndSector\t" + V95 + "\tHf\t2\n");
}

// Run starts keep sectors 1..999; the angle pairs split at (200, 200), are
// counted and written in ascending order, leaving out starts outside 1..999.
TEST_F(PrintStatisticsTest, RunBlocksSplitAndCountTheirPairs) {
  StatisticResult run;
  run.push_back(markerList(1000));
  run.push_back(markerList(1001));
  // The sectors 0 and 1000 lie just outside the range that is kept, so only 74 is written.
  run.push_back({{0, 1}, {74, 2}, {1000, 1}});
  run.push_back(markerList(1002));
  // Pairs before {200, 200} have global angles, those after it local ones. The second number n
  // prints as 20 * (n - 1): 5 becomes 80, 13 becomes 240 and 14 becomes 260. The global {74, 14}
  // occurs twice and gives one line with Hf 2; the local one is counted apart.
  run.push_back({{74, 14}, {0, 3}, {1000, 2}, {74, 14}, {65, 5}, {200, 200}, {74, 14}, {74, 13}, {64, 5}});
  for (int marker = 1003; marker <= 1007; ++marker) run.push_back(markerList(marker));
  TeamStatistics::Collections all;
  all.walk = {run};
  std::string const text = block(all, [this](PrintStatistics& p) {
    // The lists before marker 1001 are empty, so the offensive calls write nothing, not even a
    // heading. The two filled lists are those of the defensive situation, hence the 1 in the
    // headings.
    p.printHighestFrequencyOfWalkStartSectors(anySituation, OFFENSIVE, PRINT_TO_FILE);
    p.printWalkStartSectorsWithAngles(anySituation, OFFENSIVE, PRINT_TO_FILE);
    p.printHighestFrequencyOfWalkStartSectors(anySituation, DEFENSIVE, PRINT_TO_FILE);
    p.printWalkStartSectorsWithAngles(anySituation, DEFENSIVE, PRINT_TO_FILE);
  });
  EXPECT_EQ(text, "PLAYER_ID_WALK_START_SECTORS1\t0\nStart-Sektor-Walk1\t" + V74 + "\tHf\t2\n" +
                      "PLAYER_ID_WALK_START_SECTORS_WITH_ANGLES1\t0\n" + "Start-Sektor-Walk-Angles1\t" + V65 +
                      "\tGlobalAngle\t80\tHf\t1\n" + "Start-Sektor-Walk-Angles1\t" + V74 +
                      "\tGlobalAngle\t260\tHf\t2\n" + "Start-Sektor-Walk-Angles1\t" + V64 +
                      "\tLocalAngle\t80\tHf\t1\n" + "Start-Sektor-Walk-Angles1\t" + V74 +
                      "\tLocalAngle\t240\tHf\t1\n" + "Start-Sektor-Walk-Angles1\t" + V74 +
                      "\tLocalAngle\t260\tHf\t1\n");
}

TEST_F(PrintStatisticsTest, DribbleBlocksSplitTheirPairs) {
  TeamStatistics::Collections all;
  // Player 0 has markers only and is left out. For player 1 the pairs before {200, 200} are start
  // and end sector and those after it start sector and local angle: {95, 10} twice becomes 180
  // degrees with Hf 2.
  all.dribble = {{markerList(1000), markerList(1001)},
                 {{{95, 3}, {1000, 1}}, markerList(1000), {{95, 96}, {200, 200}, {95, 10}, {95, 10}}, markerList(1001)}};
  std::string const text = block(all, [this](PrintStatistics& p) {
    p.printHighestFrequencyOfDribbleStartSectors(anySituation, PRINT_TO_FILE);
    p.printDribbleStartSectorsWithAngles(anySituation, PRINT_TO_FILE);
  });
  std::string const V96 = " kartesisch : (2.5,6.375)  polar : (6.84767,68.587 ) ";
  EXPECT_EQ(text, "PLAYER_ID_DRIBBLE_START_SECTORS\t1\nStart-Sektor-Dribble\t" + V95 + "\tHf\t3\n" +
                      "PLAYER_ID_DRIBBLE_START_SECTORS_WITH_ANGLES\t1\n" + "Start-Sektor-Dribble-Angles\t" + V95 +
                      "\tEndSector\t" + V96 + "\tHf\t1\n" + "Start-Sektor-Dribble-Angles\t" + V95 +
                      "\tLocalAngle\t180\tHf\t2\n");
}

// Target 0: the step and the standard-situation blocks with sector numbers on
// the standard output every play_on cycle; no file report. Other targets write nothing.
TEST_F(PrintStatisticsTest, OtherTargets) {
  report = std::make_unique<PrintStatistics>();
  // The corner at step 98 only collects; its data shows up when the play_on cycle that follows
  // prints the standard situations. Player 4 stands on the centre of sector 74, which therefore
  // gets 100 percent.
  Situation const corner = scene(Vector(52, -33.5), {{4, Vector(-17.5, -2.125)}}, CORNER_KICK_L, 98);
  Situation const playOn = scene(Vector(-10, 20), {{4, Vector(-17.5, -2.125), Vector(1, 0)}}, PLAY_ON, 99);
  std::string const out = stdoutOf([&] {
    report->printSelection(corner, PRINT_TO_STDOUT);
    report->printSelection(playOn, PRINT_TO_STDOUT);
  });
  // Starts with step 99, which also shows that the corner cycle printed nothing itself. Unlike the
  // file report, this text gives the sector number before its coordinates.
  std::string expected = "SIM_STEP\t99\n----CORNER_LEFT_WITH_NEGATIVE_Y_BALL-------\n"
                         "PLAYER_ID_MOST_VISITED_BASE_SECTORS_STANDARDS0\t0\n" +
                         WITHOUT + "74\tKoordinaten(Mittelpunkt)\t" + V74 + "\t%\t100\n";
  char const* const others[] = {"CORNER_LEFT_WITH_POSITIVE_Y_BALL", "CORNER_RIGHT_WITH_NEGATIVE_Y_BALL",
                                "CORNER_RIGHT_WITH_POSITIVE_Y_BALL", "GOAL_KICK_LEFT", "GOAL_KICK_RIGHT",
                                "CATCH_BALL_FREE_KICK_LEFT", "CATCH_BALL_FREE_KICK_RIGHT"};
  // The kind is the number at the end of the heading, so the names start at index kind - 1. Player
  // 0 is named under the other seven kinds too, although no sector line follows.
  for (int kind = 1; kind <= 7; ++kind) {
    expected += std::string("----") + others[kind - 1] + "-------\nPLAYER_ID_MOST_VISITED_BASE_SECTORS_STANDARDS" +
                std::to_string(kind) + "\t0\n";
  }
  EXPECT_EQ(out, expected);
  // The corner cycle does not count as play_on.
  EXPECT_EQ(PrintStatistics::counters().playOn, 1);

  std::string const silent = stdoutOf([&] {
    report->printSelection(scene(Vector(-10, 20), {{4, Vector(-17.5, -2.125)}}, PLAY_ON, 100),
                           static_cast<PRINT_STATISTICS>(1));
  });
  EXPECT_EQ(silent, "");
  EXPECT_EQ(PrintStatistics::counters().playOn, 2);
  // Closes the file before it is read, so that text still waiting in the stream could not be
  // missed.
  report.reset();
  EXPECT_EQ(log(), "");
}

}  // namespace
