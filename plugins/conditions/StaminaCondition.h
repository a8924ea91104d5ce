#ifndef KIV_PLUGINS_CONDITIONS_STAMINACONDITION_H
#define KIV_PLUGINS_CONDITIONS_STAMINACONDITION_H

#include "behavior/Condition.h"

#include <string>

// "stamina": true while the own stamina lies within [min, max]; by default from
// just above the server's recovery threshold up to full stamina.
class StaminaCondition : public Condition {
public:
  StaminaCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~StaminaCondition() override;

  bool result(Situation const& situation) override;
  // "min", "max": a number, or the words "max-stamina" and "recovery-limit";
  // another word is ignored silently.
  void setParameter(std::string parameterName, std::string value) override;

  double min;
  double max;

private:
  // Sets the bound from the value; a word that names no stamina value leaves it.
  static void readBound(std::string const& value, double& bound);
  static double recoveryLimit();
};

namespace __stamina__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
