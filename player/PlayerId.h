#ifndef KIV_PLAYER_PLAYERID_H
#define KIV_PLAYER_PLAYERID_H

// PLAYER_ID and the other shared numberings live in server/ServerTypes.h.
#include "server/ServerTypes.h"

#endif
