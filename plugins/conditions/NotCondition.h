#ifndef KIV_PLUGINS_CONDITIONS_NOTCONDITION_H
#define KIV_PLUGINS_CONDITIONS_NOTCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "not": the negation of its one owned sub-condition; false without one.
// The debugging link finds it by dynamic_cast and reads theSubCondition.
class NotCondition : public Condition {
public:
  NotCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~NotCondition() override;

  bool result(Situation const& situation) override;
  // A second call replaces (and deletes) the sub-condition held so far.
  void setSubCondition(Condition* subCondition) override;

  Condition* theSubCondition;
};

namespace __not__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
