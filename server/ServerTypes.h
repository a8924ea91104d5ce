#ifndef KIV_SERVER_SERVERTYPES_H
#define KIV_SERVER_SERVERTYPES_H

#include <limits>

// Values and numberings shared by the player, its plug-ins and the coach.
// The enumerations have int as their fixed type, so any int read from outside is a valid value.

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

enum TEAM_ID : int { OWN_TEAM = 0, OPPONENT_TEAM = 1, BOTH_TEAMS = 2, NO_TEAM = 3 };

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

enum VIEW_WIDTH : int { VIEW_NARROW = 0, VIEW_NORMAL = 1, VIEW_WIDE = 2 };
enum VIEW_QUALITY : int { VIEW_LOW = 0, VIEW_HIGH = 1 };

// The server's play modes (0..48), the referee's goalie catches (49, 50), the
// world model's catch-and-free-kick modes (51, 52) and no valid mode (53).
enum PLAY_MODE : int {
  BEFORE_KICK_OFF = 0,
  TIME_OVER,
  PLAY_ON,
  KICK_OFF_L,
  KICK_OFF_R,
  KICK_IN_L,
  KICK_IN_R,
  FREE_KICK_L,
  FREE_KICK_R,
  CORNER_KICK_L,
  CORNER_KICK_R,
  GOAL_KICK_L,
  GOAL_KICK_R,
  GOAL_L,
  GOAL_R,
  DROP_BALL,
  OFFSIDE_L,
  OFFSIDE_R,
  PENALTY_KICK_L,
  PENALTY_KICK_R,
  FIRST_HALF_OVER,
  PAUSE,
  HUMAN_JUDGE,
  FOUL_CHARGE_L,
  FOUL_CHARGE_R,
  FOUL_PUSH_L,
  FOUL_PUSH_R,
  FOUL_MULTIPLE_ATTACK_L,
  FOUL_MULTIPLE_ATTACK_R,
  FOUL_BALLOUT_L,
  FOUL_BALLOUT_R,
  BACK_PASS_L,
  BACK_PASS_R,
  FREE_KICK_FAULT_L,
  FREE_KICK_FAULT_R,
  CATCH_FAULT_L,
  CATCH_FAULT_R,
  INDIRECT_FREE_KICK_L,
  INDIRECT_FREE_KICK_R,
  PENALTY_SETUP_L,
  PENALTY_SETUP_R,
  PENALTY_READY_L,
  PENALTY_READY_R,
  PENALTY_TAKEN_L,
  PENALTY_TAKEN_R,
  PENALTY_MISS_L,
  PENALTY_MISS_R,
  PENALTY_SCORE_L,
  PENALTY_SCORE_R,
  GOALIE_CATCH_BALL_L,
  GOALIE_CATCH_BALL_R,
  CATCH_BALL_AND_FREE_KICK_L,
  CATCH_BALL_AND_FREE_KICK_R,
  UNDEF_PLAY_MODE
};

#endif
