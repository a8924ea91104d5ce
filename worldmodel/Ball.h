#ifndef KIV_WORLDMODEL_BALL_H
#define KIV_WORLDMODEL_BALL_H

#include "player/Vector.h"
#include "worldmodel/Confidence.h"

class Player;

// The ball of a situation with the server's ball rules. Commands are applied without
// refusal: a violated precondition gives one error line and the rule still applies.
class Ball {
public:
  Ball() {}
  Ball(Vector const& position, Vector const& velocity, confidence const& positionConf,
       confidence const& velocityConf)
      : pos(position), vel(velocity), posConf(positionConf), velConf(velocityConf) {}
  ~Ball() {}

  // Free motion for n cycles (nothing below 1, at most 100).
  void simulate(int n);
  // At rest on the centre mark.
  void halfTimeReset(int time);
  // Held by a goalie: just in front of its body.
  void moveWithGoalie(Player const& goalie, int time);
  void kick(double power, double direction, Player const& kicker);
  void tackle(double direction, Player const& tackler);
  // Stops the ball and steps the goalie to it.
  void catchBall(double direction, Player& goalie, int time);
  // The same in the penalty area of `area` (Field::catchArea).
  void catchBall(double direction, Player& goalie, int time, TEAM_ID area);

  Vector pos;
  Vector vel;
  confidence posConf;
  confidence velConf;

private:
  void accelerate(Vector const& acceleration);
};

#endif
