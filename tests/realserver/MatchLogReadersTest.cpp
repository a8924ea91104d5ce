// The readers the real-server tests judge a match with: the server's command
// log, the error-line kinds, the world model's error tables and the CPU figures.
// They need no server.
#include "support/CycleCpuSampler.h"
#include "tests/realserver/ErrorLineTally.h"
#include "tests/realserver/ModelErrorLog.h"
#include "tests/realserver/ServerCommandLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Step = ServerCommandLog::Step;

std::string const LOG =
    "0,10\tRecv A_1: (init A (version 12)(goalie))\n"
    "0,11\tRecv A_1: (move -50 0)\n"
    "0,11\tRecv B_1: (move -50 0)\n"
    "0,12\t(referee kick_off_l)\n"
    "0,12\tRecv A_1: (turn 10)\n"
    "0,12\tRecv A_1: (done)\n"
    "0,12\tRecv B_1: (dash 50)\n"
    "1,0\tRecv A_1: (dash 100)(turn 5)\n"
    "1,0\tRecv A_1: (done)\n"
    "1,0\tRecv B_1: (say \"a (dash) b\")\n"
    "1,0\t(referee goal_l_1)\n"
    "1,1\tRecv A_1: (done)\n"
    "1,1\tRecv B_1: (kick 10 0)\n"
    "1,2\t(referee kick_off_r)\n"
    "2,0\tRecv A_1: (catch 10)\n"
    "2,0\tRecv B_1: (tackle 0)\n"
    "2,0\tRecv B_1: (turn_neck 10)\n"
    "4,0\tRecv A_1: (dash 1)\n"
    "4,0\tRecv B_1: (dash 1)\n"
    "4,0\t(referee goal_r_1)\n"
    "4,0\t(referee goal_r_2)\n"
    "5,0\t(referee time_over)\n"
    "5,0\tRecv A_1: (bye)\n"
    "garbage line\n"
    "7\tRecv A_1: (dash 1)\n";

TEST(ServerCommandLog, StepsRunFromKickOffToTimeOverAndSkipRefereeOnlyStamps) {
  ServerCommandLog const log = ServerCommandLog::parse(LOG);
  ASSERT_TRUE(log.kickOff().has_value());
  EXPECT_EQ(*log.kickOff(), (Step{0, 12}));
  ASSERT_TRUE(log.timeOver().has_value());
  EXPECT_EQ(*log.timeOver(), (Step{5, 0}));
  // (1,2) holds only a referee call; (5,0) is time_over itself.
  std::vector<Step> const expected{{0, 12}, {1, 0}, {1, 1}, {2, 0}, {4, 0}};
  EXPECT_EQ(log.gameSteps(), expected);
  EXPECT_EQ(log.missingCycles(), std::vector<int>{3});
  EXPECT_EQ(log.clients(), (std::vector<std::string>{"A_1", "B_1"}));
  EXPECT_EQ(log.goals('l'), 1);
  EXPECT_EQ(log.goals('r'), 2);
}

TEST(ServerCommandLog, FaultsAreSilentStepsAndStepsWithTwoBodyCommands) {
  ServerCommandLog const log = ServerCommandLog::parse(LOG);
  ServerCommandLog::PlayerFaults const a = log.faultsOf("A_1");
  // (1,1): only (done). (1,0): dash and turn in one datagram.
  EXPECT_EQ(a.silent, (std::vector<Step>{{1, 1}}));
  EXPECT_EQ(a.twoBodyCommands, (std::vector<Step>{{1, 0}}));
  ServerCommandLog::PlayerFaults const b = log.faultsOf("B_1");
  // A say that quotes a command is no body command.
  EXPECT_EQ(b.silent, std::vector<Step>{});
  EXPECT_EQ(b.twoBodyCommands, std::vector<Step>{});
  EXPECT_EQ(log.faultsOf("C_1").silent.size(), log.gameSteps().size());
}

// A late player: the server stepped past it in (2,0), and its answer to (2,0)
// came with its answer to (3,0): that is the server's doing, not a fault.
TEST(ServerCommandLog, StepsThePlayerWasPassedOverInAreNoFaults) {
  std::string const log =
      "1,0\t(referee kick_off_l)\n"
      "1,0\tRecv A_1: (dash 10)\n"
      "1,0\tRecv A_1: (done)\n"
      "2,0\tRecv B_1: (done)\n"
      "3,0\tRecv A_1: (dash 20)\n"
      "3,0\tRecv A_1: (done)\n"
      "3,0\tRecv A_1: (turn 5)\n"
      "3,0\tRecv A_1: (done)\n"
      "4,0\tRecv A_1: (done)\n"
      "5,0\tRecv A_1: (kick 10 0)(dash 5)\n"
      "5,0\tRecv A_1: (done)\n"
      "5,0\tRecv A_1: (done)\n"
      "6,0\t(referee time_over)\n";
  ServerCommandLog::PlayerFaults const a = ServerCommandLog::parse(log).faultsOf("A_1");
  EXPECT_EQ(a.passedOver, (std::vector<Step>{{2, 0}}));
  // (4,0) holds only (done); (5,0) holds two dones without a step passed over
  // before it, so its two body commands stay a fault.
  EXPECT_EQ(a.silent, (std::vector<Step>{{4, 0}}));
  EXPECT_EQ(a.twoBodyCommands, (std::vector<Step>{{5, 0}}));
}

// Passed over in the last step before the kick-off: its late answer and the
// kick-off's meet in the first step of the game, one body command each.
TEST(ServerCommandLog, ALateAnswerFromBeforeTheKickOffIsNoFault) {
  std::string const log =
      "0,10\tRecv A_1: (move -10 0)\n"
      "0,10\tRecv A_1: (done)\n"
      "0,11\tRecv B_1: (done)\n"
      "0,12\t(referee kick_off_l)\n"
      "0,12\tRecv A_1: (move -20 0)\n"
      "0,12\tRecv A_1: (done)\n"
      "0,12\tRecv A_1: (turn 5)\n"
      "0,12\tRecv A_1: (done)\n"
      "1,0\tRecv A_1: (dash 10)\n"
      "1,0\tRecv A_1: (done)\n"
      "2,0\tRecv A_1: (dash 10)(turn 5)\n"
      "2,0\tRecv A_1: (done)\n"
      "2,0\tRecv A_1: (done)\n"
      "3,0\t(referee time_over)\n";
  ServerCommandLog::PlayerFaults const a = ServerCommandLog::parse(log).faultsOf("A_1");
  EXPECT_EQ(a.silent, std::vector<Step>{});
  // Caught up at the kick-off: two body commands later are a fault again.
  EXPECT_EQ(a.twoBodyCommands, (std::vector<Step>{{2, 0}}));
}

// The late player's answers as a loaded machine gives them: the server went
// on without its (done) (twice in a row, or with the body command already in),
// and the player answered only the newest of the thinks that had queued up,
// so no step holds two dones. Steps after the last (done) of a player that
// stopped answering stay silent.
TEST(ServerCommandLog, StepsWithoutTheLateAnswerAreNoFaults) {
  std::string const log =
      "1,0\t(referee kick_off_l)\n"
      "1,0\tRecv A_1: (dash 10)\n"
      "1,0\tRecv A_1: (done)\n"
      "1,0\tRecv B_1: (dash 10)\n"
      "1,0\tRecv B_1: (done)\n"
      "2,0\tRecv B_1: (done)\n"
      "3,0\tRecv B_1: (done)\n"
      "4,0\tRecv A_1: (turn 5)\n"
      "4,0\tRecv A_1: (done)\n"
      "5,0\tRecv A_1: (dash 10)\n"
      "6,0\tRecv A_1: (done)\n"
      "6,0\tRecv A_1: (turn 5)\n"
      "6,0\tRecv A_1: (done)\n"
      "7,0\tRecv A_1: (done)\n"
      "8,0\tRecv A_1: (dash 10)\n"
      "8,0\tRecv A_1: (done)\n"
      "9,0\t(referee time_over)\n";
  ServerCommandLog const parsed = ServerCommandLog::parse(log);
  ServerCommandLog::PlayerFaults const a = parsed.faultsOf("A_1");
  EXPECT_EQ(a.passedOver, (std::vector<Step>{{2, 0}, {3, 0}, {5, 0}}));
  // (7,0) holds only (done) with the player caught up: a fault.
  EXPECT_EQ(a.silent, (std::vector<Step>{{7, 0}}));
  EXPECT_EQ(a.twoBodyCommands, std::vector<Step>{});
  ServerCommandLog::PlayerFaults const b = parsed.faultsOf("B_1");
  EXPECT_EQ(b.passedOver, std::vector<Step>{});
  EXPECT_EQ(b.silent, (std::vector<Step>{{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}));
}

TEST(ServerCommandLog, CommandsOfADatagram) {
  struct Case {
    std::string datagram;
    std::vector<std::string> commands;
  };
  std::vector<Case> const cases{
      {"(dash 100)", {"(dash 100)"}},
      {"(dash 100)(turn 5)", {"(dash 100)", "(turn 5)"}},
      {"(say \"(x)\") (done)", {"(say \"(x)\")", "(done)"}},
      {"(change_view wide high)", {"(change_view wide high)"}},
      {"(ear (on our complete))", {"(ear (on our complete))"}},
      {"(dash 100", {}},
      {")) (turn 1)", {"(turn 1)"}},
      {"", {}},
  };
  for (Case const& c : cases) EXPECT_EQ(ServerCommandLog::commandsOf(c.datagram), c.commands) << c.datagram;
  for (std::string const body : {"(dash 1)", "(turn 1)", "(kick 1 2)", "(tackle 1)", "(catch 1)", "(move 1 2)"})
    EXPECT_TRUE(ServerCommandLog::isBodyCommand(body)) << body;
  for (std::string const other : {"(turn_neck 1)", "(say \"x\")", "(done)", "(dashed)", "(change_view wide high)"})
    EXPECT_FALSE(ServerCommandLog::isBodyCommand(other)) << other;
}

TEST(ServerCommandLog, PlayModeOfACycleIsTheLastCallAtOrBeforeIt) {
  ServerCommandLog const log = ServerCommandLog::parse(
      "0,5\t(referee kick_off_l)\n0,5\t(referee play_on)\n10,0\t(referee goalie_catch_ball_l)\n"
      "10,0\t(referee free_kick_l)\n12,0\t(referee play_on)\n");
  EXPECT_EQ(log.playModeAt(0), "play_on");
  EXPECT_EQ(log.playModeAt(9), "play_on");
  EXPECT_EQ(log.playModeAt(10), "free_kick_l");
  EXPECT_EQ(log.playModeAt(11), "free_kick_l");
  EXPECT_EQ(log.playModeAt(12), "play_on");
  EXPECT_EQ(ServerCommandLog::parse("").playModeAt(3), "before_kick_off");
}

TEST(ErrorLineTally, KindsTakeTheNumbersOut) {
  struct Case {
    std::string line;
    std::string kind;
  };
  std::vector<Case> const cases{
      {"EE: player(7) function(kick) : Kick not possible !!! Player-Ball Dist = 1.56707",
       "EE: player(N) function(kick) : Kick not possible !!! Player-Ball Dist = N"},
      {"EE: player(10) function(updateWithAction) : Action was lost ( Action for simStep 171 message: (catch -171.365) )",
       "EE: player(N) function(updateWithAction) : Action was lost ( Action for simStep N message: (catch N) )"},
      {"pos = cartesian: (-5.2, 3e-05) polar: (5.2, 359.99°)", "pos = cartesian: (N, N) polar: (N, N°)"},
      {"EE: player(3) function(getEnumFromString) : TIME_UP has no corresponding type",
       "EE: player(N) function(getEnumFromString) : TIME_UP has no corresponding type"},
      {"player2 and x-1 and ab12c", "player2 and x-N and ab12c"},
      {"value nan and inf", "value nan and inf"},
      {"", ""},
  };
  for (Case const& c : cases) EXPECT_EQ(ErrorLineTally::kindOf(c.line), c.kind) << c.line;
}

TEST(ErrorLineTally, CountsPerKindAndGroupWithoutContinuationLines) {
  ErrorLineTally tally;
  tally.add("EE: player(1) function(f) : a 1\n  continued 2\n\tcontinued\nEE: player(2) function(f) : a 3\n", "left");
  tally.add("EE: player(4) function(f) : a 5\nother line\n\n", "right");
  EXPECT_EQ(tally.total("EE: player(N) function(f) : a N"), 3);
  EXPECT_EQ(tally.counts().at("EE: player(N) function(f) : a N").at("left"), 2);
  EXPECT_EQ(tally.counts().at("EE: player(N) function(f) : a N").at("right"), 1);
  EXPECT_EQ(tally.total("other line"), 1);
  EXPECT_EQ(tally.counts().size(), 2u);
}

TEST(ModelErrorLog, ReadsTablesCellsAndMismatches) {
  std::string const text =
      "EE Simstep mismatch\n"
      "Takt\t0\nSimstep\t57\n\tBallDist\tDist\t\tPosX\t\tPosY\t\tfDir\t\tbDir\t\tvelAng\t\tvellen\n"
      "ID:13\ta  2.5000\tb  0.2500\tc  0.1000\td  0.2000\tf  3.0000\tg  4.0000\th  5.0000\ti  0.0100\n"
      "ID:2\ta 10.0000\tb 12.0000\tc179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.0000\td     nan\tf  0.0000\tg  0.0000\th  0.0000\ti  0.0000\n"
      "\n\tBPosX\t\tBPosY\t\tBVelAng\t\tBVelLen\t\tOSOUR\t\tOSOPP\n"
      "\t\tj  0.3000\tk  0.4000\tl  1.0000\tm  0.0500\tn  0.0000\to  1.5000\n\n"
      "Takt\t1\nSimstep\t58\n";
  ModelErrorLog const log = ModelErrorLog::parse(text);
  EXPECT_EQ(log.mismatches(), 1);
  ASSERT_EQ(log.tables().size(), 2u);
  ModelErrorLog::Table const& first = log.tables()[0];
  EXPECT_EQ(first.simstep, 57);
  ASSERT_EQ(first.players.size(), 2u);
  EXPECT_DOUBLE_EQ(first.players.at(13).at('b'), 0.25);
  EXPECT_DOUBLE_EQ(first.players.at(13).at('i'), 0.01);
  EXPECT_TRUE(ModelErrorLog::isUndefined(first.players.at(2).at('c')));
  EXPECT_TRUE(std::isnan(first.players.at(2).at('d')));
  EXPECT_DOUBLE_EQ(first.ball.at('j'), 0.3);
  EXPECT_DOUBLE_EQ(first.ball.at('k'), 0.4);
  EXPECT_DOUBLE_EQ(first.ball.at('o'), 1.5);
  EXPECT_EQ(log.tables()[1].simstep, 58);
  EXPECT_TRUE(log.tables()[1].players.empty());
}

TEST(CycleCpuSampler, MeanAndNearestRankPercentile) {
  std::vector<double> hundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  EXPECT_DOUBLE_EQ(CycleCpuSampler::mean(hundred), 50.5);
  EXPECT_DOUBLE_EQ(CycleCpuSampler::percentile99(hundred), 99.0);
  EXPECT_DOUBLE_EQ(CycleCpuSampler::percentile99({3.0, 1.0, 2.0}), 3.0);
  EXPECT_DOUBLE_EQ(CycleCpuSampler::percentile99({}), 0.0);
  EXPECT_DOUBLE_EQ(CycleCpuSampler::mean({}), 0.0);
}

}  // namespace
