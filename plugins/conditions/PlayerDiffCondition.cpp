/*
 * Compares one value of the analyzer pool with two inclusive bounds, which setParameter replaces
 * one at a time.
 */
#include "plugins/conditions/PlayerDiffCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "plugins/conditions/ConditionParameter.h"

// The wide defaults let either bound be used alone: with only "min" set to 1, differences from 1
// to 1000 pass.
PlayerDiffCondition::PlayerDiffCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), minimum(-1000), maximum(1000) {}

PlayerDiffCondition::~PlayerDiffCondition() {}

bool PlayerDiffCondition::result(Situation const&) {
  int const difference = pool->MinorityMajorityDefense;
  // Both ends count: with bounds -1 and 0, a difference of 0 passes and 1 fails. A minimum above
  // the maximum makes the condition false for every difference.
  return minimum <= difference && difference <= maximum;
}

void PlayerDiffCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "min") {
    minimum = ConditionParameter::toInt(value);
  } else if (parameterName == "max") {
    maximum = ConditionParameter::toInt(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "PlayerDiffCondition");
  }
}

namespace __playerdiff__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new PlayerDiffCondition(name, pool, formation);
}
}  // namespace __playerdiff__
