#ifndef KIV_PLUGINS_CONDITIONS_PLAYERDIFFCONDITION_H
#define KIV_PLUGINS_CONDITIONS_PLAYERDIFFCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "playerDiff": true when the game-play analyzer's defence player-count
// difference lies within [minimum, maximum].
class PlayerDiffCondition : public Condition {
public:
  PlayerDiffCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~PlayerDiffCondition() override;

  bool result(Situation const& situation) override;
  // "min", "max" (integers).
  void setParameter(std::string parameterName, std::string value) override;

  int minimum;
  int maximum;
};

namespace __playerdiff__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
