/*
 * Asks the sub-conditions in the order they were added, so cheap or often false ones are best
 * added first.
 */
#include "plugins/conditions/AndCondition.h"

AndCondition::AndCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation) {}

AndCondition::~AndCondition() {
  // The same pointer must not be added twice, because each entry is deleted here; null entries are
  // harmless to delete.
  for (Condition* subCondition : theSubConditions) delete subCondition;
}

bool AndCondition::result(Situation const& situation) {
  for (Condition* subCondition : theSubConditions) {
    if (subCondition != nullptr && !subCondition->result(situation)) return false;
  }
  // An empty list also ends here and counts as true.
  return true;
}

void AndCondition::setSubCondition(Condition* subCondition) { theSubConditions.push_back(subCondition); }

namespace __and__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new AndCondition(name, pool, formation);
}
}  // namespace __and__
