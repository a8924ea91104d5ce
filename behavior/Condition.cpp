/*
 * Gives conditions their default setters, which return without changing anything, so a derived
 * condition overrides only those it supports.
 */
#include "behavior/Condition.h"

#include "player/Log.h"

Condition::Condition(std::string conditionName, AnalyzerPool& analyzerPool, Formation const& teamFormation)
    : name(conditionName), pool(&analyzerPool), formation(&teamFormation) {}

Condition::~Condition() {}

void Condition::setParameter(std::string, std::string) {
  logError("setParameter", "Condition::setParameter() -> was soll denn das ?\n");
}

// Silent, unlike the other two setters, since a missing target is no error.
void Condition::setTarget(VectorTarget*) {}

void Condition::setSubCondition(Condition*) {
  logError("setSubCondition", "Condition::setSubCondition() -> was soll denn das ?\n");
}
