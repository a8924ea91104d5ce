/*
 * Answers one of two questions about the own player and a target: whether the body already faces
 * it, or whether turning to it takes a given number of actions. A nonzero inSteps selects the
 * second. The target comes from setTarget or "targetID", and targetShared tells whether "x" and
 * "y" may move it. turnMargin matters only to the facing test, turnBehavior only to the planned
 * turn.
 */
#include "plugins/conditions/TurnedToCondition.h"

#include "formation/VectorTarget.h"
#include "player/Configuration.h"
#include "plugins/conditions/ConditionGeometry.h"
#include "plugins/conditions/ConditionParameter.h"
#include "plugins/conditions/ConditionTarget.h"
#include "worldmodel/Situation.h"

TurnedToCondition::TurnedToCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation),
      theTarget(nullptr),
      targetShared(false),
      turnMargin(2.0),
      x(0.0),
      y(0.0),
      inSteps(0),
      turnBehavior(Skill::UNDEF_TURN_BEHAVIOR) {
  // Overwrites the name just passed to the base class, so the caller's name does not last. The
  // this-> is needed because the parameter hides the member.
  this->name = "TurnedToCondition";
}

TurnedToCondition::~TurnedToCondition() { ConditionTarget::release(theTarget, targetShared); }

bool TurnedToCondition::result(Situation const& situation) {
  // Both helpers dereference the target without a test of their own and rely on this one.
  if (theTarget == nullptr) return false;
  // Zero stands for "not set", so a turn of exactly zero actions cannot be asked for; it leads to
  // the facing test.
  return inSteps != 0 ? turnsInSteps(situation) : facesTarget(situation);
}

// The turn is planned on a copy, so the given situation stays as it is.
bool TurnedToCondition::turnsInSteps(Situation const& situation) const {
  Situation planned(situation);
  Vector const target = theTarget->getValue(situation);
  std::vector<Action> const turns =
      Skill::turnTo(planned, Configuration::instance()->myId, target, turnBehavior);
  // The count must match exactly: with inSteps at 2, a plan of one action fails. The cast relies
  // on setParameter keeping inSteps from going negative, as -1 would turn into a huge size.
  return turns.size() == static_cast<std::size_t>(inSteps);
}

bool TurnedToCondition::facesTarget(Situation const& situation) const {
  Player const& myself = situation.playerWithId(Configuration::instance()->myId);
  Vector const target = theTarget->getValue(situation);
  // An undefined direction (and its error line) comes from the vector itself.
  double const direction = (target - myself.pos).angle();
  // The margin is inclusive, so a deviation of exactly 2.0 passes with the default.
  return ConditionGeometry::deviation(direction, myself.bodyDir) <= turnMargin;
}

void TurnedToCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "targetID") {
    // Coordinates given before "targetID" enter through this point, later ones through the branch
    // below.
    Vector const point(x, y);
    ConditionTarget::setFromName(theTarget, targetShared, value, *pool, *formation, &point,
                                 ConditionTarget::PLAIN_LINE);
  } else if (parameterName == "turnMargin") {
    turnMargin = ConditionParameter::toDouble(value);
  } else if (parameterName == "x" || parameterName == "y") {
    (parameterName == "x" ? x : y) = ConditionParameter::toDouble(value);
    // A shared target is left alone. Setting x to 10 and then y to 5 moves an owned one to (10, 0)
    // and then to (10, 5).
    if (!targetShared && theTarget != nullptr) theTarget->value = Vector(x, y);
  } else if (parameterName == "inSteps") {
    int const steps = ConditionParameter::toInt(value);
    // Clamping a negative count to 0 returns the condition to the facing test.
    inSteps = steps < 0 ? 0 : steps;
  } else if (parameterName == "turnBehavior") {
    turnBehavior = Skill::getTurnBehaviorFromString(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "TurnedToCondition");
  }
}

// What happens to a target already set by "targetID" is decided in setShared, which gets the
// current target and its flag.
void TurnedToCondition::setTarget(VectorTarget* target) { ConditionTarget::setShared(theTarget, targetShared, target); }

namespace __turnedto__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new TurnedToCondition(name, pool, formation);
}
}  // namespace __turnedto__
