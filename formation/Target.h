#ifndef KIV_FORMATION_TARGET_H
#define KIV_FORMATION_TARGET_H

#include <map>
#include <string>

class AnalyzerPool;
class Formation;
class Situation;

// A symbolic value (a point or a number) resolved against the situation, the
// formation and the analyzers' results whenever it is asked for.
// Each instantiation has one name map in the process. The player program defines
// it as an explicit specialisation (declared next to the instantiation's class),
// so the plug-ins use the player's map instead of making their own.
template <typename T, typename IdEnum>
class Target {
public:
  Target(AnalyzerPool& targetPool, Formation const& targetFormation, IdEnum targetId)
      : pool(targetPool), formation(targetFormation), value(), id(targetId) {}
  virtual ~Target() {}

  virtual T getValue(Situation const& situation) const = 0;

  AnalyzerPool& pool;
  Formation const& formation;
  T value;
  IdEnum id;

  static std::map<std::string, IdEnum> theTargetIdMap;
};

#endif
