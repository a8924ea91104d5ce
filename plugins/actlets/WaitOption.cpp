/*
 * Answers each cycle with the empty action for the own player, whatever the situation and without
 * touching the neck settings.
 */
#include "plugins/actlets/WaitOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

WaitOption::WaitOption(std::string name, AnalyzerPool&, Formation const&) : BasicOption(name) {}

WaitOption::~WaitOption() {}

// Names are reported and values ignored, so a parameter cannot alter the waiting.
void WaitOption::setParameter(std::string parameterName, std::string) {
  ActletParameter::writePlain("EE: Unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                              " in WaitOption.\n");
}

Action WaitOption::execute(Situation const& situation, Neck&) {
  // The situation arrives const, so the skill is given a copy of its own.
  Situation copy(situation);
  return Skill::simpleEmptyAction(copy, Configuration::instance()->myId);
}

namespace {

BasicOption* createWaitOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new WaitOption(name, pool, formation);
}

std::string const typeName("wait");
// The call registers the creator while static objects are initialized; it reads typeName, which
// must therefore be defined above it.
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createWaitOption);

}  // namespace
