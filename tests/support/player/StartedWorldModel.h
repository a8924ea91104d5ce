#ifndef KIV_TESTS_PLAYER_STARTEDWORLDMODEL_H
#define KIV_TESTS_PLAYER_STARTEDWORLDMODEL_H

#include "worldmodel/WorldModel.h"

// A world model after a successful init, made once per program as player 7 of the
// left team with the configuration's other settings; the settings are put back
// afterwards. For code under test that keeps the model or reads its start situations.
WorldModel& startedWorldModel();

#endif
