/*
 * Answers each cycle with the one action that Skill::freezeBall returns for the own player, and
 * enters the option in the factory under "freezeBall" during static initialisation.
 */
#include "plugins/actlets/FreezeBallOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

FreezeBallOption::FreezeBallOption(std::string name, AnalyzerPool&, Formation const&) : BasicOption(name) {}

FreezeBallOption::~FreezeBallOption() {}

void FreezeBallOption::setParameter(std::string parameterName, std::string) {
  ActletParameter::writePlain("ERROR: Unknown optionparametername: " + ActletParameter::quoted(parameterName) +
                              " in FreezeBallOption\n");
}

Action FreezeBallOption::execute(Situation const& situation, Neck&) {
  // The skill gets a copy of its own, so the caller's const situation is not handed on.
  Situation copy(situation);
  return Skill::freezeBall(copy, Configuration::instance()->myId);
}

namespace {

BasicOption* createFreezeBallOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new FreezeBallOption(name, pool, formation);
}

std::string const typeName("freezeBall");
// Has to stay below typeName: statics of one file are initialised in order of definition, and
// registering earlier would pass an unconstructed string.
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createFreezeBallOption);

}  // namespace
