/*
 * Finds who is at the ball and derives last-kicker and pass answers through one memory shared by
 * all instances. In each cycle, call lastKickIdOur or lastKickIdOpponent for a slot first, then
 * hand its answer to the matching passReceived method with the same slot: the first remembers the
 * kicker, the second notices when a free ball is taken again. The distance queries use no memory.
 */
#include "coach/SituationClassificationLocal.h"

#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Situation.h"

namespace {
double const NO_PLAYER_DISTANCE = 1000.0;
}

SituationClassificationLocal::LastKickTable::LastKickTable() {
  // Id 0 is a real opponent, so an empty entry has to hold 24 instead.
  for (PLAYER_ID& kicker : id) kicker = UNDEF_PLAYER;
}

SituationClassificationLocal::Memory& SituationClassificationLocal::mutableMemory() {
  static Memory theMemory;
  return theMemory;
}

SituationClassificationLocal::Memory const& SituationClassificationLocal::memory() { return mutableMemory(); }

// Assigns in place, so references obtained from memory() stay valid and show the start values.
void SituationClassificationLocal::resetMemoryForTests() { mutableMemory() = Memory(); }

PLAYER_ID SituationClassificationLocal::dribbleId(Situation const& situation, double margin, TEAM_ID team) {
  PLAYER_ID result = UNDEF_PLAYER;
  for (Player const& player : situation.players) {
    if (teamOfPlayer(player.id) != team) continue;
    double const distance = (player.position - situation.ball.position).length();
    double const kickable = globalPlayerTypes.kickableArea[player.type()];
    // A kickable area of 1.0 and a margin of 0.1 reach to 1.1 inclusive. A later match replaces an
    // earlier one even if it is farther away.
    if (distance <= kickable + margin) result = player.id;
  }
  return result;
}

PLAYER_ID SituationClassificationLocal::dribbleIdOur(Situation const& situation, double margin) const {
  return dribbleId(situation, margin, OWN_TEAM);
}

PLAYER_ID SituationClassificationLocal::dribbleIdOpponent(Situation const& situation, double margin) const {
  return dribbleId(situation, margin, OPPONENT_TEAM);
}

PLAYER_ID SituationClassificationLocal::lastKickId(LastKickTable& table, PLAYER_ID dribbler, PLAYER_ID slot) {
  if (dribbler != UNDEF_PLAYER) {
    table.id[slot] = dribbler;
    table.stored[slot] = true;
    return UNDEF_PLAYER;
  }
  // Here the side is not at the ball; 24 now means that no kicker was stored in this slot yet.
  return table.stored[slot] ? table.id[slot] : UNDEF_PLAYER;
}

PLAYER_ID SituationClassificationLocal::lastKickIdOur(Situation const& situation, double margin, PLAYER_ID slot) {
  // Checked before slot indexes the arrays of 11; opponent id 11 gets 24 too.
  if (!isStatisticsPlayer(slot)) return UNDEF_PLAYER;
  return lastKickId(mutableMemory().lastKickOur, dribbleIdOur(situation, margin), slot);
}

PLAYER_ID SituationClassificationLocal::lastKickIdOpponent(Situation const& situation, double margin,
                                                           PLAYER_ID slot) {
  if (!isStatisticsPlayer(slot)) return UNDEF_PLAYER;
  return lastKickId(mutableMemory().lastKickOpponent, dribbleIdOpponent(situation, margin), slot);
}

// Player 5 at the ball: lastKicker is 24, answer false. Ball free: lastKicker 5 sets pending.
// Player 7, or 5 again, at the ball: lastKicker is 24, pending is cleared and the answer is true;
// the next cycle gives false.
bool SituationClassificationLocal::passReceived(bool* pending, PLAYER_ID lastKicker, PLAYER_ID slot) {
  if (lastKicker != UNDEF_PLAYER) {
    pending[slot] = true;
    return false;
  }
  if (pending[slot]) {
    pending[slot] = false;
    return true;
  }
  return false;
}

bool SituationClassificationLocal::passReceivedOur(PLAYER_ID lastKicker, PLAYER_ID slot) {
  if (!isStatisticsPlayer(slot)) return false;
  return passReceived(mutableMemory().passPendingOur, lastKicker, slot);
}

bool SituationClassificationLocal::passReceivedOpponent(PLAYER_ID lastKicker, PLAYER_ID slot) {
  if (!isStatisticsPlayer(slot)) return false;
  return passReceived(mutableMemory().passPendingOpponent, lastKicker, slot);
}

double SituationClassificationLocal::nearestDistToBall(Situation const& situation, TEAM_ID team) {
  double nearest = NO_PLAYER_DISTANCE;
  for (Player const& player : situation.players) {
    if (teamOfPlayer(player.id) != team) continue;
    double const distance = (player.position - situation.ball.position).length();
    if (distance < nearest) nearest = distance;
  }
  return nearest;
}

double SituationClassificationLocal::nearestPlayerOurDistToBall(Situation const& situation) const {
  return nearestDistToBall(situation, OWN_TEAM);
}

double SituationClassificationLocal::nearestPlayerOpponentDistToBall(Situation const& situation) const {
  return nearestDistToBall(situation, OPPONENT_TEAM);
}
