/*
 * Compares two step numbers of the situation and keeps no state, so repeated calls with the same
 * situation agree.
 */
#include "plugins/conditions/PlayModeChangedCondition.h"

#include "worldmodel/Situation.h"

PlayModeChangedCondition::PlayModeChangedCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation) {}

PlayModeChangedCondition::~PlayModeChangedCondition() {}

// A change at step 100 gives true at 100 and 101, but false at 102, as 101 is less.
bool PlayModeChangedCondition::result(Situation const& situation) {
  // Wide arithmetic: the step numbers come from outside.
  return static_cast<long long>(situation.lastPlayModeChange) + 1 >= situation.simStep;
}

namespace __playmodechanged__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new PlayModeChangedCondition(name, pool, formation);
}
}  // namespace __playmodechanged__
