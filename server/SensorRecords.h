#ifndef KIV_SERVER_SENSORRECORDS_H
#define KIV_SERVER_SENSORRECORDS_H

#include "server/ServerTypes.h"

#include <string>

// Plain records of the server's sensor messages. Every value is the server's
// own: metres, degrees clockwise; the world model converts them.

// One sense_body message.
struct bodyInfoStruct {
  VIEW_WIDTH viewWidth = VIEW_NORMAL;
  VIEW_QUALITY viewQuality = VIEW_HIGH;
  double stamina = 0.0;
  double effort = 0.0;
  double speedAmount = 0.0;
  double speedDirection = 0.0;
  double headAngle = 0.0;
  int kickCount = 0;
  int dashCount = 0;
  int turnCount = 0;
  int sayCount = 0;
  int turnNeckCount = 0;
  int catchCount = 0;
  int moveCount = 0;
  int changeViewCount = 0;
  int armMovable = 0;
  int armExpires = 0;
  double armTargetDistance = 0.0;
  double armTargetDirection = 0.0;
  int armCount = 0;
  int focusSide = 2;  // 0 left, 1 right, 2 none
  int focusUnum = UNDEF_INT;
  int focusCount = 0;
  int tackleExpires = 0;
  int tackleCount = 0;
  int collision = 0;  // bits: 1 ball, 2 player, 4 post
};

// One change_player_type notice; type -1 when the server hides it.
struct substitutionStruct {
  int unum = 0;
  int type = -1;
};

// A landmark (flag or goal); id 0..54, or 55 for one seen too close to be named.
struct sensedFlagStruct {
  double distance = UNDEF_DOUBLE;
  double direction = UNDEF_DOUBLE;
  int id = 55;
};

// A field line: 0 top, 1 bottom, 2 left, 3 right, 5 not recognised.
struct sensedLineStruct {
  double distance = UNDEF_DOUBLE;
  double direction = UNDEF_DOUBLE;
  int id = 5;
};

struct sensedBallStruct {
  bool seen = false;
  double distance = UNDEF_DOUBLE;
  double direction = UNDEF_DOUBLE;
  double distChange = UNDEF_DOUBLE;
  double dirChange = UNDEF_DOUBLE;
};

struct sensedPlayerStruct {
  std::string team;
  int unum = UNDEF_INT;
  bool goalie = false;
  double distance = UNDEF_DOUBLE;
  double direction = UNDEF_DOUBLE;
  double distChange = UNDEF_DOUBLE;
  double dirChange = UNDEF_DOUBLE;
  double bodyDirection = UNDEF_DOUBLE;
  double headDirection = UNDEF_DOUBLE;
  double pointDirection = UNDEF_DOUBLE;
  bool tackle = false;
};

namespace ServerTypes {
namespace Coach {

// One player of a see_global message.
struct seenPlayerStruct {
  std::string team;
  int unum = UNDEF_INT;
  bool goalie = false;
  double x = UNDEF_DOUBLE;
  double y = UNDEF_DOUBLE;
  double vx = UNDEF_DOUBLE;
  double vy = UNDEF_DOUBLE;
  double bodyDirection = UNDEF_DOUBLE;
  double neckDirection = UNDEF_DOUBLE;
  double pointDirection = UNDEF_DOUBLE;
  bool tackle = false;
};

}  // namespace Coach
}  // namespace ServerTypes

// One heard message. Sender kinds: 0 not parsed, 1 referee, 2 self,
// 3 team mate, 4 opponent, 5 left coach, 6 right coach.
struct hearMessageStruct {
  int sender = 0;
  int senderNumber = UNDEF_INT;
  double senderDirection = UNDEF_DOUBLE;
  std::string text;
  int goals = 0;
};

// The global part of a fullstate message.
struct fullStateStruct {
  std::string playMode;
  VIEW_QUALITY viewQuality = VIEW_HIGH;
  VIEW_WIDTH viewWidth = VIEW_NORMAL;
  int counts[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int armMovable = 0;
  int armExpires = 0;
  double armTargetDistance = 0.0;
  double armTargetDirection = 0.0;
  int armCount = 0;
  int scoreLeft = 0;
  int scoreRight = 0;
};

// One player of a fullstate message; side 0 left, 1 right, 2 unknown.
struct playerFullStateStruct {
  int side = 2;
  int unum = UNDEF_INT;
  int type = 0;
  bool goalie = false;
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;
  double vy = 0.0;
  double bodyDirection = 0.0;
  double neckDirection = 0.0;
  double pointDistance = UNDEF_DOUBLE;
  double pointDirection = UNDEF_DOUBLE;
  double stamina = 0.0;
  double effort = 0.0;
  double recovery = 0.0;
};

struct ballFullStateStruct {
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;
  double vy = 0.0;
};

#endif
