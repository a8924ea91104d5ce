/*
 * Keeps one target that setParameter fills and execute resolves against the current situation,
 * then returns the first action of a turn plan toward it. The plan is made anew on each call, so a
 * target that moves is followed.
 */
#include "plugins/actlets/TurnToOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"

#include <vector>

TurnToOption::TurnToOption(std::string name, AnalyzerPool& pool, Formation const& formation)
    : BasicOption(name),
      x(0.0),
      y(0.0),
      length(20.0),
      direction(0.0),
      behavior(Skill::UNDEF_TURN_BEHAVIOR),
      target(pool, formation, VectorTargetId::UNKNOWN) {
  // Until a parameter changes it, the stored point is the origin, not the polar point of the
  // default length and direction.
  target.value = Vector(0.0, 0.0);
}

TurnToOption::~TurnToOption() {}

void TurnToOption::setParameter(std::string parameterName, std::string value) {
  if (ActletParameter::setPointParameter(parameterName, value, x, y, target, "Unknown TARGET: ")) return;
  if (parameterName == "length") {
    length = ActletParameter::toDouble(value);
    // Each polar parameter rebuilds the point from both stored values, so their order does not
    // matter: length 10 and then direction 90 gives first (10, 0) and then (0, 10). A direction
    // alone uses the default length of 20.
    target.value = Vector(length, direction, Vector::POLAR, Vector::DEGREES);
  } else if (parameterName == "direction") {
    direction = ActletParameter::toDouble(value);
    target.value = Vector(length, direction, Vector::POLAR, Vector::DEGREES);
  } else if (parameterName == "behavior") {
    behavior = Skill::getTurnBehaviorFromString(value);
  } else {
    ActletParameter::writeError("unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                                " in TurnOption.");
  }
}

VectorTarget* TurnToOption::getTarget() { return &target; }

Action TurnToOption::execute(Situation const& situation, Neck&) {
  PLAYER_ID const me = Configuration::instance()->myId;
  Situation copy(situation);
  Vector const aim = target.getValue(situation);
  std::vector<Action> const plan = Skill::turnTo(copy, me, aim, behavior);
  if (!plan.empty()) return plan.front();
  // An empty plan still has to yield an action, so the player gets the empty one.
  return Skill::simpleEmptyAction(copy, me);
}

namespace {

BasicOption* createTurnToOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new TurnToOption(name, pool, formation);
}

std::string const typeName("turnTo");
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createTurnToOption);

}  // namespace
