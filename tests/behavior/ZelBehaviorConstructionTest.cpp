// Construction, inheritance of unset option attributes, updateBehavior and tear-down.
#include "tests/behavior/ZelBehaviorTestSupport.h"

#include "tests/behavior/plugin/TestBehaviorPlugin.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;

namespace {

// Checks how an engine is built from a behaviour file, how unset option attributes are filled from
// the ancestors, what updateBehavior replaces or keeps, and what is freed at the end and in which
// order. number() and attribute() turn the getters' results into text, so that one table can hold
// rows for attributes of different types. Tests that need a special tree edit the loaded one or
// install their own, and reported errors are compared with the exact stderr text.
std::string number(double value) {
  // The unset marker gets a word of its own, so that a row can expect a value that no ancestor
  // sets, as for the overlap of sibling.
  if (value == UNDEF_DOUBLE) return "UNDEF";
  std::ostringstream text;
  // Default stream formatting shapes the expected texts: 4.0 becomes "4" and 0.00002 becomes
  // "2e-05".
  text << value;
  return text.str();
}

// The attribute of an option as text, by the names of the inheritance table.
std::string attribute(Option* option, std::string const& name) {
  if (name == "min") return number(option->getMinUtility());
  if (name == "bonus") return number(option->getUtilityBonus());
  if (name == "neck") return std::to_string(option->getNeckBehavior());
  if (name == "pos") return number(option->getNeckPos().x) + "," + number(option->getNeckPos().y);
  if (name == "player") return std::to_string(option->getNeckPlayer());
  if (name == "target") return std::to_string(option->getNeckTarget());
  if (name == "align") return std::to_string(option->getNeckAlignment());
  if (name == "overlap") return number(option->getNeckOverlapping());
  if (name == "view") return std::to_string(option->getViewBehavior());
  if (name == "say") return std::to_string(option->getSayBehavior());
  // A misspelt attribute in a row fails the test here by name. The failure is not fatal, so the
  // function still has to return something.
  ADD_FAILURE() << "unknown attribute " << name;
  return "";
}

struct AttributeRow {
  char const* option;
  char const* attribute;
  // An owning string, because some expected values are computed, such as BALL_TARGET.
  std::string expected;
};

// Taken from the enumerator, so the row stays right if the enumeration is renumbered.
std::string const BALL_TARGET = std::to_string(VectorTargetId::BALL);

}  // namespace

using ZelBehaviorConstructionTest = EngineTest;

TEST_F(ZelBehaviorConstructionTest, UnsetAttributesInheritFromTheNearestAncestorThatSetsThem) {
  std::unique_ptr<ZelBehavior> behavior = build("inherit.xml");
  ASSERT_TRUE(behavior);
  EXPECT_EQ(buildErr, "");
  // Each row names an option, an attribute and the value expected after construction. For example,
  // root has 0.1 and slow 0.3 as minimum; slowGrandchild shows 0.3, the nearer value, while
  // sibling shows the root's 0.1.
  AttributeRow const rows[] = {
      // minimal activation and activation bonus
      {"root", "min", "0.1"},
      {"slow", "min", "0.3"},
      {"slowChild", "min", "0.3"},
      {"slowGrandchild", "min", "0.3"},
      {"slowLeaf", "min", "0.3"},
      {"sibling", "min", "0.1"},
      {"looker", "min", "0.1"},
      {"root", "bonus", "0.05"},
      {"slowGrandchild", "bonus", "0.05"},
      {"slowLeaf", "bonus", "0.2"},
      {"watcherLeaf", "bonus", "0.05"},
      // neck behaviour: TO_BALL reaches every descendant that sets none
      {"looker", "neck", "5"},
      {"lookerLeaf", "neck", "5"},
      {"lookerInner", "neck", "5"},
      {"lookerDeep", "neck", "5"},
      {"ownNeck", "neck", "8"},
      {"root", "neck", "13"},
      {"sibling", "neck", "13"},
      {"slowGrandchild", "neck", "13"},
      // neck position: within 0.00001 of (0, 0) counts as unset
      {"positioned", "pos", "4,-2"},
      {"tinyPos", "pos", "4,-2"},
      {"ownPos", "pos", "2e-05,0"},
      {"tinyPos", "neck", "4"},
      {"sibling", "pos", "0,0"},
      // neck player, target, alignment, overlap, view, say
      {"watcher", "player", "14"},
      {"watcherLeaf", "player", "14"},
      {"sibling", "player", "23"},
      {"watcherLeaf", "target", BALL_TARGET},
      {"sibling", "target", "0"},
      {"watcherLeaf", "align", "3"},
      {"sibling", "align", "5"},
      {"watcherLeaf", "overlap", "15"},
      {"sibling", "overlap", "UNDEF"},
      {"watcherLeaf", "view", "2"},
      {"sibling", "view", "6"},
      {"watcherLeaf", "say", "8"},
      {"watcher", "say", "9"},
      {"sibling", "say", "9"},
  };
  for (AttributeRow const& row : rows) {
    SCOPED_TRACE(std::string(row.option) + " " + row.attribute);
    Option* const option = find(*behavior, row.option);
    // Fatal, because the next line calls a getter through this pointer.
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(attribute(option, row.attribute), row.expected);
  }
}

TEST_F(ZelBehaviorConstructionTest, EngineStartsWithItsTableValues) {
  std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
  ASSERT_TRUE(behavior);
  EXPECT_EQ(behavior->behaviorName, "minimal");
  EXPECT_EQ(behavior->rootOption->state, Option::ACTIVE);
  EXPECT_EQ(behavior->rootOption->activation, 1.0);
  EXPECT_FALSE(behavior->replan);
  EXPECT_EQ(behavior->neckBehavior, Neck::AUTO);
  EXPECT_EQ(behavior->neckAlignment, Neck::CENTER);
  EXPECT_EQ(behavior->viewBehavior, Neck::AUTO_WIDTH);
  EXPECT_EQ(behavior->neckPlayer, kMe);
  EXPECT_EQ(static_cast<int>(behavior->sayType), 9);
  EXPECT_EQ(behavior->attentionIndex, 0u);
  EXPECT_EQ(behavior->lastAttentionId, UNDEF_PLAYER);
  EXPECT_EQ(behavior->lastExecutedOption, nullptr);
  EXPECT_EQ(behavior->timer, nullptr);
  EXPECT_EQ(ZelBehavior::ROOT_OPTION_NAME, "Lord Of The Options");
  // Value-initialised iterators of one type compare equal. Comparing one with an iterator into a
  // real list is not allowed, so this constant can be tested only against another such iterator.
  EXPECT_TRUE(ZelBehavior::PlayerNullConstIterator == std::list<Player>::const_iterator());
  TimerRig rig(*behavior, *model);
  behavior->setTimerPtr(&rig.timer());
  EXPECT_EQ(behavior->timer, &rig.timer());
  // rig was declared after behavior and is destroyed first, so the engine must let go of the timer
  // before the scope ends.
  behavior->setTimerPtr(nullptr);
}

TEST_F(ZelBehaviorConstructionTest, UpdateBehaviorReplacesTheTreeAndStartsOver) {
  std::unique_ptr<ZelBehavior> behavior = build("analyzers.xml");
  ASSERT_TRUE(behavior);
  // Remembered because the counters run on over an update and do not start again at zero.
  unsigned int const optionsBefore = behavior->optionCount;
  unsigned int const basicsBefore = behavior->basicOptionCount;
  ASSERT_NE(behavior->analyzerManager.theAssistAnalyzer, nullptr);
  AnalyzerTemplate* const viewData = behavior->analyzerManager.theViewDataAnalyzer;
  ASSERT_NE(viewData, nullptr);
  EXPECT_EQ(behavior->analyzerManager.theMarkAnalyzer, nullptr);
  // The plugin's log is shared, so it is emptied to hold just the initialisations of the following
  // cycle.
  testplugin::initLog().clear();
  testing::internal::CaptureStderr();
  // Deliberation has to come first, since it marks the options from which the executor then picks
  // one. Running a full cycle sets lastExecutedOption, which the update below must reset.
  behavior->callDeliberator(ZelBehavior::CONTINUE_DELIBERATION);
  EXPECT_EQ(behavior->callExecutor().type, TURN);
  testing::internal::GetCapturedStderr();
  ASSERT_NE(behavior->lastExecutedOption, nullptr);
  EXPECT_EQ(behavior->lastExecutedOption->name, "kick");
  EXPECT_EQ(testplugin::initLog(), std::vector<std::string>{"kick"});

  std::string const second = stage("update.xml");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  behavior->updateBehavior(second, behaviorDir->path(), false, true, false);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  ASSERT_NE(behavior->rootOption, nullptr);
  EXPECT_EQ(behavior->rootOption->name, "newRoot");
  // The pointer led into the replaced tree and would dangle if it were kept.
  EXPECT_EQ(behavior->lastExecutedOption, nullptr);
  // Makes the next deliberation a restart; that call clears the flag again, as checked below.
  EXPECT_TRUE(behavior->replan);
  // The new file adds three options, one of them basic, to the earlier totals.
  EXPECT_EQ(behavior->optionCount, optionsBefore + 3);
  EXPECT_EQ(behavior->basicOptionCount, basicsBefore + 1);
  // The analyzers of the first file stay; the new file adds its own.
  EXPECT_EQ(behavior->analyzerManager.theViewDataAnalyzer, viewData);
  EXPECT_NE(behavior->analyzerManager.theAssistAnalyzer, nullptr);
  EXPECT_NE(behavior->analyzerManager.theMarkAnalyzer, nullptr);
  // The neck target is not inherited after an update; the other attributes are.
  EXPECT_EQ(find(*behavior, "targeting")->getNeckTarget(), VectorTargetId::BALL);
  EXPECT_EQ(find(*behavior, "untargeted")->getNeckTarget(), VectorTargetId::UNKNOWN);
  EXPECT_EQ(find(*behavior, "untargeted")->getMinUtility(), 0.1);
  EXPECT_EQ(find(*behavior, "untargeted")->getNeckBehavior(), Neck::NO_NECK_BEHAVIOR);
  EXPECT_EQ(find(*behavior, "untargeted")->getNeckPlayer(), UNKNOWN_TEAMMATE);

  testplugin::initLog().clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(behavior->callDeliberator(ZelBehavior::CONTINUE_DELIBERATION), 0);
  EXPECT_FALSE(behavior->replan);
  EXPECT_EQ(behavior->callExecutor().type, TURN);
  testing::internal::GetCapturedStderr();
  ASSERT_NE(behavior->lastExecutedOption, nullptr);
  EXPECT_EQ(behavior->lastExecutedOption->name, "untargeted");
  // Just the new tree's option is initialised; nothing of the first tree, such as kick, shows up
  // any more.
  EXPECT_EQ(testplugin::initLog(), std::vector<std::string>{"untargeted"});
}

TEST_F(ZelBehaviorConstructionTest, NullRootReportsEveryPass) {
  std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
  ASSERT_TRUE(behavior);
  // The tree is freed here because the engine cannot reach it once the pointer is null; the null
  // in turn keeps the engine from freeing it a second time.
  delete behavior->rootOption;
  behavior->rootOption = nullptr;
  std::string const line =
      "EE: player(7) function(propagateBehaviorAttribute) : call ZelBehavior::propagateBehaviorAttribute(NULL) "
      "!!!\n\n";
  std::string tenLines;
  for (int pass = 0; pass < 10; ++pass) tenLines += line;
  // One pass runs for each of the ten inherited attributes, the same ten that attribute() knows,
  // and each pass reports the null root once.
  EXPECT_EQ(stderrOf([&] { behavior->propagateAllAttributes(true); }), tenLines);
  // With false one pass is left out, so nine lines remain. All lines are equal, so cutting off the
  // first gives the expected text.
  EXPECT_EQ(stderrOf([&] { behavior->propagateAllAttributes(false); }), tenLines.substr(line.size()));
}

TEST_F(ZelBehaviorConstructionTest, UnknownOptionKindStopsThePassThere) {
  std::unique_ptr<ZelBehavior> behavior =
      withTree(choice("root", Option::ACTIVE, {new StrangeOption("odd"), basic("b")}));
  ASSERT_TRUE(behavior);
  Option* const odd = find(*behavior, "odd");
  // Made unset on purpose: an option with a value of its own would keep it and show nothing about
  // inheritance.
  odd->setMinUtility(UNDEF_DOUBLE);
  find(*behavior, "root")->setMinUtility(0.4);
  std::string const err = stderrOf([&] {
    // The 0.1 is the value handed to the root and UNDEF_DOUBLE the mark of an unset one. The root
    // has 0.4 of its own, so 0.4 is what reaches odd.
    behavior->propagateBehaviorAttribute<double>(behavior->rootOption, 0.1, UNDEF_DOUBLE, &Option::getMinUtility,
                                                 &Option::setMinUtility);
  });
  // The message names the behaviour, not the option; the hand-built tree sits in the engine made
  // from minimal.xml.
  EXPECT_EQ(err, errorLine("propagateBehaviorAttribute", "Found an unknown OptionType in Behavior minimal\n"));
  // The odd option itself still takes the value; its siblings too.
  EXPECT_EQ(odd->getMinUtility(), 0.4);
  EXPECT_EQ(find(*behavior, "b")->getMinUtility(), 0.1);
}

TEST_F(ZelBehaviorConstructionTest, TearDownFreesTheTreeBeforeTheAnalyzers) {
  std::unique_ptr<ZelBehavior> behavior = build("analyzers.xml");
  ASSERT_TRUE(behavior);
  installTree(*behavior,
              choice("root", Option::ACTIVE, {basic("first"), sequence("seq", Option::SLEEPING, {basic("second")})}));
  recordViewData(*behavior);
  recordAssist(*behavior);
  // Emptied after all the preparations, so that the list holds just what the destruction below
  // records.
  events().clear();
  testing::internal::CaptureStdout();
  behavior.reset();
  std::string const out = testing::internal::GetCapturedStdout();
  // Options go in tree order, a sequence's steps included, and the analyzers follow once the whole
  // tree is gone.
  EXPECT_EQ(events(), (std::vector<std::string>{"~first", "~second", "~ASSIST", "~VIEW_DATA"}));
  std::size_t const assist = out.find("Summary for Analyzer ASSIST");
  std::size_t const view = out.find("Summary for Analyzer VIEW_DATA");
  // Both positions must be real before they are compared: npos is the largest value, so an absent
  // VIEW_DATA summary would otherwise satisfy the less-than check.
  ASSERT_NE(assist, std::string::npos) << out;
  ASSERT_NE(view, std::string::npos) << out;
  EXPECT_LT(assist, view);
}

TEST_F(ZelBehaviorConstructionTest, FileTreeIsFreedWithTheEngine) {
  int const liveBefore = testplugin::liveObjects();
  std::unique_ptr<ZelBehavior> behavior = build("inherit.xml");
  ASSERT_TRUE(behavior);
  // Counted against the number at the start, so objects that were alive before this test do not
  // matter.
  EXPECT_EQ(testplugin::liveObjects(), liveBefore + 9);
  testplugin::destructionLog().clear();
  testing::internal::CaptureStdout();
  behavior.reset();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testplugin::liveObjects(), liveBefore);
  // Nine destructions together with the restored live count show that each of the nine objects was
  // freed once.
  EXPECT_EQ(testplugin::destructionLog().size(), 9u);
}

using ZelBehaviorConstructionDeathTest = ZelBehaviorConstructionTest;

// googletest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this second name.
TEST_F(ZelBehaviorConstructionDeathTest, UncreatableBasicOptionEndsTheProcessBeforeInheritance) {
  std::string const name = stage("unknown-basic.xml");
  // The block runs in a child process, so its exit leaves the test run alive. The constructor
  // itself has to exit with code 1 and write the text to stderr; if it returned, the child would
  // reach the end of the block and the check would fail.
  EXPECT_EXIT(
      {
        ZelBehavior behavior(name, behaviorDir->path(), *formation, *model, false, true, false);
        behavior.propagateAllAttributes(true);
      },
      testing::ExitedWithCode(1), "ghost konnte nicht erstellt werden");
}
