/*
 * Turns the words for a role's type, task, position and side into enum values and builds roles
 * from them. One constant with an initialiser call fills four process-wide maps during static
 * initialisation, and the constructor that takes names relies on that having happened. Roles
 * themselves are plain values with no tie to the maps once built.
 */
#include "formation/RoleType.h"

#include "player/EnumMap.h"

#include <iostream>

// Defined in this order: the maps, the undefined role, then the filling.
std::map<std::string, RoleType::RoleTypeEnum> RoleType::theRoleTypeMap;
std::map<std::string, RoleType::RoleTypeTaskEnum> RoleType::theRoleTypeTaskMap;
std::map<std::string, RoleType::RoleTypePosEnum> RoleType::theRoleTypePosMap;
std::map<std::string, RoleType::RoleTypeSideEnum> RoleType::theRoleTypeSideMap;
RoleType RoleType::UNDEF_ROLE_TYPE;

namespace {
// The order of static initialisation between source files is unspecified, so a static object
// elsewhere cannot count on these maps being filled yet.
int const roleTypeMapsFilled = RoleType::initRoleTypeMaps();
}

RoleType::RoleType() : type(UNKNOWN), task(UNKNOWN_TASK), pos(UNKNOWN_POS), side(UNKNOWN_SIDE) {}

RoleType::RoleType(RoleTypeEnum typeValue, RoleTypeTaskEnum taskValue, RoleTypePosEnum posValue,
                   RoleTypeSideEnum sideValue)
    : type(typeValue), task(taskValue), pos(posValue), side(sideValue) {}

// Delegating first sets all four parts to unknown, so "GOALIE" with three empty names gives
// GOALIE, UNKNOWN_TASK, UNKNOWN_POS, UNKNOWN_SIDE.
RoleType::RoleType(std::string const& typeName, std::string const& taskName,
                   std::string const& posName, std::string const& sideName)
    : RoleType() {
  if (!typeName.empty()) type = getEnumFromString(typeName, theRoleTypeMap, "RoleType::theRoleTypeMap");
  if (!taskName.empty())
    task = getEnumFromString(taskName, theRoleTypeTaskMap, "RoleType::theRoleTypeTaskMap");
  if (!posName.empty()) pos = getEnumFromString(posName, theRoleTypePosMap, "RoleType::theRoleTypePosMap");
  if (!sideName.empty())
    side = getEnumFromString(sideName, theRoleTypeSideMap, "RoleType::theRoleTypeSideMap");
}

int RoleType::initRoleTypeMaps() {
  std::cout << ">> RoleType::initRoleTypeMaps()        ";
  theRoleTypeMap["UNKNOWN"] = UNKNOWN;
  theRoleTypeMap["DEFENDER"] = DEFENDER;
  theRoleTypeMap["MIDFIELDER"] = MIDFIELDER;
  theRoleTypeMap["FORWARD"] = FORWARD;
  theRoleTypeMap["GOALIE"] = GOALIE;
  theRoleTypeMap["TEST_ROLE"] = TEST_ROLE;
  theRoleTypeMap["OTHER"] = OTHER;

  theRoleTypeTaskMap["OFFENSIVE"] = OFFENSIVE;
  theRoleTypeTaskMap["DEFENSIVE"] = DEFENSIVE;
  // The key UNKNOWN occurs in all four maps but leads to each map's own zero enumerator.
  theRoleTypeTaskMap["UNKNOWN"] = UNKNOWN_TASK;

  theRoleTypePosMap["INNER"] = INNER;
  theRoleTypePosMap["WINGER"] = WINGER;
  theRoleTypePosMap["CENTER"] = CENTER;
  theRoleTypePosMap["UNKNOWN"] = UNKNOWN_POS;

  theRoleTypeSideMap["LEFT"] = LEFT;
  theRoleTypeSideMap["RIGHT"] = RIGHT;
  theRoleTypeSideMap["UNKNOWN"] = UNKNOWN_SIDE;

  // Here 7 + 3 + 4 + 3 = 17; a repeated run would overwrite the same keys and print the same
  // number.
  std::size_t const count = theRoleTypeMap.size() + theRoleTypeTaskMap.size() +
                            theRoleTypePosMap.size() + theRoleTypeSideMap.size();
  std::cout << "[" << count << " RoleTypes]\n";
  return 1;
}
