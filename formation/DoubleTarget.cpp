/*
 * Maps target names to ids and ids to live numbers. The name map is filled during static
 * initialisation, and getValue then picks the pool member that belongs to the object's id on each
 * call, so the answer follows the analyzers' latest results. A new target needs an enumerator, a
 * line in initTargetIdMap and a case in getValue.
 */
#include "formation/DoubleTarget.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Log.h"

#include <iostream>

// The map is defined before the flag that fills it: both initialise in this order.
template <>
std::map<std::string, DoubleTargetId::TargetIdEnum>
    Target<double, DoubleTargetId::TargetIdEnum>::theTargetIdMap{};

namespace {
// The flag's value does not matter; its initialiser is what runs the filling before main.
bool const doubleTargetIdMapFilled = DoubleTarget::initTargetIdMap();
}

// While the id stays UNKNOWN, getValue logs an error and returns 0.0.
DoubleTarget::DoubleTarget(AnalyzerPool& pool, Formation const& formation)
    : DoubleTarget(pool, formation, DoubleTargetId::UNKNOWN) {}

DoubleTarget::DoubleTarget(AnalyzerPool& pool, Formation const& formation,
                           DoubleTargetId::TargetIdEnum targetId)
    : Target<double, DoubleTargetId::TargetIdEnum>(pool, formation, targetId) {}

DoubleTarget::~DoubleTarget() {}

double DoubleTarget::getValue(Situation const& /*situation*/) const {
  switch (id) {
    // The 0.0 returned here cannot be told from a real result of 0.0; only the log shows the
    // difference.
    case DoubleTargetId::UNKNOWN:
      logError("getValue", "DoubleTarget::getValue() : UNKNOWN Target !\n");
      return 0.0;
    case DoubleTargetId::LEADING_PASS_SPEED:
      return pool.LeadingPassEndVel;
    case DoubleTargetId::ASSIST_SPEED:
      return pool.AssistEndVel;
    case DoubleTargetId::GOALIE_POSITION_MAX_POWER:
      return pool.GoaliePositionMaxPower;
    case DoubleTargetId::PENALTY_LAYON_SPEED:
      return pool.PenaltyLayOnSpeed;
    case DoubleTargetId::BREAK_THROUGH_PASS_END_SPEED:
      return pool.BreakThroughPassEndVel;
    case DoubleTargetId::OUT_PLAY_LAY_ON_END_VEL:
      return pool.OutPlayLayOnEndVel;
    case DoubleTargetId::FREE_SPACE_LAY_ON_END_VEL:
      return pool.FreeSpaceLayOnEndVel;
    case DoubleTargetId::LAY_ON_SIDE_END_VEL:
      return pool.LayOnSideEndVel;
    default:
      logError("getValue", "DoubleTarget::getValue() : completely unknown Target !\n");
      return 0.0;
  }
}

// Assigning by key makes a second call harmless: the size stays at 10. Printing this early works
// because <iostream>, included above, sets up std::cout first.
bool DoubleTarget::initTargetIdMap() {
  std::map<std::string, DoubleTargetId::TargetIdEnum>& m = theTargetIdMap;
  std::cout << ">> DoubleTarget::initTargetIdMap()     ";
  m["UNKNOWN"] = DoubleTargetId::UNKNOWN;
  m["LEADING_PASS_SPEED"] = DoubleTargetId::LEADING_PASS_SPEED;
  m["ASSIST_SPEED"] = DoubleTargetId::ASSIST_SPEED;
  m["GOALIE_POSITION_MAX_POWER"] = DoubleTargetId::GOALIE_POSITION_MAX_POWER;
  m["GOALIE_PENALTY_POSITION_MAX_POWER"] = DoubleTargetId::GOALIE_PENALTY_POSITION_MAX_POWER;
  m["PENALTY_LAYON_SPEED"] = DoubleTargetId::PENALTY_LAYON_SPEED;
  m["BREAK_THROUGH_PASS_END_SPEED"] = DoubleTargetId::BREAK_THROUGH_PASS_END_SPEED;
  m["OUT_PLAY_LAY_ON_END_VEL"] = DoubleTargetId::OUT_PLAY_LAY_ON_END_VEL;
  m["FREE_SPACE_LAY_ON_END_VEL"] = DoubleTargetId::FREE_SPACE_LAY_ON_END_VEL;
  m["LAY_ON_SIDE_END_VEL"] = DoubleTargetId::LAY_ON_SIDE_END_VEL;
  std::cout << "[" << m.size() << " Targets]\n";
  return true;
}
