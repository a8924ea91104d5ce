#ifndef KIV_ANALYZER_FIELDBORDERRAY_H
#define KIV_ANALYZER_FIELDBORDERRAY_H

#include "player/Vector.h"

// Where a ray from a point on or inside the field leaves it: the distances to the
// side line and to the goal line ahead, divided by the sine and cosine (Math
// tables) of the direction folded into [0, 90]. A ray parallel to a line (a
// divisor of exactly 0) is bounded by the other line only, so a start on that
// line gives no 0/0.
class FieldBorderRay {
public:
  // Length of the ray to the border; UNDEF_DOUBLE for an undefined start or direction.
  static double length(Vector const& from, double direction);
  // The border point from + length in the direction; undefined with an undefined input.
  static Vector borderPoint(Vector const& from, double direction);
};

#endif
