#ifndef KIV_BENCH_BENCHSIGHT_H
#define KIV_BENCH_BENCHSIGHT_H

#include "server/SensorRecords.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <string>
#include <vector>

class Situation;

// What the server's see message of one own player shows of a scene (left side,
// normal view width, the head along the body): the flags and players within the
// 90° cone, the field line that gives the face direction, the ball. Players
// beyond 20 m lose their number, body and head, beyond 40 m their team, as with
// the server's default distances; distances are rounded to 0.1 m, directions to
// whole degrees.
class BenchSight {
public:
  BenchSight(Situation const& scene, PLAYER_ID me, std::string const& ownTeam, std::string const& opponentTeam);

  std::vector<sensedFlagStruct> flags;
  std::vector<sensedLineStruct> lines;
  std::vector<sensedPlayerStruct> players;
  sensedBallStruct ball;
  // Where the scene has the player and the ball.
  Vector truePosition;
  Vector trueBall;
};

#endif
