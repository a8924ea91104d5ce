#ifndef KIV_PLUGINS_CONDITIONS_PLAYMODECONDITION_H
#define KIV_PLUGINS_CONDITIONS_PLAYMODECONDITION_H

#include "behavior/Condition.h"
#include "server/ServerTypes.h"

#include <list>
#include <string>

// "playMode": true when the situation's play mode is one of the listed ones.
class PlayModeCondition : public Condition {
public:
  PlayModeCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~PlayModeCondition() override;

  bool result(Situation const& situation) override;
  // "playMode" (any letter case, repeatable) adds a mode; other names are ignored silently.
  void setParameter(std::string parameterName, std::string value) override;

  std::list<PLAY_MODE> playModes;
};

namespace __playmode__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
