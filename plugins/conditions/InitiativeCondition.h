#ifndef KIV_PLUGINS_CONDITIONS_INITIATIVECONDITION_H
#define KIV_PLUGINS_CONDITIONS_INITIATIVECONDITION_H

#include "behavior/Condition.h"

#include <string>

// "initiative": true when the situation's initiative is the one asked for.
class InitiativeCondition : public Condition {
public:
  enum InitiativeType : int { OUR = 0, OPPONENT = 1, BOTH = 2, NONE = 3 };

  InitiativeCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~InitiativeCondition() override;

  bool result(Situation const& situation) override;
  // "initiative": "OUR", "OPPONENT", "BOTH"; any other word gives NONE.
  // Other names are ignored silently.
  void setParameter(std::string parameterName, std::string value) override;

  int initiative;
};

namespace __initiative__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
