#ifndef KIV_PLUGINS_CONDITIONS_PENALTYLAYONPOSSIBLECONDITION_H
#define KIV_PLUGINS_CONDITIONS_PENALTYLAYONPOSSIBLECONDITION_H

#include "behavior/Condition.h"

#include <string>

// "penaltyLayOnPossible": true when the own player stands within 5 m of the
// field's long axis. The safety distance is kept but not used.
class PenaltyLayOnPossibleCondition : public Condition {
public:
  enum PenaltyLayOnType { MYSELF = 0 };

  PenaltyLayOnPossibleCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~PenaltyLayOnPossibleCondition() override;

  bool result(Situation const& situation) override;
  // "type": MYSELF; "safetyDist" (real).
  void setParameter(std::string parameterName, std::string value) override;

  int type;
  double safetyDist;
};

namespace __penaltylayonpossible__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
