/*
 * Runs whole behaviour files through parsing, deliberation and execution, and watches what this
 * does to the record of the passed ball in the world model. The fixture lays out a temporary
 * directory with the repository's schema, and a test adds an XML behaviour under it before
 * constructing ZelBehavior. Deliberation comes first and the executor then carries out the chosen
 * option. The last test covers a behaviour that cannot be built, which ends the process, so it
 * constructs the object in a death test.
 */
#include "behavior/ZelBehavior.h"
#include "support/TempDir.h"
#include "tests/actlets/ActletTestSupport.h"
#include "worldmodel/Skill.h"

#include <fstream>
#include <sstream>

namespace {

// Binary mode copies the bytes unchanged. A file that cannot be opened gives an empty string, not
// an error here.
std::string repoFile(std::string const& relative) {
  std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A behaviour whose root choice holds the given options.
std::string behaviorFile(std::string const& options) {
  // The schema path is relative to behavior/pp, where the tests write this text, so two steps up
  // lead to the schema directory beside behavior.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<zel-behavior name=\"actlets\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"../../schema/zel-behavior.xsd\">\n"
         "  <root-option>\n"
         "    <choice-option name=\"play\">\n" +
         options +
         "    </choice-option>\n"
         "  </root-option>\n"
         "</zel-behavior>\n";
}

std::string const PASS_OPTION =
    "      <basic-option name=\"pass\" type=\"kick\">\n"
    "        <parameter name=\"targetID\" value=\"FIXED\"/>\n"
    "        <parameter name=\"x\" value=\"52.5\"/>\n"
    "        <parameter name=\"y\" value=\"0\"/>\n"
    "        <analyzer-coefficient name=\"FixedUtility\" value=\"1.0\"/>\n"
    "        <neck-control behavior=\"TO_BALL\"/>\n"
    "      </basic-option>\n";

class EngineTest : public ActletTest {
protected:
  // The schema has to be on disk before a behaviour is read, as the generated XML refers to it.
  EngineTest() { dir.write("schema/zel-behavior.xsd", repoFile("data/schema/zel-behavior.xsd")); }

  // Reads the behaviour (preprocessed already) for the fixture's world model.
  std::unique_ptr<ZelBehavior> read(std::string const& options) {
    // The constructor below gets "field.xml" and the behavior directory, while the text lies in
    // pp/ with the suffix .pp.
    dir.write("behavior/pp/field.xml.pp", behaviorFile(options));
    std::unique_ptr<ZelBehavior> behavior;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A thrown text becomes a test failure and leaves the pointer null. Control still reaches the
    // lines that end both captures, and callers must check for null before using the result.
    try {
      behavior.reset(new ZelBehavior("field.xml", dir.path() + "/behavior", formation, worldModel, false, true, true));
    } catch (char const* text) {
      ADD_FAILURE() << text;
    }
    testing::internal::GetCapturedStdout();
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    return behavior;
  }

  TempDir dir;
};

TEST_F(EngineTest, ExecutedKickLeavesItsBallInThePassRecord) {
  std::unique_ptr<ZelBehavior> behavior = read(PASS_OPTION);
  ASSERT_NE(behavior, nullptr);
  Situation const s = situation(Vector(-10.0, 0.0), 0.0, Vector(-9.5, 0.0));
  showToNeck(s);
  // Starting undefined shows that the position found later was written by the execution.
  EXPECT_FALSE(worldModel.passedBall.pos.isDefined());

  behavior->callDeliberator(ZelBehavior::RESTART_DELIBERATION);
  Action const action = behavior->callExecutor();
  Situation copy(s);
  // The option names no speed or tolerance, so 3.0, 0.15 and 2 are the values it has to supply
  // itself. The skill gets a copy because it may change its situation.
  Action const expected = Skill::kick(copy, ME, Vector(52.5, 0.0), 3.0, 0.15, 2);
  EXPECT_EQ(action.type, KICK);
  EXPECT_EQ(action.commandString(), expected.commandString());

  Ball const& passed = worldModel.passedBall;
  EXPECT_EQ(passed.pos, Vector(-9.5, 0.0));
  // From (-9.5, 0) to the target (52.5, 0) the direction is 0, so the whole speed of 3.0 lies
  // along x.
  EXPECT_EQ(passed.vel, polar(3.0, 0.0));
  EXPECT_EQ(passed.posConf.time, s.ball.posConf.time);
  // The situation's own ball is not touched.
  EXPECT_EQ(worldModel.situation().ball.vel, Vector(0.0, 0.0));
}

TEST_F(EngineTest, OptionWithoutAPassLeavesTheRecord) {
  std::unique_ptr<ZelBehavior> behavior = read(
      "      <basic-option name=\"stay\" type=\"wait\">\n"
      "        <analyzer-coefficient name=\"FixedUtility\" value=\"1.0\"/>\n"
      "        <neck-control behavior=\"TO_BALL\"/>\n"
      "      </basic-option>\n");
  ASSERT_NE(behavior, nullptr);
  showToNeck(situation(Vector(-10.0, 0.0), 0.0, Vector(-9.5, 0.0)));
  // Values unlike the situation's ball make any overwriting of the record visible.
  Ball const before(Vector(1.0, 2.0), Vector(0.5, 0.5), confidence(90, 0.1, 0.9), confidence(90, 0.1, 0.9));
  worldModel.passedBall = before;
  behavior->callDeliberator(ZelBehavior::RESTART_DELIBERATION);
  EXPECT_EQ(behavior->callExecutor().type, UNDEF_ACTION);
  EXPECT_EQ(worldModel.passedBall.pos, before.pos);
  EXPECT_EQ(worldModel.passedBall.vel, before.vel);
}

using EngineDeathTest = EngineTest;

// Type names are case-sensitive: "goto" names no option.
TEST_F(EngineDeathTest, UnregisteredTypeEndsThePlayerWithStatusOne) {
  // Written directly instead of through read(), whose stream captures would get in the way of the
  // death test. The faulty option stands before a valid one, which does not rescue the behaviour.
  dir.write("behavior/pp/field.xml.pp",
            behaviorFile("      <basic-option name=\"run\" type=\"goto\"/>\n" + PASS_OPTION));
  // The block runs in a child process, and the pattern is matched against its error output. The
  // middle group lets further lines stand between the two messages, but their order is fixed.
  EXPECT_EXIT(
      {
        ZelBehavior behavior("field.xml", dir.path() + "/behavior", formation, worldModel, false, true, true);
      },
      testing::ExitedWithCode(1),
      "EE: player\\(7\\) function\\(createBasicOption\\) : unknown basicOptionId: goto\n"
      "(.|\n)*newOptionPtr == 0!! Option: run konnte nicht erstellt werden\\.");
}

}  // namespace
