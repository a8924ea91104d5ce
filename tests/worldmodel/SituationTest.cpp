/*
 * Pins down how Situation, the agent's picture of the field, answers queries and reacts to
 * changes. The tests build a Situation from simulation step, time and play mode, fill it through
 * setPlayer(), setBall() or setPlayMode(), then compare the answers and the bookkeeping, above all
 * changeCounter and cacheValid. Results about the nearest players come from a cache that
 * estimateStepsToBall() fills and that new players or a new ball invalidate, so several tests fill
 * it just before the call they examine. Side, half time and list limit are read from the shared
 * Configuration, which has to be set before the Situation is built or changed.
 */
#include "worldmodel/Situation.h"

#include "player/Configuration.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/PlayerTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The own player's number is 18, as the expected messages in PlayerLookUp show: opponents take 0
// to 11, team mates start at 12, so team mate 7 is 12 + 6.
PLAYER_ID const kMe = TEAMMATE_7;

// Gives each test a known Configuration. The object comes from instance() and outlives a single
// test, so SetUp() writes playingSide, myId and maxPlayerCount again after tests that altered
// them. The settings member is constructed before SetUp() runs, so the values set there come on
// top of it.
class SituationTest : public ::testing::Test {
protected:
  void SetUp() override {
    conf = Configuration::instance();
    conf->playingSide = 0;
    conf->myId = kMe;
    conf->maxPlayerCount = 22;
    types = PlayerTypes::instance();
  }

  // One confidence with time 0 and deviation 0.1 serves for all eight confidence arguments, so the
  // reliability parameter lowers trust in everything known about the player at once. OffsideLine
  // relies on this to make defenders unreliable.
  static Player player(PLAYER_ID id, Vector const& pos, double reliability = 1.0, bool goalie = false) {
    confidence c(0, 0.1, reliability);
    return Player(id, pos, Vector(0.0, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                  4000.0, 1.0, 1.0, goalie, c, c, c, c, c, c, c, c, true, true);
  }

  static Ball ballAt(Vector const& pos, Vector const& vel = Vector(0.0, 0.0)) {
    return Ball(pos, vel, confidence(0, 0.1, 1.0), confidence(0, 0.1, 1.0));
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
};

// The first two constructor arguments differ here, 5 and 0, so swapping simulation step and time
// would be noticed.
TEST_F(SituationTest, NewSituation) {
  Situation s(5, 0, PLAY_ON);
  EXPECT_EQ(s.simStep, 5);
  EXPECT_EQ(s.time, 0);
  EXPECT_EQ(s.playMode, PLAY_ON);
  EXPECT_EQ(s.initiative, 2);
  // The counter starts at 0 although the initiative has already been determined. A later explicit
  // call of calculateInitiative() does count, as the Initiative test shows.
  EXPECT_EQ(s.changeCounter, 0);
  EXPECT_TRUE(s.players.empty());
  EXPECT_FALSE(s.ball.pos.isDefined());
  EXPECT_FALSE(s.relBall.vel.isDefined());
  EXPECT_EQ(s.lastKickerId, UNDEF_PLAYER);
  EXPECT_EQ(s.theCyclesUntilBallCatchable, 0);
  EXPECT_FALSE(s.cacheValid);
  EXPECT_EQ(s.score(OWN_TEAM), 0);
  EXPECT_EQ(s.score(OPPONENT_TEAM), 0);
  EXPECT_EQ(s.selfCorrection, Vector(0.0, 0.0));
  EXPECT_EQ(s.updateTime, UniTime());
  EXPECT_FALSE(s.ballPosUpdated || s.ballVelUpdated || s.seeIntegrated || s.ballCollision);
  // -1 stands for "no change so far". Step 0 could not serve for that, since setPlayMode() stores
  // the simulation step here.
  EXPECT_EQ(s.lastPlayModeChange, -1);
  testing::internal::CaptureStderr();   // the undefined ball is reported
  // Addresses are compared, not contents: a failed query must hand out the one shared undefined
  // player instead of a copy or a temporary.
  EXPECT_EQ(&s.nearestPlayer(OWN_TEAM), &Situation::theUndefPlayer);
  testing::internal::GetCapturedStderr();
}

TEST_F(SituationTest, TheUndefPlayerCannotBeChanged) {
  // Both assertions are settled at compile time, and declval is never evaluated, so no Situation
  // is needed. The second one fixes the exact return type: a plain reference would let callers
  // alter a player without changeCounter or cacheValid noticing.
  static_assert(std::is_const<decltype(Situation::theUndefPlayer)>::value, "theUndefPlayer must stay const");
  static_assert(std::is_same<decltype(std::declval<Situation const&>().playerWithId(kMe)), Player const&>::value,
                "queries hand out const references");
  EXPECT_EQ(Situation::theUndefPlayer.id, UNDEF_PLAYER);
  EXPECT_FALSE(Situation::theUndefPlayer.pos.isDefined());
}

TEST_F(SituationTest, TeamOfAPlayerId) {
  // Walks over the whole id range including both borders: 11 is still an opponent, 12 the first of
  // our team, 23 the last, and 24, the value of UNDEF_PLAYER, belongs to no team.
  for (int id = 0; id <= 24; ++id) {
    TEAM_ID expected = id <= 11 ? OPPONENT_TEAM : (id <= 23 ? OWN_TEAM : NO_TEAM);
    EXPECT_EQ(Situation::teamOf(static_cast<PLAYER_ID>(id)), expected) << id;
  }
}

// An initiative of 0 means the ball is ours to play, 1 the opponent's and 2 nobody's. Side 0 owns
// the modes ending in _L, so KICK_OFF_L gives 0 for side 0 and 1 for side 1. Modes naming an
// offender or a scorer work the other way round: OFFSIDE_L gives the ball to side 1, and after
// GOAL_R side 0 kicks off.
TEST_F(SituationTest, Initiative) {
  struct Case {
    PLAY_MODE mode;
    int side;
    int time;
    int halfTime;
    int initiative;
  };
  // BEFORE_KICK_OFF depends on the clock. With half_time 300 a half lasts 3000 cycles, so time
  // 3000 lies in half 1 and side 1 kicks off, while time 6000 lies in half 2 and it is side 0's
  // turn again. A half_time of zero or below counts as the first half, whatever the time.
  std::vector<Case> const cases = {
      {PLAY_ON, 0, 0, 300, 2},
      {PLAY_ON, 2, 0, 300, 2},
      {BEFORE_KICK_OFF, 0, 0, 300, 0},
      {BEFORE_KICK_OFF, 0, 3000, 300, 1},
      {BEFORE_KICK_OFF, 1, 3000, 300, 0},
      {BEFORE_KICK_OFF, 0, 6000, 300, 0},
      {BEFORE_KICK_OFF, 0, 3000, 0, 0},     // no division by zero: first half
      {BEFORE_KICK_OFF, 1, 3000, -5, 1},
      {DROP_BALL, 0, 0, 300, 1},
      {DROP_BALL, 1, 0, 300, 1},
      {DROP_BALL, 2, 0, 300, 0},
      {TIME_OVER, 0, 0, 300, 1},
      {FOUL_PUSH_L, 1, 0, 300, 1},
      {UNDEF_PLAY_MODE, 2, 0, 300, 0},
      {KICK_OFF_L, 0, 0, 300, 0},
      {KICK_OFF_L, 1, 0, 300, 1},
      {KICK_OFF_R, 1, 0, 300, 0},
      {GOAL_R, 0, 0, 300, 0},
      {GOAL_L, 0, 0, 300, 1},
      {OFFSIDE_L, 1, 0, 300, 0},
      {BACK_PASS_R, 0, 0, 300, 0},
      {CATCH_FAULT_L, 1, 0, 300, 0},
      {PENALTY_MISS_R, 0, 0, 300, 0},
      {PENALTY_SCORE_L, 1, 0, 300, 0},
      {GOALIE_CATCH_BALL_R, 0, 0, 300, 1},
      {CATCH_BALL_AND_FREE_KICK_L, 0, 0, 300, 0},
      {CATCH_BALL_AND_FREE_KICK_R, 0, 0, 300, 1},
      {INDIRECT_FREE_KICK_R, 1, 0, 300, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " side " << c.side << " time " << c.time
                                    << " half_time " << c.halfTime);
    // Side and half time have to be in place before the next Situation is constructed, because the
    // constructor already derives the initiative from them.
    conf->playingSide = c.side;
    conf->half_time = c.halfTime;
    Situation s(0, c.time, c.mode);
    EXPECT_EQ(s.initiative, c.initiative);
    int const before = s.changeCounter;
    // Recalculating counts as a change even though nothing it depends on was altered in between.
    s.calculateInitiative();
    EXPECT_EQ(s.changeCounter, before + 1);
  }
}

// Checks which mode results from a transition and what else it touches. A goalie catch and a free
// kick of the same side merge into CATCH_BALL_AND_FREE_KICK in either order; with different sides
// the new mode simply replaces the old one.
TEST_F(SituationTest, SetPlayMode) {
  struct Case {
    PLAY_MODE from;
    PLAY_MODE to;
    PLAY_MODE result;
    bool halfTimeReset;
    bool ballStops;
    // Who kicked last afterwards: kept, forgotten, or our set play's taker.
    PLAYER_ID kicker;
  };
  // Leaving PLAY_ON, or entering BEFORE_KICK_OFF, forgets the last kicker. Going from our own set
  // play to PLAY_ON names its taker, here TEAMMATE_3 as the only player present. Going from one
  // stopped mode to another keeps OPPONENT_4. BEFORE_KICK_OFF resets ball and players unless it
  // follows PLAY_ON directly.
  std::vector<Case> const cases = {
      {GOALIE_CATCH_BALL_L, FREE_KICK_L, CATCH_BALL_AND_FREE_KICK_L, false, true, OPPONENT_4},
      {GOALIE_CATCH_BALL_R, FREE_KICK_R, CATCH_BALL_AND_FREE_KICK_R, false, true, OPPONENT_4},
      {CATCH_BALL_AND_FREE_KICK_L, GOALIE_CATCH_BALL_L, CATCH_BALL_AND_FREE_KICK_L, false, true, OPPONENT_4},
      {CATCH_BALL_AND_FREE_KICK_R, GOALIE_CATCH_BALL_R, CATCH_BALL_AND_FREE_KICK_R, false, true, OPPONENT_4},
      {CATCH_BALL_AND_FREE_KICK_L, GOALIE_CATCH_BALL_R, GOALIE_CATCH_BALL_R, false, true, OPPONENT_4},
      {CATCH_BALL_AND_FREE_KICK_L, PLAY_ON, PLAY_ON, false, false, TEAMMATE_3},
      {GOALIE_CATCH_BALL_L, FREE_KICK_R, FREE_KICK_R, false, true, OPPONENT_4},
      {PLAY_ON, BEFORE_KICK_OFF, BEFORE_KICK_OFF, false, true, UNDEF_PLAYER},
      {PLAY_ON, KICK_IN_L, KICK_IN_L, false, true, UNDEF_PLAYER},
      {PLAY_ON, GOALIE_CATCH_BALL_L, GOALIE_CATCH_BALL_L, false, true, UNDEF_PLAYER},
      {PLAY_ON, PLAY_ON, PLAY_ON, false, false, OPPONENT_4},
      {KICK_OFF_L, BEFORE_KICK_OFF, BEFORE_KICK_OFF, true, true, UNDEF_PLAYER},
      {BEFORE_KICK_OFF, BEFORE_KICK_OFF, BEFORE_KICK_OFF, true, true, UNDEF_PLAYER},
      {GOAL_L, BEFORE_KICK_OFF, BEFORE_KICK_OFF, true, true, UNDEF_PLAYER},
      {KICK_OFF_L, PLAY_ON, PLAY_ON, false, false, TEAMMATE_3},
      {FREE_KICK_L, CORNER_KICK_R, CORNER_KICK_R, false, true, OPPONENT_4},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
    // Step 40 and time 30 differ on purpose: the checks below expect lastPlayModeChange to hold
    // the step, but the confidences of the ball to hold the time.
    Situation s(40, 30, c.from);
    Player p = player(TEAMMATE_3, Vector(-5.0, 2.0));
    p.stamina = 100.0;
    p.vel = Vector(0.5, 0.0);
    s.setPlayer(p);
    s.setBall(ballAt(Vector(5.0, 5.0), Vector(1.0, 0.0)));
    s.lastKickerId = OPPONENT_4;
    s.theCyclesUntilBallCatchable = 3;
    // Fills the cache after the last setter, so that a cleared cacheValid further down can only
    // come from setPlayMode().
    s.estimateStepsToBall();
    int const before = s.changeCounter;

    s.setPlayMode(c.to);

    EXPECT_EQ(s.playMode, c.result);
    EXPECT_EQ(s.changeCounter, before + 2);
    // What counts is the requested mode, not the resulting one. CATCH_BALL_AND_FREE_KICK_L
    // followed by GOALIE_CATCH_BALL_L leaves playMode as it was, and still step 40 is recorded.
    EXPECT_EQ(s.lastPlayModeChange, c.to != c.from ? 40 : -1);
    Player const& after = s.playerWithId(TEAMMATE_3);
    // A reset moves the ball to the centre spot, restores full stamina (100 before), stops the
    // player and drops the remaining 3 cycles of the catch ban. Otherwise these values must
    // survive the change of mode.
    if (c.halfTimeReset) {
      EXPECT_EQ(s.ball.pos, Vector(0.0, 0.0));
      EXPECT_EQ(s.ball.posConf.time, 30);
      EXPECT_EQ(after.stamina, conf->stamina_max);
      EXPECT_EQ(after.vel, Vector(0.0, 0.0));
      EXPECT_EQ(s.theCyclesUntilBallCatchable, 0);
    } else {
      EXPECT_EQ(s.ball.pos, Vector(5.0, 5.0));
      EXPECT_EQ(after.stamina, 100.0);
      EXPECT_EQ(s.theCyclesUntilBallCatchable, 3);
    }
    // In each row that does not end in PLAY_ON the ball is known to lie still, so its velocity is
    // zero with deviation 0 and reliability 1. That invalidates estimates made for a rolling ball;
    // PLAY_ON leaves both the velocity and the cache alone.
    if (c.ballStops) {
      EXPECT_EQ(s.ball.vel, Vector(0.0, 0.0));
      EXPECT_EQ(s.ball.velConf.time, 30);
      EXPECT_EQ(s.ball.velConf.deviation, 0.0);
      EXPECT_EQ(s.ball.velConf.reliability, 1.0);
      EXPECT_FALSE(s.cacheValid);
    } else {
      EXPECT_EQ(s.ball.vel, Vector(1.0, 0.0));
      EXPECT_TRUE(s.cacheValid);
    }
    EXPECT_EQ(s.lastKickerId, c.kicker);
    // The initiative must equal that of a Situation built directly in the resulting mode. Time 30
    // is passed along because BEFORE_KICK_OFF looks at the clock.
    EXPECT_EQ(s.initiative, c.result == PLAY_ON ? 2 : Situation(0, 30, c.result).initiative);
  }
}

TEST_F(SituationTest, Score) {
  Situation s(0, 0, PLAY_ON);
  int const start = s.changeCounter;
  s.setScore(OWN_TEAM, 2);
  s.setScore(OPPONENT_TEAM, 1);
  EXPECT_EQ(s.score(OWN_TEAM), 2);
  EXPECT_EQ(s.score(OPPONENT_TEAM), 1);
  EXPECT_EQ(s.changeCounter, start + 2);

  testing::internal::CaptureStderr();
  s.setScore(NO_TEAM, 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(setScore) : Situation::setScore --> Called with wrong TeamId = 3\n");
  // A rejected team still raises the counter, from start + 2 to start + 3, while both scores stay
  // untouched.
  EXPECT_EQ(s.changeCounter, start + 3);
  EXPECT_EQ(s.score(OWN_TEAM), 2);
  EXPECT_EQ(s.score(OPPONENT_TEAM), 1);

  testing::internal::CaptureStderr();
  // Asking for both teams does not add up the goals: the result is 0 with an error message, not 2
  // + 1 = 3.
  EXPECT_EQ(s.score(BOTH_TEAMS), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(score) : Situation::score --> Called with wrong teamId --> returning 0\n");
}

// Against the opponent the line is the largest of three values: 0, the ball's x and the x of the
// second-deepest defender. With defenders at 40, 30 and 10 it lies at 30 for a ball at 20, but at
// 35 for a ball at 35. Our own line mirrors this towards negative x.
TEST_F(SituationTest, OffsideLine) {
  struct Placed {
    PLAYER_ID id;
    double x;
    double reliability;
    bool goalie;
  };
  struct Case {
    char const* name;
    TEAM_ID team;
    PLAY_MODE mode;
    std::vector<Placed> players;
    Vector ball;
    double line;
  };
  // The last defender has to be skipped and the third must not matter, hence three of them; with
  // only two, taking the second-deepest and taking the nearest to midfield would give the same
  // result.
  std::vector<Placed> const three = {{OPPONENT_2, 40, 1, false}, {OPPONENT_3, 30, 1, false}, {OPPONENT_4, 10, 1, false}};
  // Team mates have reliability 0 here and count all the same; the reliability limit concerns
  // opponents.
  std::vector<Placed> const mates = {{TEAMMATE_2, -40, 0, false}, {TEAMMATE_3, -30, 0, false}, {TEAMMATE_4, -10, 0, false}};
  // An opponent at reliability 0.5 is ignored and one at 0.6 counts, so 40, 38 and 30 yield 30
  // instead of 38. The goalie counts even at 0. With fewer than two defenders only the ball and
  // the halfway line remain. Kick-ins disregard ball and defenders: the line moves out to 52.5,
  // where PLAY_ON would give 30.
  std::vector<Case> const cases = {
      {"ball beyond the second defender", OPPONENT_TEAM, PLAY_ON, three, Vector(35, 0), 35},
      {"second defender", OPPONENT_TEAM, PLAY_ON, three, Vector(20, 0), 30},
      {"nobody in the positive half", OPPONENT_TEAM, PLAY_ON, {{OPPONENT_2, -5, 1, false}}, Vector(20, 0), 20},
      {"ball in the own half", OPPONENT_TEAM, PLAY_ON, {{OPPONENT_2, -5, 1, false}}, Vector(-3, 0), 0},
      {"undefined ball", OPPONENT_TEAM, PLAY_ON, {{OPPONENT_2, 5, 1, false}}, Vector(), 0},
      {"unreliable opponent ignored", OPPONENT_TEAM, PLAY_ON,
       {{OPPONENT_2, 40, 1, false}, {OPPONENT_3, 38, 0.5, false}, {OPPONENT_4, 30, 0.6, false}}, Vector(0, 0), 30},
      {"goalie counts unreliable", OPPONENT_TEAM, PLAY_ON,
       {{OPPONENT_1, 45, 0.0, true}, {OPPONENT_3, 30, 1, false}}, Vector(0, 0), 30},
      {"team mates are no defenders", OPPONENT_TEAM, PLAY_ON,
       {{TEAMMATE_2, 50, 1, false}, {UNKNOWN_TEAMMATE, 45, 1, false}, {UNKNOWN_OPPONENT, 20, 1, false}}, Vector(0, 0), 0},
      {"unknown opponent counts", OPPONENT_TEAM, PLAY_ON,
       {{UNKNOWN_OPPONENT, 20, 1, false}, {OPPONENT_5, 25, 1, false}}, Vector(0, 0), 20},
      {"own line, ball beyond", OWN_TEAM, PLAY_ON, mates, Vector(-35, 0), -35},
      {"own line", OWN_TEAM, PLAY_ON, mates, Vector(-20, 0), -30},
      {"opponents are no own defenders", OWN_TEAM, PLAY_ON, {{OPPONENT_2, -40, 1, false}}, Vector(0, 0), 0},
      {"kick-in left", OPPONENT_TEAM, KICK_IN_L, three, Vector(20, 0), 52.5},
      {"kick-in right", OWN_TEAM, KICK_IN_R, mates, Vector(-20, 0), -52.5},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Situation s(0, 0, c.mode);
    for (Placed const& p : c.players) s.setPlayer(player(p.id, Vector(p.x, 3.0), p.reliability, p.goalie));
    // Written straight into the field, since only the position matters for the line and one row
    // needs it undefined.
    s.ball.pos = c.ball;
    EXPECT_DOUBLE_EQ(s.offsideLineX(c.team), c.line);
  }

  Situation s(0, 0, PLAY_ON);
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.offsideLineX(BOTH_TEAMS), 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(offsideLineX) : Situation::offSideLineX --> wrong teamId = 2 --> returning 0.0!!!\n");
}

// Looks players up by id, by role and as the own player. Comparing addresses proves that myself()
// returns the list entry itself and that failures return the shared undefined player.
TEST_F(SituationTest, PlayerLookUp) {
  Situation s(0, 0, PLAY_ON);
  s.setPlayer(player(OPPONENT_1, Vector(50, 0), 1.0, true));
  s.setPlayer(player(kMe, Vector(1, 1)));
  s.setPlayer(player(TEAMMATE_1, Vector(-50, 0), 1.0, true));

  EXPECT_EQ(s.playerWithId(kMe).pos, Vector(1, 1));
  EXPECT_EQ(&s.myself(), &s.playerWithId(kMe));
  EXPECT_EQ(s.goalie(OWN_TEAM).id, TEAMMATE_1);
  EXPECT_EQ(s.goalie(OPPONENT_TEAM).id, OPPONENT_1);
  EXPECT_EQ(&s.goalie(BOTH_TEAMS), &Situation::theUndefPlayer);
  EXPECT_EQ(&s.goalie(NO_TEAM), &Situation::theUndefPlayer);

  struct Missing {
    PLAYER_ID id;
    std::string text;
  };
  // The message carries the raw id and its readable form: opponent 6 has id 5 and team mate 11 has
  // id 22. UNDEF_PLAYER, 24, comes out as "teammate 0", which is expected text and not a real
  // player.
  std::vector<Missing> const missing = {
      {OPPONENT_6, " Situation::playerWithId --> No player with id = 5 in situation! ( opponent 6 )    myId = 18"},
      {TEAMMATE_11, " Situation::playerWithId --> No player with id = 22 in situation! ( teammate 11 )    myId = 18"},
      {UNDEF_PLAYER, " Situation::playerWithId --> No player with id = 24 in situation! ( teammate 0 )    myId = 18"},
  };
  for (Missing const& m : missing) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(&s.playerWithId(m.id), &Situation::theUndefPlayer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "EE: player(0) function(playerWithId) : " + m.text + "\n");
  }

  Situation empty(0, 0, PLAY_ON);
  testing::internal::CaptureStderr();
  EXPECT_EQ(&empty.myself(), &Situation::theUndefPlayer);
  // Searches for the part with id 18 to show that myself() looks for the configured myId and fails
  // like any other lookup.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No player with id = 18 in situation! ( teammate 7 )"),
            std::string::npos);
}

TEST_F(SituationTest, SetPlayerOverwritesOrAppends) {
  // A limit of 4 lets a few steps reach the full list. It does not cap the size: an id without an
  // entry is still appended, so the list ends with 6 players.
  conf->maxPlayerCount = 4;
  Situation s(0, 0, PLAY_ON);
  s.setBall(ballAt(Vector(0, 0)));
  struct Step {
    PLAYER_ID id;
    double x;
    int size;
    int counterStep;
  };
  // Known ids overwrite their entry; unknown ones are appended until the list is full,
  // then they overwrite the first entry of their id, or are appended when there is none.
  std::vector<Step> const steps = {
      {OPPONENT_3, 1, 1, 2},        {OPPONENT_3, 2, 1, 1},       {UNKNOWN_OPPONENT, 3, 2, 2},
      {UNKNOWN_OPPONENT, 4, 3, 2},  {TEAMMATE_2, 5, 4, 2},       {UNKNOWN_OPPONENT, 6, 4, 1},
      {UNKNOWN_TEAMMATE, 7, 5, 2},  {TEAMMATE_2, 8, 5, 1},       {TEAMMATE_5, 9, 6, 2},
  };
  for (Step const& st : steps) {
    SCOPED_TRACE(testing::Message() << "id " << st.id << " x " << st.x);
    // Refilled in each step, and before the counter is read, so that neither an older invalidation
    // nor the estimate itself distorts the checks on setPlayer().
    s.estimateStepsToBall();
    int const before = s.changeCounter;
    s.setPlayer(player(st.id, Vector(st.x, 0)));
    EXPECT_EQ(static_cast<int>(s.players.size()), st.size);
    EXPECT_EQ(s.changeCounter, before + st.counterStep);
    EXPECT_FALSE(s.cacheValid);
    // A lookup returns the first entry with the id. After x = 4 is appended it therefore still
    // finds 3, and from x = 6 on it finds 6.
    EXPECT_EQ(s.playerWithId(st.id).pos.x, st.id == UNKNOWN_OPPONENT ? (st.x == 6 ? 6 : 3) : st.x);
  }
  // The two unknown opponents: the first was overwritten by x = 6, the second kept x = 4.
  std::vector<double> unknownX;
  for (Player const& p : s.players)
    if (p.id == UNKNOWN_OPPONENT) unknownX.push_back(p.pos.x);
  EXPECT_EQ(unknownX, (std::vector<double>{6, 4}));
}

TEST_F(SituationTest, SetBallComputesTheRelativeBall) {
  Situation s(0, 0, PLAY_ON);
  int before = s.changeCounter;
  s.setBall(ballAt(Vector(3, 4), Vector(1, 0)));   // without the own player relBall stays
  EXPECT_EQ(s.changeCounter, before + 2);
  EXPECT_FALSE(s.relBall.pos.isDefined());
  EXPECT_EQ(s.ball.pos, Vector(3, 4));

  Player me = player(kMe, Vector(1, 1));
  me.bodyDir = 90.0;
  me.vel = Vector(0.2, 0.1);
  s.setPlayer(me);
  s.estimateStepsToBall();
  before = s.changeCounter;
  // Position and velocity get different confidences, so the checks on relBall would reveal them
  // being swapped or merged.
  Ball b(Vector(1, 3), Vector(0.5, 0.5), confidence(4, 0.2, 0.6), confidence(5, 0.3, 0.7));
  s.setBall(b);
  EXPECT_EQ(s.changeCounter, before + 2);
  EXPECT_FALSE(s.cacheValid);
  // 2 m straight ahead of a body facing +y.
  EXPECT_NEAR(s.relBall.pos.x, 2.0, 1e-9);
  // The offset from player to ball is (1, 3) - (1, 1) = (0, 2); turned back by the body direction
  // of 90 degrees it becomes (2, 0).
  EXPECT_NEAR(s.relBall.pos.y, 0.0, 1e-9);
  // The velocity is only a difference in field axes, (0.5, 0.5) - (0.2, 0.1) = (0.3, 0.4). Turned
  // into the body frame like the position, it would be (0.4, -0.3).
  EXPECT_NEAR(s.relBall.vel.x, 0.3, 1e-12);
  EXPECT_NEAR(s.relBall.vel.y, 0.4, 1e-12);
  EXPECT_EQ(s.relBall.posConf.time, 4);
  EXPECT_EQ(s.relBall.velConf.reliability, 0.7);

  // An undefined own body direction leaves the relative position undefined.
  me.bodyDir = UNDEF_DOUBLE;
  s.setPlayer(me);
  // Setting the same ball again makes relBall follow the changed player; the position defined by
  // the previous call has to disappear.
  s.setBall(b);
  EXPECT_FALSE(s.relBall.pos.isDefined());
}

// A situation with a rolling ball and players of both teams; its cache is filled.
std::unique_ptr<Situation> situationWithCache() {
  auto s = std::make_unique<Situation>(10, 10, PLAY_ON);
  confidence sure(10, 0.0, 1.0);
  auto add = [&](PLAYER_ID id, double x, double y) {
    s->setPlayer(Player(id, Vector(x, y), Vector(0, 0), 0, 0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL,
                        VIEW_HIGH, 8000, 1, 1, false, sure, sure, sure, sure, sure, sure, sure, sure, true, true));
  };
  // The order of insertion differs from the order of distance, and the teams are mixed, so picking
  // the first entry would not pass for finding the nearest player.
  add(OPPONENT_9, 30, 0);
  add(TEAMMATE_3, 5, 2);
  add(OPPONENT_2, 8, -1);
  add(kMe, 15, 0);
  add(TEAMMATE_9, -20, 0);
  s->setBall(Ball(Vector(0, 0), Vector(1.0, 0.0), sure, sure));
  // Must stay last, because setPlayer() and setBall() both clear cacheValid.
  s->estimateStepsToBall();
  return s;
}

TEST_F(SituationTest, CopyKeepsItsCacheInItsOwnList) {
  std::unique_ptr<Situation> source = situationWithCache();
  ASSERT_TRUE(source->cacheValid);
  // Ids are stored rather than references, since references into the source's list would dangle
  // once the source is destroyed.
  PLAYER_ID const nearestMate = source->nearestPlayer(OWN_TEAM).id;
  PLAYER_ID const secondMate = source->secondNearestPlayer(OWN_TEAM).id;
  PLAYER_ID const nearestOpp = source->nearestPlayer(OPPONENT_TEAM).id;
  PLAYER_ID const resting = source->nearestOpponentRestingBall().id;
  // Without a real result here the comparisons below could succeed with undefined players on both
  // sides.
  ASSERT_NE(nearestMate, UNDEF_PLAYER);
  ASSERT_NE(nearestOpp, UNDEF_PLAYER);

  Situation copy(*source);
  // Starts with another mode and no players, so the assignment has to replace existing content,
  // which copy construction does not cover.
  Situation assigned(0, 0, BEFORE_KICK_OFF);
  assigned = *source;
  source.reset();   // reading the copies' cache now must not touch the freed list

  for (Situation* s : {&copy, &assigned}) {
    ASSERT_TRUE(s->cacheValid);
    Player const& mate = s->nearestPlayer(OWN_TEAM);
    EXPECT_EQ(mate.id, nearestMate);
    EXPECT_EQ(&mate, &s->playerWithId(nearestMate));   // an element of the copy's own list
    EXPECT_EQ(s->secondNearestPlayer(OWN_TEAM).id, secondMate);
    EXPECT_EQ(&s->nearestPlayer(OPPONENT_TEAM), &s->playerWithId(nearestOpp));
    EXPECT_EQ(s->nearestOpponentRestingBall().id, resting);
    // The queries above answered from the copied cache and did not invalidate it.
    EXPECT_TRUE(s->cacheValid);
  }
}

TEST_F(SituationTest, ChangingACopyLeavesTheSourceAlone) {
  std::unique_ptr<Situation> source = situationWithCache();
  Situation copy(*source);
  // Queries return const references, so a change takes a copy of the player, an edit and a
  // setPlayer() call.
  Player moved = copy.playerWithId(TEAMMATE_3);
  moved.pos = Vector(40, 30);
  copy.setPlayer(moved);
  copy.setBall(Ball(Vector(9, 9), Vector(0, 0), confidence(), confidence()));
  EXPECT_EQ(source->playerWithId(TEAMMATE_3).pos, Vector(5, 2));
  EXPECT_EQ(source->ball.pos, Vector(0, 0));
  // Both setters cleared the copy's cache; the source must keep its own flag as well as its own
  // players and ball.
  EXPECT_TRUE(source->cacheValid);
  EXPECT_EQ(copy.playerWithId(TEAMMATE_3).pos, Vector(40, 30));
}

}  // namespace
