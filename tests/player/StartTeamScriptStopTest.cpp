// scripts/start-team.sh on Ctrl-C and once its players have ended, with
// stand-ins for the players and the coach, so that the script's own stopping is
// tested many times at little cost.
#include "support/ProcessRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

namespace {

std::string const SCRIPT = std::string(KIV_SOURCE_DIR) + "/scripts/start-team.sh";

// A stand-in for kiv-player: announces its field entry as the real one does,
// runs until SIGINT, then notes that it left and ends at once.
char const* const FAKE_PLAYER =
    "#!/usr/bin/env bash\n"
    "trap 'kill $nap 2>/dev/null; echo \"left the field\"; exit 0' INT\n"
    "echo \"<< Effectors::connect: <-- (init l 1 before_kick_off)\"\n"
    "while :; do sleep 5 & nap=$!; wait $nap; done\n";

// A stand-in for kiv-player that leaves by itself once the file `release`
// appears in its working folder.
char const* const RELEASED_PLAYER =
    "#!/usr/bin/env bash\n"
    "echo \"<< Effectors::connect: <-- (init l 1 before_kick_off)\"\n"
    "until [ -e release ]; do sleep 0.05; done\n"
    "echo \"left the field\"\n";

// A stand-in for a coach without a server: runs until SIGINT, then notes it.
char const* const FAKE_COACH =
    "#!/usr/bin/env bash\n"
    "trap 'kill $nap 2>/dev/null; echo \"coach stopped\"; exit 0' INT\n"
    "echo \"coach started\"\n"
    "while :; do sleep 5 & nap=$!; wait $nap; done\n";

bool allEntered(TempDir const& run) {
  for (int number = 1; number <= 11; ++number) {
    std::string const out = "player-" + std::to_string(number) + ".out";
    if (!run.exists(out) || run.read(out).find("(init l 1") == std::string::npos) return false;
  }
  return true;
}

// Ctrl-C to the script's process group, as in a terminal: the players get it
// twice (from the terminal and from the script). The script ends with 130
// once its players have left the field by themselves: it kills none. (How
// soon it ends depends on the machine's load; the deadline only bounds a
// script that would not end at all.)
TEST(StartTeamScriptStop, CtrlCEndsTheScriptAsSoonAsItsPlayersHaveLeft) {
  TempDir tools;
  std::string const player = tools.write("fake-player", FAKE_PLAYER);
  ASSERT_EQ(chmod(player.c_str(), 0755), 0);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir run;
    ProcessRunner script(SCRIPT, {"-h", "127.0.0.1", "-p", "9"},
                         ProcessOptions(run.path(), {{"KIV_PLAYER", player}, {"KIV_RUN_DIR", run.path()}}));
    ASSERT_TRUE(script.started()) << script.result().startError;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!allEntered(run) && std::chrono::steady_clock::now() < deadline && script.running())
      script.waitForOutput(std::string(1, '\x01'), std::chrono::milliseconds(10));
    ASSERT_TRUE(allEntered(run)) << script.err();

    ASSERT_EQ(kill(-script.pid(), SIGINT), 0);
    ProcessResult const& ended = script.wait(std::chrono::seconds(60));
    EXPECT_FALSE(ended.timedOut) << "the script did not end";
    EXPECT_TRUE(ended.exited && ended.exitStatus == 130) << ended.describe();
    for (int number = 1; number <= 11; ++number) {
      EXPECT_NE(run.read("player-" + std::to_string(number) + ".out").find("left the field"), std::string::npos)
          << "player " << number;
    }
  }
}

// Once every player has ended, the script ends its coach and exits; a coach
// that would run on (no server to end it) does not keep it.
TEST(StartTeamScriptStop, PlayersEndedEndsTheCoachAndTheScript) {
  TempDir tools;
  std::string const player = tools.write("fake-player", RELEASED_PLAYER);
  std::string const coach = tools.write("fake-coach", FAKE_COACH);
  ASSERT_EQ(chmod(player.c_str(), 0755), 0);
  ASSERT_EQ(chmod(coach.c_str(), 0755), 0);
  TempDir run;
  ProcessRunner script(SCRIPT, {"-h", "127.0.0.1", "-p", "9"},
                       ProcessOptions(run.path(), {{"KIV_PLAYER", player},
                                                   {"KIV_COACH", coach},
                                                   {"KIV_RUN_DIR", run.path()}}));
  ASSERT_TRUE(script.started()) << script.result().startError;
  auto const coachStarted = [&run] {
    return run.exists("coach.out") && run.read("coach.out").find("coach started") != std::string::npos;
  };
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!coachStarted() && std::chrono::steady_clock::now() < deadline && script.running())
    script.waitForOutput(std::string(1, '\x01'), std::chrono::milliseconds(10));
  ASSERT_TRUE(coachStarted()) << script.err();

  run.write("release", "");
  ProcessResult const& ended = script.wait(std::chrono::seconds(30));
  ASSERT_FALSE(ended.timedOut) << "the script waited for its coach";
  EXPECT_TRUE(ended.exited && ended.exitStatus == 0) << ended.describe();
  for (int number = 1; number <= 11; ++number) {
    EXPECT_NE(run.read("player-" + std::to_string(number) + ".out").find("left the field"), std::string::npos)
        << "player " << number;
  }
  EXPECT_NE(run.read("coach.out").find("coach stopped"), std::string::npos) << run.read("coach.out");
}

}  // namespace
