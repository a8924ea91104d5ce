#ifndef KIV_BEHAVIOR_CONDITIONFACTORY_H
#define KIV_BEHAVIOR_CONDITIONFACTORY_H

#include <map>
#include <string>

class AnalyzerPool;
class Condition;
class Formation;

typedef Condition* (*ConditionCreator)(std::string const& name, AnalyzerPool& pool, Formation const& formation);

// Creates conditions by type name. The condition plug-in registers its creators
// from its static initialisers, before main, so the singleton is a function-local
// static that comes into being on the first call, whoever makes it.
class ConditionFactory {
public:
  static ConditionFactory* instance();

  // False (and the first creator kept) when the name is taken.
  bool registerCondition(std::string name, ConditionCreator creator);
  bool unRegisterCondition(std::string name);
  // Null and an error line for an unregistered name.
  Condition* createCondition(std::string name, AnalyzerPool& pool, Formation const& formation);

  std::map<std::string, ConditionCreator> creators;

private:
  ConditionFactory();
  ~ConditionFactory();
  ConditionFactory(ConditionFactory const&) = delete;
  ConditionFactory& operator=(ConditionFactory const&) = delete;
};

#endif
