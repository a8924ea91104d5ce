/*
 * Ties the debugging tool's link to the player's cycle: start() has PlayerCycle append its
 * commands to the link's action list, exchange() sends that list and empties it for the next
 * cycle, and stop() ends the recording and the connection.
 */
#include "timer/DebugToolSession.h"

#include "debugtool/QorInterface.h"
#include "player/Configuration.h"
#include "player/Timer.h"
#include "timer/PlayerCycle.h"
#include "worldmodel/WorldModel.h"

DebugToolSession::DebugToolSession(Timer& cycleTimer, PlayerCycle& playerCycle)
    : linkOn(Configuration::instance()->qor), timer(cycleTimer), cycle(playerCycle), link(nullptr) {}

void DebugToolSession::start() {
  link = QorInterface::instance();
  link->connectToQor();
  link->createConditionValueArray(&timer.behavior);
  link->sendOptionTreeStructure(timer.behavior);
  link->actions.clear();
  cycle.recordCommandsIn(&link->actions);
}

void DebugToolSession::exchange() {
  if (link == nullptr) return;
  readToolMessages();
  link->sendSituation(timer.worldModel.situation());
  link->sendOptionTree(timer.behavior, true);
  link->sendActions();
  link->actions.clear();
  link->sendDoneRequest();
}

// Step updates and the like that came meanwhile; nothing here waits.
void DebugToolSession::readToolMessages() {
  timeval const noWait = {0, 0};
  // The bound keeps a steady stream of datagrams from holding the player here past its cycle.
  for (int k = 0; k < maxDatagramsPerCycle; ++k) {
    if (!link->waitForMessageFromQor(noWait)) return;
    if (link->messageType(false) == qor::QUIT) return;
  }
}

void DebugToolSession::stop() {
  if (link == nullptr) return;
  // Detached before the link goes, since PlayerCycle holds a plain pointer to the link's list.
  cycle.recordCommandsIn(nullptr);
  link->disconnectFromQor();
  link = nullptr;
}
