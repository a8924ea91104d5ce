#ifndef KIV_FORMATION_DOUBLETARGET_H
#define KIV_FORMATION_DOUBLETARGET_H

#include "formation/Target.h"

class DoubleTargetId {
public:
  // Each id is named in the map by its enumerator's name.
  enum TargetIdEnum : int {
    UNKNOWN = 0,
    LEADING_PASS_SPEED = 1,
    ASSIST_SPEED = 2,
    GOALIE_POSITION_MAX_POWER = 3,
    GOALIE_PENALTY_POSITION_MAX_POWER = 4,
    PENALTY_LAYON_SPEED = 5,
    BREAK_THROUGH_PASS_END_SPEED = 6,
    OUT_PLAY_LAY_ON_END_VEL = 7,
    FREE_SPACE_LAY_ON_END_VEL = 8,
    LAY_ON_SIDE_END_VEL = 9
  };
};

// The one name map of the number targets, defined in DoubleTarget.cpp.
template <>
std::map<std::string, DoubleTargetId::TargetIdEnum>
    Target<double, DoubleTargetId::TargetIdEnum>::theTargetIdMap;

// A number named by an id and read from the analyzers' results when asked for.
class DoubleTarget : public Target<double, DoubleTargetId::TargetIdEnum> {
public:
  DoubleTarget(AnalyzerPool& pool, Formation const& formation);
  DoubleTarget(AnalyzerPool& pool, Formation const& formation, DoubleTargetId::TargetIdEnum id);
  virtual ~DoubleTarget();

  // The pool's current result for the id; the situation is not read.
  virtual double getValue(Situation const& situation) const;

  // Fills the name map and prints its progress line; runs once before main.
  static bool initTargetIdMap();
};

#endif
