#ifndef KIV_ANALYZER_INTERCEPTSCENE_H
#define KIV_ANALYZER_INTERCEPTSCENE_H

#include "player/Vector.h"
#include "server/ServerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

class Ball;
class Player;

// A small situation for movement plans: step 0, the game time and play mode of the
// situation it comes from, one player and, for the own player, the ball. Every
// plan runs on a fresh copy, so the scene itself never moves.
class InterceptScene {
public:
  // Only the player (no ball).
  InterceptScene(Situation const& from, Player const& player);
  // The player and a copy of the ball; the self-relative ball follows the own player.
  InterceptScene(Situation const& from, Player const& player, Ball const& ball);

  // Commands of Skill::goToTarget to the target: turn behaviour 0, power 100,
  // at most 50 commands, no rectangle.
  int planLength(Vector const& target, double margin, double staminaLimit, Skill::GOTO_BEHAVIOR behavior) const;

  // The player's distance to the target after at most `steps` commands of that plan.
  double distanceAfter(Vector const& target, double margin, double staminaLimit, Skill::GOTO_BEHAVIOR behavior,
                       unsigned int steps) const;

  Player const& player() const { return scene.players.front(); }

  static constexpr unsigned int MAX_PLAN = 50;

  Situation scene;
  PLAYER_ID id;
};

#endif
