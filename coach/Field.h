#ifndef KIV_COACH_FIELD_H
#define KIV_COACH_FIELD_H

#include "coach/Vector.h"

// The fixed geometry of the field in metres (x to the right, y up): 55
// landmarks (corners, penalty areas, goals and the flags around the field).
class Field {
public:
  static constexpr int LANDMARK_COUNT = 55;

  Field();  // the goal width is the goal_width setting at this moment

  Vector landmarks[LANDMARK_COUNT];
  double length;
  double width;
  double goalWidth;
  double penaltyAreaLength;
  double penaltyAreaWidth;
  double centreCircleRadius;
};

#endif
