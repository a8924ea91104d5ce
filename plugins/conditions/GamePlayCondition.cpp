/*
 * Answers one yes/no question chosen by the "type" parameter. setParameter stores the question as
 * a number and result switches on it, either passing on a flag of the analyzer pool or comparing
 * positions in the situation. Before a type word has been accepted the answer is false.
 */
#include "plugins/conditions/GamePlayCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

#include <cmath>

GamePlayCondition::GamePlayCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), type(NO_TYPE) {}

GamePlayCondition::~GamePlayCondition() {}

bool GamePlayCondition::result(Situation const& situation) {
  switch (type) {
    case GOAL_CHANCE: return pool->IsGoalChance;
    case NOT_GOAL_CHANCE: return pool->IsNotGoalChance;
    case EXECUTE_KICK_IN_OUR: return pool->ExecuteKickIn;
    case EXECUTE_FREEKICK_OUR: return pool->ExecuteFreeKick;
    case EXECUTE_CORNER_OUR: return pool->ExecuteCornerKick;
    case NO_INTERCEPT_WHEN_STRIKER_WINGER_OPP_IS_BEHIND: return wingerIsBehind(situation);
    default: return false;
  }
}

// Only a defensive midfielder of the left or right side asks: has an opponent (or
// a player of unknown team) on a wing, more than 10 m off the axis, been left
// more than 2 m behind?
bool GamePlayCondition::wingerIsBehind(Situation const& situation) const {
  PLAYER_ID const me = Configuration::instance()->myId;
  RoleType const& role = formation->getRoleType(me);
  // The role checks come first, so the other players are looked at only for a left or right
  // defensive midfielder.
  if (role.type != RoleType::MIDFIELDER || role.task != RoleType::DEFENSIVE) return false;
  if (role.side != RoleType::LEFT && role.side != RoleType::RIGHT) return false;

  Player const& myself = situation.playerWithId(me);
  for (Player const& player : situation.players) {
    // The own player's id lies in this range as well, so the loop does not compare the player with
    // itself.
    if (player.id >= TEAMMATE_1 && player.id <= UNKNOWN_TEAMMATE) continue;
    // Both limits are strict. With the own player at x = 5, an opponent at x = 2.5 and y = -12
    // counts, since 5 > 4.5 and 12 > 10; one at x = 3 does not, since 5 > 5 fails.
    if (myself.pos.x > player.pos.x + 2.0 && std::fabs(player.pos.y) > 10.0) return true;
  }
  return false;
}

void GamePlayCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    // The position in this list is stored as the type, so the words must stay in the order of the
    // GamePlayType values. An unknown word is reported and leaves the earlier type in force.
    int const word = ConditionParameter::wordIndex(
        value, {"GOAL_CHANCE", "NOT_GOAL_CHANCE", "EXECUTE_KICK_IN_OUR", "EXECUTE_FREEKICK_OUR", "EXECUTE_CORNER_OUR",
                "EXECUTE_INTERCEPT_AFTER_GOAL_KICK_OUR", "EXECUTE_INTERCEPT_BUT_NOT_STANDARD_EXECUTOR",
                "NO_INTERCEPT_WHEN_STRIKER_WINGER_OPP_IS_BEHIND"});
    if (word < 0) ConditionParameter::reportUnknownWord("GamePlayConditionType", value);
    else type = word;
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "GamePlayCondition");
  }
}

namespace __gameplay__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new GamePlayCondition(name, pool, formation);
}
}  // namespace __gameplay__
