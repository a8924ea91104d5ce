// Truncated, garbled and overlong input: the parsers return with at most
// error lines and keep the flag rules. Meant to run in the sanitizer build.
#include "server/Sensors.h"

#include "server/SensorsTestSupport.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Feeds damaged input to the sensor parsers: recorded messages cut at each length, garbled object
// names, short messages, 16384-byte junk and one very long see. A test builds the message, clears
// the arrival flags where they matter, hands the text to stderrOf and then looks at the report
// lines and at the flags in the shared sensors object. Parsed values are of little interest here;
// what counts is that parsing returns, reports only in known forms and raises a flag only where
// the rules allow it.
class SensorsRobustnessTest : public SensorsTestBase {
protected:
  // The longest recorded message with this start.
  static std::string longestRecorded(std::string const& file, std::string const& start) {
    // Strict > keeps the first of several equally long messages. With no match the result stays
    // empty and the EXPECT fails the test, but the caller still goes on with an empty string.
    std::string longest;
    for (std::string const& message : FixtureFile::read(fixturePath(file)).fromServer()) {
      if (message.rfind(start, 0) == 0 && message.size() > longest.size()) longest = message;
    }
    EXPECT_FALSE(longest.empty()) << start;
    return longest;
  }

  // Every line written is one of the parsers' report lines.
  static void expectOnlyReportLines(std::string const& err, std::string const& input) {
    // One report can span several lines: the sense_body report puts " n = " on a line of its own.
    // A line that is a piece of the input passes too, because reports echo the message. Anything
    // else on stderr fails.
    for (std::string const& line : linesOf(err)) {
      bool const known = line.rfind("EE: player(", 0) == 0 || line.rfind("Sensors", 0) == 0 ||
                         line.rfind(" n = ", 0) == 0 || line.rfind("Restmessage = ", 0) == 0 ||
                         line.rfind("Message = ", 0) == 0 || line.rfind("PlayerTypes", 0) == 0 ||
                         line.empty() || input.find(line) != std::string::npos;
      EXPECT_TRUE(known) << line;
    }
  }

  // One sensors object takes all messages of a test, so a flag left by the previous message would
  // hide a missing one or look like a wrong one. The stored records are left as they are.
  void clearFlags() {
    sensors->bodyInfoArrived = false;
    sensors->seeInfoArrived = false;
    sensors->hearInfoArrived = false;
    sensors->substitutionArrived = false;
    sensors->fullStateArrived = false;
    sensors->receiptArrived = false;
    sensors->thinkArrived = false;
  }
};

TEST_F(SensorsRobustnessTest, EveryPrefixOfLongRecordedMessages) {
  struct Source {
    std::string file;
    std::string start;
  } const sources[] = {
      {"normal/player-field.txt", "(see "},
      {"normal/player-field.txt", "(sense_body "},
      {"synch/player-field.txt", "(fullstate "},
      {"normal/coach.txt", "(see_global "},
      {"normal/coach.txt", "(hear "},
      {"normal/player-field.txt", "(hear "},
      {"normal/coach.txt", "(ok "},
      {"normal/player-field.txt", "(ok clang "},
      {"normal/player-field.txt", "(change_player_type "},
  };
  for (Source const& source : sources) {
    std::string const message = longestRecorded(source.file, source.start);
    // Runs from the empty string up to and including the whole message, so each possible cut point
    // is tried once.
    for (std::size_t length = 0; length <= message.size(); ++length) {
      std::string const prefix = message.substr(0, length);
      clearFlags();
      std::string const err = stderrOf(prefix);
      expectOnlyReportLines(err, prefix);
      if (prefix.rfind("(sense_body", 0) == 0) {
        EXPECT_TRUE(sensors->bodyInfoArrived) << prefix;
        // Position just behind "(collision ". A sense_body is read without a report as soon as one
        // character of the collision word is there, so "(collision n" is enough and the missing
        // brackets at the end do not matter.
        std::size_t const collisionWord = message.find("(collision ") + std::string("(collision ").size();
        EXPECT_EQ(err.empty(), length > collisionWord) << prefix;
      }
      if (prefix.rfind("(fullstate", 0) == 0) {
        EXPECT_TRUE(sensors->fullStateArrived) << prefix;
      }
      if (prefix.rfind("(see ", 0) == 0) {
        EXPECT_TRUE(sensors->seeInfoArrived) << prefix;
      }
      // The last two lengths are left out: once only the final bracket is missing, as in "(ok
      // clang (ver 7 8)", the values are already complete.
      if (prefix.rfind("(ok ", 0) == 0 && length + 1 < message.size()) {
        EXPECT_FALSE(sensors->receiptArrived) << prefix;
      }
      // "(change_player_type " has 20 characters, so the first digit of the number arrives at
      // length 21. Below that there is no player to report.
      if (prefix.rfind("(change_player_type", 0) == 0 && length < 21) {
        EXPECT_FALSE(sensors->substitutionArrived) << prefix;
      }
    }
  }
}

TEST_F(SensorsRobustnessTest, GarbledObjectNames) {
  for (std::string const name : {"f", "f t", "f p l", "g", "l", "p \"", "(", "(("}) {
    for (std::string const values : {"1 2", "1", "", "1 2 3 4 5 6 7 8 9", "x y"}) {
      // The name "(" with the values "1 2" gives "((() 1 2)", so the bracket count is wrong as
      // well as the name.
      std::string const object = "((" + name + ") " + values + ")";
      // The second form lacks the closing bracket. The see_global form needs both goals and a ball
      // in front, or parsing would stop at the head and not reach the garbled object.
      for (std::string const& message : {"(see 3 " + object + ")", "(see 3 " + object,
                                        "(see_global 3 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) " + object + ")",
                                        "(fullstate 3 " + object + ")"}) {
        clearFlags();
        expectOnlyReportLines(stderrOf(message), message);
        if (message.rfind("(see ", 0) == 0) {
          EXPECT_TRUE(sensors->seeInfoArrived) << message;
        }
      }
    }
  }
}

TEST_F(SensorsRobustnessTest, ShortFullStateAndHearMessages) {
  struct Case {
    std::string message;
    bool hearFlag;
  } const cases[] = {
      {"(fullstate 3 (", false},
      {"(fullstate 3 x", false},
      {"(hear", false},
      {"(hear 1", false},
      {"(hear 1 online_coach_left (freeform \"x)", false},
  };
  // A broken fullstate still raises its flag although it is reported, while a broken hear raises
  // none.
  for (Case const& c : cases) {
    clearFlags();
    std::string const err = stderrOf(c.message);
    EXPECT_FALSE(err.empty()) << c.message;
    expectOnlyReportLines(err, c.message);
    EXPECT_EQ(sensors->hearInfoArrived, c.hearFlag) << c.message;
    if (c.message.rfind("(fullstate", 0) == 0) {
      EXPECT_TRUE(sensors->fullStateArrived);
    }
  }
}

TEST_F(SensorsRobustnessTest, LargeJunkDatagrams) {
  // A fixed seed gives the same junk in each run, so a failure can be repeated.
  std::mt19937 random(20261214);
  std::string randomBytes(16384, '\0');
  for (char& byte : randomBytes) byte = static_cast<char>(random() & 0xFF);
  std::string randomText(16384, ' ');
  char const alphabet[] = "()\" 0123456789.-eflgbpcrtPFGBx";
  // The - 1 leaves out the terminating zero of the literal.
  for (char& c : randomText) c = alphabet[random() % (sizeof(alphabet) - 1)];
  std::vector<std::string> const bodies = {std::string(16384, '('), std::string(16384, ')'), randomBytes,
                                           randomText, std::string(16384, ' '), std::string(16384, '"')};
  std::vector<std::string> const heads = {"",         "(see ",  "(see 1 ", "(see_global 1 ", "(sense_body ",
                                          "(hear ",   "(hear 1 ", "(hear 1 -30 our ", "(fullstate ",
                                          "(fullstate 1 ", "(ok ", "(ok clang ", "(ok team_names ",
                                          "(change_player_type ", "(error ", "(warning "};
  for (std::string const& head : heads) {
    for (std::string const& body : bodies) {
      // Cuts the end of the body so that head and body together stay at 16384 bytes: behind "(see
      // " there is room for 16379 of them.
      std::string const message = (head + body).substr(0, 16384);
      clearFlags();
      stderrOf(message);
      // The sense_body flag depends on the head alone, whatever follows it. The other three need
      // valid content, which none of the bodies supplies, even behind a good start such as "(hear
      // 1 -30 our ".
      EXPECT_EQ(sensors->bodyInfoArrived, head.rfind("(sense_body", 0) == 0) << head;
      EXPECT_FALSE(sensors->hearInfoArrived) << head;
      EXPECT_FALSE(sensors->receiptArrived) << head;
      EXPECT_FALSE(sensors->substitutionArrived) << head;
    }
  }
}

TEST_F(SensorsRobustnessTest, ManyObjectsInOneSee) {
  std::string message = "(see 9";
  while (message.size() < 16000) message += " ((f c) 1 2) ((p \"Opp\" 3) 1 2 3 4 5 6) ((l r) 1 2)";
  message += ")";
  EXPECT_EQ(stderrOf(message), "");
  EXPECT_GT(sensors->seenFlags.size(), 200u);
  EXPECT_EQ(sensors->seenFlags.size(), sensors->seenPlayers.size());
  EXPECT_EQ(sensors->seenFlags.size(), sensors->seenLines.size());
}

}  // namespace
