/*
 * Asks one sub-condition and inverts its answer; setSubCondition supplies it after construction,
 * and the destructor deletes it.
 */
#include "plugins/conditions/NotCondition.h"

NotCondition::NotCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), theSubCondition(nullptr) {}

NotCondition::~NotCondition() { delete theSubCondition; }

bool NotCondition::result(Situation const& situation) {
  if (theSubCondition == nullptr) return false;
  return !theSubCondition->result(situation);
}

void NotCondition::setSubCondition(Condition* subCondition) {
  // Passing the pointer already held must not delete it, or theSubCondition would dangle. Passing
  // null deletes the old one.
  if (subCondition != theSubCondition) delete theSubCondition;
  theSubCondition = subCondition;
}

namespace __not__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new NotCondition(name, pool, formation);
}
}  // namespace __not__
