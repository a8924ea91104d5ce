// The coach's settings: key tables and defaults, "coach.conf" lines, array
// values and the server's parameter message.
#include "CoachTestSupport.h"

#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "support/ErrorOutput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Works on the shared globalConf, which the base fixture sets back around each test. The files
// live in the test's own folder, so no coach.conf from elsewhere is read.
class CoachConfigurationTest : public CoachTest {
protected:
  // Reads the text as "coach.conf" into globalConf; returns the error output.
  std::string readFile(std::string const& content) {
    globalConf.configFileName = dir.write("coach.conf", content);
    return stderrOf([] { globalConf.readConfigurationFile(); });
  }

  // The logical lines of the text as readLine gives them, and the error output.
  std::vector<std::string> logicalLines(std::string const& content, std::string* err = nullptr) {
    std::string const path = dir.write("lines.conf", content);
    std::vector<std::string> lines;
    std::string const written = stderrOf([&] {
      FILE* file = std::fopen(path.c_str(), "r");
      // A null pointer ends the reading, not an empty string: a lone backslash at the end of a
      // file gives an empty logical line. Each line is copied into the list before the next one is
      // read.
      for (char* line = globalConf.readLine(file); line != nullptr; line = globalConf.readLine(file)) {
        lines.push_back(line);
      }
      std::fclose(file);
    });
    if (err != nullptr) *err = written;
    return lines;
  }

  TempDir dir;
};

// Walks the tables and compares each field with the default stored beside its pointer. A new key
// therefore has to change the counts below as well.
TEST_F(CoachConfigurationTest, TablesHoldEveryKeyWithItsTypeAndDefault) {
  // The map is a copy, but the pointers in it still lead to the fields of globalConf.
  Configuration::OptionMap options = globalConf.getOptionMap();
  Configuration::StringOptionMap strings = globalConf.getStringOptionMap();
  EXPECT_EQ(options.size(), 177u);
  EXPECT_EQ(strings.size(), 11u);
  int types[3] = {0, 0, 0};
  for (auto entry = options.begin(); entry != options.end(); ++entry) {
    Configuration::PARAM_TYPE const type = Configuration::getOptionType(entry);
    // Has to stop the test before the type is used as an index into the three counters.
    ASSERT_LE(static_cast<int>(type), 2) << entry->first;
    ++types[type];
    double const value = entry->second.second;
    // Defaults of all three types are stored as double. An int is compared after a cast, and a
    // bool counts as true for anything but 0.
    switch (type) {
      case Configuration::PARAM_INT:
        EXPECT_EQ(*Configuration::getIntPtr(entry), static_cast<int>(value)) << entry->first;
        break;
      case Configuration::PARAM_DOUBLE:
        EXPECT_EQ(*Configuration::getDoublePtr(entry), value) << entry->first;
        break;
      default:
        EXPECT_EQ(*Configuration::getBoolPtr(entry), value != 0.0) << entry->first;
        break;
    }
  }
  // The three counts add up to the size of the table: 58 + 85 + 34 = 177.
  EXPECT_EQ(types[Configuration::PARAM_INT], 58);
  EXPECT_EQ(types[Configuration::PARAM_DOUBLE], 85);
  EXPECT_EQ(types[Configuration::PARAM_BOOL], 34);
  for (auto const& entry : strings) EXPECT_EQ(*entry.second.first, entry.second.second) << entry.first;

  // A sample of the defaults and the entries pointing at the fields.
  EXPECT_EQ(globalConf.olcoach_port, 6002);
  EXPECT_EQ(globalConf.keepaway_start, -1);
  EXPECT_EQ(globalConf.worldModelHistory, 20);
  EXPECT_EQ(globalConf.communicationTimeout, 10);
  EXPECT_DOUBLE_EQ(globalConf.goal_width, 14.02);
  EXPECT_DOUBLE_EQ(globalConf.minmoment, -180.0);
  EXPECT_TRUE(globalConf.back_passes);
  EXPECT_FALSE(globalConf.synch_mode);
  EXPECT_EQ(globalConf.formation_xml_file, "kiv_formation_std.xml");
  EXPECT_EQ(globalConf.log_date_format, "%Y%m%d%H%M-");
  // The fixture has just assigned a temporary Configuration to globalConf. The entries must lead
  // to the fields of globalConf itself, not to those of the temporary, or settings would be
  // written to the wrong place.
  EXPECT_EQ(options["half_time"].first.first, &globalConf.half_time);
  EXPECT_EQ(options["ball_decay"].first.first, &globalConf.ball_decay);
  EXPECT_EQ(strings["landmark_file"].first, &globalConf.landmark_file);

  EXPECT_EQ(globalConf.configFileName, "coach.conf");
  EXPECT_EQ(globalConf.teamName, "Velmora");
  EXPECT_EQ(globalConf.coachName, "");
  EXPECT_EQ(globalConf.host, "localhost");
  EXPECT_EQ(globalConf.uniformNumber, INT_MAX);
  EXPECT_EQ(globalConf.ownPlayerId, UNDEF_PLAYER);
  EXPECT_EQ(globalConf.playingSide, 2);
  EXPECT_EQ(globalConf.playModeWord, "before_kick_off");
  EXPECT_EQ(globalConf.maxPlayerCount, 22);
  EXPECT_FALSE(globalConf.sayFormation);
  EXPECT_FALSE(globalConf.reconnect);
}

// A backslash before the line feed joins two lines, and a comment in between is dropped, so "a \",
// "# dropped", "b" become "a b". The first colon turns into a blank and later ones stay. Comments
// and empty lines vanish, but a line of blanks is kept and left to the caller. A continuation at
// the end of the file gives what was read so far.
TEST_F(CoachConfigurationTest, LogicalLines) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  } const cases[] = {
      {"say_coach_cnt_max \\\n50\n", {"say_coach_cnt_max 50\n"}},
      {"# comment\n\nhalf_time 10\n", {"half_time 10\n"}},
      {"a \\\n# dropped\nb\n", {"a b\n"}},
      {"synch_mode: ON\n", {"synch_mode  ON\n"}},
      {"a: b: c\n", {"a  b: c\n"}},
      {"   \n", {"   \n"}},
      {"last line", {"last line"}},
      {"end \\\n", {"end "}},
      {"x\n\\\n", {"x\n", ""}},
      {"", {}},
      {"#only\n\n", {}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(logicalLines(c.content), c.lines);
  }
}

TEST_F(CoachConfigurationTest, OverlongLogicalLinesAreSkippedWhole) {
  // The longest line that fits: the buffer has 16,384 places, the line with its line feed takes
  // 16,383, and one is left for the closing NUL.
  std::string const longest(Configuration::LINE_BUFFER_SIZE - 2, 'x');  // with its line feed 16,383 characters
  std::string err;
  EXPECT_EQ(logicalLines(longest + "\nhalf_time 3\n", &err), (std::vector<std::string>{longest + "\n", "half_time 3\n"}));
  EXPECT_EQ(err, "");

  std::string const tooLong(Configuration::LINE_BUFFER_SIZE, 'y');
  // The whole line has to go. If its rest were read as a new line, the setting after it would be
  // lost or garbled.
  EXPECT_EQ(logicalLines(tooLong + "\nhalf_time 3\n", &err), std::vector<std::string>{"half_time 3\n"});
  EXPECT_EQ(err, "Illegal line: longer than 16383 characters, skipped\n");

  // A long line made of continuations, and one of 20,000 characters without a line feed.
  std::string continued;
  // Each piece has 500 characters and fits easily, but the joined line would have 20,000. The
  // limit applies to the joined line, so "tail" is skipped with it and one report is written.
  for (int i = 0; i < 40; ++i) continued += std::string(500, 'z') + "\\\n";
  EXPECT_EQ(logicalLines(continued + "tail\nhalf_time 4\n", &err), std::vector<std::string>{"half_time 4\n"});
  EXPECT_EQ(err, "Illegal line: longer than 16383 characters, skipped\n");
  EXPECT_TRUE(logicalLines(std::string(20000, 'w'), &err).empty());
  EXPECT_EQ(err, "Illegal line: longer than 16383 characters, skipped\n");
}

// Covers the accepted forms in a single file: a continued line, a colon after the key, and switch
// words in any mixture of cases, as "ON" and "YeS".
TEST_F(CoachConfigurationTest, SettingsFileLines) {
  std::string const err = readFile(
      "olcoach_port 6010\n"
      "say_coach_cnt_max \\\n50\n"
      "synch_mode: ON\n"
      "use_offside 1\n"
      "verbose YeS\n"
      "ball_decay 0.5\n"
      "formation_xml_file other.xml\n"
      "landmark_file \"~/x y\"\n"
      "# comment\n"
      "\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(globalConf.olcoach_port, 6010);
  EXPECT_EQ(globalConf.say_coach_cnt_max, 50);
  EXPECT_TRUE(globalConf.synch_mode);
  EXPECT_FALSE(globalConf.use_offside);  // in the file only "yes" and "on" count
  EXPECT_TRUE(globalConf.verbose);
  EXPECT_DOUBLE_EQ(globalConf.ball_decay, 0.5);
  EXPECT_EQ(globalConf.formation_xml_file, "other.xml");
  EXPECT_EQ(globalConf.landmark_file, "\"~/x");  // one word, no quoting
}

// Three faults are reported: a line without a key, an unknown key, and a text or switch without
// its value. A number that is missing, unreadable, too large or not finite is passed over
// silently. In each case the fields keep their defaults.
TEST_F(CoachConfigurationTest, FaultyLinesAreReportedAndLeaveTheFields) {
  struct Case {
    std::string line;
    std::string err;
  } const cases[] = {
      {"   \n", "Illegal line: (   \n)\n"},
      {"bogus 1\n", "Illegal line in config file (bogus)\n"},
      {"formation_xml_file\n", "Illegal line: (formation_xml_file\n)\n"},
      {"synch_mode\n", "Illegal line: (synch_mode\n)\n"},
      {"half_time\n", ""},
      {"half_time abc\n", ""},
      {"half_time 99999999999\n", ""},
      {"half_time -99999999999\n", ""},
      {"ball_decay nan\n", ""},
      {"ball_decay inf\n", ""},
      {"ball_decay 1e999\n", ""},
      {"ball_decay x1\n", ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    // Fresh settings for each case, so that a value set by an earlier line cannot hide or cause a
    // failure. This also resets the file name, which readFile() sets again.
    resetCoachGlobals();
    EXPECT_EQ(readFile(c.line), c.err);
    EXPECT_EQ(globalConf.half_time, 300);
    EXPECT_DOUBLE_EQ(globalConf.ball_decay, 0.94);
    EXPECT_FALSE(globalConf.synch_mode);
    EXPECT_EQ(globalConf.formation_xml_file, "kiv_formation_std.xml");
  }
  // Digits at the start are enough: "12abc" is read as 12 and "-0.25x" as -0.25. A number is
  // refused when nothing readable stands at its beginning.
  EXPECT_EQ(readFile("half_time 12abc\nball_decay -0.25x\n"), "");
  EXPECT_EQ(globalConf.half_time, 12);
  EXPECT_DOUBLE_EQ(globalConf.ball_decay, -0.25);
}

TEST_F(CoachConfigurationTest, MissingFileKeepsTheDefaults) {
  globalConf.configFileName = dir.path() + "/missing.conf";
  std::string const err = stderrOf([] { globalConf.readConfigurationFile(); });
  // A missing file is a warning and not an error: the coach can run on its defaults.
  EXPECT_EQ(err, "WARNING: Can't open config file " + dir.path() + "/missing.conf\n");
  EXPECT_EQ(globalConf.olcoach_port, 6002);
}

TEST_F(CoachConfigurationTest, HostileFilesEndWithoutCrashing) {
  std::string garbled;
  // A fixed pattern, so that a failure can be repeated. As 7919 is odd, any 256 successive bytes
  // hold each value once, NUL and line feed included. The largest product, 19,999 * 7919 =
  // 158,372,081, fits into an int.
  for (int i = 0; i < 20000; ++i) garbled += static_cast<char>((i * 7919) % 256);
  // The lengths lie at and beyond the line buffer's 16,384 places. The text with a NUL inside
  // needs its length of 16 given, or it would end after "ball_decay".
  std::string const contents[] = {
      garbled,
      std::string(16384, '\\'),
      std::string(20000, ':') + "\n",
      "half_time " + std::string(20000, '9') + "\n",
      std::string("ball_decay\0 0.5\n", 16) + "half_time 7\n",
      std::string(16383, ' ') + "\\\n" + std::string(16383, ' ') + "\n",
  };
  for (std::string const& content : contents) {
    SCOPED_TRACE(content.substr(0, 20));
    resetCoachGlobals();
    std::string const err = readFile(content);
    for (std::string const& line : linesOf(err)) {
      // A faulty line is echoed between brackets with its own line feed, so one report spreads
      // over several lines: "Illegal line: (" with the text, then ")" alone. Any other output has
      // to be a piece of the content itself.
      bool const known = line.rfind("Illegal line", 0) == 0 || line.empty() || line == ")" ||
                         content.find(line) != std::string::npos;
      EXPECT_TRUE(known) << line.substr(0, 80);
    }
  }
}

// The number after the name says how many elements are expected. The result is 2 when that many
// were found, 1 for a malformed element or count, and 0 when too few could be read.
TEST_F(CoachConfigurationTest, ArrayValues) {
  std::vector<Vector> vectors;
  char line1[] = "points 2 (1,2) (3.5, -4)\n";
  EXPECT_EQ(Configuration::scanArrayOfVector(line1, &vectors), 2);
  ASSERT_EQ(vectors.size(), 2u);
  EXPECT_EQ(vectors[1], Vector(3.5, -4));

  std::string err = stderrOf([&] {
    char line[] = "points 1 (1,2) (3,4)";
    // A surplus element is reported but does not fail the call: the result is still 2 and the
    // first point alone is stored. The two points of the call before are gone, so the list is
    // replaced and not extended.
    EXPECT_EQ(Configuration::scanArrayOfVector(line, &vectors), 2);
  });
  EXPECT_EQ(err, "Too many elements given for array points\n");
  EXPECT_EQ(vectors.size(), 1u);

  err = stderrOf([&] {
    char line[] = "points 3 (1,2) (3,";
    // An opened bracket without its end is an incomplete element; the "x" in the next case opens
    // none, so there the elements have simply run out.
    EXPECT_EQ(Configuration::scanArrayOfVector(line, &vectors), 1);
  });
  EXPECT_EQ(err, "Incomplete element given for array points\n");

  err = stderrOf([&] {
    char line[] = "points 3 (1,2) x";
    EXPECT_EQ(Configuration::scanArrayOfVector(line, &vectors), 0);
  });
  EXPECT_EQ(err, "Not enough elements given for array points\n");
  // What was read before the fault stays in the list, so a caller has to look at the result and
  // not at the size.
  EXPECT_EQ(vectors.size(), 1u);

  char noCount[] = "points x (1,2)";
  EXPECT_EQ(Configuration::scanArrayOfVector(noCount, &vectors), 1);
  char negative[] = "points -1 (1,2)";
  EXPECT_EQ(Configuration::scanArrayOfVector(negative, &vectors), 1);

  std::vector<int> ints;
  char intLine[] = "numbers 3 10 010 0x10\n";
  EXPECT_EQ(Configuration::scanArrayOfInt(intLine, &ints), 2);
  // The usual C prefixes count: 010 is octal 8 and 0x10 is hexadecimal 16.
  EXPECT_EQ(ints, (std::vector<int>{10, 8, 16}));
  err = stderrOf([&] {
    char line[] = "numbers 3 1 99999999999";
    // 99999999999 does not fit into an int and ends the reading like a missing element; the 1
    // before it is kept.
    EXPECT_EQ(Configuration::scanArrayOfInt(line, &ints), 0);
  });
  EXPECT_EQ(err, "Not enough elements given for array numbers\n");
  EXPECT_EQ(ints, std::vector<int>{1});
}

// The message follows other rules than the file: "1" switches a bool on here, while the file
// accepts words, and a quoted text keeps both quotes. An unknown name is reported without stopping
// the reading.
TEST_F(CoachConfigurationTest, ServerParameters) {
  std::string const err = stderrOf(
      [] { globalConf.parseServerParameters("(server_param (synch_mode 1)(landmark_file \"~/x\")(foo 3))"); });
  EXPECT_TRUE(globalConf.synch_mode);
  EXPECT_EQ(globalConf.landmark_file, "\"~/x\"");
  EXPECT_EQ(err,
            "Configuration -> Parameter konnte nicht gelesen werden! (evtl. unbekannt)\n"
            "  Parametername = foo\n"
            "  Parametervalue = 3\n");
  // The player types are derived from the new values at once.
  EXPECT_DOUBLE_EQ(globalPlayerTypes.kickableArea[0], 1.085);

  // The changed ball_size moves the kickable area from 1.085 to 1.1, as 0.1 replaces the default
  // 0.085. The last type, 17, is looked at this time, so the update has to reach the whole table.
  stderrOf([] { globalConf.parseServerParameters("(server_param (synch_mode 0)(half_time 42)(ball_size 0.1)(port x))"); });
  EXPECT_FALSE(globalConf.synch_mode);
  EXPECT_EQ(globalConf.half_time, 42);
  EXPECT_EQ(globalConf.port, 0);
  EXPECT_DOUBLE_EQ(globalPlayerTypes.kickableArea[17], 1.1);
}

TEST_F(CoachConfigurationTest, FaultyServerParameterGroups) {
  struct Case {
    std::string message;
    std::string err;
  } const cases[] = {
      // ")" before the blank: the group has no value.
      {"(server_param (half_time)(ball_decay 0.5))",
       "Configuration -> Parameter konnte nicht gelesen werden! (evtl. unbekannt)\n  Parametername = half_time\n"
       "  Parametervalue = \n"},
      {"(server_param )(( )(half_time 7", ""},
      {"(server_param (half_time 99999999999)(ball_decay nan)(goal_width inf)(ball_size 1e999))", ""},
      {"(server_param ))))((((", ""},
      {"(server_param", ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    resetCoachGlobals();
    std::string const err = stderrOf([&] { globalConf.parseServerParameters(c.message); });
    // An empty expectation leaves the error output open; it does not demand that there is none.
    if (!c.err.empty()) {
      EXPECT_EQ(err, c.err);
    }
    // ball_decay is missing here because the first case sets it to 0.5. The lines after the loop
    // check that value: a group without a value must not swallow the next one.
    EXPECT_EQ(globalConf.half_time, 300);
    EXPECT_DOUBLE_EQ(globalConf.goal_width, 14.02);
    EXPECT_DOUBLE_EQ(globalConf.ball_size, 0.085);
  }
  resetCoachGlobals();
  stderrOf([] { globalConf.parseServerParameters("(server_param (half_time)(ball_decay 0.5))"); });
  EXPECT_DOUBLE_EQ(globalConf.ball_decay, 0.5);
}

// Empty error output shows that each parameter of the recordings has an entry in the tables. The
// half time of 30 differs from the default 300, so the values were really taken over.
TEST_F(CoachConfigurationTest, RecordedServerParametersAreAllKnown) {
  for (std::string const file : {"normal/coach.txt", "synch/coach.txt"}) {
    SCOPED_TRACE(file);
    resetCoachGlobals();
    std::vector<std::string> const messages = recordedMessages(file, "(server_param");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(stderrOf([&] { globalConf.parseServerParameters(messages[0]); }), "");
    EXPECT_EQ(globalConf.synch_mode, std::string(file) == "synch/coach.txt");
    EXPECT_EQ(globalConf.half_time, 30);
    EXPECT_EQ(globalConf.landmark_file, "\"~/.rcssserver-landmark.xml\"");
  }
}

TEST_F(CoachConfigurationTest, HostileServerParameterMessages) {
  std::string const recorded = recordedMessages("normal/coach.txt", "(server_param")[0];
  std::vector<std::string> messages;
  // Cuts the message at every seventh length, starting with the empty text, so that it breaks off
  // inside names, values and brackets.
  for (std::size_t length = 0; length <= recorded.size(); length += 7) messages.push_back(recorded.substr(0, length));
  messages.push_back(std::string(16384, '('));
  messages.push_back("(server_param " + std::string(20000, ')'));
  std::string groups = "(server_param ";
  while (groups.size() < 20000) groups += "(x" + std::to_string(groups.size()) + " 1)";
  // The growing size serves as the name, first "(x14 1)", so no two of the unknown groups are
  // alike.
  messages.push_back(groups);
  for (std::string const& message : messages) {
    resetCoachGlobals();
    stderrOf([&] { globalConf.parseServerParameters(message); });
  }
  // Returning from each call is the whole requirement; the values left behind are not checked.
  SUCCEED();
}

}  // namespace
