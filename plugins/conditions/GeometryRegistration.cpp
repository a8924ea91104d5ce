// Registration unit of the target, position, velocity, tackle and offside conditions; they register here, with the
// player's factory, as they are added to the library.
#include "behavior/ConditionFactory.h"
