#ifndef KIV_PLUGINS_CONDITIONS_KICKIMPOSSIBLECONDITION_H
#define KIV_PLUGINS_CONDITIONS_KICKIMPOSSIBLECONDITION_H

#include "behavior/Condition.h"

#include <string>

// "kickImpossible": whether the ball lies outside a player's kickable area,
// widened (or, after "OPPONENT", narrowed) by a safety distance; a player whose
// tackle timer runs cannot kick at all.
class KickImpossibleCondition : public Condition {
public:
  enum KickImpossibleType { MYSELF = 0, OUR = 1, OPPONENT = 2 };

  KickImpossibleCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~KickImpossibleCondition() override;

  bool result(Situation const& situation) override;
  // "type": MYSELF, OUR, OPPONENT ("OPPONENT" also turns the safety distance
  // inwards, for good); "safetyDist" (real).
  void setParameter(std::string parameterName, std::string value) override;

  int type;
  double safetyDist;
  double safetySign;
};

namespace __kickimpossible__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
