/*
 * Tests whether a chosen player can reach the ball, now or, for NEXTSTEP, after a predicted
 * movement. result picks the player and the margin, and the helpers compare the ball distance with
 * the kickable area. The own player has separate helpers, which also ask whether the situation
 * leaves the ball to others. The margin's sign is state that setParameter changes.
 */
#include "plugins/conditions/KickPossibleCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/TableData.h"
#include "plugins/conditions/ConditionGeometry.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <algorithm>

KickPossibleCondition::KickPossibleCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation),
      safetyDist(0.05),
      safetySign(-1.0),
      nextSteps(1),
      type(MYSELF),
      checkBallCollision(false) {}

KickPossibleCondition::~KickPossibleCondition() {}

bool KickPossibleCondition::result(Situation const& situation) {
  switch (type) {
    case MYSELF: return ownPlayerNow(situation);
    case NEXTSTEP: return ownPlayerNextStep(situation);
    // The sign makes the margin -0.05 by default and +0.05 after "OPPONENT", so a kickable area of
    // 1.0 is tested as 0.95 or 1.05.
    case OUR: return reaches(situation.nearestPlayer(OWN_TEAM), situation, safetySign * safetyDist);
    case OPPONENT: return reaches(situation.nearestPlayer(OPPONENT_TEAM), situation, safetySign * safetyDist);
    // The margin for mark partners is subtracted directly, so an earlier "OPPONENT" does not widen
    // it.
    case MARK_PARTNER: return reaches(situation.playerWithId(pool->DynamicMarkOpponent), situation, -safetyDist);
    case MARK_PARTNER_DOUBLE: return reaches(situation.playerWithId(pool->DoubleMarkOpponent), situation, -safetyDist);
    case HIGHER_TEAMMATE: {
      // Both players must reach the ball: a higher-numbered team mate and then the own player,
      // whose test uses the full kickable area without a safety distance.
      if (!higherTeammateReaches(situation)) return false;
      return situation.relBall.pos.length() < ConditionGeometry::kickableArea(Configuration::instance()->myId);
    }
    default: return false;
  }
}

bool KickPossibleCondition::ownPlayerNow(Situation const& situation) const {
  Player const& myself = situation.playerWithId(Configuration::instance()->myId);
  if (myself.tackleTimer != 0 || situation.leavesBallToOthers(myself.id)) return false;
  return situation.relBall.pos.length() < ConditionGeometry::kickableArea(myself.id) - safetyDist;
}

// Ball and own player moved freely by `nextSteps` cycles (never more than one,
// since "nextSteps" keeps a positive number as 1).
bool KickPossibleCondition::ownPlayerNextStep(Situation const& situation) const {
  PlayerTypes const* types = PlayerTypes::instance();
  Player const& myself = situation.playerWithId(Configuration::instance()->myId);
  // Index 0 stands for one step, hence the minus one. The clamp keeps the index inside the table
  // and also maps a zero or negative nextSteps to the first entry.
  int const playerIndex = std::max(0, std::min(nextSteps - 1, PlayerTypes::DECAY_SUM_COUNT - 1));
  int const ballIndex = std::max(0, std::min(nextSteps - 1, TableData::CYCLE_ROWS - 1));
  Vector const player =
      ConditionGeometry::moved(myself.pos, myself.vel, types->decaySum[types->typeOfPlayer(myself.id)][playerIndex]);
  Vector const ball =
      ConditionGeometry::moved(situation.ball.pos, situation.ball.vel, TableData::ballDecayPartialSumTable[ballIndex]);
  double const distance = differenceIfDefined(ball, player).length();

  // The timer is compared with the steps looked ahead, so with nextSteps = 1 a timer of 1 is still
  // accepted, unlike in ownPlayerNow.
  if (myself.tackleTimer > nextSteps || situation.leavesBallToOthers(myself.id)) return false;
  // Written as a negated comparison, this also rejects a distance that is not a number.
  if (!(distance < ConditionGeometry::kickableArea(myself.id) - safetyDist)) return false;
  if (!checkBallCollision) return true;
  // Closer than both radii plus 0.1 counts as a collision. With sizes 0.3 and 0.085 the limit is
  // 0.485, and the ball has to end up farther away than that.
  double const touching = types->paramOfPlayer(PlayerTypes::PLAYER_SIZE, myself.id) +
                          Configuration::instance()->ball_size + 0.1;
  return distance > touching;
}

bool KickPossibleCondition::reaches(Player const& player, Situation const& situation, double margin) {
  if (player.tackleTimer != 0) return false;
  return player.distTo(situation.ball.pos) < ConditionGeometry::kickableArea(player.id) + margin;
}

// A team mate with a higher number (the unknown team mate 23 included) has the ball well in reach.
bool KickPossibleCondition::higherTeammateReaches(Situation const& situation) const {
  PLAYER_ID const me = Configuration::instance()->myId;
  // Tackle timers are not looked at here, and an empty player list gives false.
  return std::any_of(situation.players.begin(), situation.players.end(), [&](Player const& player) {
    if (player.id < TEAMMATE_1 || player.id > UNKNOWN_TEAMMATE || player.id <= me) return false;
    return player.distTo(situation.ball.pos) < ConditionGeometry::kickableArea(player.id) - 0.1;
  });
}

// Only the beginning of the text is compared, so "yesterday" and "10" count as yes, while "Yes"
// matches none of the words. Empty text gives false.
bool KickPossibleCondition::startsWithYes(std::string const& value) {
  for (char const* word : {"yes", "YES", "on", "ON", "true", "TRUE"}) {
    if (value.compare(0, std::char_traits<char>::length(word), word) == 0) return true;
  }
  return !value.empty() && value[0] == '1';
}

void KickPossibleCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    int const word = ConditionParameter::wordIndex(
        value, {"MYSELF", "NEXTSTEP", "OUR", "OPPONENT", "MARK_PARTNER", "MARK_PARTNER_DOUBLE", "HIGHER_TEAMMATE"});
    if (word < 0) {
      ConditionParameter::reportUnknownWord("KickPossibleConditionType", value);
      return;
    }
    type = word;
    // The sign is not set back by a later type, so it stays outward for OUR too.
    if (type == OPPONENT) safetySign = 1.0;
  } else if (parameterName == "safetyDist") {
    safetyDist = ConditionParameter::toDouble(value);
  } else if (parameterName == "nextSteps") {
    int const steps = ConditionParameter::toInt(value);
    // A value of 3 is stored as 1, whereas zero, negative numbers and text without a number (read
    // as 0) are stored as they come out of toInt.
    nextSteps = steps > 0 ? 1 : steps;
  } else if (parameterName == "checkBallCollision") {
    checkBallCollision = startsWithYes(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "KickPossibleCondition");
  }
}

namespace __kickpossible__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new KickPossibleCondition(name, pool, formation);
}
}  // namespace __kickpossible__
