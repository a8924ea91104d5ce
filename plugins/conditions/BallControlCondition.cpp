/*
 * Decides possession in two stages for the side chosen by type: first whether its player can kick
 * the ball now, then whether it wins the race to the ball by the intercept step counts in the
 * analyzer pool. Those counts must be up to date before result is called.
 */
#include "plugins/conditions/BallControlCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <algorithm>

BallControlCondition::BallControlCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), type(MYSELF) {}

BallControlCondition::~BallControlCondition() {}

bool BallControlCondition::result(Situation const& situation) {
  Player const& player = type == MYSELF ? situation.playerWithId(Configuration::instance()->myId)
                                        : situation.nearestPlayer(type == OUR ? OWN_TEAM : OPPONENT_TEAM);
  double const distance = player.distTo(situation.ball.pos);
  double const kickableArea = PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, player.id);
  // A player with a running tackleTimer does not count as holding the ball, however near it is,
  // but may still pass the race below.
  if (player.tackleTimer == 0 && kickableArea > distance) return true;
  if (distance > 30.0) return false;

  int const mine = pool->MyInterceptSteps;
  int const mates = pool->TeammateInterceptSteps[0];
  int const opponents = pool->OpponentInterceptSteps[0];
  // Ties count for the side asked about, so several types can be true at once. With mine 5, mates
  // 3 and opponents 4, MYSELF is false, OUR is true and OPPONENT is false; with 3 for all of them,
  // each type is true.
  if (type == MYSELF) return mine <= mates && mine <= opponents;
  if (type == OUR) return std::min(mine, mates) <= opponents;
  return opponents <= mates;
}

void BallControlCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    int const word = ConditionParameter::wordIndex(value, {"MYSELF", "OUR", "OPPONENT"});
    // An unknown word leaves the type as it was.
    if (word < 0) ConditionParameter::reportUnknownWord("BallControlConditionType", value);
    else type = word;
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "BallControlCondition");
  }
}

namespace __ballcontrol__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new BallControlCondition(name, pool, formation);
}
}  // namespace __ballcontrol__
