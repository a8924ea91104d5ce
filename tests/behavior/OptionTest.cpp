/*
 * Tests the option tree: its initial values, accessors, condition checks, analyzer entries and the
 * order in which a deleted tree releases its parts. It also pins the vtable slots and the field
 * order of the classes that plug-ins share with the program. The test conditions and options
 * report what happens to them through process-wide logs, a flag and a count of live objects. SetUp
 * clears the logs and the flag, and a test clears a log again right before the step it wants to
 * observe. Options own the conditions and sub-options added to them, so the raw pointers from the
 * helper functions must be handed to an option or a smart pointer.
 */
#include "analyzer/AnalyzerPool.h"
#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Condition.h"
#include "behavior/ConditionFactory.h"
#include "behavior/Option.h"
#include "behavior/SequenceOption.h"
#include "tests/behavior/BehaviorTestSupport.h"
#include "tests/behavior/plugin/TestBehaviorPlugin.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The test conditions do not read the situation; any real one serves.
Situation const& anySituation() {
  // Built on first use and kept until the program ends, so the returned reference stays valid for
  // all tests.
  static Situation const situation(0, 0, PLAY_ON);
  return situation;
}

// One pool serves all tests. Being static, it outlives the options and conditions that are created
// with it inside the test bodies.
AnalyzerPool& sharedPool() {
  static AnalyzerPool pool;
  return pool;
}

// The result is an owning raw pointer. The tests pass it straight to an option or a parent
// condition, which deletes it later.
Condition* makeCondition(std::string const& type) {
  return ConditionFactory::instance()->createCondition(type, sharedPool(), shippedFormation());
}

// The caller owns the result until addSubOption() or a unique_ptr takes it.
testplugin::TestOption* makeOption(std::string const& name) {
  return new testplugin::TestOption(name, sharedPool(), shippedFormation(), false);
}

// The vtable slot of a virtual member function (Itanium C++ ABI: the pointer
// holds 1 + the byte offset of the slot).
template <typename MemberFunction>
long slotOf(MemberFunction function) {
  // The two machine words of a member-function pointer in this ABI. For slot 2 with 8-byte
  // pointers the byte offset is 16, so the first word holds 17 and (17 - 1) / 8 gives 2 again.
  struct Raw {
    std::ptrdiff_t pointer;
    std::ptrdiff_t adjustment;
  } raw;
  // Makes the build fail on a platform where a member-function pointer has another size, instead
  // of copying bytes that mean something else.
  static_assert(sizeof(MemberFunction) == sizeof(Raw), "unexpected member-function pointer layout");
  // Copying the bytes is needed because the language has no cast from a member-function pointer to
  // an integer.
  std::memcpy(&raw, &function, sizeof raw);
  // An even value is the plain address of a non-virtual function. The -1 matches no expected slot,
  // so a function that loses its virtual shows up as a failed row.
  if ((raw.pointer & 1) == 0) return -1;
  return static_cast<long>((raw.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

class OptionTest : public testing::Test {
protected:
  // The logs and the flag are shared by the whole process and would otherwise still hold entries
  // of earlier tests. The player number fixes the "player(7)" in the expected error lines.
  void SetUp() override {
    useTestPlayerNumber();
    testplugin::resultLog().clear();
    testplugin::destructionLog().clear();
    testplugin::testFlagValue() = false;
  }
};

// A plug-in calls these functions by slot number, so inserting or reordering virtual functions
// would make an already built plug-in call the wrong one. Slots 0 and 1 belong to the virtual
// destructor, which has two entries in this ABI, and so the first function is at 2. An override
// keeps the slot of its base, which is why the derived classes repeat 2 and 3.
TEST_F(OptionTest, VirtualSlotsOfTheExportedBases) {
  struct Row {
    char const* function;
    long slot;
    long expected;
  };
  Row const rows[] = {
      {"Option::getTypeAsString", slotOf(&Option::getTypeAsString), 2},
      {"Option::setParameter", slotOf(&Option::setParameter), 3},
      {"SequenceOption::getTypeAsString", slotOf(&SequenceOption::getTypeAsString), 2},
      {"SequenceOption::setParameter", slotOf(&SequenceOption::setParameter), 3},
      {"ChoiceOption::getTypeAsString", slotOf(&ChoiceOption::getTypeAsString), 2},
      {"ChoiceOption::setParameter", slotOf(&ChoiceOption::setParameter), 3},
      {"BasicOption::getTypeAsString", slotOf(&BasicOption::getTypeAsString), 2},
      {"BasicOption::setParameter", slotOf(&BasicOption::setParameter), 3},
      {"BasicOption::init", slotOf(&BasicOption::init), 4},
      {"BasicOption::getTarget", slotOf(&BasicOption::getTarget), 5},
      {"BasicOption::getPassedBall", slotOf(&BasicOption::getPassedBall), 6},
      {"BasicOption::execute", slotOf(&BasicOption::execute), 7},
      {"Condition::result", slotOf(&Condition::result), 2},
      {"Condition::setParameter", slotOf(&Condition::setParameter), 3},
      {"Condition::setTarget", slotOf(&Condition::setTarget), 4},
      {"Condition::setSubCondition", slotOf(&Condition::setSubCondition), 5},
  };
  for (Row const& row : rows) EXPECT_EQ(row.slot, row.expected) << row.function;
  // Options and conditions are deleted through base pointers, which needs a virtual destructor. It
  // also accounts for the two slots before the first function.
  EXPECT_TRUE(std::has_virtual_destructor<Option>::value);
  EXPECT_TRUE(std::has_virtual_destructor<Condition>::value);
}

// Plug-ins access these fields at offsets fixed when they were built, so moving a field would
// break them. A ChoiceOption is used because it has all the base fields plus its own subOptions at
// the end. The test checks the order, not the exact offsets or the gaps between fields.
TEST_F(OptionTest, FieldsAreDeclaredInTheirFixedOrder) {
  ChoiceOption option("o");
  std::vector<std::pair<char const*, void const*>> const fields = {
      {"name", &option.name},
      {"description", &option.description},
      {"state", &option.state},
      {"ttl", &option.ttl},
      {"executionCount", &option.executionCount},
      {"maxUtility", &option.maxUtility},
      {"activation", &option.activation},
      {"parent", &option.parent},
      {"evaluatePreConds", &option.evaluatePreConds},
      {"evaluateBreakConds", &option.evaluateBreakConds},
      {"controlMode", &option.controlMode},
      {"neckBehavior", &option.neckBehavior},
      {"neckAlignment", &option.neckAlignment},
      {"neckOverlapping", &option.neckOverlapping},
      {"neckPos", &option.neckPos},
      {"neckPlayer", &option.neckPlayer},
      {"neckTarget", &option.neckTarget},
      {"viewBehavior", &option.viewBehavior},
      {"sayBehavior", &option.sayBehavior},
      {"minUtility", &option.minUtility},
      {"utilityBonus", &option.utilityBonus},
      {"maxCoefficients", &option.maxCoefficients},
      {"preConditions", &option.preConditions},
      {"postConditions", &option.postConditions},
      {"breakConditions", &option.breakConditions},
      {"analyzers", &option.analyzers},
      {"analyzerCoefficients", &option.analyzerCoefficients},
      {"subOptions", &option.subOptions},
  };
  // Comparing neighbours is enough, because a rising address from each field to the next puts the
  // whole list in order.
  for (std::size_t i = 1; i < fields.size(); ++i) {
    EXPECT_LT(fields[i - 1].second, fields[i].second) << fields[i - 1].first << " before " << fields[i].first;
  }
}

TEST_F(OptionTest, ConstructorGivesTheInitialValuesAndMarkers) {
  // This option has no parent to delete it, so the smart pointer owns it.
  std::unique_ptr<testplugin::TestOption> option(makeOption("goHome"));
  EXPECT_EQ(option->name, "goHome");
  EXPECT_EQ(option->description, "");
  EXPECT_EQ(option->state, Option::SLEEPING);
  EXPECT_EQ(option->ttl, -1);
  EXPECT_EQ(option->executionCount, 0);
  EXPECT_EQ(option->maxUtility, 1.0);
  EXPECT_EQ(option->activation, 0.0);
  EXPECT_EQ(option->parent, nullptr);
  EXPECT_FALSE(option->evaluatePreConds);
  EXPECT_FALSE(option->evaluateBreakConds);
  EXPECT_EQ(option->controlMode, Option::RETAIN);
  // The markers are written as plain numbers here and below, so renumbering an enumeration fails
  // the test even if its names stay the same.
  EXPECT_EQ(option->neckBehavior, 13);
  EXPECT_EQ(option->neckAlignment, 5);
  EXPECT_EQ(option->neckOverlapping, UNDEF_DOUBLE);
  // An unset look-at position is the origin and not an undefined vector, so it cannot be told from
  // a real point by its value; neckBehavior has to be looked at as well.
  EXPECT_EQ(option->neckPos.x, 0.0);
  EXPECT_EQ(option->neckPos.y, 0.0);
  EXPECT_EQ(option->neckPlayer, 23);
  EXPECT_EQ(option->neckTarget, VectorTargetId::UNKNOWN);
  EXPECT_EQ(option->viewBehavior, 6);
  EXPECT_EQ(option->sayBehavior, 9);
  EXPECT_EQ(option->minUtility, UNDEF_DOUBLE);
  EXPECT_EQ(option->utilityBonus, UNDEF_DOUBLE);
  EXPECT_FALSE(option->maxCoefficients);
  EXPECT_TRUE(option->preConditions.empty());
  EXPECT_TRUE(option->postConditions.empty());
  EXPECT_TRUE(option->breakConditions.empty());
  EXPECT_TRUE(option->analyzers.empty());
  EXPECT_TRUE(option->analyzerCoefficients.empty());

  EXPECT_EQ(option->getTypeAsString(), "BASIC_OPTION");
  EXPECT_EQ(ChoiceOption("c").getTypeAsString(), "CHOICE_OPTION");
  EXPECT_EQ(SequenceOption("s").getTypeAsString(), "SEQUENCE_OPTION");
  EXPECT_TRUE(ChoiceOption("c").subOptions.empty());
  EXPECT_EQ(option->getTarget(), nullptr);
  EXPECT_EQ(option->getPassedBall(), nullptr);
}

// Each setter's value is read back from the field and through the getter. A setter and getter that
// agree on the wrong field would pass a plain round trip but fail the direct look at the field.
TEST_F(OptionTest, AccessorPairsReadAndWriteTheirFields) {
  SequenceOption option("s");
  option.setNeckBehavior(Neck::TO_BALL);
  option.setNeckAlignment(Neck::OSCILLATE);
  option.setNeckOverlapping(12.5);
  option.setNeckPos(Vector(3.0, -4.0));
  option.setNeckPlayer(static_cast<PLAYER_ID>(14));
  option.setNeckTarget(VectorTargetId::HOME_POSITION);
  option.setViewBehavior(Neck::WIDE);
  option.setSayBehavior(TeamCommunicator::PASS);
  option.setMinUtility(0.3);
  option.setUtilityBonus(0.07);

  EXPECT_EQ(option.neckBehavior, Neck::TO_BALL);
  EXPECT_EQ(option.getNeckBehavior(), Neck::TO_BALL);
  EXPECT_EQ(option.neckAlignment, Neck::OSCILLATE);
  EXPECT_EQ(option.getNeckAlignment(), Neck::OSCILLATE);
  EXPECT_EQ(option.neckOverlapping, 12.5);
  EXPECT_EQ(option.getNeckOverlapping(), 12.5);
  EXPECT_EQ(option.neckPos.x, 3.0);
  EXPECT_EQ(option.getNeckPos().y, -4.0);
  EXPECT_EQ(option.neckPlayer, 14);
  EXPECT_EQ(option.getNeckPlayer(), 14);
  EXPECT_EQ(option.neckTarget, VectorTargetId::HOME_POSITION);
  EXPECT_EQ(option.getNeckTarget(), VectorTargetId::HOME_POSITION);
  EXPECT_EQ(option.viewBehavior, Neck::WIDE);
  EXPECT_EQ(option.getViewBehavior(), Neck::WIDE);
  EXPECT_EQ(option.sayBehavior, TeamCommunicator::PASS);
  EXPECT_EQ(option.getSayBehavior(), TeamCommunicator::PASS);
  EXPECT_EQ(option.minUtility, 0.3);
  EXPECT_EQ(option.getMinUtility(), 0.3);
  EXPECT_EQ(option.utilityBonus, 0.07);
  EXPECT_EQ(option.getUtilityBonus(), 0.07);
}

TEST_F(OptionTest, OptionStateMapHoldsTheSevenStates) {
  std::map<std::string, Option::OptionStateEnum> const expected = {
      {"UNDEFINED_STATE", Option::UNDEFINED_STATE}, {"SLEEPING", Option::SLEEPING},
      {"ACTIVE", Option::ACTIVE},                   {"INTENDED", Option::INTENDED},
      {"DESIRED", Option::DESIRED},                 {"EXECUTED", Option::EXECUTED},
      {"ABORTED", Option::ABORTED}};
  // Comparing whole maps catches a missing, an additional and a wrongly mapped name alike.
  EXPECT_EQ(Option::theOptionStateMap, expected);
  // The numbers of the first and last state are pinned as well: seven states from 0 to 6.
  EXPECT_EQ(Option::UNDEFINED_STATE, 0);
  EXPECT_EQ(Option::ABORTED, 6);
}

// Each row: the conditions of one list (by type), the three checks, and the
// conditions that were asked, in order.
TEST_F(OptionTest, ConditionChecksWalkTheirListsInOrder) {
  // Pre- and postconditions must all hold, and the walk stops at the first false one. For break
  // conditions one is enough, and the walk stops at the first true one.
  struct Row {
    std::vector<std::string> types;
    bool pre;
    bool breakResult;
    bool post;
    std::vector<std::string> askedByPre;
    std::vector<std::string> askedByBreak;
  };
  // With no conditions the precondition check passes, while the break and postcondition checks do
  // not. For testFalse, testTrue the pre check asks the first and gives false; the break check
  // asks both and gives true.
  Row const rows[] = {
      {{}, true, false, false, {}, {}},
      {{"testTrue"}, true, true, true, {"testTrue"}, {"testTrue"}},
      {{"testFalse", "testTrue"}, false, true, false, {"testFalse"}, {"testFalse", "testTrue"}},
      {{"testTrue", "testFalse"}, false, true, false, {"testTrue", "testFalse"}, {"testTrue"}},
      {{"testFalse", "testFalse"}, false, false, false, {"testFalse"}, {"testFalse", "testFalse"}},
      {{"testTrue", "testTrue"}, true, true, true, {"testTrue", "testTrue"}, {"testTrue"}},
  };
  for (Row const& row : rows) {
    std::string label;
    for (std::string const& type : row.types) label += type + " ";
    SCOPED_TRACE(label);
    ChoiceOption option("o");
    for (std::string const& type : row.types) {
      // Each list gets a condition object of its own, because the option deletes what its lists
      // hold and a shared object would be deleted more than once.
      option.addPreCond(makeCondition(type));
      option.addPostCond(makeCondition(type));
      option.addBreakCond(makeCondition(type));
    }
    // Cleared before each of the three checks, so the log shows the conditions asked by that check
    // alone.
    testplugin::resultLog().clear();
    EXPECT_EQ(option.checkPreCond(anySituation()), row.pre);
    EXPECT_EQ(testplugin::resultLog(), row.askedByPre);
    testplugin::resultLog().clear();
    EXPECT_EQ(option.checkBreakCond(anySituation()), row.breakResult);
    EXPECT_EQ(testplugin::resultLog(), row.askedByBreak);
    testplugin::resultLog().clear();
    EXPECT_EQ(option.checkPostCond(anySituation()), row.post);
    // The post check walks like the pre check, so the same list of asked conditions applies; the
    // two differ just in the result for an empty list.
    EXPECT_EQ(testplugin::resultLog(), row.askedByPre);
  }
}

// The same option is asked before and after the flag changes, which shows that a check asks its
// conditions anew and does not keep an earlier result.
TEST_F(OptionTest, ChecksFollowAConditionThatChanges) {
  ChoiceOption option("o");
  option.addPreCond(makeCondition("testFlag"));
  option.addPostCond(makeCondition("testFlag"));
  EXPECT_FALSE(option.checkPreCond(anySituation()));
  EXPECT_FALSE(option.checkPostCond(anySituation()));
  testplugin::testFlagValue() = true;
  EXPECT_TRUE(option.checkPreCond(anySituation()));
  EXPECT_TRUE(option.checkPostCond(anySituation()));
}

TEST_F(OptionTest, AddAnalyzerTranslatesNamesAndPasses) {
  struct Row {
    char const* analyzer;
    char const* pass;
    AnalyzerId::AnalyzerIdEnum id;
    int expectedPass;
    char const* errorLine;
  };
  // DELIBERATOR is 1, EXECUTOR is 2 and BOTH is their sum, 3. Pass names are case-sensitive:
  // "both" is reported and gives 0. An unknown analyzer name is reported and becomes ASSIST.
  Row const rows[] = {
      {"INTERCEPT", "DELIBERATOR", AnalyzerId::INTERCEPT, 1, ""},
      {"MARK", "EXECUTOR", AnalyzerId::MARK, 2, ""},
      {"ASSIST", "BOTH", AnalyzerId::ASSIST, 3, ""},
      {"DRIBBLE", "both", AnalyzerId::DRIBBLE, 0, "EE: player(7) function(getPassIdEnum) : both is not a PassIdEnum\n"},
      {"DRIBBLE", "", AnalyzerId::DRIBBLE, 0, "EE: player(7) function(getPassIdEnum) :  is not a PassIdEnum\n"},
      {"NoSuchAnalyzer", "BOTH", AnalyzerId::ASSIST, 3,
       "EE: player(7) function(getEnumFromString) : NoSuchAnalyzer has no corresponding type in theAnalyzerIdMap\n"},
  };
  ChoiceOption option("o");
  for (Row const& row : rows) {
    SCOPED_TRACE(std::string(row.analyzer) + "/" + row.pass);
    testing::internal::CaptureStderr();
    option.addAnalyzer(row.analyzer, row.pass);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.errorLine);
    EXPECT_EQ(option.analyzers.back().id, row.id);
    EXPECT_EQ(static_cast<int>(option.analyzers.back().pass), row.expectedPass);
  }
  // One option collects all rows, so this count shows that an entry is added even when a name was
  // not recognised.
  EXPECT_EQ(option.analyzers.size(), std::size(rows));

  // A coefficient keeps its symbol as text and is not looked up here, so the order of insertion
  // and the sign of the value come back unchanged.
  option.addAnalyzerCoefficient("FixedUtility", 0.5);
  option.addAnalyzerCoefficient("AssistUtility", -2.0);
  ASSERT_EQ(option.analyzerCoefficients.size(), 2u);
  EXPECT_EQ(option.analyzerCoefficients.front().symbol, "FixedUtility");
  EXPECT_EQ(option.analyzerCoefficients.front().coefficient, 0.5);
  EXPECT_EQ(option.analyzerCoefficients.back().symbol, "AssistUtility");
  EXPECT_EQ(option.analyzerCoefficients.back().coefficient, -2.0);
}

// Calling through an Option pointer checks that each class supplies its own override. The
// parameter's name does not appear in the line, and the text has no player prefix because it is
// not in the log's format.
TEST_F(OptionTest, InnerOptionsReportParametersAndIgnoreThem) {
  struct Row {
    Option* option;
    char const* line;
  };
  ChoiceOption choice("c");
  SequenceOption sequence("s");
  Row const rows[] = {{&choice, "ChoiceOption::setParameter(...) is not implemented!\n"},
                      {&sequence, "SequenceOption::setParameter(...) is not implemented!\n"}};
  for (Row const& row : rows) {
    testing::internal::CaptureStderr();
    row.option->setParameter("speed", "fast");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.line);
  }
}

TEST_F(OptionTest, DeletingAChoiceDeletesChildrenThenItsOwnConditions) {
  // The live count is not reset by SetUp, so the test works with the difference from this starting
  // value.
  int const before = testplugin::liveObjects();
  ChoiceOption* choice = new ChoiceOption("choice");
  choice->addPreCond(makeCondition("testTrue"));
  SequenceOption* sequence = new SequenceOption("sequence");
  testplugin::TestOption* first = makeOption("first");
  // The break condition is added before the others although it is expected to go last. This
  // separates the order of the lists from the order in which the conditions were added.
  first->addBreakCond(makeCondition("testFalse"));
  first->addPreCond(makeCondition("testFlag"));
  first->addPostCond(makeCondition("testTrue"));
  // The conditions plug-in's "not"; its sub-condition's name marks when it goes.
  Condition* notCondition = makeCondition("not");
  // The "not" condition takes over its sub-condition and deletes it when it is deleted itself.
  notCondition->setSubCondition(new testplugin::TestCondition("notChild", sharedPool(), shippedFormation()));
  first->addPreCond(notCondition);
  sequence->addSubOption(first);
  sequence->addSubOption(makeOption("second"));
  choice->addSubOption(sequence);
  choice->addSubOption(makeOption("third"));
  // The eight are the three test options, the four test conditions made by type and notChild. The
  // choice, the sequence and the "not" condition are not of the test plug-in's types and are not
  // counted.
  EXPECT_EQ(testplugin::liveObjects(), before + 8);

  // This releases the whole tree, so the pointers sequence, first and notCondition must not be
  // used afterwards.
  delete choice;
  EXPECT_EQ(testplugin::liveObjects(), before);
  // A derived destructor runs before its base's, so ~first comes ahead of its conditions, which go
  // as pre, post and then break. The sequence is finished with ~second before ~third follows, and
  // the last entry is the choice's own precondition.
  std::vector<std::string> const expected = {"~first", "~testFlag", "~notChild", "~testTrue",
                                             "~testFalse", "~second", "~third",   "~testTrue"};
  EXPECT_EQ(testplugin::destructionLog(), expected);
}

}  // namespace
