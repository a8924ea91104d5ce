// The coach as a process with its statistics report: a scripted synchronous
// game worked by hand, a recorded session, a second run, a stop by SIGINT, an
// asynchronous server and a report file that cannot be opened.
#include "CoachTestSupport.h"

#include "support/FakeServer.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;

// Sector centres in the report's vector text.
std::string const V74 = " kartesisch : (-17.5,-2.125)  polar : (17.6285,186.923 ) ";
// In these constants a step of the first digit moves y by 4.25 and a step of the second moves x by
// 10. The polar part repeats the same point as distance and angle in degrees: (-7.5, 2.125) has
// length 7.79523 and angle 164.181.
std::string const V85 = " kartesisch : (-7.5,2.125)  polar : (7.79523,164.181 ) ";
std::string const V95 = " kartesisch : (-7.5,6.375)  polar : (9.8433,139.635 ) ";
std::string const V87 = " kartesisch : (12.5,2.125)  polar : (12.6793,9.64805 ) ";

// The first label gives the share of the best sector alone, the second the share with its
// neighbours added. A sector already at 100 gets no second line.
std::string const WITHOUT = "Sektor (hoechste Wahrscheinlichkeit) ohne Nachbarn\t";
std::string const WITH = "Sektor (hoechste Wahrscheinlichkeit) mit Nachbarn\t";

// One step of the scripted game in the coach's frame.
struct GameStep {
  int time;
  std::string referee;  // before the see; empty for none
  // Field positions as the coach sees them; seeOf turns y round when it writes the message.
  double ballX, ballY;
  // The passer, sent as "Opp" 2. It runs along y only, so its x velocity is always sent as 0.
  double aX, aY, aVy;
  // The receiver, sent as "Opp" 3. It moves along x only, so it needs no y velocity.
  double bX, bY, bVx;
};

// At 95 the ball is 0.5 from A, from 96 to 98 it is free while A runs on, and at 99 it is 0.5 from
// B, which makes one pass. B then moves on with the ball to 100, the step of the report. The
// corner at 93 and 94 feeds only the standard situation part.
std::vector<GameStep> const GAME = {
    {93, "corner_kick_l", 52, -33.5, -16, -3, 0, -4, 6, 0},
    {94, "", 52, -33.5, -16, -3, 0, -4, 6, 0},
    {95, "play_on", -15.5, -3, -16, -3, 0, -4, 6, 0},
    {96, "", -12, 1, -16, -2.2, 0.8, -4, 6, 0},
    {97, "", -8, 3.5, -16, -1.4, 0.8, -4, 6, 0},
    {98, "", -4.5, 5.5, -16, -0.6, 0.8, -4, 6, 0},
    {99, "", -3, 6, -16, 0.2, 0.8, -3.5, 6, 0.5},
    {100, "", -1.5, 6, -16, 0.3, 0.1, -2, 6, 1},
};

// A number as the server writes it; the coach plays left, so y is negated.
std::string number(double value) {
  // The stream's default format gives at most six significant digits and no trailing zeros, so 52
  // stays "52". A negated zero is written as "-0", which the coach has to read as zero.
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string seeOf(GameStep const& step) {
  // The name comes with its quotes and the uniform number. Both y values change sign, position and
  // velocity alike; turning only one would make the player run against its own path.
  auto player = [](std::string const& name, double x, double y, double vx, double vy) {
    return "((p " + name + ") " + number(x) + " " + number(-y) + " " + number(vx) + " " + number(-vy) + " 0 0)";
  };
  // The goalie and the own player never move. They are in every view but get no line in the
  // expected report.
  return seeGlobal(step.time, number(step.ballX) + " " + number(-step.ballY) + " 0 0",
                   {"((p \"Opp\" 1 goalie) 50 0 0 0 0 0)", player("\"Opp\" 2", step.aX, step.aY, 0, step.aVy),
                    "((p \"Velmora\" 2) -30 -20 0 0 0 0)", player("\"Opp\" 3", step.bX, step.bY, step.bVx, 0)});
}

std::string serverParameters(bool synchronous) {
  // Takes the first match, so the recording must hold at least one server_param message.
  std::string text = recordedMessages("synch/coach.txt", "(server_param")[0];
  if (!synchronous) {
    std::size_t const at = text.find("(synch_mode 1)");
    // The 14 is the length of "(synch_mode 1)"; the replacement has the same length, and a text
    // without the entry is returned unchanged.
    if (at != std::string::npos) text.replace(at, 14, "(synch_mode 0)");
  }
  return text;
}

// The texts of the scripted game after the init reply; synchronous: with "(think)" after every see.
std::vector<std::string> gameTexts(bool synchronous) {
  // The parameters go first because they tell the coach whether the server is synchronous, before
  // any view arrives.
  std::vector<std::string> texts = {serverParameters(synchronous)};
  for (GameStep const& step : GAME) {
    // The referee's message precedes the view of its step, so the view is already counted under
    // the new play mode.
    if (!step.referee.empty()) texts.push_back("(hear " + std::to_string(step.time) + " referee " + step.referee + ")");
    texts.push_back(seeOf(step));
    if (synchronous) texts.push_back("(think)");
  }
  return texts;
}

// Its time lies after the last step, so the report of step 100 is due before the game is ended.
std::string const TIME_OVER = "(hear 101 referee time_over)";

// What the report shows for two players without data: a heading each and no sector line.
std::string bothHeadings(std::string const& heading) { return heading + "\t0\n" + heading + "\t1\n"; }

// The report of step 100 of the scripted game, worked by hand.
std::string expectedGameReport() {
  std::string report = "\n\n---------------SIM_STEP--------------------\t100\n";
  // Six play-on cycles are the steps 95 to 100; the two corner steps are left out. The ball's x
  // lies between -36 and 0 in all six, so all of them are offensive.
  report += "PLAY_ON_COUNT\t6\nOFFENSIVE_COUNT\t6\nDEFENSIVE_COUNT\t0\nGOAL_SUPPORT_COUNT\t0\n"
            "PENALTY_AREA_SUPPORT_COUNT\t0\nINITIATIVE_COUNT\t6\n";
  report += "\n\n----BASE-POS--------\n----OFFENSIVE-------\n";
  // In the report the passer "Opp" 2 is player 0 and the receiver "Opp" 3 is player 1.
  report += "PLAYER_ID_MOST_VISITED_BASE_SECTORS0\t0\n" + WITHOUT + V74 + "\t%\t50\n" + WITH + V74 + "\t%\t100\n";
  report += "PLAYER_ID_MOST_VISITED_BASE_SECTORS0\t1\n" + WITHOUT + V95 + "\t%\t100\n";
  report += "----DEFENSIVE-------\n" + bothHeadings("PLAYER_ID_MOST_VISITED_BASE_SECTORS1");
  report += "----GOAL_SUPPORT-------\n" + bothHeadings("PLAYER_ID_MOST_VISITED_BASE_SECTORS2");
  report += "----PENALTY_AREA_SUPPORT-------\n" + bothHeadings("PLAYER_ID_MOST_VISITED_BASE_SECTORS3");
  report += "----TOTAL-------\n";
  // In the total part player 1 has only its heading, unlike in the offensive part above.
  report += "PLAYER_ID_MOST_VISITED_BASE_SECTORS_TOTAL4\t0\n" + WITHOUT + V74 + "\t%\t50\n" + WITH + V74 + "\t%\t100\n";
  report += "PLAYER_ID_MOST_VISITED_BASE_SECTORS_TOTAL4\t1\n";
  report += "----CORNER_LEFT_WITH_NEGATIVE_Y_BALL-------\n";
  // During the corner A stands at (-16, -3) and B at (-4, 6), so each has a single sector and a
  // share of 100. The ball's y of -33.5 selects the corner with negative y.
  report += "PLAYER_ID_MOST_VISITED_BASE_SECTORS_STANDARDS0\t0\n" + WITHOUT + V74 + "\t%\t100\n";
  report += "PLAYER_ID_MOST_VISITED_BASE_SECTORS_STANDARDS0\t1\n" + WITHOUT + V95 + "\t%\t100\n";
  char const* const otherStandards[] = {"CORNER_LEFT_WITH_POSITIVE_Y_BALL", "CORNER_RIGHT_WITH_NEGATIVE_Y_BALL",
                                        "CORNER_RIGHT_WITH_POSITIVE_Y_BALL", "GOAL_KICK_LEFT",
                                        "GOAL_KICK_RIGHT", "CATCH_BALL_FREE_KICK_LEFT",
                                        "CATCH_BALL_FREE_KICK_RIGHT"};
  // Kind 0 was written above, so the names of kinds 1 to 7 sit one place lower in the array.
  for (int kind = 1; kind <= 7; ++kind) {
    report += std::string("----") + otherStandards[kind - 1] + "-------\n";
    report += bothHeadings("PLAYER_ID_MOST_VISITED_BASE_SECTORS_STANDARDS" + std::to_string(kind));
  }
  report += "\n\n-----PASS-----\n";
  report += "PLAYER_ID_PASS_COUNT\t0\nAnzahl Paesse\t1\nAnzahl Fehlpaesse\t0\nAnzahl erfolgreiche Paesse\t1\n";
  report += "PLAYER_ID_PASS_COUNT\t1\nAnzahl Paesse\t0\nAnzahl Fehlpaesse\t0\nAnzahl erfolgreiche Paesse\t0\n";
  report += "GlobalPassCount\t1\nGlobalMissPassCount\t0\nGlobalSuccessfullPassCount\t1\n";
  // The start sector fits the first free ball, (-12, 1) at step 96, and the end sector the ball at
  // B, (-3, 6) at step 99.
  report += "PLAYER_ID_PASS_START_SECTORS\t0\nStart-Sektor-Pass\t" + V85 + "\tHf\t1\n";
  report += "PLAYER_ID_PASS_START_SECTORS_WITH_END_SECTORS\t0\nStart-Sektor-Pass-With-End-Sectors\t" + V85 +
            "\tEndSector\t" + V95 + "\tHf\t1\n";
  report += "\n\n----WALK----------\n----OFFENSIVE-------\n";
  // Only A has a walk; B moves with the ball, which is listed under the dribbles further down.
  report += "PLAYER_ID_WALK_START_SECTORS0\t0\nStart-Sektor-Walk0\t" + V74 + "\tHf\t1\n";
  report += "PLAYER_ID_WALK_START_SECTORS_WITH_ANGLES0\t0\n";
  report += "Start-Sektor-Walk-Angles0\t" + V74 + "\tGlobalAngle\t260\tHf\t1\n";
  report += "Start-Sektor-Walk-Angles0\t" + V74 + "\tLocalAngle\t260\tHf\t1\n";
  // Play situations without a walk keep their section line but get no player headings, unlike the
  // base position part.
  report += "----DEFENSIVE-------\n----GOAL_SUPPORT-------\n----PENALTY_AREA_SUPPORT-------\n";
  report += "\n\n------DRIBBLE-------\n";
  report += "PLAYER_ID_DRIBBLE_START_SECTORS\t1\nStart-Sektor-Dribble\t" + V95 + "\tHf\t1\n";
  report += "PLAYER_ID_DRIBBLE_START_SECTORS_WITH_ANGLES\t1\nStart-Sektor-Dribble-Angles\t" + V95 +
            "\tLocalAngle\t180\tHf\t1\n";
  return report;
}

// Runs the real coach program against a fake server and compares its report file. startCoach
// answers the init message, a test then sends a scripted or recorded game, and finish ends it with
// time_over and waits for "(bye)" and exit status 0. In synchronous play the server hands out
// "(think)" and waits for "(done)", so the coach has completed a step before the next one arrives.
// All runs of a test share one directory, where the report appears as errorLog.txt.
class StatisticsReportProgramTest : public testing::Test {
protected:
  void startCoach() {
    // Every call makes a new server and a new process, so a test can run several games one after
    // the other.
    server = std::make_unique<FakeServer>();
    server->requireNul = false;
    // Must come before the process starts, since the settings carry the port this server has just
    // been given.
    writeCoachSettings(dir, server->port());
    // Running in the temporary directory makes the coach write its report there.
    coach = std::make_unique<ProcessRunner>(KIV_COACH_PATH, std::vector<std::string>{"-host", "127.0.0.1"},
                                            ProcessOptions(dir.path()));
    // The reply puts the coach on the left side, which is why seeOf negates y. A failed ASSERT
    // leaves only this function, not the test that called it.
    ASSERT_TRUE(server->run({FakeServer::Step(TextMatch::exact(COACH_INIT_TEXT), "(init l ok)", Channel::Reply,
                                              COACH_START_WAIT)}));
  }

  static FakeServer::ReplayOptions synchronousReplay() {
    return FakeServer::ReplayOptions(Channel::Reply, "(think)", TextMatch::exact("(done)"));
  }

  // The scripted game to its end; the coach must leave and exit 0.
  ProcessResult const& playGame() {
    startCoach();
    EXPECT_TRUE(server->replayTexts(gameTexts(true), synchronousReplay()));
    return finish();
  }

  ProcessResult const& finish() {
    // The end is sent outside the replay, because no "(think)" follows it and no "(done)" may be
    // awaited.
    server->send(TIME_OVER, Channel::Reply);
    EXPECT_TRUE(server->waitFor(TextMatch::exact("(bye)"), Millis(10000)));
    // The coach has to say "(bye)" first and then gets its own, longer limit to exit.
    ProcessResult const& result = coach->wait(Millis(30000));
    EXPECT_TRUE(result.exited) << result.describe();
    EXPECT_EQ(result.exitStatus, 0) << result.describe();
    return result;
  }

  // Declared first and so destroyed last, after the process and the server that were set up with
  // it.
  TempDir dir;
  std::unique_ptr<FakeServer> server;
  std::unique_ptr<ProcessRunner> coach;
};

TEST_F(StatisticsReportProgramTest, ScriptedGameWritesTheHandWorkedReport) {
  ProcessResult const& result = playGame();
  // Counted on stdout, apart from the report: the single pass is announced once, although the ball
  // is free for three steps.
  EXPECT_EQ(countOf(result.out, "erfolgreicher Pass\n"), 1u) << result.out;
  EXPECT_EQ(countOf(result.out, "Fehlpass"), 0u);
  EXPECT_EQ(countOf(result.out, "OppPlayer groesser als 52.0"), 0u);
  // Compares the whole file, so an extra line, a changed tab or a second report fails as well.
  EXPECT_EQ(dir.read("errorLog.txt"), expectedGameReport());
  EXPECT_FALSE(dir.exists("formationLog.txt"));
}

TEST_F(StatisticsReportProgramTest, SecondRunAppendsItsReport) {
  playGame();
  playGame();
  // Two equal reports in a row show that the file is opened for appending and that no counts carry
  // over from one process to the next.
  EXPECT_EQ(dir.read("errorLog.txt"), expectedGameReport() + expectedGameReport());
}

// The report is in the file as soon as the cycle is done, before the coach ends.
TEST_F(StatisticsReportProgramTest, ReportIsCompleteWhenTheCoachIsInterrupted) {
  startCoach();
  // The replay ends with the "(done)" of step 100, so the coach has finished that step when the
  // signal is sent.
  ASSERT_TRUE(server->replayTexts(gameTexts(true), synchronousReplay()));
  ASSERT_TRUE(coach->sendSignal(SIGINT));
  ProcessResult const& result = coach->wait(Millis(30000));
  // The process ends by the signal and not by a regular exit, so the report cannot owe its
  // presence to buffers flushed on leaving.
  EXPECT_TRUE(result.signaled) << result.describe();
  EXPECT_EQ(dir.read("errorLog.txt"), expectedGameReport());
}

TEST_F(StatisticsReportProgramTest, AsynchronousServerGetsNoReport) {
  startCoach();
  // Sent one after the other without waiting, since these texts hold no "(think)" that the coach
  // would answer.
  for (std::string const& text : gameTexts(false)) server->send(text, Channel::Reply);
  ProcessResult const& result = finish();
  // The file is created even though nothing is written to it; an empty text alone would not prove
  // that it exists.
  EXPECT_TRUE(dir.exists("errorLog.txt"));
  EXPECT_EQ(dir.read("errorLog.txt"), "");
  for (std::string const& text : server->receivedTexts()) EXPECT_NE(text, "(done)");
  // The pass is not announced either, so the statistics themselves stay idle and not just the
  // printing.
  EXPECT_EQ(countOf(result.out, "erfolgreicher Pass\n"), 0u);
}

TEST_F(StatisticsReportProgramTest, UnopenableReportFileIsReportedAndTheGameGoesOn) {
  // A directory under the name of the report makes opening it as a file fail.
  std::filesystem::create_directory(dir.path() + "/errorLog.txt");
  ProcessResult const& result = playGame();
  // Ends before the system's reason, whose wording is not compared.
  std::string const line = "PrintStatistics --> cannot open errorLog.txt: ";
  EXPECT_EQ(countOf(result.err, line), 1u) << result.err;
  // The complaint must be the very first text on stderr, and the count above makes sure it is not
  // repeated each cycle.
  EXPECT_EQ(result.err.rfind(line, 0), 0u) << result.err;
  EXPECT_EQ(countOf(result.out, "erfolgreicher Pass\n"), 1u);
}

// The recorded synchronous session to its "time_over": reports at 100 and 200.
TEST_F(StatisticsReportProgramTest, RecordedSessionWritesTwoReports) {
  std::vector<std::string> texts = recordedMessages("synch/coach.txt", "");
  // startCoach answers the init message itself, so the recorded reply is checked and then dropped.
  ASSERT_EQ(texts.front(), "(init l ok)");
  texts.erase(texts.begin());
  std::size_t end = 0;
  while (end < texts.size() && texts[end] != "(hear 300 referee time_over)") ++end;
  ASSERT_LT(end, texts.size());
  // Keeps the time_over message as the last text. The recording thus ends the game on its own, and
  // finish(), which would send another one, is not used.
  texts.resize(end + 1);
  startCoach();
  EXPECT_TRUE(server->replayTexts(texts, synchronousReplay()));
  EXPECT_TRUE(server->waitFor(TextMatch::exact("(bye)"), Millis(10000)));
  ProcessResult const& result = coach->wait(Millis(30000));
  EXPECT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  // Matches the end of the line for a successful pass as well as for a failed one.
  EXPECT_EQ(countOf(result.out, "Pass\n"), 0u);
  EXPECT_EQ(countOf(result.out, "OppPlayer groesser als 52.0"), 0u);

  std::string const log = dir.read("errorLog.txt");
  std::string const head = "\n\n---------------SIM_STEP--------------------\t";
  ASSERT_EQ(countOf(log, head), 2u) << log;
  // Splits the log: everything before the heading of step 200 is the report of step 100.
  std::size_t const second = log.find(head + "200\n");
  ASSERT_NE(second, std::string::npos);
  std::string const first = log.substr(0, second);
  EXPECT_EQ(first.rfind(head + "100\n", 0), 0u);
  EXPECT_NE(first.find("PLAY_ON_COUNT\t1\nOFFENSIVE_COUNT\t0\nDEFENSIVE_COUNT\t1\nGOAL_SUPPORT_COUNT\t0\n"
                       "PENALTY_AREA_SUPPORT_COUNT\t0\nINITIATIVE_COUNT\t0\n"),
            std::string::npos)
      << first;
  // The only opponent listed stands in one sector all the time, so its share is 100 and no line
  // with neighbours follows.
  std::string const standing = WITHOUT + V87 + "\t%\t100\n";
  EXPECT_NE(first.find("----DEFENSIVE-------\nPLAYER_ID_MOST_VISITED_BASE_SECTORS1\t0\n" + standing +
                       "----GOAL_SUPPORT-------\n"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("----TOTAL-------\nPLAYER_ID_MOST_VISITED_BASE_SECTORS_TOTAL4\t0\n" + standing +
                       "----CORNER_LEFT_WITH_NEGATIVE_Y_BALL-------\n"),
            std::string::npos)
      << first;
  // One line in the defensive part and one in the total, so none of the other parts may name a
  // sector.
  EXPECT_EQ(countOf(first, "Sektor (hoechste"), 2u);
  EXPECT_NE(first.find("----OFFENSIVE-------\nPLAYER_ID_MOST_VISITED_BASE_SECTORS0\t0\n----DEFENSIVE"),
            std::string::npos);
  for (int kind = 0; kind <= 7; ++kind) {
    // Each standard situation still prints its heading for player 0, with no data below it.
    EXPECT_EQ(countOf(first, "PLAYER_ID_MOST_VISITED_BASE_SECTORS_STANDARDS" + std::to_string(kind) + "\t0\n"), 1u);
  }
  EXPECT_NE(first.find("\n\n-----PASS-----\nPLAYER_ID_PASS_COUNT\t0\nAnzahl Paesse\t0\nAnzahl Fehlpaesse\t0\n"
                       "Anzahl erfolgreiche Paesse\t0\nGlobalPassCount\t0\nGlobalMissPassCount\t0\n"
                       "GlobalSuccessfullPassCount\t0\n\n\n----WALK----------\n----OFFENSIVE-------\n"
                       "----DEFENSIVE-------\n----GOAL_SUPPORT-------\n----PENALTY_AREA_SUPPORT-------\n"
                       "\n\n------DRIBBLE-------\n"),
            std::string::npos)
      << first;
  // The text is 23 characters long; comparing the tail shows that nothing follows the empty
  // dribble part.
  EXPECT_EQ(first.substr(first.size() - 23), "\n\n------DRIBBLE-------\n");
  std::string const last = log.substr(second);
  // The counts run on between reports: one play-on cycle at step 100 and 100 more up to step 200
  // give 101.
  EXPECT_NE(last.find("PLAY_ON_COUNT\t101\nOFFENSIVE_COUNT\t0\nDEFENSIVE_COUNT\t101\n"), std::string::npos) << last;
}

}  // namespace
