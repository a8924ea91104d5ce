/*
 * Computes the positions of the landmarks from the field's measures, with the origin at the centre
 * spot. A write pointer runs through the array, so the order of the statements fixes the index of
 * each landmark. The goal width is read from globalConf, which must be constructed before a Field
 * is.
 */
#include "coach/Field.h"

#include "coach/Configuration.h"
#include "coach/Globals.h"

Field::Field()
    : length(105.0),
      width(68.0),
      goalWidth(globalConf.goal_width),
      penaltyAreaLength(16.5),
      penaltyAreaWidth(40.32),
      centreCircleRadius(9.15) {
  double const l = length / 2.0;
  double const w = width / 2.0;
  double const p = penaltyAreaLength;
  double const q = penaltyAreaWidth / 2.0;
  double const g = goalWidth / 2.0;
  // The blocks below write 6 + 6 + 7 + 20 + 12 + 4 = 55 entries, exactly LANDMARK_COUNT. Adding a
  // landmark without raising that constant would write past the array.
  Vector* at = landmarks;
  for (Vector const& corner : {Vector(-52.5, 34.0), Vector(0.0, w), Vector(l, w), Vector(-l, -w), Vector(0.0, -w),
                               Vector(l, -w)}) {
    *at++ = corner;
  }
  for (double y : {q, 0.0, -q}) *at++ = Vector(-l + p, y);
  for (double y : {q, 0.0, -q}) *at++ = Vector(l - p, y);
  *at++ = Vector(-l, 0.0);
  *at++ = Vector(l, 0.0);
  *at++ = Vector(0.0, 0.0);
  *at++ = Vector(-l, g);
  *at++ = Vector(-l, -g);
  *at++ = Vector(l, g);
  *at++ = Vector(l, -g);
  // Flags stand 5 m outside the lines: y is 34 + 5 = 39 here, and x is 52.5 + 5 = 57.5 behind the
  // goals.
  for (double x : {-10.0, -20.0, -30.0, -40.0, -50.0}) *at++ = Vector(x, w + 5.0);
  for (double x : {10.0, 20.0, 30.0, 40.0, 50.0}) *at++ = Vector(x, w + 5.0);
  for (double x : {-10.0, -20.0, -30.0, -40.0, -50.0}) *at++ = Vector(x, -w - 5.0);
  for (double x : {10.0, 20.0, 30.0, 40.0, 50.0}) *at++ = Vector(x, -w - 5.0);
  for (double y : {10.0, 20.0, 30.0}) *at++ = Vector(-l - 5.0, y);
  for (double y : {-10.0, -20.0, -30.0}) *at++ = Vector(-l - 5.0, y);
  for (double y : {10.0, 20.0, 30.0}) *at++ = Vector(l + 5.0, y);
  for (double y : {-10.0, -20.0, -30.0}) *at++ = Vector(l + 5.0, y);
  *at++ = Vector(0.0, w + 5.0);
  *at++ = Vector(0.0, -w - 5.0);
  *at++ = Vector(-l - 5.0, 0.0);
  *at++ = Vector(l + 5.0, 0.0);
}
