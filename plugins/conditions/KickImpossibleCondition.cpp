/*
 * Picks one player by type, then compares the ball's distance with that player's kickable area and
 * a signed safety margin. The own player is looked up by id, the others as the nearest of their
 * team.
 */
#include "plugins/conditions/KickImpossibleCondition.h"

#include "player/Configuration.h"
#include "plugins/conditions/ConditionGeometry.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

KickImpossibleCondition::KickImpossibleCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), type(MYSELF), safetyDist(0.05), safetySign(1.0) {}

KickImpossibleCondition::~KickImpossibleCondition() {}

bool KickImpossibleCondition::result(Situation const& situation) {
  Player const& player = type == MYSELF ? situation.playerWithId(Configuration::instance()->myId)
                         : type == OUR  ? situation.nearestPlayer(OWN_TEAM)
                                        : situation.nearestPlayer(OPPONENT_TEAM);
  // A running tackle settles the answer before the distance is computed.
  if (player.tackleTimer > 0) return true;
  // The own player's distance is the length of the relative ball vector; for others it comes from
  // the two positions.
  double const distance =
      type == MYSELF ? situation.relBall.pos.length() : player.distTo(situation.ball.pos);
  // With a kickable area of 1.0 and the default 0.05, the ball must be farther than 1.05, or than
  // 0.95 once the sign is negative.
  return distance > ConditionGeometry::kickableArea(player.id) + safetySign * safetyDist;
}

void KickImpossibleCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    int const word = ConditionParameter::wordIndex(value, {"MYSELF", "OUR", "OPPONENT"});
    if (word < 0) {
      ConditionParameter::reportUnknownWord("KickImpossibleConditionType", value);
      return;
    }
    type = word;
    // Choosing another type later does not turn the sign back, so the order of "type" parameters
    // matters.
    if (type == OPPONENT) safetySign = -1.0;
  } else if (parameterName == "safetyDist") {
    safetyDist = ConditionParameter::toDouble(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "KickImpossibleCondition");
  }
}

namespace __kickimpossible__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new KickImpossibleCondition(name, pool, formation);
}
}  // namespace __kickimpossible__
