#ifndef KIV_COACH_COACHTYPES_H
#define KIV_COACH_COACHTYPES_H

#include "common/SharedTypes.h"

#include <climits>
#include <limits>

// Numberings of the coach program; the play modes, teams and view settings are
// the ones it shares with the player (common/SharedTypes.h). The enumerations
// have int as their fixed type, so any int read from outside is a valid value.

// Marks a value that is not known: the largest finite double.
inline constexpr double UNDEF_VALUE = std::numeric_limits<double>::max();

// Opponents 0..10 (uniform numbers 1..11), own players 12..22 (uniform number
// + 11), 11 and 23 for players whose number was not seen, 24 for no player.
enum PLAYER_ID : int {
  FIRST_OPPONENT = 0,
  LAST_OPPONENT = 10,
  UNKNOWN_OPPONENT = 11,
  FIRST_TEAMMATE = 12,
  LAST_TEAMMATE = 22,
  UNKNOWN_TEAMMATE = 23,
  UNDEF_PLAYER = 24
};

// Team of a player id: 12..23 own team, 0..11 opponents, anything else none.
inline TEAM_ID teamOfPlayer(int id) {
  if (id >= FIRST_TEAMMATE && id <= UNKNOWN_TEAMMATE) return OWN_TEAM;
  if (id >= FIRST_OPPONENT && id <= UNKNOWN_OPPONENT) return OPPONENT_TEAM;
  return NO_TEAM;
}

#endif
