#ifndef KIV_PLUGINS_CONDITIONS_PLAYMODECHANGEDCONDITION_H
#define KIV_PLUGINS_CONDITIONS_PLAYMODECHANGEDCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "playModeChanged": true in the step of the last play-mode change and the step after it.
// Takes no parameters.
class PlayModeChangedCondition : public Condition {
public:
  PlayModeChangedCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~PlayModeChangedCondition() override;

  bool result(Situation const& situation) override;
};

namespace __playmodechanged__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
