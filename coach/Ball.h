#ifndef KIV_COACH_BALL_H
#define KIV_COACH_BALL_H

#include "coach/Vector.h"

class Player;

// The ball in the coach's frame, with the server's rules for its motion and
// for the commands that move it.
class Ball {
public:
  Ball();  // position and velocity undefined
  Ball(Vector const& position, Vector const& velocity);

  // For min(cycles, 100) cycles: position += velocity, velocity *= ball_decay.
  void simulate(int cycles);
  void halfTimeReset(int);
  // Into the goalie's hand: player size of its type + ball_size from it, at rest.
  void moveWithGoalie(Player const& goalie);
  void catchBall(double catchAngle, Player const& goalie);
  void tackle(double power, Player const& tackler);
  void kick(double power, double direction, Player const& kicker);

  Vector position;
  Vector velocity;
};

#endif
