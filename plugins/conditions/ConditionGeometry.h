#ifndef KIV_PLUGINS_CONDITIONS_CONDITIONGEOMETRY_H
#define KIV_PLUGINS_CONDITIONS_CONDITIONGEOMETRY_H

#include "player/Vector.h"
#include "server/ServerTypes.h"

// Small geometric helpers shared by the conditions of this library.
class ConditionGeometry {
public:
  // |direction - reference| brought into [0, 180] degrees; UNDEF_DOUBLE when
  // either direction is undefined, so that a margin test then fails.
  static double deviation(double direction, double reference);
  // Kickable area of the player type of a player.
  static double kickableArea(PLAYER_ID id);
  // Where a position moves with a velocity in one cycle (or with a scaled
  // velocity); undefined when either is undefined.
  static Vector moved(Vector const& position, Vector const& velocity, double factor = 1.0);
};

#endif
