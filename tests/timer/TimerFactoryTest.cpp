// The timer factory: the library's own timers, first-come registration,
// creation by name with the caller's arguments, unknown names.
#include "support/player/TimerRig.h"
#include "timer/AsyncTimer.h"
#include "timer/SyncModeTimer.h"
#include "timer/TimerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// What the last call of a recording creator was given.
struct CreatorCall {
  // The number N of the recordingCreator that ran; 0 means none has run since the last reset.
  int creator = 0;
  Sensors* sensors = nullptr;
  Effectors* effectors = nullptr;
  ZelBehavior* behavior = nullptr;
  WorldModel* worldModel = nullptr;
  std::string extra;
};
// Creators are plain functions without state of their own, so they leave their record in this
// shared object.
CreatorCall lastCall;

class IdleTimer : public Timer {
public:
  using Timer::Timer;
  void mainLoop() override {}
};

// Each N gives a separate function with the same body, so a test can tell which of several
// registered creators the factory called. The new timer belongs to the caller.
template <int N>
Timer* recordingCreator(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel,
                        std::string extra) {
  lastCall = CreatorCall{N, &sensors, &effectors, &behavior, &worldModel, extra};
  return new IdleTimer(sensors, effectors, behavior, worldModel);
}

// Passes the rig's parts on. The caller owns the result, which is null for an unknown name.
Timer* create(TimerRig& rig, std::string const& name, std::string const& extra = "") {
  return TimerFactory::instance()->createTimer(name, *rig.sensors, *rig.effectors, *rig.behavior, *rig.worldModel,
                                               extra);
}

TEST(TimerFactory, TheLibraryRegistersItsTwoTimers) {
  FakeServer server;
  TimerRig rig(server);
  TimerFactory* factory = TimerFactory::instance();
  // Both names are taken before any test registers something, so a second registration is refused
  // and the creators tested below are the library's own.
  EXPECT_FALSE(factory->registerTimer("asyncTimer", recordingCreator<1>));
  EXPECT_FALSE(factory->registerTimer("syncModeTimer", recordingCreator<1>));

  std::unique_ptr<Timer> async(create(rig, "asyncTimer"));
  EXPECT_NE(dynamic_cast<AsyncTimer*>(async.get()), nullptr);
  // The first timer is destroyed before the second is made, so the two do not exist side by side.
  async.reset();
  std::unique_ptr<Timer> sync(create(rig, "syncModeTimer"));
  ASSERT_NE(dynamic_cast<SyncModeTimer*>(sync.get()), nullptr);
  EXPECT_EQ(&sync->sensors, rig.sensors.get());
  EXPECT_EQ(&sync->worldModel, rig.worldModel.get());
}

TEST(TimerFactory, RegistrationKeepsTheFirstCreatorOfAName) {
  TimerFactory* factory = TimerFactory::instance();
  EXPECT_TRUE(factory->registerTimer("recordingTimer", recordingCreator<1>));
  EXPECT_FALSE(factory->registerTimer("recordingTimer", recordingCreator<2>));
  // A null creator is refused even though the name is free, and the name stays unknown, as the end
  // of this test shows.
  EXPECT_FALSE(factory->registerTimer("nullTimer", nullptr));
  EXPECT_TRUE(factory->registerTimer("otherRecordingTimer", recordingCreator<3>));

  FakeServer server;
  TimerRig rig(server);
  struct Case {
    char const* name;
    int creator;
  };
  for (Case const& c : {Case{"recordingTimer", 1}, Case{"otherRecordingTimer", 3}}) {
    // Clears the record, so that what the previous case left cannot satisfy the checks.
    lastCall = CreatorCall();
    std::unique_ptr<Timer> timer(create(rig, c.name, "rl-dribble.conf"));
    EXPECT_NE(timer, nullptr) << c.name;
    EXPECT_EQ(lastCall.creator, c.creator) << c.name;
    EXPECT_EQ(lastCall.sensors, rig.sensors.get());
    EXPECT_EQ(lastCall.effectors, rig.effectors.get());
    EXPECT_EQ(lastCall.behavior, rig.behavior.get());
    EXPECT_EQ(lastCall.worldModel, rig.worldModel.get());
    EXPECT_EQ(lastCall.extra, "rl-dribble.conf");
  }
  // A name never registered, so the creation below finds nothing.
  testing::internal::CaptureStderr();
  std::unique_ptr<Timer> none(create(rig, "nullTimer"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(none, nullptr);
}

TEST(TimerFactory, AnUnknownNameGivesOneErrorLineAndNoTimer) {
  FakeServer server;
  TimerRig rig(server);
  // Near misses are among the names: a different case, a trailing blank and the empty name. Only
  // an exact match may find a timer.
  for (std::string const name : {"LearnDribblingSmart", "Foo", "asynctimer", "", "syncModeTimer "}) {
    testing::internal::CaptureStderr();
    Timer* timer = create(rig, name);
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(timer, nullptr) << name;
    // Does nothing for the expected null; it frees the timer if the check above failed.
    delete timer;
    EXPECT_EQ(err, "EE: player(2) function(createTimer) : no timer registered under the name " + name + "\n");
  }
}

}  // namespace
