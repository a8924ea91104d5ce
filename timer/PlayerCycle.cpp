/*
 * Carries one cycle from server input to commands. receive() waits for a message and hands over to
 * integrateMessage(), which moves whatever the sensors flagged into the world model and reports it
 * in Arrived. act() then runs the behavior and sends its results through send(), which also feeds
 * the optional command log. lastMessage persists between calls, so silence is measured across many
 * short waits.
 */
#include "timer/PlayerCycle.h"

#include "behavior/ZelBehavior.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Timer.h"
#include "server/Action.h"
#include "server/Sensors.h"
#include "server/TeamCommunicator.h"
#include "worldmodel/WorldModel.h"

UniTime const PlayerCycle::silenceLimit(3, 0);

PlayerCycle::PlayerCycle(Timer& cycleTimer)
    : timer(cycleTimer), lastMessage(UniTime::now()), lost(false), commandLog(nullptr), errorLogOpened(false) {}

PlayerCycle::Arrived PlayerCycle::receive(UniTime const& until) {
  UniTime const now = UniTime::now();
  UniTime const silenceEnd = lastMessage + silenceLimit;
  UniTime const end = until < silenceEnd ? until : silenceEnd;
  // An `until` that has already passed gives a zero timeout, which turns the call into a poll.
  UniTime const timeout = now < end ? end - now : UniTime(0, 0);
  // A message that waited while the player was busy still counts.
  if (!timer.sensors.waitForNextSenseInfo(timeout)) {
    // A timeout before silenceEnd is only the caller's limit. With the last message at 10 s, an
    // `until` of 12 s returns an empty Arrived and lost stays false; at 13 s it becomes true. It
    // is not reset afterwards, and testing it first keeps the error line to one.
    if (UniTime::now() >= silenceEnd) {
      if (!lost) logError("mainLoop", "no message from the server for 3 s");
      lost = true;
    }
    return Arrived();
  }
  lastMessage = UniTime::now();
  return integrateMessage();
}

PlayerCycle::Arrived PlayerCycle::integrateMessage() {
  Sensors& sensors = timer.sensors;
  WorldModel& worldModel = timer.worldModel;
  Arrived arrived;
  arrived.message = true;
  // Each flag is cleared as its record is taken, so a later call does not integrate the same data
  // twice. The tests are independent because several records can be pending at once.
  if (sensors.bodyInfoArrived) {
    sensors.bodyInfoArrived = false;
    worldModel.integrateBodyInfo(sensors.bodyInfo, sensors.bodyInfoCycle, sensors.bodyInfoTime);
    arrived.body = true;
  }
  if (sensors.seeInfoArrived) {
    sensors.seeInfoArrived = false;
    worldModel.integrateSeeInfo(sensors.seenFlags, sensors.seenLines, sensors.seenPlayers, sensors.seenBall,
                                sensors.seeInfoCycle, sensors.seeInfoTime);
    arrived.see = true;
  }
  if (sensors.fullStateArrived) {
    sensors.fullStateArrived = false;
    worldModel.setCorrectSituation(sensors.fullState, sensors.fullStatePlayers, sensors.fullStateBall,
                                   sensors.fullStateCycle);
    openErrorLog();
    worldModel.logErrorsprint();
  }
  if (sensors.substitutionArrived) {
    sensors.substitutionArrived = false;
    worldModel.playerSubstitution(sensors.substitution);
  }
  if (sensors.hearInfoArrived) {
    sensors.hearInfoArrived = false;
    TeamCommunicator::processHearMessage(sensors.hearMessage, sensors.hearInfoCycle, sensors.hearInfoTime,
                                         worldModel);
  }
  if (sensors.thinkArrived) {
    sensors.thinkArrived = false;
    arrived.think = true;
  }
  return arrived;
}

void PlayerCycle::openErrorLog() {
  if (errorLogOpened) return;
  // Set before the open, so a failed open is not retried and the file is truncated only once per
  // PlayerCycle.
  errorLogOpened = true;
  Configuration const* conf = Configuration::instance();
  timer.worldModel.errorLog.open(errorLogName(conf->teamName, conf->playerNumber), std::ios::out | std::ios::trunc);
}

std::string PlayerCycle::errorLogName(std::string const& teamName, int playerNumber) {
  return "modelErrors_" + teamName + "_" + std::to_string(playerNumber) + ".txt";
}

void PlayerCycle::requestSynchSee() { timer.sendAction(Action(SYNCH_SEE, 0)); }

void PlayerCycle::act() {
  ZelBehavior& behavior = timer.behavior;
  behavior.callDeliberator(ZelBehavior::CONTINUE_DELIBERATION);
  // Computed before the other commands because turn_neck, say and pointto take the body command as
  // input.
  Action const body = behavior.callExecutor();
  if (Configuration::instance()->printOptionTree) behavior.printOptionTree(behavior.rootOption, 0);
  send(body);
  send(behavior.neck.turnNeckAction(body));
  send(behavior.neck.changeViewAction());
  Situation const& situation = timer.worldModel.situation();
  send(behavior.getSayAction(situation, body));
  send(behavior.getPointToAction(body));
  sendAttention(timer.worldModel.situation());
}

void PlayerCycle::send(Action const& action) {
  timer.sendAction(action);
  if (commandLog != nullptr && action.type != UNDEF_ACTION) commandLog->push_back(action);
}

void PlayerCycle::sendAttention(Situation const& situation) {
  PLAYER_ID const wanted = timer.behavior.getAttentionId(situation);
  PLAYER_ID const current = situation.myself().attentionId;
  // Only a change is sent: TEAMMATE_7 wanted while already attended sends nothing, while no wish
  // with TEAMMATE_7 attended sends ATTENTIONTO_OFF.
  if (wanted != UNDEF_PLAYER && wanted != current) {
    send(Action(ATTENTIONTO, situation.time, wanted));
  } else if (wanted == UNDEF_PLAYER && current != UNDEF_PLAYER) {
    send(Action(ATTENTIONTO_OFF, situation.time));
  }
}

bool PlayerCycle::timeOver() const { return timer.worldModel.situation().playMode == TIME_OVER; }
