#ifndef KIV_FORMATION_ROLETYPE_H
#define KIV_FORMATION_ROLETYPE_H

#include <cstdint>
#include <map>
#include <string>

// The role of one formation slot: what the player is, its task, its place in
// the line and its side. The four name maps are read by the plug-ins as well.
class RoleType {
public:
  enum RoleTypeEnum : std::int32_t {
    UNKNOWN = 0,
    DEFENDER = 1,
    MIDFIELDER = 2,
    FORWARD = 3,
    GOALIE = 4,
    TEST_ROLE = 5,
    OTHER = 6
  };
  enum RoleTypeTaskEnum : std::int32_t { UNKNOWN_TASK = 0, DEFENSIVE = 1, OFFENSIVE = 2 };
  enum RoleTypePosEnum : std::int32_t { UNKNOWN_POS = 0, INNER = 1, WINGER = 2, CENTER = 3 };
  enum RoleTypeSideEnum : std::int32_t { UNKNOWN_SIDE = 0, LEFT = 1, RIGHT = 2 };

  RoleType();
  RoleType(RoleTypeEnum type, RoleTypeTaskEnum task, RoleTypePosEnum pos, RoleTypeSideEnum side);
  // Each non-empty name is looked up in its map; an empty name leaves that part unknown.
  RoleType(std::string const& type, std::string const& task, std::string const& pos,
           std::string const& side);

  bool operator==(RoleType const& other) const {
    return type == other.type && task == other.task && pos == other.pos && side == other.side;
  }
  bool operator!=(RoleType const& other) const { return !(*this == other); }

  // Fills the four maps and prints the progress line; runs once before main.
  static int initRoleTypeMaps();

  static std::map<std::string, RoleTypeEnum> theRoleTypeMap;
  static std::map<std::string, RoleTypeTaskEnum> theRoleTypeTaskMap;
  static std::map<std::string, RoleTypePosEnum> theRoleTypePosMap;
  static std::map<std::string, RoleTypeSideEnum> theRoleTypeSideMap;
  static RoleType UNDEF_ROLE_TYPE;

  RoleTypeEnum type;
  RoleTypeTaskEnum task;
  RoleTypePosEnum pos;
  RoleTypeSideEnum side;
};

#endif
