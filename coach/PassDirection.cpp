/*
 * Detects where an opponent's pass starts and ends, from one situation to the next. A single
 * situation can't show a pass, so kicks and ball contacts are remembered in one static Memory
 * shared by all PassDirection objects. The methods therefore depend on being called with
 * situations in the order of play, and results for a player rest on earlier calls for the same id.
 */
#include "coach/PassDirection.h"

#include "coach/Situation.h"

#include <iostream>

namespace {
// A player within its kickable area plus this controls the ball for the pass detectors.
double const CONTROL_MARGIN = 0.5;
// An own player this near to the free ball stops a pass start.
double const OWN_PLAYER_NEAR = 0.5;
}  // namespace

PassDirection::Memory::Memory() {
  // Until a first pass has been judged, a player's last pass counts as failed.
  for (bool& failed : lastPassFailed) failed = true;
}

PassDirection::PassDirection() : field(), classification(), sectors() {}

PassDirection::Memory& PassDirection::mutableMemory() {
  static Memory theMemory;
  return theMemory;
}

PassDirection::Memory const& PassDirection::memory() { return mutableMemory(); }

void PassDirection::resetMemoryForTests() { mutableMemory() = Memory(); }

int PassDirection::ballSector(Situation const& situation) const {
  return sectors.isInsideSquareSectorWithNumber(situation.ball.position);
}

int PassDirection::getPassStartSectorOpponent(Situation const& situation, PLAYER_ID id) {
  if (!isStatisticsPlayer(id)) return NO_SECTOR;
  Memory& memory = mutableMemory();
  PLAYER_ID const kicker = classification.lastKickIdOpponent(situation, CONTROL_MARGIN, id);
  // Our team is asked first and so wins when both sides are at the ball. With nobody there the
  // flag keeps its value, which lets it name the last team in possession while the ball rolls
  // free.
  if (classification.dribbleIdOur(situation, 0.0) != UNDEF_PLAYER) {
    memory.ourTeamHadBallLast = true;
  } else if (classification.dribbleIdOpponent(situation, 0.0) != UNDEF_PLAYER) {
    memory.ourTeamHadBallLast = false;
  }
  if (kicker == id && classification.nearestPlayerOurDistToBall(situation) > OWN_PLAYER_NEAR &&
      !memory.ourTeamHadBallLast) {
    return ballSector(situation);
  }
  return NO_SECTOR;
}

std::pair<int, bool> PassDirection::getPassEndSector(Situation const& situation, PLAYER_ID id) {
  // Tested first because the id is used as an index into the memory's arrays below.
  if (!isStatisticsPlayer(id)) return {NO_SECTOR, true};
  Memory& memory = mutableMemory();
  if (classification.lastKickIdOpponent(situation, CONTROL_MARGIN, id) == id) memory.kickSeen[id] = true;
  PLAYER_ID const opponentAtBall = classification.dribbleIdOpponent(situation, CONTROL_MARGIN);
  if ((opponentAtBall != id && opponentAtBall != UNDEF_PLAYER) ||
      classification.dribbleIdOur(situation, CONTROL_MARGIN) != UNDEF_PLAYER) {
    memory.ballElsewhere[id] = true;
  }
  PLAYER_ID const opponentKicker = classification.lastKickIdOpponent(situation, CONTROL_MARGIN, id);
  PLAYER_ID const ownKicker = classification.lastKickIdOur(situation, CONTROL_MARGIN, id);
  bool const receivedOpponent = classification.passReceivedOpponent(opponentKicker, id);
  bool const receivedOur = classification.passReceivedOur(ownKicker, id);
  // Both marks persist across calls: the kick may be seen in one situation and the ball with
  // another player several situations later. Until both are set, the previous verdict is returned
  // without a sector.
  if (!memory.ballElsewhere[id] || !memory.kickSeen[id]) return {NO_SECTOR, memory.lastPassFailed[id]};
  // Clearing both before the receiver is checked means that a contact without a reception discards
  // this pass, and a new kick has to be seen.
  memory.ballElsewhere[id] = false;
  memory.kickSeen[id] = false;
  if (!receivedOpponent && !receivedOur) return {NO_SECTOR, memory.lastPassFailed[id]};
  if (receivedOpponent && !receivedOur) {
    std::cout << "erfolgreicher Pass\n";
  } else if (receivedOpponent) {
    std::cout << "Opp und Our sehr nah beim Ball\n";
  } else {
    std::cout << "Fehlpass\n";
  }
  // Set again after a judged pass, so the next kick by this player is enough to complete the pair.
  memory.ballElsewhere[id] = true;
  // When both teams are close to the ball, receivedOur decides and the pass counts as failed.
  memory.lastPassFailed[id] = receivedOur;
  return {ballSector(situation), receivedOur};
}
