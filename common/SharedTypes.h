#ifndef KIV_COMMON_SHAREDTYPES_H
#define KIV_COMMON_SHAREDTYPES_H

// Numberings the player and the coach share. The enumerations have int as their
// fixed type, so any int read from outside is a valid value.

enum TEAM_ID : int { OWN_TEAM = 0, OPPONENT_TEAM = 1, BOTH_TEAMS = 2, NO_TEAM = 3 };

enum VIEW_WIDTH : int { VIEW_NARROW = 0, VIEW_NORMAL = 1, VIEW_WIDE = 2 };
enum VIEW_QUALITY : int { VIEW_LOW = 0, VIEW_HIGH = 1 };

// The server's play modes (0..48) in the order of its words, the referee's goalie
// catches (49, 50), the world models' catch-and-free-kick modes (51, 52) and no
// valid mode (53).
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
