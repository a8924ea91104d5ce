/*
 * Picks one interception step count from the analyzer pool according to type and tests it against
 * two inclusive bounds. The situation passed to result plays no part.
 */
#include "plugins/conditions/StepCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "plugins/conditions/ConditionParameter.h"

#include <algorithm>

StepCondition::StepCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), type(MYSELF), minimum(0), maximum(10000) {}

StepCondition::~StepCondition() {}

bool StepCondition::result(Situation const&) {
  // Covers MYSELF, which has no branch of its own below.
  int steps = pool->MyInterceptSteps;
  // The own player counts as part of the team: with 7 own steps and 4 for the first teammate the
  // result is 4, with 3 own steps it is 3.
  if (type == FIRST_TEAMMATE) steps = std::min(pool->MyInterceptSteps, pool->TeammateInterceptSteps[0]);
  else if (type == FIRST_OPPONENT) steps = pool->OpponentInterceptSteps[0];
  return minimum <= steps && steps <= maximum;
}

void StepCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    // The index is stored directly as the type, so the order of these words must match the
    // StepType enum. A negative index means an unknown word, and the previous type stays.
    int const word = ConditionParameter::wordIndex(value, {"MYSELF", "FIRST_TEAMMATE", "FIRST_OPPONENT"});
    if (word < 0) ConditionParameter::reportUnknownWord("StepConditionType", value);
    else type = word;
  } else if (parameterName == "min") {
    minimum = ConditionParameter::toInt(value);
  } else if (parameterName == "max") {
    maximum = ConditionParameter::toInt(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "StepCondition");
  }
}

namespace __step__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new StepCondition(name, pool, formation);
}
}  // namespace __step__
