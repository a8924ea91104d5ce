/*
 * Runs to the point that the MARK target yields for the current situation. Type, allocation and
 * mark length are stored in the target and shape where that point lies, while the remaining
 * parameters govern the run to it. Each execute evaluates the target again, plans with
 * Skill::goToTarget and returns the plan's first action, or an empty action when there is no plan.
 */
#include "plugins/actlets/MarkOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

#include <algorithm>
#include <vector>

// The stamina limit is one unit above the threshold share of the maximum: 0.3 of 8000 would give
// 2401.
MarkOption::MarkOption(std::string name, AnalyzerPool& analyzerPool, Formation const& formation)
    : BasicOption(name),
      target(analyzerPool, formation, VectorTargetId::MARK),
      targetMargin(0.5),
      staminaLimit(Configuration::instance()->recover_dec_thr * Configuration::instance()->stamina_max + 1.0),
      desiredMaxPower(Configuration::instance()->maxpower),
      maxPlanSize(1),
      pool(&analyzerPool) {
  target.value = Vector(0.0, 0.0);
  // A behaviour file may name neither: mark towards the ball, dynamically.
  target.markType = VectorTarget::BALL;
  target.markAllocation = VectorTarget::DYNAMIC;
}

MarkOption::~MarkOption() {}

// An unknown value is reported and leaves the present type in force, be it the constructor's BALL
// or one set earlier.
void MarkOption::setMarkType(std::string const& value) {
  if (value == "BALL")
    target.markType = VectorTarget::BALL;
  else if (value == "OPPONENT")
    target.markType = VectorTarget::OPPONENT;
  else if (value == "GOAL")
    target.markType = VectorTarget::GOAL;
  else if (value == "PASS")
    target.markType = VectorTarget::PASS;
  else if (value == "BISECTOR")
    target.markType = VectorTarget::BISECTOR;
  else
    ActletParameter::writeError("unknown MarkType" + value);
}

// Works like setMarkType: after an unknown value the earlier allocation still applies.
void MarkOption::setMarkAllocation(std::string const& value) {
  if (value == "DYNAMIC")
    target.markAllocation = VectorTarget::DYNAMIC;
  else if (value == "DYNAMIC_DOUBLE")
    target.markAllocation = VectorTarget::DYNAMIC_DOUBLE;
  else if (value == "DYNAMIC_STANDARD")
    target.markAllocation = VectorTarget::DYNAMIC_STANDARD;
  else if (value == "AUTO")
    target.markAllocation = VectorTarget::AUTO;
  else
    ActletParameter::writeError("unknown MarkAllocationType" + value);
}

void MarkOption::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    setMarkType(value);
  } else if (parameterName == "allocation") {
    setMarkAllocation(value);
  } else if (parameterName == "markLength") {
    target.markLength = ActletParameter::toDouble(value);
  } else if (parameterName == "targetMargin") {
    targetMargin = ActletParameter::toDouble(value);
  } else if (parameterName == "staminaLimit") {
    staminaLimit = ActletParameter::toDouble(value);
  } else if (parameterName == "desiredMaxPower") {
    desiredMaxPower = ActletParameter::toDouble(value);
  } else if (parameterName == "maxPlanSize") {
    // A negative or huge count would plan billions of commands.
    int const size = ActletParameter::toInt(value);
    // Clamped as a signed number before the cast, so -1 becomes 0; cast first, it would be a huge
    // unsigned count and end up at 100.
    maxPlanSize = static_cast<unsigned int>(std::max(0, std::min(static_cast<int>(MAX_PLAN_SIZE), size)));
  } else {
    ActletParameter::writeError("unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                                " in MarkOption");
  }
}

VectorTarget* MarkOption::getTarget() { return &target; }

Action MarkOption::execute(Situation const& situation, Neck&) {
  PLAYER_ID const me = Configuration::instance()->myId;
  // Evaluated once on the caller's situation, before the copy goes to the skill, so the plan has
  // one fixed destination.
  Vector const t = target.getValue(situation);
  Situation copy(situation);
  // Behaviour and turn behaviour are fixed here, as no parameter of this option sets them. The two
  // marks stand where a run could give separate x and y margins, leaving targetMargin as the only
  // one configured.
  std::vector<Action> const plan =
      Skill::goToTarget(copy, me, t, targetMargin, staminaLimit, Skill::NORMAL, Skill::UNDEF_TURN_BEHAVIOR,
                        desiredMaxPower, maxPlanSize, ActletParameter::NAME_MARK, ActletParameter::NAME_MARK, false);
  if (!plan.empty()) return plan.front();
  // Planning may have altered the copy, so the empty action starts from the unchanged situation
  // again.
  copy = situation;
  return Skill::simpleEmptyAction(copy, me);
}

namespace {

BasicOption* createMarkOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new MarkOption(name, pool, formation);
}

std::string const typeName("mark");
// Needs typeName constructed first, which its definition just above ensures.
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createMarkOption);

}  // namespace
