// The coach infers the type of an opponent who was substituted from the way
// that player slows down in play_on.
#include "CoachTestSupport.h"

#include "coach/Communicator.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Sensors.h"
#include "coach/WorldModel.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opponent 4 (id 3) at x, moving with vx; everybody else far away and still.
std::string viewWithOpponentFour(int time, double x, double vx, std::string const& ball = "-30 20 0 0") {
  // Opponents get the id of their number minus one, own players their number plus eleven. For side
  // 0 the world model mirrors only y, so x and vx arrive there as they are given here.
  std::vector<std::string> players = {"((p \"Velmora\" 1 goalie) -50 0 0 0 0 0)", "((p \"Velmora\" 2) -20 -20 0 0 0 0)",
                                      "((p \"Opp\" 1 goalie) 50 0 0 0 0 0)",
                                      "((p \"Opp\" 4) " + std::to_string(x) + " 0 " + std::to_string(vx) + " 0 0 0)"};
  return seeGlobal(time, ball, players);
}

// Drives the real path of a cycle, from the raw server text through the parser and the world model
// to the inference, so a test sees only what is printed and what lands in the global player types.
class TypeInferenceTest : public CoachTest {
protected:
  void SetUp() override {
    CoachTest::SetUp();
    // The parameters bring the decay of each type, which the inference compares with, so they are
    // loaded before the first view.
    loadRecordedParameters("normal/coach.txt");
    startWorldModel(0);
  }

  // Parses a server message and hands its records to the world model as the
  // coach's cycle does; then the inference of that cycle. Returns stderr.
  std::string feed(std::string const& message) {
    return stderrOf([&] {
      sensors.parseSensoryData(message);
      // The flag is cleared before its record is used. Left set, the next message of another kind
      // would hand the same view over again and shift the history.
      if (sensors.seeInfoReady) {
        sensors.seeInfoReady = false;
        globalWorldModel.processSeeInfo(sensors.seenBall, sensors.seenPlayers, sensors.seeTime);
      }
      if (sensors.hearInfoReady) {
        sensors.hearInfoReady = false;
        globalWorldModel.processHearMessage(sensors.hearMessage, sensors.hearTime);
      }
      // Runs after every message, also one without a view, so the inference itself has to decide
      // whether there is something new to judge.
      globalWorldModel.analysePlayerTypes();
    });
  }

  // Declared before the sensors because members are built in this order and the sensors take it in
  // their constructor.
  Communicator communicator{"127.0.0.1", 9};
  Sensors sensors{communicator};
};

TEST_F(TypeInferenceTest, SubstitutedOpponentGetsTheTypeOfItsDecayOnce) {
  EXPECT_EQ(feed("(change_player_type 4)"),
            "PlayerTypes::parseSubstituteMessage --> Opponent changed type of player 4\n");
  // Slots 0 to 10 belong to the own numbers 1 to 11 and slots 11 to 21 to the opponents, so id 3
  // is slot 11 + 3 = 14.
  EXPECT_FALSE(globalPlayerTypes.thePlayerTypeKnownMap[14]);
  // Before play_on nothing is inferred, however the player moves.
  EXPECT_EQ(feed(viewWithOpponentFour(10, 0.0, 0.0)), "");
  EXPECT_EQ(feed(viewWithOpponentFour(11, 1.0, 0.4)), "");
  EXPECT_EQ(feed("(hear 12 referee play_on)"), "");
  // A pair of views is needed to measure a move. This one goes back to x = 0 and is the start of
  // the move measured next.
  EXPECT_EQ(feed(viewWithOpponentFour(12, 0.0, 0.0)), "");  // the first view after the referee
  EXPECT_FALSE(globalPlayerTypes.thePlayerTypeKnownMap[14]);
  // 0.4 / 1.0 is the decay of type 0 in this session.
  ASSERT_DOUBLE_EQ(globalPlayerTypes.player_decay[0], 0.4);
  // The player went from 0 to 1.0 and has 0.4 of speed left, so the ratio is 0.4 / 1.0 = 0.4.
  EXPECT_EQ(feed(viewWithOpponentFour(13, 1.0, 0.4)), "Player with id = 3  type = 0\t13\n");
  EXPECT_TRUE(globalPlayerTypes.thePlayerTypeKnownMap[14]);
  // Another move of 1.0 that would fit type 0 again, but the known flag stops a second inference
  // and a second message.
  EXPECT_EQ(feed(viewWithOpponentFour(14, 2.0, 0.4)), "");
}

TEST_F(TypeInferenceTest, NearestDecayWinsAndTiesGoToTheLowerType) {
  PlayerTypes& types = globalPlayerTypes;
  // The decays run from 0.30 for type 0 to 0.47 for type 17. With a move of exactly 1.0 the speed
  // in the table is the measured decay.
  for (int t = 0; t < PlayerTypes::TYPE_COUNT; ++t) types.player_decay[t] = 0.3 + 0.01 * t;
  types.player_decay[9] = types.player_decay[5];  // a tie with type 5
  // 0.352 is 0.002 from types 5 and 9 and 0.008 from type 6, so the lower of the tied types wins.
  // 0.1 lies below all decays and still goes to the nearest, type 0.
  struct Case {
    double speed;  // after a move of 1.0
    int type;
  } const cases[] = {{0.352, 5}, {0.351, 5}, {0.3, 0}, {0.1, 0}, {0.469, 17}, {0.396, 10}};
  int time = 20;
  feed("(hear 19 referee play_on)");
  for (Case const& c : cases) {
    SCOPED_TRACE(c.speed);
    // The first view brings the player back from the last case, the second makes it stand still,
    // so that the measured move starts at 0.
    feed(viewWithOpponentFour(time++, 0.0, 0.0));
    feed(viewWithOpponentFour(time++, 0.0, 0.0));
    // Cleared only now, so that the way back cannot use up the inference of this case.
    types.thePlayerTypeKnownMap[14] = false;
    std::string const err = feed(viewWithOpponentFour(time, 1.0, c.speed));
    EXPECT_EQ(err, "Player with id = 3  type = " + std::to_string(c.type) + "\t" + std::to_string(time) + "\n");
    EXPECT_EQ(types.thePlayerMap[14], c.type);
    ++time;
  }
}

TEST_F(TypeInferenceTest, MovesThatTellNothingAreSkipped) {
  feed("(hear 19 referee play_on)");
  feed(viewWithOpponentFour(20, 0.0, 0.0));
  // Except for the last case the ratio is 0.4 and would fit type 0 (0.04 / 0.1, 0.24 / 0.6), so
  // only the skipping rule can stop it. The last one measures 200, too far from every decay.
  struct Case {
    char const* what;
    double from;
    double to;
    double speed;
    std::string ball;
    std::string err;
  } const cases[] = {
      {"a move of 0.1", 0.0, 0.1, 0.04, "-30 20 0 0", ""},
      {"at the ball", 0.0, 1.0, 0.4, "1.3 0 0 0", ""},
      {"outside the field", 52.4, 53.0, 0.24, "-30 20 0 0", ""},
      {"no type within 100", 0.0, 1.0, 200.0, "-30 20 0 0", "Es konnte kein Spielertyp ermittelt werden!\n"},
  };
  int time = 21;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    feed(viewWithOpponentFour(time++, c.from, 0.0));
    // The jump to the start of a case, such as 1.0 to 52.4 at speed 0, may itself yield a type, so
    // the flag is cleared after it.
    globalPlayerTypes.thePlayerTypeKnownMap[14] = false;
    EXPECT_EQ(feed(viewWithOpponentFour(time++, c.to, c.speed, c.ball)), c.err);
    EXPECT_FALSE(globalPlayerTypes.thePlayerTypeKnownMap[14]);
  }
}

TEST_F(TypeInferenceTest, PlayersWithoutASlotAreReportedAndNotRecorded) {
  feed("(hear 19 referee play_on)");
  // Number 12 becomes id 11, which lies between the opponents' ids 0 to 10 and the own ids 12 to
  // 22 and has no slot.
  feed(seeGlobal(20, "-30 20 0 0", {"((p \"Opp\" 12) 0 0 0 0 0 0)"}));
  feed(seeGlobal(21, "-30 20 0 0", {"((p \"Opp\" 12) 0 0 0 0 0 0)"}));
  std::string const err = feed(seeGlobal(22, "-30 20 0 0", {"((p \"Opp\" 12) 1 0 0.4 0 0 0)"}));
  // The inference still runs to its end, with a ratio of 0.4, while each access to a map without a
  // slot is reported on its own line.
  EXPECT_EQ(err,
            "WorldModel::processSeeInfo --> Unknown player in SeeInfo! id = 11\n"
            "referenced thePlayerMap with undef PlayerId\n"  // the contact test's size of its type
            "referenced thePlayerTypeKnownMap with undef PlayerId\n"
            "referenced thePlayerMap with undef PlayerId\n"
            "Player with id = 11  type = 0\t22\n");
  for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot) EXPECT_EQ(globalPlayerTypes.thePlayerMap[slot], 0);
}

}  // namespace
