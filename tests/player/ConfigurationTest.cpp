// Settings: defaults, the name maps and the player.conf reader.
#include "player/Configuration.h"
#include "player/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The line carries player number 0, so the fixture sets that number in the Log before each of its
// tests.
std::string errorLine(std::string const& function, std::string const& text) {
  return "EE: player(0) function(" + function + ") : " + text + "\n";
}

std::string readerError(std::string const& text) { return errorLine("readConfigurationFile", text); }

std::string unknownName(std::string const& name) {
  return errorLine("getEnumFromString", name + " has no corresponding type in theAgentConfigMap");
}

// Tests here write a settings file, let the shared Configuration read it and compare the fields
// and the error text. Only the agent settings are reset around each test, so one that changes the
// maps or another group has to put that back itself.
class ConfigurationFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = Configuration::instance();
    conf->setDefaultAgentParameters();
    Log::instance()->playerNumber = 0;
  }
  void TearDown() override { conf->setDefaultAgentParameters(); }

  // Writes player.conf, reads it and returns what went to stderr.
  std::string readSettings(std::string const& content) {
    // Each call replaces the file of the call before, so one test can read many contents in turn.
    // The fields are not reset between calls, which some tests rely on and others undo themselves.
    std::string path = dir.write("player.conf", content);
    testing::internal::CaptureStderr();
    conf->readConfigurationFile(path);
    return testing::internal::GetCapturedStderr();
  }

  Configuration* conf = nullptr;
  TempDir dir;
};

// The sizes are fixed numbers, so a new setting needs its count raised here. For agent settings
// the count also appears in the progress line checked further down.
TEST(ConfigurationMaps, HoldEveryNamedField) {
  Configuration* conf = Configuration::instance();
  EXPECT_EQ(conf->theAgentConfigMap.size(), 48u);
  EXPECT_EQ(conf->theCoachConfigMap.size(), 2u);
  EXPECT_EQ(conf->theServerConfigMap.size(), 180u);
  for (auto const* map : {&conf->theAgentConfigMap, &conf->theCoachConfigMap, &conf->theServerConfigMap}) {
    for (auto const& entry : *map) {
      // The readers and the default setter handle kinds 1 to 4; an entry outside this range would
      // be reported and skipped instead of set.
      EXPECT_GE(entry.second.type, 1) << entry.first;
      EXPECT_LE(entry.second.type, 4) << entry.first;
      EXPECT_NE(entry.second.field, nullptr) << entry.first;
      EXPECT_NE(entry.second.defaultValue, nullptr) << entry.first;
      EXPECT_TRUE(entry.second.text.empty()) << entry.first;
    }
  }
  // The map entry of a setting points at the field of the same name.
  EXPECT_EQ(conf->theAgentConfigMap.at("teamName").field, &conf->teamName);
  EXPECT_EQ(conf->theAgentConfigMap.at("connectTimeout").field, &conf->connectTimeout);
  EXPECT_EQ(conf->theCoachConfigMap.at("sayFormation").field, &conf->sayFormation);
  EXPECT_EQ(conf->theServerConfigMap.at("port").field, &conf->port);
  // Fields without a key and settings of other groups are not agent settings.
  for (char const* name : {"myId", "playingSide", "penaltySide", "coachName", "port", "ball_decay"}) {
    // count leaves the map alone, whereas operator[] would insert the missing key and spoil the
    // size checked above.
    EXPECT_EQ(conf->theAgentConfigMap.count(name), 0u) << name;
  }
}

// The fields are set back first, so the values checked are those the default setters write and not
// leftovers of an earlier test.
TEST(ConfigurationDefaults, AgentAndCoachSettings) {
  Configuration* conf = Configuration::instance();
  conf->setDefaultAgentParameters();
  conf->setDefaultCoachParameters();
  EXPECT_EQ(conf->serverName, "localhost");
  EXPECT_EQ(conf->qorhost, "localhost");
  EXPECT_EQ(conf->connectTimeout, 5);
  EXPECT_EQ(conf->protocolVersion, 12);
  EXPECT_EQ(conf->clangMinVersion, 7);
  EXPECT_EQ(conf->clangMaxVersion, 8);
  EXPECT_FALSE(conf->clangVersionOK);
  EXPECT_EQ(conf->timer, "asyncTimer");
  EXPECT_EQ(conf->bodyInfoBufferSize, 30);
  EXPECT_EQ(conf->sendActionTimeOffset, 20);
  EXPECT_EQ(conf->sendActionSafetyTime, 10);
  EXPECT_DOUBLE_EQ(conf->minInterruptDiffTime, 1.0);
  EXPECT_EQ(conf->teamName, "Velmora");
  EXPECT_EQ(conf->opponentName, "");
  EXPECT_EQ(conf->startPlayMode, "before_kick_off");
  EXPECT_EQ(conf->playerNumber, 2147483647);
  EXPECT_EQ(conf->numberOfOpponents, 11);
  EXPECT_EQ(conf->numberOfOwnPlayers, 11);
  // The sum of the two team sizes above, 11 + 11.
  EXPECT_EQ(conf->maxPlayerCount, 22);
  EXPECT_EQ(conf->qorport, 6010);
  EXPECT_EQ(conf->worldModelHistory, 20);
  EXPECT_TRUE(conf->validateFiles);
  EXPECT_FALSE(conf->useDatFiles);
  EXPECT_FALSE(conf->skipPP);
  EXPECT_FALSE(conf->isGoalie);
  EXPECT_EQ(conf->formationFile, "");
  EXPECT_EQ(conf->behaviorFile, "");
  EXPECT_EQ(conf->formationDir, "../data/formations");
  EXPECT_EQ(conf->behaviorDir, "../data/behavior");
  EXPECT_EQ(conf->learningDir, "../data/learning");
  EXPECT_EQ(conf->learningClass, "LearnDribblingSmart");
  EXPECT_EQ(conf->tEpisodes, 0);
  EXPECT_EQ(conf->vffile_dribbleHeteroFast, "dribbleHeteroFast.vf");
  EXPECT_EQ(conf->mafile_dribbleStdSlow, "dribbleStdSlow.ma");
  EXPECT_EQ(conf->coachName, "");
  EXPECT_FALSE(conf->sayFormation);
}

// These fields are read without a reset, so the test needs them untouched by whatever ran before
// in the same process. A test that lets an Agent connect has to restore them.
TEST(ConfigurationDefaults, RunTimeFieldsBeforeHandshake) {
  Configuration* conf = Configuration::instance();
  EXPECT_EQ(conf->myId, UNDEF_PLAYER);
  EXPECT_EQ(static_cast<int>(conf->myId), 24);
  EXPECT_EQ(conf->playingSide, 2);
  EXPECT_EQ(conf->penaltySide, 2);
}

// The default of rlconf is built from the environment when the agent map is initialised, and
// reaches the field when the defaults are set. So each half changes the variable, rebuilds the map
// and then sets the defaults, in that order.
TEST(ConfigurationDefaults, RlconfFollowsLearningDir) {
  Configuration* conf = Configuration::instance();
  char const* saved = std::getenv("LEARNING_DIR");
  // The text is copied because later setenv and unsetenv calls may invalidate the pointer from
  // getenv. Afterwards the pointer serves only to tell whether the variable was set.
  std::string savedValue = saved != nullptr ? saved : "";

  setenv("LEARNING_DIR", "/x", 1);
  testing::internal::CaptureStdout();
  conf->initAgentConfigMap();
  testing::internal::GetCapturedStdout();
  conf->setDefaultAgentParameters();
  EXPECT_EQ(conf->rlconf, "/x/rl-dribble.conf");
  // The variable changes the path in rlconf but leaves learningDir at its own default.
  EXPECT_EQ(conf->learningDir, "../data/learning");

  // With the variable gone the path falls back to the default learning directory. This run comes
  // second, so the shared map is left with the fallback for later tests.
  unsetenv("LEARNING_DIR");
  testing::internal::CaptureStdout();
  conf->initAgentConfigMap();
  std::string progress = testing::internal::GetCapturedStdout();
  conf->setDefaultAgentParameters();
  EXPECT_EQ(conf->rlconf, "../data/learning/rl-dribble.conf");
  EXPECT_EQ(progress, "   Configuration::initAgentConfigMap   [48 config parameters]\n");

  // A variable that was not set at the start simply stays unset.
  if (saved != nullptr) setenv("LEARNING_DIR", savedValue.c_str(), 1);
}

// Kind 9 lies outside the handled range of 1 to 4. A local map is used, so the shared maps are not
// touched.
TEST(ConfigurationDefaults, UnknownKindIsReportedAndSkipped) {
  Configuration* conf = Configuration::instance();
  int field = 5;
  int other = 7;
  int otherDefault = 8;
  Configuration::ConfigMap map;
  map["broken"] = Configuration::configParameter{9, &field, &field, ""};
  map["fine"] = Configuration::configParameter{Configuration::KIND_INT, &other, &otherDefault, ""};
  testing::internal::CaptureStderr();
  conf->setDefaultParameters(map);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            errorLine("setDefaultParameters", "unhandled type (9) of config parameter broken"));
  // The int entry still goes from 7 to its default 8, although the same map holds a broken entry.
  EXPECT_EQ(other, 8);
}

// The settings file and the server's parameters report an entry of unknown kind
// and leave its field alone.
TEST_F(ConfigurationFileTest, UnknownKindInTheReadersIsReportedAndSkipped) {
  int field = 5;
  // Both entries point at the local variable, so a write by either reader would show up as a 3 or
  // a 4 in place of the 5.
  conf->theAgentConfigMap["broken"] = Configuration::configParameter{9, &field, &field, ""};
  conf->theServerConfigMap["broken"] = Configuration::configParameter{9, &field, &field, ""};
  std::string const fileErr = readSettings("broken 3\n");
  testing::internal::CaptureStderr();
  conf->parseServerParameters("(server_param (broken 4))");
  std::string const serverErr = testing::internal::GetCapturedStderr();
  // The entries must leave the shared maps before the test ends: they hold the address of a local
  // variable, and the size checks expect 48 and 180 entries.
  conf->theAgentConfigMap.erase("broken");
  conf->theServerConfigMap.erase("broken");
  EXPECT_EQ(fileErr, errorLine("readConfigurationFile", "unhandled type (9) of config parameter broken"));
  EXPECT_EQ(serverErr, errorLine("parseServerParameters", "unhandled type (9) of config parameter broken"));
  EXPECT_EQ(field, 5);
}

struct BoolCase {
  char const* word;
  bool expected;
};

// A value is true when it begins with 1, yes, YES, on, ON, true or TRUE, and false otherwise. So
// "online" passes through its "on" and "10" through its "1", while "On", "Yes" and "True" fail
// because mixed case matches no prefix.
TEST_F(ConfigurationFileTest, BoolValuesByPrefix) {
  std::vector<BoolCase> cases = {
      {"1", true},     {"yes", true},  {"on", true},   {"online", true}, {"10", true},
      {"YES", true},   {"ON", true},   {"true", true}, {"TRUE", true},   {"yesterday", true},
      {"True", false}, {"no", false},  {"0", false},   {"y", false},     {"On", false},
      {"off", false},  {"Yes", false}, {"-1", false},  {"o", false},
  };
  for (BoolCase const& c : cases) {
    // The field starts with the opposite value, so a reader that wrote nothing would fail.
    conf->isGoalie = !c.expected;
    EXPECT_EQ(readSettings(std::string("isGoalie ") + c.word + "\n"), "") << c.word;
    EXPECT_EQ(conf->isGoalie, c.expected) << c.word;
  }
}

// Conversion stops at the first character that does not fit: "-3x" gives -3 and "7.9" gives 7 for
// an int. Text without leading digits gives 0 and no error line. Each row fills in just one of the
// two field pointers.
TEST_F(ConfigurationFileTest, NumbersReadLikeStrtolAndStrtod) {
  struct Case {
    char const* line;
    int* intField;
    double* doubleField;
    double expected;
  };
  std::vector<Case> cases = {
      {"connectTimeout abc\n", &conf->connectTimeout, nullptr, 0},
      {"connectTimeout 42\n", &conf->connectTimeout, nullptr, 42},
      {"connectTimeout -3x\n", &conf->connectTimeout, nullptr, -3},
      {"connectTimeout 7.9\n", &conf->connectTimeout, nullptr, 7},
      {"connectTimeout\t12\r\n", &conf->connectTimeout, nullptr, 12},
      {"minInterruptDiffTime 2.5x\n", nullptr, &conf->minInterruptDiffTime, 2.5},
      {"minInterruptDiffTime abc\n", nullptr, &conf->minInterruptDiffTime, 0},
      {"minInterruptDiffTime 1e-3\n", nullptr, &conf->minInterruptDiffTime, 0.001},
  };
  for (Case const& c : cases) {
    conf->setDefaultAgentParameters();
    EXPECT_EQ(readSettings(c.line), "") << c.line;
    if (c.intField != nullptr) {
      EXPECT_EQ(*c.intField, static_cast<int>(c.expected)) << c.line;
    } else {
      EXPECT_DOUBLE_EQ(*c.doubleField, c.expected) << c.line;
    }
  }
}

// The value runs from behind the opening quotes to the next quote or, when that is missing, to the
// line end. Blanks inside are kept, words after the closing quote are dropped, and several opening
// quotes count as one.
TEST_F(ConfigurationFileTest, QuotedStringValues) {
  struct Case {
    char const* line;
    std::string* field;
    std::string expected;
  };
  std::vector<Case> cases = {
      {"teamName \"A B\"\n", &conf->teamName, "A B"},
      {"teamName \"A B\"\r\n", &conf->teamName, "A B"},
      {"teamName \"  padded  \" trailing words\n", &conf->teamName, "  padded  "},
      {"behaviorFile \"\"\n", &conf->behaviorFile, ""},
      {"behaviorFile \"\"\r\n", &conf->behaviorFile, ""},
      {"behaviorFile \"\"", &conf->behaviorFile, ""},
      {"teamName \"abc\n", &conf->teamName, "abc"},
      {"teamName \"abc\r\n", &conf->teamName, "abc"},
      {"teamName \"abc", &conf->teamName, "abc"},
      {"teamName \"\n", &conf->teamName, ""},
      {"teamName \"\"Double\"\"\n", &conf->teamName, "Double"},
      {"formationFile \"4-4-2.xml\"\n", &conf->formationFile, "4-4-2.xml"},
  };
  for (Case const& c : cases) {
    conf->setDefaultAgentParameters();
    // The default of behaviorFile is already empty, so without this marker the rows that expect an
    // empty value would pass even if nothing was written.
    conf->behaviorFile = "unchanged.xml";
    EXPECT_EQ(readSettings(c.line), "") << c.line;
    EXPECT_EQ(*c.field, c.expected) << c.line;
  }
}

// The count n tells how far a line got: 1 for a name without a value, -1 for a line of blanks
// only. A # starts a comment only in the first column, so " #x 1" is taken as a setting named #x.
TEST_F(ConfigurationFileTest, ReportsFaultyLinesAndGoesOn) {
  std::string err = readSettings(
      "foo 1\n"
      "connectTimeout\n"
      "   \n"
      "teamName Velmora\n"
      " #x 1\n"
      "# comment\n"
      "\n"
      "connectTimeout 9\n");
  EXPECT_EQ(err, unknownName("foo") +
                     readerError("Illegal line: (connectTimeout\n) in config file (n=1)") +
                     readerError("Illegal line: (   \n) in config file (n=-1)") +
                     readerError("Illegal line for STRING-param: (teamName Velmora\n) in config file") +
                     unknownName("#x"));
  EXPECT_EQ(conf->teamName, "Velmora");
  // The good last line is still applied after five reported ones.
  EXPECT_EQ(conf->connectTimeout, 9);
}

// Both line end styles count as empty lines, and a # directly before a valid setting disables it.
TEST_F(ConfigurationFileTest, CommentsAndEmptyLinesChangeNothing) {
  conf->teamName = "Kept";
  EXPECT_EQ(readSettings("# teamName \"Other\"\n\n\r\n#\n#connectTimeout 1\n"), "");
  EXPECT_EQ(conf->teamName, "Kept");
  EXPECT_EQ(conf->connectTimeout, 5);
}

TEST_F(ConfigurationFileTest, OnlyExactAgentKeysAreSettings) {
  // Other letter case, coach settings, server parameters and run-time fields are unknown names.
  std::string err = readSettings(
      "teamname \"x\"\n"
      "coachName \"c\"\n"
      "port 7000\n"
      "myId 3\n");
  EXPECT_EQ(err, unknownName("teamname") + unknownName("coachName") + unknownName("port") +
                     unknownName("myId"));
  EXPECT_EQ(conf->teamName, "Velmora");
  EXPECT_EQ(conf->port, 6000);
  EXPECT_EQ(conf->myId, UNDEF_PLAYER);
}

// A repeated name is no error; each line simply overwrites the field, so 1, 2 and 3 leave 3.
TEST_F(ConfigurationFileTest, LastLineWinsAndFinalLineNeedsNoLineEnd) {
  EXPECT_EQ(readSettings("connectTimeout 1\nconnectTimeout 2\nconnectTimeout 3"), "");
  EXPECT_EQ(conf->connectTimeout, 3);
}

TEST_F(ConfigurationFileTest, OverlongLinesAreSkippedWhole) {
  std::string const tooLong = readerError("Illegal line: longer than 511 characters, skipped");

  // Read in 511-character parts, this line's tail would set the team name.
  std::string smuggling = "teamName \"" + std::string(501, 'a') + "teamName \"Evil\"";
  // The opening part takes 10 characters and the letters 501, so the second part would begin
  // exactly at the inner teamName. The whole line has 526 characters.
  ASSERT_GT(smuggling.size(), 511u);
  EXPECT_EQ(readSettings(smuggling + "\nconnectTimeout 4\n"), tooLong);
  EXPECT_EQ(conf->teamName, "Velmora");
  // Skipping ends at the overlong line's own end, so the line after it is read as usual.
  EXPECT_EQ(conf->connectTimeout, 4);

  EXPECT_EQ(readSettings(std::string(2000, 'z') + "\n"), tooLong);
  // The name and blank take 15 characters, which with 1985 digits makes 2000. It is still reported
  // once and not once per part.
  EXPECT_EQ(readSettings("connectTimeout " + std::string(1985, '7') + "\r\n"), tooLong);
  EXPECT_EQ(conf->connectTimeout, 4);
  // The overlong line ends with the file instead of a line end, and its tail must not be taken as
  // a setting either.
  EXPECT_EQ(readSettings(std::string(100000, ' ') + "connectTimeout 8"), tooLong);
  EXPECT_EQ(conf->connectTimeout, 4);

  // An overlong comment is still a comment.
  EXPECT_EQ(readSettings("#" + std::string(1000, 'c') + " connectTimeout 6\n"), "");
  EXPECT_EQ(conf->connectTimeout, 4);
}

// The limit counts the characters before the line end: 10 up to the opening quote, 500 of value
// and 1 closing quote make 511. Neither line end style takes away from that.
TEST_F(ConfigurationFileTest, LinesOf511CharactersAreTaken) {
  std::string value(500, 'v');
  std::string line = "teamName \"" + value + "\"";
  ASSERT_EQ(line.size(), 511u);
  EXPECT_EQ(readSettings(line + "\n"), "");
  EXPECT_EQ(conf->teamName, value);
  // Clears the value of the first read, so the second one has to write it again.
  conf->teamName = "x";
  EXPECT_EQ(readSettings(line + "\r\n"), "");
  EXPECT_EQ(conf->teamName, value);
}

TEST_F(ConfigurationFileTest, LongWordsAreUnknownNames) {
  // Longer than 255 characters but within a line: simply an unknown name.
  std::string word(400, 'w');
  // 402 characters fit into a line, and the error text repeats the whole 400-character name.
  EXPECT_EQ(readSettings(word + " 1\n"), unknownName(word));
  // A 600-character word makes its line overlong.
  EXPECT_EQ(readSettings(std::string(600, 'w') + " 1\n"),
            readerError("Illegal line: longer than 511 characters, skipped"));
  // The number is far too large for an int. Only the absence of an error line is checked, not the
  // value stored.
  EXPECT_EQ(readSettings("connectTimeout " + std::string(300, '1') + "\n"), "");
  EXPECT_EQ(readSettings("isGoalie " + std::string(400, 'y') + "\n"), "");
  // A row of y characters does not begin with "yes", so it reads as false.
  EXPECT_FALSE(conf->isGoalie);
}

// The reader has to get through bytes that form no sensible line. What it reports for them is
// ignored; only its survival and the settings after it count.
TEST_F(ConfigurationFileTest, GarbledBytesGiveErrorLinesOnly) {
  std::string garbage;
  unsigned int state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // A fixed start value and unsigned arithmetic, which wraps by definition, give the same bytes
    // in each run, so a failure can be repeated.
    state = state * 1103515245u + 12345u;
    garbage.push_back(static_cast<char>(state >> 16));
  }
  readSettings(garbage);
  readSettings(std::string(5000, '"') + "\n" + std::string(3000, '\0') + "\n");
  // The length of 15 is passed because the text holds a zero byte, at which a plain literal would
  // end. The value stops there as well, leaving just "a".
  EXPECT_EQ(readSettings(std::string("teamName \"a\0b\"\n", 15)), "");
  EXPECT_EQ(conf->teamName, "a");
  EXPECT_EQ(conf->port, 6000);
}

TEST_F(ConfigurationFileTest, MissingFileIsReportedWithErrno) {
  // 77 is not the default, so the check at the end shows that a missing file neither changes the
  // field nor resets it.
  conf->connectTimeout = 77;
  testing::internal::CaptureStderr();
  conf->readConfigurationFile(dir.path() + "/absent.conf");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            readerError("Can't open config file " + dir.path() +
                        "/absent.conf  errno = 2  -  No such file or directory"));
  EXPECT_EQ(conf->connectTimeout, 77);
}

}  // namespace
