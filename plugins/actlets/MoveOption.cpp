/*
 * Builds a MOVE action straight from the point target, without asking a skill for a plan, and
 * registers the option as "move" during static initialisation.
 */
#include "plugins/actlets/MoveOption.h"

#include "behavior/BasicOptionFactory.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"

MoveOption::MoveOption(std::string name, AnalyzerPool& pool, Formation const& formation)
    : BasicOption(name), x(0.0), y(0.0), target(pool, formation, VectorTargetId::UNKNOWN) {
  // Keeps the target's point defined and equal to x and y until a parameter sets it.
  target.value = Vector(0.0, 0.0);
}

MoveOption::~MoveOption() {}

void MoveOption::setParameter(std::string parameterName, std::string value) {
  // This option takes point parameters only, so a false result means the name is unknown and is
  // reported.
  if (!ActletParameter::setPointParameter(parameterName, value, x, y, target, "Unknown TARGET: ")) {
    ActletParameter::writeError("unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                                " in MoveOption.");
  }
}

VectorTarget* MoveOption::getTarget() { return &target; }

Action MoveOption::execute(Situation const& situation, Neck&) {
  Vector const first = target.getValue(situation);
  Vector const second = target.getValue(situation);
  return Action(MOVE, situation.time, second.x, first.y);
}

namespace {

BasicOption* createMoveOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new MoveOption(name, pool, formation);
}

std::string const typeName("move");
// Must follow typeName, as statics in a file are initialised from top to bottom.
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createMoveOption);

}  // namespace
