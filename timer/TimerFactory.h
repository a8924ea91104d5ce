#ifndef KIV_TIMER_TIMERFACTORY_H
#define KIV_TIMER_TIMERFACTORY_H

#include <map>
#include <string>

class Effectors;
class Sensors;
class Timer;
class WorldModel;
class ZelBehavior;

// Makes timers by name. Libraries register their timers from static
// initialisers, possibly before this library's own ones have run: the
// factory is built on first use.
class TimerFactory {
public:
  typedef Timer* (*TimerCreator)(Sensors&, Effectors&, ZelBehavior&, WorldModel&, std::string);

  static TimerFactory* instance();

  // Keeps the first creator of a name; false when the name is taken or the creator is null.
  bool registerTimer(std::string name, TimerCreator creator);
  // The creator's timer, owned by the caller; null (and one error line) for an unknown name.
  Timer* createTimer(std::string name, Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                     WorldModel& worldModel, std::string extra);

private:
  TimerFactory() = default;
  TimerFactory(TimerFactory const&) = delete;
  TimerFactory& operator=(TimerFactory const&) = delete;

  std::map<std::string, TimerCreator> creators;
};

#endif
