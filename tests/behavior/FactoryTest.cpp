/*
 * Checks how conditions and basic options are registered and created by name through the two
 * singleton factories, which plug-ins fill while the program is loaded. What happens before main
 * and after the last test cannot be observed from inside a test, so those checks start a second
 * process and search its output. The other tests work on the factories of this process, which all
 * tests share, so a test that registers a name removes it again. Expected error lines contain
 * player number 7, which the fixture sets.
 */
#include "analyzer/AnalyzerPool.h"
#include "behavior/BasicOption.h"
#include "behavior/BasicOptionFactory.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Condition.h"
#include "behavior/ConditionFactory.h"
#include "plugins/conditions/AndCondition.h"
#include "plugins/conditions/NotCondition.h"
#include "plugins/conditions/OrCondition.h"
#include "support/ProcessRunner.h"
#include "tests/behavior/BehaviorTestSupport.h"
#include "tests/behavior/plugin/TestBehaviorPlugin.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <memory>
#include <string>

namespace {

// One pool for the whole run. Conditions keep its address, as the registration test checks, so it
// has to outlive each of them.
AnalyzerPool& sharedPool() {
  static AnalyzerPool pool;
  return pool;
}

// A condition that only the tests below create.
class OtherCondition : public Condition {
public:
  using Condition::Condition;
  bool result(Situation const&) override { return true; }
};

// Has the signature that registerCondition expects of a creator. The caller of createCondition
// owns the new object, which is why the tests wrap it in a unique_ptr.
Condition* createOtherCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new OtherCondition(name, pool, formation);
}

// Serves only as something to register; no test here creates an option through it.
BasicOption* createNothing(std::string const&, AnalyzerPool&, Formation const&) { return nullptr; }

// readlink writes no terminating zero, so the string is built from the returned length. A failed
// call gives an empty string.
std::string ownProgram() {
  char path[PATH_MAX] = {};
  ssize_t const length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// Counts without overlap, since each search resumes behind the last hit: "aa" in "aaaa" is found
// at 0 and 2, which gives 2. The part must not be empty, or the position would not advance.
std::size_t countOf(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class FactoryTest : public testing::Test {
protected:
  void SetUp() override { useTestPlayerNumber(); }
};

// Runs nothing; the load-time test starts this program with only this test.
TEST(FactoryLoadTime, DoesNothing) {}

// The filter keeps the child to one test that does nothing. Without it the child would run this
// test too and start further children without end.
TEST_F(FactoryTest, PlugInCreatesBothFactoriesBeforeMainAndTheyGoInReverseOrder) {
  ProcessResult const result = ProcessRunner::run(ownProgram(), {"--gtest_filter=FactoryLoadTime.DoesNothing"}, {},
                                                  std::chrono::seconds(60));
  ASSERT_TRUE(result.exited) << result.describe();
  ASSERT_EQ(result.exitStatus, 0) << result.describe();
  std::string const& out = result.out;
  std::size_t const mainStarts = out.find("Running main()");
  std::size_t const conditionCreated = out.find(">> creating ConditionFactory (S)\n");
  std::size_t const optionCreated = out.find(">> creating BasicOptionFactory (S)\n");
  std::size_t const conditionDestroyed = out.find("<< destroying ConditionFactory (S)\n");
  std::size_t const optionDestroyed = out.find("<< destroying BasicOptionFactory (S)\n");
  // These checks must be fatal. npos is the largest size_t, so a missing "destroying" line would
  // otherwise pass the "greater than" comparisons below as if it came last.
  ASSERT_NE(mainStarts, std::string::npos) << out;
  ASSERT_NE(conditionCreated, std::string::npos) << out;
  ASSERT_NE(optionCreated, std::string::npos) << out;
  ASSERT_NE(conditionDestroyed, std::string::npos) << out;
  ASSERT_NE(optionDestroyed, std::string::npos) << out;
  EXPECT_LT(conditionCreated, mainStarts);
  EXPECT_LT(optionCreated, mainStarts);
  // The summary line is printed when all tests are done, so a position behind it means destruction
  // at program exit. If the summary were missing, find would give npos and the comparison would
  // fail.
  EXPECT_GT(conditionDestroyed, out.find("[  PASSED  ]"));
  EXPECT_GT(optionDestroyed, out.find("[  PASSED  ]"));
  // The plug-in registers its conditions first.
  EXPECT_LT(conditionCreated, optionCreated);
  // Static objects are destroyed in the reverse order of their construction, so the factory
  // created second goes first.
  EXPECT_LT(optionDestroyed, conditionDestroyed);
  // Exactly one line of each kind shows that the program and its plug-ins share a single instance
  // of each factory and build the state map once.
  for (char const* line : {">> creating ConditionFactory (S)", ">> creating BasicOptionFactory (S)",
                           "<< destroying ConditionFactory (S)", "<< destroying BasicOptionFactory (S)",
                           ">> Option::initOptionStateMap()        [7 OptionStates]\n"}) {
    EXPECT_EQ(countOf(out, line), 1u) << line << "\n" << out;
  }
}

// Runs the real player program instead of this one. Only a normal exit is required, the status is
// left open; what counts is that the map line appears once.
TEST_F(FactoryTest, PlayerAnnouncesTheOptionStateMapOnce) {
  ProcessResult const result = ProcessRunner::run(KIV_PLAYER_PATH, {"--help"}, {}, std::chrono::seconds(60));
  ASSERT_TRUE(result.exited) << result.describe();
  EXPECT_EQ(countOf(result.out, ">> Option::initOptionStateMap()        [7 OptionStates]\n"), 1u) << result.out;
}

// A register call returns true only for a name that is still free, and a refused call leaves the
// earlier creator in place.
TEST_F(FactoryTest, RegistrationKeepsTheFirstCreator) {
  ConditionFactory* const conditions = ConditionFactory::instance();
  EXPECT_EQ(conditions, ConditionFactory::instance());
  // The names of both plug-ins keep their creators.
  EXPECT_FALSE(conditions->registerCondition("and", createOtherCondition));
  // The return value alone would not show which creator is kept, so an object is made and its
  // class is checked.
  std::unique_ptr<Condition> made(conditions->createCondition("and", sharedPool(), shippedFormation()));
  EXPECT_NE(dynamic_cast<AndCondition*>(made.get()), nullptr);
  EXPECT_FALSE(conditions->registerCondition("testTrue", createOtherCondition));
  made.reset(conditions->createCondition("testTrue", sharedPool(), shippedFormation()));
  EXPECT_NE(dynamic_cast<testplugin::TestCondition*>(made.get()), nullptr);

  EXPECT_TRUE(conditions->registerCondition("otherCondition", createOtherCondition));
  std::unique_ptr<Condition> other(conditions->createCondition("otherCondition", sharedPool(), shippedFormation()));
  ASSERT_NE(dynamic_cast<OtherCondition*>(other.get()), nullptr);
  // The factory passes name, pool and formation on to the creator. The last two are compared by
  // address, because the condition refers to the shared objects and does not copy them.
  EXPECT_EQ(other->name, "otherCondition");
  EXPECT_EQ(other->pool, &sharedPool());
  EXPECT_EQ(other->formation, &shippedFormation());
  // Removal makes the name free again for other tests in this process. The second call finds
  // nothing and says so with false.
  EXPECT_TRUE(conditions->unRegisterCondition("otherCondition"));
  EXPECT_FALSE(conditions->unRegisterCondition("otherCondition"));

  BasicOptionFactory* const options = BasicOptionFactory::instance();
  EXPECT_EQ(options, BasicOptionFactory::instance());
  // "testOption" belongs to the test plug-in, so this attempt is refused and the tests below still
  // get the plug-in's option.
  EXPECT_FALSE(options->registerOption("testOption", createNothing));
  EXPECT_FALSE(options->unRegisterOption("never"));
  EXPECT_TRUE(options->registerOption("nothingOption", createNothing));
  EXPECT_TRUE(options->unRegisterOption("nothingOption"));
}

// An unknown name gives a null pointer and one error line, not an exception. The same row type
// serves both factories; conditions leave optionName empty because they take no name of their own.
TEST_F(FactoryTest, CreationByNameAndItsErrors) {
  struct Row {
    char const* typeName;
    char const* optionName;
    bool made;
    // The complete expected stderr text; empty means that nothing may be written.
    char const* errorLine;
  };
  // Names are compared with case, so "TESTOPTION" is unknown. The empty name goes through the same
  // lookup, and its error line simply ends after the colon and the space.
  Row const optionRows[] = {
      {"testOption", "goHome", true, ""},
      {"targetOption", "shoot", true, ""},
      {"noSuch", "x", false, "EE: player(7) function(createBasicOption) : unknown basicOptionId: noSuch\n"},
      {"", "x", false, "EE: player(7) function(createBasicOption) : unknown basicOptionId: \n"},
      {"TESTOPTION", "x", false, "EE: player(7) function(createBasicOption) : unknown basicOptionId: TESTOPTION\n"},
  };
  for (Row const& row : optionRows) {
    SCOPED_TRACE(row.typeName);
    testing::internal::CaptureStderr();
    std::unique_ptr<BasicOption> option(
        BasicOptionFactory::instance()->createBasicOption(row.typeName, row.optionName, sharedPool(), shippedFormation()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.errorLine);
    // Fatal on a mismatch; the check behind it then touches the object only in rows that made one.
    ASSERT_EQ(option != nullptr, row.made);
    if (option) {
      EXPECT_EQ(option->name, row.optionName);
    }
  }

  Row const conditionRows[] = {
      {"testTrue", "", true, ""},
      {"not", "", true, ""},
      {"", "", false, "EE: player(7) function(createCondition) : unknown conditionId: \n"},
      {"nope", "", false, "EE: player(7) function(createCondition) : unknown conditionId: nope\n"},
  };
  for (Row const& row : conditionRows) {
    SCOPED_TRACE(row.typeName);
    testing::internal::CaptureStderr();
    std::unique_ptr<Condition> condition(
        ConditionFactory::instance()->createCondition(row.typeName, sharedPool(), shippedFormation()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.errorLine);
    ASSERT_EQ(condition != nullptr, row.made);
    if (condition) {
      // Unlike an option, a condition is named after the type it was created from.
      EXPECT_EQ(condition->name, row.typeName);
    }
  }
}

// Checks the concrete class behind each name, so that a mix-up such as "and" creating an
// OrCondition would show.
TEST_F(FactoryTest, LogicalConditionsComeFromTheConditionsPlugIn) {
  ConditionFactory* const conditions = ConditionFactory::instance();
  std::unique_ptr<Condition> const negation(conditions->createCondition("not", sharedPool(), shippedFormation()));
  std::unique_ptr<Condition> const both(conditions->createCondition("and", sharedPool(), shippedFormation()));
  std::unique_ptr<Condition> const either(conditions->createCondition("or", sharedPool(), shippedFormation()));
  EXPECT_NE(dynamic_cast<NotCondition*>(negation.get()), nullptr);
  EXPECT_NE(dynamic_cast<AndCondition*>(both.get()), nullptr);
  EXPECT_NE(dynamic_cast<OrCondition*>(either.get()), nullptr);
}

// OtherCondition overrides only result(), so these calls reach the implementations in the base
// class. Parameters and sub-conditions are refused with an error line, while a target is accepted
// silently, even a null one.
TEST_F(FactoryTest, BaseConditionRefusesParametersAndSubConditions) {
  OtherCondition condition("plain", sharedPool(), shippedFormation());
  testing::internal::CaptureStderr();
  condition.setParameter("speed", "fast");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(7) function(setParameter) : Condition::setParameter() -> was soll denn das ?\n\n");
  // Held by a raw pointer because the refused call does not take ownership; the test deletes the
  // object itself after the call.
  OtherCondition* const sub = new OtherCondition("sub", sharedPool(), shippedFormation());
  testing::internal::CaptureStderr();
  condition.setSubCondition(sub);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(7) function(setSubCondition) : Condition::setSubCondition() -> was soll denn das ?\n\n");
  delete sub;
  testing::internal::CaptureStderr();
  condition.setTarget(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Calls execute through a BasicOption pointer, so the result shows that the call reaches the code
// in the plug-in. Nothing passed in here carries the value 42; it has to come from that code.
TEST_F(FactoryTest, PlugInOptionRunsThroughTheBase) {
  std::unique_ptr<BasicOption> option(
      BasicOptionFactory::instance()->createBasicOption("testOption", "goHome", sharedPool(), shippedFormation()));
  ASSERT_NE(option, nullptr);
  Situation const situation(0, 0, PLAY_ON);
  Neck neck(startedWorldModel(), shippedFormation(), sharedPool());
  Action const action = option->execute(situation, neck);
  EXPECT_EQ(action.type, TURN);
  EXPECT_EQ(action.cycle, 7);
  EXPECT_EQ(action.value1, 42.0);
  EXPECT_EQ(option->getTypeAsString(), "BASIC_OPTION");
}

}  // namespace
