/*
 * Handles the life of the one target a condition keeps, working on the caller's pointer and
 * ownership flag by reference. A name goes through idOfName to a newly built, owned target, while
 * a handed-in pointer replaces the old one and is marked shared. The flag decides every deletion,
 * so pointer and flag have to change together.
 */
#include "plugins/conditions/ConditionTarget.h"

#include "player/EnumMap.h"
#include "player/Log.h"

#include <iostream>

void ConditionTarget::setFromName(VectorTarget*& theTarget, bool& targetShared, std::string const& value,
                                  AnalyzerPool& pool, Formation const& formation, Vector const* fixedPoint,
                                  UnknownTargetLine lineForm) {
  // This has to run while the flag still describes the old target; clearing it first would delete
  // a shared one.
  release(theTarget, targetShared);
  VectorTargetId::TargetIdEnum const id = idOfName(value);
  targetShared = false;
  if (id == VectorTargetId::UNKNOWN) {
    if (lineForm == ERROR_LINE) {
      logError("setParameter", value + " is an UNKNOWN target!");
    } else {
      std::cerr << value << " is an UNKNOWN target!\n" << std::flush;
    }
  }
  // The id UNKNOWN also reaches this point, so a target is built even after the line was written.
  if (id == VectorTargetId::FIXED && fixedPoint != nullptr) {
    theTarget = new VectorTarget(pool, formation, *fixedPoint);
  } else {
    theTarget = new VectorTarget(pool, formation, id);
  }
}

void ConditionTarget::setShared(VectorTarget*& theTarget, bool& targetShared, VectorTarget* target) {
  if (theTarget != nullptr) {
    logError("setTarget", "theTarget != 0 and setTarget called --> delete old target");
    if (targetShared) {
      logError("setTarget", "Can't delete shared target!");
    } else {
      delete theTarget;
    }
  }
  theTarget = target;
  targetShared = true;
}

void ConditionTarget::release(VectorTarget*& theTarget, bool targetShared) {
  if (!targetShared) delete theTarget;
  theTarget = nullptr;
}

VectorTargetId::TargetIdEnum ConditionTarget::idOfName(std::string const& value) {
  return getEnumFromString<VectorTargetId::TargetIdEnum>(
      value, Target<Vector, VectorTargetId::TargetIdEnum>::theTargetIdMap, "XXX-TargetIdMap");
}
