/*
 * Sorts the ball's x alone into four zones; -36 and 36 themselves still belong to the inner two.
 */
#include "coach/SituationClassificationGlobal.h"

#include "coach/Situation.h"

namespace {
double const ZONE_EDGE = 36.0;
}

PLAY_SITUATION SituationClassificationGlobal::getPlaySituation(Situation const& situation) const {
  double const x = situation.ball.position.x;
  if (x < 0.0) return x < -ZONE_EDGE ? GOAL_SUPPORT : OFFENSIVE;
  return x > ZONE_EDGE ? PENALTY_AREA_SUPPORT : DEFENSIVE;
}
