/*
 * Checks the situation's play mode against a list that setParameter fills, one mode per call;
 * result scans it and stops at the first match.
 */
#include "plugins/conditions/PlayModeCondition.h"

#include "server/PlayMode.h"
#include "worldmodel/Situation.h"

PlayModeCondition::PlayModeCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation) {}

PlayModeCondition::~PlayModeCondition() {}

bool PlayModeCondition::result(Situation const& situation) {
  // With no mode added the loop never runs, so the condition is false.
  for (PLAY_MODE mode : playModes) {
    if (mode == situation.playMode) return true;
  }
  return false;
}

void PlayModeCondition::setParameter(std::string parameterName, std::string value) {
  // Appends instead of replacing, so two calls accept either mode.
  if (parameterName == "playMode") playModes.push_back(PlayMode::getPlayModeFromString(value));
}

namespace __playmode__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new PlayModeCondition(name, pool, formation);
}
}  // namespace __playmode__
