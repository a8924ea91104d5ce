#ifndef KIV_TESTS_BEHAVIOR_TESTBEHAVIORPLUGIN_H
#define KIV_TESTS_BEHAVIOR_TESTBEHAVIORPLUGIN_H

#include "behavior/BasicOption.h"
#include "behavior/Condition.h"
#include "formation/VectorTarget.h"

#include <memory>
#include <string>
#include <vector>

// Conditions and basic options of a test plug-in. The library registers them
// from its static initialisers, before main, as the real plug-ins do:
//   conditions "testTrue", "testFalse", "testFlag" (its value is testFlagValue());
//   basic options "testOption" and "targetOption" (with a target).
// "not", "and" and "or" are the conditions plug-in's own: a factory keeps the first
// creator of a name, so a second registration here would depend on the load order.
namespace testplugin {

// Objects of this library alive now; every constructor counts up, every destructor down.
int& liveObjects();
// Value of every "testFlag" condition.
bool& testFlagValue();
// Names of the conditions asked for their result, in order.
std::vector<std::string>& resultLog();
// "~" + name of every object of this library destroyed, in order.
std::vector<std::string>& destructionLog();
// Names of the basic options whose init was called, in order.
std::vector<std::string>& initLog();

class TestCondition : public Condition {
public:
  TestCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
  ~TestCondition() override;

  bool result(Situation const& situation) override;
  void setParameter(std::string parameterName, std::string value) override;
  void setTarget(VectorTarget* target) override;

  // "target" / "null target" and "name=value" in the order of the calls.
  std::vector<std::string> events;
  VectorTarget* receivedTarget;
};

class TestOption : public BasicOption {
public:
  TestOption(std::string const& name, AnalyzerPool& pool, Formation const& formation, bool withTarget);
  ~TestOption() override;

  void setParameter(std::string parameterName, std::string value) override;
  VectorTarget* getTarget() override;
  void init(Situation const& situation) override;
  // A turn by 42 degrees in cycle 7: easy to recognise.
  Action execute(Situation const& situation, Neck& neck) override;

  std::vector<std::string> parameters;
  std::unique_ptr<VectorTarget> target;
};

}  // namespace testplugin

#endif
