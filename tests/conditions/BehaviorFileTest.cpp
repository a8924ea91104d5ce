/*
 * Loads behaviour files through ZelBehavior and checks the resulting tree of conditions along with
 * what the reader prints. The fixture lays out a temporary directory with the schema and the file
 * to read, constructs the behaviour while both output streams are captured, and returns the
 * behaviour, a thrown text and the output in one Read. The tests then go through the option's
 * condition lists by run-time type, and one of them also evaluates a condition on a Situation. The
 * player id is global state, so the fixture saves and restores it.
 */
#include "behavior/BasicOption.h"
#include "behavior/ChoiceOption.h"
#include "behavior/Option.h"
#include "behavior/ZelBehavior.h"
#include "player/Configuration.h"
#include "plugins/conditions/AndCondition.h"
#include "plugins/conditions/InitiativeCondition.h"
#include "plugins/conditions/NotCondition.h"
#include "plugins/conditions/OrCondition.h"
#include "plugins/conditions/PlayModeChangedCondition.h"
#include "plugins/conditions/PlayModeCondition.h"
#include "support/TempDir.h"
#include "support/player/StartedWorldModel.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "worldmodel/Situation.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using testing::MatchesRegex;

// The schema location is relative to the file itself: from behavior/pp, ../../schema leads to the
// copy that the fixture writes into its directory.
std::string const HEAD =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<zel-behavior name=\"conditions\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:noNamespaceSchemaLocation=\"../../schema/zel-behavior.xsd\">\n"
    "  <root-option>\n"
    "    <choice-option name=\"play\">\n";
// Closes what HEAD opens, so the text put between them lands directly inside the one
// choice-option.
std::string const TAIL =
    "    </choice-option>\n"
    "  </root-option>\n"
    "</zel-behavior>\n";

// The ten names in five condition lists: one look-up per element, so 10 in all.
std::string const ALL_TEN =
    "<pre-condition><and>"
    "<basic-condition type=\"roleType\"><parameter name=\"side\" value=\"RIGHT\"/></basic-condition>"
    "<basic-condition type=\"lastKicked\"><parameter name=\"teamID\" value=\"OUR\"/></basic-condition>"
    "</and></pre-condition>\n"
    "<pre-condition><basic-condition type=\"playMode\">"
    "<parameter name=\"playMode\" value=\"play_on\"/><parameter name=\"playMode\" value=\"kick_in_l\"/>"
    "</basic-condition></pre-condition>\n"
    "<break-condition><or>"
    "<basic-condition type=\"random\"><parameter name=\"prob\" value=\"0.3\"/></basic-condition>"
    "<basic-condition type=\"playerDiff\"><parameter name=\"min\" value=\"1\"/>"
    "<parameter name=\"max\" value=\"1\"/></basic-condition>"
    "</or></break-condition>\n"
    "<break-condition><basic-condition type=\"playModeChanged\"/></break-condition>\n"
    "<post-condition><not><basic-condition type=\"initiative\">"
    "<parameter name=\"initiative\" value=\"OUR\"/></basic-condition></not></post-condition>\n";

// Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty string,
// without an error at this point.
std::string repoFile(std::string const& relative) {
  std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// What one read left behind: behavior is null if the constructor threw, and thrown then has its
// text. The unique_ptr makes the struct move-only.
struct Read {
  std::unique_ptr<ZelBehavior> behavior;
  std::string thrown;
  std::string out;
  std::string err;
};

class BehaviorFileTest : public ConditionTest {
protected:
  // myId lives in the Configuration singleton, so a test that changes it would otherwise affect
  // the tests that run afterwards.
  BehaviorFileTest() : savedId(Configuration::instance()->myId) {
    dir.write("schema/zel-behavior.xsd", repoFile("data/schema/zel-behavior.xsd"));
  }
  ~BehaviorFileTest() override { Configuration::instance()->myId = savedId; }

  // Reads the options' conditions as the behaviour file "field.xml", preprocessed already.
  Read read(std::string const& conditions) { return readFile("field.xml", HEAD + conditions + TAIL); }

  Read readFile(std::string const& file, std::string const& content) {
    // The reader gets the bare name and the behavior directory, while the text goes one level
    // deeper with a second suffix, for example behavior/pp/field.xml.pp.
    dir.write("behavior/pp/" + file + ".pp", content);
    Read outcome;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
      // If the constructor throws, reset is not reached and behavior stays null, which the tests
      // check before they use it.
      outcome.behavior.reset(new ZelBehavior(file, dir.path() + "/behavior", formation, startedWorldModel(),
                                             false, true, true));
    } catch (char const* text) {
      outcome.thrown = text;
    }
    // Fetched after the catch, so a failed read still returns its messages and both captures are
    // ended; gtest allows only one capture of a stream at a time.
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
  }

  TempDir dir;
  PLAYER_ID savedId;
};

TEST_F(BehaviorFileTest, AllTenNamesLoadSilently) {
  Read const outcome = read(ALL_TEN);
  ASSERT_NE(outcome.behavior, nullptr) << outcome.thrown << outcome.err;
  EXPECT_EQ(outcome.err, "");
  // MatchesRegex has to match the whole output, hence the wildcards at both ends. The one option
  // is the choice-option itself, and the logical elements count as conditions too.
  EXPECT_THAT(outcome.out, MatchesRegex("(.|\n)*Parsing of field\\.xml successful  -  \\([0-9]+ elements\\) "
                                        "\\(1 \\(0 basic-\\)options\\) \\(10 conditions\\)\n(.|\n)*"));

  Option const& play = *outcome.behavior->rootOption;
  ASSERT_EQ(play.preConditions.size(), 2u);
  ASSERT_EQ(play.breakConditions.size(), 2u);
  ASSERT_EQ(play.postConditions.size(), 1u);
  // The lists keep the order of the file, so front is the and, back the playMode. A wrong class
  // makes the cast null, so it is asserted before use.
  auto const* both = dynamic_cast<AndCondition*>(play.preConditions.front());
  ASSERT_NE(both, nullptr);
  ASSERT_EQ(both->theSubConditions.size(), 2u);
  EXPECT_EQ(both->theSubConditions.front()->name, "roleType");
  EXPECT_EQ(both->theSubConditions.back()->name, "lastKicked");
  auto const* modes = dynamic_cast<PlayModeCondition*>(play.preConditions.back());
  ASSERT_NE(modes, nullptr);
  // A repeated parameter adds to the list in file order instead of replacing the earlier value.
  EXPECT_EQ(modes->playModes, (std::list<PLAY_MODE>{PLAY_ON, KICK_IN_L}));
  auto const* either = dynamic_cast<OrCondition*>(play.breakConditions.front());
  ASSERT_NE(either, nullptr);
  EXPECT_EQ(either->theSubConditions.size(), 2u);
  EXPECT_NE(dynamic_cast<PlayModeChangedCondition*>(play.breakConditions.back()), nullptr);
  auto const* negation = dynamic_cast<NotCondition*>(play.postConditions.front());
  ASSERT_NE(negation, nullptr);
  ASSERT_NE(negation->theSubCondition, nullptr);
  EXPECT_EQ(dynamic_cast<InitiativeCondition*>(negation->theSubCondition)->initiative, 0);

  // The conditions read work on a situation: a right-side player (id 14 in the
  // shipped 4-4-2) after a kick of a team mate.
  Configuration::instance()->myId = TEAMMATE_3;
  Situation situation(10, 10, PLAY_ON);
  situation.lastKickerId = TEAMMATE_5;
  // The and is true only if both sub-conditions hold. Below, just the last kicker changes, so it
  // is lastKicked that turns the result.
  EXPECT_TRUE(play.preConditions.front()->result(situation));
  situation.lastKickerId = OPPONENT_5;
  EXPECT_FALSE(play.preConditions.front()->result(situation));
}

// Every condition name in the tree: the conditions of the lists and, below the
// logical ones, their sub-conditions.
void collectNames(Condition const* condition, std::multiset<std::string>& names) {
  // A logical condition adds its own name before those below it. The multiset keeps repeats, so
  // its size is the number of conditions visited.
  names.insert(condition->name);
  if (auto const* negation = dynamic_cast<NotCondition const*>(condition)) {
    collectNames(negation->theSubCondition, names);
  } else if (auto const* both = dynamic_cast<AndCondition const*>(condition)) {
    for (Condition const* sub : both->theSubConditions) collectNames(sub, names);
  } else if (auto const* either = dynamic_cast<OrCondition const*>(condition)) {
    for (Condition const* sub : either->theSubConditions) collectNames(sub, names);
  }
}

// Covers the option's own three lists and does not go down into sub-options; a caller has to loop
// over those itself.
void collectNames(Option const& option, std::multiset<std::string>& names) {
  for (auto const* list : {&option.preConditions, &option.postConditions, &option.breakConditions}) {
    for (Condition const* condition : *list) collectNames(condition, names);
  }
}

TEST_F(BehaviorFileTest, EveryConditionAndBasicOptionLoadsThroughTheReader) {
  Read const outcome = readFile("all-names.xml", repoFile("tests/conditions/data/all-names.xml"));
  ASSERT_NE(outcome.behavior, nullptr) << outcome.thrown << outcome.err;
  EXPECT_EQ(outcome.err, "");
  // Fifteen options are the choice-option and its 14 basic ones. The 49 conditions printed here
  // must turn up again as 49 names in the tree, so none was dropped on the way.
  EXPECT_THAT(outcome.out, MatchesRegex("(.|\n)*Parsing of all-names\\.xml successful  -  \\([0-9]+ elements\\) "
                                        "\\(15 \\(14 basic-\\)options\\) \\(49 conditions\\)\n(.|\n)*"));

  auto const* play = dynamic_cast<ChoiceOption const*>(outcome.behavior->rootOption);
  ASSERT_NE(play, nullptr);
  std::multiset<std::string> names;
  collectNames(*play, names);
  std::set<std::string> optionNames;
  for (Option const* option : play->subOptions) {
    EXPECT_NE(dynamic_cast<BasicOption const*>(option), nullptr) << option->name;
    optionNames.insert(option->name);
    collectNames(*option, names);
  }
  EXPECT_EQ(optionNames.size(), 14u);
  std::set<std::string> const distinct(names.begin(), names.end());
  // These names come from the objects and not from the file, so turnedTo shows up as
  // TurnedToCondition.
  std::set<std::string> const expected = {
      "not", "or", "and", "playMode", "playModeChanged", "initiative", "lastKicked", "random", "playerDiff",
      "roleType", "gamePlay", "step", "stepDiff", "ballControl", "intercept", "objectReliability", "lastSeen",
      "kickPossible", "kickImpossible", "catchPossible", "penaltyLayOnPossible", "stamina", "playerId",
      "tackle", "offside", "objectPos", "objectVel", "reachedTarget", "TurnedToCondition"};
  EXPECT_EQ(distinct, expected);
  EXPECT_EQ(names.size(), 49u);
}

TEST_F(BehaviorFileTest, NotYetBuiltConditionIsReportedAndAddsNothing) {
  // A failed look-up gives two lines, first the factory's and then that of the caller left without
  // an object. The name occurs twice in the file, so the pair is expected twice.
  std::string const lines = errorLine("createCondition", "unknown conditionId: interception") +
                            errorLine("buildCondition", "interceptionkonnte kein Condition-Objekt zugewiesen werden\n");
  Read const outcome = read(
      "<pre-condition><basic-condition type=\"interception\"><parameter name=\"type\" value=\"POSSIBLE\"/>"
      "</basic-condition></pre-condition>\n"
      "<break-condition><and><basic-condition type=\"interception\"/>"
      "<basic-condition type=\"playModeChanged\"/></and></break-condition>\n");
  ASSERT_NE(outcome.behavior, nullptr) << outcome.thrown << outcome.err;
  EXPECT_EQ(outcome.err, lines + lines);
  Option const& play = *outcome.behavior->rootOption;
  // A condition that could not be made is left out of its list or its parent, and the read goes
  // on: the pre-conditions stay empty and the and keeps playModeChanged alone.
  EXPECT_TRUE(play.preConditions.empty());
  ASSERT_EQ(play.breakConditions.size(), 1u);
  auto const* both = dynamic_cast<AndCondition*>(play.breakConditions.front());
  ASSERT_NE(both, nullptr);
  ASSERT_EQ(both->theSubConditions.size(), 1u);
  EXPECT_EQ(both->theSubConditions.front()->name, "playModeChanged");
  // The count goes by elements, not by objects: two interception, the and, and playModeChanged
  // make 4, although only two objects were made.
  EXPECT_THAT(outcome.out, MatchesRegex("(.|\n)*\\(1 \\(0 basic-\\)options\\) \\(4 conditions\\)\n(.|\n)*"));
}

}  // namespace
