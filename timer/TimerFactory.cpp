/*
 * Keeps a map from timer names to creator functions. Registration fills it, and createTimer looks
 * a name up and calls the function found there with the caller's arguments.
 */
#include "timer/TimerFactory.h"

#include "player/Log.h"

#include <utility>

TimerFactory* TimerFactory::instance() {
  static TimerFactory theFactory;
  return &theFactory;
}

bool TimerFactory::registerTimer(std::string name, TimerCreator creator) {
  // Refusing null here lets createTimer call any creator it finds without a check.
  if (creator == nullptr) return false;
  return creators.emplace(std::move(name), creator).second;
}

Timer* TimerFactory::createTimer(std::string name, Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                                 WorldModel& worldModel, std::string extra) {
  auto const found = creators.find(name);
  if (found == creators.end()) {
    logError("createTimer", "no timer registered under the name " + name);
    return nullptr;
  }
  return found->second(sensors, effectors, behavior, worldModel, std::move(extra));
}
