// Replay of the recorded server traffic through a fresh Sensors per file.
#include "server/Sensors.h"

#include "server/SensorsTestSupport.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "worldmodel/PlayerTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One recorded session and the team name and side to configure before it is replayed. The names
// and sides must fit the recording, which is why the opponent's files use "Opp" and side 1.
struct Recording {
  std::string file;
  std::string teamName;
  int playingSide;
};

// GoogleTest uses this to print the parameter, so a failing case is shown by its file name.
std::ostream& operator<<(std::ostream& out, Recording const& recording) { return out << recording.file; }

class SensorsFixtureTest : public SensorsTestBase, public testing::WithParamInterface<Recording> {
protected:
  // The stderr line each message must give, or "" for none; a trailing '*' marks a prefix.
  std::string expectedLine(std::string const& message) {
    // rfind with position 0 looks only at the start of the message, so it works as a "starts with"
    // test. Messages starting with "(score" belong to the unknown kind here and are expected to be
    // reported with their full text.
    std::string const unknown = "Etwas schreckliches ist in den Sensoren passiert!Die Nachricht ist unbekannt!";
    if (message.rfind("(score", 0) == 0) return errorLine("parseSensoryData", unknown + message);
    if (message.rfind("(error", 0) == 0) {
      return errorLine("parseSensoryData", "Die folgende error-message wurde empfangen." + message);
    }
    if (message.rfind("(warning", 0) == 0) {
      return errorLine("parseSensoryData", "Die folgende Warnung wurde empfangen." + message);
    }
    // Only the beginning of this line is compared, as the '*' tells lineMatches.
    if (message == "(ok say)") return "Sensors::parseReceipt --> Unknown Receipt! value = say*";
    if (message == "(ok synch_see)") return "Sensors --> Receipt for synch_see -> OK\n";
    return "";
  }

  // The lines were split at their newlines, so one is added back before the exact comparison. A
  // prefix comparison drops the '*' and leaves the rest of the line open.
  static bool lineMatches(std::string const& line, std::string const& expected) {
    if (!expected.empty() && expected.back() == '*') {
      return line.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
    }
    return line + "\n" == expected;
  }
};

TEST_P(SensorsFixtureTest, EveryServerMessageIsParsed) {
  Recording const& recording = GetParam();
  Configuration::instance()->teamName = recording.teamName;
  Configuration::instance()->playingSide = recording.playingSide;
  Configuration::instance()->clangMinVersion = 7;
  Configuration::instance()->clangMaxVersion = 8;
  // The expected errors are worked out from the messages alone, before the parser sees them; then
  // the whole file is replayed and the two lists are compared in order. An additional error line
  // fails the test just as a missing one does.
  std::vector<std::string> const messages = FixtureFile::read(fixturePath(recording.file)).fromServer();
  ASSERT_GT(messages.size(), 100u);
  // The first message is the reply to the init, which is not sensor data, so the loops below start
  // at 1.
  ASSERT_EQ(messages[0].rfind("(init ", 0), 0u);

  std::vector<std::string> expected;
  int clangReceipts = 0;
  // Stays -1 if the recording has no sense_body message, in which case the body checks at the end
  // are skipped.
  int lastBodyCycle = -1;
  for (std::size_t i = 1; i < messages.size(); ++i) {
    std::string const line = expectedLine(messages[i]);
    if (!line.empty()) expected.push_back(line);
    if (messages[i] == "(ok clang (ver 7 8))") ++clangReceipts;
    // "(sense_body " is 12 characters long, so the cycle number starts at index 12, and stoi stops
    // at the first character after its digits. Later messages overwrite earlier ones, which leaves
    // the last cycle.
    if (messages[i].rfind("(sense_body ", 0) == 0) lastBodyCycle = std::stoi(messages[i].substr(12));
  }

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (std::size_t i = 1; i < messages.size(); ++i) sensors->parseSensoryData(messages[i]);
  std::string const err = testing::internal::GetCapturedStderr();
  std::string const out = testing::internal::GetCapturedStdout();

  std::vector<std::string> const lines = linesOf(err);
  // The sizes must agree before the loop, since it uses one index for both lists.
  ASSERT_EQ(lines.size(), expected.size()) << err;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(lineMatches(lines[i], expected[i])) << lines[i] << "\nexpected: " << expected[i];
  }
  // Fragments of the parser's complaints about parts of a message it couldn't read. The line
  // comparison would fail on them too; this loop names the kind of complaint.
  for (char const* forbidden : {"Die BodyInfos sehen merkw", "unbekannte Flagge", "unbekannte Linie",
                                "unbekanntes Objekt", "Some error occured", "unbekannter Parameter"}) {
    EXPECT_EQ(err.find(forbidden), std::string::npos) << forbidden;
  }

  // Each "(ok clang (ver 7 8))" must give this line once on stdout. It matches the versions 7 and
  // 8 configured above, so a line saying 0 would mean that the comparison of versions went wrong.
  std::string const clangLine = "Sensors --> Receipt for clang version received! clangVersionOK = 1";
  std::size_t found = 0;
  for (std::string const& line : linesOf(out)) {
    if (line == clangLine) ++found;
    EXPECT_EQ(line.find("clangVersionOK = 0"), std::string::npos);
  }
  EXPECT_EQ(found, static_cast<std::size_t>(clangReceipts));

  EXPECT_TRUE(sensors->serverParamArrived);
  EXPECT_TRUE(sensors->playerParamArrived);
  EXPECT_EQ(sensors->playerTypeCount, 18);
  if (lastBodyCycle >= 0) {
    EXPECT_TRUE(sensors->bodyInfoArrived);
    EXPECT_EQ(sensors->bodyInfoCycle, lastBodyCycle);
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, SensorsFixtureTest,
                         testing::Values(Recording{"normal/player-field.txt", "Velmora", 0},
                                         Recording{"normal/player-goalie.txt", "Velmora", 0},
                                         Recording{"normal/player-opponent.txt", "Opp", 1},
                                         Recording{"normal/coach.txt", "Velmora", 0},
                                         Recording{"synch/player-field.txt", "Velmora", 0},
                                         Recording{"synch/player-goalie.txt", "Velmora", 0},
                                         Recording{"synch/player-opponent.txt", "Opp", 1},
                                         Recording{"synch/coach.txt", "Velmora", 0}));

class SensorsRecordedTypesTest : public SensorsTestBase {};

TEST_F(SensorsRecordedTypesTest, FieldPlayerRecordingBuildsTheServersTypes) {
  std::vector<std::string> const messages =
      FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The parser writes the player types into the PlayerTypes singleton, so the replay is needed
  // only for that side effect and its output is thrown away.
  for (std::size_t i = 1; i < messages.size(); ++i) sensors->parseSensoryData(messages[i]);
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  PlayerTypes const* types = PlayerTypes::instance();
  // The second index is the player type, so these are three values of type 1.
  EXPECT_NEAR(types->params[PlayerTypes::PLAYER_DECAY][1], 0.355444, 1e-9);
  EXPECT_NEAR(types->params[PlayerTypes::INERTIA_MOMENT][1], 3.8861, 1e-9);
  EXPECT_NEAR(types->params[PlayerTypes::KICKABLE_AREA][1], 1.113363, 1e-6);
  // The test doesn't set this name itself; the teamName of the configuration is a separate field.
  EXPECT_EQ(Configuration::instance()->opponentName, "Opp");
}

}  // namespace
