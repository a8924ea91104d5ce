// The option tree as text: one line per option, indented by depth.
#include "behavior/OptionTreeDump.h"
#include "tests/behavior/ZelBehaviorTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

// Checks the text that printOptionTree writes to standard output for a tree and the single line
// that the stream operator gives for one option. Each test builds its tree from dump.xml; the
// printing tests set conf->printOptionTree themselves and read the output through printed(). SetUp
// saves that setting after the base set-up and TearDown puts it back before the base tear-down, so
// a test's choice does not carry over.
class OptionTreeDumpTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedSetting = conf->printOptionTree;
  }
  void TearDown() override {
    conf->printOptionTree = savedSetting;
    EngineTest::TearDown();
  }

  std::string printed(ZelBehavior& behavior, Option* option, int depth) {
    testing::internal::CaptureStdout();
    behavior.printOptionTree(option, depth);
    return testing::internal::GetCapturedStdout();
  }

  bool savedSetting = false;
};

TEST_F(OptionTreeDumpTest, PrintsOneIndentedLinePerOption) {
  std::unique_ptr<ZelBehavior> behavior = build("dump.xml");
  ASSERT_TRUE(behavior);
  conf->printOptionTree = true;
  std::string const rootLine =
      "  CHOICE_OPTION root ()  |  State: ACTIVE  |  MaxUtility = 1  |  Activation = 1  |  ParentOption :  - \n";
  // Kept without indentation, unlike rootLine, so that the same text serves for several depths
  // below.
  std::string const goToLine =
      "BASIC_OPTION goTo ()  |  State: SLEEPING  |  MaxUtility = 1  |  Activation = 0  |  ParentOption : attack\n";
  // Indentation is two spaces for each level plus two: depth 0 gives 2, depth 1 gives 4 and depth
  // 2, where goTo stands, gives 6.
  EXPECT_EQ(printed(*behavior, behavior->rootOption, 0),
            rootLine +
                "    CHOICE_OPTION attack ()  |  State: SLEEPING  |  MaxUtility = 1  |  Activation = 0  |  "
                "ParentOption : root\n" +
                "      " + goToLine +
                "    SEQUENCE_OPTION later (step by step)  |  State: SLEEPING  |  MaxUtility = 0.05  |  Activation = 0"
                "  |  ParentOption : root\n" +
                "      BASIC_OPTION wait ()  |  State: SLEEPING  |  MaxUtility = 1  |  Activation = 0  |  "
                "ParentOption : later\n");
  Option* const goTo = find(*behavior, "goTo");
  // The depth passed in decides the indentation, not the place in the tree: goTo has 6 spaces when
  // printed from the root, but 4 here.
  EXPECT_EQ(printed(*behavior, goTo, 1), "    " + goToLine);
  // A negative depth gets no indentation; a null option prints nothing.
  EXPECT_EQ(printed(*behavior, goTo, -3), goToLine);
  EXPECT_EQ(printed(*behavior, nullptr, 0), "");
}

TEST_F(OptionTreeDumpTest, PrintsNothingWithTheSettingOff) {
  std::unique_ptr<ZelBehavior> behavior = build("dump.xml");
  ASSERT_TRUE(behavior);
  conf->printOptionTree = false;
  EXPECT_EQ(printed(*behavior, behavior->rootOption, 0), "");
  EXPECT_EQ(printed(*behavior, find(*behavior, "attack"), 1), "");
}

TEST_F(OptionTreeDumpTest, LineOfOneOptionUsesTheStreamsFormatting) {
  std::unique_ptr<ZelBehavior> behavior = build("dump.xml");
  ASSERT_TRUE(behavior);
  Option* const later = find(*behavior, "later");
  // More digits than a stream's default precision of 6 shows, so the default line rounds to
  // 0.123457 and the one with precision 9 shows them all.
  later->activation = 0.123456789;
  std::ostringstream line;
  line << *later;
  EXPECT_EQ(line.str(),
            "SEQUENCE_OPTION later (step by step)  |  State: SLEEPING  |  MaxUtility = 0.05  |  Activation = 0.123457"
            "  |  ParentOption : root");
  std::ostringstream precise;
  precise.precision(9);
  precise << *later;
  EXPECT_NE(precise.str().find("Activation = 0.123456789  |"), std::string::npos) << precise.str();

  // The state map has no entry for 9, so the lookup reports on stderr and the line carries a
  // fallback text in place of the state's name.
  later->state = static_cast<Option::OptionStateEnum>(9);
  std::ostringstream unknown;
  std::string const err = stderrOf([&] { unknown << *later; });
  EXPECT_EQ(err, errorLine("getStringFromEnum", "type 9 in theOptionStateMap not found"));
  EXPECT_NE(unknown.str().find("State: not a known enum  |"), std::string::npos) << unknown.str();
}
