// Registration unit of the interception and step conditions; they register here, with the
// player's factory, as they are added to the library.
#include "behavior/ConditionFactory.h"
