#include "coach/Globals.h"

#include "coach/Configuration.h"
#include "coach/Math.h"
#include "coach/PlayerTypes.h"
#include "coach/Substitute.h"
#include "coach/WorldModel.h"

// One translation unit, so the order of construction is the order of definition.
Configuration globalConf;
Math globalMath(100);
PlayerTypes globalPlayerTypes;
WorldModel globalWorldModel;
Substitute changeHeterogene;
