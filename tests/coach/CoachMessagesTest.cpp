// The coach's messages to its players: the fields of each kind read back with
// the shared coder, the cycle field, the say limit, and the coach's lines for
// the coder's faults.
#include "CoachTestSupport.h"

#include "coach/CoachMessageWriter.h"
#include "coach/CoderReporter.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/WorldModel.h"
#include "common/BitStringCoder.h"
#include "common/CoachMessageLayout.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

namespace {

using Layout = CoachMessageLayout;

// Reads fields back in the order the coach wrote them.
class FieldReader {
public:
  // Each read goes on from where the last one stopped, so fields must be read in the order
  // written, and one that a test does not check must still be read to reach the next.
  explicit FieldReader(std::string const& sayText) : bits_(BitStringCoder::sayStringToBitString(sayText)) {}
  int integer(Layout::IntField const& f) { return BitStringCoder::readIntFromBitString(f.bits, f.min, f.max, bits_); }
  double real(Layout::RealField const& f) {
    return BitStringCoder::readDoubleFromBitString(f.bits, f.min, f.max, bits_);
  }
  bool flag() { return BitStringCoder::readBoolFromBitString(bits_); }
  std::string text() { return BitStringCoder::readStringFromBitString(bits_); }

private:
  std::string bits_;
};

// Half a quantisation step of a field.
double halfStep(Layout::RealField const& f) { return (f.max - f.min) / ((1 << f.bits) - 1) / 2.0 + 1e-12; }

class CoachMessagesTest : public CoachTest {
protected:
  void SetUp() override {
    CoachTest::SetUp();
    globalPlayerTypes.init();
    startWorldModel(0);
  }

  // A reference into the world model, so that what a test changes here is what the next message is
  // made from.
  static Situation& newest() { return *globalWorldModel.situation(0); }

  // Calls the writer directly, so the size is seen before packing into characters and without the
  // say limit.
  static std::size_t bitCount(Layout::COACH_MESSAGE_TYPE kind) {
    std::string bits;
    EXPECT_TRUE(CoachMessageWriter::writeSituation(kind, newest(), bits));
    return bits.size();
  }

  // Takes the whole path through the world model, including the limit, and fails if anything is
  // reported on stderr.
  static std::string say(Layout::COACH_MESSAGE_TYPE kind) {
    std::string text;
    EXPECT_EQ(stderrOf([&] { text = globalWorldModel.saySituation(kind); }), "");
    return text;
  }
};

TEST_F(CoachMessagesTest, CycleFieldIsTheTimeWithinTenHalves) {
  struct Case {
    int time;
    int halfTime;
    // The time is taken modulo ten half times: 3005 with 300 leaves 5. Without a positive half
    // time it stays as it is. Ten times INT_MAX does not fit an int, so the sum needs a wider
    // type, and a negative time keeps its sign as C++ remainders do.
    long long cycle;
  } const cases[] = {{3005, 300, 5},   {17, 300, 17},        {3000, 300, 0},
                     {42, 0, 42},      {42, -5, 42},         {INT_MAX, INT_MAX, INT_MAX},
                     {-7, 300, -7}};
  for (Case const& c : cases) {
    globalConf.half_time = c.halfTime;
    EXPECT_EQ(CoachMessageWriter::cycleOf(c.time), c.cycle) << c.time << " " << c.halfTime;
  }
  globalConf.half_time = 300;
  newest().time = 3005;
  FieldReader message(say(Layout::SITUATION_ALL_PLAYERS));
  // The literal pins the number sent for this kind, which comparing with the enumerator would not.
  EXPECT_EQ(message.integer(Layout::kind), 0);
  EXPECT_EQ(message.integer(Layout::cycle), 5);
  // Without a half time the time itself, within the field's range.
  globalConf.half_time = 0;
  newest().time = 3005;
  FieldReader unbounded(say(Layout::SITUATION_ALL_PLAYERS));
  unbounded.integer(Layout::kind);
  // The unwrapped 3005 is capped at the field's upper end.
  EXPECT_EQ(unbounded.integer(Layout::cycle), 3000);
}

TEST_F(CoachMessagesTest, AllPlayersMessageCarriesEveryPlayerInListOrder) {
  newest().players = wholeField();
  newest().players.back().position = Vector(60.0, -40.0);  // clamped to the field's range
  newest().ball = Ball(Vector(60.0, -12.3456), Vector(1, 1));
  globalPlayerTypes.setTypeOfPlayer(14, 7, true);
  globalPlayerTypes.setTypeOfPlayer(3, 16, false);
  // The expected sizes in these tests fit five characters for each started block of 31 bits: 774
  // bits start 25 blocks and make 125 characters.
  EXPECT_EQ(bitCount(Layout::SITUATION_ALL_PLAYERS), 774u);
  std::string const text = say(Layout::SITUATION_ALL_PLAYERS);
  ASSERT_EQ(text.size(), 125u);

  FieldReader message(text);
  EXPECT_EQ(message.integer(Layout::kind), Layout::SITUATION_ALL_PLAYERS);
  EXPECT_EQ(message.integer(Layout::cycle), 0);
  // The ball's x of 60 is capped at 52.5. An end of the range has a code of its own, so it reads
  // back without a quantisation error.
  EXPECT_DOUBLE_EQ(message.real(Layout::ballX), 52.5);
  EXPECT_NEAR(message.real(Layout::ballY), -12.3456, halfStep(Layout::ballY));
  ASSERT_EQ(message.integer(Layout::allCount), 22);
  for (Player const& player : newest().players) {
    SCOPED_TRACE(player.id);
    EXPECT_EQ(message.integer(Layout::allId), player.id);
    EXPECT_EQ(message.flag(), player.goalie);
    int const type = player.id == 14 ? 7 : (player.id == 3 ? 16 : 0);
    EXPECT_EQ(message.integer(Layout::allType), type);
    // Only the last player is out of range: (60, -40) is expected as (55, -36). The min and max
    // leave the others as they are.
    EXPECT_NEAR(message.real(Layout::allX), std::min(player.position.x, 55.0), halfStep(Layout::allX));
    EXPECT_NEAR(message.real(Layout::allY), std::max(player.position.y, -36.0), halfStep(Layout::allY));
  }
}

// A text over the limit is reported and not given out.
TEST_F(CoachMessagesTest, MessagesOverTheSayLimit) {
  newest().players = wholeField();
  newest().players.push_back(placedPlayer(UNKNOWN_TEAMMATE, Vector(1, 1)));
  // The text starts as "x" so that the empty result below is known to come from the call. With 22
  // players the message takes 125 characters and fits; the 23rd brings it to 135. That player has
  // no real id, which adds the first line on stderr.
  std::string text = "x";
  std::string const err = stderrOf([&] { text = globalWorldModel.saySituation(Layout::SITUATION_ALL_PLAYERS); });
  EXPECT_EQ(err, "referenced thePlayerMap with undef PlayerId\n"
                 "WorldModel(Coach)::saySituation --> message.length(135) > say_coach_msg_size(128)\n");
  EXPECT_EQ(text, "");

  newest().players = wholeField();
  // 47 bits of head and 69 for each of eleven players make 806, exactly 26 blocks of 31 and so 130
  // characters, two over the limit.
  EXPECT_EQ(bitCount(Layout::SITUATION_OWN_TEAM), 47u + 11u * 69u);
  EXPECT_EQ(stderrOf([&] { text = globalWorldModel.saySituation(Layout::SITUATION_OWN_TEAM); }),
            "WorldModel(Coach)::saySituation --> message.length(130) > say_coach_msg_size(128)\n");
  EXPECT_EQ(text, "");
  // A message exactly as long as the limit is still given out.
  globalConf.say_coach_msg_size = 130;
  EXPECT_EQ(say(Layout::SITUATION_OWN_TEAM).size(), 130u);

  globalConf.say_coach_msg_size = 19;
  EXPECT_EQ(stderrOf([&] { text = globalWorldModel.sayFormation("default.xml"); }),
            "WorldModel(Coach)::sayFormation --> message.length(20) > say_coach_msg_size(19)\n");
  EXPECT_EQ(text, "");
  // A negative limit must refuse everything. Compared with an unsigned length, -1 would turn into
  // a huge number and let every message through.
  globalConf.say_coach_msg_size = -1;
  EXPECT_NE(stderrOf([&] { text = globalWorldModel.saySituation(Layout::PENALTY_KICKER); }), "");
  EXPECT_EQ(text, "");
}

TEST_F(CoachMessagesTest, TeamMessagesCarryTheOneSideWithMotionAndDirections) {
  // A full side takes 130 characters, more than the usual 128, and here each side has twelve
  // players.
  globalConf.say_coach_msg_size = 200;
  std::list<Player> players = wholeField();
  auto own = std::next(players.begin(), 3);
  own->velocity = Vector(0.42, -1.5);
  own->bodyDirection = 123.4;
  own->neckDirection = 359.0;
  players.push_back(placedPlayer(UNKNOWN_TEAMMATE, Vector(2, 3)));
  players.push_back(placedPlayer(UNKNOWN_OPPONENT, Vector(-2, -3)));
  newest().players = players;
  globalPlayerTypes.setTypeOfPlayer(15, 11, true);
  for (bool ownTeam : {true, false}) {
    SCOPED_TRACE(ownTeam);
    Layout::COACH_MESSAGE_TYPE const kind = ownTeam ? Layout::SITUATION_OWN_TEAM : Layout::SITUATION_OPPONENTS;
    std::string text;
    // One line per message, since each side holds one player of unknown number.
    EXPECT_EQ(stderrOf([&] { text = globalWorldModel.saySituation(kind); }),
              "referenced thePlayerMap with undef PlayerId\n");
    FieldReader message(text);
    EXPECT_EQ(message.integer(Layout::kind), kind);
    message.integer(Layout::cycle);
    message.real(Layout::ballX);
    message.real(Layout::ballY);
    EXPECT_EQ(message.integer(Layout::teamCount), 11);  // twelve of the side, written as the most
    // The count says 11, but all twelve records are read back: the cap applies to the count and
    // not to the players written after it.
    for (Player const& player : newest().players) {
      if (teamOfPlayer(player.id) != (ownTeam ? OWN_TEAM : OPPONENT_TEAM)) continue;
      SCOPED_TRACE(player.id);
      // Ids run in blocks of twelve, so 3 gives number 4 and 14 gives 3. Players of unknown number
      // are written with the field's lowest value, 1.
      int const number = player.id == UNKNOWN_TEAMMATE || player.id == UNKNOWN_OPPONENT ? 1 : player.id % 12 + 1;
      EXPECT_EQ(message.integer(Layout::teamNumber), number);
      EXPECT_EQ(message.flag(), player.goalie);
      EXPECT_EQ(message.integer(Layout::teamType), player.id == 15 ? 11 : 0);
      EXPECT_NEAR(message.real(Layout::teamX), player.position.x, halfStep(Layout::teamX));
      EXPECT_NEAR(message.real(Layout::teamY), player.position.y, halfStep(Layout::teamY));
      EXPECT_NEAR(message.real(Layout::teamVel), player.velocity.x, halfStep(Layout::teamVel));
      // The same field is read twice, for x and then y; the y of -1.5 is capped at -1.
      EXPECT_NEAR(message.real(Layout::teamVel), std::max(player.velocity.y, -1.0), halfStep(Layout::teamVel));
      EXPECT_NEAR(message.real(Layout::teamBodyDir), player.bodyDirection, halfStep(Layout::teamBodyDir));
      EXPECT_NEAR(message.real(Layout::teamFaceDir), player.neckDirection, halfStep(Layout::teamFaceDir));
    }
  }
}

TEST_F(CoachMessagesTest, FormationMessageCarriesTheName) {
  std::string const text = globalWorldModel.sayFormation("default.xml");
  // The literal pins the text itself. A change made to writer and reader alike would still pass
  // the reading below, but not this line.
  EXPECT_EQ(text, "Y i54tfFUlwpM4?YvxsI");
  FieldReader message(text);
  EXPECT_EQ(message.integer(Layout::kind), Layout::FORMATION_NAME);
  EXPECT_EQ(message.text(), "default.xml");

  std::string bits;
  CoachMessageWriter::writeFormation(globalConf.formation_xml_file, bits);
  EXPECT_EQ(globalConf.formation_xml_file, "kiv_formation_std.xml");
  EXPECT_EQ(bits.size(), 179u);
  EXPECT_EQ(globalWorldModel.sayFormation(globalConf.formation_xml_file).size(), 30u);
}

TEST_F(CoachMessagesTest, FormationNameBytesAboveAsciiAreWrittenAsZero) {
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  std::string const text = globalWorldModel.sayFormation("a\xE9" "b");
  EXPECT_EQ(text, "YwXJSq*n4A");
  FieldReader message(text);
  EXPECT_EQ(message.integer(Layout::kind), Layout::FORMATION_NAME);
  // The name keeps its length: the byte above ASCII reads back as a zero in the middle, so the
  // comparison needs an explicit length of 3.
  EXPECT_EQ(message.text(), std::string("a\0b", 3));
}

TEST_F(CoachMessagesTest, PenaltyMessageNamesTheFirstFieldPlayerAwayFromTheCentre) {
  std::list<Player> players;
  players.push_back(placedPlayer(12, Vector(-47, 0), true));              // goalie: never the kicker
  players.push_back(placedPlayer(13, Vector(6, 8)));                      // 10 m: not more
  // The first in list order that is neither goalie nor within 10 m of the centre: (6, 8) is
  // exactly 10 m away and is passed over, (-35, 2) is about 35 m away and is taken. Player 5 would
  // qualify too but comes later.
  players.push_back(placedPlayer(4, Vector(-35, 2), false, Vector(0.3, -2.0), 200.5, 210.25));
  players.push_back(placedPlayer(5, Vector(-30, 0)));
  newest().players = players;
  newest().ball = Ball(Vector(-37, 0.5), Vector(2.9, -3.5));
  globalPlayerTypes.setTypeOfPlayer(4, 13, true);
  EXPECT_EQ(bitCount(Layout::PENALTY_KICKER), 149u);
  std::string const text = say(Layout::PENALTY_KICKER);
  EXPECT_EQ(text.size(), 25u);
  FieldReader message(text);
  EXPECT_EQ(message.integer(Layout::kind), Layout::PENALTY_KICKER);
  message.integer(Layout::cycle);
  EXPECT_NEAR(message.real(Layout::ballX), -37, halfStep(Layout::ballX));
  EXPECT_NEAR(message.real(Layout::ballY), 0.5, halfStep(Layout::ballY));
  EXPECT_NEAR(message.real(Layout::ballVel), 2.9, halfStep(Layout::ballVel));
  // The second ball velocity is y, where -3.5 is capped at -3. The kicker's velocity has a
  // narrower range, so its -2 becomes -1.3.
  EXPECT_DOUBLE_EQ(message.real(Layout::ballVel), -3.0);
  EXPECT_EQ(message.integer(Layout::kickerId), 4);
  EXPECT_EQ(message.integer(Layout::kickerType), 13);
  EXPECT_NEAR(message.real(Layout::kickerX), -35, halfStep(Layout::kickerX));
  EXPECT_NEAR(message.real(Layout::kickerY), 2, halfStep(Layout::kickerY));
  EXPECT_NEAR(message.real(Layout::kickerVel), 0.3, halfStep(Layout::kickerVel));
  EXPECT_DOUBLE_EQ(message.real(Layout::kickerVel), -1.3);
  EXPECT_NEAR(message.real(Layout::kickerDir), 200.5, halfStep(Layout::kickerDir));
  EXPECT_NEAR(message.real(Layout::kickerDir), 210.25, halfStep(Layout::kickerDir));

  // Leaves the goalie and the player at 10 m, so there is no kicker. The message is still given
  // out, with 63 bits in place of 149.
  newest().players.erase(std::next(newest().players.begin(), 2), newest().players.end());
  EXPECT_EQ(bitCount(Layout::PENALTY_KICKER), 63u);
  EXPECT_EQ(say(Layout::PENALTY_KICKER).size(), 15u);
  EXPECT_EQ(CoachMessageWriter::penaltyKicker(newest()), nullptr);
  newest().players.push_back(placedPlayer(UNDEF_PLAYER, Vector()));  // nowhere known
  // Compared by address: the result points into the situation's own list, so it holds only as long
  // as that player stays there.
  EXPECT_EQ(CoachMessageWriter::penaltyKicker(newest()), &newest().players.back());
}

TEST_F(CoachMessagesTest, KindsWithoutSituationMessage) {
  // For kinds that saySituation does not write, the number is reported and the "x" is replaced by
  // an empty text.
  for (int kind : {3, 5, -1}) {
    std::string text = "x";
    std::string const err = stderrOf(
        [&] { text = globalWorldModel.saySituation(static_cast<Layout::COACH_MESSAGE_TYPE>(kind)); });
    EXPECT_EQ(err, "WorldModel(Coach)::saySituation --> Unknown MESSAGE_TYPE = " + std::to_string(kind) + "\n");
    EXPECT_EQ(text, "");
  }
}

TEST_F(CoachMessagesTest, CoderFaultsInTheCoachsWords) {
  // Must come before the faults, since it is what gives them the coach's wording.
  CoderReporter::install();
  std::string bits;
  testing::internal::CaptureStdout();
  std::string const err = stderrOf([&] {
    // An empty range, here and in the next call, is reported and appends no bits.
    BitStringCoder::writeIntToBitString(5, 3, 3, 3, bits);
    BitStringCoder::writeDoubleToBitString(1.5, 4, 2.5, 2.5, bits);
    double const most = std::numeric_limits<double>::max();
    // The width of this range overflows a double, so no step can be computed; the highest code,
    // 1111, is written.
    BitStringCoder::writeDoubleToBitString(most, 4, -most, most, bits);
    // 0 to 22 are 23 values for 16 codes, so the value is scaled: 20 * 15 / 22 = 13.6, rounded to
    // 14. The bits stand lowest first, so 14 appears as 0111. This warning goes to stdout, which
    // is why both streams are captured.
    BitStringCoder::writeIntToBitString(20, 4, 0, 22, bits);
  });
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "ERROR: AgentCommunication::writeIntToBitString : negative or zero range! (min=3 max=3)\n"
                 "ERROR : negative or zero range! (min=2.5 max=2.5)\n"
                 "ERROR: range problem!\n");
  EXPECT_EQ(out, "WARNING: insufficient #bits for lossless encoding! (try to encode 23 in 16 values)\n");
  EXPECT_EQ(bits, "1111" "0111");  // the capped code, then 20 of 22 scaled to 14 of 15
}

}  // namespace
