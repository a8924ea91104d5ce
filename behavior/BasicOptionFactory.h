#ifndef KIV_BEHAVIOR_BASICOPTIONFACTORY_H
#define KIV_BEHAVIOR_BASICOPTIONFACTORY_H

#include <map>
#include <string>

class AnalyzerPool;
class BasicOption;
class Formation;

typedef BasicOption* (*BasicOptionCreator)(std::string const& name, AnalyzerPool& pool, Formation const& formation);

// Creates basic options by type name. The basic-option plug-in registers its
// creators from its static initialisers, before main (see ConditionFactory).
class BasicOptionFactory {
public:
  static BasicOptionFactory* instance();

  // False (and the first creator kept) when the type name is taken.
  bool registerOption(std::string typeName, BasicOptionCreator creator);
  bool unRegisterOption(std::string typeName);
  // The creator of typeName makes an option called name; null and an error
  // line for an unregistered type name.
  BasicOption* createBasicOption(std::string typeName, std::string const& name, AnalyzerPool& pool,
                                 Formation const& formation);

  std::map<std::string, BasicOptionCreator> creators;

private:
  BasicOptionFactory();
  ~BasicOptionFactory();
  BasicOptionFactory(BasicOptionFactory const&) = delete;
  BasicOptionFactory& operator=(BasicOptionFactory const&) = delete;
};

#endif
