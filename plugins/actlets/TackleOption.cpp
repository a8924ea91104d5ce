/*
 * Returns a tackle by the own player along the angle found in the analyzer pool at the moment of
 * the call, so the analyzers must have set TackleAngle before execute runs.
 */
#include "plugins/actlets/TackleOption.h"

#include "analyzer/AnalyzerPool.h"
#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

TackleOption::TackleOption(std::string name, AnalyzerPool& analyzerPool, Formation const&)
    : BasicOption(name), pool(&analyzerPool) {}

TackleOption::~TackleOption() {}

void TackleOption::setParameter(std::string parameterName, std::string) {
  if (parameterName == "power") {
    // The value is dropped: a behaviour that still sets a power keeps working but cannot influence
    // the tackle.
    ActletParameter::writePlain("WW: Power ist not supported as a tackle parameter anymore!\n");
  } else {
    ActletParameter::writePlain("ERROR: Unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                                " in TackleOption\n");
  }
}

Action TackleOption::execute(Situation const& situation, Neck&) {
  Situation copy(situation);
  return Skill::simpleTackle(copy, Configuration::instance()->myId, pool->TackleAngle);
}

namespace {

BasicOption* createTackleOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new TackleOption(name, pool, formation);
}

std::string const typeName("tackle");
// This runs during static initialization, after typeName because that is defined first.
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createTackleOption);

}  // namespace
