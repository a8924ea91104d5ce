// The coach's world model: start, the own frame, the history, referee
// messages, receipts, sent commands and the contact test.
#include "CoachTestSupport.h"

#include "coach/Action.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/WorldModel.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <string>

namespace {

// Feeds the global world model with ready-made records and so leaves out the parser. All state is
// global, which is why tests that loop over cases reset the globals and start the model again for
// each one.
class CoachWorldModelTest : public CoachTest {
protected:
  void SetUp() override {
    CoachTest::SetUp();
    globalPlayerTypes.init();
  }

  // Values are as the server sends them, before the turn into the own frame: degrees, with the
  // neck relative to the body. The player stands still and does not point unless the test says
  // otherwise.
  static seenPlayerStruct seen(std::string const& team, int number, Vector const& position, double body,
                               double neck = 0.0) {
    seenPlayerStruct player;
    player.teamName = team;
    player.uniformNumber = number;
    player.position = position;
    player.velocity = Vector(0, 0);
    player.bodyDirection = body;
    player.neckDirection = neck;
    return player;
  }

  static void see(int time, std::list<seenPlayerStruct> const& players,
                  seenBallStruct ball = seenBallStruct{Vector(0, 0), Vector(0, 0)}) {
    globalWorldModel.processSeeInfo(ball, players, time);
  }

  // The players keep the order of the view or of the start line-up. The index must be below their
  // number, nothing checks it here.
  static Player const& newestPlayer(std::size_t index) {
    auto at = globalWorldModel.situation(0)->players.begin();
    std::advance(at, index);
    return *at;
  }

  // Sender 0 marks the referee. The world model ignores play modes from other senders.
  static void referee(std::string const& word, int time) {
    hearMessageStruct message;
    message.sender = 0;
    message.message = word;
    globalWorldModel.processHearMessage(message, time);
  }
};

TEST_F(CoachWorldModelTest, StartNeedsASideAndAHistory) {
  // The side is checked first, so this message comes before the one about the history.
  EXPECT_EQ(stderrOf([] { EXPECT_FALSE(globalWorldModel.init()); }), "WM::init --> Playingside is not defined!\n");
  globalConf.playingSide = 0;
  globalConf.worldModelHistory = 0;
  EXPECT_EQ(stderrOf([] { EXPECT_FALSE(globalWorldModel.init()); }), "WM::init --> worldModelHistory < 1!\n");
  // A failed start leaves no half-built history behind.
  EXPECT_TRUE(globalWorldModel.history.empty());
}

TEST_F(CoachWorldModelTest, StartSituationPlacesThePlayersOutsideTheField) {
  globalConf.goal_width = 20;
  globalConf.numberOfOpponents = 3;
  // Side 1 is the right one, yet the own players start at negative x, because positions are kept
  // in the own frame.
  startWorldModel(1);
  // The start fills the whole history, so looking back works before the first view has come.
  EXPECT_EQ(globalWorldModel.history.size(), 20u);
  EXPECT_DOUBLE_EQ(globalWorldModel.field.goalWidth, 20);
  Situation const& start = *globalWorldModel.situation(0);
  EXPECT_EQ(start.time, 0);
  EXPECT_EQ(start.playMode, BEFORE_KICK_OFF);
  EXPECT_EQ(start.ball.position, Vector(0, 0));
  // Eleven own players come first, then the three opponents.
  ASSERT_EQ(start.players.size(), 14u);
  Player const& first = start.players.front();
  EXPECT_EQ(first.id, 12);
  // The sideline is at y = 34, so 37 is 3 outside. Own players stand at x = -3, -6 and so on to
  // -33 for the eleventh, opponents mirrored at 3, 6 and 9.
  EXPECT_EQ(first.position, Vector(-3, 37));
  EXPECT_EQ(first.velocity, Vector(0, 0));
  // Mode 2 with timer 20 is the state in which nobody points. It is also what pointTo and simulate
  // leave when pointing ends.
  EXPECT_EQ(first.pointing.mode, 2);
  EXPECT_EQ(first.pointing.timer, 20);
  EXPECT_DOUBLE_EQ(first.stamina, 4000);
  EXPECT_DOUBLE_EQ(first.recovery, 1.0);
  EXPECT_FALSE(first.goalie);
  EXPECT_EQ(newestPlayer(10).id, 22);
  EXPECT_EQ(newestPlayer(10).position, Vector(-33, 37));
  EXPECT_EQ(newestPlayer(11).id, 0);
  EXPECT_EQ(newestPlayer(11).position, Vector(3, 37));
  EXPECT_EQ(newestPlayer(13).position, Vector(9, 37));
}

TEST_F(CoachWorldModelTest, StartModeFromTheReconnectWord) {
  globalConf.playModeWord = "play_on";
  startWorldModel(0);
  EXPECT_EQ(globalWorldModel.situation(0)->playMode, PLAY_ON);
  resetCoachGlobals();
  globalConf.playModeWord = "nonsense";
  globalConf.playingSide = 0;
  // Calls init directly to catch its output, so the side has to be set by hand above. An unknown
  // word is reported but does not make the start fail.
  std::string const err = stderrOf([] { EXPECT_TRUE(globalWorldModel.init()); });
  EXPECT_EQ(err,
            "WM::parsePlayMode --> unknown PlayMode : nonsense\n"
            "WM::init --> playMode == UNDEF_PLAY_MODE! Setting to BEFORE_KICK_OFF!\n");
  EXPECT_EQ(globalWorldModel.situation(0)->playMode, BEFORE_KICK_OFF);
  // Absurd player counts place at most a team per side.
  resetCoachGlobals();
  globalConf.numberOfOwnPlayers = 2147483647;
  globalConf.numberOfOpponents = -5;
  startWorldModel(0);
  // The huge count is cut to 11 and the negative one to 0, which leaves 11 + 0 players.
  EXPECT_EQ(globalWorldModel.situation(0)->players.size(), 11u);
}

TEST_F(CoachWorldModelTest, PlayModeWords) {
  // A foul word names the side that committed it, so foul_l gives 8, the same mode as free_kick_r,
  // and foul_r gives 7 for the left side.
  struct Case {
    std::string word;
    int mode;
  } const cases[] = {{"before_kick_off", 0},  {"time_over", 1},       {"play_on", 2},
                     {"free_kick_r", 8},      {"goal_r", 14},         {"foul_charge_l", 23},
                     {"penalty_score_r", 48}, {"goalie_catch_ball_l", 49}, {"goalie_catch_ball_r", 50},
                     {"foul_l", 8},           {"foul_r", 7},          {"indirect_free_kick_r", 38}};
  for (Case const& c : cases) {
    EXPECT_EQ(stderrOf([&] { EXPECT_EQ(globalWorldModel.parsePlayMode(c.word), c.mode) << c.word; }), "");
  }
  // Words are compared exactly, including upper and lower case. The last one names a mode that a
  // situation enters by itself when a free kick follows a catch, it is not a referee word.
  for (std::string const word : {"time_up", "", "Play_on", "catch_ball_and_free_kick_l"}) {
    // Starts with a valid mode, so that the undefined one below can only come from the call.
    PLAY_MODE mode = BEFORE_KICK_OFF;
    EXPECT_EQ(stderrOf([&] { mode = globalWorldModel.parsePlayMode(word); }),
              "WM::parsePlayMode --> unknown PlayMode : " + word + "\n");
    EXPECT_EQ(mode, UNDEF_PLAY_MODE);
  }
}

TEST_F(CoachWorldModelTest, GlobalViewInTheOwnFrame) {
  // Side 0 mirrors y and negates angles, side 1 mirrors x and takes 180 minus the angle. The neck
  // is first added to the body, 30 + 30 = 60, which gives 300 or 120.
  struct Case {
    int side;
    Vector position;
    double body;
    double neck;
  } const cases[] = {
      {1, Vector(-10, 5), 150, 120},
      {0, Vector(10, -5), 330, 300},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.side);
    resetCoachGlobals();
    globalPlayerTypes.init();
    startWorldModel(c.side);
    seenPlayerStruct own = seen("Velmora", 1, Vector(10, 5), 30, 30);
    own.velocity = Vector(1, 2);
    // Relative to the body, so the direction on the field is 30 + 10 = 40, which becomes 320 for
    // side 0 and 140 for side 1.
    own.pointingDirection = 10;
    seenBallStruct const ball{Vector(1, 2), Vector(0.5, -0.5)};
    see(7, {own, seen("Opp", 11, Vector(0, 0), 0)}, ball);
    Situation const& newest = *globalWorldModel.situation(0);
    EXPECT_EQ(newest.time, 7);
    ASSERT_EQ(newest.players.size(), 2u);
    Player const& player = newest.players.front();
    EXPECT_EQ(player.id, 12);
    EXPECT_EQ(player.position, c.position);
    EXPECT_DOUBLE_EQ(player.bodyDirection, c.body);
    EXPECT_DOUBLE_EQ(player.neckDirection, c.neck);
    EXPECT_EQ(player.pointing.mode, 0);
    EXPECT_DOUBLE_EQ(player.pointing.direction, c.side == 0 ? 320 : 140);
    // Velocities are mirrored by the same rule as positions, for the players and for the ball.
    EXPECT_EQ(player.velocity, c.side == 0 ? Vector(1, -2) : Vector(-1, 2));
    EXPECT_EQ(newest.ball.position, c.side == 0 ? Vector(1, -2) : Vector(-1, 2));
    EXPECT_EQ(newest.ball.velocity, c.side == 0 ? Vector(0.5, 0.5) : Vector(-0.5, -0.5));
    EXPECT_EQ(newest.players.back().id, 10);
    // The second player was seen without a pointing direction, which gives mode 2 and not a
    // direction of 0.
    EXPECT_EQ(newest.players.back().pointing.mode, 2);
  }
}

TEST_F(CoachWorldModelTest, PlayerCountsFollowTheViewOutsideBeforeKickOff) {
  startWorldModel(0);
  // Three own players and one opponent, fewer than the configured numbers, so a change of the
  // counts shows.
  std::list<seenPlayerStruct> const three = {seen("Velmora", 1, Vector(-50, 0), 0), seen("Velmora", 2, Vector(-10, 0), 0),
                                             seen("Velmora", 3, Vector(-5, 0), 0), seen("Opp", 1, Vector(5, 0), 0)};
  see(1, three);
  // Before kick-off teams may still be incomplete, so a short view must not lower the configured
  // 11.
  EXPECT_EQ(globalConf.numberOfOwnPlayers, 11);
  referee("play_on", 1);
  see(2, three);
  EXPECT_EQ(globalConf.numberOfOwnPlayers, 3);
  EXPECT_EQ(globalConf.numberOfOpponents, 1);
  EXPECT_EQ(globalConf.maxPlayerCount, 4);

  // Number 12 becomes id 12 + 11 = 23, and 2147483647 minus one becomes 2147483646. Both are out
  // of range and reported.
  std::string const err = stderrOf([&] { see(3, {seen("Velmora", 12, Vector(0, 0), 0), seen("Opp", 2147483647, Vector(0, 0), 0)}); });
  EXPECT_EQ(err,
            "WorldModel::processSeeInfo --> Unknown player in SeeInfo! id = 23\n"
            "WorldModel::processSeeInfo --> Unknown player in SeeInfo! id = 2147483646\n");
  EXPECT_EQ(globalConf.numberOfOwnPlayers, 3);
  // Unknown players stay in the situation but are not counted. An id beyond the known ones is
  // stored as UNDEF_PLAYER, so the huge number never serves as an index.
  EXPECT_EQ(globalWorldModel.situation(0)->players.size(), 2u);
  EXPECT_EQ(newestPlayer(0).id, 23);
  EXPECT_EQ(newestPlayer(1).id, UNDEF_PLAYER);
  // 2147483647 + 11 does not fit in 32 bits, so the id has to be formed in a wider type for the
  // message to show the true sum.
  std::string const overflow = stderrOf([&] { see(4, {seen("Velmora", 2147483647, Vector(0, 0), 0)}); });
  EXPECT_EQ(overflow, "WorldModel::processSeeInfo --> Unknown player in SeeInfo! id = 2147483658\n");
}

TEST_F(CoachWorldModelTest, HistoryKeepsTheNewestSituations) {
  startWorldModel(0);
  referee("play_on", 0);
  // 25 views for a history of 20 push out the start and the times 1 to 5, so 6 is the oldest left.
  for (int time = 1; time <= 25; ++time) see(time, {});
  EXPECT_EQ(globalWorldModel.history.size(), 20u);
  EXPECT_EQ(globalWorldModel.situation(0)->time, 25);
  EXPECT_EQ(globalWorldModel.situation(-1)->time, 24);
  EXPECT_EQ(globalWorldModel.situation(-19)->time, 6);
  // A look further back than the history reaches gives the oldest situation, which is at the
  // front.
  EXPECT_EQ(globalWorldModel.situation(-30), &globalWorldModel.history.front());
  // The smallest int, written as a difference because 2147483648 itself is no int literal.
  // Negating it would overflow, so the offset has to be limited without that.
  EXPECT_EQ(globalWorldModel.situation(-2147483647 - 1)->time, 6);
  // A positive offset simulates from the newest situation, 25 + 5 = 30. The simulation must not
  // touch the stored situation, which the next check confirms.
  Situation const* ahead = globalWorldModel.situation(5);
  EXPECT_EQ(ahead->time, 30);
  EXPECT_EQ(globalWorldModel.situation(0)->time, 25);
  // Each view counts one cycle. The referee spoke at time 0, and nothing was said or substituted
  // since the start.
  EXPECT_EQ(globalWorldModel.cyclesSinceRefereeMessage, 25);
  EXPECT_EQ(globalWorldModel.cyclesSinceSay, 25);
  EXPECT_EQ(globalWorldModel.cyclesSinceSubstitution, 25);
}

TEST_F(CoachWorldModelTest, TacklingLastsFromTheFirstSightOn) {
  startWorldModel(0);
  seenPlayerStruct tackler = seen("Opp", 2, Vector(1, 1), 0);
  tackler.tackling = true;
  see(1, {tackler});
  EXPECT_TRUE(newestPlayer(0).tackling);
  see(2, {tackler});
  EXPECT_TRUE(newestPlayer(0).tackling);
  // Zero cycles make a tackle end at once. The view without the tackle comes first, so that the
  // next one is a first sight again and not a running tackle.
  globalConf.tackle_cycles = 0;
  see(3, {seen("Opp", 2, Vector(1, 1), 0)});
  see(4, {tackler});
  EXPECT_FALSE(newestPlayer(0).tackling);  // a first sight with no tackle cycles
}

TEST_F(CoachWorldModelTest, RefereeMessages) {
  startWorldModel(1);
  // Gives the newest situation the time 42, so that the start of play_on can be compared with it.
  see(42, {});
  globalWorldModel.saysSinceRefereeMessage = 3;
  referee("play_on", 42);
  EXPECT_EQ(globalWorldModel.playOnStartTime, 42);
  EXPECT_EQ(globalWorldModel.cyclesSinceRefereeMessage, 0);
  EXPECT_EQ(globalWorldModel.saysSinceRefereeMessage, 0);
  EXPECT_EQ(globalWorldModel.situation(0)->playMode, PLAY_ON);

  // Only the sender differs from a referee message. If it were not checked, a player could end the
  // game by saying time_over.
  hearMessageStruct player;
  player.sender = 3;
  player.message = "time_over";
  globalWorldModel.processHearMessage(player, 43);
  EXPECT_EQ(globalWorldModel.situation(0)->playMode, PLAY_ON);

  // An unknown word keeps the current mode instead of storing the undefined one.
  EXPECT_EQ(stderrOf([] { referee("time_up", 300); }),
            "WM::parsePlayMode --> unknown PlayMode : time_up\nWM::processHearMessage --> ignoring UNDEF_PLAY_MODE!\n");
  EXPECT_EQ(globalWorldModel.situation(0)->playMode, PLAY_ON);

  referee("foul_l", 50);
  EXPECT_EQ(globalWorldModel.situation(0)->playMode, FREE_KICK_R);

  // The coach plays on the right here, so goal_l is a goal for the opponents. The message carries
  // the new score, which is taken over and not added up: one goal_l message leads from 0 to 2.
  hearMessageStruct goal;
  goal.sender = 0;
  goal.message = "goal_l";
  goal.goals = 2;
  globalWorldModel.processHearMessage(goal, 60);
  EXPECT_EQ(globalWorldModel.situation(0)->opponentGoals, 2);
  goal.message = "goal_r";
  goal.goals = 1;
  globalWorldModel.processHearMessage(goal, 70);
  EXPECT_EQ(globalWorldModel.situation(0)->ownGoals, 1);
}

TEST_F(CoachWorldModelTest, SayAllowanceAtEveryFullHalfPair) {
  // The allowance grows by 128 when a kick-off falls on a positive multiple of two half times: 600
  // with halves of 300 counts, 300 and 0 do not. A half time of 0 must not reach the division.
  // 2147483647 doubled would wrap to -2 in 32 bits and divide 2147483646, so that case needs a
  // wider type.
  struct Case {
    int halfTime;
    std::string word;
    int time;
    int saysUsed;
  } const cases[] = {
      {300, "kick_off_l", 600, 10 - 128}, {300, "kick_off_l", 300, 10},       {300, "before_kick_off", 600, 10},
      {300, "time_over", 1200, 10},       {300, "kick_off_l", 0, 10},         {0, "kick_off_l", 600, 10},
      {-3, "kick_off_l", 6, 10},          {2147483647, "kick_off_l", 2147483646, 10},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.word + " " + std::to_string(c.time) + " half " + std::to_string(c.halfTime));
    resetCoachGlobals();
    startWorldModel(0);
    globalConf.half_time = c.halfTime;
    // Set after the start and different from 0, so that an untouched value shows as well as the
    // credit, 10 - 128 = -118.
    globalWorldModel.saysUsed = 10;
    referee(c.word, c.time);
    EXPECT_EQ(globalWorldModel.saysUsed, c.saysUsed);
  }
}

TEST_F(CoachWorldModelTest, Receipts) {
  startWorldModel(0);
  globalConf.sayFormation = true;
  // A receipt confirms a command. A confirmed say uses up one message and clears the request to
  // say the formation.
  receiptStruct say;
  say.kind = 4;
  globalWorldModel.updateWithAction(say);
  EXPECT_EQ(globalWorldModel.saysUsed, 1);
  EXPECT_EQ(globalWorldModel.saysSinceRefereeMessage, 1);
  EXPECT_FALSE(globalConf.sayFormation);

  // Number 3 is slot 2. Before kick-off the new type is recorded but does not use up a
  // substitution.
  receiptStruct change;
  change.kind = 5;
  change.uniformNumber = 3;
  change.playerType = 5;
  globalWorldModel.updateWithAction(change);  // before kick-off: not counted
  EXPECT_EQ(globalPlayerTypes.thePlayerMap[2], 5);
  EXPECT_EQ(globalPlayerTypes.substitutionCount, 0);
  referee("play_on", 1);
  change.playerType = 6;
  globalWorldModel.updateWithAction(change);
  EXPECT_EQ(globalPlayerTypes.thePlayerMap[2], 6);
  EXPECT_TRUE(globalPlayerTypes.thePlayerTypeKnownMap[2]);
  EXPECT_EQ(globalPlayerTypes.substitutionCount, 1);

  // A number without a slot changes no type but still counts as a substitution, here and for the
  // huge number below. That takes the count from 1 to 3.
  change.uniformNumber = 12;
  EXPECT_EQ(stderrOf([&] { globalWorldModel.updateWithAction(change); }),
            "referenced thePlayerMap with undef PlayerId\n");
  change.uniformNumber = 2147483647;
  EXPECT_EQ(stderrOf([&] { globalWorldModel.updateWithAction(change); }),
            "referenced thePlayerMap with undef PlayerId\n");
  change.uniformNumber = 3;
  // Types run from 0 to 17. A receipt with 18 is dropped before it changes the map or the count.
  change.playerType = 18;
  EXPECT_EQ(stderrOf([&] { globalWorldModel.updateWithAction(change); }),
            "WorldModel::updateWithAction --> unknown player type 18 ignored!\n");
  EXPECT_EQ(globalPlayerTypes.thePlayerMap[2], 6);
  EXPECT_EQ(globalPlayerTypes.substitutionCount, 3);

  receiptStruct eye;
  eye.kind = 2;
  eye.eyeOn = true;
  // The notes about the eye go to standard output, unlike the reports checked above, so they need
  // a capture of their own.
  testing::internal::CaptureStdout();
  globalWorldModel.updateWithAction(eye);
  eye.eyeOn = false;
  globalWorldModel.updateWithAction(eye);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WorldModel::updateWithAction --> Ab jetzt kommen SeeInfos!\n"
            "WorldModel::updateWithAction --> Ab jetzt kommen keine SeeInfos!\n");
}

TEST_F(CoachWorldModelTest, SentCommandsRestartTheirCounters) {
  startWorldModel(0);
  see(1, {});
  see(2, {});
  // Counters restart when a command is sent, without waiting for its receipt. The eye command
  // restarts neither the say nor the substitution counter.
  globalWorldModel.registerSentAction(Action(EYE, 2, true));
  EXPECT_EQ(globalWorldModel.cyclesSinceSay, 2);
  globalWorldModel.registerSentAction(Action(SAY_FREEFORM, 2, std::string("abc")));
  EXPECT_EQ(globalWorldModel.cyclesSinceSay, 0);
  EXPECT_EQ(globalWorldModel.cyclesSinceSubstitution, 2);
  // Only the substitution counter goes back to 0 here. The say command before it left this one at
  // 2.
  globalWorldModel.registerSentAction(Action(CHANGE_PLAYER_TYPE, 2, static_cast<PLAYER_ID>(12), 3));
  EXPECT_EQ(globalWorldModel.cyclesSinceSubstitution, 0);
}

TEST_F(CoachWorldModelTest, ContactWithTheBallOrAnotherPlayer) {
  startWorldModel(0);
  // Player 0 is 0.6 from player 1, and player 2 has nobody near but the ball at 0.38, so each kind
  // of contact is tested alone.
  see(1, {seen("Velmora", 2, Vector(10, 0), 0), seen("Opp", 3, Vector(10.6, 0), 0), seen("Opp", 4, Vector(20, 0), 0)},
      seenBallStruct{Vector(20.38, 0), Vector(0, 0)});
  EXPECT_TRUE(globalWorldModel.collision(newestPlayer(0)));   // 0.6 apart, sizes 0.3 each
  EXPECT_TRUE(globalWorldModel.collision(newestPlayer(2)));   // at the ball
  // A copy, so that moving it leaves the player in the history where it is.
  Player far = newestPlayer(2);
  far.position = Vector(30, 30);
  EXPECT_FALSE(globalWorldModel.collision(far));
  Player unknown = far;
  // The size comes from the player's type. Without a valid id the look-up is reported, and the
  // test goes on with the size of type 0.
  unknown.id = UNDEF_PLAYER;
  EXPECT_EQ(stderrOf([&] { EXPECT_FALSE(globalWorldModel.collision(unknown)); }),
            "referenced thePlayerMap with undef PlayerId\n");
}

}  // namespace
