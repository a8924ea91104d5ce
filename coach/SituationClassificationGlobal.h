#ifndef KIV_COACH_SITUATIONCLASSIFICATIONGLOBAL_H
#define KIV_COACH_SITUATIONCLASSIFICATIONGLOBAL_H

#include "coach/StatisticsTypes.h"

class Situation;

// Names the zone of the ball, seen from the opponents.
class SituationClassificationGlobal {
public:
  // x < -36 GOAL_SUPPORT, x < 0 OFFENSIVE, x > 36 PENALTY_AREA_SUPPORT, else
  // DEFENSIVE (an undefined ball lies beyond 36).
  PLAY_SITUATION getPlaySituation(Situation const& situation) const;
};

#endif
