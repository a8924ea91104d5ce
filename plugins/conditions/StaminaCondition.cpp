/*
 * Tests the own player's stamina against two inclusive bounds. They start from configuration
 * values, and setParameter passes each new value through readBound, which takes a number or one of
 * two words.
 */
#include "plugins/conditions/StaminaCondition.h"

#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

#include <cctype>

// The defaults are copied once, at construction, so a later change in the configuration does not
// reach them.
StaminaCondition::StaminaCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), min(recoveryLimit()), max(Configuration::instance()->stamina_max) {}

StaminaCondition::~StaminaCondition() {}

bool StaminaCondition::result(Situation const& situation) {
  double const stamina = situation.playerWithId(Configuration::instance()->myId).stamina;
  return min <= stamina && stamina <= max;
}

double StaminaCondition::recoveryLimit() {
  Configuration const* conf = Configuration::instance();
  // The added 1.0 keeps the limit one point above the threshold: with a factor of 0.3 and a
  // maximum of 8000 it is 2401.
  return conf->recover_dec_thr * conf->stamina_max + 1.0;
}

void StaminaCondition::readBound(std::string const& value, double& bound) {
  // The first character decides: "2400", "-5" and an empty value go to the number parser, and a
  // leading letter marks a word. The cast is needed because isalpha is undefined for negative char
  // values.
  if (value.empty() || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    bound = ConditionParameter::toDouble(value);
  } else if (value == "max-stamina") {
    bound = Configuration::instance()->stamina_max;
  } else if (value == "recovery-limit") {
    bound = recoveryLimit();
  }
}

void StaminaCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "min") {
    readBound(value, min);
  } else if (parameterName == "max") {
    readBound(value, max);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "StaminaCondition");
  }
}

namespace __stamina__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new StaminaCondition(name, pool, formation);
}
}  // namespace __stamina__
