#ifndef KIV_PLUGINS_ACTLETS_ACTLETANGLE_H
#define KIV_PLUGINS_ACTLETS_ACTLETANGLE_H

// Angle reductions of the basic options, in degrees. UNDEF_DOUBLE passes unchanged.
class ActletAngle {
public:
  // Above 360 reduced by whole turns, below 0 raised by whole turns (360 itself stays).
  static double toFullTurn(double angle);
  // toFullTurn, then 180 or more lowered by 360: the result lies in [-180, 180).
  static double toHalfTurn(double angle);
};

#endif
