// The timer base: SIGINT and SIGTERM only clear the loop flag while a timer exists, and
// sendAction sends, then tells the world model what went out.
#include "server/Action.h"
#include "support/player/TimerRig.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <string>

namespace {

using Millis = std::chrono::milliseconds;

class IdleTimer : public Timer {
public:
  using Timer::Timer;
  void mainLoop() override {}
};

TEST(TimerBaseDeathTest, StopSignalsOnlyClearTheLoopFlagWhileATimerExists) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int const signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    // The child leaves by _exit or a signal, past every destructor: the rig and
    // its working folder live in an inner scope that ends before.
    EXPECT_EXIT(
        {
          int failure = 0;
          {
            FakeServer server;
            TimerRig rig(server);
            Timer* timer = new IdleTimer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
            if (!Timer::continueLoop) failure = 2;
            if (failure == 0) raise(signalNumber);
            if (failure == 0 && Timer::continueLoop) failure = 3;
            // A second one changes nothing and does not end the process.
            if (failure == 0) raise(signalNumber);
            if (failure == 0 && Timer::continueLoop) failure = 4;
            if (failure == 0) std::fputs("survived two signals\n", stderr);
            delete timer;
          }
          if (failure != 0) _exit(failure);
          // The earlier action is back: the signal ends the process.
          raise(signalNumber);
          _exit(5);
        },
        testing::KilledBySignal(signalNumber), "survived two signals");
  }
}

TEST(TimerBaseDeathTest, AnInstalledHandlerIsRestoredAsItWas) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int const signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    EXPECT_EXIT(
        {
          bool looping = false;
          {
            FakeServer server;
            TimerRig rig(server);
            signal(signalNumber, SIG_IGN);
            delete new IdleTimer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
            raise(signalNumber);
            looping = Timer::continueLoop;
          }
          _exit(looping ? 7 : 8);
        },
        testing::ExitedWithCode(7), "");
  }
}

// Sends a marker and returns the first datagram the server got.
std::string firstDatagramAfterMarker(FakeServer& server, Timer& timer) {
  timer.sendAction(Action(DONE, 0));
  auto const first = server.next(Millis(5000));
  return first ? first->text : "";
}

TEST(TimerBase, UndefinedActionsSendAndQueueNothing) {
  FakeServer server;
  TimerRig rig(server);
  IdleTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  for (bool sendUndefined : {true, false}) {
    timer.sendUndefActions = sendUndefined;
    std::size_t const queued = rig.worldModel->sentActions.size();
    timer.sendAction(Action());
    timer.sendAction(Action(UNDEF_ACTION, 3));
    EXPECT_EQ(rig.worldModel->sentActions.size(), queued) << sendUndefined;
    EXPECT_EQ(firstDatagramAfterMarker(server, timer), "(done)") << sendUndefined;
  }
}

TEST(TimerBase, SentCommandsReachTheWorldModelFailedOnesDoNot) {
  FakeServer server;
  TimerRig rig(server);
  IdleTimer timer(*rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel);
  ASSERT_EQ(rig.worldModel->situation().myself().viewWidth, VIEW_NORMAL);

  std::size_t const queued = rig.worldModel->sentActions.size();
  timer.sendAction(Action(DASH, 0, 50.0));
  EXPECT_EQ(rig.worldModel->sentActions.size(), queued + 1);
  // A change_view takes effect in the newest situation at once.
  timer.sendAction(Action(CHANGE_VIEW, 0, VIEW_WIDE, VIEW_HIGH));
  EXPECT_EQ(rig.worldModel->situation().myself().viewWidth, VIEW_WIDE);
  EXPECT_TRUE(server.waitFor(TextMatch::exact("(change_view wide high)"), Millis(5000)).has_value());

  // Without a link nothing goes out, and the model stays as it was.
  rig.communicator->closeConnection();
  std::size_t const queuedBefore = rig.worldModel->sentActions.size();
  testing::internal::CaptureStderr();
  timer.sendAction(Action(CHANGE_VIEW, 0, VIEW_NARROW, VIEW_HIGH));
  timer.sendAction(Action(TURN, 0, 10.0));
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rig.worldModel->situation().myself().viewWidth, VIEW_WIDE);
  EXPECT_EQ(rig.worldModel->sentActions.size(), queuedBefore);
  EXPECT_NE(err.find("function(sendCommand) : Error sending action"), std::string::npos) << err;
}

}  // namespace
