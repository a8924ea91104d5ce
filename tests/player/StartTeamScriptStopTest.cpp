// scripts/start-team.sh on Ctrl-C, with stand-ins for the players, so that the
// script's own stopping is tested many times at little cost.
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

}  // namespace
