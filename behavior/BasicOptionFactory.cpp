/*
 * Keeps one process-wide table from type names to creator functions: registration fills it, and
 * createBasicOption looks up the creator and calls it.
 */
#include "behavior/BasicOptionFactory.h"

#include "player/Log.h"

#include <iostream>

BasicOptionFactory* BasicOptionFactory::instance() {
  // Built on the first call, so a registration from a static initialiser finds the table ready
  // whatever the initialisation order.
  static BasicOptionFactory factory;
  return &factory;
}

// Creators register from other libraries' static initialisers, possibly before
// this program's streams are set up: the local Init guarantees std::cout.
BasicOptionFactory::BasicOptionFactory() {
  std::ios_base::Init streams;
  std::cout << ">> creating BasicOptionFactory (S)\n" << std::flush;
}

BasicOptionFactory::~BasicOptionFactory() {
  // As in the constructor: this static object may be destroyed late in the exit, and the local
  // Init keeps std::cout usable.
  std::ios_base::Init streams;
  std::cout << "<< destroying BasicOptionFactory (S)\n" << std::flush;
}

bool BasicOptionFactory::registerOption(std::string typeName, BasicOptionCreator creator) {
  return creators.insert(std::make_pair(typeName, creator)).second;
}

bool BasicOptionFactory::unRegisterOption(std::string typeName) { return creators.erase(typeName) == 1; }

BasicOption* BasicOptionFactory::createBasicOption(std::string typeName, std::string const& name,
                                                   AnalyzerPool& pool, Formation const& formation) {
  auto const found = creators.find(typeName);
  if (found == creators.end()) {
    logError("createBasicOption", "unknown basicOptionId: " + typeName);
    return nullptr;
  }
  return found->second(name, pool, formation);
}
