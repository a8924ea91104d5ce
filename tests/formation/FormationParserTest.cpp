/*
 * Checks the formation reader from the outside: its exact output and error text, the files it
 * leaves behind and the values it puts into a Formation. The first tests read the shipped
 * formation with xmllint, without it, encoded and from eleven processes at once; the next ones
 * provoke failures; the last build small texts from helper functions and inspect the result.
 * Player number n is stored in slot n - 1, so players 1, 2 and 11 appear at indexes 0, 1 and 10.
 * Role names are shared through the static playerMap, and tests that empty PATH must do their
 * xmllint work before that.
 */
#include "FormationTestSupport.h"

#include "formation/Formation.h"
#include "formation/FormationParser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Lets xmllint count the elements, so that the reader's own figure is compared with an independent
// one. It needs xmllint on PATH and therefore has to run before a PathSetting hides it. A failed
// run is reported but does not stop the caller.
std::string elementCount(std::string const& path) {
  CommandResult const result = runCommand({"xmllint", "--xpath", "count(//*)", path});
  EXPECT_TRUE(result.exited && result.status == 0) << result.err;
  std::string count = result.out;
  while (!count.empty() && (count.back() == '\n' || count.back() == ' ')) count.pop_back();
  return count;
}

// The complete output of an unencoded read of a formation named 'default'. It is the same whether
// preprocessing ran or was skipped; an encoded read prints other lines.
std::string successText(std::string const& dir, std::string const& file, std::string const& count) {
  return "\nParsing formation in " + dir + "/" + file + "\n -standard parsing-\n  parsing " + dir + "/pp/" + file +
         ".pp\n > processing Formation 'default'\nParsing of " + file + " successful  -  (" + count +
         " elements)\n\n";
}

// Sets PATH for the life of the object.
class PathSetting {
public:
  explicit PathSetting(std::string const& value) {
    char const* old = std::getenv("PATH");
    hadOld_ = old != nullptr;
    // Copies the text because the pointer from getenv may no longer be valid after the setenv
    // below.
    if (hadOld_) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  // An unset PATH is not the same as an empty one, so a variable that did not exist before is
  // removed again rather than set to "".
  ~PathSetting() {
    if (hadOld_) {
      setenv("PATH", old_.c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

private:
  bool hadOld_ = false;
  std::string old_;
};

// The text thrown when parsing yields no data. Failed preprocessing throws a different text that
// includes the file name, so the two stages can be told apart.
std::string const FAILED = "im FormationParser ist was schiefgegangen!";

// ---- The shipped formation ------------------------------------------------------------------

TEST(FormationReadShipped, PreprocessesValidatesAndReportsTheElementCount) {
  std::string const dir = repoFormationDir();
  // Preprocessing is on here, so the read itself produces the .pp file that is counted afterwards.
  ReadOutcome const read = readFormation("default.xml", dir, false, true, false);
  ASSERT_EQ(read.thrown, "") << read.err;
  std::string const count = elementCount(dir + "/pp/default.xml.pp");
  // Stops if xmllint gave no number; the comparison of the whole output would otherwise fail with
  // a misleading difference.
  ASSERT_FALSE(count.empty());
  EXPECT_EQ(read.out, successText(dir, "default.xml", count));
  EXPECT_EQ(read.err, "");
  // The preprocessor's intermediate files must be gone once the result is in place.
  EXPECT_EQ(temporaryFiles(dir + "/pp"), std::vector<std::string>());
  EXPECT_EQ(read.formation->name, "default");
  EXPECT_EQ(read.formation->type, "4-4-2");
}

TEST(FormationReadShipped, SkipPPParsesTheExistingFileWithoutXmllint) {
  FormationFolder folder;
  folder.write("default.xml", readWholeFile(repoFormationDir() + "/default.xml"));
  // This first read creates the .pp file that the second one reuses.
  ReadOutcome const first = readFormation("default.xml", folder.dir(), false, true, false);
  ASSERT_EQ(first.thrown, "") << first.err;
  std::string const count = elementCount(folder.ppDir() + "/default.xml.pp");

  // Without xmllint on the search path only a read that skips it can succeed.
  TempDir emptyPath;
  // The directory is empty, so a search for xmllint finds nothing. Being declared after emptyPath,
  // this object is destroyed first and PATH is restored before the directory object goes.
  PathSetting path(emptyPath.path());
  ReadOutcome const second = readFormation("default.xml", folder.dir(), false, true, true);
  ASSERT_EQ(second.thrown, "") << second.err;
  EXPECT_EQ(second.out, successText(folder.dir(), "default.xml", count));
  EXPECT_EQ(second.err, "");
}

TEST(FormationReadShipped, DecodesTheEncodedFileWithoutXmllint) {
  FormationFolder folder;
  folder.write("default.xml", readWholeFile(repoFormationDir() + "/default.xml"));
  ReadOutcome const first = readFormation("default.xml", folder.dir(), false, true, false);
  ASSERT_EQ(first.thrown, "") << first.err;
  std::string const count = elementCount(folder.ppDir() + "/default.xml.pp");
  // Encodes the preprocessed text, not the source, because an encoded read does no preprocessing
  // of its own. That is also why the element count taken above still applies.
  folder.writeEncoded("default.xml", readWholeFile(folder.ppDir() + "/default.xml.pp"));
  // With the plain file gone, a successful read can only have come from the encoded one.
  std::remove((folder.ppDir() + "/default.xml.pp").c_str());

  TempDir emptyPath;
  PathSetting path(emptyPath.path());
  // The encoded text is parsed from memory, where the schema's relative location does not resolve.
  ReadOutcome const read = readFormation("default.xml", folder.dir(), true, false, false);
  ASSERT_EQ(read.thrown, "") << read.err;
  EXPECT_EQ(read.out, "\nParsing formation in " + folder.dir() + "/default.xml\n -decoding & parsing-\n" +
                          " > processing Formation 'default'\nParsing of default.xml successful  -  (" + count +
                          " elements)\n\n");
  EXPECT_EQ(read.err, "");
  // Compares a value with the one from the plain read, to show that decoding changed the content
  // no more than the count.
  EXPECT_EQ(read.formation->getHomePosition(TEAMMATE_1), first.formation->getHomePosition(TEAMMATE_1));
}

// Eleven players start together and preprocess the same file while others already parse it.
TEST(FormationReadShipped, ElevenProcessesReadTogether) {
  FormationFolder folder;
  folder.write("default.xml", readWholeFile(repoFormationDir() + "/default.xml"));
  TempDir outputs;
  // A starting gate: nothing is ever written to the pipe. The children block in read until the
  // last write end is closed, which releases them all together.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  // Text still buffered at the fork would be copied into each child and written out again by its
  // flush.
  std::cout.flush();
  std::cerr.flush();
  for (int i = 0; i < 11; ++i) {
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each child inherits a write end. If it kept its own copy open, end of file would never
      // arrive and the children would wait forever.
      close(gate[1]);
      char go;
      // A return of 0 is the end of file that opens the gate; a negative result, such as an
      // interrupted call, is tried again.
      while (read(gate[0], &go, 1) < 0) {
      }
      std::string const base = outputs.path() + "/" + std::to_string(i);
      int const out = open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int const err = open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // From here on both streams go to files of this child alone, so the parent can judge each
      // process separately.
      dup2(out, 1);
      dup2(err, 2);
      int status = 0;
      try {
        useTestPlayerNumber();
        // The arguments match those of a normal first read: not encoded, validated, with
        // preprocessing. All eleven therefore write the same .pp file.
        Formation formation("default.xml", folder.dir(), false, true, false);
      } catch (char const* text) {
        // The parent expects an empty error file, so this text makes it show the reason along with
        // the failed exit status.
        std::cerr << "thrown: " << text << std::endl;
        status = 1;
      }
      std::cout.flush();
      std::cerr.flush();
      // Leaves without running destructors or exit handlers. A child that returned instead would
      // go on with the loop and the remaining tests, and would destroy its copies of the folder
      // objects the others still use.
      _exit(status);
    }
    children.push_back(child);
  }
  close(gate[0]);
  close(gate[1]);  // everybody starts now
  // Waits for all children before their files are read, as the outputs are complete only after
  // each has exited.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string const count = elementCount(folder.ppDir() + "/default.xml.pp");
  std::string const success = "Parsing of default.xml successful  -  (" + count + " elements)\n\n";
  for (int i = 0; i < 11; ++i) {
    std::string const out = readWholeFile(outputs.path() + "/" + std::to_string(i) + ".out");
    std::string const err = readWholeFile(outputs.path() + "/" + std::to_string(i) + ".err");
    // Looks only for the closing success line, with the right count, since a process that parsed a
    // partly written file would fail or report fewer elements.
    EXPECT_NE(out.find(success), std::string::npos) << "player " << i << ":\n" << out;
    EXPECT_EQ(err, "") << "player " << i;
  }
  EXPECT_EQ(temporaryFiles(folder.ppDir()), std::vector<std::string>());
}

// ---- Failures -------------------------------------------------------------------------------

TEST(FormationReadFailure, NoFormationElement) {
  FormationFolder folder;
  folder.writePreprocessed("other.xml", "<other-root><role-mapping/></other-root>");
  ReadOutcome const read = readFormation("other.xml", folder.dir(), false, false, true);
  EXPECT_EQ(read.thrown, FAILED);
  // The text is well-formed, so the parser's error handler has nothing to say and the first line
  // comes from the missing kiv-formation element. The comparison is exact: these two lines and
  // nothing else.
  EXPECT_EQ(read.err, errorLine("readFormationFile", "FormationParser::initFormation war nicht erfolgreich") +
                          errorLine("readFormationFile", "no data available - parsing canceled\n"));
}

// One way to make the parser itself report an error. Preprocessing is skipped in all cases, so the
// content reaches the parser exactly as written here.
struct ParseFailureCase {
  char const* label;
  char const* content;  // nullptr: no file at all
  bool useDatFiles;
  bool validate;
  char const* handlerStart;  // how the error handler's report begins
};

class FormationReadParseFailure : public testing::TestWithParam<ParseFailureCase> {};

TEST_P(FormationReadParseFailure, HandlerLinesThenTheTwoErrorLinesAndTheThrow) {
  ParseFailureCase const& c = GetParam();
  FormationFolder folder;
  // Without content the folder stays empty and the read has to cope with a missing file.
  if (c.content != nullptr) {
    if (c.useDatFiles) {
      folder.writeEncoded("x.xml", c.content);
    } else {
      folder.writePreprocessed("x.xml", c.content);
    }
  }
  ReadOutcome const read = readFormation("x.xml", folder.dir(), c.useDatFiles, c.validate, true);
  EXPECT_EQ(read.thrown, FAILED);
  // A file that cannot be opened is reported without a system id.
  std::string const systemId = c.content == nullptr && !c.useDatFiles ? std::string()
                               : c.useDatFiles                        ? std::string("encodedFormation")
                                                                      : folder.ppDir() + "/x.xml.pp";
  std::string const start = std::string("\n") + c.handlerStart + " at file " + systemId + ", line ";
  // Tests for a prefix only. The line number and message that follow come from the XML library and
  // may differ between its releases, so just the presence of a message is checked.
  EXPECT_EQ(read.err.compare(0, start.size(), start), 0) << read.err;
  EXPECT_NE(read.err.find("\n  Message: "), std::string::npos) << read.err;
  std::string const tail = errorLine("readFormationFile", "Errors occured during parsing: 'x.xml'") +
                           errorLine("readFormationFile", "no data available - parsing canceled\n");
  // Must stop the test when the text is too short: the unsigned subtraction below would wrap
  // around and substr would throw.
  ASSERT_GE(read.err.size(), tail.size());
  EXPECT_EQ(read.err.substr(read.err.size() - tail.size()), tail) << read.err;
}

// NoSchemaNamed is well-formed and fails through validation alone, hence "Error"; the other cases
// fail in parsing or opening and give "Fatal Error". The labels become test names, so they may
// contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormationReadParseFailure,
    testing::Values(
        ParseFailureCase{"NoSchemaNamed", "<kiv-formation name=\"v\"><role-mapping/></kiv-formation>", false, true,
                         "Error"},
        ParseFailureCase{"Malformed", "<kiv-formation name=\"m\"><role-mapping></kiv-formation>", false, false,
                         "Fatal Error"},
        ParseFailureCase{"MalformedEncoded", "<kiv-formation name=\"m\"><role-mapping>", true, false, "Fatal Error"},
        ParseFailureCase{"MissingEncoded", nullptr, true, false, "Fatal Error"},
        ParseFailureCase{"MissingPreprocessed", nullptr, false, false, "Fatal Error"}),
    [](testing::TestParamInfo<ParseFailureCase> const& info) { return std::string(info.param.label); });

TEST(FormationReadFailure, FileNameIsNeverRunThroughAShell) {
  std::string const victim = "/tmp/kiv_pwned";
  // Clears a leftover from an earlier run, which would look as if this read had created it.
  std::remove(victim.c_str());
  FormationFolder folder;
  // In a shell the semicolon would end one command and start touch. Passed as a plain argument,
  // the whole string is just the name of a file that does not exist, so preprocessing fails.
  ReadOutcome const read = readFormation("x;touch " + victim, folder.dir(), false, true, false);
  EXPECT_EQ(read.thrown, "Error during preprocessing: x;touch /tmp/kiv_pwned\n");
  struct stat info {};
  EXPECT_NE(stat(victim.c_str(), &info), 0) << victim << " was created";
  EXPECT_EQ(temporaryFiles(folder.ppDir()), std::vector<std::string>());
}

TEST(FormationReadFailure, XmllintMissingFromThePath) {
  FormationFolder folder;
  // The source file is present and valid, so the missing program is the only cause left for the
  // failure.
  folder.write("default.xml", readWholeFile(repoFormationDir() + "/default.xml"));
  TempDir emptyPath;
  PathSetting path(emptyPath.path());
  ReadOutcome const read = readFormation("default.xml", folder.dir(), false, true, false);
  EXPECT_EQ(read.thrown, "Error during preprocessing: default.xml\n");
  EXPECT_EQ(temporaryFiles(folder.ppDir()), std::vector<std::string>());
  EXPECT_FALSE(folder.dir().empty());
}

TEST(FormationReadFailure, XmllintErrorLeavesNoFiles) {
  FormationFolder folder;
  // The mismatched end tag makes xmllint fail, so the error arises before the reader's own parser
  // is reached.
  folder.write("broken.xml", "<kiv-formation><role-mapping></kiv-formation>");
  ReadOutcome const read = readFormation("broken.xml", folder.dir(), false, false, false);
  EXPECT_EQ(read.thrown, "Error during preprocessing: broken.xml\n");
  EXPECT_EQ(temporaryFiles(folder.ppDir()), std::vector<std::string>());
  struct stat info {};
  // No .pp file may remain, because a later read that skips preprocessing would take it for a
  // valid result.
  EXPECT_NE(stat((folder.ppDir() + "/broken.xml.pp").c_str(), &info), 0);
}

}  // namespace

namespace {

// ---- Reading the content (validation off) -----------------------------------------------------
// playerMap lives for the whole process, so every case uses role names of its own.

std::string mapping(std::string const& p, std::string const& extra = "") {
  return "<role-mapping>"
         "<player player-number=\"1\" active-role=\"" + p + "Keeper\" role-file=\"goalie.xml\" role-type=\"GOALIE\"/>"
         "<player player-number=\"2\" active-role=\"" + p + "Back\" role-file=\"field.xml\" role-type=\"DEFENDER\" "
         "role-side=\"LEFT\"/>"
         "<player player-number=\"11\" active-role=\"" + p + "Striker\" role-file=\"field.xml\" role-type=\"FORWARD\" "
         "role-side=\"RIGHT\"/>" +
         extra + "</role-mapping>";
}

std::string position(std::string const& role, double x, double y) {
  return "<player active-role=\"" + role + "\"><position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/></player>";
}

// The zone spans x0 to x0 + 1 and y -1 to 1, so x0 identifies an item in the result:
// bisectorItem(10) covers 10 to 11. With complete false the right-position is left out, which
// makes the item unusable.
std::string bisectorItem(double x0, bool complete = true) {
  return "<item><zone><lower-left x=\"" + std::to_string(x0) + "\" y=\"-1\"/><upper-right x=\"" +
         std::to_string(x0 + 1) + "\" y=\"1\"/></zone><left-position x=\"5\" y=\"5\"/>" +
         (complete ? "<right-position x=\"5\" y=\"-5\"/>" : "") + "</item>";
}

// Skips both validation and preprocessing, so the text needs neither a schema nor xmllint. The
// folder object ends with this call, and callers work only on the returned outcome.
ReadOutcome readContent(std::string const& name, std::string const& text) {
  FormationFolder folder;
  folder.writePreprocessed(name, text);
  return readFormation(name, folder.dir(), false, false, true);
}

std::string formation(std::string const& inner) { return "<kiv-formation name=\"default\">" + inner + "</kiv-formation>"; }

TEST(FormationReadContent, LaterMapsOfTheSameNameOverwriteOnlyTheirRoles) {
  std::string const p = "overwrite";
  ReadOutcome const read = readContent(
      "a.xml", formation(mapping(p) + "<position-map name=\"homePositions\">" + position(p + "Keeper", -50, 1) +
                         position(p + "Back", -30, 2) + "</position-map>" + "<position-map name=\"homePositions\">" +
                         position(p + "Back", -20, 3) + "</position-map>"));
  ASSERT_EQ(read.thrown, "") << read.err;
  EXPECT_EQ(read.err, "");
  // The Keeper occurs only in the first map and keeps (-50, 1), while the Back takes (-20, 3) from
  // the second. The Striker is in neither and stays undefined.
  EXPECT_EQ(read.formation->homePositions[0], Vector(-50, 1));
  EXPECT_EQ(read.formation->homePositions[1], Vector(-20, 3));
  EXPECT_FALSE(read.formation->homePositions[10].isDefined());
}

TEST(FormationReadContent, AnIncompleteItemEndsOnlyItsMap) {
  std::string const p = "incomplete";
  // In clearBallZones the item at 0 is stored and the one at 10 is incomplete, which drops the
  // item at 20 and the Back's item at 30 as well. The next map starts afresh and stores its item
  // at 40. In the direction map the item for 45 lacks its upper-right corner, so only the one for
  // 90 survives.
  ReadOutcome const read = readContent(
      "b.xml",
      formation(mapping(p) + "<bisector-zone-map name=\"clearBallZones\"><player active-role=\"" + p + "Keeper\">" +
                bisectorItem(0) + bisectorItem(10, false) + bisectorItem(20) + "</player><player active-role=\"" + p +
                "Back\">" + bisectorItem(30) + "</player></bisector-zone-map>" +
                "<bisector-zone-map name=\"preferredPassDir\"><player active-role=\"" + p + "Back\">" + bisectorItem(40) +
                "</player></bisector-zone-map>" +
                "<direction-zone-map name=\"preferredWalkDir\"><player active-role=\"" + p +
                "Striker\"><item direction=\"90\"><zone><lower-left x=\"0\" y=\"0\"/><upper-right x=\"1\" y=\"1\"/>"
                "</zone></item><item direction=\"45\"><zone><lower-left x=\"0\" y=\"0\"/></zone></item>"
                "<item direction=\"10\"><zone><lower-left x=\"0\" y=\"0\"/><upper-right x=\"1\" y=\"1\"/></zone>"
                "</item></player></direction-zone-map>"));
  ASSERT_EQ(read.thrown, "") << read.err;
  EXPECT_EQ(read.err, "");
  Formation const& f = *read.formation;
  ASSERT_EQ(f.clearBallZones[0].size(), 1u);
  EXPECT_EQ(f.clearBallZones[0].front().lowerLeft, Vector(0, -1));
  EXPECT_EQ(f.clearBallZones[0].front().rightPosition, Vector(5, -5));
  // The Back's own item is complete; it is missing because the whole map ended at the Keeper's
  // second item.
  EXPECT_TRUE(f.clearBallZones[1].empty());
  ASSERT_EQ(f.preferredPassDirZones[1].size(), 1u);
  ASSERT_EQ(f.preferredWalkDirZones[10].size(), 1u);
  EXPECT_EQ(f.preferredWalkDirZones[10].front().direction, 90.0);
}

TEST(FormationReadContent, PositionMapsMissingPositionAndUnknownNames) {
  std::string const p = "positions";
  ReadOutcome const read = readContent(
      "c.xml", formation(mapping(p) + "<position-map name=\"homePosition\">" + position(p + "Keeper", -50, 0) +
                         "</position-map><position-map name=\"kickOffPositionsOurInitiative\">" +
                         position(p + "Keeper", -49, 0) + "<player active-role=\"" + p + "Back\"/>" +
                         position(p + "Striker", -1, 0) + "</position-map>"));
  ASSERT_EQ(read.thrown, "") << read.err;
  // An incomplete item is skipped silently, unlike an unknown role, which gives an error line.
  EXPECT_EQ(read.err, "");
  Formation const& f = *read.formation;
  EXPECT_FALSE(f.homePositions[0].isDefined());  // "homePosition" is no map name
  EXPECT_EQ(f.kickOffPositionsOurInitiative[0], Vector(-49, 0));
  // The Back has no position element, and that ends the map: the Keeper before it is stored, the
  // Striker behind it is not.
  EXPECT_FALSE(f.kickOffPositionsOurInitiative[1].isDefined());
  EXPECT_FALSE(f.kickOffPositionsOurInitiative[10].isDefined());  // after the player without a position
}

TEST(FormationReadContent, ParametersAttentionAndMissingNumbers) {
  std::string const p = "params";
  ReadOutcome const read = readContent(
      "d.xml",
      formation(mapping(p) + "<strategic-positioning-parameters name=\"goal-support-positioning-SP\"><player "
                             "active-role=\"" + p + "Back\" base-x=\"1\" base-y=\"2\" pivot-x=\"3\" pivot-y=\"4\" "
                             "attract-xx=\"5\" attract-xy=\"6\" attract-yy=\"7\" attract-yx=\"8\" min-x=\"9\" "
                             "max-x=\"10\" min-y=\"11\" max-y=\"12\" max-x-dist-ahead=\"13\" max-x-dist-behind=\"14\" "
                             "max-y-dist-above=\"15\"/></strategic-positioning-parameters>"
                             "<attention-map name=\"standard\"><player active-role=\"" + p + "Back\">"
                             "<attention-to active-role=\"" + p + "Striker\"/><attention-to active-role=\"" + p +
                "Back\"/><attention-to active-role=\"" + p + "Keeper\"/></player></attention-map>"
                "<position-map name=\"homePositions\"><player active-role=\"" + p + "Striker\"><position x=\"3\"/>"
                "</player></position-map>"));
  ASSERT_EQ(read.thrown, "") << read.err;
  EXPECT_EQ(read.err, "");
  Formation const& f = *read.formation;
  Formation::strategicPositioningStruct const& set = f.goalSupportPositioningSP;
  // The attributes above are numbered 1 to 15 in this order, so entry i must hold i + 1 and two
  // swapped attributes show up at once. The last field, maxYDistBelow, is left out of the text and
  // checked separately.
  double const read16[] = {set.baseX[1],     set.baseY[1],         set.pivotX[1],         set.pivotY[1],
                           set.attractXX[1], set.attractXY[1],     set.attractYY[1],      set.attractYX[1],
                           set.minX[1],      set.maxX[1],          set.minY[1],           set.maxY[1],
                           set.maxXDistAhead[1], set.maxXDistBehind[1], set.maxYDistAbove[1]};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(read16[i], i + 1.0) << i;
  EXPECT_EQ(set.maxYDistBelow[1], UNDEF_DOUBLE);  // not given
  EXPECT_EQ(set.baseX[0], UNDEF_DOUBLE);          // not read at all
  // The list keeps the order of the entries in the file, not of the player numbers, and a role may
  // name itself.
  EXPECT_EQ(f.attentionLists[1], (std::vector<PLAYER_ID>{TEAMMATE_11, TEAMMATE_2, TEAMMATE_1}));
  EXPECT_FALSE(f.homePositions[10].isDefined());  // a missing y makes the point undefined
  // Task and position are not given in the mapping and come out as unknown, while the type and
  // side are taken from the attributes.
  EXPECT_EQ(f.roleTypes[10], RoleType(RoleType::FORWARD, RoleType::UNKNOWN_TASK, RoleType::UNKNOWN_POS, RoleType::RIGHT));
  // Follows from the mapping of the Striker as a FORWARD on the RIGHT side.
  EXPECT_EQ(f.rightForwardId, TEAMMATE_11);
  EXPECT_EQ(f.roleFiles[0], "goalie.xml");
  // The map holds the player number 11, not the slot index 10.
  EXPECT_EQ(FormationParser::playerMap.at(p + "Striker"), 11);
}

TEST(FormationReadContent, ElementCountAndAFormationWithoutName) {
  FormationFolder folder;
  // Five elements count: the root, a, b, the nested c and role-mapping. Unknown elements are
  // counted although nothing is read from them.
  folder.writePreprocessed("five.xml", "<kiv-formation type=\"x\"><a/><b><c/></b><role-mapping/></kiv-formation>");
  ReadOutcome const read = readFormation("five.xml", folder.dir(), false, false, true);
  ASSERT_EQ(read.thrown, "") << read.err;
  // Without a name attribute the line about processing the formation is absent, so the success
  // line follows directly.
  EXPECT_EQ(read.out, "\nParsing formation in " + folder.dir() + "/five.xml\n -standard parsing-\n  parsing " +
                          folder.ppDir() + "/five.xml.pp\nParsing of five.xml successful  -  (5 elements)\n\n");
  EXPECT_EQ(read.formation->name, "");
  EXPECT_EQ(read.formation->type, "x");
}

// A case adds either one more player to the mapping or one map behind it, and names the exact
// error text expected for it.
struct MendCase {
  char const* label;
  std::string extraMapping;
  std::string body;
  std::string err;
};

// Entries without a slot: each gives one line and writes nothing.
TEST(FormationReadContent, EntriesWithoutASlotAreReportedAndSkipped) {
  std::string const p = "mend";
  // The limits of the player number are tried just outside 1 to 11. A missing number reads as
  // 2147483647, the largest 32-bit int, and so falls out of range by the same check.
  MendCase const cases[] = {
      {"player number 12",
       "<player player-number=\"12\" active-role=\"" + p + "Twelve\" role-file=\"x.xml\" role-type=\"GOALIE\"/>", "",
       errorLine("initPlayerMap", "player-number = 12 of role " + p + "Twelve out of range  --> ignored !")},
      {"player number 0",
       "<player player-number=\"0\" active-role=\"" + p + "Zero\" role-file=\"x.xml\" role-type=\"GOALIE\"/>", "",
       errorLine("initPlayerMap", "player-number = 0 of role " + p + "Zero out of range  --> ignored !")},
      {"player number missing",
       "<player active-role=\"" + p + "NoNumber\" role-file=\"x.xml\" role-type=\"GOALIE\"/>", "",
       errorLine("initPlayerMap", "player-number = 2147483647 of role " + p + "NoNumber out of range  --> ignored !")},
      {"unknown role in a position map", "",
       "<position-map name=\"homePositions\">" + position(p + "Ghost", 1, 1) + "</position-map>",
       errorLine("fillVectorArray", "unknown active-role '" + p + "Ghost'  --> ignored !")},
      {"unknown role in a parameter set", "",
       "<strategic-positioning-parameters name=\"offensive-SP\"><player active-role=\"" + p +
           "Ghost\" base-x=\"1\"/></strategic-positioning-parameters>",
       errorLine("readSPParams", "unknown active-role '" + p + "Ghost'  --> ignored !")},
      {"unknown role in a bisector map", "",
       "<bisector-zone-map name=\"clearBallZones\"><player active-role=\"" + p + "Ghost\">" + bisectorItem(0) +
           "</player></bisector-zone-map>",
       errorLine("fillBisectorZoneList", "unknown active-role '" + p + "Ghost'  --> ignored !")},
      {"unknown role in a direction map", "",
       "<direction-zone-map name=\"preferredWalkDir\"><player active-role=\"" + p + "Ghost\"><item direction=\"1\">"
       "<zone><lower-left x=\"0\" y=\"0\"/><upper-right x=\"1\" y=\"1\"/></zone></item></player></direction-zone-map>",
       errorLine("fillDirectionZoneList", "unknown active-role '" + p + "Ghost'  --> ignored !")},
      {"unknown player in the attention map", "",
       "<attention-map name=\"standard\"><player active-role=\"" + p + "Ghost\"><attention-to active-role=\"" + p +
           "Back\"/></player></attention-map>",
       errorLine("fillAttentionList", "unknown active-role '" + p + "Ghost'  --> ignored !")},
      {"attention to an unknown role", "",
       "<attention-map name=\"standard\"><player active-role=\"" + p + "Back\"><attention-to active-role=\"" + p +
           "Ghost\"/></player></attention-map>",
       errorLine("fillAttentionList", "unknown active-role '" + p + "Ghost'  --> ignored !")},
  };
  for (MendCase const& c : cases) {
    // The three valid roles are mapped anew in each case with the same numbers, so sharing one
    // prefix changes nothing between the cases.
    ReadOutcome const read = readContent("m.xml", formation(mapping(p, c.extraMapping) + c.body));
    ASSERT_EQ(read.thrown, "") << c.label << "\n" << read.err;
    EXPECT_EQ(read.err, c.err) << c.label;
    Formation const& f = *read.formation;
    // Only the three mapped slots carry anything.
    for (int slot = 0; slot < Formation::SLOTS; ++slot) {
      // Players 1, 2 and 11 are the valid ones. The other slots must keep an undefined role type,
      // which would expose an entry written to a wrong slot.
      bool const mapped = slot == 0 || slot == 1 || slot == 10;
      EXPECT_EQ(f.roleTypes[slot] != RoleType::UNDEF_ROLE_TYPE, mapped) << c.label << " slot " << slot;
      EXPECT_FALSE(f.homePositions[slot].isDefined()) << c.label;
      EXPECT_TRUE(f.clearBallZones[slot].empty()) << c.label;
      EXPECT_TRUE(f.preferredWalkDirZones[slot].empty()) << c.label;
      EXPECT_EQ(f.offensiveSP.baseX[slot], UNDEF_DOUBLE) << c.label;
      EXPECT_TRUE(f.attentionLists[slot].empty()) << c.label;
    }
  }
  // Rejected roles must not enter the shared map either, or a later file could refer to them and
  // reach a slot that does not exist.
  EXPECT_EQ(FormationParser::playerMap.count(p + "Twelve"), 0u);
  EXPECT_EQ(FormationParser::playerMap.count(p + "Ghost"), 0u);
}

}  // namespace
