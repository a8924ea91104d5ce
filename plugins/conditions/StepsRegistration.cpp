// Registers the interception and step conditions with the player's factory when the library is loaded.
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/BallControlCondition.h"
#include "plugins/conditions/InterceptCondition.h"
#include "plugins/conditions/StepCondition.h"
#include "plugins/conditions/StepDiffCondition.h"

#include <string>

namespace {

// Defined ahead of its flag, because initialisation follows the order of definition within the
// file.
std::string const interceptName("intercept");
// Passes the function itself without calling it, so this line builds no condition.
bool const interceptRegistered =
    ConditionFactory::instance()->registerCondition(interceptName, __intercept__::createCondition);

std::string const ballControlName("ballControl");
bool const ballControlRegistered =
    ConditionFactory::instance()->registerCondition(ballControlName, __ballcontrol__::createCondition);

std::string const stepDiffName("stepDiff");
// The namespace qualifier picks the right function, as the step conditions all call theirs
// createCondition.
bool const stepDiffRegistered =
    ConditionFactory::instance()->registerCondition(stepDiffName, __stepdiff__::createCondition);

// A name of its own, separate from "stepDiff" although it begins alike.
std::string const stepName("step");
bool const stepRegistered = ConditionFactory::instance()->registerCondition(stepName, __step__::createCondition);

}  // namespace
