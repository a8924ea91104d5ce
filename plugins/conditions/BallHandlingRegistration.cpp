// Registers the kick, catch, penalty lay-on, player-id and stamina conditions with the player's factory when the
// library is loaded.
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/CatchPossibleCondition.h"
#include "plugins/conditions/KickImpossibleCondition.h"
#include "plugins/conditions/KickPossibleCondition.h"
#include "plugins/conditions/PenaltyLayOnPossibleCondition.h"
#include "plugins/conditions/PlayerIdCondition.h"
#include "plugins/conditions/StaminaCondition.h"

#include <string>

namespace {

// The name must stay above its flag: objects in one source file are initialized in the order of
// their definition, and the registration call reads the name.
std::string const kickPossibleName("kickPossible");
// The flag gives the call a place to run during static initialization; nothing here reads it.
bool const kickPossibleRegistered =
    ConditionFactory::instance()->registerCondition(kickPossibleName, __kickpossible__::createCondition);

// This is a condition class of its own, not a negation wrapped around kickPossible.
std::string const kickImpossibleName("kickImpossible");
bool const kickImpossibleRegistered =
    ConditionFactory::instance()->registerCondition(kickImpossibleName, __kickimpossible__::createCondition);

// The creators share one function name, so the namespace alone selects the class; a new pair needs
// both the name and the namespace changed.
std::string const catchPossibleName("catchPossible");
bool const catchPossibleRegistered =
    ConditionFactory::instance()->registerCondition(catchPossibleName, __catchpossible__::createCondition);

std::string const penaltyLayOnPossibleName("penaltyLayOnPossible");
bool const penaltyLayOnPossibleRegistered = ConditionFactory::instance()->registerCondition(
    penaltyLayOnPossibleName, __penaltylayonpossible__::createCondition);

// These pairs do not depend on each other, so their order is free.
std::string const playerIdName("playerId");
bool const playerIdRegistered =
    ConditionFactory::instance()->registerCondition(playerIdName, __playerid__::createCondition);

std::string const staminaName("stamina");
bool const staminaRegistered =
    ConditionFactory::instance()->registerCondition(staminaName, __stamina__::createCondition);

}  // namespace
