#ifndef KIV_SERVER_ACTION_H
#define KIV_SERVER_ACTION_H

#include "server/ServerTypes.h"

#include <string>

// One command of the player to the server, as a plain value. Angles are in the
// system's own sense; commandString turns them into the server's.
class Action {
public:
  Action();
  Action(ACTION_ID type, int cycle);
  Action(ACTION_ID type, int cycle, std::string const& text);
  // A string literal would otherwise convert to bool and pick the EYE form.
  Action(ACTION_ID type, int cycle, char const* text);
  Action(ACTION_ID type, int cycle, double value1);
  Action(ACTION_ID type, int cycle, double value1, double value2);
  Action(ACTION_ID type, int cycle, int intValue1, int intValue2);
  Action(ACTION_ID type, int cycle, bool flag);
  Action(ACTION_ID type, int cycle, bool flag, TEAM_ID team, bool complete);
  Action(ACTION_ID type, int cycle, VIEW_WIDTH viewWidth, VIEW_QUALITY viewQuality);
  Action(ACTION_ID type, int cycle, PLAYER_ID playerId);
  Action(ACTION_ID type, int cycle, PLAYER_ID playerId, int playerType);

  // The server's text for this command; empty means nothing is to be sent.
  std::string commandString() const;

  static double convertAngleToServerSystem(double angle) { return -angle; }

  // 0..10 and 12..22 give 1..11, every other id 0.
  static int uniformNumber(PLAYER_ID playerId);

  ACTION_ID type = UNDEF_ACTION;
  int cycle = -1;
  double value1 = 0.0;
  double value2 = 0.0;
  int intValue1 = 0;
  int intValue2 = 0;
  bool flag = false;
  TEAM_ID team = OWN_TEAM;
  bool complete = false;
  VIEW_WIDTH viewWidth = VIEW_NORMAL;
  VIEW_QUALITY viewQuality = VIEW_HIGH;
  PLAYER_ID playerId = UNDEF_PLAYER;
  int playerType = 0;
  std::string text;

private:
  std::string changeViewString() const;
};

#endif
