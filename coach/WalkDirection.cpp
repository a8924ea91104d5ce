/*
 * Decides from one situation whether a run or a dribble starts or ends for an opponent, and
 * answers with the sector the player stands in. The methods keep no record of earlier answers, so
 * pairing a start with its end is left to the caller.
 */
#include "coach/WalkDirection.h"

#include "coach/Situation.h"
#include "coach/StatisticsTypes.h"

namespace {

double const RUNNING_SPEED = 0.2;
double const DRIBBLE_END_MARGIN = 0.5;

bool isVelocityKnown(Vector const& velocity) { return velocity.x != UNDEF_VALUE && velocity.y != UNDEF_VALUE; }

}  // namespace

WalkDirection::WalkDirection() : sectors(), classification() {}

int WalkDirection::getStartSectorOfWalking(Situation const& situation, PLAYER_ID id, bool dribbling) const {
  if (!isStatisticsPlayer(id)) return NO_WALK_SECTOR;
  Player const& player = *situation.playerWithId(id);
  bool starts = false;
  if (dribbling) {
    starts = classification.dribbleIdOpponent(situation, 0.0) == id;
  } else {
    starts = !isVelocityKnown(player.velocity) || player.velocity.length() >= RUNNING_SPEED;
  }
  return starts ? sectors.isInsideSquareSectorWithNumber(player.position) : NO_WALK_SECTOR;
}

int WalkDirection::getEndSectorOfWalking(Situation const& situation, PLAYER_ID id, bool dribbling) const {
  if (!isStatisticsPlayer(id)) return NO_WALK_SECTOR;
  Player const& player = *situation.playerWithId(id);
  bool ends = false;
  if (dribbling) {
    // The margin is wider than the 0.0 used for the start, so a ball drifting slightly out of
    // reach gives neither a new start nor an end.
    ends = classification.dribbleIdOpponent(situation, DRIBBLE_END_MARGIN) != id;
  } else {
    ends = (isVelocityKnown(player.velocity) && player.velocity.length() < RUNNING_SPEED) ||
           classification.dribbleIdOpponent(situation, 0.0) == id;
  }
  return ends ? sectors.isInsideSquareSectorWithNumber(player.position) : NO_WALK_SECTOR;
}
