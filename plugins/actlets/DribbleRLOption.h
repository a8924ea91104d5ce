#ifndef KIV_PLUGINS_ACTLETS_DRIBBLERLOPTION_H
#define KIV_PLUGINS_ACTLETS_DRIBBLERLOPTION_H

#include "behavior/BasicOption.h"
#include "formation/VectorTarget.h"
#include "worldmodel/Skill.h"

#include <string>

class AnalyzerPool;
class Formation;
class MetaAction;

// "dribbleRL": one step of a learned dribble. The dribble type, the own player's
// type and its stamina choose one of the learning plug-in's three skills; its
// greedy meta-action for the situation gives the command. Short of stamina, or
// without a meta-action, the player holds the ball.
class DribbleRLOption : public BasicOption {
public:
  DribbleRLOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~DribbleRLOption() override;

  // "staminaLimit", "dribbleType" (RL_SLOW, RL_FAST, RL_STD_SLOW, RL_STD_FAST, RL_HETERO_FAST).
  void setParameter(std::string parameterName, std::string value) override;
  VectorTarget* getTarget() override;
  Action execute(Situation const& situation, Neck& neck) override;

  // The state features of the own player's dribble, as the skills take them.
  struct Features {
    double relBallX;
    double relBallY;
    double ballVelAbs;
    double playerVelAbs;
    double ballVelDev;
  };
  static Features featuresOf(Situation const& situation, Player const& me);
  // The own player's distance to the ball one cycle after a dash of the power;
  // UNDEF_DOUBLE when unknown.
  static double ballDistAfterDash(Situation const& situation, double power);

  double staminaLimit;
  Skill::DRIBBLE_TYPE_ENUM dribbleType;
  // DRIBBLE_PATH, for the option's conditions; the option does not read it.
  VectorTarget target;

private:
  // The learned types: RL_FAST by the player's type, and any fast type with
  // little stamina, become the type that is used from then on.
  void resolveDribbleType(int playerType, double margin);
  // The slot's meta-action for the situation; null when there is none.
  MetaAction const* askSkill(Situation const& situation, Player const& me, int playerType) const;
};

#endif
