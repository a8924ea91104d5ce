// The coach's message reader: dispatch, global views, heard messages,
// receipts, the recorded sessions and hostile input.
#include "CoachTestSupport.h"

#include "coach/Communicator.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Sensors.h"
#include "support/ErrorOutput.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds message texts to a Sensors object and checks the flags, the parsed structures and the
// exact stdout and stderr text that result. Most tests go through parseSensoryData, which picks
// the parser from the start of the message; the global view tests call parseSeeInfo directly.
// Results land in public members of sensors and in globalConf and globalPlayerTypes, and both
// outlast a single message. A test therefore lowers the ready flag or resets the globals before
// each row whose outcome it wants to see.
class CoachSensorsTest : public CoachTest {
protected:
  void SetUp() override {
    CoachTest::SetUp();
    // The Communicator must exist before Sensors, whose constructor takes it by reference. The
    // tests hand their texts straight to the parser, so no message has to arrive over the
    // connection.
    communicator = std::make_unique<Communicator>("127.0.0.1", 9);
    sensors = std::make_unique<Sensors>(*communicator);
  }

  // Parses the message; returns what went to stdout and stderr.
  std::pair<std::string, std::string> parse(std::string const& message) {
    // A started capture has to be ended by its matching Get call, because googletest allows only
    // one capturer per stream and aborts on a second start.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    sensors->parseSensoryData(message);
    std::string const err = testing::internal::GetCapturedStderr();
    // The pair is stdout first, stderr second, although stderr is collected first; each stream has
    // its own capturer, so the order of collection does not matter.
    return {testing::internal::GetCapturedStdout(), err};
  }

  // Bypasses the dispatcher. The flag is lowered first, so a true seeInfoReady afterwards can only
  // come from this view and not from the one before.
  std::string seeErrors(std::string const& message) {
    sensors->seeInfoReady = false;
    return stderrOf([&] { sensors->parseSeeInfo(message); });
  }

  // Walks from the front, so it needs no index operator of the container. The index must be below
  // seenPlayers.size(), and the reference should be used before the next view is parsed, since
  // that empties the list.
  seenPlayerStruct const& player(std::size_t index) {
    auto at = sensors->seenPlayers.begin();
    std::advance(at, index);
    return *at;
  }

  // Declared before sensors and so destroyed after it; the object built on the reference goes
  // first.
  std::unique_ptr<Communicator> communicator;
  std::unique_ptr<Sensors> sensors;
};

TEST_F(CoachSensorsTest, DispatcherRows) {
  // The rows run in order on one reader. The empty message takes the same unknown-message branch
  // as (sense_body 0), and its text ends in a bare "Message = ".
  struct Case {
    std::string message;
    std::string out;
    std::string err;
  } const cases[] = {
      {"(think)", "", ""},
      {"(clang (ver (p \"Opp\" 1) 7 8))", "clang message received\n", ""},
      {"(error unknown_command)", "", "Sensors-> Die folgende error-message wurde empfangen : (error unknown_command)\n"},
      {"(warning no_left_of_that_type)", "",
       "Sensors-> Die folgende Warnung wurde empfangen : (warning no_left_of_that_type)\n"},
      {"(sense_body 0)", "",
       "Sensors -> Etwas schreckliches ist in den Sensoren passiert! Die Nachricht ist unbekannt!\n"
       "Message = (sense_body 0)\n"},
      {"", "",
       "Sensors -> Etwas schreckliches ist in den Sensoren passiert! Die Nachricht ist unbekannt!\nMessage = \n"},
      {"(server_param (half_time 10))", "ServerParams received !\n", ""},
      {"(player_type (id 0)(player_speed_max 1)(stamina_inc_max 45)(player_decay 0.4)(inertia_moment 5)"
       "(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)(kick_rand 0.1)(extra_stamina 50)"
       "(effort_max 1)(effort_min 0.6))",
       "PlayerType received !\n", ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    auto const written = parse(c.message);
    EXPECT_EQ(written.first, c.out);
    EXPECT_EQ(written.second, c.err);
  }
  // Checked once after all rows: the flag raised by (think) in the first row must still be up
  // after seven other messages.
  EXPECT_TRUE(sensors->thinkReceived);
  EXPECT_TRUE(sensors->serverParamReceived);
  // The 10 comes from the server_param row, which shows that the parameters were stored and not
  // merely acknowledged on stdout.
  EXPECT_EQ(globalConf.half_time, 10);
  // No row was a view, a heard message or a receipt, so these flags still have the state of a new
  // reader.
  EXPECT_FALSE(sensors->seeInfoReady || sensors->hearInfoReady || sensors->receiptReady || sensors->seeGlobalReceived);
}

TEST_F(CoachSensorsTest, GlobalViewWithPlayers) {
  // After the name come x, y, two velocity parts, body and neck angle, then optionally a pointing
  // angle and a tackle mark. The six players cover the tails: none, "140 t", none again, a lone
  // number, a lone t and a lone k.
  std::string const message = seeGlobal(
      120, "1.5 -2 0.3 0.4",
      {"((p \"Velmora\" 1 goalie) -51.075 0.14522 0.0179871 -0.0285426 -55 -90)",
       "((p \"Velmora\" 2) -9.8 -4.3 5.96651e-38 2.25986e-37 30 90 140 t)", "((p \"Opp\" 1) 10 -5 0 0 0 0)",
       "((p \"Opp\" 2) 1 2 3 4 5 6 7)", "((p \"Opp\" 3) 1 2 3 4 5 6 t)", "((p \"Opp\" 4) 1 2 3 4 5 6 k)"});
  EXPECT_EQ(seeErrors(message), "");
  EXPECT_TRUE(sensors->seeInfoReady);
  EXPECT_EQ(sensors->seeTime, 120);
  // The ball text "1.5 -2 0.3 0.4" splits into position (1.5, -2) and velocity (0.3, 0.4).
  EXPECT_EQ(sensors->seenBall.position, Vector(1.5, -2));
  EXPECT_EQ(sensors->seenBall.velocity, Vector(0.3, 0.4));
  // Fatal on purpose: with fewer players, player(index) below would step past the end of the list.
  ASSERT_EQ(sensors->seenPlayers.size(), 6u);

  EXPECT_EQ(player(0).teamName, "Velmora");
  EXPECT_EQ(player(0).uniformNumber, 1);
  EXPECT_TRUE(player(0).goalie);
  EXPECT_EQ(player(0).position, Vector(-51.075, 0.14522));
  EXPECT_DOUBLE_EQ(player(0).bodyDirection, -55);
  EXPECT_DOUBLE_EQ(player(0).neckDirection, -90);
  // UNDEF_VALUE stands for a player whose message holds no pointing angle, which keeps it apart
  // from a real angle of 0.
  EXPECT_EQ(player(0).pointingDirection, UNDEF_VALUE);
  EXPECT_FALSE(player(0).tackling);

  EXPECT_FALSE(player(1).goalie);
  EXPECT_DOUBLE_EQ(player(1).pointingDirection, 140);
  EXPECT_TRUE(player(1).tackling);
  EXPECT_EQ(player(2).teamName, "Opp");
  EXPECT_EQ(player(2).pointingDirection, UNDEF_VALUE);
  // A seventh value that is a number is the pointing angle and does not imply tackling.
  EXPECT_DOUBLE_EQ(player(3).pointingDirection, 7);
  EXPECT_FALSE(player(3).tackling);
  // Here the seventh value is t, which sets tackling and leaves the pointing angle undefined.
  EXPECT_EQ(player(4).pointingDirection, UNDEF_VALUE);
  EXPECT_TRUE(player(4).tackling);
  EXPECT_DOUBLE_EQ(player(5).pointingDirection, 0);  // the k is read as a number
  EXPECT_FALSE(player(5).tackling);

  // The next view starts with an empty list.
  EXPECT_EQ(seeErrors(seeGlobal(121, "0 0 0 0", {})), "");
  EXPECT_TRUE(sensors->seeInfoReady);
  EXPECT_TRUE(sensors->seenPlayers.empty());
}

TEST_F(CoachSensorsTest, GlobalViewFaults) {
  // Every fault text starts with this prefix. What follows depends on how far the parser came:
  // faults in the frame or the ball quote the whole message, a wrong object only its name, such as
  // "b" or "p 1", and a wrong tail only the values left over.
  std::string const fault = "Sensors::parseSeeInfo --> Error occured! ";
  struct Case {
    std::string message;
    std::string err;
    // Players accepted before the fault stay in the list. With players 1 and 99999999999 the first
    // is stored, the second does not fit an int, and one player remains.
    std::size_t playersKept;
  } const cases[] = {
      {"(see_global", fault + "message = (see_global\n", 0},
      {"(see_global 5", fault + "message = (see_global 5\n", 0},
      {"(see_global 5 ((g r) 52.5 0) ((g l)", fault + "message = (see_global 5 ((g r) 52.5 0) ((g l)\n", 0},
      {"(see_global 99999999999 ((g r) 1 0) ((g l) 1 0) ((b) 0 0 0 0))",
       fault + "message = (see_global 99999999999 ((g r) 1 0) ((g l) 1 0) ((b) 0 0 0 0))\n", 0},
      {seeGlobal(1, "0 0 0", {}), fault + "n = 3 != 4  -  message = " + seeGlobal(1, "0 0 0", {}) + "\n", 0},
      {seeGlobal(1, "0 nan 0 0", {}), fault + "n = 1 != 4  -  message = " + seeGlobal(1, "0 nan 0 0", {}) + "\n", 0},
      {seeGlobal(1, "0 0 0 0", {"((b) 1 2 3 4)"}), fault + "Object not a player!  message = b\n", 0},
      {seeGlobal(1, "0 0 0 0", {"((p 1) 1 2 3 4 5 6)"}), fault + "Player without Teamname!  message = p 1\n", 0},
      {seeGlobal(1, "0 0 0 0", {"((p \"A\" 1) 1 2 3 4 5 6)", "((p \"A\" 2 coach) 1 2 3 4 5 6)"}), "", 1},
      {seeGlobal(1, "0 0 0 0", {"((p \"A\" 1) 1 2 3 4)"}), fault + "values = 4\n", 0},
      {seeGlobal(1, "0 0 0 0", {"((p \"A\" 1) 1 2 3 4 5 6 7 )"}), fault + "tackling expected --> values = 7 \n", 0},
      {seeGlobal(1, "0 0 0 0", {"((p \"A\" 1) 1 2 3 4 5 6 7 k)"}),
       fault + "Player is not tackling! values = 7 k\n", 0},
      {seeGlobal(1, "0 0 0 0", {"((p \"A\" 1) 1 2 3 4 5 6 )"}), fault + "pointto or tacke expected --> values = \n", 0},
      {seeGlobal(1, "0 0 0 0", {"((p \"A\" 1) 1 2 3 4 5 6)", "((p \"A\" 99999999999) 1 2 3 4 5 6)"}),
       fault + "message = " + seeGlobal(1, "0 0 0 0", {"((p \"A\" 1) 1 2 3 4 5 6)", "((p \"A\" 99999999999) 1 2 3 4 5 6)"}) +
           "\n",
       1},
  };
  // The ball needs four numbers: "0 0 0" gives n = 3, and "0 nan 0 0" gives n = 1 because counting
  // ends at nan.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(seeErrors(c.message), c.err);
    // Holds for the row with "2 coach" too. That row prints nothing, so the lowered flag is the
    // only sign that the view was refused.
    EXPECT_FALSE(sensors->seeInfoReady);
    EXPECT_EQ(sensors->seenPlayers.size(), c.playersKept);
  }
}

TEST_F(CoachSensorsTest, NumbersThatAreNoFiniteNumbersReadAsZero) {
  // Unlike in the ball's text, nan, inf, the overflowing 1e999 and the letter x are no faults in a
  // player's values; each becomes 0. 1e300 is large but finite and is kept as the neck angle.
  EXPECT_EQ(seeErrors(seeGlobal(3, "0 0 0 0", {"((p \"A\" 1) nan inf 1e999 -1e999 x 1e300)"})), "");
  EXPECT_TRUE(sensors->seeInfoReady);
  EXPECT_EQ(player(0).position, Vector(0, 0));
  EXPECT_EQ(player(0).velocity, Vector(0, 0));
  EXPECT_EQ(player(0).bodyDirection, 0.0);
  EXPECT_EQ(player(0).neckDirection, 1e300);
  // A uniform number that is no number at all reads as 0 without a fault, whereas one too large
  // for an int spoils the view.
  EXPECT_EQ(seeErrors(seeGlobal(4, "0 0 0 0", {"((p \"A\" x) 1 2 3 4 5 6)"})), "");
  EXPECT_EQ(player(0).uniformNumber, 0);
}

TEST_F(CoachSensorsTest, HeardMessages) {
  // The own team name decides the sender: a player of "Velmora" is reported as 2, a player of any
  // other name, even an empty one, as 3, and the referee as 0.
  globalConf.teamName = "Velmora";
  struct Case {
    std::string message;
    int time;
    int sender;
    // Compared only for player messages; in referee rows the column has no effect.
    int number;
    std::string text;
    // Carried from row to row, so the order of the rows matters. goal_r_2 sets it to 2, the four
    // messages after it leave it alone, and goal_l_ without digits sets it to 0.
    int goals;
  } const cases[] = {
      {"(hear 0 referee kick_off_l)", 0, 0, 0, "kick_off_l", 0},
      {"(hear 300 referee goal_r_2)", 300, 0, 0, "goal_r", 2},
      {"(hear 301 referee half_time)", 301, 0, 0, "half_time", 2},
      {"(hear 4 (p \"Opp\" 1) \"opponent\")", 4, 3, 1, "opponent", 2},
      {"(hear 5 (p \"Velmora\" 11) \"own words\")", 5, 2, 11, "own words", 2},
      {"(hear 6 (p \"Velmora\" 3) no quotes)", 6, 2, 3, "", 2},
      {"(hear 7 referee goal_l_)", 7, 0, 3, "goal_l", 0},
      {"(hear 8 (p \"\" 4) \"x\")", 8, 3, 4, "x", 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    // Lowered for each row, since the parser raises it and the row before has just done so.
    sensors->hearInfoReady = false;
    EXPECT_EQ(stderrOf([&] { sensors->parseSensoryData(c.message); }), "");
    EXPECT_TRUE(sensors->hearInfoReady);
    EXPECT_EQ(sensors->hearTime, c.time);
    EXPECT_EQ(sensors->hearMessage.sender, c.sender);
    if (c.sender != 0) {
      EXPECT_EQ(sensors->hearMessage.uniformNumber, c.number);
    }
    // The goal count is cut off the referee's text, so goal_r_2 leaves goal_r. A player's text
    // without quotes yields an empty string but still counts as heard.
    EXPECT_EQ(sensors->hearMessage.message, c.text);
    EXPECT_EQ(sensors->hearMessage.goals, c.goals);
  }
}

TEST_F(CoachSensorsTest, StrangeHeardMessages) {
  // Cut-off messages, a sender that is neither the referee nor a player, a team name without
  // quotes, and 99999999999 as time, goal count and uniform number, which exceeds the 2147483647
  // of a 32-bit int.
  std::string const messages[] = {
      "(hear)",
      "(hear 5)",
      "(hear 5 referee)",
      "(hear 5 referee play_on",
      "(hear 5 online_coach_left (say hi))",
      "(hear 5 (p x 1) \"x\")",
      "(hear 5 (p  1) \"x\")",
      "(hear 5 (p \"A\"  \"x\")",
      "(hear 5 (p \"A\" 1)",
      "(hear 99999999999 referee play_on)",
      "(hear 5 referee goal_l_99999999999)",
      "(hear 5 (p \"A\" 99999999999) \"x\")",
  };
  for (std::string const& message : messages) {
    SCOPED_TRACE(message);
    sensors->hearInfoReady = false;
    // The complaint quotes the whole message, so the expected text can be built from the row
    // itself.
    EXPECT_EQ(stderrOf([&] { sensors->parseSensoryData(message); }),
              "Sensors::parseHearMessage --> Die hearmessage sieht merkwuerdig aus : " + message + "\n");
    EXPECT_FALSE(sensors->hearInfoReady);
  }
}

TEST_F(CoachSensorsTest, Receipts) {
  struct Case {
    std::string message;
    // The receipts tested here use kind 2 for eye, 4 for say and 5 for change_player_type.
    int kind;
    int number;
    int type;
    bool eyeOn;
  } const cases[] = {
      {"(ok eye on)", 2, 0, 0, true},
      {"(ok eye off)", 2, 0, 0, false},
      {"(ok say)", 4, 0, 0, false},
      {"(ok change_player_type 3 5)", 5, 3, 5, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh receipt per row, so that fields the message does not carry must show their defaults
    // and not values of the row before.
    sensors->receipt = receiptStruct();
    sensors->receiptReady = false;
    EXPECT_EQ(stderrOf([&] { sensors->parseSensoryData(c.message); }), "");
    EXPECT_TRUE(sensors->receiptReady);
    EXPECT_EQ(sensors->receipt.kind, c.kind);
    EXPECT_EQ(sensors->receipt.uniformNumber, c.number);
    EXPECT_EQ(sensors->receipt.playerType, c.type);
    EXPECT_EQ(sensors->receipt.eyeOn, c.eyeOn);
  }
}

TEST_F(CoachSensorsTest, TeamNamesReceiptNamesTheOtherSide) {
  struct Case {
    // With side 0 the opponent is the team named after r; with 1 and 2 it is the one after l. If
    // that entry is absent or cut off, the name stays empty.
    int side;
    std::string message;
    std::string opponent;
  } const cases[] = {
      {0, "(ok team_names (team l Velmora) (team r Opp))\n", "Opp"},
      {1, "(ok team_names (team l Velmora) (team r Opp))", "Velmora"},
      {2, "(ok team_names (team l Left))", "Left"},
      {0, "(ok team_names (team l Velmora))", ""},
      {0, "(ok team_names (team r Opp", ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    // Clears the name found by the previous row, which could otherwise pass for the result of this
    // one; the side is set after the reset so that it survives.
    resetCoachGlobals();
    globalConf.playingSide = c.side;
    sensors->receiptReady = false;
    EXPECT_EQ(stderrOf([&] { sensors->parseSensoryData(c.message); }), "");
    EXPECT_EQ(globalConf.opponentTeamName, c.opponent);
    // This receipt is answered through globalConf alone and raises no flag for a waiting caller.
    EXPECT_FALSE(sensors->receiptReady);
  }
}

TEST_F(CoachSensorsTest, StrangeAndUnknownReceiptsRaiseNoFlag) {
  // Used when a known receipt is malformed; even "(ok eye on" without its closing bracket counts
  // as such. A receipt with an unknown name gets the other text.
  std::string const strange = "Sensors::parseReceipt --> Die Quittung sieht merkwuerdig aus : ";
  struct Case {
    std::string message;
    std::string err;
  } const cases[] = {
      {"(ok)", strange + "(ok)\n"},
      {"(ok eye", strange + "(ok eye\n"},
      {"(ok eye maybe)", strange + "(ok eye maybe)\n"},
      {"(ok eye on", strange + "(ok eye on\n"},
      {"(ok change_player_type 3)", strange + "(ok change_player_type 3)\n"},
      {"(ok change_player_type 3 5", strange + "(ok change_player_type 3 5\n"},
      {"(ok change_player_type 99999999999 5)", strange + "(ok change_player_type 99999999999 5)\n"},
      {"(ok look)", "Sensors::parseReceipt --> Unknown receipt! Message = (ok look)\n"},
      {"(ok check_ball 3 (b) 0 0)", "Sensors::parseReceipt --> Unknown receipt! Message = (ok check_ball 3 (b) 0 0)\n"},
  };
  // A marker value: if a refused receipt wrote its kind before failing, the check at the end of
  // the loop would no longer find 4.
  sensors->receipt.kind = 4;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.message);
    sensors->receiptReady = false;
    EXPECT_EQ(stderrOf([&] { sensors->parseSensoryData(c.message); }), c.err);
    EXPECT_FALSE(sensors->receiptReady);
    EXPECT_EQ(sensors->receipt.kind, 4);
  }
}

TEST_F(CoachSensorsTest, EveryRecordedMessageParsesWithoutFaults) {
  for (std::string const file : {"normal/coach.txt", "synch/coach.txt"}) {
    SCOPED_TRACE(file);
    // The counts below are per file, so the globals start anew; the reader itself is kept across
    // both sessions.
    resetCoachGlobals();
    // Side 0 makes the team named after r the opponent, as the check for "Opp" below expects.
    globalConf.playingSide = 0;
    std::string out;
    std::string err;
    std::size_t views = 0;
    for (std::string const& message : FixtureFile::read(fixturePath(file)).fromServer()) {
      if (message.rfind("(init ", 0) == 0) continue;  // the handshake's reply
      sensors->seeInfoReady = false;
      auto const written = parse(message);
      out += written.first;
      err += written.second;
      // rfind with position 0 tests for a prefix without searching the rest of the message.
      if (message.rfind("(see_global", 0) == 0) {
        EXPECT_TRUE(sensors->seeInfoReady) << message;
        EXPECT_EQ(sensors->seenPlayers.size(), 3u) << message;
        ++views;
      }
    }
    // Guards the checks inside the loop, which would prove nothing if the file held few or no
    // views.
    EXPECT_GT(views, 250u);
    // The collected stderr of the whole session must be just these two lines, so a single parser
    // fault anywhere shows up here.
    EXPECT_EQ(err,
              "Sensors-> Die folgende error-message wurde empfangen : (error unknown_command)\n"
              "Sensors-> Die folgende Warnung wurde empfangen : (warning no_left_of_that_type)\n");
    EXPECT_EQ(countOf(out, "PlayerType received !\n"), 18u);
    EXPECT_EQ(countOf(out, "ServerParams received !\n"), 1u);
    EXPECT_EQ(countOf(out, "PlayerParams received !\n"), 1u);
    EXPECT_EQ(globalConf.opponentTeamName, "Opp");
    EXPECT_EQ(globalPlayerTypes.receivedPlayerTypes, 18);
    EXPECT_EQ(globalPlayerTypes.thePlayerMap[1], 3);  // the own number 2 changed twice
  }
}

TEST_F(CoachSensorsTest, HostileMessagesEndWithoutCrashing) {
  std::vector<std::string> messages;
  std::vector<std::string> recorded;
  for (std::string const start : {"(see_global 150", "(hear 4 ", "(ok team_names", "(player_type (id 1)", "(player_param"}) {
    std::vector<std::string> const found = recordedMessages("synch/coach.txt", start);
    // Fatal because front() on an empty vector is undefined.
    ASSERT_FALSE(found.empty()) << start;
    recorded.push_back(found.front());
  }
  for (std::string const& message : recorded) {
    // Both ends are included: a message of n characters gives n + 1 prefixes, from the empty text
    // to the full message.
    for (std::size_t length = 0; length <= message.size(); ++length) messages.push_back(message.substr(0, length));
    std::string garbled = message;
    // The string has seven characters and i grows by 3, so i % 7 runs through 0, 3, 6, 2, 5, 1, 4
    // and all seven replacements are used in turn.
    for (std::size_t i = 0; i < garbled.size(); i += 3) garbled[i] = "() \"t9x"[i % 7];
    messages.push_back(garbled);
  }
  for (std::string const start : {"(see_global ", "(hear ", "(ok ", "(player_type ", "(change_player_type "}) {
    // The digits fill the message up to exactly 16384 characters, whatever the length of the
    // start; the next four add 20000 characters to it.
    messages.push_back(start + std::string(16384 - start.size(), '9'));
    messages.push_back(start + std::string(20000, '('));
    messages.push_back(start + std::string(20000, ')'));
    messages.push_back(start + std::string(20000, '"'));
    messages.push_back(start + std::string(20000, ' '));
  }
  // A well-formed view that grows by whole players until it has at least 20000 characters, so its
  // length is the only unusual thing about it.
  std::string manyPlayers = "(see_global 1 ((g r) 0 0) ((g l) 0 0) ((b) 0 0 0 0)";
  while (manyPlayers.size() < 20000) manyPlayers += " ((p \"A\" 1) 1 2 3 4 5 6)";
  messages.push_back(manyPlayers + ")");
  // 1e300 is finite and passes as a number, but its square overflows a double.
  messages.push_back("(see_global 1 ((g r) 0 0) ((g l) 0 0) ((b) 0 0 0 0) ((p \"A\" 1) 1e300 -1e300 nan 1 1e300 -1e300 1e300)");
  // The captured output is dropped unread; what counts is that each call returns.
  for (std::string const& message : messages) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    sensors->parseSensoryData(message);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
  }
  // A message may add at most one player type, so the counter cannot exceed the number of
  // messages.
  EXPECT_LE(globalPlayerTypes.receivedPlayerTypes, static_cast<int>(messages.size()));
}

}  // namespace
