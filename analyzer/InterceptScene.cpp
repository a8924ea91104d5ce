/*
 * Builds a one-player situation and measures Skill::goToTarget plans in it, either by the number
 * of commands or by the distance left after running them. The plan moves the situation it is
 * given, so both methods hand it a copy and can be called again from the same start.
 */
#include "analyzer/InterceptScene.h"

#include "worldmodel/Ball.h"
#include "worldmodel/Player.h"

#include <algorithm>

InterceptScene::InterceptScene(Situation const& from, Player const& player)
    : scene(0, from.time, from.playMode), id(player.id) {
  scene.setPlayer(player);
}

InterceptScene::InterceptScene(Situation const& from, Player const& player, Ball const& ball)
    : scene(0, from.time, from.playMode), id(player.id) {
  scene.setPlayer(player);
  scene.setBall(ball);
}

int InterceptScene::planLength(Vector const& target, double margin, double staminaLimit,
                               Skill::GOTO_BEHAVIOR behavior) const {
  Situation copy(scene);
  std::vector<Action> const plan = Skill::goToTarget(copy, id, target, margin, staminaLimit, behavior,
                                                     Skill::UNDEF_TURN_BEHAVIOR, 100.0, MAX_PLAN,
                                                     UNDEF_DOUBLE, UNDEF_DOUBLE, false);
  return static_cast<int>(plan.size());
}

double InterceptScene::distanceAfter(Vector const& target, double margin, double staminaLimit,
                                     Skill::GOTO_BEHAVIOR behavior, unsigned int steps) const {
  Situation copy(scene);
  // With zero steps no plan is run and the result is the present distance; more than MAX_PLAN
  // steps count as 50.
  if (steps > 0)
    Skill::goToTarget(copy, id, target, margin, staminaLimit, behavior, Skill::UNDEF_TURN_BEHAVIOR, 100.0,
                      std::min(steps, MAX_PLAN), UNDEF_DOUBLE, UNDEF_DOUBLE, false);
  return copy.playerWithId(id).distTo(target);
}
