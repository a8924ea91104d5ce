/*
 * Supplies conditions and options that record what happens to them, and hands their creators to
 * the two factories while static initialisers run. Results, inits and destructions go to
 * function-local static logs that all objects share, returned by reference so that a caller can
 * read or clear them. Parameters and targets stay in the object that received them. Constructors
 * and destructors keep one shared count of live objects in step.
 */
#include "tests/behavior/plugin/TestBehaviorPlugin.h"

#include "behavior/BasicOptionFactory.h"
#include "behavior/ConditionFactory.h"

namespace testplugin {

// The static is made on the first call, so this can be used even from a static initialiser in
// another source file.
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

// The name is logged before the value is chosen, so conditions that yield false are in the log
// too. "testFlag" reads the shared flag at each call, so a change reaches existing objects; names
// other than "testTrue" and "testFlag" give false.
bool TestCondition::result(Situation const&) {
  resultLog().push_back(name);
  if (name == "testFlag") return testFlagValue();
  return name == "testTrue";
}

void TestCondition::setParameter(std::string parameterName, std::string value) {
  events.push_back(parameterName + "=" + value);
}

// The pointer is kept but not owned: the destructor does not delete it.
void TestCondition::setTarget(VectorTarget* target) {
  events.push_back(target != nullptr ? "target" : "null target");
  receivedTarget = target;
}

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

BasicOption* createTestOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new testplugin::TestOption(name, pool, formation, false);
}

BasicOption* createTargetOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new testplugin::TestOption(name, pool, formation, true);
}

bool registerAll() {
  ConditionFactory* const conditions = ConditionFactory::instance();
  for (char const* name : {"testTrue", "testFalse", "testFlag"}) conditions->registerCondition(name, createTestCondition);
  BasicOptionFactory* const options = BasicOptionFactory::instance();
  options->registerOption("testOption", createTestOption);
  options->registerOption("targetOption", createTargetOption);
  return true;
}

// Initialising this constant is what runs registerAll when the library is loaded; the value itself
// only gives the call a place to stand.
bool const registered = registerAll();

}  // namespace
