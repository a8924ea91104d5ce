#ifndef KIV_COACH_SENSORRECORDS_H
#define KIV_COACH_SENSORRECORDS_H

#include "coach/CoachTypes.h"
#include "coach/Vector.h"

#include <climits>
#include <string>

// Plain records of the parsed server messages, in the server's coordinates
// and directions as sent.

struct seenBallStruct {
  Vector position;
  Vector velocity;
};

struct seenPlayerStruct {
  std::string teamName;
  int uniformNumber = INT_MAX;
  bool goalie = false;
  Vector position;
  Vector velocity;
  double bodyDirection = UNDEF_VALUE;
  double neckDirection = UNDEF_VALUE;
  double pointingDirection = UNDEF_VALUE;
  bool tackling = false;
};

struct hearMessageStruct {
  int sender = 0;          // 0 the referee, 2 a player of the own team, 3 one of the other team
  int uniformNumber = 0;   // of a player sender
  std::string message;     // the referee's word, or a player's text without its quotes
  int goals = 0;           // the number after "goal_l_" or "goal_r_"
};

struct receiptStruct {
  int kind = 0;            // 2 eye, 4 say, 5 change_player_type
  int uniformNumber = 0;
  int playerType = 0;
  bool eyeOn = false;
};

#endif
