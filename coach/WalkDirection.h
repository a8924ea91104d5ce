#ifndef KIV_COACH_WALKDIRECTION_H
#define KIV_COACH_WALKDIRECTION_H

#include "coach/CoachTypes.h"
#include "coach/Sectors.h"
#include "coach/SituationClassificationLocal.h"

class Situation;

// Detects where an opponent's run without the ball or its dribble can start and
// where it ends; each answer is the sector of the player's position, or
// NO_WALK_SECTOR (also for an opponent id outside 0..10).
class WalkDirection {
public:
  WalkDirection();

  // A run can start at a speed of 0.2 or more (or an unknown velocity); a
  // dribble while the player is at the ball.
  int getStartSectorOfWalking(Situation const& situation, PLAYER_ID id, bool dribbling) const;
  // A run ends below 0.2 or at the ball; a dribble once the player is more
  // than 0.5 beyond its kickable area.
  int getEndSectorOfWalking(Situation const& situation, PLAYER_ID id, bool dribbling) const;

private:
  Sectors sectors;
  SituationClassificationLocal classification;
};

#endif
