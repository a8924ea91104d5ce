/*
 * Compares a fresh random draw with a configured probability, which starts at one half; evaluating
 * twice in the same situation can give different results.
 */
#include "plugins/conditions/RandomCondition.h"

#include "plugins/conditions/ConditionParameter.h"

#include <cstdlib>

RandomCondition::RandomCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), probability(0.5) {}

RandomCondition::~RandomCondition() {}

bool RandomCondition::result(Situation const&) {
  // The divisor equals RAND_MAX in glibc, where the draw therefore runs from 0 to 1 with both ends
  // included.
  double const draw = static_cast<double>(std::rand()) / 2147483647.0;
  // A probability of 1.0 accepts even the highest draw; 0.0 still accepts a draw of exactly 0.
  return probability >= draw;
}

void RandomCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "prob") {
    probability = ConditionParameter::toDouble(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "RandomCondition");
  }
}

namespace __random__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new RandomCondition(name, pool, formation);
}
}  // namespace __random__
