// kiv-player as a process: the wait for the server's start-up messages after
// the handshake, its answers to "(think)" and its end when the server is silent.
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/ProcessRunner.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using Step = FakeServer::Step;

// Far above the 3 s of silence or the 2 s overall limit after which the player gives up by itself
// in the last two tests, so running into this deadline points to a hang, not to slowness.
Millis const PROCESS_DEADLINE(60000);
// A new player process on a loaded machine may take long to send its init.
Millis const START_WAIT(20000);

// The port is read from the server object, so the FakeServer has to exist before the command line
// is built. Extra arguments go after the address and port.
std::vector<std::string> commandLine(FakeServer const& server, std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments = {"-h", "127.0.0.1", "-p", std::to_string(server.port())};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

// The server's side of the field player's recording after the init reply, up to
// its first sense_body.
std::vector<std::string> startUpMessages() {
  // Entry 0 of the recording is the server's init reply. The tests send a reply of their own in
  // its place, so the copy starts at index 1.
  std::vector<std::string> const recorded = FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer();
  std::vector<std::string> messages;
  for (std::size_t i = 1; i < recorded.size(); ++i) {
    messages.push_back(recorded[i]);
    // The check follows the push, so the sense_body itself is the last message returned. A
    // recording without one would be returned to its end.
    if (recorded[i].rfind("(sense_body", 0) == 0) break;
  }
  return messages;
}

// Keeps the recorded order and gives an empty list when nothing matches, so a caller that takes
// element [0] relies on the recording holding such a message.
std::vector<std::string> withPrefix(std::vector<std::string> const& messages, std::string const& prefix) {
  std::vector<std::string> found;
  for (std::string const& message : messages) {
    if (message.rfind(prefix, 0) == 0) found.push_back(message);
  }
  return found;
}

// Searches the player's error output for fragments, not whole lines, so text around them does not
// matter. The last fragment belongs to the wait's own failure message, which the last two tests
// expect instead.
void expectNoParserComplaints(std::string const& err) {
  for (char const* line : {"unbekannter Parameter", "Etwas schreckliches", "Some error occured", "message corrupt",
                           "unbekannte Flagge", "unbekannte Linie", "start-up wait ended"}) {
    EXPECT_EQ(err.find(line), std::string::npos) << line << "\n" << err;
  }
}

// RUSAGE_CHILDREN covers children that have ended and been waited for, summed over the life of the
// test program. A single player's cost is therefore the difference of two readings, the second
// taken after its wait. User and system time are added, with microseconds scaled to seconds.
double childCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(KivPlayerStartupWait, ReadsTheStartUpMessagesThenLeaves) {
  std::vector<std::string> const messages = startUpMessages();
  // The player counts the types it has against 18, as the "2/18" in the last test shows, so a
  // recording with fewer could not complete the wait.
  ASSERT_EQ(withPrefix(messages, "(player_type").size(), 18u);
  TempDir dir;
  dir.write("player.conf", "");
  TeamDataDir data;
  FakeServer server;
  ProcessRunner player(KIV_PLAYER_PATH, commandLine(server, {"-f", "default.xml"}), {dir.path(), data.environment()});
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(server.run({Step(TextMatch::prefix("(init Velmora"), "(init l 2 before_kick_off)", Channel::Reply, START_WAIT)}));
  EXPECT_TRUE(server.replayTexts(messages, FakeServer::ReplayOptions(Channel::Reply)));
  // The game ends after one more cycle.
  EXPECT_TRUE(server.replayTexts(gameEndMessages(), FakeServer::ReplayOptions(Channel::Reply)));
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(30000)).has_value());
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  EXPECT_NE(result.out.find(">> creating PlayerTypes Singleton\n"), std::string::npos) << result.out;
  expectNoParserComplaints(result.err);
}

TEST(KivPlayerStartupWait, ThinkBeforeTheTypesAreCompleteIsAnsweredWithDone) {
  std::vector<std::string> const messages = startUpMessages();
  std::vector<std::string> const serverParam = withPrefix(messages, "(server_param");
  std::vector<std::string> const playerParam = withPrefix(messages, "(player_param");
  std::vector<std::string> const types = withPrefix(messages, "(player_type");
  ASSERT_EQ(serverParam.size(), 1u);
  ASSERT_EQ(playerParam.size(), 1u);
  TempDir dir;
  dir.write("player.conf", "");
  TeamDataDir data;
  FakeServer server;
  ProcessRunner player(KIV_PLAYER_PATH, commandLine(server, {"-f", "default.xml"}), {dir.path(), data.environment()});
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(server.run({Step(TextMatch::prefix("(init Velmora"), "(init l 2 before_kick_off)", Channel::Reply, START_WAIT)}));
  FakeServer::ReplayOptions const fromReply(Channel::Reply);
  // One type of 18 leaves the wait unfinished, so the "(think)" that follows reaches the player
  // while it is still waiting.
  EXPECT_TRUE(server.replayTexts({serverParam[0], playerParam[0], types[0]}, fromReply));
  ASSERT_TRUE(server.send("(think)", Channel::Reply));
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(done)"), Millis(10000)).has_value());
  // Starts at the second type because the first has already been sent; together they make up the
  // full set.
  EXPECT_TRUE(server.replayTexts(std::vector<std::string>(types.begin() + 1, types.end()), fromReply));
  EXPECT_TRUE(server.replayTexts(gameEndMessages(), fromReply));
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(bye)"), Millis(30000)).has_value());
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  expectNoParserComplaints(result.err);
}

TEST(KivPlayerStartupWait, SilentServerEndsTheWaitWithoutBusyPolling) {
  TempDir dir;
  dir.write("player.conf", "");
  FakeServer server;
  // Read before the player starts, so processor time of players from earlier tests drops out of
  // the difference.
  double const cpuBefore = childCpuSeconds();
  ProcessRunner player(KIV_PLAYER_PATH, commandLine(server), {dir.path()});
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(server.run({Step(TextMatch::prefix("(init Velmora"), "(init l 2 before_kick_off)", Channel::Reply, START_WAIT)}));
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);
  double const cpuUsed = childCpuSeconds() - cpuBefore;
  server.drain();

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 1) << result.describe();
  // Compares the whole error output, so one additional line fails the test too.
  EXPECT_EQ(result.err,
            "EE exeption in main() : start-up wait ended: no message from the server for 3 s, missing: server_param "
            "player_param\n\n");
  // Three seconds of polling at full speed would cost about as much processor time.
  EXPECT_LT(cpuUsed, 1.5);
  // The player had entered the field: it leaves it before the error ends the program.
  ASSERT_FALSE(server.received().empty());
  // The last datagram must be the "(bye)", and the count below makes sure it was not also sent
  // earlier.
  EXPECT_EQ(server.received().back().text, "(bye)");
  std::size_t byes = 0;
  for (auto const& datagram : server.received()) byes += datagram.text == "(bye)" ? 1 : 0;
  EXPECT_EQ(byes, 1u);
}

TEST(KivPlayerStartupWait, OverallLimitEndsAWaitThatNeverCompletes) {
  std::vector<std::string> const messages = startUpMessages();
  std::vector<std::string> const types = withPrefix(messages, "(player_type");
  TempDir dir;
  dir.write("player.conf", "");
  FakeServer server;
  // The option makes the coach's formation a further condition of the wait, which is why the
  // expected error names it beside the types.
  ProcessRunner player(KIV_PLAYER_PATH, commandLine(server, {"--waitForCoachFormation"}),
                       {dir.path(), {{"KIV_STARTUP_TIMEOUT", "2"}}});
  ASSERT_TRUE(player.started()) << player.result().startError;
  ASSERT_TRUE(server.run({Step(TextMatch::prefix("(init Velmora"), "(init l 2 before_kick_off)", Channel::Reply, START_WAIT)}));
  // Both parameter messages and two types are delivered, so they drop out of the missing list and
  // the types stand at 2/18.
  EXPECT_TRUE(server.replayTexts({withPrefix(messages, "(server_param")[0], withPrefix(messages, "(player_param")[0],
                                  types[0], types[1]},
                                 FakeServer::ReplayOptions(Channel::Reply)));
  // The server keeps talking, so only the overall limit ends the wait.
  auto const stopTalking = std::chrono::steady_clock::now() + Millis(20000);
  // Bounded at 20 s, ten times the limit set for the player, so the loop ends even if the player
  // never does.
  while (player.running() && std::chrono::steady_clock::now() < stopTalking) {
    // One pass waits at most about 250 ms, well under the 3 s of silence that would end the wait
    // with the other message. Results are ignored because the player may end at any point in the
    // pass.
    server.send("(think)", Channel::Reply);
    server.waitFor(TextMatch::exact("(done)"), Millis(200));
    server.next(Millis(50));
  }
  ProcessResult const& result = player.wait(PROCESS_DEADLINE);

  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 1) << result.describe();
  EXPECT_EQ(result.err,
            "EE exeption in main() : start-up wait ended: timed out after 2 s, missing: player_type 2/18 coach "
            "formation\n\n");
}

}  // namespace
