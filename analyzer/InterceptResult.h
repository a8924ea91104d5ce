#ifndef KIV_ANALYZER_INTERCEPTRESULT_H
#define KIV_ANALYZER_INTERCEPTRESULT_H

#include "player/Vector.h"

// Outcome of one interception search, before it goes into the pool.
struct InterceptResult {
  // How the search ended.
  enum Case {
    AT_BALL = 0,          // within reach, or a slow ball taken in time
    LEAVES_FIELD = 1,     // the ball leaves the field first
    OWN_GOAL_LINE = 2,    // the ball crosses the own goal line near the goal (goalie)
    OPPONENT_FIRST = 3,   // the fastest opponent is there first
    FIRST_REACHABLE = 4,  // the earliest reachable step
    SHORTEST_PLAN = 5,    // the window step with the shortest plan
    STRAIGHT_AHEAD = 6,   // the first window step straight ahead
    WINDOW_MIDDLE = 7     // the middle of the window, or the ball's next position
  };

  int steps = 0;
  Vector point;
  bool possible = false;
  bool impossible = false;
  int interceptCase = AT_BALL;
  // Goalie only: the run found is a backward run, and its stamina limit.
  bool backward = false;
  double staminaLimit = 0.0;
};

#endif
