#include "tests/behavior/plugin/TestBehaviorPlugin.h"

#include "behavior/BasicOptionFactory.h"
#include "behavior/ConditionFactory.h"

namespace testplugin {

int& liveObjects() {
  static int count = 0;
  return count;
}

bool& testFlagValue() {
  static bool value = false;
  return value;
}

std::vector<std::string>& resultLog() {
  static std::vector<std::string> log;
  return log;
}

std::vector<std::string>& destructionLog() {
  static std::vector<std::string> log;
  return log;
}

std::vector<std::string>& initLog() {
  static std::vector<std::string> log;
  return log;
}

TestCondition::TestCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), receivedTarget(nullptr) {
  ++liveObjects();
}

TestCondition::~TestCondition() {
  destructionLog().push_back("~" + name);
  --liveObjects();
}

bool TestCondition::result(Situation const&) {
  resultLog().push_back(name);
  if (name == "testFlag") return testFlagValue();
  return name == "testTrue";
}

void TestCondition::setParameter(std::string parameterName, std::string value) {
  events.push_back(parameterName + "=" + value);
}

void TestCondition::setTarget(VectorTarget* target) {
  events.push_back(target != nullptr ? "target" : "null target");
  receivedTarget = target;
}

LogicalCondition::LogicalCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation) {
  ++liveObjects();
}

LogicalCondition::~LogicalCondition() {
  destructionLog().push_back("~" + name);
  for (Condition* condition : subConditions) delete condition;
  --liveObjects();
}

bool LogicalCondition::result(Situation const& situation) {
  resultLog().push_back(name);
  if (name == "not") return subConditions.empty() || !subConditions.front()->result(situation);
  bool const isAnd = name == "and";
  for (Condition* condition : subConditions) {
    if (condition->result(situation) != isAnd) return !isAnd;
  }
  return isAnd;
}

void LogicalCondition::setSubCondition(Condition* subCondition) { subConditions.push_back(subCondition); }

TestOption::TestOption(std::string const& name, AnalyzerPool& pool, Formation const& formation, bool withTarget)
    : BasicOption(name) {
  if (withTarget) target.reset(new VectorTarget(pool, formation, VectorTargetId::BALL));
  ++liveObjects();
}

TestOption::~TestOption() {
  destructionLog().push_back("~" + name);
  --liveObjects();
}

void TestOption::setParameter(std::string parameterName, std::string value) {
  parameters.push_back(parameterName + "=" + value);
}

VectorTarget* TestOption::getTarget() { return target.get(); }

void TestOption::init(Situation const&) { initLog().push_back(name); }

Action TestOption::execute(Situation const&, Neck&) { return Action(TURN, 7, 42.0); }

}  // namespace testplugin

namespace {

Condition* createTestCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new testplugin::TestCondition(name, pool, formation);
}

Condition* createLogicalCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new testplugin::LogicalCondition(name, pool, formation);
}

BasicOption* createTestOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new testplugin::TestOption(name, pool, formation, false);
}

BasicOption* createTargetOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new testplugin::TestOption(name, pool, formation, true);
}

bool registerAll() {
  ConditionFactory* const conditions = ConditionFactory::instance();
  for (char const* name : {"testTrue", "testFalse", "testFlag"}) conditions->registerCondition(name, createTestCondition);
  for (char const* name : {"not", "and", "or"}) conditions->registerCondition(name, createLogicalCondition);
  BasicOptionFactory* const options = BasicOptionFactory::instance();
  options->registerOption("testOption", createTestOption);
  options->registerOption("targetOption", createTargetOption);
  return true;
}

bool const registered = registerAll();

}  // namespace
