// Dispatcher, sense_body, hear, receipts and change_player_type.
#include "server/Sensors.h"

#include "server/SensorsTestSupport.h"
#include "support/FakeServer.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "worldmodel/PlayerTypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Runs whole messages through the dispatcher and checks what reaches the sensors object, the
// Configuration singleton and the output streams. It covers sense_body, hear, the receipts,
// substitution notices and the parameter messages, first directly through the fixture and at the
// end over a local UDP link. The body tests start from this complete message and change single
// parts of it with replaced(). Flags and records persist from one message to the next, so tests
// clear a flag before they expect it anew, and some use the old values to prove that a broken
// message left them alone.
std::string const kBody =
    "(sense_body 57 (view_mode high normal) (stamina 8000 1) (speed 0 0) (head_angle 0) (kick 0) "
    "(dash 3) (turn 1) (say 0) (turn_neck 0) (catch 0) (move 1) (change_view 0) (arm (movable 0) "
    "(expires 0) (target 0 0) (count 0)) (focus (target none) (count 0)) (tackle (expires 0) "
    "(count 0)) (collision none))";

// Only the first occurrence is changed. If the part is not found the test fails, but it goes on
// with the text unchanged, so a typing error in a case does not pass unnoticed.
std::string replaced(std::string text, std::string const& from, std::string const& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class SensorsTest : public SensorsTestBase {};

// ------------------------------------------------------------------ dispatcher

TEST_F(SensorsTest, UnknownErrorAndWarningMessagesGiveTheirLines) {
  struct Case {
    std::string message;
    std::string text;
  } const cases[] = {
      {"(foo)", "Etwas schreckliches ist in den Sensoren passiert!Die Nachricht ist unbekannt!(foo)"},
      {"(score 9 0 0)", "Etwas schreckliches ist in den Sensoren passiert!Die Nachricht ist unbekannt!(score 9 0 0)"},
      {"", "Etwas schreckliches ist in den Sensoren passiert!Die Nachricht ist unbekannt!"},
      {"(error unknown_command)", "Die folgende error-message wurde empfangen.(error unknown_command)"},
      {"(warning no_left_of_that_type)", "Die folgende Warnung wurde empfangen.(warning no_left_of_that_type)"},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(stderrOf(c.message), errorLine("parseSensoryData", c.text)) << c.message;
  }
}

TEST_F(SensorsTest, ClangMessagesAreIgnoredSilently) {
  // Both streams are checked, one with each message, because some parsers write to stdout and
  // others to stderr.
  EXPECT_EQ(stderrOf("(clang (ver 7 8))"), "");
  EXPECT_EQ(stdoutOf("(clang (meta 1))"), "");
  EXPECT_FALSE(sensors->receiptArrived);
  EXPECT_FALSE(sensors->hearInfoArrived);
}

TEST_F(SensorsTest, ThinkSetsItsFlag) {
  EXPECT_EQ(stderrOf("(think)"), "");
  EXPECT_TRUE(sensors->thinkArrived);
}

// Both names begin with "(see", so the dispatcher must tell them apart. The arrival flag and the
// cycle are shared by the two kinds, while the receive time and the see lists belong to see alone
// and stay as they were.
TEST_F(SensorsTest, SeeGlobalNeverReachesTheSeeParser) {
  UniTime const before = sensors->seeInfoTime;
  stderrOf("(see_global 3 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1 2 3 4) ((p \"Opp\" 1) 10 -5 0 0 0 0))");
  EXPECT_TRUE(sensors->seeInfoArrived);
  EXPECT_EQ(sensors->seeInfoCycle, 3);
  EXPECT_EQ(sensors->seenGlobalPlayers.size(), 1u);
  EXPECT_TRUE(sensors->seenFlags.empty());
  EXPECT_TRUE(sensors->seenPlayers.empty());
  EXPECT_EQ(sensors->seeInfoTime, before);
}

TEST_F(SensorsTest, ReceiveTimesAreTakenForBodySeeAndHear) {
  UniTime const start = UniTime::now();
  stderrOf(kBody);
  stderrOf("(see 1 ((f c) 1 2))");
  stderrOf("(hear 1 referee play_on)");
  // Not earlier than the start is enough; a strict comparison could fail when the clock has not
  // advanced between the two readings.
  EXPECT_GE(sensors->bodyInfoTime, start);
  EXPECT_GE(sensors->seeInfoTime, start);
  EXPECT_GE(sensors->hearInfoTime, start);
  UniTime const hearTime = sensors->hearInfoTime;
  // A fullstate must leave the time of the last hear untouched.
  stderrOf("(fullstate 2 (pmode play_on))");
  EXPECT_EQ(sensors->hearInfoTime, hearTime);
}

TEST_F(SensorsTest, ParameterMessagesSetTheirFlagsAndCountOnlyValidTypes) {
  std::vector<std::string> const recorded =
      FixtureFile::read(fixturePath("normal/player-field.txt")).fromServer();
  std::string serverParam;
  std::string playerParam;
  std::string playerType;
  // Takes the last server_param and player_param of the recording but the first player_type. That
  // one must have id 0, because the replacements below look for "(id 0)".
  for (std::string const& message : recorded) {
    if (message.rfind("(server_param", 0) == 0) serverParam = message;
    if (message.rfind("(player_param", 0) == 0) playerParam = message;
    if (message.rfind("(player_type", 0) == 0 && playerType.empty()) playerType = message;
  }
  ASSERT_FALSE(serverParam.empty());
  ASSERT_FALSE(playerType.empty());
  // What the parameter parsers print to stdout is caught and dropped, so that it does not fill the
  // test log.
  testing::internal::CaptureStdout();
  EXPECT_EQ(stderrOf(serverParam), "");
  EXPECT_EQ(stderrOf(playerParam), "");
  EXPECT_EQ(stderrOf(playerType), "");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(sensors->serverParamArrived);
  EXPECT_TRUE(sensors->playerParamArrived);
  EXPECT_EQ(sensors->playerTypeCount, 1);

  // Id 18 is out of range and the other message has no id at all. Both are reported, and the count
  // must stay at 1, since code that waits for a full set of types would otherwise go on too early.
  std::string const outOfRange = replaced(playerType, "(id 0)", "(id 18)");
  std::string const noId = replaced(playerType, "(id 0)", "");
  EXPECT_NE(stderrOf(outOfRange), "");
  EXPECT_NE(stderrOf(noId), "");
  EXPECT_EQ(sensors->playerTypeCount, 1);
}

// ------------------------------------------------------------------ sense_body

TEST_F(SensorsTest, SenseBodyFillsTheRecord) {
  EXPECT_EQ(stderrOf(kBody), "");
  bodyInfoStruct const& b = sensors->bodyInfo;
  EXPECT_TRUE(sensors->bodyInfoArrived);
  EXPECT_EQ(sensors->bodyInfoCycle, 57);
  EXPECT_EQ(b.viewWidth, VIEW_NORMAL);
  EXPECT_EQ(b.viewQuality, VIEW_HIGH);
  EXPECT_FALSE(sensors->lowViewQuality);
  // Side 2 stands for no focus target; left is 0 and right is 1. The number then holds the largest
  // 32-bit int, which the table test further down compares as UNDEF_INT.
  EXPECT_EQ(b.focusSide, 2);
  EXPECT_EQ(b.focusUnum, 2147483647);
  EXPECT_EQ(b.collision, 0);
  EXPECT_EQ(b.stamina, 8000);
  EXPECT_EQ(b.effort, 1);
  EXPECT_EQ(b.dashCount, 3);
  EXPECT_EQ(b.turnCount, 1);
  EXPECT_EQ(b.moveCount, 1);
}

TEST_F(SensorsTest, SenseBodyAllFields) {
  // The counters run from 1 to 16 in message order, apart from the arm and focus targets, so two
  // fields that are swapped in the parser show up at once.
  std::string const message =
      "(sense_body 12 (view_mode high wide) (stamina 7000.5 0.8) (speed 0.42 -31) (head_angle -30) "
      "(kick 1) (dash 2) (turn 3) (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8) "
      "(arm (movable 9) (expires 10) (target 11.5 -12.5) (count 13)) (focus (target l 4) (count 14)) "
      "(tackle (expires 15) (count 16)) (collision (player)))";
  EXPECT_EQ(stderrOf(message), "");
  bodyInfoStruct const& b = sensors->bodyInfo;
  EXPECT_EQ(sensors->bodyInfoCycle, 12);
  EXPECT_EQ(b.viewWidth, VIEW_WIDE);
  EXPECT_DOUBLE_EQ(b.stamina, 7000.5);
  EXPECT_DOUBLE_EQ(b.effort, 0.8);
  EXPECT_DOUBLE_EQ(b.speedAmount, 0.42);
  EXPECT_DOUBLE_EQ(b.speedDirection, -31);
  EXPECT_DOUBLE_EQ(b.headAngle, -30);
  int const counters[] = {b.kickCount, b.dashCount,  b.turnCount, b.sayCount, b.turnNeckCount,
                          b.catchCount, b.moveCount, b.changeViewCount, b.armMovable, b.armExpires};
  // The array lists the fields in message order, kick first with 1 and armExpires last with 10, so
  // the expected value is simply i + 1.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(counters[i], i + 1);
  EXPECT_DOUBLE_EQ(b.armTargetDistance, 11.5);
  EXPECT_DOUBLE_EQ(b.armTargetDirection, -12.5);
  EXPECT_EQ(b.armCount, 13);
  EXPECT_EQ(b.focusSide, 0);
  EXPECT_EQ(b.focusUnum, 4);
  EXPECT_EQ(b.focusCount, 14);
  EXPECT_EQ(b.tackleExpires, 15);
  EXPECT_EQ(b.tackleCount, 16);
  // A collision with a player alone gives 2; the table in the next test shows how the values add
  // up.
  EXPECT_EQ(b.collision, 2);
}

TEST_F(SensorsTest, SenseBodyViewFocusAndCollisionWords) {
  struct Case {
    std::string from;
    std::string to;
    VIEW_WIDTH width;
    VIEW_QUALITY quality;
    int focusSide;
    int focusUnum;
    int collision;
  } const cases[] = {
      {"(view_mode high normal)", "(view_mode low narrow)", VIEW_NARROW, VIEW_LOW, 2, UNDEF_INT, 0},
      {"(view_mode high normal)", "(view_mode high wide)", VIEW_WIDE, VIEW_HIGH, 2, UNDEF_INT, 0},
      {"(view_mode high normal)", "(view_mode low wide)", VIEW_WIDE, VIEW_LOW, 2, UNDEF_INT, 0},
      {"(target none) (count 0)", "(target r 11) (count 2)", VIEW_NORMAL, VIEW_HIGH, 1, 11, 0},
      {"(target none) (count 0)", "(target l 5) (count 1)", VIEW_NORMAL, VIEW_HIGH, 0, 5, 0},
      {"(target none) (count 0)", "(target l 12) (count 1)", VIEW_NORMAL, VIEW_HIGH, 0, UNDEF_INT, 0},
      {"(target none) (count 0)", "(target r 0) (count 1)", VIEW_NORMAL, VIEW_HIGH, 1, UNDEF_INT, 0},
      {"(target none) (count 0)", "(target r -3) (count 1)", VIEW_NORMAL, VIEW_HIGH, 1, UNDEF_INT, 0},
      {"(target none) (count 0)", "(target l) (count 1)", VIEW_NORMAL, VIEW_HIGH, 0, UNDEF_INT, 0},
      {"(target none) (count 0)", "(target r x) (count 1)", VIEW_NORMAL, VIEW_HIGH, 1, UNDEF_INT, 0},
      {"(collision none)", "(collision (ball) (post))", VIEW_NORMAL, VIEW_HIGH, 2, UNDEF_INT, 5},
      {"(collision none)", "(collision (player))", VIEW_NORMAL, VIEW_HIGH, 2, UNDEF_INT, 2},
      {"(collision none)", "(collision (ball) (player) (post))", VIEW_NORMAL, VIEW_HIGH, 2, UNDEF_INT, 7},
  };
  for (Case const& c : cases) {
    std::string const message = replaced(kBody, c.from, c.to);
    EXPECT_EQ(stderrOf(message), "") << message;
    bodyInfoStruct const& b = sensors->bodyInfo;
    EXPECT_EQ(b.viewWidth, c.width) << c.to;
    EXPECT_EQ(b.viewQuality, c.quality) << c.to;
    // lowViewQuality must follow the quality word in both directions, because the see parser
    // decides by it whether to read objects at all.
    EXPECT_EQ(sensors->lowViewQuality, c.quality == VIEW_LOW) << c.to;
    EXPECT_EQ(b.focusSide, c.focusSide) << c.to;
    EXPECT_EQ(b.focusUnum, c.focusUnum) << c.to;
    EXPECT_EQ(b.collision, c.collision) << c.to;
  }
}

TEST_F(SensorsTest, BrokenOffSenseBodyKeepsEveryUnreadField) {
  // The first message differs from the defaults in view, focus and collision. Otherwise a field
  // reset to its default could not be told from one that was kept.
  std::string const before = replaced(
      replaced(replaced(kBody, "(view_mode high normal)", "(view_mode low wide)"),
               "(target none) (count 0)", "(target r 11) (count 2)"),
      "(collision none)", "(collision (ball) (post))");
  stderrOf(before);
  sensors->bodyInfoArrived = false;

  // Ends behind the effort. Read up to there are the cycle, the two view words, stamina and
  // effort, which makes the n = 5 of the report.
  std::string const cut = "(sense_body 58 (view_mode high narrow) (stamina 7000 0.9)";
  std::string const err = stderrOf(cut);
  // The byte FC is the u umlaut in Latin-1, written as an escape so that the encoding of the
  // source file does not matter.
  EXPECT_EQ(err, errorLine("parseBodyInfo", "Die BodyInfos sehen merkw\xFC" "rdig aus !\n n = 5 - Bodyinfo = " + cut));
  bodyInfoStruct const& b = sensors->bodyInfo;
  // The flag is raised and the cycle taken over in spite of the report, so a user of bodyInfo may
  // see new and old fields side by side.
  EXPECT_TRUE(sensors->bodyInfoArrived);
  EXPECT_EQ(sensors->bodyInfoCycle, 58);
  EXPECT_EQ(b.viewQuality, VIEW_HIGH);
  EXPECT_FALSE(sensors->lowViewQuality);
  EXPECT_EQ(b.viewWidth, VIEW_NARROW);
  EXPECT_EQ(b.stamina, 7000);
  EXPECT_DOUBLE_EQ(b.effort, 0.9);
  // From here on the values come from the message before: 3 dashes, focus on right number 11 and
  // the collision sum 5.
  EXPECT_EQ(b.dashCount, 3);
  EXPECT_EQ(b.focusSide, 1);
  EXPECT_EQ(b.focusUnum, 11);
  EXPECT_EQ(b.focusCount, 2);
  EXPECT_EQ(b.collision, 5);
}

TEST_F(SensorsTest, SenseBodyCutBeforeItsWordsKeepsViewAndFocus) {
  // Low quality, wide view and focus on left number 7 all differ from kBody, so each kept value
  // can be recognised.
  std::string const base = replaced(replaced(kBody, "(view_mode high normal)", "(view_mode low wide)"),
                                    "(target none) (count 0)", "(target l 7) (count 1)");
  stderrOf(base);
  struct Case {
    std::string message;
    int fields;
  } const cases[] = {
      {"(sense_body 60", 1},
      {"(sense_body 61 (view_mode", 1},
      {base.substr(0, base.find("(focus")), 21},
      {base.substr(0, base.find("(target l 7)") + 8), 21},
  };
  for (Case const& c : cases) {
    std::string const err = stderrOf(c.message);
    EXPECT_NE(err.find(" n = " + std::to_string(c.fields) + " - Bodyinfo = "), std::string::npos) << err;
    EXPECT_TRUE(sensors->lowViewQuality) << c.message;
    EXPECT_EQ(sensors->bodyInfo.viewQuality, VIEW_LOW) << c.message;
    EXPECT_EQ(sensors->bodyInfo.viewWidth, VIEW_WIDE) << c.message;
    EXPECT_EQ(sensors->bodyInfo.focusSide, 0) << c.message;
    EXPECT_EQ(sensors->bodyInfo.focusUnum, 7) << c.message;
  }
  // With one view word read, the quality is taken over at once while the width keeps its old
  // value. The two are independent, and n is 2 for cycle and quality.
  std::string const qualityOnly = "(sense_body 62 (view_mode high";
  EXPECT_NE(stderrOf(qualityOnly).find(" n = 2 - Bodyinfo = "), std::string::npos);
  EXPECT_FALSE(sensors->lowViewQuality);
  EXPECT_EQ(sensors->bodyInfo.viewWidth, VIEW_WIDE);
  EXPECT_EQ(sensors->bodyInfoCycle, 62);
}

TEST_F(SensorsTest, OverlongWordsAreCutNotOverrun) {
  // Words of 200 and 500 letters, far longer than any real one. They must not write past the
  // parser's buffers, which the sanitizer build would notice.
  std::string const message = replaced(
      replaced(kBody, "(target none)", "(target " + std::string(200, 'l') + ")"), "(collision none)",
      "(collision " + std::string(500, 'b') + ")");
  std::string const err = stderrOf(message);
  EXPECT_NE(err.find("Die BodyInfos sehen merkw"), std::string::npos);
  EXPECT_TRUE(sensors->bodyInfoArrived);
  // The long word starts with l and still counts as the left side, but no number follows it, so
  // the number is undefined. The message as a whole is reported and its flag is set all the same.
  EXPECT_EQ(sensors->bodyInfo.focusSide, 0);
  EXPECT_EQ(sensors->bodyInfo.focusUnum, UNDEF_INT);
}

// ------------------------------------------------------------------ hear

TEST_F(SensorsTest, HearMessagesBySender) {
  struct Case {
    std::string message;
    int sender;
    int number;       // UNDEF_INT: not checked
    double direction; // UNDEF_DOUBLE: not checked
    std::string text;
    int goals;        // -1: not checked
    int cycle;
  } const cases[] = {
      {"(hear 0 referee kick_off_l)", 1, UNDEF_INT, UNDEF_DOUBLE, "kick_off_l", -1, 0},
      {"(hear 300 referee time_up)", 1, UNDEF_INT, UNDEF_DOUBLE, "time_up", -1, 300},
      {"(hear 17 referee goal_r_2)", 1, UNDEF_INT, UNDEF_DOUBLE, "goal_r", 2, 17},
      {"(hear 18 referee goal_l_13)", 1, UNDEF_INT, UNDEF_DOUBLE, "goal_l", 13, 18},
      {"(hear 95 self \"opponent\")", 2, UNDEF_INT, UNDEF_DOUBLE, "opponent", -1, 95},
      {"(hear 96 self \"a b\")", 2, UNDEF_INT, UNDEF_DOUBLE, "a b", -1, 96},
      {"(hear 94 (p \"Opp\" 1) \"opponent\")", 4, 1, UNDEF_DOUBLE, "", -1, 94},
      {"(hear 93 (p \"Velmora\" 9) \"x\")", 3, 9, UNDEF_DOUBLE, "", -1, 93},
      {"(hear 5 online_coach_left (freeform \"hello\"))", 5, UNDEF_INT, UNDEF_DOUBLE, "hello", -1, 5},
      {"(hear 6 online_coach_right (freeform \"a \\\"q\\\" b\"))", 6, UNDEF_INT, UNDEF_DOUBLE,
       "a \\\"q\\\" b", -1, 6},
      {"(hear 100 -30 our 7 \"abc\")", 3, 7, -30, "abc", -1, 100},
      {"(hear 101 12.5 opp \"xyz\")", 4, UNDEF_INT, 12.5, "xyz", -1, 101},
      {"(hear 102 0 our 11)", 3, 11, 0, "", -1, 102},
  };
  for (Case const& c : cases) {
    // The flag stays set after each good message, so without this only the first case would test
    // anything.
    sensors->hearInfoArrived = false;
    EXPECT_EQ(stderrOf(c.message), "") << c.message;
    hearMessageStruct const& h = sensors->hearMessage;
    EXPECT_TRUE(sensors->hearInfoArrived) << c.message;
    EXPECT_EQ(sensors->hearInfoCycle, c.cycle) << c.message;
    EXPECT_EQ(h.sender, c.sender) << c.message;
    EXPECT_EQ(h.text, c.text) << c.message;
    // Fields that a kind of message does not send are skipped by their marker value instead of
    // being compared with something left over.
    if (c.number != UNDEF_INT) {
      EXPECT_EQ(h.senderNumber, c.number) << c.message;
    }
    if (c.direction != UNDEF_DOUBLE) {
      EXPECT_DOUBLE_EQ(h.senderDirection, c.direction) << c.message;
    }
    if (c.goals >= 0) {
      EXPECT_EQ(h.goals, c.goals) << c.message;
    }
  }
}

TEST_F(SensorsTest, MalformedHearMessagesSetNoFlag) {
  std::string const merkwuerdig = "Sensors::parseHearMessage --> Die hearmessage sieht merkwuerdig aus : ";
  std::string const freeform = "Sensors::parseHearMessage --> Freeform message expected! Message = ";
  struct Case {
    std::string message;
    std::string line;  // prefix of the line, followed by the message
  } const cases[] = {
      {"(hear", merkwuerdig},
      {"(hear 1", merkwuerdig},
      {"(hear 1 ", merkwuerdig},
      {"(hear x referee play_on)", merkwuerdig},
      {"(hear 1 referee)", merkwuerdig},
      {"(hear 1 online_coach_left (freeform \"x)", merkwuerdig},
      {"(hear 1 online_coach_left (freeform x))", merkwuerdig},
      {"(hear 1 online_coach_left (info (true)))", freeform},
      {"(hear 1 online_coach_right)", merkwuerdig},
      {"(hear 100 -30 their 7 \"abc\")", merkwuerdig},
      {"(hear 100 north our 7 \"abc\")", merkwuerdig},
      {"(hear 100 -30 our 12 \"abc\")", merkwuerdig},
      {"(hear 100 -30 our x \"abc\")", merkwuerdig},
      {"(hear 100 -30 our", merkwuerdig},
      {"(hear 94 (p \"Opp\" 0) \"x\")", merkwuerdig},
      {"(hear 94 (p \"Opp\")", merkwuerdig},
      {"(hear 94 (p", merkwuerdig},
  };
  for (Case const& c : cases) {
    sensors->hearInfoArrived = false;
    // The whole message is expected behind the text, so the parser must quote it from its start
    // and not from the place where it gave up.
    EXPECT_EQ(stderrOf(c.message), c.line + c.message + "\n") << c.message;
    EXPECT_FALSE(sensors->hearInfoArrived) << c.message;
  }
}

// Such a message has no direction, so there is nothing to store but the side. It is accepted
// without a line and without the flag; code that waits for the flag does not see the changed
// sender.
TEST_F(SensorsTest, HearOurOrOppWithoutVoiceSetsSenderButNoFlag) {
  EXPECT_EQ(stderrOf("(hear 4 our)"), "");
  EXPECT_EQ(sensors->hearMessage.sender, 3);
  EXPECT_EQ(stderrOf("(hear 4 opp)"), "");
  EXPECT_EQ(sensors->hearMessage.sender, 4);
  EXPECT_FALSE(sensors->hearInfoArrived);
}

// ------------------------------------------------------------------ receipts

TEST_F(SensorsTest, UnderstoodReceipts) {
  // Both settings are tried, because a receipt for off must clear what the one for on has set.
  EXPECT_EQ(stderrOf("(ok eye on)"), "");
  EXPECT_EQ(sensors->receiptType, EYE);
  EXPECT_TRUE(sensors->receiptEyeOn);
  EXPECT_EQ(stderrOf("(ok eye off)"), "");
  EXPECT_FALSE(sensors->receiptEyeOn);

  EXPECT_EQ(stderrOf("(ok change_player_type 2 3)"), "");
  EXPECT_EQ(sensors->receiptType, CHANGE_PLAYER_TYPE);
  // The first number is the player and the second the type, the same order as in the command.
  EXPECT_EQ(sensors->receiptUnum, 2);
  EXPECT_EQ(sensors->receiptPlayerType, 3);

  EXPECT_EQ(stderrOf("(ok say hello)"), "");
  EXPECT_EQ(sensors->receiptType, SAY);
  EXPECT_TRUE(sensors->receiptArrived);
}

TEST_F(SensorsTest, SynchSeeReceiptConfirmsTheSetting) {
  // This line goes to stderr although nothing is wrong, so an empty stderr is no general sign of
  // success.
  EXPECT_EQ(stderrOf("(ok synch_see)"), "Sensors --> Receipt for synch_see -> OK\n");
  EXPECT_TRUE(Configuration::instance()->synchSeeConfirmed);
  EXPECT_TRUE(sensors->receiptArrived);
}

TEST_F(SensorsTest, ClangReceiptComparesBothVersions) {
  // The receipt is compared with these two, so they must be set before the message is parsed.
  Configuration::instance()->clangMinVersion = 7;
  Configuration::instance()->clangMaxVersion = 8;
  EXPECT_EQ(stdoutOf("(ok clang (ver 7 8))"),
            "Sensors --> Receipt for clang version received! clangVersionOK = 1\n");
  EXPECT_TRUE(Configuration::instance()->clangVersionOK);
  EXPECT_TRUE(sensors->receiptArrived);
  // The upper version still matches and only the lower one differs, which shows that both have to
  // agree. The earlier result is overwritten with false.
  EXPECT_EQ(stdoutOf("(ok clang (ver 6 8))"),
            "Sensors --> Receipt for clang version received! clangVersionOK = 0\n");
  EXPECT_FALSE(Configuration::instance()->clangVersionOK);
}

TEST_F(SensorsTest, TeamNamesReceiptTakesTheOtherSide) {
  struct Case {
    int side;
    std::string opponent;
  } const cases[] = {{0, "Opp"}, {1, "Velmora"}, {2, "Velmora"}};
  for (Case const& c : cases) {
    Configuration::instance()->playingSide = c.side;
    Configuration::instance()->opponentName = "";
    EXPECT_EQ(stderrOf("(ok team_names (team l Velmora) (team r Opp))"), "");
    EXPECT_EQ(Configuration::instance()->opponentName, c.opponent);
  }
  Configuration::instance()->playingSide = 0;
  Configuration::instance()->opponentName = "Before";
  // With a single team there is no name for the other side, and the old opponent name is kept.
  stderrOf("(ok team_names (team l Velmora))");
  EXPECT_EQ(Configuration::instance()->opponentName, "Before");
  // Also covers the complete receipts above: a team_names receipt does not raise the flag even
  // when it is understood.
  EXPECT_FALSE(sensors->receiptArrived);
}

TEST_F(SensorsTest, MalformedReceiptsGiveTheirLinesAndNoFlag) {
  std::string const r = "Sensors::parseReceipt --> ";
  struct Case {
    std::string message;
    std::string line;
  } const cases[] = {
      {"(ok)", r + "Die Quittung sieht merkwuerdig aus! (A) restMessage = (ok)"},
      {"(ok say)", r + "Unknown Receipt! value = say restMessage = say)"},
      {"(ok synch_see", r + "Die Quittung sieht merkwuerdig aus! (I) restMessage = synch_see"},
      {"(ok foo bar)", r + "Unknown Receipt! value = foo restMessage = bar)"},
      {"(ok clang ver)", r + "Die Quittung sieht merkwuerdig aus! (B) restMessage = ver)"},
      {"(ok clang (ver 7)", r + "Die Quittung sieht merkwuerdig aus! (C) restMessage = 7)"},
      {"(ok clang (ver 7 8", r + "Die Quittung sieht merkwuerdig aus! (D) restMessage = 8"},
      {"(ok change_player_type 2)", r + "Die Quittung sieht merkwuerdig aus (E) : (ok change_player_type 2)"},
      {"(ok change_player_type 12 3)", r + "Die Quittung sieht merkwuerdig aus (E) : (ok change_player_type 12 3)"},
      {"(ok change_player_type 2 3", r + "Die Quittung sieht merkwuerdig aus (F) : (ok change_player_type 2 3"},
      {"(ok change_player_type 2 18)", r + "Die Quittung sieht merkwuerdig aus (F) : (ok change_player_type 2 18)"},
      {"(ok eye maybe)", r + "Die Quittung sieht merkwuerdig aus (G) : (ok eye maybe)"},
      {"(ok eye on", r + "Die Quittung sieht merkwuerdig aus (H) : (ok eye on"},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(stderrOf(c.message), c.line + "\n") << c.message;
    EXPECT_FALSE(sensors->receiptArrived) << c.message;
  }
  // A refused receipt must not leave its type behind either, or it could be taken for the answer
  // to a command.
  EXPECT_EQ(sensors->receiptType, UNDEF_ACTION);
}

// ------------------------------------------------------------------ change_player_type

TEST_F(SensorsTest, SubstitutionNotices) {
  struct Case {
    std::string message;
    int unum;
    int type;
  } const cases[] = {
      {"(change_player_type 5)", 5, -1},
      {"(change_player_type 5 3)", 5, 3},
      {"(change_player_type 11 0)", 11, 0},
  };
  for (Case const& c : cases) {
    sensors->substitutionArrived = false;
    EXPECT_EQ(stderrOf(c.message), "") << c.message;
    EXPECT_TRUE(sensors->substitutionArrived);
    EXPECT_EQ(sensors->substitution.unum, c.unum);
    EXPECT_EQ(sensors->substitution.type, c.type);
  }
}

TEST_F(SensorsTest, CorruptSubstitutionNoticesChangeNothing) {
  // A valid notice first, so that the record holds 4 and 2. Each corrupt one below has to leave
  // exactly these values.
  stderrOf("(change_player_type 4 2)");
  sensors->substitutionArrived = false;
  // Players run from 1 to 11 and types from 0 to 17. A good number with a bad type, as in "5 18",
  // must not store the number alone, so both are checked before anything is written.
  for (std::string const message : {"(change_player_type)", "(change_player_type x 3)",
                                    "(change_player_type 12 3)", "(change_player_type 0)",
                                    "(change_player_type 5 18)", "(change_player_type 5 -2)"}) {
    EXPECT_EQ(stderrOf(message), errorLine("parseSubstitution", "message corrupt --> " + message));
    EXPECT_FALSE(sensors->substitutionArrived) << message;
    EXPECT_EQ(sensors->substitution.unum, 4);
    EXPECT_EQ(sensors->substitution.type, 2);
  }
}

// ------------------------------------------------------------------ over UDP

TEST_F(SensorsTest, IdleLinkGivesFalseAndChangesNothing) {
  FakeServer server;
  ServerCommunicator link("127.0.0.1", server.port());
  // The socket must not block, or a wait without data would hang instead of giving false.
  ASSERT_TRUE(link.setSocketNonBlock(true));
  // A second Sensors object that reads from the link; the one in the fixture is not used here.
  Sensors udpSensors(link);
  // Without an argument the call is expected to return false on an idle link, and with a time it
  // must do the same when that time has passed.
  EXPECT_FALSE(udpSensors.waitForNextSenseInfo());
  EXPECT_FALSE(udpSensors.waitForNextSenseInfo(UniTime(0, 20000000)));
  EXPECT_FALSE(udpSensors.bodyInfoArrived);
  EXPECT_FALSE(udpSensors.seeInfoArrived);
  EXPECT_FALSE(udpSensors.thinkArrived);
  EXPECT_EQ(udpSensors.playerTypeCount, 0);
}

TEST_F(SensorsTest, MessagesOverUdpReachTheirParsers) {
  FakeServer server;
  ServerCommunicator link("127.0.0.1", server.port());
  ASSERT_TRUE(link.setSocketNonBlock(true));
  Sensors udpSensors(link);
  // UDP has no connection, so a first datagram from the link gives the fake server an address to
  // answer. The server has to take it in before it sends anything.
  ASSERT_TRUE(link.sendMessage("(init Velmora (version 12))"));
  ASSERT_TRUE(server.next(std::chrono::milliseconds(3000)).has_value());
  // Low quality comes first on purpose: the see behind it must then arrive with its flag but
  // without its landmark, which shows that the state carries over between datagrams.
  ASSERT_TRUE(server.send(replaced(kBody, "(view_mode high normal)", "(view_mode low wide)")));
  ASSERT_TRUE(server.send("(see 57 ((f c) 1 2))"));
  ASSERT_TRUE(server.send("(think)"));
  UniTime const wait(3, 0);
  // One call handles one datagram, so the three messages need three calls, and their flags are
  // checked in the order of sending.
  ASSERT_TRUE(udpSensors.waitForNextSenseInfo(wait));
  EXPECT_TRUE(udpSensors.bodyInfoArrived);
  EXPECT_TRUE(udpSensors.lowViewQuality);
  ASSERT_TRUE(udpSensors.waitForNextSenseInfo(wait));
  EXPECT_TRUE(udpSensors.seeInfoArrived);
  EXPECT_TRUE(udpSensors.seenFlags.empty());
  ASSERT_TRUE(udpSensors.waitForNextSenseInfo(wait));
  EXPECT_TRUE(udpSensors.thinkArrived);
  // Nothing is left in the socket, so the fourth call gives false at once instead of repeating the
  // last message.
  EXPECT_FALSE(udpSensors.waitForNextSenseInfo());
}

}  // namespace
