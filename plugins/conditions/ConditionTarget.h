#ifndef KIV_PLUGINS_CONDITIONS_CONDITIONTARGET_H
#define KIV_PLUGINS_CONDITIONS_CONDITIONTARGET_H

#include "formation/VectorTarget.h"

#include <string>

class AnalyzerPool;
class Formation;

// The point-target rules of the conditions that follow a target. The condition
// keeps its own members `theTarget` and `targetShared` and hands them in:
// a target it made from its "targetID" parameter is its own, one it received
// through setTarget belongs to somebody else and is never deleted here.
class ConditionTarget {
public:
  // How the line for a target name that gives the id UNKNOWN is written.
  enum UnknownTargetLine { ERROR_LINE, PLAIN_LINE };

  // "targetID": drops an owned target, looks the name up, marks the new target
  // as owned and builds it. With fixedPoint given, the id FIXED holds that point.
  static void setFromName(VectorTarget*& theTarget, bool& targetShared, std::string const& value,
                          AnalyzerPool& pool, Formation const& formation, Vector const* fixedPoint = nullptr,
                          UnknownTargetLine lineForm = ERROR_LINE);
  // setTarget: reports a target already held, deletes it only when owned, then
  // keeps the given one (even null) as shared.
  static void setShared(VectorTarget*& theTarget, bool& targetShared, VectorTarget* target);
  // Deletes an owned target and forgets it; a shared one is only forgotten.
  static void release(VectorTarget*& theTarget, bool targetShared);

  // The id of a target name; an unknown name reports and gives the map's first id.
  static VectorTargetId::TargetIdEnum idOfName(std::string const& value);
};

#endif
