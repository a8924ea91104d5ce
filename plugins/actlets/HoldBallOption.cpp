/*
 * Answers each cycle with the one action that Skill::holdBall returns for the own player, and
 * enters the option in the factory under "holdBall" during static initialisation.
 */
#include "plugins/actlets/HoldBallOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

HoldBallOption::HoldBallOption(std::string name, AnalyzerPool&, Formation const&) : BasicOption(name) {}

HoldBallOption::~HoldBallOption() {}

void HoldBallOption::setParameter(std::string parameterName, std::string) {
  ActletParameter::writePlain("ERROR: Unknown optionparametername: " + ActletParameter::quoted(parameterName) +
                              " in HoldBallOption\n");
}

Action HoldBallOption::execute(Situation const& situation, Neck&) {
  // Planning happens on a local copy, which keeps the caller's const situation out of the skill's
  // hands.
  Situation copy(situation);
  return Skill::holdBall(copy, Configuration::instance()->myId);
}

namespace {

BasicOption* createHoldBallOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new HoldBallOption(name, pool, formation);
}

std::string const typeName("holdBall");
// Relies on typeName being defined above it, because statics within a file are constructed in that
// order and the name is needed here.
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createHoldBallOption);

}  // namespace
