#ifndef KIV_ANALYZER_OUTPLAYSUPPORT_H
#define KIV_ANALYZER_OUTPLAYSUPPORT_H

#include "player/Configuration.h"
#include "player/Vector.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

// Small helpers of the out-play analyzer's computations.
namespace outplay {

inline Player const& me(Situation const& situation) {
  return situation.playerWithId(Configuration::instance()->myId);
}

// Any player that is not a team mate (numbers 12 to 23).
inline bool isOpponent(Player const& player) { return player.id < TEAMMATE_1 || player.id > UNKNOWN_TEAMMATE; }

// Direction in degrees, UNDEF_DOUBLE when an end is unknown (no error line).
inline double directionTo(Vector const& from, Vector const& to) {
  Vector const diff = to - from;
  return diff.isDefined() ? diff.angle(Vector::DEGREES) : UNDEF_DOUBLE;
}

// The fewest cycles the player's type needs to run to the point (an unknown end is far).
inline int stepsTo(Player const& player, Vector const& point) {
  PlayerTypes const* types = PlayerTypes::instance();
  return types->getMinStepsForDist(types->typeOfPlayer(player.id), player.distTo(point));
}

// Turn from the body direction towards the point, in [0, 180]; UNDEF_DOUBLE when unknown.
inline double turnTowards(Player const& player, Vector const& point) {
  double const dir = directionTo(player.pos, point);
  if (dir == UNDEF_DOUBLE || player.bodyDir == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  double turn = normalizeAngle(dir - player.bodyDir);
  if (turn >= 180.0) turn -= 360.0;
  return std::fabs(turn);
}

}  // namespace outplay

#endif
