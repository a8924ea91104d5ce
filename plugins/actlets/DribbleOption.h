#ifndef KIV_PLUGINS_ACTLETS_DRIBBLEOPTION_H
#define KIV_PLUGINS_ACTLETS_DRIBBLEOPTION_H

#include "behavior/BasicOption.h"
#include "formation/VectorTarget.h"
#include "worldmodel/Skill.h"

#include <string>

class AnalyzerPool;
class Formation;

// "dribble": one step of the hand-written dribbling toward a point target.
class DribbleOption : public BasicOption {
public:
  DribbleOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~DribbleOption() override;

  // "x", "y", "targetID", "targetMargin", "staminaLimit", "dribbleType"
  // ("SAFE", "SLOW", "FAST"; any other word is SLOW).
  void setParameter(std::string parameterName, std::string value) override;
  VectorTarget* getTarget() override;
  Action execute(Situation const& situation, Neck& neck) override;

  double x;
  double y;
  VectorTarget target;
  double targetMargin;
  double staminaLimit;
  Skill::DRIBBLE_TYPE_ENUM dribbleType;
};

#endif
