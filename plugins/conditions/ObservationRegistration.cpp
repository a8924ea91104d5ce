// Registers the last-seen and reliability conditions with the player's factory when the library is loaded.
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/LastSeenCondition.h"
#include "plugins/conditions/ObjectReliabilityCondition.h"

#include <string>

namespace {

std::string const lastSeenName("lastSeen");
bool const lastSeenRegistered =
    ConditionFactory::instance()->registerCondition(lastSeenName, __lastseen__::createCondition);

std::string const objectReliabilityName("objectReliability");
bool const objectReliabilityRegistered =
    ConditionFactory::instance()->registerCondition(objectReliabilityName, __objectreliability__::createCondition);

}  // namespace
