// The timers and the debugging tool: nothing at all with the link off; with it
// on a connection at the start, one exchange per cycle and a disconnection at the end.
#include "player/Configuration.h"
#include "support/CommandText.h"
#include "support/DebugToolWire.h"
#include "support/FakeTool.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/SynchRecording.h"
#include "support/player/TimerRig.h"
#include "timer/AsyncTimer.h"
#include "timer/SyncModeTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;
using toolwire::hex;

// The link's settings for one test, put back afterwards.
class LinkSettings {
public:
  // The old values are read before the new ones are written, because the Configuration instance is
  // shared by the whole process. A test makes this object before its rig and timer, so the
  // settings outlive both and go back last.
  LinkSettings(bool on, int port) {
    Configuration* conf = Configuration::instance();
    saved = {conf->qor, conf->qorport};
    savedHost = conf->qorhost;
    conf->qor = on;
    conf->qorhost = "127.0.0.1";
    conf->qorport = port;
  }
  ~LinkSettings() {
    Configuration* conf = Configuration::instance();
    conf->qor = saved.first;
    conf->qorport = saved.second;
    conf->qorhost = savedHost;
  }

private:
  // The qor switch first, the qorport number second.
  std::pair<bool, int> saved;
  std::string savedHost;
};

// The client's commands per answered cycle.
std::vector<std::vector<std::string>> serverCycles(std::vector<std::string> const& texts) {
  std::vector<std::vector<std::string>> cycles = commandCycles(texts);
  // What follows the last "(done)" belongs to no answered cycle, so it is dropped. There must be
  // at least that one entry, since pop_back on an empty vector is undefined.
  cycles.pop_back();
  return cycles;
}

// Plays `cycles` cycles of the recording and one more "(think)", then stops the
// loop. The loop is stopped only once that think is answered (stopped before,
// it may end without answering it); a referee message then wakes it to stop.
void playCycles(FakeServer& server, LoopThread& loop, int cycles) {
  // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own checks.
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(10000)).has_value());
  // The replay holds back after a "(think)" until "(done)" comes, so thinks do not pile up in the
  // socket and merge into one cycle.
  EXPECT_TRUE(server.replayTexts(synchSessionUpToThink(cycles),
                                 FakeServer::ReplayOptions(Channel::Main, "(think)", TextMatch::exact("(done)"),
                                                           Millis(10000))));
  ASSERT_TRUE(server.send("(think)"));
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(done)"), Millis(10000)).has_value());
  Timer::continueLoop = false;
  ASSERT_TRUE(server.send("(hear 0 referee play_on)"));
  EXPECT_TRUE(loop.join(Millis(10000)));
  server.drain();
}

// The settings carry the port of a tool that really listens, so silence there comes from the
// switch and not from a wrong address.
TEST(DebugToolSession, WithTheLinkOffTheToolHearsNothingAndNoLinkIsMade) {
  FakeServer server;
  FakeTool tool;
  LinkSettings const settings(false, tool.port());
  TimerRig rig(server);
  testing::internal::CaptureStdout();
  {
    // The inner scope ends both before the captured output is read. Locals go in reverse order:
    // first the loop thread, then the timer it runs.
    SyncModeTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
    LoopThread loop(timer);
    playCycles(server, loop, 5);
  }
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("QorInterface"), std::string::npos) << out;
  std::vector<std::string> const texts = server.receivedTexts();
  // Five replayed cycles and the extra think of playCycles make six.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "(done)"), 6);
  EXPECT_TRUE(tool.sockets.expectSilence(Millis(100)));
}

TEST(DebugToolSession, WithTheLinkOnEveryCycleIsShownToTheTool) {
  FakeServer server;
  FakeTool tool;
  LinkSettings const settings(true, tool.port());
  TimerRig rig(server);
  // The tool must be answering before the timer is made, since no cycle is played until the
  // connection stands. The 5 passed here comes back at the end of the datagram that closes a
  // cycle, "00 05" below.
  auto answered = tool.answerConnectAsync(5, Millis(10000));
  testing::internal::CaptureStdout();
  {
    SyncModeTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
    LoopThread loop(timer);
    EXPECT_TRUE(answered.get());
    playCycles(server, loop, 8);
  }
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Agent 2 connected to Qor!\n"), std::string::npos) << out;
  tool.sockets.drain();

  std::vector<FakeTool::Datagram> const& received = tool.sockets.received();
  // The checks on the front, the second and the back entry need three separate datagrams.
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(hex(received.front().bytes), "00 01 00 02");
  EXPECT_EQ(toolwire::header(received[1].bytes).type, 34);  // the option tree's structure
  EXPECT_EQ(hex(received.back().bytes), "00 03 00 02");
  // The loop starts at 1 because the opening datagram is exempt; from the second on, all must
  // arrive on the reply channel.
  for (std::size_t k = 1; k < received.size(); ++k) EXPECT_EQ(received[k].channel, Channel::Reply) << k;

  std::vector<std::vector<std::string>> const commands = serverCycles(server.receivedTexts());
  std::vector<std::vector<std::string>> const shown = tool.cycles();
  // Eight replayed cycles and the extra think make nine, and the tool must have been shown just as
  // many.
  ASSERT_EQ(commands.size(), 9u);
  ASSERT_EQ(shown.size(), commands.size());
  for (std::size_t c = 0; c < shown.size(); ++c) {
    SCOPED_TRACE("cycle " + std::to_string(c));
    std::vector<std::string> const& datagrams = shown[c];
    // A cycle without commands skips the command datagram: situation, option states and the
    // closing one make three, with commands it is four.
    ASSERT_EQ(datagrams.size(), commands[c].empty() ? 3u : 4u);
    EXPECT_EQ(toolwire::header(datagrams[0]).type, 5);  // situation
    // The length follows from the 16-bit number at offset 66: with 2 there, the datagram has 204 +
    // 2 * 148 = 500 bytes.
    EXPECT_EQ(datagrams[0].size(), 204u + 148u * toolwire::Reader(datagrams[0], 66).u16());
    EXPECT_EQ(toolwire::header(datagrams[1]).type, 27);  // option states with activations
    if (!commands[c].empty()) {
      EXPECT_TRUE(FakeTool::sameCommands(datagrams[2], commands[c]));
    }
    EXPECT_EQ(hex(datagrams.back()), "00 06 00 02 00 05");
  }
}

// Here playCycles is not used: the messages wait in the socket before the timer exists, and
// time_over among them has to end the loop.
TEST(DebugToolSession, TheRealTimeTimerDrivesTheLinkToo) {
  FakeServer server;
  FakeTool tool;
  LinkSettings const settings(true, tool.port());
  TimerRig rig(server);
  // Cycles that piled up, the game over in the newest: one cycle is played.
  rig.effectors->sendCommand(Action(SYNCH_SEE, 0));
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(5000)).has_value());
  std::string body;
  for (std::string const& message : FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The first body message of the recording is enough.
    if (message.rfind("(sense_body", 0) == 0) {
      body = message;
      break;
    }
  }
  ASSERT_FALSE(body.empty());
  ASSERT_TRUE(server.send("(hear 0 referee time_over)"));
  ASSERT_TRUE(server.send(body));
  auto answered = tool.answerConnectAsync(3, Millis(10000));
  testing::internal::CaptureStdout();
  {
    AsyncTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
    LoopThread loop(timer);
    EXPECT_TRUE(answered.get());
    // Nothing in this test clears the loop flag, so a join in time shows that the loop ended by
    // itself.
    EXPECT_TRUE(loop.join(Millis(10000)));
  }
  testing::internal::GetCapturedStdout();
  server.drain();
  tool.sockets.drain();
  std::vector<std::vector<std::string>> const shown = tool.cycles();
  ASSERT_EQ(shown.size(), 1u);
  // Four datagrams mean that the cycle sent commands; they are at index 2, which is read below.
  ASSERT_EQ(shown[0].size(), 4u);
  std::vector<std::string> commands;
  for (std::string const& text : server.receivedTexts()) {
    // The test sent "(synch_see)" itself before the timer existed, so it is no part of the cycle
    // shown to the tool.
    if (text != "(synch_see)") commands.push_back(text);
  }
  EXPECT_TRUE(FakeTool::sameCommands(shown[0][2], commands));
  EXPECT_EQ(hex(shown[0].back()), "00 06 00 02 00 03");
  EXPECT_EQ(hex(tool.sockets.received().back().bytes), "00 03 00 02");
}

}  // namespace
