// scripts/start-team.sh against the real server in real time: the eleven
// players and the online coach enter; Ctrl-C stops them all, each player
// leaving with "(bye)".
#include "support/RealServer.h"
#include "support/TempDir.h"
#include "tests/realserver/TeamRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string fileText(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "12,0\tRecv Velmora_3: (init ..." for players 1 to 11 and the coach.
int enteredClients(std::string const& log, std::string const& team) {
  int entered = 0;
  for (int number = 1; number <= 11; ++number) {
    if (log.find("\tRecv " + team + "_" + std::to_string(number) + ": (init ") != std::string::npos) ++entered;
  }
  if (log.find("\tRecv " + team + "_Coach: (init ") != std::string::npos) ++entered;
  return entered;
}

// Players whose timer runs: each moves to its kick-off position from its first cycle on.
int movedPlayers(std::string const& log, std::string const& team) {
  int moved = 0;
  for (int number = 1; number <= 11; ++number) {
    if (log.find("\tRecv " + team + "_" + std::to_string(number) + ": (move ") != std::string::npos) ++moved;
  }
  return moved;
}

}  // namespace

TEST(StartTeamRealServer, ElevenPlayersAndTheCoachEnterAndCtrlCStopsThemWithBye) {
  KIV_LOCATE_REAL_SERVER(where);
  TempDir folder;
  // Real time, no kick-off: the players wait before it.
  RealServer server(where.program, {false, 300, {}}, folder.path());
  ASSERT_TRUE(server.ready()) << server.startError();
  TeamRun team("Velmora", server.port(), folder.path() + "/team", folder.path() + "/home", "", true);
  ASSERT_TRUE(team.awaitFirstPlayerOnField(std::chrono::seconds(60)));
  auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  auto const allThere = [&server] {
    std::string const log = fileText(server.commandLogPath());
    return enteredClients(log, "Velmora") == 12 && movedPlayers(log, "Velmora") == 11;
  };
  while (!allThere() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // A Ctrl-C before a player's first cycle ends it at once, without (bye).
  ASSERT_TRUE(allThere()) << fileText(folder.path() + "/team/coach.out").substr(0, 3000);
  // The coach enters last.
  std::string const entered = fileText(server.commandLogPath());
  EXPECT_GT(entered.find("\tRecv Velmora_Coach: (init "), entered.find("\tRecv Velmora_11: (init "));

  ASSERT_TRUE(team.interrupt());
  ProcessResult const& ended = team.waitForEnd(std::chrono::seconds(60));
  EXPECT_FALSE(ended.timedOut) << ended.describe();
  EXPECT_TRUE(ended.exited && ended.exitStatus == 130) << ended.describe();
  std::string const log = fileText(server.commandLogPath());
  for (TeamRun::Player const& player : team.players()) {
    EXPECT_NE(player.output.find("<< Terminate Agent (leave main())"), std::string::npos)
        << "slot " << player.slot << (player.exited ? " exited with " : " ended by signal ") << player.status;
    ASSERT_GT(player.uniformNumber, 0) << "slot " << player.slot;
    EXPECT_NE(log.find("\tRecv Velmora_" + std::to_string(player.uniformNumber) + ": (bye)"), std::string::npos)
        << "player " << player.uniformNumber << " left without (bye)";
  }
}
