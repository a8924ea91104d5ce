// The timer of the synchronous server: sense() up to the "(think)", one
// "(done)" per "(think)", the commands of a cycle in between, the ends of the
// main loop; and what the learning timers rely on.
#include "common/UniTime.h"
#include "player/Configuration.h"
#include "server/Action.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "support/SynchRecording.h"
#include "support/player/TimerRig.h"
#include "timer/SyncModeTimer.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Channel = FakeServer::Channel;
using Millis = std::chrono::milliseconds;

TEST(SyncModeTimer, PlaysTheRecordedSessionAnsweringEveryThinkOnce) {
  FakeServer server;
  TimerRig rig(server);
  SyncModeTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  LoopThread loop(timer);
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(10000)).has_value());
  std::vector<std::string> const session = synchSessionUntilTimeOver();
  std::size_t const thinks = countOf(session, "(think)");
  ASSERT_GT(thinks, 300u);
  EXPECT_TRUE(server.replayTexts(session, FakeServer::ReplayOptions(Channel::Main, "(think)",
                                                                    TextMatch::exact("(done)"), Millis(10000))));
  // The cycle in which time_over came has been answered: the loop ends by itself.
  EXPECT_TRUE(loop.join(Millis(10000)));
  server.drain();

  std::vector<std::string> const texts = server.receivedTexts();
  EXPECT_EQ(countOf(texts, "(done)"), thinks);
  EXPECT_EQ(countOf(texts, "(synch_see)"), 1u);
  EXPECT_EQ(texts.front(), "(synch_see)");
  std::vector<std::vector<std::string>> const cycles = commandCycles(texts);
  ASSERT_EQ(cycles.size(), thinks + 1);
  // Nothing after the last done.
  EXPECT_TRUE(cycles.back().empty());
  std::size_t bodyCommands = 0;
  for (std::size_t k = 0; k + 1 < cycles.size(); ++k) {
    EXPECT_TRUE(validCycleCommands(cycles[k])) << "cycle " << k;
    if (!cycles[k].empty() && isBodyCommand(cycles[k].front())) ++bodyCommands;
  }
  // The probe option dashes in every cycle the recorded tackle time lets it.
  EXPECT_EQ(bodyCommands, sensesWithoutTackleTime(session));
  EXPECT_EQ(rig.worldModel->situation().playMode, TIME_OVER);
}

TEST(SyncModeTimer, SenseIntegratesTheCycleUpToItsThink) {
  FakeServer server;
  TimerRig rig(server, TimerRig::probeOptions(), [] { Configuration::instance()->useFullState = false; });
  SyncModeTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  timer.sendAction(Action(SYNCH_SEE, 0));
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(5000)).has_value());

  // The first cycles of the recording in which the referee's play_on arrives.
  std::vector<std::string> const recorded = FixtureFile::read(fixturePath("synch/player-field.txt")).fromServer();
  std::vector<std::string> cycle;
  int cycleCount = 0;
  for (std::string const& message : recorded) {
    if (message.rfind("(sense_body 1 ", 0) == 0) cycleCount = 1;
    if (cycleCount == 0) continue;
    cycle.push_back(message);
    if (message == "(think)") break;
  }
  ASSERT_FALSE(cycle.empty());
  for (std::string const& message : cycle) ASSERT_TRUE(server.send(message));

  timer.sense();
  EXPECT_TRUE(timer.thinkReceived());
  EXPECT_FALSE(timer.serverLost());
  EXPECT_EQ(rig.worldModel->situation().time, 1);
  // The ground truth holds the cycle's full state; its error table is in the player's file.
  EXPECT_EQ(rig.worldModel->groundTruth.time, 1);
  rig.worldModel->errorLog.flush();
  std::string const table = rig.workDir.read(PlayerCycle::errorLogName(Configuration::instance()->teamName, 2));
  EXPECT_EQ(table.rfind("Takt\t0\nSimstep\t1\n", 0), 0u) << table;
  EXPECT_NE(table.find("\nID:13\ta"), std::string::npos) << table;
  EXPECT_FALSE(rig.sensors->bodyInfoArrived);
  EXPECT_FALSE(rig.sensors->seeInfoArrived);
  EXPECT_FALSE(rig.sensors->fullStateArrived);
  EXPECT_FALSE(rig.sensors->thinkArrived);

  // A learning timer's step: its own command through currentAction, then done.
  ASSERT_NE(timer.currentAction, nullptr);
  *timer.currentAction = Action(TURN, 1, 30.0);
  timer.sendAction(*timer.currentAction);
  EXPECT_EQ(timer.currentAction->type, TURN);
  timer.sendAction(Action(DONE, 1));
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(turn -30)"), Millis(5000)).has_value());
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(done)"), Millis(5000)).has_value());
}

// A player that starts late finds the thinks of the cycles it missed waiting
// in its socket: the real server moved on without it. Answering each of them
// sent a burst of body commands into one server cycle, all but the first
// refused. sense() takes everything that waits, so the newest cycle is
// answered once.
TEST(SyncModeTimer, ThinksThatQueuedUpWhileThePlayerWasBusyMakeOneCycle) {
  FakeServer server;
  TimerRig rig(server, TimerRig::probeOptions(), [] { Configuration::instance()->useFullState = false; });
  SyncModeTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  timer.sendAction(Action(SYNCH_SEE, 0));
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(5000)).has_value());
  std::vector<std::string> const recorded = FixtureFile::read(fixturePath("synch/player-field.txt")).fromServer();
  int thinks = 0;
  bool started = false;
  for (std::string const& message : recorded) {
    started = started || message.rfind("(sense_body 1 ", 0) == 0;
    if (!started) continue;
    ASSERT_TRUE(server.send(message));
    if (message == "(think)" && ++thinks == 3) break;
  }
  ASSERT_EQ(thinks, 3);

  timer.sense();
  EXPECT_TRUE(timer.thinkReceived());
  EXPECT_EQ(rig.worldModel->situation().time, 3);
  EXPECT_FALSE(rig.sensors->thinkArrived);
  // Nothing of the backlog is left for the next cycle.
  EXPECT_FALSE(rig.sensors->waitForNextSenseInfo());
}

TEST(SyncModeTimer, ASilentServerEndsTheLoopWithOneErrorLine) {
  FakeServer server;
  TimerRig rig(server);
  SyncModeTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  testing::internal::CaptureStderr();
  LoopThread loop(timer);
  bool const ended = loop.join(Millis(10000));
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(timer.serverLost());
  EXPECT_EQ(err, "EE: player(2) function(mainLoop) : no message from the server for 3 s\n");
  server.drain();
  // Nothing is answered that was never asked.
  EXPECT_EQ(server.receivedTexts(), std::vector<std::string>{"(synch_see)"});
}

// The loop may still be on its way back to the socket when the flag is cleared; it
// then ends before it takes the think, which waits unread. A think it did take is
// always answered.
TEST(SyncModeTimer, AThinkThatCameAfterTheLoopFlagWasClearedIsAnsweredThenTheLoopEnds) {
  FakeServer server;
  TimerRig rig(server);
  SyncModeTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  LoopThread loop(timer);
  ASSERT_TRUE(server.waitFor(TextMatch::exact("(synch_see)"), Millis(10000)).has_value());
  std::vector<std::string> const session = synchSessionUntilTimeOver();
  // The start-up part and a few cycles.
  std::size_t end = 0;
  for (int thinks = 0; end < session.size() && thinks < 5; ++end) thinks += session[end] == "(think)" ? 1 : 0;
  EXPECT_TRUE(server.replayTexts(std::vector<std::string>(session.begin(), session.begin() + end),
                                 FakeServer::ReplayOptions(Channel::Main, "(think)", TextMatch::exact("(done)"))));
  Timer::continueLoop = false;
  ASSERT_TRUE(server.send("(think)"));
  EXPECT_TRUE(loop.join(Millis(10000)));
  server.drain();
  std::size_t const dones = countOf(server.receivedTexts(), "(done)");
  if (dones == 5u) {
    rig.sensors->thinkArrived = false;
    while (!rig.sensors->thinkArrived && rig.sensors->waitForNextSenseInfo(UniTime::now() + UniTime(5, 0))) {
    }
    EXPECT_TRUE(rig.sensors->thinkArrived);
    return;
  }
  EXPECT_EQ(dones, 6u);
  EXPECT_EQ(server.receivedTexts().back(), "(done)");
}

}  // namespace
