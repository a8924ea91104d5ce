#ifndef KIV_PLUGINS_CONDITIONS_OFFSIDECONDITION_H
#define KIV_PLUGINS_CONDITIONS_OFFSIDECONDITION_H

#include "behavior/Condition.h"

#include <string>

// "offside": compares the own x with an offside line. OFFSIDE and PROGRESSIVE
// hold at, beyond or within `safety` of the opponents' (or the progressive) line;
// OVERRIDE holds up to 1 m beyond the own team's line.
class OffsideCondition : public Condition {
public:
  enum OffsideType { OFFSIDE = 0, PROGRESSIVE = 1, OVERRIDE = 2 };

  OffsideCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~OffsideCondition() override;

  bool result(Situation const& situation) override;
  // "safety" (real); "type": OFFSIDE, PROGRESSIVE, OVERRIDE.
  void setParameter(std::string parameterName, std::string value) override;

  int type;
  double safety;
};

namespace __offside__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
