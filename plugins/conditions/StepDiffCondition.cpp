/*
 * Subtracts the own side's steps to the ball from the opponent's and tests the difference against
 * two inclusive bounds. type selects the own side's count and restingBall the source of the
 * opponent's; both are read anew at each evaluation.
 */
#include "plugins/conditions/StepDiffCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cctype>

StepDiffCondition::StepDiffCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), type(MYSELF), minimum(-10000), maximum(10000), restingBall(false) {}

StepDiffCondition::~StepDiffCondition() {}

bool StepDiffCondition::result(Situation const& situation) {
  // The wider type keeps the subtraction below from overflowing when the int counts are extreme.
  long long ours = pool->MyInterceptSteps;
  if (type == OUR) ours = std::min(pool->MyInterceptSteps, pool->TeammateInterceptSteps[0]);
  long long theirs = pool->OpponentInterceptSteps[0];
  if (restingBall) {
    // This has to come before steps is read, since the entry is usable only once the cache is
    // valid.
    if (!situation.cacheValid) situation.estimateStepsToBall();
    // Replaces the opponent's count alone; ours still comes from the pool.
    theirs = situation.steps[Situation::OPPONENT_RESTING_BALL];
  }
  long long const difference = theirs - ours;
  // With 5 steps for us and 8 for the opponent the difference is 3, which passes a minimum of 1;
  // with the counts swapped it is -3 and fails.
  return minimum <= difference && difference <= maximum;
}

void StepDiffCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    // The word order must match the StepDiffType enum, because the index becomes the type.
    int const word = ConditionParameter::wordIndex(value, {"MYSELF", "OUR"});
    if (word < 0) ConditionParameter::reportUnknownWord("StepDiffConditionType", value);
    else type = word;
  } else if (parameterName == "min") {
    minimum = ConditionParameter::toInt(value);
  } else if (parameterName == "max") {
    maximum = ConditionParameter::toInt(value);
  } else if (parameterName == "restingBall") {
    std::string upper(value);
    // Taking unsigned char matters, as toupper is undefined for negative char values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Any other text, such as "1" or an empty value, switches the option off.
    restingBall = upper == "TRUE";
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "StepDiffCondition");
  }
}

namespace __stepdiff__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new StepDiffCondition(name, pool, formation);
}
}  // namespace __stepdiff__
