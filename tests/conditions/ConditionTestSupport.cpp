#include "tests/conditions/ConditionTestSupport.h"

#include "behavior/ConditionFactory.h"
#include "player/Configuration.h"
#include "player/Log.h"

void useTestPlayerNumber() {
  Log::instance()->playerNumber = 7;
  Configuration::instance()->playerNumber = 7;
}

std::unique_ptr<Condition> makeCondition(std::string const& type, AnalyzerPool& pool, Formation const& formation) {
  return std::unique_ptr<Condition>(ConditionFactory::instance()->createCondition(type, pool, formation));
}

std::unique_ptr<Condition> ConditionTest::make(std::string const& type,
                                               std::vector<std::pair<std::string, std::string>> const& parameters) {
  std::unique_ptr<Condition> condition = makeCondition(type, pool, formation);
  EXPECT_NE(condition, nullptr) << type;
  if (!condition) return condition;
  std::string const err = stderrOf([&] {
    for (auto const& parameter : parameters) condition->setParameter(parameter.first, parameter.second);
  });
  EXPECT_EQ(err, "") << type;
  return condition;
}
