#ifndef KIV_COACH_ACTION_H
#define KIV_COACH_ACTION_H

#include "coach/CoachTypes.h"

#include <string>

// The coach's own command kinds; their values differ from the player's.
enum ACTION_ID : int {
  CHECK_BALL = 0,
  LOOK = 1,
  EYE = 2,
  TEAM_NAMES = 3,
  SAY_FREEFORM = 4,
  CHANGE_PLAYER_TYPE = 5,
  DONE = 6,
  BYE = 7,
  UNDEF_ACTION = 8
};

// One command of the online coach and its text.
class Action {
public:
  Action(ACTION_ID kind, int cycle);
  Action(ACTION_ID kind, int cycle, bool flag);                        // EYE
  Action(ACTION_ID kind, int cycle, PLAYER_ID player, int value);      // CHANGE_PLAYER_TYPE
  Action(ACTION_ID kind, int cycle, std::string const& text);          // SAY_FREEFORM

  // The command as sent; eye and change_player_type carry one extra NUL.
  std::string commandString() const;
  // A counter-clockwise angle in degrees in the server's sense, in [-180, 180).
  static double convertAngleToServerSystem(double angle);
  // The uniform number of a player id: 1..11 for 0..10 and 12..22, else 0.
  static int uniformNumberOf(PLAYER_ID player);

  ACTION_ID kind;
  int cycle;
  PLAYER_ID player;
  int value;
  bool flag;
  std::string text;
};

#endif
