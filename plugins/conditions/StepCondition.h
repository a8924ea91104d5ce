#ifndef KIV_PLUGINS_CONDITIONS_STEPCONDITION_H
#define KIV_PLUGINS_CONDITIONS_STEPCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "step": true when the steps to the ball of the own player, of the own team or
// of the fastest opponent lie within [minimum, maximum].
class StepCondition : public Condition {
public:
  enum StepType { MYSELF = 0, FIRST_TEAMMATE = 1, FIRST_OPPONENT = 2 };

  StepCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~StepCondition() override;

  bool result(Situation const& situation) override;
  // "type": MYSELF, FIRST_TEAMMATE, FIRST_OPPONENT; "min", "max" (integers).
  void setParameter(std::string parameterName, std::string value) override;

  int type;
  int minimum;
  int maximum;
};

namespace __step__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
