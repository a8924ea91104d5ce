#ifndef KIV_PLUGINS_CONDITIONS_TURNEDTOCONDITION_H
#define KIV_PLUGINS_CONDITIONS_TURNEDTOCONDITION_H

#include "behavior/Condition.h"
#include "worldmodel/Skill.h"

#include <string>

// "turnedTo": true when the own body points at the target within turnMargin
// degrees or, with inSteps set, when turning to it takes exactly that many
// commands. Carries the name "TurnedToCondition". Inside a basic option it
// follows that option's target unless "targetID" gives it one of its own.
class TurnedToCondition : public Condition {
public:
  TurnedToCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~TurnedToCondition() override;

  bool result(Situation const& situation) override;
  // "targetID"; "turnMargin" (real); "x", "y" (also move an owned target);
  // "inSteps" (integer, negative as 0); "turnBehavior" (turn behaviour name).
  void setParameter(std::string parameterName, std::string value) override;
  void setTarget(VectorTarget* target) override;

  VectorTarget* theTarget;
  bool targetShared;
  double turnMargin;
  double x;
  double y;
  int inSteps;
  Skill::TURN_BEHAVIOR turnBehavior;

private:
  bool turnsInSteps(Situation const& situation) const;
  bool facesTarget(Situation const& situation) const;
};

namespace __turnedto__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
