/*
 * Asks the sub-conditions in the order they were added, so that order decides which are still
 * evaluated.
 */
#include "plugins/conditions/OrCondition.h"

OrCondition::OrCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation) {}

OrCondition::~OrCondition() {
  // Null entries need no test here, since deleting null does nothing.
  for (Condition* subCondition : theSubConditions) delete subCondition;
}

bool OrCondition::result(Situation const& situation) {
  for (Condition* subCondition : theSubConditions) {
    if (subCondition != nullptr && subCondition->result(situation)) return true;
  }
  return false;
}

// Each pointer may be added only once, because the destructor deletes every entry.
void OrCondition::setSubCondition(Condition* subCondition) { theSubConditions.push_back(subCondition); }

namespace __or__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new OrCondition(name, pool, formation);
}
}  // namespace __or__
