// Registers the play-mode conditions with the player's factory when the library is loaded.
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/InitiativeCondition.h"
#include "plugins/conditions/PlayModeChangedCondition.h"
#include "plugins/conditions/PlayModeCondition.h"

#include <string>

namespace {

// Must stay above the flag that uses it: objects at namespace scope in one source file are
// initialised in the order of their definitions, so the string is built before registerCondition
// reads it.
std::string const playModeName("playMode");
// Initialising this constant is what runs the registration call.
bool const playModeRegistered =
    ConditionFactory::instance()->registerCondition(playModeName, __playmode__::createCondition);

std::string const playModeChangedName("playModeChanged");
bool const playModeChangedRegistered =
    ConditionFactory::instance()->registerCondition(playModeChangedName, __playmodechanged__::createCondition);

std::string const initiativeName("initiative");
bool const initiativeRegistered =
    ConditionFactory::instance()->registerCondition(initiativeName, __initiative__::createCondition);

}  // namespace
