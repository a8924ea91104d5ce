#ifndef KIV_PLUGINS_ACTLETS_GOTOOPTION_H
#define KIV_PLUGINS_ACTLETS_GOTOOPTION_H

#include "behavior/BasicOption.h"
#include "formation/DoubleTarget.h"
#include "formation/VectorTarget.h"
#include "worldmodel/Skill.h"

#include <string>

class AnalyzerPool;
class Formation;
class Player;

// "goTo": runs to a point target with Skill::goToTarget. The margin, the stamina
// limit, the running behaviour and the power limit may be numbers or names of
// analyzer results and number targets, read anew in every cycle; toward the
// interception point the player may run backwards. The margin INTERCEPT_RANGE
// is the kickable area, toward the goalie's interception point the catch reach.
// Toward that point the goalie dashes off its body line instead of turning first
// when that is no slower.
class GoToOption : public BasicOption {
public:
  GoToOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~GoToOption() override;

  // "x", "y", "targetID", "targetMargin", "staminaLimit", "goToBehavior",
  // "turnBehavior", "desiredMaxPower", "maxPlanSize", "xMargin", "yMargin", "arrivedFacing".
  void setParameter(std::string parameterName, std::string value) override;
  VectorTarget* getTarget() override;
  Action execute(Situation const& situation, Neck& neck) override;

  // The values of this cycle, after names and special values are resolved.
  Skill::GOTO_BEHAVIOR cycleGoToBehavior(Situation const& situation) const;
  double cycleStaminaLimit() const;
  double cycleMaxPower(Situation const& situation) const;
  double cycleTargetMargin() const;
  // Whether the player should run backwards to the interception point t.
  bool runBackwardsToIntercept(Player const& me, Vector const& t) const;

  // The turn (degrees, 0 for none) that sets the body across the line to the ball,
  // whichever of the two ways is nearer, once it is off by more than ACROSS_TOLERANCE.
  static double turnAcrossBall(Player const& me, Vector const& ball);

  // Most commands a plan may hold.
  static constexpr unsigned int MAX_PLAN_SIZE = 100;
  // Margin of the second plan toward an interception point.
  static constexpr double REPLAN_MARGIN = 0.01;
  static constexpr double ACROSS_TOLERANCE = 15.0;

  // How the body stands once the target is reached: as it is, or across the line to the ball,
  // so that a run to either side needs no turn.
  enum ARRIVED_FACING { ANY, ACROSS_BALL };

  double x;
  double y;
  VectorTarget target;
  DoubleTarget maxPowerTarget;
  double targetMargin;
  bool useInterceptRange;
  double xMargin;
  double yMargin;
  double staminaLimit;
  Skill::GOTO_BEHAVIOR goToBehavior;
  Skill::TURN_BEHAVIOR turnBehavior;
  std::string goToBehaviorSymbol;
  std::string staminaLimitSymbol;
  double desiredMaxPower;
  unsigned int maxPlanSize;
  ARRIVED_FACING arrivedFacing;
  AnalyzerPool* pool;
};

#endif
