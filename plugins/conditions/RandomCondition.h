#ifndef KIV_PLUGINS_CONDITIONS_RANDOMCONDITION_H
#define KIV_PLUGINS_CONDITIONS_RANDOMCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "random": each evaluation draws one number of the process's rand() sequence
// and is true with the given probability.
class RandomCondition : public Condition {
public:
  RandomCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~RandomCondition() override;

  bool result(Situation const& situation) override;
  // "prob" (real).
  void setParameter(std::string parameterName, std::string value) override;

  double probability;
};

namespace __random__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
