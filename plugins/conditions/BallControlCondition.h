#ifndef KIV_PLUGINS_CONDITIONS_BALLCONTROLCONDITION_H
#define KIV_PLUGINS_CONDITIONS_BALLCONTROLCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "ballControl": whether the own player, the own team or the opponents have the
// ball: it is within kicking reach of their player, or (up to 30 m away) they
// reach it no later than the other side.
class BallControlCondition : public Condition {
public:
  enum BallControlType { MYSELF = 0, OUR = 1, OPPONENT = 2 };

  BallControlCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~BallControlCondition() override;

  bool result(Situation const& situation) override;
  // "type": MYSELF, OUR, OPPONENT.
  void setParameter(std::string parameterName, std::string value) override;

  int type;
};

namespace __ballcontrol__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
