/*
 * Turns the distances between two player lists into weights for a minimum-weight matching,
 * widening the tolerance until a try succeeds. Separately, it fills in velocity and body direction
 * for players whose position was seen but whose velocity was not. That estimate compares each
 * position with the same player's in the previous situation and drops displacements too long for
 * the player's type.
 */
#include "worldmodel/Situation.h"

#include "player/Configuration.h"
#include "worldmodel/Matching.h"
#include "worldmodel/PlayerTypes.h"

#include <algorithm>
#include <vector>

// Seen players paired with modelled ones, and velocities of seen players from
// their displacement since the previous situation.

namespace {

// Distance tolerances of the tries, in metres; the column's position deviation is added.
constexpr double MATCHING_TOLERANCES[] = {2.0, 5.0, 10.0, 20.0, 1000.0};
// Lies above MATCHING_BOUND, so a pair marked with it weighs more than the bound handed to the
// matching.
constexpr double OUT_OF_TOLERANCE = 1000.0;
constexpr double MATCHING_BOUND = 200.0;

double distanceIfDefined(Vector const& a, Vector const& b) {
  return a.isDefined() && b.isDefined() ? a.distanceTo(b) : UNDEF_DOUBLE;
}

bool hasKnownNumber(PLAYER_ID id) {
  return (id >= OPPONENT_1 && id <= OPPONENT_11) || (id >= TEAMMATE_1 && id <= TEAMMATE_11);
}

}  // namespace

bool Situation::calculatePlayerMatching(std::vector<PlayerList::iterator> const& rows,
                                        std::vector<PlayerList::iterator> const& columns, int* match) const {
  std::vector<std::vector<double>> distances(rows.size(), std::vector<double>(columns.size(), UNDEF_DOUBLE));
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < columns.size(); ++j) distances[i][j] = distanceIfDefined(rows[i]->pos, columns[j]->pos);

  // Every try rewrites all weights from the unchanged distances, so no mark of a tighter try
  // survives. With distance 6 and deviation 0.5 the reaches 2.5 and 5.5 fail; 10.5 lets the 6
  // through.
  std::vector<std::vector<double>> weights(distances);
  for (double tolerance : MATCHING_TOLERANCES) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::size_t j = 0; j < columns.size(); ++j) {
        double const d = distances[i][j];
        double const reach = tolerance + columns[j]->posConf.deviation;
        weights[i][j] = d != UNDEF_DOUBLE && reach > d ? d : OUT_OF_TOLERANCE;
      }
    }
    if (Matching::minWeightBipartiteMatching(weights, MATCHING_BOUND, match) != 0) return true;
  }
  return false;
}

void Situation::estimatePlayerVel(Situation const& previous) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  PLAYER_ID const myId = conf->myId;
  PlayerList::const_iterator const own = findPlayer(myId);
  if (own == players.end()) return;
  Vector const ownPos = own->pos;

  for (Player& p : players) {
    if (!p.posSeen || p.velSeen || p.id == myId || !hasKnownNumber(p.id)) continue;
    double const toOwn = distanceIfDefined(p.pos, ownPos);
    if (toOwn == UNDEF_DOUBLE || toOwn > conf->visible_distance) continue;

    Player const& before = previous.playerWithId(p.id);
    double const d = distanceIfDefined(p.pos, before.pos);
    if (d == UNDEF_DOUBLE) continue;
    // At least one cycle, since the count is a divisor below.
    int const cycles = std::max(1, time - before.posConf.time);
    // Slack grows with the distance: for d = 3 it is 0.45, so at a maximum speed of 1.0 three
    // cycles pass (3.45 > 3) and two do not (2.45).
    double const tolerance = d / 15.0 + 0.25;
    int const type = types->typeOfPlayer(p.id);
    if (!(cycles * types->maxVel[type] + tolerance > d)) continue;

    double const direction = (p.pos - before.pos).angle();
    // Mean way per cycle, decayed once: d = 1.2 over 2 cycles with decay 0.4 gives 0.24.
    p.vel = Vector(d * types->params[PlayerTypes::PLAYER_DECAY][type] / cycles, direction, Vector::POLAR,
                   Vector::DEGREES);
    p.bodyDir = direction;
  }
}
