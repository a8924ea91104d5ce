#ifndef KIV_PLUGINS_CONDITIONS_ORCONDITION_H
#define KIV_PLUGINS_CONDITIONS_ORCONDITION_H

#include "behavior/Condition.h"

#include <list>
#include <string>

// "or": true at the first true sub-condition, the rest unasked; false when none is.
// The sub-conditions are owned; null entries count as absent. The debugging
// link finds the class by dynamic_cast and reads theSubConditions.
class OrCondition : public Condition {
public:
  OrCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~OrCondition() override;

  bool result(Situation const& situation) override;
  // Appends the sub-condition (null included) at the end of the list.
  void setSubCondition(Condition* subCondition) override;

  std::list<Condition*> theSubConditions;
};

namespace __or__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
