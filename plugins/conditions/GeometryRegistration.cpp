// Registers the target, position, velocity, tackle and offside conditions with the player's factory when the library
// is loaded.
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/ObjectPosCondition.h"
#include "plugins/conditions/ObjectVelCondition.h"
#include "plugins/conditions/OffsideCondition.h"
#include "plugins/conditions/ReachedTargetCondition.h"
#include "plugins/conditions/TackleCondition.h"
#include "plugins/conditions/TurnedToCondition.h"

#include <string>

namespace {

// The name is defined ahead of its registration because initialisation follows the written order;
// swapped, registerCondition would be handed a string that is not yet constructed.
std::string const reachedTargetName("reachedTarget");
// Initialising this constant performs the registration, so name and creating function are paired
// before the factory is asked for this condition.
bool const reachedTargetRegistered =
    ConditionFactory::instance()->registerCondition(reachedTargetName, __reachedtarget__::createCondition);

std::string const turnedToName("turnedTo");
bool const turnedToRegistered =
    ConditionFactory::instance()->registerCondition(turnedToName, __turnedto__::createCondition);

std::string const objectPosName("objectPos");
bool const objectPosRegistered =
    ConditionFactory::instance()->registerCondition(objectPosName, __objectpos__::createCondition);

// This text is the key under which the condition is registered, so changing it changes the name
// that the factory knows.
std::string const objectVelName("objectVel");
bool const objectVelRegistered =
    ConditionFactory::instance()->registerCondition(objectVelName, __objectvel__::createCondition);

std::string const tackleName("tackle");
bool const tackleRegistered =
    ConditionFactory::instance()->registerCondition(tackleName, __tackle__::createCondition);

std::string const offsideName("offside");
// A further condition needs the same pair: a name of its own, then a constant initialised by
// registerCondition with that condition's createCondition.
bool const offsideRegistered =
    ConditionFactory::instance()->registerCondition(offsideName, __offside__::createCondition);

}  // namespace
