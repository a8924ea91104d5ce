// Registration unit of the kick, catch, penalty lay-on, player-id and stamina conditions; they register here, with the
// player's factory, as they are added to the library.
#include "behavior/ConditionFactory.h"
