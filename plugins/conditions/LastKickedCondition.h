#ifndef KIV_PLUGINS_CONDITIONS_LASTKICKEDCONDITION_H
#define KIV_PLUGINS_CONDITIONS_LASTKICKEDCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "lastKicked": true when the situation's last kicker is a known player of the
// team asked for (own 12..22, opponents 0..10).
class LastKickedCondition : public Condition {
public:
  enum LastKickedType : int { OUR = 0, OPPONENT = 1, NONE = 3 };

  LastKickedCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~LastKickedCondition() override;

  bool result(Situation const& situation) override;
  // "teamID": "OUR", "OPPONENT".
  void setParameter(std::string parameterName, std::string value) override;

  int team;
};

namespace __lastkicked__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
