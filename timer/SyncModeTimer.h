#ifndef KIV_TIMER_SYNCMODETIMER_H
#define KIV_TIMER_SYNCMODETIMER_H

#include "player/Timer.h"
#include "server/Action.h"
#include "timer/DebugToolSession.h"
#include "timer/PlayerCycle.h"

// The timer of a server in synchronous mode: a cycle ends with the server's
// "(think)", which is answered with exactly one "(done)" after the cycle's
// commands. Thinks that queued up while the player could not answer (its
// start, a stall) belong to cycles the server has left without it: only the
// newest is answered. Base of the learning timers, which sense through sense()
// and send their own commands.
class SyncModeTimer : public Timer {
public:
  SyncModeTimer(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel);
  ~SyncModeTimer() override;

  // Sends "(synch_see)", then plays until SIGINT, the server's silence or the
  // end of the cycle in which the game reached time_over.
  void mainLoop() override;

  // Returns once the next "(think)" has come, every message before it
  // integrated into the world model (the ground truth holds the last full
  // state), and with it every message that was already waiting behind it;
  // also on SIGINT and when the server fell silent.
  void sense();
  // The last sense() ended with a "(think)" that still awaits its "(done)".
  bool thinkReceived() const { return thinkPending; }
  bool serverLost() const { return cycle.serverLost(); }

  // The command of the current step of a derived timer (owned here).
  Action* currentAction;

protected:
  PlayerCycle cycle;

private:
  // Integrates what is waiting without waiting for more.
  void takeWaitingMessages();

  Action ownedAction;
  bool thinkPending;
  DebugToolSession debugTool;
};

#endif
