/*
 * Runs the player against a real-time server in one loop that alternates between receiving
 * messages and sending commands. PlayerCycle handles input, deliberation and output, while
 * CycleSchedule only decides when to send. Arrivals pass through the world model and then into the
 * schedule before the next send decision.
 */
#include "timer/AsyncTimer.h"

#include "player/Configuration.h"
#include "server/Sensors.h"

AsyncTimer::AsyncTimer(Sensors& sensorsRef, Effectors& effectorsRef, ZelBehavior& behaviorRef,
                       WorldModel& worldModelRef)
    : Timer(sensorsRef, effectorsRef, behaviorRef, worldModelRef),
      cycle(*this),
      schedule(CycleSchedule::Timing::fromConfiguration()),
      debugTool(*this, cycle) {}

AsyncTimer::~AsyncTimer() {}

void AsyncTimer::mainLoop() {
  debugTool.open();
  cycle.requestSynchSee();
  UniTime const noLimit(365 * 24 * 3600, 0);
  while (Timer::continueLoop && !cycle.serverLost()) {
    if (schedule.readyToSend(UniTime::now())) {
      // Messages that are already waiting come first: a backlog of cycles
      // (after the start or a stall) collapses into the newest one.
      if (receiveUntil(UniTime::now())) continue;
      cycle.act();
      schedule.commandSent();
      debugTool.cycleDone();
      if (cycle.timeOver()) break;
      continue;
    }
    // With a command pending, the wait ends at sendTime(), so readyToSend() turns true even if the
    // see never comes. Otherwise PlayerCycle's silence limit cuts the year-long wait short.
    receiveUntil(schedule.waitingForCommand() ? schedule.sendTime() : UniTime::now() + noLimit);
  }
  debugTool.close();
}

bool AsyncTimer::receiveUntil(UniTime const& until) {
  PlayerCycle::Arrived const arrived = cycle.receive(until);
  if (arrived.body) {
    bodyInfoStruct const& body = sensors.bodyInfo;
    schedule.bodyArrived(sensors.bodyInfoTime, body.viewWidth, body.viewQuality,
                         Configuration::instance()->synchSeeConfirmed);
  }
  if (arrived.see) schedule.seeArrived(sensors.seeInfoTime);
  return arrived.message;
}
