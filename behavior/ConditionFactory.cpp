/*
 * Keeps one process-wide table from type name to creator function and builds conditions by looking
 * a name up and calling its creator. Creators must be registered before the first lookup of their
 * name.
 */
#include "behavior/ConditionFactory.h"

#include "player/Log.h"

#include <iostream>

ConditionFactory* ConditionFactory::instance() {
  static ConditionFactory factory;
  return &factory;
}

// Creators register from other libraries' static initialisers, possibly before
// this program's streams are set up: the local Init guarantees std::cout.
ConditionFactory::ConditionFactory() {
  std::ios_base::Init streams;
  std::cout << ">> creating ConditionFactory (S)\n" << std::flush;
}

ConditionFactory::~ConditionFactory() {
  // Destruction can run during program shutdown, so a local Init again keeps std::cout usable for
  // this last message.
  std::ios_base::Init streams;
  std::cout << "<< destroying ConditionFactory (S)\n" << std::flush;
}

bool ConditionFactory::registerCondition(std::string name, ConditionCreator creator) {
  return creators.insert(std::make_pair(name, creator)).second;
}

// A map erases at most one entry per key, so an unknown name gives false.
bool ConditionFactory::unRegisterCondition(std::string name) { return creators.erase(name) == 1; }

Condition* ConditionFactory::createCondition(std::string name, AnalyzerPool& pool, Formation const& formation) {
  auto const found = creators.find(name);
  if (found == creators.end()) {
    logError("createCondition", "unknown conditionId: " + name);
    return nullptr;
  }
  // The creator's result is handed on unchecked.
  return found->second(name, pool, formation);
}
