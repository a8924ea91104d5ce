#ifndef KIV_PLAYER_PLAYERID_H
#define KIV_PLAYER_PLAYERID_H

// Player identifier: 0..10 the other team's players (uniform number 1..11), 11 an
// opponent whose number was not seen, 12..22 the own team (uniform number + 11),
// 23 a team mate whose number was not seen, 24 no player.
enum PLAYER_ID { UNDEF_PLAYER = 24 };

#endif
