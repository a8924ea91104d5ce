#ifndef KIV_TIMER_ASYNCTIMER_H
#define KIV_TIMER_ASYNCTIMER_H

#include "player/Timer.h"
#include "timer/CycleSchedule.h"
#include "timer/DebugToolSession.h"
#include "timer/PlayerCycle.h"

// The timer of a real-time server: every sense_body opens a cycle, which gets
// exactly one body command, sent when its CycleSchedule says so and no message
// is waiting. A sense_body that comes before the command abandons the old
// cycle; a see that comes after it is integrated but not acted on.
class AsyncTimer : public Timer {
public:
  AsyncTimer(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel);
  ~AsyncTimer() override;

  // Sends "(synch_see)", then plays until SIGINT, the server's silence or the
  // end of the cycle in which the game reached time_over.
  void mainLoop() override;

private:
  // Integrates one message (waiting at most until `until`) and updates the
  // schedule; false when none came.
  bool receiveUntil(UniTime const& until);

  PlayerCycle cycle;
  CycleSchedule schedule;
  DebugToolSession debugTool;
};

#endif
