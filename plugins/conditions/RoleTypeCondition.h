#ifndef KIV_PLUGINS_CONDITIONS_ROLETYPECONDITION_H
#define KIV_PLUGINS_CONDITIONS_ROLETYPECONDITION_H

#include "behavior/Condition.h"
#include "formation/RoleType.h"

#include <string>

// "roleType": true when the own formation role matches every part that is set
// (a part left UNKNOWN accepts any value).
class RoleTypeCondition : public Condition {
public:
  RoleTypeCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~RoleTypeCondition() override;

  bool result(Situation const& situation) override;
  // "type", "task", "pos", "side": names of the four role name maps.
  void setParameter(std::string parameterName, std::string value) override;

  RoleType::RoleTypeEnum type;
  RoleType::RoleTypeTaskEnum task;
  RoleType::RoleTypePosEnum pos;
  RoleType::RoleTypeSideEnum side;
};

namespace __roletype__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
