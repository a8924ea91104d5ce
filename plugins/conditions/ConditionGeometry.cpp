/*
 * Stateless helpers that pass undefined input on as an undefined result instead of computing with
 * it.
 */
#include "plugins/conditions/ConditionGeometry.h"

#include "worldmodel/PlayerTypes.h"

#include <cmath>

double ConditionGeometry::deviation(double direction, double reference) {
  if (direction == UNDEF_DOUBLE || reference == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  // The wrap makes directions on both sides of 0 close to each other: 10 against 350 gives -340,
  // then 20, while 350 against 10 gives 340, then -20, and so 20.
  double difference = std::fmod(direction - reference, 360.0);
  if (difference < 0.0) difference += 360.0;
  if (difference >= 180.0) difference -= 360.0;
  return std::fabs(difference);
}

double ConditionGeometry::kickableArea(PLAYER_ID id) {
  return PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, id);
}

Vector ConditionGeometry::moved(Vector const& position, Vector const& velocity, double factor) {
  if (!position.isDefined() || !velocity.isDefined()) return Vector();
  return Vector(position.x + velocity.x * factor, position.y + velocity.y * factor);
}
