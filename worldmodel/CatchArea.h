#ifndef KIV_WORLDMODEL_CATCHAREA_H
#define KIV_WORLDMODEL_CATCHAREA_H

#include "player/Vector.h"

// The goalie's catch box: catchable_area_l long and catchable_area_w wide,
// from the goalie along the catch direction. The server turns that direction
// by at most 90 degrees either way from the body (min_catch_angle and
// max_catch_angle, not sent with protocol 12); a wider request is cut.
// Directions here are relative to the body, counter-clockwise, as the world
// model keeps them (the server's sign turned).
class CatchArea {
public:
  // The direction the server carries out: cut to the range, as the server does.
  static double limitedDirection(double direction);
  // Whether the ball lies in a direction the catch may take.
  static bool withinRange(Vector const& relBall);
  // Whether the box turned to `direction` (after the cut) holds the ball,
  // with `margin` kept from its far edge and sides.
  static bool holds(Vector const& relBall, double direction, double margin);
  // Whether some allowed direction holds the ball with `margin`.
  static bool reaches(Vector const& relBall, double margin);
  // `preferred` when its box holds the ball, else an allowed direction whose
  // box does; cut to the range either way (UNDEF_DOUBLE stays).
  static double direction(Vector const& relBall, double preferred);

private:
  static bool directionHolding(Vector const& relBall, double margin, double& found);
};

#endif
