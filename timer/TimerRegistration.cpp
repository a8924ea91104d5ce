// The library's own timers, registered when it is loaded.
#include "timer/AsyncTimer.h"
#include "timer/SyncModeTimer.h"
#include "timer/TimerFactory.h"

#include <string>

namespace {

// The unnamed string is the extra argument of createTimer. It is unused here but must stay, so
// that the function matches the TimerCreator pointer type.
Timer* createAsyncTimer(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel,
                        std::string) {
  return new AsyncTimer(sensors, effectors, behavior, worldModel);
}

Timer* createSyncModeTimer(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel,
                           std::string) {
  return new SyncModeTimer(sensors, effectors, behavior, worldModel);
}

// The constant exists so that its initialiser makes the call at load time; it would hold false if
// the name were already taken.
bool const asyncTimerRegistered = TimerFactory::instance()->registerTimer("asyncTimer", createAsyncTimer);
bool const syncModeTimerRegistered = TimerFactory::instance()->registerTimer("syncModeTimer", createSyncModeTimer);

}  // namespace
