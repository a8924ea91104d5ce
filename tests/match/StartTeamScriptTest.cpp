// scripts/start-team.sh starts the whole team against the scripted server,
// the online coach last.
#include "support/player/MatchServer.h"

#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;

std::string const SCRIPT = std::string(KIV_SOURCE_DIR) + "/scripts/start-team.sh";
std::string const COACH_INIT = "(init Velmora  (version 12))";

// Processes whose working folder is `folder`.
std::vector<int> processesIn(std::string const& folder) {
  std::vector<int> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    std::string const name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    char target[PATH_MAX];
    ssize_t const length = readlink(("/proc/" + name + "/cwd").c_str(), target, sizeof(target) - 1);
    if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == folder) found.push_back(std::stoi(name));
  }
  closedir(proc);
  return found;
}

// The script with its players on `server` and its coach on `coachServer`.
std::unique_ptr<ProcessRunner> startScript(TempDir const& run, FakeServer const& server,
                                           FakeServer const& coachServer) {
  return std::make_unique<ProcessRunner>(
      SCRIPT,
      std::vector<std::string>{"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-P",
                               std::to_string(coachServer.port())},
      ProcessOptions(run.path(),
                     {{"KIV_PLAYER", KIV_PLAYER_PATH}, {"KIV_COACH", KIV_COACH_PATH}, {"KIV_RUN_DIR", run.path()}},
                     {"FORMATION_DIR", "BEHAVIOR_DIR", "LEARNING_DIR"}));
}

// The latest arrival of a player's init.
FakeServer::Clock::time_point lastPlayerInit(FakeServer const& server) {
  FakeServer::Clock::time_point last{};
  for (FakeServer::Datagram const& datagram : server.received()) {
    if (datagram.text.rfind("(init ", 0) == 0) last = std::max(last, datagram.receivedAt);
  }
  return last;
}

std::vector<double> moveOf(std::vector<std::string> const& commands) {
  std::string const body = bodyCommand(commands);
  return commandKind(body) == "move" ? commandNumbers(body) : std::vector<double>{};
}

// The team before kick-off: the script's players on the repository's data,
// their output in a folder of the test's own, the coach last. Ctrl-C as a
// terminal sends it (SIGINT to the script's whole process group, so each
// player gets it from the terminal and once more from the script) lets every
// player end with all its closing lines, ends the coach at once and the script
// as soon as they have ended.
TEST(StartTeamScript, StartsElevenPlayersThenTheCoachAndStopsThemOnCtrlC) {
  TempDir run;
  // A user's coach settings: kept, but the port is the script's.
  run.write("coach/coach.conf", "# mine\ncommunicationTimeout 30\nolcoach_port: 1\n");
  FakeServer server;
  FakeServer coachServer;
  coachServer.requireNul = false;
  MatchServer match(server);
  std::unique_ptr<ProcessRunner> const started = startScript(run, server, coachServer);
  ProcessRunner& script = *started;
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
  std::optional<FakeServer::Datagram> const coachInit =
      coachServer.waitFor(TextMatch::exact(COACH_INIT), std::chrono::seconds(30));
  ASSERT_TRUE(coachInit) << script.err();
  server.drain();
  EXPECT_GT(coachInit->receivedAt, lastPlayerInit(server));
  ASSERT_TRUE(coachServer.send("(init l ok)", Channel::Reply));
  FixtureFile const recorded = FixtureFile::read(fixturePath("synch/coach.txt"));
  for (std::string const& text : recorded.fromServer()) {
    if (text.rfind("(server_param", 0) == 0) coachServer.send(text, Channel::Reply);
  }
  EXPECT_TRUE(coachServer.waitFor(TextMatch::prefix("(eye on)"), std::chrono::seconds(10)));
  EXPECT_EQ(run.read("coach/coach.conf"), "# mine\ncommunicationTimeout 30\nolcoach_port " +
                                              std::to_string(coachServer.port()) + "\n");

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
  EXPECT_TRUE(processesIn(run.path() + "/coach").empty());
  std::string const coachOut = run.read("coach.out");
  EXPECT_EQ(coachOut.rfind(">> Start KIV-Coach\n", 0), 0u) << coachOut;
}

// A coach that finds no server ends by itself; the players play on.
TEST(StartTeamScript, PlayersGoOnWhenTheCoachEnds) {
  TempDir run;
  run.write("coach/coach.conf", "communicationTimeout 1\n");
  FakeServer server;
  FakeServer silent;
  silent.requireNul = false;
  MatchServer match(server);
  std::unique_ptr<ProcessRunner> const started = startScript(run, server, silent);
  ProcessRunner& script = *started;
  ASSERT_TRUE(match.admit(11, [next = 2](std::string const& init) mutable {
    return std::make_pair('l', init.find("(goalie)") != std::string::npos ? 1 : next++);
  }, "before_kick_off", std::chrono::seconds(60))) << script.err();
  ASSERT_TRUE(match.awaitTimers(std::chrono::seconds(120))) << script.err();
  ASSERT_TRUE(silent.waitFor(TextMatch::exact(COACH_INIT), std::chrono::seconds(30)));
  auto const coachEnded = [&run] {
    return run.read("coach.out").find("EE exeption in main() : Server didn't respond\n") != std::string::npos;
  };
  FieldState state;
  state.playMode = "before_kick_off";
  for (int number = 1; number <= 11; ++number) state.players.push_back({true, number, {-5.0 - 3.0 * number, 30.0}});
  auto const fieldState = [&state](MatchServer::Client const&) { return state; };
  // Cycles until the coach has given up (a few seconds), and some more.
  int time = 0;
  for (; time < 2000 && !coachEnded(); ++time) {
    ASSERT_TRUE(match.cycle(time, fieldState, {}, std::chrono::seconds(30)));
  }
  EXPECT_TRUE(coachEnded()) << run.read("coach.out");
  for (int more = 0; more < 3; ++more) EXPECT_TRUE(match.cycle(time++, fieldState, {}, std::chrono::seconds(30)));
  EXPECT_TRUE(script.running());
  script.sendSignal(SIGINT);
  EXPECT_TRUE(match.awaitBye(std::chrono::seconds(30)));
  ProcessResult const& ended = script.wait(std::chrono::seconds(60));
  EXPECT_FALSE(ended.timedOut) << ended.describe();
  EXPECT_TRUE(ended.exited && ended.exitStatus == 130) << ended.describe();
}

}  // namespace
