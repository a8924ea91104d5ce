#include "plugins/conditions/RoleTypeCondition.h"

#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/EnumMap.h"
#include "plugins/conditions/ConditionParameter.h"

namespace {

// A part that is not set accepts every value.
template <typename Part>
bool accepts(Part wanted, Part actual) {
  return wanted == 0 || wanted == actual;
}

}  // namespace

RoleTypeCondition::RoleTypeCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation),
      type(RoleType::UNKNOWN),
      task(RoleType::UNKNOWN_TASK),
      pos(RoleType::UNKNOWN_POS),
      side(RoleType::UNKNOWN_SIDE) {}

RoleTypeCondition::~RoleTypeCondition() {}

bool RoleTypeCondition::result(Situation const&) {
  // Ids outside 12..22 get the undefined role, whose parts are all unknown.
  RoleType const& role = formation->getRoleType(Configuration::instance()->myId);
  return accepts(type, role.type) && accepts(task, role.task) && accepts(pos, role.pos) && accepts(side, role.side);
}

// The map names in the look-ups are the ones the team's error lines have always shown.
void RoleTypeCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    type = getEnumFromString(value, RoleType::theRoleTypeMap, "PlayMode::theRoleTypeMap");
  } else if (parameterName == "task") {
    task = getEnumFromString(value, RoleType::theRoleTypeTaskMap, "PlayMode::theRoleTypeTaskMap");
  } else if (parameterName == "pos") {
    pos = getEnumFromString(value, RoleType::theRoleTypePosMap, "PlayMode::theRoleTypePosMap");
  } else if (parameterName == "side") {
    side = getEnumFromString(value, RoleType::theRoleTypeSideMap, "PlayMode::theRoleTypeSideMap");
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "RoleTypeCondition");
  }
}

namespace __roletype__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new RoleTypeCondition(name, pool, formation);
}
}  // namespace __roletype__
