// Registers the game-state conditions with the player's factory when the library is loaded.
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/GamePlayCondition.h"
#include "plugins/conditions/LastKickedCondition.h"
#include "plugins/conditions/PlayerDiffCondition.h"
#include "plugins/conditions/RandomCondition.h"
#include "plugins/conditions/RoleTypeCondition.h"

#include <string>

namespace {

// Objects at namespace scope are initialised in the order they are written within one source file,
// so each name has to stand above the registration that uses it.
std::string const gamePlayName("gamePlay");
// The call is made for its side effect while the bool is initialised; the bool gives it a place to
// run without any function being called.
bool const gamePlayRegistered =
    ConditionFactory::instance()->registerCondition(gamePlayName, __gameplay__::createCondition);

std::string const roleTypeName("roleType");
bool const roleTypeRegistered =
    ConditionFactory::instance()->registerCondition(roleTypeName, __roletype__::createCondition);

std::string const lastKickedName("lastKicked");
bool const lastKickedRegistered =
    ConditionFactory::instance()->registerCondition(lastKickedName, __lastkicked__::createCondition);

std::string const randomName("random");
// Each condition has its createCondition in a namespace of its own, which keeps the equally named
// functions apart here.
bool const randomRegistered = ConditionFactory::instance()->registerCondition(randomName, __random__::createCondition);

std::string const playerDiffName("playerDiff");
bool const playerDiffRegistered =
    ConditionFactory::instance()->registerCondition(playerDiffName, __playerdiff__::createCondition);

}  // namespace
