#ifndef KIV_WORLDMODEL_SKILL_H
#define KIV_WORLDMODEL_SKILL_H

#include "player/Vector.h"
#include "server/Action.h"
#include "server/ServerTypes.h"

#include <string>
#include <vector>

class Player;
class Situation;

// The player's low-level skills. Every skill works on the situation it is given:
// it applies its command(s) to the acting player with the server's rules, advances
// the situation one cycle per command and returns the command (or the plan, one
// command per cycle in sending order). Callers that want to keep their situation
// pass a copy. Skills never throw and always answer with a command.
class Skill {
public:
  enum TURN_BEHAVIOR { UNDEF_TURN_BEHAVIOR = 0, SMART = 1, CLOCKWISE = 2, COUNTER_CLOCKWISE = 3 };
  enum GOTO_BEHAVIOR { NORMAL = 0, FORWARD = 1, BACKWARD = 2, UNDEF_GOTO_BEHAVIOR = 3 };
  enum DRIBBLE_TYPE_ENUM {
    STOP = 0,
    SAFE = 1,
    SLOW = 2,
    FAST = 3,
    RL_SLOW = 4,
    RL_FAST = 5,
    RL_STD_SLOW = 6,
    RL_STD_FAST = 7,
    RL_HETERO_FAST = 8
  };

  // Exact, case-sensitive names; anything else gives the neutral value, silently.
  static TURN_BEHAVIOR getTurnBehaviorFromString(std::string const& name);
  static GOTO_BEHAVIOR getGoToBehaviorFromString(std::string const& name);
  static DRIBBLE_TYPE_ENUM getDribbleTypeFromString(std::string const& name);

  // Primitives: one command, one simulated cycle; the action keeps the caller's value.
  static Action simpleEmptyAction(Situation& situation, PLAYER_ID id);
  // direction: degrees from the body (Player::dash).
  static Action simpleDash(Situation& situation, PLAYER_ID id, double power, double direction = 0.0);
  static Action simpleTurn(Situation& situation, PLAYER_ID id, double moment);

  // What a command does to the player, and what to send for a wanted effect.
  static double effectiveTurnAngle(Player const& player, double moment);
  static double turnAngleForSend(Player const& player, double angle);
  static double effectiveDashPower(Player const& player, double power);
  static double dashPowerForSend(Player const& player, double power);

  // Plans.
  static std::vector<Action> turnTo(Situation& situation, PLAYER_ID id, Vector target,
                                    TURN_BEHAVIOR behavior);
  static std::vector<Action> goToTarget(Situation& situation, PLAYER_ID id, Vector const& target,
                                        double targetMargin, double staminaLimit,
                                        GOTO_BEHAVIOR goToBehavior, TURN_BEHAVIOR turnBehavior,
                                        double desiredMaxPower, unsigned int maxPlanSize,
                                        double xMargin, double yMargin, bool unused);
  // A dash off the body line straight at the target (whole degrees, as the server takes them),
  // when it brings the player into the target circle no later than turning to it first and
  // dashing along the new body line; an empty plan otherwise.
  static std::vector<Action> directedDashIfFaster(Situation& situation, PLAYER_ID id, Vector const& target,
                                                  double targetMargin, double staminaLimit,
                                                  double desiredMaxPower);
  // Dashes of one acceleration that cover the distance, starting with the speed along it;
  // MAX_DASHES_COUNTED + 1 when they do not.
  static int dashesToCover(double distance, double speedAlong, double accel, double speedMax, double decay);
  static constexpr int MAX_DASHES_COUNTED = 30;

  // Kicking.
  static Action simpleKick(Situation& situation, PLAYER_ID id, double power, double direction);
  static Action kickOnce(Situation& situation, PLAYER_ID id, Vector const& target, double speed);
  static Action kick(Situation& situation, PLAYER_ID id, Vector const& target, double speed,
                     double tolerance, int maxKicks);
  static Action smartKick(Situation& situation, PLAYER_ID id, Vector const& target, double endSpeed,
                          double endTolerance, int maxKicks);

  // Ball control.
  static Action simpleCatch(Situation& situation, PLAYER_ID id, double direction);
  static Action simpleTackle(Situation& situation, PLAYER_ID id, double direction);
  static Action freezeBall(Situation& situation, PLAYER_ID id);
  static Action superFreeze(Situation& situation, PLAYER_ID id);
  static Action holdBall(Situation& situation, PLAYER_ID id);

  // One dribble step towards the target; the fourth argument is not read.
  static Action dribble(Situation& situation, PLAYER_ID id, Vector const& target, double unused,
                        DRIBBLE_TYPE_ENUM type, double staminaLimit);

  // How well a player can kick the ball in a situation: the kick rate and the
  // largest acceleration one kick can give (negative when the ball's direction is unknown).
  static void kickRate(Situation const& situation, Player const& player, double& rate, double& maxAcc);

private:
  Skill() = delete;
};

#endif
