#ifndef KIV_PLUGINS_CONDITIONS_TACKLECONDITION_H
#define KIV_PLUGINS_CONDITIONS_TACKLECONDITION_H

#include "behavior/Condition.h"

#include <string>

// "tackle": true when the own or the opponent's tackle success probability, as
// the analyzers rate it, lies within [minProb, maxProb].
class TackleCondition : public Condition {
public:
  enum TackleType { MYSELF = 0, OPPONENT = 1 };

  TackleCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~TackleCondition() override;

  bool result(Situation const& situation) override;
  // "type": MYSELF, OPPONENT; "minProb", "maxProb" (reals).
  void setParameter(std::string parameterName, std::string value) override;

  double minProb;
  double maxProb;
  int type;
};

namespace __tackle__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
