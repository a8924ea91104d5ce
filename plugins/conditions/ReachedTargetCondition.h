#ifndef KIV_PLUGINS_CONDITIONS_REACHEDTARGETCONDITION_H
#define KIV_PLUGINS_CONDITIONS_REACHEDTARGETCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "reachedTarget": true when the own player stands within targetMargin of the
// target (circle mode) or, once both box margins are given, within xMargin and
// yMargin of it (box mode). Inside a basic option it follows that option's target
// unless "targetID" gives it one of its own.
class ReachedTargetCondition : public Condition {
public:
  ReachedTargetCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~ReachedTargetCondition() override;

  bool result(Situation const& situation) override;
  // "targetID"; "targetMargin" (back to circle mode); "xMargin", "yMargin";
  // "x", "y" (also move an owned target); other names are ignored silently.
  void setParameter(std::string parameterName, std::string value) override;
  void setTarget(VectorTarget* target) override;

  VectorTarget* theTarget;
  bool targetShared;
  double targetMargin;
  double xMargin;
  double yMargin;
  double x;
  double y;
};

namespace __reachedtarget__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
