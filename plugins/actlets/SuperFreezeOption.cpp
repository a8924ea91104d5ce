/*
 * Hands the decision to Skill::superFreeze for the own player and returns its action as it is; the
 * option keeps no settings of its own.
 */
#include "plugins/actlets/SuperFreezeOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

SuperFreezeOption::SuperFreezeOption(std::string name, AnalyzerPool&, Formation const&) : BasicOption(name) {}

SuperFreezeOption::~SuperFreezeOption() {}

// The value is ignored and the name is reported, so a wrong parameter changes nothing.
void SuperFreezeOption::setParameter(std::string parameterName, std::string) {
  ActletParameter::writePlain("ERROR: Unknown optionparametername: " + ActletParameter::quoted(parameterName) +
                              " in SuperFreezeOption\n");
}

Action SuperFreezeOption::execute(Situation const& situation, Neck&) {
  // The skill works on this copy, not on the caller's const situation.
  Situation copy(situation);
  return Skill::superFreeze(copy, Configuration::instance()->myId);
}

namespace {

BasicOption* createSuperFreezeOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new SuperFreezeOption(name, pool, formation);
}

std::string const typeName("superFreeze");
// Initializing this flag makes the registration call; typeName must stay above it to be
// constructed first.
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createSuperFreezeOption);

}  // namespace
