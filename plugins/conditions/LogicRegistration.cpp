// Registers the logical conditions with the player's factory when the library is loaded.
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/AndCondition.h"
#include "plugins/conditions/NotCondition.h"
#include "plugins/conditions/OrCondition.h"

#include <string>

namespace {

std::string const notName("not");
bool const notRegistered = ConditionFactory::instance()->registerCondition(notName, __not__::createCondition);

std::string const orName("or");
bool const orRegistered = ConditionFactory::instance()->registerCondition(orName, __or__::createCondition);

std::string const andName("and");
bool const andRegistered = ConditionFactory::instance()->registerCondition(andName, __and__::createCondition);

}  // namespace
