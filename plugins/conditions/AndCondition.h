#ifndef KIV_PLUGINS_CONDITIONS_ANDCONDITION_H
#define KIV_PLUGINS_CONDITIONS_ANDCONDITION_H

#include "behavior/Condition.h"

#include <list>
#include <string>

// "and": false at the first false sub-condition, the rest unasked; true when none is.
// The sub-conditions are owned; null entries count as absent. The debugging
// link finds the class by dynamic_cast and reads theSubConditions.
class AndCondition : public Condition {
public:
  AndCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~AndCondition() override;

  bool result(Situation const& situation) override;
  // Appends the sub-condition (null included) at the end of the list.
  void setSubCondition(Condition* subCondition) override;

  std::list<Condition*> theSubConditions;
};

namespace __and__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
