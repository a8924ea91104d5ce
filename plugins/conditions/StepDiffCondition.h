#ifndef KIV_PLUGINS_CONDITIONS_STEPDIFFCONDITION_H
#define KIV_PLUGINS_CONDITIONS_STEPDIFFCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "stepDiff": true when the fastest opponent's steps minus the own (or the own
// team's) steps lie within [minimum, maximum]; positive means the opponent is slower.
class StepDiffCondition : public Condition {
public:
  enum StepDiffType { MYSELF = 0, OUR = 1 };

  StepDiffCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~StepDiffCondition() override;

  // With restingBall the opponent's count is the situation's estimate for a ball
  // at rest; the situation's step cache is filled first when it is not valid.
  bool result(Situation const& situation) override;
  // "type": MYSELF, OUR; "min", "max" (integers); "restingBall": "TRUE" in any case.
  void setParameter(std::string parameterName, std::string value) override;

  int type;
  int minimum;
  int maximum;
  bool restingBall;
};

namespace __stepdiff__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
