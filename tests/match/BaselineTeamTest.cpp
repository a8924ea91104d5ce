// The baseline team (the behaviour files and formation the team started
// from, kept in tests/fixtures) is our player with BEHAVIOR_DIR and
// FORMATION_DIR pointing there.
#include "support/FakeServer.h"
#include "support/ProcessRunner.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"
#include "support/player/MatchServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Seat {
  int number;
  std::string file;
};

}  // namespace

// One player for each of the four files reads it without an error line.
TEST(BaselineTeam, EachFileIsReadByAStartedPlayerWithoutAnErrorLine) {
  TeamDataDir const baseline("tests/fixtures/baseline-behavior", "tests/fixtures/baseline-formations");
  TempDir work;
  work.write("player.conf", "");
  FakeServer server;
  MatchServer match(server);
  std::vector<Seat> const seats{{1, "goalie.xml"}, {2, "defender.xml"}, {6, "midfielder.xml"}, {10, "forward.xml"}};

  std::vector<std::unique_ptr<ProcessRunner>> players;
  for (std::size_t i = 0; i < seats.size(); ++i) {
    std::vector<std::string> arguments{"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-t", "Baseline",
                                       "-f", "default.xml"};
    if (i == 0) arguments.push_back("-g");
    players.push_back(
        std::make_unique<ProcessRunner>(KIV_PLAYER_PATH, arguments, ProcessOptions(work.path(), baseline.environment())));
    // One at a time, so that the seats go in this order.
    auto const seat = [&seats, i](std::string const&) { return std::make_pair('l', seats[i].number); };
    ASSERT_TRUE(match.admit(i + 1, seat, "before_kick_off", std::chrono::seconds(60), true));
  }
  ASSERT_TRUE(match.awaitTimers(std::chrono::seconds(120)));
  for (std::size_t i = 0; i < seats.size(); ++i) {
    SCOPED_TRACE(seats[i].file);
    ProcessRunner& player = *players[i];
    EXPECT_TRUE(player.waitForOutput("Parsing of " + seats[i].file + " successful", std::chrono::seconds(30)))
        << player.out();
    EXPECT_NE(player.out().find("Parsing behavior in " + baseline.behaviorDir() + "/" + seats[i].file),
              std::string::npos);
    // Up to its first cycle: the lines of Ctrl-C at the end are no fault.
    EXPECT_EQ(player.err().find("EE"), std::string::npos) << player.err();
  }
}
