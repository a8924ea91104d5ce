// scripts/start-team.sh starts the whole team against the scripted server.
#include "support/player/MatchServer.h"

#include "support/FakeServer.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string const SCRIPT = std::string(KIV_SOURCE_DIR) + "/scripts/start-team.sh";

std::vector<double> moveOf(std::vector<std::string> const& commands) {
  std::string const body = bodyCommand(commands);
  return commandKind(body) == "move" ? commandNumbers(body) : std::vector<double>{};
}

// The team before kick-off: the script's players on the repository's data,
// their output in a folder of the test's own. Ctrl-C as a terminal sends it
// (SIGINT to the script's whole process group, so each player gets it from
// the terminal and once more from the script) lets every player end with all
// its closing lines and the script as soon as they have ended.
TEST(StartTeamScript, StartsElevenPlayersThatPlayAndLeaveOnCtrlC) {
  TempDir run;
  FakeServer server;
  MatchServer match(server);
  ProcessRunner script(SCRIPT, {"-h", "127.0.0.1", "-p", std::to_string(server.port())},
                       ProcessOptions(run.path(), {{"KIV_PLAYER", KIV_PLAYER_PATH}, {"KIV_RUN_DIR", run.path()}},
                                      {"FORMATION_DIR", "BEHAVIOR_DIR", "LEARNING_DIR"}));
  ASSERT_TRUE(script.started()) << script.result().startError;

  int nextNumber = 2;
  auto seating = [&nextNumber](std::string const& init) {
    if (init.find("(goalie)") != std::string::npos) return std::make_pair('l', 1);
    return std::make_pair('l', nextNumber++);
  };
  ASSERT_TRUE(match.admit(11, seating, "before_kick_off", std::chrono::seconds(60))) << script.err();
  std::vector<MatchServer::Client>& players = match.clients();
  EXPECT_EQ(players.front().init, "(init Velmora (version 12)(goalie))");
  for (std::size_t i = 1; i < players.size(); ++i) EXPECT_EQ(players[i].init, "(init Velmora (version 12))");
  ASSERT_TRUE(match.awaitTimers(std::chrono::seconds(120))) << script.err();

  FieldState state;
  state.playMode = "before_kick_off";
  for (int number = 1; number <= 11; ++number) {
    state.players.push_back({true, number, {-5.0 - 3.0 * number, 30.0}, 90.0, number == 1});
  }
  for (int cycle = 0; cycle < 5; ++cycle) {
    // Every think is answered with a done by every player (checked by cycle()).
    ASSERT_TRUE(match.cycle(0, [&state](MatchServer::Client const&) { return state; }, {}, std::chrono::seconds(30)))
        << script.err();
  }
  for (MatchServer::Client const& player : players) {
    bool moved = false;
    for (int cycle = 0; cycle < 3; ++cycle) moved = moved || moveOf(player.cycles[cycle]).size() == 2;
    EXPECT_TRUE(moved) << "player " << player.number << " did not move before kick-off";
  }

  ASSERT_EQ(kill(-script.pid(), SIGINT), 0);
  EXPECT_TRUE(match.awaitBye(std::chrono::seconds(30)));
  ProcessResult const& ended = script.wait(std::chrono::seconds(60));
  EXPECT_FALSE(ended.timedOut) << ended.describe();
  EXPECT_TRUE(ended.exited && ended.exitStatus == 130) << ended.describe();
  // The players' error lines reach the script's stderr, possibly interleaved.
  for (char const* fault : {"EE exeption in main()", "did not find an executable Option", "kein NeckBehavior gefunden",
                            "unknown messageType", "unknown Symbol", "konnte kein Condition-Objekt"}) {
    EXPECT_EQ(ended.err.find(fault), std::string::npos) << ended.err;
  }
  for (int number = 1; number <= 11; ++number) {
    std::string const out = run.read("player-" + std::to_string(number) + ".out");
    EXPECT_NE(out.find("<< Terminate Agent (leave main())"), std::string::npos) << "player " << number;
    // A player cut short by the second SIGINT ends while its parts are deleted.
    EXPECT_NE(out.find("<< agent desctucted"), std::string::npos) << "player " << number;
  }
}

}  // namespace
