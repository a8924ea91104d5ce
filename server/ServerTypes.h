#ifndef KIV_SERVER_SERVERTYPES_H
#define KIV_SERVER_SERVERTYPES_H

#include "common/SharedTypes.h"

#include <limits>

// Values and numberings of the player and its plug-ins; the play modes, teams and
// view settings it shares with the coach are in common/SharedTypes.h. The
// enumerations have int as their fixed type, so any int read from outside is a valid value.

// Marks a value that is not known: the largest finite double and the largest int.
inline constexpr double UNDEF_DOUBLE = std::numeric_limits<double>::max();
inline constexpr int UNDEF_INT = std::numeric_limits<int>::max();

// Player identifier: opponents 0..10 (uniform numbers 1..11), team mates 12..22
// (uniform number + 11), players whose number was not seen, and no player.
enum PLAYER_ID : int {
  OPPONENT_1 = 0,
  OPPONENT_2,
  OPPONENT_3,
  OPPONENT_4,
  OPPONENT_5,
  OPPONENT_6,
  OPPONENT_7,
  OPPONENT_8,
  OPPONENT_9,
  OPPONENT_10,
  OPPONENT_11,
  UNKNOWN_OPPONENT = 11,
  TEAMMATE_1 = 12,
  TEAMMATE_2,
  TEAMMATE_3,
  TEAMMATE_4,
  TEAMMATE_5,
  TEAMMATE_6,
  TEAMMATE_7,
  TEAMMATE_8,
  TEAMMATE_9,
  TEAMMATE_10,
  TEAMMATE_11,
  UNKNOWN_TEAMMATE = 23,
  UNDEF_PLAYER = 24
};

// Command kinds, in the order of Action::commandString; UNDEF_ACTION sends nothing.
enum ACTION_ID : int {
  DASH = 0,
  TURN,
  KICK,
  TACKLE,
  MOVE,
  CATCH,
  SAY,
  TURN_NECK,
  CHANGE_VIEW,
  POINTTO,
  POINTTO_OFF,
  ATTENTIONTO,
  ATTENTIONTO_OFF,
  CHECK_BALL,
  LOOK,
  EYE,
  TEAM_NAMES,
  CHANGE_PLAYER_TYPE,
  SAY_FREEFORM,
  CLANG,
  EAR,
  SYNCH_SEE,
  DONE,
  BYE,
  UNDEF_ACTION
};

#endif
