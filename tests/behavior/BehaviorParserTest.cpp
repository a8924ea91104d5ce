/*
 * Runs behavior files through the reader end to end and compares console text, thrown text and the
 * resulting option tree with fixed expectations. Each read takes one of three routes: the resolver
 * script writes a pp file ending in the player number and that is parsed, an existing plain pp
 * file is parsed directly, or an encoded dat file is decoded and parsed from memory. Tests put
 * fixtures or literal documents into a temporary directory, optionally swap its resolver for a
 * stub, then call readBehavior. The fixture watches two pieces of shared state around this, the
 * parser's static option map and the plug-in's count of live objects. Separate tests cover the
 * schema through xmllint and the boolean attribute rule.
 */
#include "analyzer/AnalyzerManager.h"
#include "behavior/BasicOption.h"
#include "behavior/BehaviorParser.h"
#include "behavior/ChoiceOption.h"
#include "behavior/SequenceOption.h"
#include "behavior/XMLHelpers.h"
#include "player/Math.h"
#include "plugins/conditions/AndCondition.h"
#include "plugins/conditions/NotCondition.h"
#include "plugins/conditions/OrCondition.h"
#include "support/ProcessRunner.h"
#include "tests/behavior/BehaviorTestSupport.h"
#include "tests/behavior/plugin/TestBehaviorPlugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

// Thrown text of a read that fails while parsing or building. A failed preprocessing step and an
// unknown option type throw texts of their own, so tests for those spell them out.
char const* const READ_FAILED = "im Behaviorparser ist was schiefgegangen!";
// Last line of the error log when a read ends with READ_FAILED. The 7 is the player number that
// SetUp installs, so changing that number breaks this text and the pp7 file names together.
char const* const NO_DATA = "EE: player(7) function(readBehaviorSpec) : no data available - parsing canceled\n\n";

ProcessResult runProgram(std::string const& program, std::vector<std::string> const& arguments) {
  return ProcessRunner::run(program, arguments, {}, std::chrono::seconds(60));
}

// Path of the real script in the source tree. replaceResolver changes only the entry in a test's
// directory, so a test can still run the real script through this path.
std::string resolverPath() { return std::string(KIV_SOURCE_DIR) + "/scripts/XInclude_resolver.sh"; }

// Names in a directory other than "." and "..".
std::vector<std::string> entriesOf(std::string const& path) {
  std::vector<std::string> names;
  // A directory that cannot be opened gives an empty list, just as an empty one does. Callers that
  // need files to be there must check the size themselves.
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string const name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order, and callers compare with fixed lists. Byte order puts ".keep"
  // before "field.xml.pp7".
  std::sort(names.begin(), names.end());
  return names;
}

// Replaces D/XInclude_resolver.sh by a script of the test.
void replaceResolver(BehaviorDir const& dir, std::string const& body, mode_t mode = 0755) {
  std::string const path = dir.path() + "/XInclude_resolver.sh";
  // Unlinking first makes the write create a new file; were the entry a link, its target would
  // stay untouched.
  std::remove(path.c_str());
  dir.write("XInclude_resolver.sh", "#!/bin/sh\n" + body);
  // Writing text does not make a file executable, so the mode is set afterwards. The "not
  // executable" case passes 0644 to leave the execute bits off.
  chmod(path.c_str(), mode);
}

// Counts the elements of a file, root included, with xmllint, so the parser's own figure is
// checked against an independent one. A failing run is recorded with EXPECT because ASSERT cannot
// be used in a function that returns a value.
std::string elementCountOf(std::string const& path) {
  ProcessResult const result = runProgram("/usr/bin/xmllint", {"--xpath", "count(//*)", path});
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  // xmllint ends its output with a newline; it is stripped below so the number can be pasted into
  // an expected line.
  std::string count = result.out;
  while (!count.empty() && (count.back() == '\n' || count.back() == ' ')) count.pop_back();
  return count;
}

// The encoded form of a text: each byte b as a pair that decodes to b, the
// second byte alternating between a clear and a set top bit.
std::string encodePairs(std::string const& text) {
  std::string encoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Through a signed char the value 255 would read as -1 and the comparison below would miss it.
    unsigned char const byte = static_cast<unsigned char>(text[i]);
    // Even positions store the byte itself with a clear top bit in the second byte; odd positions
    // store the byte plus one with that bit set. "ab" becomes 61 11 63 F0 in hex. A 255 at an odd
    // position has no successor that fits in a byte, so it takes the first form too.
    if (i % 2 == 0 || byte == 255) {
      encoded += static_cast<char>(byte);
      encoded += static_cast<char>(0x11);
    } else {
      encoded += static_cast<char>(byte + 1);
      encoded += static_cast<char>(0xF0);
    }
  }
  return encoded;
}

// Gives the direct children in list order. An option of another type, such as a basic option,
// yields an empty list, and so does null, because dynamic_cast passes null through.
std::vector<Option*> childrenOf(Option* option) {
  std::vector<Option*> children;
  if (ChoiceOption* choice = dynamic_cast<ChoiceOption*>(option)) {
    children.assign(choice->getOptionlistBegin(), choice->getOptionlistEnd());
  } else if (SequenceOption* sequence = dynamic_cast<SequenceOption*>(option)) {
    children.assign(sequence->getOptionlistBegin(), sequence->getOptionlistEnd());
  }
  return children;
}

std::vector<std::string> namesOf(std::vector<Option*> const& options) {
  std::vector<std::string> names;
  for (Option* option : options) names.push_back(option->name);
  return names;
}

// Gives each test its own directory and checks after each one that the parser has emptied its
// static option map. That must hold after failed reads as well, or entries of one behavior would
// be visible to the next read.
class BehaviorParserTest : public testing::Test {
protected:
  void SetUp() override {
    // Must come before a read: the number appears in the expected "player(7)" messages, in the pp7
    // file name and as the third argument of the resolver.
    useTestPlayerNumber();
    // Singletons that reading may create announce themselves before any output is captured.
    Math::instance();
    // The flag is global to the test plug-in and would otherwise carry over from an earlier test.
    testplugin::testFlagValue() = false;
    // A baseline instead of zero, so that leak checks compare against what existed before this
    // test and do not depend on other holders of plug-in objects.
    liveBefore = testplugin::liveObjects();
  }
  void TearDown() override { EXPECT_TRUE(BehaviorParser::optionMap.empty()); }

  // D with field.xml and its included part.
  void addField() {
    dir.addFixture("field.xml");
    dir.addFixture("parts/shoot.xml");
  }

  // GoogleTest builds a new fixture object for each test, so files written here do not reach the
  // next one.
  BehaviorDir dir;
  int liveBefore = 0;
};

// ---- a successful read in its three modes ----

TEST_F(BehaviorParserTest, PreprocessedReadBuildsTheTreeAndReports) {
  addField();
  // With just a file and a directory, the defaults select the resolver route, as the pp7 path in
  // the expected output shows.
  ReadOutcome const read = readBehavior("field.xml", dir.path());
  ASSERT_FALSE(read.threw) << read.thrown << "\n" << read.err;
  std::string const D = dir.path();
  // Counted from the resolved file, so the expected line below stays right when elements that are
  // neither options nor conditions are added to the fixture. The option and condition totals are
  // fixed numbers and must be updated by hand.
  std::string const elements = elementCountOf(D + "/pp/field.xml.pp7");
  EXPECT_EQ(read.out, "\nParsing behavior in " + D + "/field.xml\n" + " -standard parsing-\n" + "  parsing " + D +
                          "/pp/field.xml.pp7\n" + " > processing Behavior 'field' as FORWARD-Role\n" +
                          "Parsing of field.xml successful  -  (" + elements +
                          " elements) (5 (3 basic-)options) (7 conditions)\n\n");
  EXPECT_EQ(read.err, "");
  // The resolver must add exactly one file to the folder, with no intermediate files left beside
  // it.
  EXPECT_EQ(entriesOf(D + "/pp"), (std::vector<std::string>{".keep", "field.xml.pp7"}));
  EXPECT_THAT(dir.read("pp/field.xml.pp7"), HasSubstr("name=\"shoot\""));
  EXPECT_THAT(dir.read("pp/field.xml.pp7"), testing::Not(HasSubstr("include")));

  ZelBehavior& behavior = *read.behavior;
  EXPECT_EQ(behavior.behaviorName, "field");
  EXPECT_EQ(behavior.optionCount, 5u);
  // The five options are play, attack, wait, goHome and shoot. Play and attack have children,
  // which leaves three basic ones.
  EXPECT_EQ(behavior.basicOptionCount, 3u);
  EXPECT_EQ(behavior.conditionCount, 7u);
  Option* const root = behavior.rootOption;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "play");
  // Only the root starts active; attack, further down, is expected to be sleeping.
  EXPECT_EQ(root->state, Option::ACTIVE);
  EXPECT_EQ(root->activation, 1.0);
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(root->description, "Field player");
  EXPECT_EQ(root->getMinUtility(), 0.2);
  EXPECT_EQ(namesOf(childrenOf(root)), (std::vector<std::string>{"attack", "wait"}));
  Option* const attack = findOption(root, "attack");
  // Fatal, because the lines below dereference attack and would crash on null.
  ASSERT_NE(dynamic_cast<SequenceOption*>(attack), nullptr);
  EXPECT_EQ(attack->parent, root);
  EXPECT_EQ(attack->state, Option::SLEEPING);
  EXPECT_EQ(attack->getSayBehavior(), TeamCommunicator::BALL);
  EXPECT_EQ(namesOf(childrenOf(attack)), (std::vector<std::string>{"goHome", "shoot"}));
  // The shoot option comes from the included part, yet it must hang under attack like an option
  // written in place.
  EXPECT_EQ(findOption(root, "shoot")->parent, attack);
  EXPECT_EQ(findOption(root, "wait")->getNeckBehavior(), Neck::TO_BALL);

  auto* const goHome = dynamic_cast<testplugin::TestOption*>(findOption(root, "goHome"));
  ASSERT_NE(goHome, nullptr);
  EXPECT_EQ(goHome->parameters, (std::vector<std::string>{"speed=fast"}));
  ASSERT_EQ(goHome->analyzerCoefficients.size(), 1u);
  EXPECT_EQ(goHome->analyzerCoefficients.front().symbol, "FixedUtility");
  EXPECT_EQ(goHome->breakConditions.size(), 1u);
  EXPECT_EQ(attack->preConditions.size(), 1u);
  auto* const notCondition = dynamic_cast<NotCondition*>(attack->preConditions.front());
  ASSERT_NE(notCondition, nullptr);
  EXPECT_EQ(notCondition->name, "not");
  ASSERT_NE(notCondition->theSubCondition, nullptr);
  EXPECT_EQ(notCondition->theSubCondition->name, "testFalse");

  AnalyzerManager const& manager = behavior.analyzerManager;
  EXPECT_NE(manager.theInterceptAnalyzer, nullptr);
  EXPECT_NE(manager.theDirectPassAnalyzer, nullptr);
  EXPECT_NE(manager.theScoreGoalAnalyzer, nullptr);
  // The null pointer is part of the contract: the other three analyzers exist here, this one does
  // not. The coefficients shape attaches MARK and expects the pointer to be set.
  EXPECT_EQ(manager.theMarkAnalyzer, nullptr);
  EXPECT_EQ(root->analyzers.front().id, AnalyzerId::INTERCEPT);
  EXPECT_EQ(root->analyzers.front().pass, AnalyzerId::DELIBERATOR);
}

TEST_F(BehaviorParserTest, SkipPPReadsThePlainPpFileWithoutTheResolver) {
  addField();
  // The real resolver is run once by hand to obtain a resolved text, which is then stored under
  // the name without a player number.
  ASSERT_EQ(runProgram(resolverPath(), {"field.xml", dir.path(), "7"}).exitStatus, 0);
  dir.write("pp/field.xml.pp", dir.read("pp/field.xml.pp7"));
  // Without the numbered file a read that took the resolver route could not succeed by accident.
  std::remove((dir.path() + "/pp/field.xml.pp7").c_str());
  // The stub leaves a marker in the directory, its second argument, and fails, so a call would
  // show up twice: as a file and as a failed read.
  replaceResolver(dir, "touch \"$2/resolver-ran\"\nexit 1\n");

  ReadOutcome const read = readBehavior("field.xml", dir.path(), false, true, true);
  ASSERT_FALSE(read.threw) << read.thrown << "\n" << read.err;
  EXPECT_FALSE(dir.exists("resolver-ran"));
  EXPECT_THAT(read.out, HasSubstr(" -standard parsing-\n  parsing " + dir.path() + "/pp/field.xml.pp\n"));
  EXPECT_THAT(read.out, HasSubstr("(5 (3 basic-)options) (7 conditions)\n\n"));
}

TEST_F(BehaviorParserTest, DatFilesAreDecodedAndParsedFromMemory) {
  addField();
  ASSERT_EQ(runProgram(resolverPath(), {"field.xml", dir.path(), "7"}).exitStatus, 0);
  std::string const text = dir.read("pp/field.xml.pp7");
  std::remove((dir.path() + "/pp/field.xml.pp7").c_str());
  // Like the plain pp file, the encoded one carries no player number in its name.
  dir.write("pp/field.xml.pp.dat", encodePairs(text));
  replaceResolver(dir, "touch \"$2/resolver-ran\"\nexit 1\n");

  // Validation is left off: the memory buffer has no location for the schema's relative name.
  ReadOutcome const read = readBehavior("field.xml", dir.path(), true, false, false);
  ASSERT_FALSE(read.threw) << read.thrown << "\n" << read.err;
  EXPECT_FALSE(dir.exists("resolver-ran"));
  EXPECT_THAT(read.out, HasSubstr("/field.xml\n -decoding & parsing-\n > processing Behavior 'field'"));
  // The two leading spaces matter: they belong to the line that names the parsed file, which this
  // route does not print, while the mode line above also contains the word "parsing".
  EXPECT_THAT(read.out, testing::Not(HasSubstr("  parsing ")));
  EXPECT_EQ(read.behavior->rootOption->name, "play");
  EXPECT_EQ(read.behavior->optionCount, 5u);
}

TEST_F(BehaviorParserTest, MissingDatFileFailsTheRead) {
  // The third argument asks for the encoded file, and the test has written none.
  ReadOutcome const read = readBehavior("field.xml", dir.path(), true, false, false);
  EXPECT_TRUE(read.threw);
  EXPECT_EQ(read.thrown, READ_FAILED);
  // Only this fragment of the message is pinned; the rest of the log is left free.
  EXPECT_THAT(read.err, HasSubstr("encodedBehavior"));
}

// ---- preprocessing ----

TEST_F(BehaviorParserTest, ResolverScriptAlone) {
  addField();
  struct Row {
    std::vector<std::string> arguments;
    bool succeeds;
    int status;
  };
  std::string const D = dir.path();
  // Status 1 stands for a source that is not there, status 2 for arguments the script refuses: a
  // player number of 0, 12 or x7, an empty file name or directory, or too few arguments.
  Row const rows[] = {
      {{"field.xml", D, "7"}, true, 0},   {{"missing.xml", D, "7"}, false, 1}, {{"field.xml", D, "0"}, false, 2},
      {{"field.xml", D, "12"}, false, 2}, {{"field.xml", D, "x7"}, false, 2},  {{"", D, "7"}, false, 2},
      {{"field.xml", "", "7"}, false, 2}, {{"field.xml", D}, false, 2},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.arguments));
    ProcessResult const result = runProgram(resolverPath(), row.arguments);
    // A process ended by a signal has no exit status worth comparing, so a normal exit is required
    // first.
    ASSERT_TRUE(result.exited) << result.describe();
    if (row.succeeds) {
      EXPECT_EQ(result.exitStatus, 0) << result.describe();
    } else {
      EXPECT_EQ(result.exitStatus, row.status) << result.describe();
    }
  }
  // Checked after the whole table: eight runs, one of them successful, must leave one new file, so
  // no refused call wrote anything.
  EXPECT_EQ(entriesOf(D + "/pp"), (std::vector<std::string>{".keep", "field.xml.pp7"}));
  std::string const resolved = dir.read("pp/field.xml.pp7");
  EXPECT_THAT(resolved, HasSubstr("<basic-option name=\"shoot\" type=\"targetOption\""));
  EXPECT_THAT(resolved, testing::Not(HasSubstr("xi:include")));
}

TEST_F(BehaviorParserTest, ResolverMakesThePpFolderAndLeavesNothingOnFailure) {
  // A plain TempDir instead of a BehaviorDir: the pp folder is not prepared, and the script has to
  // create it.
  TempDir other;
  other.write("field.xml", behaviorFixture("field.xml"));
  ProcessResult const failed = runProgram(resolverPath(), {"field.xml", other.path(), "3"});
  EXPECT_NE(failed.exitStatus, 0) << "the included part is missing";
  // Passes for an empty folder and for one that was not created, since entriesOf returns an empty
  // list for both.
  EXPECT_EQ(entriesOf(other.path() + "/pp"), std::vector<std::string>{});
  // Supplying the part is the only change, so the same call succeeding now shows that the missing
  // part caused the failure. The output name ends in 3 because that is the player number passed.
  other.write("parts/shoot.xml", behaviorFixture("parts/shoot.xml"));
  EXPECT_EQ(runProgram(resolverPath(), {"field.xml", other.path(), "3"}).exitStatus, 0);
  EXPECT_EQ(entriesOf(other.path() + "/pp"), std::vector<std::string>{"field.xml.pp3"});
}

TEST_F(BehaviorParserTest, FailedPreprocessingThrows) {
  // Each row breaks preprocessing in another way, from a non-zero exit to a script that cannot be
  // started or is ended by a signal. The reader must treat them alike. In the last row the
  // directory is left as built, so the script runs but finds no field.xml.
  struct Row {
    char const* label;
    std::function<void(BehaviorDir const&)> prepare;
  };
  Row const rows[] = {
      {"exits 3", [](BehaviorDir const& d) { replaceResolver(d, "exit 3\n"); }},
      {"missing", [](BehaviorDir const& d) { std::remove((d.path() + "/XInclude_resolver.sh").c_str()); }},
      {"not executable", [](BehaviorDir const& d) { replaceResolver(d, "exit 0\n", 0644); }},
      {"killed", [](BehaviorDir const& d) { replaceResolver(d, "kill -9 $$\n"); }},
      {"source missing", [](BehaviorDir const&) {}},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.label);
    BehaviorDir fresh;
    row.prepare(fresh);
    ReadOutcome const read = readBehavior("field.xml", fresh.path());
    EXPECT_TRUE(read.threw);
    // The text names the file but not the cause, so it is the same for each row.
    EXPECT_EQ(read.thrown, "Error during preprocessing: field.xml with entity_resolver.sh\n");
    // Output stops after the heading: the mode line " -standard parsing-" is printed only once
    // preprocessing has succeeded.
    EXPECT_EQ(read.out, "\nParsing behavior in " + fresh.path() + "/field.xml\n");
  }
}

TEST_F(BehaviorParserTest, FileNameReachesTheResolverAsOneArgument) {
  // A file left by an earlier run would make the checks below fail for no reason.
  std::remove("/tmp/kiv_pwned");
  // A shell that interpreted this name would run the touch command and create the file, and an
  // unquoted use would split it at the spaces.
  std::string const name = "$(touch /tmp/kiv_pwned) a.xml";
  // printf repeats its format for each argument, so the file holds the argument count and then the
  // three arguments, one per line. A split name would change the count from 3.
  replaceResolver(dir, "printf '%s\\n' \"$#\" \"$1\" \"$2\" \"$3\" > \"$2/arguments\"\nexit 1\n");
  ReadOutcome const read = readBehavior(name, dir.path());
  EXPECT_EQ(read.thrown, "Error during preprocessing: " + name + " with entity_resolver.sh\n");
  EXPECT_EQ(dir.read("arguments"), "3\n" + name + "\n" + dir.path() + "\n7\n");
  // access returns 0 when the file exists, so a non-zero result means that no shell evaluated the
  // name.
  EXPECT_NE(access("/tmp/kiv_pwned", F_OK), 0);

  // The real resolver takes such a name as it is, too.
  BehaviorDir real;
  // The name contains slashes, so as a path it means nested folders with "kiv_pwned) a.xml" as the
  // file. The resolver has to reproduce that nesting under pp.
  real.write(name, behaviorFixture("option-ref.xml"));
  EXPECT_EQ(runProgram(resolverPath(), {name, real.path(), "7"}).exitStatus, 0);
  EXPECT_TRUE(real.exists("pp/" + name + ".pp7"));
  EXPECT_NE(access("/tmp/kiv_pwned", F_OK), 0);
}

// ---- failed reads ----

// A resolver that leaves D/pp/F.pp7 as the test wrote it.
void useKeptPpFile(BehaviorDir const& dir, std::string const& file, std::string const& text) {
  // The stub reports success without doing anything, so the reader goes on to parse the text
  // written below, even one the real resolver would reject.
  replaceResolver(dir, "exit 0\n");
  dir.write("pp/" + file + ".pp7", text);
}

TEST_F(BehaviorParserTest, MalformedXmlIsReportedByTheErrorHandler) {
  useKeptPpFile(dir, "field.xml", behaviorFixture("invalid/malformed.xml"));
  ReadOutcome const read = readBehavior("field.xml", dir.path());
  EXPECT_TRUE(read.threw);
  EXPECT_EQ(read.thrown, READ_FAILED);
  // MatchesRegex covers the whole log, so an extra line would fail the test. The message wording
  // comes from the XML library and is left open up to the end of its line.
  EXPECT_THAT(read.err, MatchesRegex("\nFatal Error at file .*field\\.xml\\.pp7, line [0-9]+, char [0-9]+\n"
                                     "  Message: [^\n]*\n"
                                     "EE: player\\(7\\) function\\(readBehaviorSpec\\) : Errors occured during "
                                     "parsing: 'field\\.xml'\n"
                                     "EE: player\\(7\\) function\\(readBehaviorSpec\\) : no data available - "
                                     "parsing canceled\n\n"));
  // Objects built before a failure must be gone once the read has thrown.
  EXPECT_EQ(testplugin::liveObjects(), liveBefore);
}

TEST_F(BehaviorParserTest, ContentFailuresWriteTheirLinesAndFreeEverything) {
  // A fixture file, or the document itself.
  struct Row {
    char const* fixture;
    std::string err;
    char const* thrown;
  };
  // Start shared by the expected messages; each row adds the reporting function and its text.
  std::string const ee = "EE: player(7) function(";
  // The logs show how far a read gets. A document without root-option reports both initRole and
  // buildOptionTree, so the first failure does not stop the second step. The unknown option type
  // throws its own text and leaves before the "no data available" line is written.
  Row const rows[] = {
      {"invalid/no-zel-behavior.xml",
       ee + "readBehaviorSpec) : BehaviorParser::initRole war nicht erfolgreich\n" + NO_DATA, READ_FAILED},
      {"invalid/option-in-basic.xml",
       ee + "createOption) : das sollte nicht passieren: BehaviorParser::createOption(...)\n\n" + ee +
           "readBehaviorSpec) : BehaviorParser::buildOptionTree war nicht erfolgreich\n" + NO_DATA,
       READ_FAILED},
      {"option-ref.xml", ee + "createOption) : Unknown option type specified: x\n\n",
       "Falsche Option im xml file gefunden!"},
      {"<zel-behavior name=\"noRoot\"><choice-option name=\"c\"/></zel-behavior>",
       ee + "readBehaviorSpec) : BehaviorParser::initRole war nicht erfolgreich\n" + ee +
           "readBehaviorSpec) : BehaviorParser::buildOptionTree war nicht erfolgreich\n" + NO_DATA,
       READ_FAILED},
      {"<zel-behavior name=\"d\"><root-option><choice-option name=\"c\"><description>"
       "<basic-option name=\"b\" type=\"testOption\"/></description></choice-option></root-option></zel-behavior>",
       ee + "createOption) : das sollte nicht passieren: BehaviorParser::createOption(...)\n\n" + ee +
           "readBehaviorSpec) : BehaviorParser::buildOptionTree war nicht erfolgreich\n" + NO_DATA,
       READ_FAILED},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.fixture);
    // A new directory for each row keeps a pp file of the previous row from being read.
    BehaviorDir fresh;
    std::string const fixture = row.fixture;
    // A leading '<' marks a row that is the document itself; other rows name a fixture to load.
    useKeptPpFile(fresh, "field.xml", fixture[0] == '<' ? fixture : behaviorFixture(fixture));
    ReadOutcome const read = readBehavior("field.xml", fresh.path());
    EXPECT_TRUE(read.threw);
    EXPECT_EQ(read.thrown, row.thrown);
    EXPECT_EQ(read.err, row.err);
    EXPECT_EQ(testplugin::liveObjects(), liveBefore);
    // TearDown checks this as well, but only after the loop; here the trace names the row that
    // left entries behind.
    EXPECT_TRUE(BehaviorParser::optionMap.empty());
  }
}

TEST_F(BehaviorParserTest, OptionsWithoutNameOrTypeFailTheTree) {
  struct Row {
    char const* option;
    unsigned int basicOptions;
  };
  Row const rows[] = {
      {"<basic-option type=\"testOption\"/>", 0},
      {"<basic-option name=\"x\"/>", 1},
      {"<sequence-option/>", 0},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.option);
    BehaviorDir fresh;
    // A valid option follows the incomplete one, so the test also shows that a good sibling does
    // not rescue the tree and that nothing of it stays alive.
    useKeptPpFile(fresh, "f.xml",
                  std::string("<zel-behavior name=\"n\"><root-option><choice-option name=\"r\">") + row.option +
                      "<basic-option name=\"after\" type=\"testOption\"/></choice-option></root-option></zel-behavior>");
    ReadOutcome const read = readBehavior("f.xml", fresh.path());
    EXPECT_EQ(read.thrown, READ_FAILED);
    // The incomplete option gets no message of its own; only the failed tree is reported.
    EXPECT_EQ(read.err, "EE: player(7) function(readBehaviorSpec) : BehaviorParser::buildOptionTree war nicht "
                        "erfolgreich\n" + std::string(NO_DATA));
    EXPECT_EQ(testplugin::liveObjects(), liveBefore);
  }
}

TEST_F(BehaviorParserTest, UnknownConditionTypeAddsNothingAndTheReadSucceeds) {
  useKeptPpFile(dir, "field.xml", behaviorFixture("unknown-condition.xml"));
  ReadOutcome const read = readBehavior("field.xml", dir.path());
  ASSERT_FALSE(read.threw) << read.err;
  std::string const lines = "EE: player(7) function(createCondition) : unknown conditionId: nope\n"
                            "EE: player(7) function(buildCondition) : nopekonnte kein Condition-Objekt zugewiesen "
                            "werden\n\n";
  // The pair of lines appears twice, once for the unknown pre-condition and once for the one
  // inside the or, which keeps its valid child testTrue.
  EXPECT_EQ(read.err, lines + lines);
  Option* const root = read.behavior->rootOption;
  EXPECT_TRUE(root->preConditions.empty());
  ASSERT_EQ(root->breakConditions.size(), 1u);
  auto* const orCondition = dynamic_cast<OrCondition*>(root->breakConditions.front());
  ASSERT_NE(orCondition, nullptr);
  ASSERT_EQ(orCondition->theSubConditions.size(), 1u);
  EXPECT_EQ(orCondition->theSubConditions.front()->name, "testTrue");
  // Four conditions are counted although only the or and testTrue exist as objects, so the two
  // unknown ones are included in the total.
  EXPECT_THAT(read.out, HasSubstr("(1 (0 basic-)options) (4 conditions)"));
}

using BehaviorParserDeathTest = BehaviorParserTest;

// Creating the option ends the process, so the statement runs in a child process and the test
// program survives. The pattern is matched against what the child writes to stderr. GoogleTest
// runs suites whose names end in DeathTest before the others.
TEST_F(BehaviorParserDeathTest, UncreatableBasicOptionEndsTheProcessWithStatusOne) {
  useKeptPpFile(dir, "field.xml", behaviorFixture("unknown-basic-option.xml"));
  EXPECT_EXIT(
      {
        ZelBehavior behavior("field.xml", dir.path(), shippedFormation(), startedWorldModel(), false, true, false);
      },
      testing::ExitedWithCode(1), "newOptionPtr == 0!! Option: goHome konnte nicht erstellt werden\\.");
}

// ---- tree shape ----

struct ShapeCase {
  // One check on one fixture. Several cases may share a fixture; each reads it anew, so a check
  // may not rely on what an earlier one saw.
  char const* fixture;
  char const* label;
  std::function<void(ZelBehavior&, std::string const& err)> check;
};

// Looks an option up from the root. A missing one is recorded as a failure but still returned as
// null, and most checks dereference the result at once, so the name has to exist in the fixture.
Option* optionNamed(ZelBehavior& behavior, std::string const& name) {
  Option* const option = findOption(behavior.rootOption, name);
  EXPECT_NE(option, nullptr) << name;
  return option;
}

std::vector<std::string> conditionNames(std::list<Condition*> const& conditions) {
  std::vector<std::string> names;
  for (Condition* condition : conditions) names.push_back(condition->name);
  return names;
}

TEST_F(BehaviorParserTest, TreeShapeFollowsTheFile) {
  std::vector<ShapeCase> const cases = {
      {"attributes", "say strategies",
       [](ZelBehavior& b, std::string const&) {
         EXPECT_EQ(optionNamed(b, "sayLower")->sayBehavior, 9);
         EXPECT_EQ(optionNamed(b, "sayPass")->sayBehavior, TeamCommunicator::PASS);
         EXPECT_EQ(optionNamed(b, "sayEmpty")->sayBehavior, 9);
       }},
      {"attributes", "flags and control mode",
       [](ZelBehavior& b, std::string const&) {
         Option* const capital = optionNamed(b, "capitalTrue");
         // Fits the rule tested at the end, where "True" with a capital does not count as true.
         EXPECT_FALSE(capital->evaluatePreConds);
         EXPECT_EQ(capital->controlMode, Option::DELEGATE);
         EXPECT_EQ(optionNamed(b, "otherControl")->controlMode, Option::RETAIN);
       }},
      {"attributes", "every attribute given",
       [](ZelBehavior& b, std::string const&) {
         auto* const all = dynamic_cast<testplugin::TestOption*>(optionNamed(b, "allSet"));
         ASSERT_NE(all, nullptr);
         EXPECT_TRUE(all->evaluatePreConds);
         EXPECT_TRUE(all->evaluateBreakConds);
         EXPECT_EQ(all->ttl, 4);
         EXPECT_EQ(all->maxUtility, 0.7);
         EXPECT_EQ(all->minUtility, 0.3);
         EXPECT_EQ(all->utilityBonus, 0.02);
         EXPECT_EQ(all->controlMode, Option::RETAIN);
         EXPECT_EQ(all->description, "all attributes");
         // A parameter with an empty value is still passed on, as "mode=".
         EXPECT_EQ(all->parameters, (std::vector<std::string>{"speed=fast", "mode="}));
       }},
      {"attributes", "absent attributes keep the initial values or inherit the root's",
       [](ZelBehavior& b, std::string const&) {
         Option* const plain = optionNamed(b, "plain");
         EXPECT_EQ(plain->ttl, -1);
         EXPECT_EQ(plain->maxUtility, 1.0);
         EXPECT_EQ(plain->minUtility, 0.1);
         EXPECT_EQ(plain->utilityBonus, 0.05);
         EXPECT_EQ(plain->description, "");
         EXPECT_FALSE(plain->evaluateBreakConds);
         EXPECT_EQ(plain->neckBehavior, 13);
         EXPECT_EQ(plain->neckPlayer, 23);
       }},
      {"neck", "player, position and later elements",
       [](ZelBehavior& b, std::string const&) {
         // The stored value is 11 above the number in the option's name. A refused number leaves
         // 23, which is also what the option "plain" shows.
         EXPECT_EQ(optionNamed(b, "player3")->neckPlayer, 14);
         Option* const posX = optionNamed(b, "posX");
         EXPECT_EQ(posX->neckPos.x, 5.0);
         EXPECT_EQ(posX->neckPos.y, 0.0);
         Option* const twice = optionNamed(b, "twice");
         EXPECT_EQ(twice->neckBehavior, Neck::TO_POS);
         EXPECT_EQ(twice->neckPos.x, -3.0);
         EXPECT_EQ(twice->neckPos.y, 2.0);
         EXPECT_EQ(twice->viewBehavior, Neck::WIDE);
       }},
      {"neck", "target, alignment, overlap and empty values",
       [](ZelBehavior& b, std::string const&) {
         Option* const target = optionNamed(b, "targetAndMore");
         EXPECT_EQ(target->neckTarget, VectorTargetId::BALL);
         EXPECT_EQ(target->neckAlignment, Neck::OSCILLATE);
         EXPECT_EQ(target->neckOverlapping, 15.0);
         Option* const empty = optionNamed(b, "emptyValues");
         // The same value as for the option "plain", so an empty attribute behaves here like an
         // absent one.
         EXPECT_EQ(empty->neckBehavior, 13);
         EXPECT_EQ(empty->neckAlignment, 5);
       }},
      {"neck", "a player number outside 1..11 is refused",
       [](ZelBehavior& b, std::string const& err) {
         EXPECT_EQ(optionNamed(b, "noPlayer")->neckPlayer, 23);
         EXPECT_EQ(err, "EE: player(7) function(attachNeck) : neck-control player 12 is no uniform number (1..11) "
                        "of option noPlayer\n");
       }},
      {"conditions", "and over a description and a condition",
       [](ZelBehavior& b, std::string const&) {
         Option* const option = optionNamed(b, "andWithDescription");
         ASSERT_EQ(option->preConditions.size(), 1u);
         auto* const andCondition = dynamic_cast<AndCondition*>(option->preConditions.front());
         ASSERT_NE(andCondition, nullptr);
         EXPECT_EQ(conditionNames(andCondition->theSubConditions), (std::vector<std::string>{"testTrue", "testTrue"}));
         EXPECT_TRUE(optionNamed(b, "emptyPre")->preConditions.empty());
       }},
      {"conditions", "target before parameters",
       [](ZelBehavior& b, std::string const&) {
         auto* const option = dynamic_cast<testplugin::TestOption*>(optionNamed(b, "withTarget"));
         ASSERT_NE(option, nullptr);
         ASSERT_EQ(option->preConditions.size(), 1u);
         auto* const condition = dynamic_cast<testplugin::TestCondition*>(option->preConditions.front());
         ASSERT_NE(condition, nullptr);
         // The test condition logs calls in the order they arrive. The target has to come first,
         // so that it is already known when parameters are processed.
         EXPECT_EQ(condition->events, (std::vector<std::string>{"target", "a=b", "c=d"}));
         EXPECT_NE(condition->receivedTarget, nullptr);
         // Compares pointers: the condition must refer to the option's own target, not to a copy.
         EXPECT_EQ(condition->receivedTarget, option->getTarget());
       }},
      {"conditions", "the three lists in file order",
       [](ZelBehavior& b, std::string const&) {
         Option* const kinds = optionNamed(b, "kinds");
         EXPECT_EQ(conditionNames(kinds->preConditions), (std::vector<std::string>{"testTrue", "testFalse"}));
         EXPECT_EQ(conditionNames(kinds->postConditions), std::vector<std::string>{"testFlag"});
         EXPECT_EQ(conditionNames(kinds->breakConditions), std::vector<std::string>{"testFalse"});
       }},
      {"coefficients", "a max child hides the direct coefficients",
       [](ZelBehavior& b, std::string const&) {
         Option* const withMax = optionNamed(b, "withMax");
         EXPECT_TRUE(withMax->maxCoefficients);
         ASSERT_EQ(withMax->analyzerCoefficients.size(), 2u);
         EXPECT_EQ(withMax->analyzerCoefficients.front().symbol, "FixedUtility");
         EXPECT_EQ(withMax->analyzerCoefficients.back().coefficient, 1000.0);
         Option* const summed = optionNamed(b, "summed");
         EXPECT_FALSE(summed->maxCoefficients);
         ASSERT_EQ(summed->analyzerCoefficients.size(), 2u);
         EXPECT_EQ(summed->analyzerCoefficients.front().coefficient, 0.25);
         EXPECT_EQ(summed->analyzerCoefficients.back().coefficient, UNDEF_DOUBLE);
       }},
      {"coefficients", "an unknown pass name keeps the attachment with pass 0",
       [](ZelBehavior& b, std::string const& err) {
         Option* const summed = optionNamed(b, "summed");
         ASSERT_EQ(summed->analyzers.size(), 2u);
         EXPECT_EQ(summed->analyzers.front().id, AnalyzerId::MARK);
         EXPECT_EQ(static_cast<int>(summed->analyzers.front().pass), 0);
         EXPECT_EQ(summed->analyzers.back().pass, AnalyzerId::EXECUTOR);
         EXPECT_EQ(err, "EE: player(7) function(getPassIdEnum) : both is not a PassIdEnum\n");
         EXPECT_NE(b.analyzerManager.theMarkAnalyzer, nullptr);
       }},
      {"two-roots", "the last option under root-option is the root",
       [](ZelBehavior& b, std::string const&) {
         ASSERT_NE(b.rootOption, nullptr);
         EXPECT_EQ(b.rootOption->name, "second");
         EXPECT_EQ(b.rootOption->state, Option::ACTIVE);
         EXPECT_EQ(namesOf(childrenOf(b.rootOption)), std::vector<std::string>{"secondChild"});
         EXPECT_EQ(findOption(b.rootOption, "first"), nullptr);
         // All of first, firstChild, second and secondChild are counted, although the tree under
         // first has been discarded.
         EXPECT_EQ(b.optionCount, 4u);
       }},
  };
  for (ShapeCase const& shape : cases) {
    SCOPED_TRACE(std::string(shape.fixture) + ": " + shape.label);
    // Releasing the behavior of the previous case writes to this log, so it is cleared before each
    // read.
    testplugin::destructionLog().clear();
    BehaviorDir fresh;
    // Stored as a plain pp file and read with preprocessing skipped, so no resolver is involved.
    fresh.write(std::string("pp/") + shape.fixture + ".xml.pp", behaviorFixture(std::string("shape/") + shape.fixture + ".xml"));
    ReadOutcome read = readBehavior(std::string(shape.fixture) + ".xml", fresh.path(), false, true, true);
    ASSERT_FALSE(read.threw) << read.thrown << "\n" << read.err;
    // A fatal assertion inside a check leaves only that function; the release and the leak check
    // below still run.
    shape.check(*read.behavior, read.err);
    if (std::string(shape.fixture) == "two-roots") {
      // Checked while the behavior is still alive, so the entries can only come from the replaced
      // first tree, freed during the read.
      EXPECT_EQ(testplugin::destructionLog(), (std::vector<std::string>{"~firstChild", "~testTrue"}));
    }
    // The tree has to be released before counting, since its plug-in objects are legitimately
    // alive until then.
    read.behavior.reset();
    EXPECT_EQ(testplugin::liveObjects(), liveBefore);
  }
}

// ---- schema ----

std::vector<std::string> xmlFilesIn(std::string const& folder) {
  std::vector<std::string> files;
  for (std::string const& name : entriesOf(folder)) {
    // The length test keeps compare from starting before the beginning and skips a file called
    // just ".xml". For "a.xml" the comparison starts at index 1. Subfolders are not searched, so
    // shape and invalid need calls of their own.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) files.push_back(folder + "/" + name);
  }
  return files;
}

TEST(BehaviorSchemaTest, FixturesAndTeamFilesValidateAfterInclusion) {
  std::string const schema = std::string(KIV_SOURCE_DIR) + "/data/schema/zel-behavior.xsd";
  std::vector<std::string> files = xmlFilesIn(behaviorFixturePath(""));
  for (std::string const& file : xmlFilesIn(behaviorFixturePath("shape"))) files.push_back(file);
  // Guards against a wrong path: unreadable folders give empty lists, and the loop below would
  // then pass without checking anything. It stands before the team files are added, so it counts
  // fixtures only.
  ASSERT_GE(files.size(), 5u);
  for (std::string const& file : xmlFilesIn(std::string(KIV_SOURCE_DIR) + "/data/behavior")) files.push_back(file);
  for (std::string const& file : files) {
    // Inclusion happens before validation, so the schema sees the merged document, and --nonet
    // keeps xmllint from fetching anything over the network.
    ProcessResult const result =
        runProgram("/usr/bin/xmllint", {"--nonet", "--xinclude", "--noout", "--schema", schema, file});
    EXPECT_EQ(result.exitStatus, 0) << result.describe();
  }
  for (std::string const& file : xmlFilesIn(behaviorFixturePath("invalid"))) {
    ProcessResult const result =
        runProgram("/usr/bin/xmllint", {"--nonet", "--xinclude", "--noout", "--schema", schema, file});
    // Any non-zero status will do, since the files fail for different reasons, from malformed XML
    // to a violated schema.
    EXPECT_NE(result.exitStatus, 0) << file;
  }
}

TEST_F(BehaviorParserTest, SchemaValidationFollowsTheSetting) {
  dir.write("pp/bad.xml.pp", behaviorFixture("invalid/bad-ttl.xml"));
  ReadOutcome const validated = readBehavior("bad.xml", dir.path(), false, true, true);
  EXPECT_EQ(validated.thrown, READ_FAILED);
  // A schema violation is logged as "Error", whereas malformed XML is logged as "Fatal Error". The
  // closing pattern has to take in the rest of the log.
  EXPECT_THAT(validated.err, MatchesRegex("\nError at file .*bad\\.xml\\.pp, line [0-9]+, char [0-9]+\n  Message: .*"));
  EXPECT_THAT(validated.err, HasSubstr("Errors occured during parsing: 'bad.xml'\n"));

  ReadOutcome const plain = readBehavior("bad.xml", dir.path(), false, false, true);
  ASSERT_FALSE(plain.threw) << plain.err;
  // With validation off the same file is accepted and its ttl reads as 0.
  EXPECT_EQ(plain.behavior->rootOption->ttl, 0);
}

// ---- hostile input ----

TEST_F(BehaviorParserTest, TruncatedGarbledAndOverlongFilesFailCleanly) {
  addField();
  ASSERT_EQ(runProgram(resolverPath(), {"field.xml", dir.path(), "7"}).exitStatus, 0);
  std::string const good = dir.read("pp/field.xml.pp7");
  std::string const head = "<zel-behavior name=\"h\"><root-option>";
  std::string const tail = "</root-option></zel-behavior>";
  std::string deepOptions = head;
  std::string deepConditions = head + "<choice-option name=\"c\"><pre-condition>";
  // Builds 2000 nested levels, to exercise code that descends or frees level by level. The
  // conditions wrap a single testTrue in 2000 nots.
  for (int i = 0; i < 2000; ++i) {
    deepOptions += "<choice-option name=\"o" + std::to_string(i) + "\">";
    deepConditions += "<not>";
  }
  deepConditions += "<basic-condition type=\"testTrue\"/>";
  for (int i = 0; i < 2000; ++i) {
    deepOptions += "</choice-option>";
    deepConditions += "</not>";
  }
  deepOptions += tail;
  deepConditions += "</pre-condition></choice-option>" + tail;

  struct Row {
    std::string label;
    std::string text;
  };
  std::vector<Row> rows;
  // Cuts range from an empty file to one that lacks only its last two bytes. The subtractions are
  // unsigned, so the resolved file must be longer than 20 bytes.
  for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(20), good.size() / 3, good.size() / 2,
                          good.size() - 20, good.size() - 2}) {
    rows.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
  }
  std::string garbled = good;
  // Every 13th byte from index 7 gets a value between 128 and 227: index 7 becomes 0x87, index 20
  // becomes 0x94. The top bit is always set, so the replaced bytes are not ASCII.
  for (std::size_t i = 7; i < garbled.size(); i += 13) garbled[i] = static_cast<char>(0x80 + i % 100);
  rows.push_back({"high bytes", garbled});
  // The string is built by count because a literal of zero bytes would end at the first one. Three
  // bytes replace three, so the length stays the same.
  rows.push_back({"zero bytes", std::string(good).replace(good.size() / 2, 3, std::string(3, '\0'))});
  rows.push_back({"angle soup", std::string(5000, '<')});
  rows.push_back({"long name", head + "<choice-option name=\"" + std::string(1 << 20, 'n') + "\"/>" + tail});
  rows.push_back({"long condition type", head + "<choice-option name=\"c\"><pre-condition><basic-condition type=\"" +
                                             std::string(1 << 16, 't') + "\"/></pre-condition></choice-option>" + tail});
  // The ttl exceeds 64 bits, 1e999 exceeds the range of double, the player number does not fit in
  // 32 bits, and "nan" is text that some number parsers accept.
  rows.push_back({"huge numbers", head + "<choice-option name=\"c\" ttl=\"99999999999999999999\" max-utility=\"1e999\">"
                                         "<neck-control player=\"-99999999999\" pos-x=\"nan\"/></choice-option>" + tail});
  // The lambda is called on the spot. Numbered names keep the attributes distinct, since a
  // repeated attribute name is already an XML syntax error.
  rows.push_back({"many attributes", head + "<choice-option name=\"c\" " + [] {
                    std::string attributes;
                    for (int i = 0; i < 5000; ++i) attributes += "a" + std::to_string(i) + "=\"v\" ";
                    return attributes;
                  }() + "/>" + tail});
  rows.push_back({"deep options", deepOptions});
  rows.push_back({"deep conditions", deepConditions});
  // Nested entities: a is 10 characters, b is eight times a or 80, and c is eight times b or 640.
  // The document uses c twice, so 1280 characters come out of the two references.
  rows.push_back({"entity bomb", "<!DOCTYPE z [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                 "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><zel-behavior name=\"&c;\"><root-option>"
                                 "<choice-option name=\"&c;\"/></root-option></zel-behavior>"});

  for (Row const& row : rows) {
    SCOPED_TRACE(row.label);
    for (bool validate : {true, false}) {
      BehaviorDir fresh;
      fresh.write("pp/h.xml.pp", row.text);
      ReadOutcome read = readBehavior("h.xml", fresh.path(), false, validate, true);
      // Either outcome is accepted: a failed read must throw the usual text, and a successful one
      // must have a root. What counts is that the read ends in one of these two ways.
      if (read.threw) {
        // The log is shortened because some inputs carry names of up to a million characters.
        EXPECT_EQ(read.thrown, READ_FAILED) << read.err.substr(0, 2000);
      } else {
        EXPECT_NE(read.behavior->rootOption, nullptr);
      }
      read.behavior.reset();
      // Holds for both outcomes: a failed read has freed its partial tree, and a successful one
      // was released just above.
      EXPECT_EQ(testplugin::liveObjects(), liveBefore);
    }
  }
}

// ---- the boolean attribute rule ----

TEST(XmlChToBoolTest, OnlyTheExactTextTrueIsTrue) {
  // This test has no fixture and does not go through the reader, so it starts the XML library
  // itself and shuts it down at the end.
  xercesc::XMLPlatformUtils::Initialize();
  struct Row {
    XMLCh const* text;
    bool expected;
  };
  // Near misses around the one accepted text: other capitals, one character more or less, a
  // leading space, an unrelated word of the same length, empty and null. Each of them must give
  // false, and null must not crash.
  Row const rows[] = {{u"true", true},   {u"True", false}, {u"TRUE", false}, {u"yes", false}, {u"truex", false},
                      {u"tru", false},   {u"", false},     {u" true", false}, {u"zzzz", false}, {nullptr, false}};
  for (Row const& row : rows) {
    // The null row needs its own label, so that building the failure text does not convert a null
    // pointer.
    EXPECT_EQ(xmlChToBool(row.text), row.expected) << (row.text ? xmlChToString(row.text) : "null");
  }
  xercesc::XMLPlatformUtils::Terminate();
}

}  // namespace
