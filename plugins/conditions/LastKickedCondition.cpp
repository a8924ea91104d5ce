/*
 * Sorts the id of the last kicker into one of two number ranges and compares that with the team
 * chosen by "teamID". Without an accepted team the answer is false.
 */
#include "plugins/conditions/LastKickedCondition.h"

#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

LastKickedCondition::LastKickedCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), team(NONE) {}

LastKickedCondition::~LastKickedCondition() {}

bool LastKickedCondition::result(Situation const& situation) {
  int const kicker = situation.lastKickerId;
  // The range ends at player 11, so the unknown team mate's id does not count as a kicker of the
  // own team.
  if (team == OUR) return kicker >= TEAMMATE_1 && kicker <= TEAMMATE_11;
  if (team == OPPONENT) return kicker >= OPPONENT_1 && kicker <= OPPONENT_11;
  return false;
}

void LastKickedCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName != "teamID") {
    ConditionParameter::reportUnknownParameter(parameterName, "LastKickedCondition");
    return;
  }
  // List positions 0 and 1 are the values of OUR and OPPONENT. A wrong word is reported and the
  // earlier team stays.
  int const word = ConditionParameter::wordIndex(value, {"OUR", "OPPONENT"});
  if (word < 0) {
    ConditionParameter::reportUnknownWord("LastKickedConditionType", value);
    return;
  }
  team = word;
}

namespace __lastkicked__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new LastKickedCondition(name, pool, formation);
}
}  // namespace __lastkicked__
