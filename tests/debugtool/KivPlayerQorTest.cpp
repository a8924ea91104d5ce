// kiv-player with and without --qor against a scripted server and a fake tool.
#include "support/CommandText.h"
#include "support/DebugToolWire.h"
#include "support/FakeServer.h"
#include "support/FakeTool.h"
#include "support/ProcessRunner.h"
#include "support/SynchRecording.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using toolwire::hex;

// Upper limit for waits on the whole player process. It is twice the 30000 ms that a single
// scripted server step may take, so a step that gets stuck early reports its own failure before
// this limit is reached.
Millis const PROCESS_DEADLINE(60000);

// A copy of the team's data and a working folder with an empty player.conf.
class Team {
public:
  // player.conf has to exist before options() hands the folder to a process. The tests declare
  // this object ahead of the ProcessRunner: locals are destroyed in reverse order, so the player
  // goes before its folders do.
  Team() { work.write("player.conf", ""); }
  ProcessOptions options() const { return ProcessOptions(work.path(), data.environment()); }

private:
  TeamDataDir data;
  TempDir work;
};

// The server must already be constructed, since its port goes into the command line. The extra
// options are appended behind the fixed ones.
std::vector<std::string> playerArguments(FakeServer const& server, std::vector<std::string> extra) {
  std::vector<std::string> arguments = {"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-f", "default.xml"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

// Host and port only say where the tool is; --qor is what asks for the link. The last test passes
// a port without it and expects silence.
std::vector<std::string> qorArguments(FakeTool const& tool) {
  return {"--qor", "--qorhost", "127.0.0.1", "--qorport", std::to_string(tool.port())};
}

// The player's commands on the server's Reply socket per cycle, from its
// "(synch_see)" on, each cycle ended by its "(done)".
std::vector<std::vector<std::string>> serverCycles(FakeServer const& server) {
  std::vector<std::string> texts;
  for (FakeServer::Datagram const& datagram : server.received()) {
    // Traffic on other channels is dropped, so that commandCycles groups the commands of one
    // socket only.
    if (datagram.channel == Channel::Reply) texts.push_back(datagram.text);
  }
  std::vector<std::vector<std::string>> cycles = commandCycles(texts);
  // Groups are closed by "(done)", so the last one holds what followed the final "(done)", such as
  // the "(bye)", and is no cycle. After 40 thinks exactly 40 groups must remain.
  cycles.pop_back();
  return cycles;
}

// Answers the init with `reply`, then plays `cycles` cycles of the recording,
// every "(think)" awaiting its "(done)"; then SIGINT.
ProcessResult playAndInterrupt(ProcessRunner& player, FakeServer& server, std::string const& reply, int cycles) {
  // The handshake comes first because the reply gives the player its side and number. The prefix
  // match leaves the rest of the init open.
  EXPECT_TRUE(server.run({FakeServer::Step(TextMatch::prefix("(init Velmora"), reply, Channel::Reply, Millis(30000))}));
  std::vector<std::string> const session = synchSessionUpToThink(cycles);
  // The replay blocks until each "(done)" arrives, so it runs on its own thread while this one
  // attends to the player. The session is captured by reference; the future is declared after it
  // and its destructor waits for the thread, so the vector outlives its user.
  auto replay = std::async(std::launch::async, [&server, &session] {
    return server.replayTexts(session, FakeServer::ReplayOptions(Channel::Reply, "(think)", TextMatch::exact("(done)"),
                                                                 Millis(30000)));
  });
  EXPECT_TRUE(whilePumping(player, replay, PROCESS_DEADLINE));
  // The signal follows the wait for the replay, so that it does not cut off a cycle still awaiting
  // its "(done)".
  EXPECT_TRUE(player.sendSignal(SIGINT));
  ProcessResult const result = player.wait(PROCESS_DEADLINE);
  // Datagrams sent just before the exit may still sit in the socket; without draining, the closing
  // "(bye)" could be missing from the texts.
  server.drain();
  EXPECT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  std::vector<std::string> const texts = server.receivedTexts();
  // An exact count catches a skipped think as well as one answered twice.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "(done)"), cycles) << "every think answered once";
  EXPECT_EQ(texts.back(), "(bye)");
  return result;
}

// The error lines of the link in the player's error output.
std::vector<std::string> linkErrorLines(std::string const& err) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < err.size()) {
    // A last line without a newline makes find return npos, which is clamped to the size. For
    // "a\nb" the ends are 1 and 3, and start becomes 2 and then 4, which stops the loop.
    std::size_t const end = std::min(err.find('\n', start), err.size());
    std::string const line = err.substr(start, end - start);
    // "function(send" is left open at the end so that it matches sendSituation and sendActions
    // alike.
    if (line.find("Qor") != std::string::npos || line.find("function(send") != std::string::npos ||
        line.find("function(messageType)") != std::string::npos ||
        line.find("function(waitForMessageFromQor)") != std::string::npos) {
      // A line with this text is tolerated, so that callers can demand an empty list even when it
      // was printed.
      if (line.find("requestedSendBufferSize = 524288") == std::string::npos) lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

// The player plays 40 cycles as left side number 2 while the tool answers on another thread.
// Afterwards two recordings are compared cycle by cycle: the commands the server received and the
// datagrams the tool was shown.
TEST(KivPlayerQor, ASynchronousGameIsShownToTheToolCycleByCycle) {
  Team team;
  FakeServer server;
  FakeTool tool;
  ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server, qorArguments(tool)), team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  std::atomic<bool> gameOver(false);
  // Serving starts before the init is answered, so the tool is ready whenever the connect request
  // comes. gameOver is atomic because this thread sets it while the serving thread may read it.
  auto served = tool.serveAsync(5, gameOver, PROCESS_DEADLINE);
  ProcessResult const result = playAndInterrupt(player, server, "(init l 2 before_kick_off)", 40);
  // Set only after the player has exited, so that the tool keeps serving until then. served.get()
  // has to return before this thread touches the tool's sockets.
  gameOver = true;
  EXPECT_TRUE(served.get());
  tool.sockets.drain();

  EXPECT_NE(result.out.find(">> creating QorInterface Singleton\n"), std::string::npos) << result.describe();
  EXPECT_NE(result.out.find("Agent 2 connected to Qor!\n"), std::string::npos) << result.describe();
  EXPECT_NE(result.out.find("<< destroying QorInterface Singleton\n"), std::string::npos) << result.describe();
  EXPECT_EQ(linkErrorLines(result.err), std::vector<std::string>()) << result.err;

  std::vector<FakeTool::Datagram> const& received = tool.sockets.received();
  // Connect request, option structure and DISCONNECT make three. The check is fatal because the
  // lines below access the list by index.
  ASSERT_GE(received.size(), 3u);
  // Two 16-bit fields, high byte first: type 1 and agent 2.
  EXPECT_EQ(hex(received.front().bytes), "00 01 00 02");
  EXPECT_EQ(received.front().channel, Channel::Main);
  for (std::size_t k = 1; k < received.size(); ++k) {
    ASSERT_EQ(received[k].channel, Channel::Reply) << "datagram " << k << ": " << hex(received[k].bytes);
  }
  EXPECT_EQ(toolwire::header(received[1].bytes).type, 34);  // the option tree's structure first
  EXPECT_EQ(hex(received.back().bytes), "00 03 00 02");      // DISCONNECT after SIGINT

  std::vector<std::vector<std::string>> const commands = serverCycles(server);
  std::vector<std::vector<std::string>> const shown = tool.cycles();
  ASSERT_EQ(commands.size(), 40u);
  ASSERT_EQ(shown.size(), commands.size());
  std::size_t withActions = 0;
  for (std::size_t c = 0; c < shown.size(); ++c) {
    SCOPED_TRACE("cycle " + std::to_string(c));
    std::vector<std::string> const& datagrams = shown[c];
    // A situation, a type 27 message and a done request are due in each cycle. The actions message
    // comes before the done request, and only when the player sent the server a command.
    ASSERT_EQ(datagrams.size(), commands[c].empty() ? 3u : 4u);
    EXPECT_EQ(hex(datagrams[0].substr(0, 4)), "00 05 00 02");
    unsigned int const players = toolwire::Reader(datagrams[0], 66).u16();
    // The player count at byte 66 fixes the size: 22 players make 204 + 22 * 148 = 3460 bytes.
    EXPECT_EQ(datagrams[0].size(), 204u + 148u * players);
    toolwire::Reader situation(datagrams[0], 4);
    toolwire::SituationRecord record;
    EXPECT_TRUE(toolwire::readSituation(situation, record));
    EXPECT_EQ(situation.remaining(), 0u);
    EXPECT_EQ(toolwire::header(datagrams[1]).type, 27);
    if (!commands[c].empty()) {
      EXPECT_TRUE(FakeTool::sameCommands(datagrams[2], commands[c]));
      ++withActions;
    }
    // Type 6, agent 2, step 5, the same 5 that was given to serveAsync.
    EXPECT_EQ(hex(datagrams.back()), "00 06 00 02 00 05");
  }
  // Keeps the comparison of commands from passing on idle cycles alone: at least 21 of the 40 must
  // have carried actions.
  EXPECT_GT(withActions, shown.size() / 2);
}

// The connect request stays unanswered; the player has to report that and still play all 10
// cycles. The steps of playAndInterrupt are spelled out here because the request and the error
// line are checked while the game is running.
TEST(KivPlayerQor, WithoutAToolTheRightSidePlayerPlaysOn) {
  Team team;
  FakeServer server;
  FakeTool tool;  // receives, never answers
  ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server, qorArguments(tool)), team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  // Waits on its own thread, since the request may come while this one is busy answering the init.
  auto connect = std::async(std::launch::async, [&tool] { return tool.waitForType(1, PROCESS_DEADLINE); });
  EXPECT_TRUE(server.run({FakeServer::Step(TextMatch::prefix("(init Velmora"), "(init r 7 before_kick_off)",
                                           Channel::Reply, Millis(30000))}));
  std::vector<std::string> const session = synchSessionUpToThink(10);
  auto replay = std::async(std::launch::async, [&server, &session] {
    return server.replayTexts(session, FakeServer::ReplayOptions(Channel::Reply, "(think)", TextMatch::exact("(done)"),
                                                                 Millis(30000)));
  });
  std::optional<FakeTool::Datagram> const request = whilePumping(player, connect, PROCESS_DEADLINE);
  ASSERT_TRUE(request.has_value());
  // Right side number 7 is agent 11 + 7 = 18, which is 0x12.
  EXPECT_EQ(hex(request->bytes), "00 01 00 12");
  EXPECT_TRUE(player.waitForOutput(
      "EE: player(7) function(connectToQor) : Agent 18 connected but CONNECTION_ESTABLISHED was lost!\n", Millis(5000),
      ProcessRunner::Stream::Err))
      << player.err();
  EXPECT_TRUE(whilePumping(player, replay, PROCESS_DEADLINE));
  EXPECT_TRUE(player.sendSignal(SIGINT));
  ProcessResult const result = player.wait(PROCESS_DEADLINE);
  server.drain();
  EXPECT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  std::vector<std::string> const texts = server.receivedTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "(done)"), 10) << "every think answered once";
  // The done requests carry no step: FF FF.
  tool.sockets.drain();
  std::size_t doneRequests = 0;
  for (FakeTool::Datagram const& datagram : tool.sockets.received()) {
    // Other types are passed over; the count afterwards demands one done request per cycle.
    if (toolwire::header(datagram.bytes).type != 6) continue;
    ++doneRequests;
    EXPECT_EQ(hex(datagram.bytes), "00 06 00 12 FF FF");
  }
  EXPECT_EQ(doneRequests, 10u);
}

TEST(KivPlayerQor, WithoutTheOptionThereIsNoLink) {
  Team team;
  FakeServer server;
  FakeTool tool;
  // The tool listens where the player would look for it.
  ProcessRunner player(KIV_PLAYER_PATH, playerArguments(server, {"--qorport", std::to_string(tool.port())}),
                       team.options());
  ASSERT_TRUE(player.started()) << player.result().startError;
  ProcessResult const result = playAndInterrupt(player, server, "(init l 2 before_kick_off)", 5);
  EXPECT_EQ(result.out.find("QorInterface"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("connected to Qor"), std::string::npos) << result.out;
  // Checked after the player has exited, so nothing can be sent any more once the wait begins.
  EXPECT_TRUE(tool.sockets.expectSilence(Millis(100)));
}

}  // namespace
