// fullstate messages.
#include "server/Sensors.h"

#include "server/SensorsTestSupport.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SensorsFullStateTest : public SensorsTestBase {};

// Two players and also the parenthesis that closes the whole message, so a test puts this last.
// The six numbers of the goalie are position, velocity, body and neck direction. The second player
// has two more, 7 and 8, for the distance and direction of a pointing arm.
std::string const kPlayers =
    "((p l 1 g) -49.9 0.7 0.1 0.2 165 -20 (stamina 8000 1 1)) "
    "((p r 7 5) 1 2 3 4 5 6 7 8 (stamina 7000 0.9 0.8)))";

TEST_F(SensorsFullStateTest, RecordedFullState) {
  std::string message;
  FixtureFile const recorded = FixtureFile::read(fixturePath("synch/player-field.txt"));
  for (FixtureLine const& line : recorded.lines()) {
    // The message is picked by its line in the recording. If the file changes, the check for cycle
    // 8 below fails first and shows the text that was found instead.
    if (line.lineNumber == 217) message = line.text;
  }
  ASSERT_EQ(message.rfind("(fullstate 8 ", 0), 0u) << message;
  EXPECT_EQ(stderrOf(message), "");
  EXPECT_TRUE(sensors->fullStateArrived);
  EXPECT_EQ(sensors->fullStateCycle, 8);
  fullStateStruct const& s = sensors->fullState;
  EXPECT_EQ(s.playMode, "kick_off_l");
  EXPECT_EQ(s.viewQuality, VIEW_HIGH);
  EXPECT_EQ(s.viewWidth, VIEW_NARROW);
  // The eight numbers are stored in the order of the message.
  int const counts[] = {0, 2, 1, 0, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.counts[i], counts[i]) << i;
  EXPECT_EQ(s.armMovable, 4);
  EXPECT_EQ(s.armExpires, 19);
  EXPECT_DOUBLE_EQ(s.armTargetDistance, 9.98826);
  EXPECT_DOUBLE_EQ(s.armTargetDirection, 20);
  EXPECT_EQ(s.armCount, 1);
  EXPECT_EQ(s.scoreLeft, 0);
  EXPECT_EQ(s.scoreRight, 0);
  EXPECT_EQ(sensors->fullStateBall.x, 0.0);
  EXPECT_EQ(sensors->fullStateBall.vy, 0.0);

  // Fatal, because the references below index the list.
  ASSERT_EQ(sensors->fullStatePlayers.size(), 3u);
  playerFullStateStruct const& goalie = sensors->fullStatePlayers[0];
  EXPECT_EQ(goalie.side, 0);
  EXPECT_EQ(goalie.unum, 1);
  EXPECT_TRUE(goalie.goalie);
  EXPECT_EQ(goalie.type, 0);
  EXPECT_DOUBLE_EQ(goalie.x, -49.9435);
  EXPECT_DOUBLE_EQ(goalie.bodyDirection, 165.29);
  EXPECT_DOUBLE_EQ(goalie.neckDirection, -20);
  // A player who isn't pointing gets UNDEF_DOUBLE rather than 0, which would be a valid distance
  // or direction.
  EXPECT_EQ(goalie.pointDistance, UNDEF_DOUBLE);
  EXPECT_EQ(goalie.pointDirection, UNDEF_DOUBLE);

  playerFullStateStruct const& pointing = sensors->fullStatePlayers[1];
  EXPECT_EQ(pointing.side, 0);
  EXPECT_EQ(pointing.unum, 2);
  EXPECT_FALSE(pointing.goalie);
  EXPECT_EQ(pointing.type, 3);
  EXPECT_DOUBLE_EQ(pointing.x, -9.82596);
  EXPECT_DOUBLE_EQ(pointing.y, -4.36577);
  EXPECT_DOUBLE_EQ(pointing.vx, 0.00152651);
  EXPECT_DOUBLE_EQ(pointing.vy, 0.00561957);
  EXPECT_DOUBLE_EQ(pointing.bodyDirection, 30.3424);
  EXPECT_DOUBLE_EQ(pointing.neckDirection, 30);
  // The same distance as armTargetDistance above, but read from the player's own element, where it
  // stands between the neck direction and the stamina.
  EXPECT_DOUBLE_EQ(pointing.pointDistance, 9.98826);
  EXPECT_DOUBLE_EQ(pointing.pointDirection, 0.34918);
  EXPECT_DOUBLE_EQ(pointing.stamina, 8000);
  EXPECT_DOUBLE_EQ(pointing.effort, 0.9713);
  EXPECT_DOUBLE_EQ(pointing.recovery, 1);

  playerFullStateStruct const& opponent = sensors->fullStatePlayers[2];
  EXPECT_EQ(opponent.side, 1);
  EXPECT_EQ(opponent.unum, 1);
  EXPECT_EQ(opponent.type, 0);
  EXPECT_FALSE(opponent.goalie);
  EXPECT_DOUBLE_EQ(opponent.stamina, 7915);
}

TEST_F(SensorsFullStateTest, ScoreBallAndWideView) {
  // The optional elements are told apart by their names, so this message may leave out count and
  // arm. The ball is recognised by its double parenthesis, as the players are.
  EXPECT_EQ(stderrOf("(fullstate 30 (pmode play_on) (vmode low wide) (score 2 3) ((b) 1.5 -2 0.5 -0.25) " +
                     kPlayers),
            "");
  fullStateStruct const& s = sensors->fullState;
  EXPECT_EQ(s.playMode, "play_on");
  EXPECT_EQ(s.viewQuality, VIEW_LOW);
  EXPECT_EQ(s.viewWidth, VIEW_WIDE);
  EXPECT_EQ(s.scoreLeft, 2);
  EXPECT_EQ(s.scoreRight, 3);
  EXPECT_DOUBLE_EQ(sensors->fullStateBall.x, 1.5);
  EXPECT_DOUBLE_EQ(sensors->fullStateBall.y, -2);
  EXPECT_DOUBLE_EQ(sensors->fullStateBall.vx, 0.5);
  EXPECT_DOUBLE_EQ(sensors->fullStateBall.vy, -0.25);
  ASSERT_EQ(sensors->fullStatePlayers.size(), 2u);
  EXPECT_EQ(sensors->fullStatePlayers[1].side, 1);
  EXPECT_EQ(sensors->fullStatePlayers[1].unum, 7);
  EXPECT_EQ(sensors->fullStatePlayers[1].type, 5);
  // With eight numbers the seventh and eighth are the pointing arm, and the stamina element still
  // follows correctly.
  EXPECT_DOUBLE_EQ(sensors->fullStatePlayers[1].pointDistance, 7);
  EXPECT_DOUBLE_EQ(sensors->fullStatePlayers[1].pointDirection, 8);
  EXPECT_DOUBLE_EQ(sensors->fullStatePlayers[1].recovery, 0.8);
  EXPECT_EQ(sensors->fullStateCycle, 30);
}

TEST_F(SensorsFullStateTest, PlayerListIsReplacedEvenByAnEmptyOne) {
  // Fills the list with two players so that the next message has something to remove. That one
  // carries only a ball, and the list ends up empty instead of keeping the players of cycle 30.
  stderrOf("(fullstate 30 (pmode play_on) " + kPlayers);
  EXPECT_EQ(sensors->fullStatePlayers.size(), 2u);
  EXPECT_EQ(stderrOf("(fullstate 31 (pmode play_on) ((b) 0 0 0 0))"), "");
  EXPECT_TRUE(sensors->fullStatePlayers.empty());
  EXPECT_EQ(sensors->fullStateCycle, 31);
}

TEST_F(SensorsFullStateTest, UnknownElementEndsTheParseAndKeepsWhatCameBefore) {
  // Cleared by hand so that the check below shows this very message setting it again, even though
  // its parse ends early.
  sensors->fullStateArrived = false;
  // The parse stops at "(foo 1)" and prints everything from there on. The play mode before it has
  // been stored, while "(score 4 4)" after it isn't read, so scoreLeft stays 0.
  EXPECT_EQ(stderrOf("(fullstate 3 (pmode play_on) (foo 1) (score 4 4))"),
            "Sensors --> Fullstate-Parameter unbekannt!\nRestmessage = (foo 1) (score 4 4))\n");
  EXPECT_TRUE(sensors->fullStateArrived);
  EXPECT_EQ(sensors->fullState.playMode, "play_on");
  EXPECT_EQ(sensors->fullState.scoreLeft, 0);

  // A double parenthesis announces a ball or a player, so an unknown name inside it has its own
  // error text.
  EXPECT_EQ(stderrOf("(fullstate 4 (pmode goal_l) ((x) 1 2))"),
            "Sensors --> Fullstate-Parameter unbekannt! Sollte ein Ball oder Spieler sein!\n"
            "Restmessage = ((x) 1 2))\n");
  EXPECT_EQ(sensors->fullState.playMode, "goal_l");
}

TEST_F(SensorsFullStateTest, PartialElementsKeepTheFieldsTheyDoNotReach) {
  // Gives each field a distinct value, so that the short message after it shows which ones are
  // kept. Unlike the player list, these fields aren't reset between messages.
  stderrOf("(fullstate 1 (count 1 2 3 4 5 6 7 8) (arm (movable 1) (expires 2) (target 3 4) (count 5)) (score 6 7))");
  EXPECT_EQ(stderrOf("(fullstate 2 (count 9 9 9) (score 5) (arm (movable 8) (expires)))"), "");
  // "(count 9 9 9)" replaces the first three and leaves 4 to 8 from the message before. In the
  // same way "(score 5)" changes only the left score, and "(expires)" without a number keeps the
  // 2.
  int const counts[] = {9, 9, 9, 4, 5, 6, 7, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(sensors->fullState.counts[i], counts[i]) << i;
  EXPECT_EQ(sensors->fullState.armMovable, 8);
  EXPECT_EQ(sensors->fullState.armExpires, 2);
  EXPECT_EQ(sensors->fullState.armCount, 5);
  EXPECT_EQ(sensors->fullState.scoreLeft, 5);
  EXPECT_EQ(sensors->fullState.scoreRight, 7);
}

TEST_F(SensorsFullStateTest, BadSideTypeAndNumber) {
  // Contains the closing parenthesis of the message; the two texts further down don't, because the
  // error line must repeat exactly the player's element.
  std::string const badSide = "((p x 3 2) 1 2 3 4 5 6 (stamina 1 1 1)))";
  EXPECT_EQ(stderrOf("(fullstate 5 " + badSide), "Sensors --> Fullstate : Player hat unbekannte SideId!\n");
  ASSERT_EQ(sensors->fullStatePlayers.size(), 1u);
  // An unknown side doesn't drop the player: it is stored with the neutral side 2, and its type is
  // still read.
  EXPECT_EQ(sensors->fullStatePlayers[0].side, 2);
  EXPECT_EQ(sensors->fullStatePlayers[0].type, 2);

  // There are 18 types, numbered from 0, so 18 is the first one out of range. The player is kept
  // with type 0.
  std::string const badType = "((p l 3 18) 1 2 3 4 5 6 (stamina 1 1 1))";
  EXPECT_EQ(stderrOf("(fullstate 5 " + badType + ")"),
            errorLine("parseFullState", "Sensors --> Fullstate : player type out of range : " + badType));
  ASSERT_EQ(sensors->fullStatePlayers.size(), 1u);
  EXPECT_EQ(sensors->fullStatePlayers[0].type, 0);
  EXPECT_EQ(sensors->fullStatePlayers[0].unum, 3);

  // A number above 11 can't be assigned to a player, so this one is left out altogether. The list
  // is empty because the player of the previous message is gone too.
  std::string const badNumber = "((p l 12 1) 1 2 3 4 5 6 (stamina 1 1 1))";
  EXPECT_EQ(stderrOf("(fullstate 5 " + badNumber + ")"),
            errorLine("parseFullState", "Sensors --> Fullstate : player without valid uniform number : " + badNumber));
  EXPECT_TRUE(sensors->fullStatePlayers.empty());
}

TEST_F(SensorsFullStateTest, ShortAndOpenRests) {
  struct Case {
    std::string message;
    // Texts cut off at various points. Only a rest that can't be the start of a known element
    // gives an error; one that merely ends too early, such as "(p" or an open ball, is accepted
    // silently. In each case the message counts as arrived.
    std::string err;
  } const cases[] = {
      {"(fullstate 3 (", "Sensors --> Fullstate-Parameter unbekannt!\nRestmessage = (\n"},
      {"(fullstate 3 x", "Sensors --> Fullstate-Parameter unbekannt!\nRestmessage = x\n"},
      {"(fullstate 3 ((", "Sensors --> Fullstate-Parameter unbekannt! Sollte ein Ball oder Spieler sein!\nRestmessage = ((\n"},
      {"(fullstate 3", ""},
      {"(fullstate 3 )", ""},
      {"(fullstate 3 (pmode play_on", ""},
      {"(fullstate 3 (p", ""},
      {"(fullstate 3 ((b) 1 2", ""},
  };
  for (Case const& c : cases) {
    sensors->fullStateArrived = false;
    EXPECT_EQ(stderrOf(c.message), c.err) << c.message;
    EXPECT_TRUE(sensors->fullStateArrived) << c.message;
  }
  // The state carries over from case to case: the play mode comes from the sixth row, although its
  // parenthesis is never closed, and the ball position from the last row, which ends before the
  // velocity.
  EXPECT_EQ(sensors->fullState.playMode, "play_on");
  EXPECT_DOUBLE_EQ(sensors->fullStateBall.x, 1);
  EXPECT_DOUBLE_EQ(sensors->fullStateBall.y, 2);
}

}  // namespace
