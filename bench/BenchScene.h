#ifndef KIV_BENCH_BENCHSCENE_H
#define KIV_BENCH_BENCHSCENE_H

#include "player/Vector.h"
#include "server/ServerTypes.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Situation.h"

// What the analyzer benchmarks play on: the server defaults with every slot of
// type 0 and a full field of 22 players (the formation: benchShippedFormation()).
class BenchScene {
 public:
  // Server defaults, the own side left, the field, the ball and player tables; once.
  static void prepareModel();

  // The same setup on every call, for a benchmark that must not see what an
  // earlier one changed (player types, server parameters).
  static void resetModel();

  // 22 players spread over the field between the x bounds (seeded, so every run
  // sees the same field); the own player placed by the caller, everybody seen in
  // cycle 100, at rest and with full stamina.
  static Situation fullSituation(PLAYER_ID me, Vector const& myPos, double myBody, bool goalie, Ball const& ball,
                                 double minX = -50.0, double maxX = 50.0);

  // 22 players at the given places (own[k] and opponents[k] are number k + 1),
  // each facing the ball, at rest, with full stamina and seen in cycle 100; both
  // number 1 are goalies.
  static Situation placedSituation(Vector const (&own)[11], Vector const (&opponents)[11], Ball const& ball,
                                   PLAY_MODE mode);

  // A ball seen in cycle 100 with sure position and velocity.
  static Ball movingBall(Vector const& pos, Vector const& vel);
};

#endif
