// When the coach speaks: the play_on windows, before kick-off, the other
// modes, the penalty check, the say allowance and the formation message.
#include "CoachTestSupport.h"

#include "coach/Coach.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/WorldModel.h"
#include "common/BitStringCoder.h"
#include "common/CoachMessageLayout.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Layout = CoachMessageLayout;

class CoachSayTest : public CoachTest {
protected:
  void SetUp() override {
    CoachTest::SetUp();
    globalConf.host = "127.0.0.1";
    globalPlayerTypes.init();
    startWorldModel(0);
    coach = std::make_unique<Coach>(globalConf);
    newest().players = wholeField();
    newest().ball = Ball(Vector(3, 3), Vector(0, 0));
  }

  static Situation& newest() { return *globalWorldModel.situation(0); }

  // The kind of the one queued message, -1 when nothing was queued.
  int queuedKind() const {
    if (coach->sayQueue.empty()) return -1;
    EXPECT_EQ(coach->sayQueue.size(), 1u);
    Action const& action = coach->sayQueue.front();
    EXPECT_EQ(action.kind, SAY_FREEFORM);
    EXPECT_EQ(action.cycle, newest().time);
    std::string bits = BitStringCoder::sayStringToBitString(action.text);
    return BitStringCoder::readIntFromBitString(Layout::kind.bits, Layout::kind.min, Layout::kind.max, bits);
  }

  // say() from an empty queue; its result must tell whether something was queued.
  int sayNow() {
    coach->sayQueue.clear();
    bool const result = coach->say();
    EXPECT_EQ(result, !coach->sayQueue.empty());
    return queuedKind();
  }

  std::unique_ptr<Coach> coach;
};

TEST_F(CoachSayTest, PlayOnOnlyWithinTheWindowsAfterEnoughCycles) {
  globalConf.clang_mess_delay = 0;
  newest().playMode = PLAY_ON;
  globalWorldModel.playOnStartTime = 0;
  struct Case {
    int time;
    int cyclesSinceSay;
    bool speaks;
  } const cases[] = {{600, 20, false}, {601, 20, true},  {619, 20, true},  {620, 20, false}, {1199, 40, false},
                     {1200, 20, true}, {1219, 99, true}, {601, 19, false}, {20, 50, false},  {5, 50, false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + " " + std::to_string(c.cyclesSinceSay));
    newest().time = c.time;
    globalWorldModel.cyclesSinceSay = c.cyclesSinceSay;
    EXPECT_EQ(sayNow(), c.speaks ? Layout::SITUATION_ALL_PLAYERS : -1);
  }
  // The window counts from the last play_on.
  globalWorldModel.playOnStartTime = 150;
  newest().time = 751;
  EXPECT_EQ(sayNow(), Layout::SITUATION_ALL_PLAYERS);
  newest().time = 601;
  EXPECT_EQ(sayNow(), -1);
  // No waiting period: no window, and no division by it.
  for (int wait : {0, -600}) {
    globalConf.freeform_wait_period = wait;
    EXPECT_EQ(sayNow(), -1) << wait;
  }
}

// A play_on message would reach the players clang_mess_delay cycles late, and
// they drop it as too old: no window then, in any mode the window decides.
TEST_F(CoachSayTest, NoPlayOnWindowWhileTheServerDelaysCoachMessages) {
  newest().playMode = PLAY_ON;
  globalWorldModel.playOnStartTime = 0;
  globalWorldModel.cyclesSinceSay = 50;
  for (int delay : {50, 1}) {
    globalConf.clang_mess_delay = delay;
    for (int time : {601, 619, 1200}) {
      newest().time = time;
      EXPECT_EQ(sayNow(), -1) << delay << " " << time;
    }
  }
  globalConf.clang_mess_delay = 0;
  newest().time = 601;
  EXPECT_EQ(sayNow(), Layout::SITUATION_ALL_PLAYERS);
  // Outside play_on nothing is held back: the other modes speak as before.
  globalConf.clang_mess_delay = 50;
  newest().playMode = FREE_KICK_L;
  globalWorldModel.cyclesSinceSay = 51;
  EXPECT_EQ(sayNow(), Layout::SITUATION_ALL_PLAYERS);
}

TEST_F(CoachSayTest, BeforeKickOffOnceWhenTheWholeFieldIsInside) {
  newest().time = 0;
  EXPECT_EQ(sayNow(), Layout::SITUATION_ALL_PLAYERS);
  EXPECT_EQ(coach->sayQueue.front().text.size(), 125u);

  globalWorldModel.saysSinceRefereeMessage = 1;  // its receipt came
  EXPECT_EQ(sayNow(), -1);
  globalWorldModel.saysSinceRefereeMessage = 0;

  newest().players.back().position = Vector(53, 0);
  coach->sayQueue.clear();
  EXPECT_FALSE(coach->say());
  EXPECT_TRUE(coach->sayQueue.empty());
  newest().players.back().position = Vector(0, -34.5);
  EXPECT_EQ(sayNow(), -1);

  newest().players.pop_back();  // one player short of the whole field
  EXPECT_EQ(sayNow(), -1);
}

// A goal kick goes on after the kick until the ball leaves the penalty area,
// so a player at the ball does not end it in this cycle.
TEST_F(CoachSayTest, OtherModesAfterQuietCyclesOrWithAPlayerAtTheBall) {
  newest().playMode = GOAL_KICK_L;
  struct Case {
    int cyclesSinceSay;
    bool atBall;
    int saysSinceReferee;
    bool speaks;
  } const cases[] = {{30, true, 0, true},  {30, false, 0, false}, {51, false, 0, true},  {50, false, 0, false},
                     {10, true, 0, false}, {11, true, 1, true},   {51, false, 2, false}, {51, true, 2, false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.cyclesSinceSay) + " " + std::to_string(c.atBall) + " " +
                 std::to_string(c.saysSinceReferee));
    // Player 8 stands 1.0 from the ball: within type 0's 1.085, not within type 3's 0.985.
    Vector const playerPosition = std::next(newest().players.begin(), 7)->position;
    newest().ball.position = playerPosition + Vector(c.atBall ? 1.0 : 1.2, 0.0);
    globalWorldModel.cyclesSinceSay = c.cyclesSinceSay;
    globalWorldModel.saysSinceRefereeMessage = c.saysSinceReferee;
    EXPECT_EQ(sayNow(), c.speaks ? Layout::SITUATION_ALL_PLAYERS : -1);
  }
  globalPlayerTypes.kickable_margin[3] = 0.6;
  globalPlayerTypes.calculateDependentParameters(3);
  globalPlayerTypes.setTypeOfPlayer(19, 3, true);
  newest().ball.position = std::next(newest().players.begin(), 7)->position + Vector(1.0, 0.0);
  globalWorldModel.cyclesSinceSay = 30;
  globalWorldModel.saysSinceRefereeMessage = 0;
  EXPECT_EQ(sayNow(), -1);
}

// While a player can kick the ball in a set play that a kick ends, a say would
// reach the players only after play_on has begun (or be refused by the server).
TEST_F(CoachSayTest, NoSayWhileTheSetPlayMayBeTakenInThisCycle) {
  struct Case {
    PLAY_MODE mode;
    bool kickEndsIt;
  } const cases[] = {{KICK_OFF_L, true},
                     {KICK_OFF_R, true},
                     {KICK_IN_L, true},
                     {KICK_IN_R, true},
                     {FREE_KICK_L, true},
                     {FREE_KICK_R, true},
                     {CORNER_KICK_L, true},
                     {CORNER_KICK_R, true},
                     {INDIRECT_FREE_KICK_L, true},
                     {INDIRECT_FREE_KICK_R, true},
                     {GOALIE_CATCH_BALL_L, true},
                     {CATCH_BALL_AND_FREE_KICK_R, true},
                     {GOAL_KICK_L, false},
                     {GOAL_KICK_R, false},
                     {GOAL_R, false},
                     {FOUL_CHARGE_L, false},
                     {OFFSIDE_R, false},
                     {FREE_KICK_FAULT_L, false},
                     {BACK_PASS_R, false}};
  Vector const playerPosition = std::next(newest().players.begin(), 7)->position;
  for (Case const& c : cases) {
    newest().playMode = c.mode;
    globalWorldModel.saysSinceRefereeMessage = 0;
    for (int cyclesSinceSay : {30, 51}) {
      SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(cyclesSinceSay));
      globalWorldModel.cyclesSinceSay = cyclesSinceSay;
      newest().ball.position = playerPosition + Vector(1.0, 0.0);
      EXPECT_EQ(sayNow(), c.kickEndsIt ? -1 : Layout::SITUATION_ALL_PLAYERS);
      newest().ball.position = playerPosition + Vector(1.2, 0.0);
      EXPECT_EQ(sayNow(), cyclesSinceSay > 50 ? Layout::SITUATION_ALL_PLAYERS : -1);
    }
  }
}

// The opponents take a penalty: own goalie at (-47, 0), ball at (-37, 0),
// their kicker at (-35, 0); the players in the centre circle.
TEST_F(CoachSayTest, PenaltyKickerWhenTheGoalieLooksAway) {
  std::list<Player> players;
  players.push_back(placedPlayer(12, Vector(-47, 0), true));
  for (int number = 2; number <= 11; ++number) players.push_back(placedPlayer(number + 11, Vector(0, number - 6)));
  players.push_back(placedPlayer(0, Vector(47, 0), true));
  players.push_back(placedPlayer(1, Vector(-35, 0)));
  newest().players = players;
  newest().ball = Ball(Vector(-37, 0), Vector(0, 0));
  newest().playMode = PENALTY_TAKEN_R;
  globalWorldModel.saysSinceRefereeMessage = 2;
  struct Case {
    double neck;
    int kind;
  } const cases[] = {{30, Layout::PENALTY_KICKER},
                     {15, -1},
                     {-20, -1},
                     {340, -1},
                     {330, Layout::PENALTY_KICKER},
                     {-330, Layout::PENALTY_KICKER},
                     {30 + 360.0 * 1e12, Layout::PENALTY_KICKER},  // whole turns away, however many
                     {180, Layout::PENALTY_KICKER}};
  for (Case const& c : cases) {
    newest().players.front().neckDirection = c.neck;
    EXPECT_EQ(sayNow(), c.kind) << c.neck;
  }
  newest().players.front().neckDirection = 30;
  struct Variation {
    char const* what;
    std::function<void()> change;
  } const variations[] = {
      {"our penalty", [] { newest().playMode = PENALTY_TAKEN_L; }},
      {"twenty says", [] { globalWorldModel.saysSinceRefereeMessage = 20; }},
      {"goalie 15 m away", [] { newest().ball.position = Vector(-32, 0); }},
      {"kicker at the ball", [] { newest().players.back().position = Vector(-36, 0); }},
      {"no kicker", [] { newest().players.back().position = Vector(5, 5); }},
      {"no goalie", [] { newest().players.front().goalie = false; newest().players.front().position = Vector(1, 1); }},
  };
  for (Variation const& v : variations) {
    SCOPED_TRACE(v.what);
    Situation const saved = newest();
    int const savedSays = globalWorldModel.saysSinceRefereeMessage;
    v.change();
    EXPECT_EQ(sayNow(), -1);
    newest() = saved;
    globalWorldModel.saysSinceRefereeMessage = savedSays;
  }
  globalConf.playingSide = 1;
  newest().playMode = PENALTY_TAKEN_L;
  EXPECT_EQ(sayNow(), Layout::PENALTY_KICKER);
}

TEST_F(CoachSayTest, NothingOnceTheAllowanceIsUsed) {
  globalWorldModel.saysUsed = globalConf.say_coach_cnt_max;
  globalWorldModel.cyclesSinceSay = 100;
  for (PLAY_MODE mode : {BEFORE_KICK_OFF, PLAY_ON, FREE_KICK_L, PENALTY_TAKEN_R}) {
    newest().playMode = mode;
    newest().time = 601;
    EXPECT_EQ(sayNow(), -1) << mode;
  }
}

// A message that does not fit queues nothing; only other queued commands count.
TEST_F(CoachSayTest, TooLongAMessageQueuesNothing) {
  newest().players.push_back(placedPlayer(UNKNOWN_OPPONENT, Vector(1, 1)));
  globalConf.maxPlayerCount = 23;
  std::string const err = stderrOf([&] { EXPECT_EQ(sayNow(), -1); });
  EXPECT_NE(err.find("WorldModel(Coach)::saySituation --> message.length(135) > say_coach_msg_size(128)\n"),
            std::string::npos)
      << err;
  coach->sayQueue.assign(1, Action(SAY_FREEFORM, 0, std::string("waiting")));
  stderrOf([&] { EXPECT_TRUE(coach->say()); });
  ASSERT_EQ(coach->sayQueue.size(), 1u);
  EXPECT_EQ(coach->sayQueue.front().text, "waiting");
}

TEST_F(CoachSayTest, FormationMessageOnceTheTeamIsSeen) {
  globalConf.formation_xml_file = "default.xml";
  newest().time = 17;
  coach->sayQueue.assign(1, Action(SAY_FREEFORM, 0, std::string("later")));
  coach->sayFormation();  // nothing seen yet
  EXPECT_EQ(coach->sayQueue.size(), 1u);

  coach->sensors.seeGlobalReceived = true;
  Situation const whole = newest();
  newest().players.erase(std::next(newest().players.begin(), 10));  // own number 11
  EXPECT_EQ(stderrOf([&] { coach->sayFormation(); }),
            "Situation::playerWithId --> No player with id = 22 in situation!\n");
  EXPECT_EQ(coach->sayQueue.size(), 1u);

  newest() = whole;
  coach->sayFormation();
  ASSERT_EQ(coach->sayQueue.size(), 2u);
  EXPECT_EQ(coach->sayQueue.front().text, "Y i54tfFUlwpM4?YvxsI");
  EXPECT_EQ(coach->sayQueue.front().cycle, 17);
  EXPECT_EQ(coach->sayQueue.front().commandString(), "(say (freeform \"Y i54tfFUlwpM4?YvxsI\"))");

  // A name too long for a say is not sent as an empty text: it waits.
  coach->sayQueue.clear();
  globalConf.formation_xml_file = std::string(200, 'f');
  EXPECT_NE(stderrOf([&] { coach->sayFormation(); }), "");
  EXPECT_TRUE(coach->sayQueue.empty());
}

}  // namespace
