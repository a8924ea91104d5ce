/*
 * Keeps the settings of a dribble and, on each execution, resolves the target to a point and asks
 * the dribble skill for one action. Point parameters go through the shared ActletParameter code,
 * while the margin, stamina limit and type are read here.
 */
#include "plugins/actlets/DribbleOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"

namespace {

Skill::DRIBBLE_TYPE_ENUM dribbleTypeOfWord(std::string const& word) {
  if (word == "SAFE") return Skill::SAFE;
  if (word == "SLOW") return Skill::SLOW;
  if (word == "FAST") return Skill::FAST;
  // An unknown word raises no error and also replaces the constructor's SAFE.
  return Skill::SLOW;
}

}  // namespace

// The default stamina limit lies 1 above the recovery threshold: a threshold of 0.25 and a maximum
// of 4000 give 1001.
DribbleOption::DribbleOption(std::string name, AnalyzerPool& pool, Formation const& formation)
    : BasicOption(name),
      x(0.0),
      y(0.0),
      target(pool, formation, VectorTargetId::UNKNOWN),
      targetMargin(1.0),
      staminaLimit(Configuration::instance()->recover_dec_thr * Configuration::instance()->stamina_max + 1.0),
      dribbleType(Skill::SAFE) {
  target.value = Vector(0.0, 0.0);
}

DribbleOption::~DribbleOption() {}

void DribbleOption::setParameter(std::string parameterName, std::string value) {
  // Returns false for names that are not point parameters, which then go on to the chain below.
  if (ActletParameter::setPointParameter(parameterName, value, x, y, target, "unknown TARGET: ")) return;
  if (parameterName == "targetMargin") {
    targetMargin = ActletParameter::toDouble(value);
  } else if (parameterName == "staminaLimit") {
    staminaLimit = ActletParameter::toDouble(value);
  } else if (parameterName == "dribbleType") {
    dribbleType = dribbleTypeOfWord(value);
  } else {
    ActletParameter::writeError("unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                                " in DribbleOption");
  }
}

VectorTarget* DribbleOption::getTarget() { return &target; }

Action DribbleOption::execute(Situation const& situation, Neck&) {
  Situation copy(situation);
  // Resolved anew in each call, so the aim can follow the current situation.
  Vector const aim = target.getValue(copy);
  return Skill::dribble(copy, Configuration::instance()->myId, aim, targetMargin, dribbleType, staminaLimit);
}

namespace {

BasicOption* createDribbleOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new DribbleOption(name, pool, formation);
}

// Must stand before the registration, since objects of one source file are initialised in the
// order of their definitions.
std::string const typeName("dribble");
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createDribbleOption);

}  // namespace
