#ifndef KIV_ANALYZER_INTERCEPTBALLPATH_H
#define KIV_ANALYZER_INTERCEPTBALLPATH_H

#include "player/Vector.h"

class Ball;

// Where a freely rolling ball is after k cycles, read from the ball-distance table:
// start position plus the table distance in the direction of the velocity.
class InterceptBallPath {
public:
  explicit InterceptBallPath(Ball const& ball);

  // B(k); k is limited to the table rows 0..99. An undefined velocity gives an
  // undefined point, an undefined position as well.
  Vector at(int k) const;

  // Column of the ball-distance table for a speed: 0..55; an undefined speed gives 0.
  static int speedIndex(Vector const& velocity);

  Vector start;
  double direction;   // UNDEF_DOUBLE when the velocity is undefined
  int speedColumn;
};

#endif
