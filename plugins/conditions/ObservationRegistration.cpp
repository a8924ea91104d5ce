// Registration unit of the last-seen and reliability conditions; they register here, with the
// player's factory, as they are added to the library.
#include "behavior/ConditionFactory.h"
