/*
 * Plays in lockstep with the server: sense() blocks until a think arrives, act() sends the cycle's
 * commands, and DONE answers the think. thinkPending carries the outcome of sense() to the main
 * loop.
 */
#include "timer/SyncModeTimer.h"

#include "worldmodel/WorldModel.h"

SyncModeTimer::SyncModeTimer(Sensors& sensorsRef, Effectors& effectorsRef, ZelBehavior& behaviorRef,
                             WorldModel& worldModelRef)
    : Timer(sensorsRef, effectorsRef, behaviorRef, worldModelRef),
      currentAction(&ownedAction),
      cycle(*this),
      ownedAction(),
      thinkPending(false),
      debugTool(*this, cycle) {}

SyncModeTimer::~SyncModeTimer() {}

void SyncModeTimer::sense() {
  thinkPending = false;
  UniTime const noLimit(365 * 24 * 3600, 0);
  while (Timer::continueLoop && !cycle.serverLost()) {
    PlayerCycle::Arrived const arrived = cycle.receive(UniTime::now() + noLimit);
    if (arrived.think) {
      thinkPending = true;
      // Thinks found here are integrated but not counted: three queued ones still lead to a single
      // DONE.
      takeWaitingMessages();
      return;
    }
  }
}

void SyncModeTimer::takeWaitingMessages() {
  while (cycle.receive(UniTime::now()).message) {
  }
}

void SyncModeTimer::mainLoop() {
  debugTool.open();
  cycle.requestSynchSee();
  while (Timer::continueLoop) {
    sense();
    // sense() also returns on shutdown or silence, and then there is no think to answer.
    if (!thinkPending) break;
    cycle.act();
    debugTool.cycleDone();
    thinkPending = false;
    sendAction(Action(DONE, worldModel.situation().time));
    if (cycle.timeOver()) break;
  }
  debugTool.close();
}
