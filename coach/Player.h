#ifndef KIV_COACH_PLAYER_H
#define KIV_COACH_PLAYER_H

#include "coach/CoachTypes.h"
#include "coach/Vector.h"

// Where a player points: mode 0 in a direction, 1 at a position, 2 not
// pointing; timer counts the cycles since the last change.
struct pointToStruct {
  int mode;
  double direction;
  Vector position;
  int timer;
};

// One player in the coach's frame, with the server's motion and stamina model
// for the heterogeneous type that PlayerTypes records for its slot.
class Player {
public:
  Player(PLAYER_ID id, Vector const& position, Vector const& velocity, double neckDirection, double bodyDirection,
         pointToStruct pointing, PLAYER_ID attentionTarget, int tackling, VIEW_WIDTH viewWidth,
         VIEW_QUALITY viewQuality, double stamina, double effort, double recovery, bool goalie);

  void dash(double power);
  // Motion, stamina, effort, recovery and pointing timer for min(cycles, 100) cycles.
  void simulate(int cycles);
  void halfTimeReset(int);
  void move(double x, double y, int);
  void attentionTo(PLAYER_ID target);
  // Moments are counter-clockwise degrees of the coach's frame.
  void turn(double moment);
  void turnNeck(double moment);
  void pointTo(double distance, double direction);

  // The player's heterogeneous type (0 for ids without a slot, reported).
  int type() const;
  // A counter-clockwise moment in the server's (clockwise) sense: 360 - m above 180, else -m.
  static double toServerSense(double moment);

  PLAYER_ID id;
  Vector position;
  Vector velocity;
  double neckDirection;
  double bodyDirection;
  pointToStruct pointing;
  PLAYER_ID attentionTarget;
  bool tackling;
  VIEW_WIDTH viewWidth;
  VIEW_QUALITY viewQuality;
  double stamina;
  double effort;
  double recovery;
  bool goalie;

private:
  void simulateOneCycle();
};

#endif
