/*
 * Takes the offset between the target and the own player and accepts it by a circle or by a box.
 * The margins themselves store the mode: a defined targetMargin means circle, UNDEF_DOUBLE there
 * means box, and setParameter keeps them consistent. The target comes from setTarget or from
 * "targetID", and targetShared decides whether "x" and "y" may move it.
 */
#include "plugins/conditions/ReachedTargetCondition.h"

#include "formation/VectorTarget.h"
#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "plugins/conditions/ConditionTarget.h"
#include "worldmodel/Situation.h"

#include <cmath>

ReachedTargetCondition::ReachedTargetCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation),
      theTarget(nullptr),
      targetShared(false),
      targetMargin(0.6),
      xMargin(UNDEF_DOUBLE),
      yMargin(UNDEF_DOUBLE),
      x(0.0),
      y(0.0) {}

// The flag goes along so that release can tell a shared target from an owned one.
ReachedTargetCondition::~ReachedTargetCondition() { ConditionTarget::release(theTarget, targetShared); }

bool ReachedTargetCondition::result(Situation const& situation) {
  if (theTarget == nullptr) return false;
  Vector const target = theTarget->getValue(situation);
  Vector const offset = differenceIfDefined(target, situation.playerWithId(Configuration::instance()->myId).pos);
  if (targetMargin == UNDEF_DOUBLE) {
    // The undefined case is rejected before the coordinates are compared. With margins 2 and 1, an
    // offset of (1.5, -0.8) passes and (1.5, 1.2) fails.
    if (!offset.isDefined() || std::fabs(offset.x) > xMargin) return false;
    return std::fabs(offset.y) <= yMargin;
  }
  return offset.length() <= targetMargin;
}

void ReachedTargetCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "targetID") {
    // Uses the coordinates set so far; later ones reach an owned target through the "x"/"y"
    // branch.
    Vector const point(x, y);
    ConditionTarget::setFromName(theTarget, targetShared, value, *pool, *formation, &point);
  } else if (parameterName == "targetMargin") {
    targetMargin = ConditionParameter::toDouble(value);
    // Both box margins are cleared so that a later single "xMargin" cannot pair with an old
    // yMargin and switch to box mode.
    xMargin = UNDEF_DOUBLE;
    yMargin = UNDEF_DOUBLE;
  } else if (parameterName == "xMargin") {
    xMargin = ConditionParameter::toDouble(value);
    // Box mode starts only when the partner margin is defined too, so the two may come in either
    // order, and one alone leaves the circle in force.
    if (yMargin != UNDEF_DOUBLE) targetMargin = UNDEF_DOUBLE;
  } else if (parameterName == "yMargin") {
    yMargin = ConditionParameter::toDouble(value);
    if (xMargin != UNDEF_DOUBLE) targetMargin = UNDEF_DOUBLE;
  } else if (parameterName == "x" || parameterName == "y") {
    (parameterName == "x" ? x : y) = ConditionParameter::toDouble(value);
    // Both coordinates are written each time: "x" set to 10 with y untouched moves the target to
    // (10, 0).
    if (!targetShared && theTarget != nullptr) theTarget->value = Vector(x, y);
  }
}

void ReachedTargetCondition::setTarget(VectorTarget* target) {
  ConditionTarget::setShared(theTarget, targetShared, target);
}

namespace __reachedtarget__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new ReachedTargetCondition(name, pool, formation);
}
}  // namespace __reachedtarget__
