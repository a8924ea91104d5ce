#ifndef KIV_PLAYER_TIMER_H
#define KIV_PLAYER_TIMER_H

#include "behavior/ZelBehavior.h"
#include "server/Action.h"
#include "server/Effectors.h"
#include "server/Sensors.h"
#include "worldmodel/WorldModel.h"

#include <signal.h>

#include <atomic>

// Base of every cycle driver. While a timer exists, SIGINT and SIGTERM only ask
// the running loop to stop (continueLoop becomes false); their earlier actions
// are put back when the timer is deleted. A failure to install or restore an
// action ends the process with status -1.
class Timer {
public:
  Timer(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel);
  virtual ~Timer();

  // The cycle loop of the concrete timer.
  virtual void mainLoop() = 0;
  // Called by the behaviour engine after each deliberator analyzer run; the
  // result is ignored. Does nothing here.
  virtual int interrupt();
  // Sends the command and, when a datagram went out, registers it with the world model.
  virtual void sendAction(Action const& action);

  static void stopSignalHandler(int signal);
  // True until SIGINT or SIGTERM arrives while a timer exists; never set back.
  static std::atomic<bool> continueLoop;

  Sensors& sensors;
  Effectors& effectors;
  ZelBehavior& behavior;
  WorldModel& worldModel;
  struct sigaction oldSigIntAction;
  struct sigaction oldSigTermAction;
  // While false, sendAction drops actions of kind UNDEF_ACTION.
  bool sendUndefActions;

private:
  Timer(Timer const&) = delete;
  Timer& operator=(Timer const&) = delete;
};

#endif
