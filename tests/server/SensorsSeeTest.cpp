// see and see_global messages.
#include "server/Sensors.h"

#include "server/SeeParser.h"
#include "server/SensorsTestSupport.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Checks how see and see_global messages become records in the sensors object. Most tests wrap a
// few objects with see(), which adds cycle 12 and returns what was written to stderr, and then
// read seenFlags, seenLines, seenPlayers and seenBall. The landmark name table is tested directly
// on SeeParser, without the fixture. The two kinds of message treat bad input differently: a see
// reports the object and goes on with the next one, while a see_global stops there and leaves its
// flag unset.
class SensorsSeeTest : public SensorsTestBase {
protected:
  std::string see(std::string const& objects) { return stderrOf("(see 12 " + objects + ")"); }
};

// ------------------------------------------------------------------ landmarks and lines

TEST(SeeParserLandmarks, EveryServerNameHasItsId) {
  struct Case {
    std::string name;
    int id;
  };
  // The order of the ids follows no simple rule of the names, so these are listed singly. The
  // names with a distance of 10 to 50 fill the gap from 19 to 50 in the loops below.
  std::vector<Case> cases = {
      {"f l t", 0},   {"f c t", 1},   {"f r t", 2},   {"f l b", 3},   {"f c b", 4},
      {"f r b", 5},   {"f p l t", 6}, {"f p l c", 7}, {"f p l b", 8}, {"f p r t", 9},
      {"f p r c", 10}, {"f p r b", 11}, {"g l", 12},  {"g r", 13},    {"f c", 14},
      {"f g l t", 15}, {"f g l b", 16}, {"f g r t", 17}, {"f g r b", 18},
      {"f t 0", 51},  {"f b 0", 52},  {"f l 0", 53},  {"f r 0", 54},
  };
  // Top and bottom have five distances per half. With k = 3, "f t l 30" is 21 and "f b r 30" is
  // 36; the four groups together cover 19 to 38.
  for (int k = 1; k <= 5; ++k) {
    std::string const d = std::to_string(10 * k);
    cases.push_back({"f t l " + d, 18 + k});
    cases.push_back({"f t r " + d, 23 + k});
    cases.push_back({"f b l " + d, 28 + k});
    cases.push_back({"f b r " + d, 33 + k});
  }
  // The left and right sides have just three distances per half, which gives 39 to 50. With k = 2,
  // "f r t 20" is 46.
  for (int k = 1; k <= 3; ++k) {
    std::string const d = std::to_string(10 * k);
    cases.push_back({"f l t " + d, 38 + k});
    cases.push_back({"f l b " + d, 41 + k});
    cases.push_back({"f r t " + d, 44 + k});
    cases.push_back({"f r b " + d, 47 + k});
  }
  std::set<int> ids;
  for (Case const& c : cases) {
    EXPECT_EQ(SeeParser::landmarkId(c.name), c.id) << c.name;
    ids.insert(c.id);
  }
  // 55 different ids between 0 and 54 mean that there is neither a gap nor a double.
  EXPECT_EQ(ids.size(), 55u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 54);
}

// Besides names broken off early, the list holds distances outside the table: 60 where 50 is the
// last, 40 where 30 is the last, and 0 behind two letters. Case matters too, so "F c" is not "f
// c".
TEST(SeeParserLandmarks, ShortAndUnknownNamesAreNotRecognised) {
  for (std::string const name : {"", "f", "g", "f ", "f t", "f p l", "f g r", "f x y", "g x", "f t l",
                                 "f t l 60", "f l t 40", "f b r 0", "f p l x", "f g l c", "x c", "F c"}) {
    EXPECT_EQ(SeeParser::landmarkId(name), -1) << '"' << name << '"';
  }
}

// Records keep the order of the message, not the order of the ids. The second landmark gets 44 + 2
// = 46.
TEST_F(SensorsSeeTest, LandmarksInMessageOrder) {
  EXPECT_EQ(see("((f c) 10.5 20) ((f r t 20) 30 -12)"), "");
  EXPECT_EQ(sensors->seeInfoCycle, 12);
  ASSERT_EQ(sensors->seenFlags.size(), 2u);
  EXPECT_EQ(sensors->seenFlags[0].id, 14);
  EXPECT_DOUBLE_EQ(sensors->seenFlags[0].distance, 10.5);
  EXPECT_DOUBLE_EQ(sensors->seenFlags[0].direction, 20);
  EXPECT_EQ(sensors->seenFlags[1].id, 46);
  EXPECT_DOUBLE_EQ(sensors->seenFlags[1].distance, 30);
  EXPECT_DOUBLE_EQ(sensors->seenFlags[1].direction, -12);
}

// Four values are accepted for a landmark, but only the first two are checked here. The object
// behind it must still be found, so the additional values have to be consumed.
TEST_F(SensorsSeeTest, LandmarkWithChangeValuesKeepsDistanceAndDirection) {
  EXPECT_EQ(see("((f c) 11.1 27 0 0) ((g r) 62.8 5)"), "");
  ASSERT_EQ(sensors->seenFlags.size(), 2u);
  EXPECT_DOUBLE_EQ(sensors->seenFlags[0].distance, 11.1);
  EXPECT_DOUBLE_EQ(sensors->seenFlags[0].direction, 27);
  EXPECT_EQ(sensors->seenFlags[1].id, 13);
}

// Both capital letters share the id 55, one past the last named landmark, so a user of the records
// must not take 55 as an index into the 55 named ones.
TEST_F(SensorsSeeTest, UnnamedCloseLandmarks) {
  EXPECT_EQ(see("((F) 1.2 180) ((G) 2 -3)"), "");
  ASSERT_EQ(sensors->seenFlags.size(), 2u);
  EXPECT_EQ(sensors->seenFlags[0].id, 55);
  EXPECT_DOUBLE_EQ(sensors->seenFlags[0].distance, 1.2);
  EXPECT_DOUBLE_EQ(sensors->seenFlags[0].direction, 180);
  EXPECT_EQ(sensors->seenFlags[1].id, 55);
}

TEST_F(SensorsSeeTest, LandmarkWithoutTwoValuesIsReportedAndSkipped) {
  // The report quotes the whole message and then the rest behind the bad object. That rest is
  // where parsing goes on, which is why the second landmark is still stored.
  std::string const message = "(see 12 ((F) 1.2) ((f c) 1 2))";
  std::string const err = stderrOf(message);
  EXPECT_EQ(err, errorLine("parseSeeInfo", "Problem with Flagparsing! parameterValues = 1.2 message = \"" +
                                               message + "\" restMessage = \"((f c) 1 2))\"\n"));
  ASSERT_EQ(sensors->seenFlags.size(), 1u);
  EXPECT_EQ(sensors->seenFlags[0].id, 14);
}

// Here the values are fine and just the name is unknown. No record with a substitute id is made,
// unlike for lines. The list is empty in each round, as each see starts it afresh.
TEST_F(SensorsSeeTest, UnknownLandmarkNamesAreReportedAndNotStored) {
  for (std::string const name : {"f x y", "f", "f t", "f p l", "g", "f t l 60"}) {
    EXPECT_EQ(see("((" + name + ") 1 1)"), "Sensors --> unbekannte Flagge : " + name + "\n");
    EXPECT_TRUE(sensors->seenFlags.empty()) << name;
  }
}

// The ids are t = 0, b = 1, l = 2 and r = 3, so the order in this message gives 3, 0, 1, 2.
TEST_F(SensorsSeeTest, LinesAreStoredEvenWhenUnknown) {
  EXPECT_EQ(see("((l r) 20 -85) ((l t) 1 2) ((l b) 3 4) ((l l) 5 6)"), "");
  ASSERT_EQ(sensors->seenLines.size(), 4u);
  int const ids[] = {3, 0, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sensors->seenLines[i].id, ids[i]);
  EXPECT_DOUBLE_EQ(sensors->seenLines[0].distance, 20);
  EXPECT_DOUBLE_EQ(sensors->seenLines[0].direction, -85);

  // An unknown line is reported and still stored, with id 5. Code that uses the lines must
  // therefore be ready for an id outside 0 to 3.
  EXPECT_EQ(see("((l x) 1 2) ((l) 3 4)"), "Sensors --> unbekannte Linie : l x\nSensors --> unbekannte Linie : l\n");
  ASSERT_EQ(sensors->seenLines.size(), 2u);
  EXPECT_EQ(sensors->seenLines[0].id, 5);
  EXPECT_EQ(sensors->seenLines[1].id, 5);
}

TEST_F(SensorsSeeTest, UnknownObjectKindIsSkipped) {
  // The report names the object and its values, and parsing continues: the landmark behind it is
  // stored.
  EXPECT_EQ(see("((x y) 1 2) ((f c) 1 2)"),
            "Sensors --> unbekanntes Objekt :  objectType = x y  parameterValues = 1 2\n");
  EXPECT_EQ(sensors->seenFlags.size(), 1u);
}

// ------------------------------------------------------------------ ball

TEST_F(SensorsSeeTest, BallWithAndWithoutChanges) {
  EXPECT_EQ(see("((b) 5 10)"), "");
  EXPECT_TRUE(sensors->seenBall.seen);
  EXPECT_DOUBLE_EQ(sensors->seenBall.distance, 5);
  EXPECT_DOUBLE_EQ(sensors->seenBall.direction, 10);
  // Changes that were not sent are marked with UNDEF_DOUBLE and not with 0, since 0 is a possible
  // change value.
  EXPECT_EQ(sensors->seenBall.distChange, UNDEF_DOUBLE);
  EXPECT_EQ(sensors->seenBall.dirChange, UNDEF_DOUBLE);

  EXPECT_EQ(see("((b) 5 10 0.1 2)"), "");
  EXPECT_DOUBLE_EQ(sensors->seenBall.distChange, 0.1);
  EXPECT_DOUBLE_EQ(sensors->seenBall.dirChange, 2);

  // A capital B is read as a ball too.
  EXPECT_EQ(see("((B) 0.5 -170)"), "");
  EXPECT_TRUE(sensors->seenBall.seen);
  EXPECT_DOUBLE_EQ(sensors->seenBall.direction, -170);

  // A see without a ball resets the whole ball record, so the distance of 0.5 from the message
  // before does not survive.
  EXPECT_EQ(see("((f c) 1 2)"), "");
  EXPECT_FALSE(sensors->seenBall.seen);
  EXPECT_EQ(sensors->seenBall.distance, UNDEF_DOUBLE);
}

// One value is not enough. The object is reported and the ball counts as not seen, even though a
// distance was there.
TEST_F(SensorsSeeTest, BallWithoutDistanceAndDirectionIsNotSeen) {
  EXPECT_EQ(see("((b) 5)"), errorLine("parseSeeInfo", "Problem with Ballparsing! parameterValues = 5"));
  EXPECT_FALSE(sensors->seenBall.seen);
}

// ------------------------------------------------------------------ players

TEST_F(SensorsSeeTest, PlayerValuesByTheirNumber) {
  double const U = UNDEF_DOUBLE;
  struct Case {
    std::string object;
    std::string team;
    int unum;
    bool goalie;
    double values[7];  // distance, direction, distChange, dirChange, body, head, point
    bool tackle;
  } const cases[] = {
      {"((p \"Velmora\" 9 goalie) 5 10 0.5 1 30 40 60 t)", "Velmora", 9, true, {5, 10, 0.5, 1, 30, 40, 60}, true},
      {"((p \"Velmora\") 5 10)", "Velmora", UNDEF_INT, false, {5, 10, U, U, U, U, U}, false},
      {"((p \"Velmora\") 5 10 t)", "Velmora", UNDEF_INT, false, {5, 10, U, U, U, U, U}, true},
      {"((p \"Velmora\") 5 10 45)", "Velmora", UNDEF_INT, false, {5, 10, U, U, U, U, 45}, false},
      {"((p \"Velmora\") 5 10 45 t)", "Velmora", UNDEF_INT, false, {5, 10, U, U, U, U, 45}, true},
      {"((p \"Velmora\" 3) 5 10 0 0 90 0)", "Velmora", 3, false, {5, 10, 0, 0, 90, 0, U}, false},
      {"((p \"Velmora\" 3) 5 10 0 0 90 0 t)", "Velmora", 3, false, {5, 10, 0, 0, 90, 0, U}, true},
      {"((p \"Velmora\" 3) 5 10 0 0 90 0 -20)", "Velmora", 3, false, {5, 10, 0, 0, 90, 0, -20}, false},
      {"((p) 5 10)", "", UNDEF_INT, false, {5, 10, U, U, U, U, U}, false},
      {"((P) 1 2)", "", UNDEF_INT, false, {1, 2, U, U, U, U, U}, false},
      {"((p \"Velmora\" 11 goalie) 1 2)", "Velmora", 11, true, {1, 2, U, U, U, U, U}, false},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(see(c.object), "") << c.object;
    ASSERT_EQ(sensors->seenPlayers.size(), 1u) << c.object;
    sensedPlayerStruct const& p = sensors->seenPlayers[0];
    EXPECT_EQ(p.team, c.team) << c.object;
    EXPECT_EQ(p.unum, c.unum) << c.object;
    EXPECT_EQ(p.goalie, c.goalie) << c.object;
    double const read[] = {p.distance, p.direction, p.distChange, p.dirChange,
                           p.bodyDirection, p.headDirection, p.pointDirection};
    // Plain EXPECT_EQ also compares the UNDEF_DOUBLE entries exactly. Index 6 is the pointing
    // direction.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(read[i], c.values[i]) << c.object << " value " << i;
    EXPECT_EQ(p.tackle, c.tackle) << c.object;
  }
}

TEST_F(SensorsSeeTest, MalformedPlayerValuesAreReportedAndStoredAsRead) {
  struct Case {
    std::string object;
    std::string line;
    double pointDirection;
    double headDirection;
  } const cases[] = {
      {"((p \"Velmora\" 9 goalie) 5 10 0.5 1 30 40 60 k)",
       "Sensors::parseSeeInfo --> Expected Tackle but no \"t\" found! parameterValues = 5 10 0.5 1 30 40 60 k", 60, 40},
      {"((p \"Velmora\") 5 10 45 k)",
       "Sensors::parseSeeInfo --> Expected Tackle but no \"t\" found! parameterValues = 5 10 45 k", 45, UNDEF_DOUBLE},
      {"((p \"Velmora\") 5 10 )", "Sensors::parseSeeInfo --> Error parameterValues = 5 10 ", UNDEF_DOUBLE, UNDEF_DOUBLE},
      {"((p \"Velmora\") 5 10 0 0 90 8 )", "Sensors::parseSeeInfo --> Error parameterValues = 5 10 0 0 90 8 ",
       UNDEF_DOUBLE, 8},
      {"((p \"Velmora\") 5 10 0 0 90)", "Sensors::parseSeeInfo --> Error parameterValues = 5 10 0 0 90",
       UNDEF_DOUBLE, UNDEF_DOUBLE},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(see(c.object), c.line + "\n") << c.object;
    ASSERT_EQ(sensors->seenPlayers.size(), 1u) << c.object;
    sensedPlayerStruct const& p = sensors->seenPlayers[0];
    EXPECT_DOUBLE_EQ(p.distance, 5) << c.object;
    EXPECT_DOUBLE_EQ(p.direction, 10) << c.object;
    EXPECT_EQ(p.pointDirection, c.pointDirection) << c.object;
    EXPECT_EQ(p.headDirection, c.headDirection) << c.object;
    EXPECT_FALSE(p.tackle) << c.object;
  }
}

// Only the number is dropped. The player stays in the list with the team name, as a player whose
// number could not be read.
TEST_F(SensorsSeeTest, UniformNumberOutOfRangeIsNotStored) {
  EXPECT_EQ(see("((p \"Velmora\" 12) 5 10)"),
            errorLine("parseSeeInfo", "uniform number out of range : p \"Velmora\" 12"));
  ASSERT_EQ(sensors->seenPlayers.size(), 1u);
  EXPECT_EQ(sensors->seenPlayers[0].unum, UNDEF_INT);
  EXPECT_EQ(sensors->seenPlayers[0].team, "Velmora");
}

TEST_F(SensorsSeeTest, OpponentNameIsLearnedFromSeenPlayers) {
  Configuration* conf = Configuration::instance();
  // Velmora counts as the own team, so seeing one of its players teaches nothing about the
  // opponent.
  EXPECT_EQ(see("((p \"Velmora\" 2) 5 10)"), "");
  EXPECT_EQ(conf->opponentName, "");
  EXPECT_EQ(see("((p \"Opp\" 1) 5 10) ((p \"Opp\") 7 8)"), "");
  EXPECT_EQ(conf->opponentName, "Opp");
  // A second foreign name is reported with the new name first, and it replaces the old one.
  EXPECT_EQ(see("((p \"Third\") 5 10)"),
            errorLine("parseSeeInfo", "sensed opponent with different teamName Third or Opp"));
  EXPECT_EQ(conf->opponentName, "Third");
}

// ------------------------------------------------------------------ records and quality

TEST_F(SensorsSeeTest, EachSeeReplacesTheRecords) {
  see("((f c) 1 2) ((l r) 3 4) ((p) 5 6) ((b) 7 8)");
  EXPECT_EQ(sensors->seenFlags.size(), 1u);
  EXPECT_EQ(sensors->seenLines.size(), 1u);
  EXPECT_EQ(sensors->seenPlayers.size(), 1u);
  // A see without objects is valid. It still moves the cycle on to 13 and empties all the records,
  // so nothing from cycle 12 remains visible.
  EXPECT_EQ(stderrOf("(see 13)"), "");
  EXPECT_EQ(sensors->seeInfoCycle, 13);
  EXPECT_TRUE(sensors->seenFlags.empty());
  EXPECT_TRUE(sensors->seenLines.empty());
  EXPECT_TRUE(sensors->seenPlayers.empty());
  EXPECT_FALSE(sensors->seenBall.seen);
}

TEST_F(SensorsSeeTest, LowViewQualityEmptiesTheRecordsAndKeepsTheCycle) {
  see("((f c) 1 2) ((b) 7 8)");
  // Set by hand here; otherwise a sense_body with low quality sets it. It has to come after the
  // first see, which needs normal quality to fill the records.
  sensors->lowViewQuality = true;
  sensors->seeInfoArrived = false;
  // Each object has a single value, which would be reported at normal quality. The empty error
  // text shows that the objects are not read at all. The flag is set, yet the cycle stays 12 and
  // does not become 40.
  EXPECT_EQ(stderrOf("(see 40 ((f c b) 54) ((p \"Velmora\" 2) -20) ((b) 3))"), "");
  EXPECT_TRUE(sensors->seeInfoArrived);
  EXPECT_EQ(sensors->seeInfoCycle, 12);
  EXPECT_TRUE(sensors->seenFlags.empty());
  EXPECT_TRUE(sensors->seenPlayers.empty());
  EXPECT_FALSE(sensors->seenBall.seen);
}

// ------------------------------------------------------------------ see_global

TEST_F(SensorsSeeTest, RecordedSeeGlobal) {
  std::string message;
  FixtureFile const recorded = FixtureFile::read(fixturePath("normal/coach.txt"));
  for (FixtureLine const& line : recorded.lines()) {
    // The message is picked by its line number in the recording. The ASSERT on its start stops the
    // test if the recording shifts, before values of some other message are compared.
    if (line.lineNumber == 79) message = line.text;
  }
  ASSERT_EQ(message.rfind("(see_global 5 ", 0), 0u) << message;
  EXPECT_EQ(stderrOf(message), "");
  EXPECT_TRUE(sensors->seeInfoArrived);
  EXPECT_EQ(sensors->seeInfoCycle, 5);
  for (double value : sensors->seenGlobalBall) EXPECT_EQ(value, 0.0);
  ASSERT_EQ(sensors->seenGlobalPlayers.size(), 3u);
  auto const& goalie = sensors->seenGlobalPlayers[0];
  EXPECT_EQ(goalie.team, "Velmora");
  EXPECT_EQ(goalie.unum, 1);
  EXPECT_TRUE(goalie.goalie);
  EXPECT_DOUBLE_EQ(goalie.x, -50.0198);
  EXPECT_DOUBLE_EQ(goalie.y, 0.243598);
  EXPECT_DOUBLE_EQ(goalie.vx, -0.00328706);
  EXPECT_DOUBLE_EQ(goalie.vy, 0.0270925);
  EXPECT_DOUBLE_EQ(goalie.bodyDirection, 97);
  EXPECT_DOUBLE_EQ(goalie.neckDirection, -20);
  // With six values there is neither pointing nor tackling, so the direction is undefined and the
  // flag is false.
  EXPECT_EQ(goalie.pointDirection, UNDEF_DOUBLE);
  EXPECT_FALSE(goalie.tackle);
  auto const& tackler = sensors->seenGlobalPlayers[1];
  EXPECT_EQ(tackler.team, "Velmora");
  EXPECT_EQ(tackler.unum, 2);
  EXPECT_FALSE(tackler.goalie);
  // A tackle without pointing: the "t" must not end up as a pointing direction.
  EXPECT_TRUE(tackler.tackle);
  EXPECT_EQ(tackler.pointDirection, UNDEF_DOUBLE);
  EXPECT_DOUBLE_EQ(tackler.bodyDirection, 31);
  auto const& opponent = sensors->seenGlobalPlayers[2];
  EXPECT_EQ(opponent.team, "Opp");
  EXPECT_EQ(opponent.unum, 1);
  EXPECT_DOUBLE_EQ(opponent.x, 13.3951);
}

TEST_F(SensorsSeeTest, SeeGlobalPointingAndTackling) {
  std::string const head = "(see_global 8 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1.5 -2 0.25 0.5) ";
  // The seventh value is the pointing direction when it is a number, and "t" may follow it. The
  // first player gives 33 without a tackle, the second -7 with one.
  EXPECT_EQ(stderrOf(head + "((p \"A\" 4) 1 2 3 4 5 6 33) ((p \"A\" 5) 1 2 3 4 5 6 -7 t))"), "");
  // The array keeps the four ball values in message order.
  EXPECT_DOUBLE_EQ(sensors->seenGlobalBall[0], 1.5);
  EXPECT_DOUBLE_EQ(sensors->seenGlobalBall[1], -2);
  EXPECT_DOUBLE_EQ(sensors->seenGlobalBall[2], 0.25);
  EXPECT_DOUBLE_EQ(sensors->seenGlobalBall[3], 0.5);
  ASSERT_EQ(sensors->seenGlobalPlayers.size(), 2u);
  EXPECT_DOUBLE_EQ(sensors->seenGlobalPlayers[0].pointDirection, 33);
  EXPECT_FALSE(sensors->seenGlobalPlayers[0].tackle);
  EXPECT_DOUBLE_EQ(sensors->seenGlobalPlayers[1].pointDirection, -7);
  EXPECT_TRUE(sensors->seenGlobalPlayers[1].tackle);
}

TEST_F(SensorsSeeTest, MalformedSeeGlobalStopsAtTheFirstBadObject) {
  // The player in front of the bad object is valid and so is the one added behind it. A stop at
  // the bad object therefore leaves exactly one record: two would mean that parsing went on.
  std::string const head = "(see_global 8 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"A\" 1) 1 2 3 4 5 6) ";
  std::string const g = "Sensors::parseSeeGlobalInfo --> Error occured! ";
  struct Case {
    std::string object;
    std::string line;  // empty: no line
  } const cases[] = {
      {"((x) 1 2 3 4 5 6)", g + "Object not a player!  message = x"},
      {"((p) 1 2 3 4 5 6)", g + "Player without Teamname!  message = p"},
      {"((p \"A) 1 2 3 4 5 6)", g + "Player without Teamname!  message = p \"A"},
      {"((p \"A\" 1 captain) 1 2 3 4 5 6)", ""},
      {"((p \"A\" 12) 1 2 3 4 5 6)", g + "uniform number out of range!  message = p \"A\" 12"},
      {"((p \"A\" 2) 1 2 3 4 5)", g + "values = 1 2 3 4 5"},
      {"((p \"A\" 2) 1 2 3 x 5 6)", g + "values = 1 2 3 x 5 6"},
      {"((p \"A\" 2) 1 2 3 4 5 6 7 8 9)", g + "values = 1 2 3 4 5 6 7 8 9"},
      {"((p \"A\" 2) 1 2 3 4 5 6 )", g + "pointto or tacke expected --> values = 1 2 3 4 5 6 "},
      {"((p \"A\" 2) 1 2 3 4 5 6 7 )", g + "tackling expected --> values = 1 2 3 4 5 6 7 "},
      {"((p \"A\" 2) 1 2 3 4 5 6 7 x)", g + "Player is not tackling! values = 1 2 3 4 5 6 7 x"},
  };
  for (Case const& c : cases) {
    std::string const err = stderrOf(head + c.object + " ((p \"A\" 3) 1 2 3 4 5 6))");
    EXPECT_EQ(err, c.line.empty() ? "" : c.line + "\n") << c.object;
    // The flag is not cleared in the loop, so this holds only because none of the cases raises it.
    EXPECT_FALSE(sensors->seeInfoArrived) << c.object;
    EXPECT_EQ(sensors->seenGlobalPlayers.size(), 1u) << c.object;
  }
}

TEST_F(SensorsSeeTest, MalformedSeeGlobalHead) {
  std::string const g = "Sensors::parseSeeGlobalInfo --> Error occured! ";
  // Both goals and the ball must be there before any player. Each shortened form gives the same
  // line with the whole message.
  for (std::string const message : {"(see_global", "(see_global 5)", "(see_global 5 ((g r) 52.5 0))",
                                    "(see_global 5 ((g r) 52.5 0) ((g l) -52.5 0))"}) {
    EXPECT_EQ(stderrOf(message), g + "message = " + message + "\n");
    EXPECT_FALSE(sensors->seeInfoArrived) << message;
  }
  // The ball needs four values. The line gives the number read, here 3, against the 4 expected.
  std::string const shortBall = "(see_global 5 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0))";
  EXPECT_EQ(stderrOf(shortBall), g + "n = 3 != 4  -  message = " + shortBall + "\n");
  EXPECT_FALSE(sensors->seeInfoArrived);
}

}  // namespace
