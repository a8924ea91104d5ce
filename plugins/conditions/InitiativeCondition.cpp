/*
 * Compares a stored number with the situation's initiative, so the values of InitiativeType have
 * to agree with the numbers used there. The stored number starts as NONE and is replaced by
 * setParameter.
 */
#include "plugins/conditions/InitiativeCondition.h"

#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

InitiativeCondition::InitiativeCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), initiative(NONE) {}

InitiativeCondition::~InitiativeCondition() {}

bool InitiativeCondition::result(Situation const& situation) { return initiative == situation.initiative; }

void InitiativeCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName != "initiative") return;
  // The list position is the enum value, so "BOTH" gives 2. An unmatched word gives -1 and resets
  // an earlier choice to NONE.
  int const word = ConditionParameter::wordIndex(value, {"OUR", "OPPONENT", "BOTH"});
  initiative = word < 0 ? NONE : word;
}

namespace __initiative__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new InitiativeCondition(name, pool, formation);
}
}  // namespace __initiative__
