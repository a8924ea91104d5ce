/*
 * Carries one game state forward in time. A new mode enters through setPlayMode, which merges or
 * resets state and then derives initiative from mode, time and globalConf.playingSide; simulate
 * moves players, clock and ball under that mode. The lookups return pointers into the players list
 * or to the shared undefined player, so a result must not outlive its list element.
 */
#include "coach/Situation.h"

#include "coach/Configuration.h"
#include "coach/Globals.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

// The initiative side of a mode: 0 left, 1 right, 2 none.
int sideOfMode(PLAY_MODE mode, int time) {
  switch (mode) {
    case KICK_OFF_L:
    case KICK_IN_L:
    case FREE_KICK_L:
    case CORNER_KICK_L:
    case GOAL_KICK_L:
    case PENALTY_KICK_L:
      return 0;
    case KICK_OFF_R:
    case KICK_IN_R:
    case FREE_KICK_R:
    case CORNER_KICK_R:
    case GOAL_KICK_R:
    case PENALTY_KICK_R:
      return 1;
    case BEFORE_KICK_OFF:
      // The half decides who kicks off; without a half time nobody.
      if (globalConf.half_time <= 0) return 2;
      // With a half_time of 3000, time 0 gives 0 (left), 3000 gives 1 (right) and 6000 gives 0
      // again.
      return (time / globalConf.half_time) % 2;
    default:
      return 2;
  }
}

}  // namespace

Situation::Situation(int time, PLAY_MODE playMode)
    : time(time), playMode(playMode), initiative(0), players(), ball(), playerIdSlot(UNDEF_PLAYER), counter(0),
      opponentGoals(0), ownGoals(0) {
  calculateInitiative();
}

// Side 2 differs from a playing side of 0 or 1, so a neutral mode such as PLAY_ON yields 1. Code
// that writes time, playMode or playingSide directly must call this again.
void Situation::calculateInitiative() {
  initiative = sideOfMode(playMode, time) != globalConf.playingSide ? 1 : 0;
}

// A goalie catch followed by that side's free kick becomes one merged mode, which simulate needs
// to keep the ball with the goalie.
void Situation::setPlayMode(PLAY_MODE mode) {
  if (playMode == GOALIE_CATCH_BALL_L && mode == FREE_KICK_L) {
    playMode = CATCH_BALL_AND_FREE_KICK_L;
  } else if (playMode == GOALIE_CATCH_BALL_R && mode == FREE_KICK_R) {
    playMode = CATCH_BALL_AND_FREE_KICK_R;
  } else if (playMode == PLAY_ON && mode != PLAY_ON) {
    playerIdSlot = UNDEF_PLAYER;
    playMode = mode;
  } else {
    if (mode == BEFORE_KICK_OFF) {
      ball.halfTimeReset(time);
      for (Player& player : players) player.halfTimeReset(time);
      playerIdSlot = UNDEF_PLAYER;
      counter = 0;
    }
    playMode = mode;
  }
  calculateInitiative();
}

void Situation::simulate(int cycles) {
  // Players move first, so that moveWithGoalie below gets the goalie after its move.
  for (Player& player : players) player.simulate(cycles);
  // The clock stands still in these modes while the players and the ball still advance.
  if (playMode != BEFORE_KICK_OFF && playMode != TIME_OVER && playMode != GOAL_L && playMode != GOAL_R) {
    time += cycles;
  }
  if (playMode != CATCH_BALL_AND_FREE_KICK_L && playMode != CATCH_BALL_AND_FREE_KICK_R) {
    ball.simulate(cycles);
    return;
  }
  int const catchingSide = playMode == CATCH_BALL_AND_FREE_KICK_L ? 0 : 1;
  TEAM_ID const team = catchingSide == globalConf.playingSide ? OWN_TEAM : OPPONENT_TEAM;
  for (Player const& player : players) {
    if (player.goalie && teamOfPlayer(player.id) == team) {
      ball.moveWithGoalie(player);
      return;
    }
  }
}

Player const* Situation::goalie(TEAM_ID team) const {
  for (Player const& player : players) {
    if (player.goalie && teamOfPlayer(player.id) == team) return &player;
  }
  return undefPlayer();
}

Player const* Situation::findPlayer(int id) const {
  for (Player const& player : players) {
    if (player.id == id) return &player;
  }
  return nullptr;
}

Player const* Situation::playerWithId(int id) const {
  Player const* player = findPlayer(id);
  if (player != nullptr) return player;
  std::cerr << "Situation::playerWithId --> No player with id = " << id << " in situation!" << std::endl;
  return undefPlayer();
}

Player const* Situation::undefPlayer() const {
  // Built on the first call, so it keeps the point_to_duration configured at that moment.
  static Player const theUndefPlayer(UNDEF_PLAYER, Vector(), Vector(), UNDEF_VALUE, UNDEF_VALUE,
                                     pointToStruct{2, 0.0, Vector(), globalConf.point_to_duration}, UNDEF_PLAYER, 1,
                                     VIEW_NORMAL, VIEW_HIGH, UNDEF_VALUE, UNDEF_VALUE, UNDEF_VALUE, false);
  return &theUndefPlayer;
}

// The line is the second deepest player in the team's own half, or 0 with fewer than two there.
// Own players at -40, -30 and -10 give -30; a ball at -35 then pulls the line to -35.
double Situation::offsideLineX(TEAM_ID team) const {
  if (team != OWN_TEAM && team != OPPONENT_TEAM) {
    std::cerr << "Situation::offSideLineX --> wrong teamId = " << team << " --> returning 0.0!!!" << std::endl;
    return 0.0;
  }
  std::vector<double> xs;
  for (Player const& player : players) {
    if (teamOfPlayer(player.id) != team || !player.position.isDefined()) continue;
    double const x = player.position.x;
    if (team == OWN_TEAM ? x < 0.0 : x > 0.0) xs.push_back(x);
  }
  double line = 0.0;
  if (xs.size() >= 2) {
    if (team == OWN_TEAM) {
      std::nth_element(xs.begin(), xs.begin() + 1, xs.end());
    } else {
      std::nth_element(xs.begin(), xs.begin() + 1, xs.end(), std::greater<double>());
    }
    line = xs[1];
  }
  double const ballX = ball.position.isDefined() ? ball.position.x : 0.0;
  return team == OWN_TEAM ? std::min(line, ballX) : std::max(line, ballX);
}
