#ifndef KIV_COACH_SITUATION_H
#define KIV_COACH_SITUATION_H

#include "coach/Ball.h"
#include "coach/CoachTypes.h"
#include "coach/Player.h"

#include <list>

// One snapshot of the game in the coach's frame.
class Situation {
public:
  Situation(int time = 0, PLAY_MODE playMode = BEFORE_KICK_OFF);

  void setPlayMode(PLAY_MODE mode);
  void simulate(int cycles);
  void calculateInitiative();

  // The first player of the team with the goalie flag, else the undefined player.
  Player const* goalie(TEAM_ID team) const;
  // The first player with the id; else a reported line and the undefined player.
  Player const* playerWithId(int id) const;
  // Like playerWithId, without the line; null when there is none.
  Player const* findPlayer(int id) const;
  // One shared player with id 24 and nothing known about it.
  Player const* undefPlayer() const;
  double offsideLineX(TEAM_ID team) const;

  int time;
  PLAY_MODE playMode;
  int initiative;  // 1 when the other team has the ball by the rules
  std::list<Player> players;
  Ball ball;
  PLAYER_ID playerIdSlot;  // carried from cycle to cycle; 24 after play_on and before kick-off
  int counter;
  int opponentGoals;
  int ownGoals;
};

#endif
