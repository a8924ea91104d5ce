// Whole matches against the real simulation server: the team against itself,
// each side started by scripts/start-team.sh. Skipped, with one line, where no
// server is installed.
#include "support/CycleCpuSampler.h"
#include "tests/realserver/ErrorLineTally.h"
#include "tests/realserver/ModelErrorLog.h"
#include "tests/realserver/RealMatch.h"
#include "support/RealServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Error lines that a real match prints for real events, not for faults of the team.
struct ExpectedKind {
  // Compared as a whole with the kinds of the tally, so every character counts; N stands where a
  // printed line carries a number.
  std::string kind;
  std::string reason;
};

// Both statics are built on the first call and live until the program ends, so the returned
// reference stays valid. The prefix has to come before the list that is put together from it: lost
// + "(turn N) )" ends in "message: (turn N) )".
std::vector<ExpectedKind> const& expectedKinds() {
  static std::string const lost = "EE: player(N) function(updateWithAction) : Action was lost ( Action for simStep N message: ";
  static std::vector<ExpectedKind> const kinds{
      {"EE: player(N) function(getEnumFromString) : TIME_UP has no corresponding type in PlayMode::thePlayModeMap",
       "the referee calls time_up at the end of the match; it is no play mode (time_over follows)"},
      {"EE: player(N) function(processHearMessage) : ignoring UNDEF_PLAY_MODE!",
       "the same time_up call, ignored by the hear dispatch"},
      {"EE: player(N) function(integrateBodyInfo) : inconsistent collision info",
       "the server reports a collision with a ball the player does not believe near (a goalie kicking out the "
       "ball it held, a ball behind the player); the model keeps its ball rather than guess"},
      {"Sensors --> Receipt for synch_see -> OK", "the server confirms the synch_see request of every player"},
      {"EE: player(N) function(parseSensoryData) : Die folgende error-message wurde empfangen."
       "(error only_init_allowed_on_init_port)",
       "on a loaded machine the init is sent again after 100 ms before the server's reply came; the server "
       "answers the second one so"},
      {"EE: player(N) function(modelOfSelf) : Facedir == UNDEF_DOUBLE --> use simulated Facedir = N",
       "a see without any field line: the goalie on its goal line (where the goalie position puts it) looking "
       "along it, or a player at the field's edge looking out; the simulated face is kept"},
      {lost + "(kick N N) )",
       "the seen ball lay a few centimetres inside the kickable area, the true one just outside: the server refused"},
      {lost + "(catch N) )", "the server carried out no catch (a failed catch is not counted)"},
      {"EE: player(N) function(updateWithAction) : Catch was not successfull!",
       "the same refused catch seen by the goalie's own model: the ball the server had left the catchable area"},
      {"EE: player(N) function(catchBall) : Goalie is not in Penalty-Area! Goalie pos = cartesian: (N, N) polar: "
       "(N, N°)",
       "the goalie's own position, seen near its goal with few landmarks, is off by up to 3 m: the catch at a ball "
       "inside the area, which the server grants, is simulated from a goalie just outside it"},
      {lost + "(move N N) )",
       "the server repeats the cycle in which a player's timer starts; the move is carried out a cycle later"},
      {lost + "(turn N) )", "the second body command of that repeated start-up cycle, refused by the server"},
      {lost + "(turn_neck N) )", "the second neck turn of that repeated start-up cycle, refused by the server"},
  };
  return kinds;
}

// Whole-string equality, no prefix match: a lost command that is not listed, such as a dash, is
// refused here and can pass only through isLostCommand.
bool isExpected(std::string const& kind) {
  for (ExpectedKind const& expected : expectedKinds()) {
    if (expected.kind == kind) return true;
  }
  return false;
}

// When the server passed a late player over, the late answer and the next one
// meet in one cycle and the server carries out only one of them.
bool isLostCommand(std::string const& kind) {
  // With position 0, rfind can match only at the very start, which makes this a prefix test that
  // accepts any command after the prefix.
  return kind.rfind("EE: player(N) function(updateWithAction) : Action was lost", 0) == 0;
}

// A file that cannot be opened gives an empty string; the world model test then finds no table in
// it and reports the path.
std::string fileText(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rounds for the printed figures: fixed(0.1236, 3) gives "0.124". snprintf never writes past the
// 64 bytes, so a huge value is cut short.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The tests share only the server program. Each one plays its own match and hands it to the static
// helpers, which read the finished match and keep nothing between calls.
class RealServerMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Declares where for the next line. A skip raised in SetUp keeps the test body from running.
    KIV_LOCATE_REAL_SERVER(where);
    program = where.program;
  }

  // The match ran from kick-off to time_over with all 22 players, each on its
  // side, and every player ended with status 0 after it.
  static void expectWholeMatchPlayed(RealMatch const& match) {
    ServerCommandLog const& log = match.log();
    // ASSERT leaves only this function, which must return void for it; the calling test goes on
    // with its own checks after a failure here.
    ASSERT_TRUE(log.kickOff().has_value()) << "no kick-off in the server's log\n" << match.server().describe();
    ASSERT_TRUE(log.timeOver().has_value()) << "no time_over in the server's log\n" << match.server().describe();
    for (RealMatch::Side const* side : {&match.left(), &match.right()}) {
      EXPECT_TRUE(side->script.exited && side->script.exitStatus == 0) << side->team << ": " << side->script.describe();
      EXPECT_EQ(side->script.err, "") << side->team << ": the script's own error output";
      // Checked before the loop, because a short list would otherwise pass with fewer players
      // examined. A wrong count on the left also ends the function before the right side is looked
      // at.
      ASSERT_EQ(side->players.size(), 11u);
      for (TeamRun::Player const& player : side->players) {
        std::string const name = side->team + " player-" + std::to_string(player.slot);
        EXPECT_EQ(player.side, side->side) << name << " entered the field as " << player.side;
        // All three are needed: status is an exit code only when exited is true, and the message
        // presents it as a signal number otherwise.
        EXPECT_TRUE(player.ended && player.exited && player.status == 0)
            << name << " (pid " << player.pid << ") ended " << (player.ended ? "" : "not at all ")
            << (player.exited ? "with status " : "by signal ") << player.status << "\n"
            << player.errors.substr(0, 4000);
      }
    }
  }

  // Per player: cycles from kick-off to time_over without any command besides
  // (done), and cycles with two body commands.
  static std::map<std::string, ServerCommandLog::PlayerFaults> faultsOfPlayers(RealMatch const& match) {
    std::map<std::string, ServerCommandLog::PlayerFaults> faults;
    for (RealMatch::Side const* side : {&match.left(), &match.right()}) {
      for (TeamRun::Player const& player : side->players) {
        // Builds the client name under which the log is asked, for example "Velmora_7". It takes
        // the uniform number, not the start slot, since the two are separate fields of a player.
        std::string const client = side->team + "_" + std::to_string(player.uniformNumber);
        faults[client] = match.log().faultsOf(client);
      }
    }
    return faults;
  }

  static void printFaults(std::map<std::string, ServerCommandLog::PlayerFaults> const& faults, std::size_t cycles) {
    std::cout << "cycles without a command / with two body commands / passed over by the server, of " << cycles
              << ":\n";
    // The map orders names as text, so "Rival_10" and "Rival_11" are printed before "Rival_2".
    for (auto const& player : faults) {
      std::cout << "  " << player.first << ": " << player.second.silent.size() << " / "
                << player.second.twoBodyCommands.size() << " / " << player.second.passedOver.size() << "\n";
    }
  }

  // Both teams go into one tally with the team name beside each player's output, so a kind can be
  // described per team and still be totalled over the match.
  static ErrorLineTally errorLines(RealMatch const& match) {
    ErrorLineTally tally;
    for (RealMatch::Side const* side : {&match.left(), &match.right()}) {
      for (TeamRun::Player const& player : side->players) tally.add(player.errors, side->team);
    }
    return tally;
  }

  static void printScore(RealMatch const& match) {
    ServerCommandLog const& log = match.log();
    std::cout << "score: " << match.left().team << " " << log.goals('l') << " - " << log.goals('r') << " "
              << match.right().team << " (" << log.gameSteps().size() << " cycles from kick-off to time_over)\n";
  }

  static void printCpu(RealMatch const& match) {
    std::cout << "CPU time per cycle (ms; mean, 99th percentile; whole life in s):\n";
    for (RealMatch::Side const* side : {&match.left(), &match.right()}) {
      for (TeamRun::Player const& player : side->players) {
        // Has to match the keys RealMatch::play makes by cutting the match folder off the run
        // folder: side 'l' and slot 3 give "left/player-3". The uniform number would find the
        // wrong entry wherever it differs from the slot.
        std::string const key = std::string(side->side == 'l' ? "left" : "right") + "/player-" +
                                std::to_string(player.slot);
        auto const found = match.cpu().find(key);
        std::vector<double> const none;
        // Both branches are const vectors that outlive the printing below, so the reference binds
        // without a copy. A player without samples is shown with 0 cycles.
        std::vector<double> const& cycles = found == match.cpu().end() ? none : found->second.cycleMillis;
        // The mean and percentile come from the sampler, the total from the player's own record,
        // so the total does not depend on the samples.
        std::cout << "  " << side->team << " " << player.uniformNumber << (player.slot == 1 ? " (goalie)" : "")
                  << ": mean " << fixed(CycleCpuSampler::mean(cycles), 3) << "  p99 "
                  << fixed(CycleCpuSampler::percentile99(cycles), 3) << "  over " << cycles.size()
                  << " cycles; total " << fixed(player.cpuSeconds, 2) << "\n";
      }
    }
  }

  std::string program;
};

// Check 1: 3000 cycles in synchronous mode.
TEST_F(RealServerMatch, SynchronousMatchOfThreeThousandCycles) {
  // Synchronous mode, 3000 cycles, no extra server options, an empty player.conf for the left
  // team, and CPU sampling on, which printCpu needs for its per-cycle figures.
  RealMatch::Setup setup{{true, 3000, {}}, "", true};
  RealMatch match(program, setup);
  // Nothing below makes sense for a match that failed to start or end, so the test stops here with
  // the reason.
  ASSERT_TRUE(match.play(std::chrono::minutes(15))) << match.problem() << "\n" << match.server().describe();
  printScore(match);
  expectWholeMatchPlayed(match);
  // Comparing with an empty list rather than checking its size makes a failure print the missing
  // cycles themselves.
  EXPECT_EQ(match.log().missingCycles(), std::vector<int>{}) << "cycles in which no client sent anything";
  std::map<std::string, ServerCommandLog::PlayerFaults> const faults = faultsOfPlayers(match);
  printFaults(faults, match.log().gameSteps().size());
  // Holds for the whole match: one player passed over once is enough to excuse lost commands of
  // both teams. The loop must therefore finish before the error lines are judged.
  bool passedOver = false;
  for (auto const& player : faults) {
    ServerCommandLog::PlayerFaults const& playerFaults = player.second;
    passedOver = passedOver || !playerFaults.passedOver.empty();
    EXPECT_EQ(playerFaults.silent.size(), 0u)
        << player.first << " sent nothing in " << playerFaults.silent.size() << " cycles, the first "
        << (playerFaults.silent.empty() ? 0 : playerFaults.silent.front().cycle);
    EXPECT_EQ(playerFaults.twoBodyCommands.size(), 0u)
        << player.first << " sent two body commands in " << playerFaults.twoBodyCommands.size()
        << " cycles, the first " << (playerFaults.twoBodyCommands.empty() ? 0 : playerFaults.twoBodyCommands.front().cycle);
  }

  ErrorLineTally const tally = errorLines(match);
  std::cout << "error lines per kind (" << match.left().team << ", " << match.right().team << "):\n"
            << tally.describe();
  // Judges kinds, not amounts: an expected kind may occur any number of times, while a single line
  // of another kind fails the test.
  for (auto const& kind : tally.counts()) {
    EXPECT_TRUE(isExpected(kind.first) || (passedOver && isLostCommand(kind.first)))
        << tally.total(kind.first) << " lines of an unexpected kind: " << kind.first;
  }
  printCpu(match);
}

// Check 2: 300 cycles in real time (100 ms cycles), the asynchronous timer
// against the clock.
TEST_F(RealServerMatch, RealTimeMatchOfThreeHundredCycles) {
  // 300 cycles of 100 ms take about 30 seconds of play; the rest of the five minutes below is room
  // for starting and ending the processes.
  RealMatch::Setup setup{{false, 300, {}}, "", false};
  RealMatch match(program, setup);
  ASSERT_TRUE(match.play(std::chrono::minutes(5))) << match.problem() << "\n" << match.server().describe();
  printScore(match);
  expectWholeMatchPlayed(match);
  // In real time a loaded machine makes players miss cycles: the counts are
  // figures. A timer that misses half of them, though, does not keep time at all.
  std::size_t const cycles = match.log().gameSteps().size();
  std::map<std::string, ServerCommandLog::PlayerFaults> const faults = faultsOfPlayers(match);
  printFaults(faults, cycles);
  for (auto const& player : faults) {
    // Doubling the count avoids the rounding of an integer half: of 300 cycles, 149 silent ones
    // pass and 150 fail. With no cycles at all, 0 < 0 fails as well.
    EXPECT_LT(2 * player.second.silent.size(), cycles) << player.first << " sent nothing in most cycles";
    EXPECT_LT(2 * player.second.twoBodyCommands.size(), cycles) << player.first << " sent two body commands in most cycles";
  }
  // The kinds are only printed here; unlike in the synchronous match, an unexpected one does not
  // fail the test.
  std::cout << "error lines per kind (" << match.left().team << ", " << match.right().team << "):\n"
            << errorLines(match).describe();
}

// Check 3: the world model against the server's full state. The left players
// receive it as ground truth for their error tables; their belief still comes
// from what they see (with useFullState the full state would replace the
// belief, and the tables would compare the truth with itself).
TEST_F(RealServerMatch, WorldModelErrorsAgainstFullState) {
  // Full state is switched on for the left side alone, so only the left players' files are read
  // below.
  RealMatch::Setup setup{{true, 1000, {"server::fullstate_l=true"}}, "", false};
  RealMatch match(program, setup);
  ASSERT_TRUE(match.play(std::chrono::minutes(8))) << match.problem() << "\n" << match.server().describe();
  printScore(match);

  // Sums and counts run over all left players together, so the means are per row: a player with
  // more usable rows weighs more.
  double selfSum = 0.0;
  double ballSum = 0.0;
  int selfCount = 0;
  int ballCount = 0;
  int undefined = 0;
  int tables = 0;
  for (TeamRun::Player const& player : match.left().players) {
    // The tables number the left team's players after eleven others: uniform number 1 is looked up
    // as id 12, and 11 as id 22.
    int const ownId = player.uniformNumber + 11;
    // The file lies in the match's temporary folder, so match must still exist while it is read.
    std::string const file = match.folder() + "/left/modelErrors_" + match.left().team + "_" +
                             std::to_string(player.uniformNumber) + ".txt";
    ModelErrorLog const log = ModelErrorLog::parse(fileText(file));
    // EXPECT rather than ASSERT, so one missing file is reported and the remaining players still
    // count.
    EXPECT_FALSE(log.tables().empty()) << "no error table in " << file;
    for (ModelErrorLog::Table const& table : log.tables()) {
      // Counted before the play mode is checked, so the printed number of tables includes those
      // that add no row to the means.
      ++tables;
      if (match.log().playModeAt(table.simstep) != "play_on") continue;
      auto const self = table.players.find(ownId);
      // The row and its cell are both checked first, because readCells leaves out cells without a
      // number and at() would throw on them.
      if (self != table.players.end() && self->second.count('b') != 0) {
        double const error = self->second.at('b');
        EXPECT_FALSE(std::isnan(error)) << "self-position error NaN in cycle " << table.simstep << ", " << file;
        // The value written for undefined is the largest double; two of them would overflow the
        // sum to infinity. NaN is not caught here, since it compares false, and would carry
        // through into the mean.
        if (ModelErrorLog::isUndefined(error)) {
          ++undefined;
        } else {
          selfSum += error;
          ++selfCount;
        }
      }
      if (table.ball.count('j') != 0 && table.ball.count('k') != 0) {
        // Joins the x and y errors into one distance: 3 and 4 give 5. An undefined part makes it
        // huge or infinite but not NaN, so the check below stays quiet and the parts are tested
        // afterwards.
        double const error = std::hypot(table.ball.at('j'), table.ball.at('k'));
        EXPECT_FALSE(std::isnan(error)) << "ball-position error NaN in cycle " << table.simstep << ", " << file;
        if (ModelErrorLog::isUndefined(table.ball.at('j')) || ModelErrorLog::isUndefined(table.ball.at('k'))) {
          ++undefined;
        } else {
          ballSum += error;
          ++ballCount;
        }
      }
    }
  }
  // Without rows the mean becomes 0.0, which would pass the upper limit below; the checks that
  // both counts are above zero rule that out.
  double const selfMean = selfCount > 0 ? selfSum / selfCount : 0.0;
  double const ballMean = ballCount > 0 ? ballSum / ballCount : 0.0;
  std::cout << "model errors in play_on over " << tables << " tables of " << match.left().team
            << ": self position " << fixed(selfMean, 3) << " m (" << selfCount << " rows), ball position "
            << fixed(ballMean, 3) << " m (" << ballCount << " rows), undefined " << undefined << "\n";
  EXPECT_GT(selfCount, 0);
  EXPECT_GT(ballCount, 0);
  // A limit in metres on the average, not on single rows, so brief large errors are tolerated. A
  // NaN mean fails too, because it is not less than anything.
  EXPECT_LT(selfMean, 5.0);
  EXPECT_LT(ballMean, 5.0);
}

}  // namespace
