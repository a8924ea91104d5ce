/*
 * Checks how improveConsistency repairs a Situation: the ball is pulled back onto the field,
 * stopped or put on a set-piece spot, and players get missing teams, numbers, positions or
 * velocities. Each test builds a full field, disturbs it, sends it through run, which changes it
 * in place, and then looks at the changed situation and often at the text on stderr. The outcome
 * also depends on the shared Configuration object, on the afterBodyInfo flag and, for goal kicks,
 * on the situations already in the model's history.
 */
#include "FormationTestSupport.h"

#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A world model with the shipped formation, the own player number 7 on the left side
// and a full field of players; the settings it changes are put back afterwards.
class Consistency : public testing::Test {
protected:
  // The configuration is one shared object, so the own number and side are set again before each
  // test. The number printed in error lines as player(7) does not follow myId: a later test sets
  // myId to TEAMMATE_2 and still expects player(7).
  void SetUp() override {
    Math::instance();
    conf = Configuration::instance();
    conf->myId = TEAMMATE_7;
    conf->playingSide = 0;
    useTestPlayerNumber();
    model.setFormationPtr(&shippedFormation());
  }

  static Player player(PLAYER_ID id, Vector const& pos) {
    Player p;
    p.id = id;
    p.pos = pos;
    p.vel = Vector(0, 0);
    p.bodyDir = 0.0;
    p.faceDir = 0.0;
    // The arguments are time, deviation and reliability. Time 99 is one cycle before the default
    // cycle 100, and the reliability 0.9 counts as sure where the catch test's 0.6 does not.
    p.posConf = confidence(99, 0.5, 0.9);
    p.bodyDirConf = confidence(99, 0.0, 0.9);
    p.stamina = 4000.0;
    p.effort = 1.0;
    p.recovery = 1.0;
    return p;
  }

  // Teammates 12..22 spread over the own half, opponents 0..10 over the other.
  static Situation fullSituation(PLAY_MODE mode, int cycle = 100) {
    // TEAMMATE_7 is n = 6 and so stands at (-22, 4). The rows end at (-10, 20) and (50, 15), so
    // nobody starts outside the field's half size of 52.5 by 34.
    Situation s(cycle, cycle, mode);
    for (int n = 0; n < 11; ++n) {
      s.players.push_back(player(PLAYER_ID(12 + n), Vector(-40.0 + 3 * n, -20.0 + 4 * n)));
      s.players.push_back(player(PLAYER_ID(n), Vector(20.0 + 3 * n, -25.0 + 4 * n)));
    }
    s.ball = Ball(Vector(0, 0), Vector(0, 0), confidence(cycle, 0.1, 0.9), confidence(cycle, 0.1, 0.9));
    return s;
  }

  // The reference points into s.players, so writing through it changes the situation later given
  // to run. ADD_FAILURE is used because gtest's fatal macros cannot return from a non-void
  // function. The first player is handed back only to let the test go on, which needs a list that
  // is not empty.
  static Player& playerIn(Situation& s, PLAYER_ID id) {
    for (Player& p : s.players)
      if (p.id == id) return p;
    ADD_FAILURE() << "no player " << id;
    return s.players.front();
  }

  // An empty result means that nothing was reported. gtest allows one stderr capture at a time, so
  // this must not be called inside another one.
  std::string run(Situation& s, bool afterBodyInfo) {
    testing::internal::CaptureStderr();
    model.improveConsistency(s, afterBodyInfo);
    return testing::internal::GetCapturedStderr();
  }

  // Declared before the model, so it is constructed before it and destroyed after it.
  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  WorldModel model;
};

TEST_F(Consistency, BallOutsideGoesBackAlongTheRayFromTheOwnPlayer) {
  Situation s = fullSituation(PLAY_ON);
  playerIn(s, TEAMMATE_7).pos = Vector(40, 0);
  s.ball.pos = Vector(60, 10);
  EXPECT_EQ(run(s, false), "");
  // From (40, 0) towards (60, 10) the line rises 0.5 per metre, so it meets the border x = 52.5 at
  // y = 12.5 * 0.5 = 6.25.
  EXPECT_NEAR(s.ball.pos.x, 52.5, 1e-3);
  EXPECT_NEAR(s.ball.pos.y, 6.25, 1e-3);

  // The own player outside as well: the ray starts at the centre.
  playerIn(s, TEAMMATE_7).pos = Vector(0, 40);
  s.ball.pos = Vector(-70, 0);
  EXPECT_EQ(run(s, false), "");
  EXPECT_NEAR(s.ball.pos.x, -52.5, 1e-3);
  EXPECT_NEAR(s.ball.pos.y, 0.0, 1e-3);

  // A default Vector has undefined coordinates, so there is no ray to follow and the ball is
  // reported instead. rfind from position 0 tests for a prefix, because the rest of the line is
  // left open.
  s.ball.pos = Vector();
  std::string const err = run(s, false);
  EXPECT_EQ(err.rfind("EE: player(7) function(improveConsistency) : BallPos out of field cartesian: (UNDEF_DOUBLE", 0),
            0u)
      << err;
}

TEST_F(Consistency, BallFasterThanTheServerAllowsIsStopped) {
  conf->ball_decay = 0.94;
  conf->ball_speed_max = 3.0;
  conf->ball_rand = 0.05;
  Situation s = fullSituation(PLAY_ON);
  s.ball.vel = Vector(7, 0);
  std::string const err = run(s, false);
  // This gives 0.94 * 3.0 * 1.0707, about 3.02. The ball is stopped beyond twice that, about 6.04,
  // and 7 is over it.
  double const maxVel = 0.94 * 3.0 * (1.0 + std::sqrt(2.0) * 0.05);
  EXPECT_EQ(err.rfind("EE: player(7) function(improveConsistency) : BallVel(", 0), 0u) << err;
  EXPECT_NE(err.find(") > 2.0 * maxVel("), std::string::npos) << err;
  EXPECT_NE(err.find(")  --> set vel to 0\n"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  EXPECT_EQ(s.ball.vel, Vector(0, 0));
  EXPECT_EQ(s.ball.velConf.time, 100);
  EXPECT_NEAR(s.ball.velConf.deviation, maxVel, 1e-12);
  EXPECT_EQ(s.ball.velConf.reliability, 0.0);

  // Each component is 5.9 in size, under 6.04, while the length is about 8.34. The velocity must
  // stay, so the limit is not one on the length.
  s.ball.vel = Vector(-5.9, 5.9);  // below twice the limit
  EXPECT_EQ(run(s, false), "");
  EXPECT_EQ(s.ball.vel, Vector(-5.9, 5.9));
}

TEST_F(Consistency, GoalKickPutsTheBallOnItsSpotOnce) {
  // The history is filled oldest first. Cycle 98 is still play on and 99 is the first goal kick,
  // so at cycle 100 the kick counts as new and the ball is placed. From y = -3 it goes to the spot
  // at y = -9.16, on the same side of the field.
  model.history.push_back(fullSituation(PLAY_ON, 98));
  model.history.push_back(fullSituation(GOAL_KICK_L, 99));
  Situation s = fullSituation(GOAL_KICK_L);
  s.ball.pos = Vector(-40, -3);
  EXPECT_EQ(run(s, true), "");
  EXPECT_EQ(s.ball.pos, Vector(-47, -9.16));
  EXPECT_EQ(s.ball.posConf.reliability, 1.0);

  // The next cycle of the same goal kick leaves the ball where the model has it.
  model.history.push_back(s);
  // The two newest entries of the history, 99 and 100, are now both goal kicks, so the kick no
  // longer counts as new.
  Situation next = fullSituation(GOAL_KICK_L, 101);
  next.ball.pos = Vector(-44, -6);
  EXPECT_EQ(run(next, true), "");
  EXPECT_EQ(next.ball.pos, Vector(-44, -6));
}

TEST_F(Consistency, CornerKickSpotsAndStoppedBallAfterAModeChange) {
  Situation s = fullSituation(CORNER_KICK_L);
  s.ball.pos = Vector(50, 30);
  s.ball.vel = Vector(1, 1);
  // Equal to the situation's cycle, so the mode has only just changed and the ball must lie still.
  // The second situation leaves this field alone and checks the spot only.
  s.lastPlayModeChange = 100;
  run(s, true);
  EXPECT_EQ(s.ball.pos, Vector(51.5, 33));
  EXPECT_EQ(s.ball.vel, Vector(0, 0));

  // The same play mode seen by a team on the other side: the expected corner is the first one with
  // both signs turned.
  conf->playingSide = 1;
  Situation r = fullSituation(CORNER_KICK_L);
  r.ball.pos = Vector(-50, -30);
  run(r, true);
  EXPECT_EQ(r.ball.pos, Vector(-51.5, -33));
}

TEST_F(Consistency, UndefinedPlayerJoinsTheIncompleteTeam) {
  Situation s = fullSituation(PLAY_ON);
  // The own team is full with 11, so the undefined player can only be the missing opponent. Its
  // team becomes certain but its number does not: it turns into UNKNOWN_OPPONENT, not OPPONENT_4.
  // The 10 in the message is the count before it joined.
  s.players.remove_if([](Player const& p) { return p.id == OPPONENT_4; });
  s.players.push_back(player(UNDEF_PLAYER, Vector(10, 10)));
  std::string const err = run(s, false);
  EXPECT_NE(err.find("Zu viele/wenig Opponents in der Situation!\nopponents = 10  undef Opponents = 0"),
            std::string::npos)
      << err;
  Player const& joined = playerIn(s, UNKNOWN_OPPONENT);
  EXPECT_EQ(joined.pos, Vector(10, 10));
  EXPECT_EQ(joined.teamConf.reliability, 1.0);
}

TEST_F(Consistency, TheOneUnnumberedTeammateGetsTheFreeNumber) {
  // The own player becomes number 2, because number 7 is about to lose its id.
  conf->myId = TEAMMATE_2;
  Situation s = fullSituation(PLAY_ON);
  playerIn(s, TEAMMATE_7).id = UNKNOWN_TEAMMATE;
  EXPECT_EQ(run(s, false), "");
  // This is the position of n = 6, which shows that the very player who lost the number got it
  // back.
  EXPECT_EQ(s.playerWithId(TEAMMATE_7).pos, Vector(-40.0 + 3 * 6, -20.0 + 4 * 6));
  EXPECT_EQ(s.playerWithId(TEAMMATE_7).numberConf.reliability, 1.0);

  // A team mate beyond the team's size abandons the player rules.
  conf->numberOfOwnPlayers = 10;
  // Ten teammates are left, but TEAMMATE_11 has the zero-based index 10, and with 10 own players
  // the last valid index is 9.
  Situation t = fullSituation(KICK_OFF_L);
  t.players.remove_if([](Player const& p) { return p.id == TEAMMATE_4; });
  playerIn(t, TEAMMATE_7).id = UNKNOWN_TEAMMATE;
  Situation::PlayerList const before = t.players;
  std::string const err = run(t, false);
  EXPECT_NE(err.find("EE: player(7) function(improveConsistency) : index = 10  numberOfOwnPlayers = 10\n"),
            std::string::npos)
      << err;
  // The sizes must agree before both lists are walked together, or b could run past its end.
  ASSERT_EQ(t.players.size(), before.size());
  auto b = before.begin();
  for (auto a = t.players.begin(); a != t.players.end(); ++a, ++b) {
    EXPECT_EQ(a->id, b->id);
    EXPECT_EQ(a->pos, b->pos);  // no kick-off positions either
  }
  EXPECT_EQ(t.ball.pos, Vector(0, 0));
}

TEST_F(Consistency, TheFreeNumberIsOneOfTheNumbersOnTheField) {
  // Team mates 1, 3, 4, 5 and 8 have left the field.
  conf->myId = TEAMMATE_2;
  // Six own players and 11 opponents make 17. The lowest number without a player is 1, but it is
  // not on the field; of the six listed numbers only 9 is unused.
  conf->numberOfOwnPlayers = 6;
  conf->maxPlayerCount = 17;
  conf->ownNumbersOnField = {2, 6, 7, 9, 10, 11};
  Situation s = fullSituation(PLAY_ON);
  s.players.remove_if([](Player const& p) {
    return p.id == TEAMMATE_1 || p.id == TEAMMATE_3 || p.id == TEAMMATE_4 || p.id == TEAMMATE_5 || p.id == TEAMMATE_8;
  });
  playerIn(s, TEAMMATE_9).id = UNKNOWN_TEAMMATE;
  EXPECT_EQ(run(s, false), "");
  EXPECT_EQ(s.playerWithId(TEAMMATE_9).pos, Vector(-40.0 + 3 * 8, -20.0 + 4 * 8));
  EXPECT_EQ(s.playerWithId(TEAMMATE_9).numberConf.reliability, 1.0);
}

TEST_F(Consistency, KickOffPutsTeammatesOnTheirPositions) {
  Formation const& formation = shippedFormation();
  Situation s = fullSituation(KICK_OFF_L);
  // The initiative decides which of the formation's two kick-off tables applies, 0 for ours and 1
  // for theirs, so it is asserted before any position is compared.
  ASSERT_EQ(s.initiative, 0);
  Vector const mine = playerIn(s, TEAMMATE_7).pos;
  EXPECT_EQ(run(s, true), "");
  for (int n = 1; n <= 11; ++n) {
    PLAYER_ID const id = PLAYER_ID(n + 11);
    Player const& p = s.playerWithId(id);
    // The own player is the exception and keeps its position.
    if (id == TEAMMATE_7) {
      EXPECT_EQ(p.pos, mine);
      continue;
    }
    EXPECT_EQ(p.pos, formation.getKickOffPositionOurInitiative(id)) << n;
    EXPECT_EQ(p.goalie, n == 1) << n;
    EXPECT_EQ(p.posConf.reliability, 1.0);
  }

  Situation t = fullSituation(KICK_OFF_R);
  ASSERT_EQ(t.initiative, 1);
  run(t, true);
  EXPECT_EQ(t.playerWithId(TEAMMATE_10).pos, formation.getKickOffPositionTheirInitiative(TEAMMATE_10));
}

TEST_F(Consistency, BeforeKickOffEveryoneRests) {
  Situation s = fullSituation(BEFORE_KICK_OFF);
  s.ball.pos = Vector(3, 4);
  // One opponent and the own player are moving, so the check shows that neither is exempt from
  // resting.
  playerIn(s, OPPONENT_2).vel = Vector(1, 0);
  playerIn(s, TEAMMATE_7).vel = Vector(0, 1);
  run(s, true);
  EXPECT_EQ(s.ball.pos, Vector(0, 0));
  for (Player const& p : s.players) EXPECT_EQ(p.vel, Vector(0, 0)) << p.id;
}

TEST_F(Consistency, CatchFreeKickMovesOnlyUnsureTeammates) {
  Formation const& formation = shippedFormation();
  Situation s = fullSituation(CATCH_BALL_AND_FREE_KICK_L);
  ASSERT_EQ(s.initiative, 0);
  Player& unsure = playerIn(s, TEAMMATE_3);
  // Reliability 0.6 gets the player moved, while TEAMMATE_4 with 0.9 stays where it is.
  unsure.posConf = confidence(99, 0.5, 0.6);
  // Copied, because run overwrites the position from which the added deviation is measured.
  Vector const from = unsure.pos;
  Vector const sure = playerIn(s, TEAMMATE_4).pos;
  run(s, true);
  Vector const target = formation.getGoalKickAfterCatchPositionsOurInitiative(TEAMMATE_3);
  Player const& moved = playerIn(s, TEAMMATE_3);
  EXPECT_EQ(moved.pos, target);
  EXPECT_NEAR(moved.posConf.deviation, 0.5 + (target - from).length(), 1e-9);
  EXPECT_EQ(moved.posConf.reliability, 1.0);
  EXPECT_EQ(playerIn(s, TEAMMATE_4).pos, sure);
}

TEST_F(Consistency, OpponentRunningFromTheBallIsAdvanced) {
  conf->player_decay = 0.4;
  Situation s = fullSituation(PLAY_ON);
  Player& runner = playerIn(s, OPPONENT_4);
  runner.pos = Vector(5, 0);  // 5 m from the ball, facing away from it
  runner.vel = Vector(0.2, 0);
  runner.bodyDir = 0.0;
  runner.bodyDirConf = confidence(99, 0.0, 0.8);
  // The expected move is built by hand: the runner is set back half a metre towards the ball,
  // given a speed of 0.5 away from it and simulated for one cycle with a full dash.
  Player expected = runner;
  expected.vel = Vector(0.5, 0);
  expected.pos = Vector(4.5, 0);
  expected.dash(100.0);
  expected.simulate(1);

  // Copied before run changes s, so both calls start from the same situation and differ only in
  // afterBodyInfo.
  Situation afterSee = s;
  EXPECT_EQ(run(afterSee, false), "");
  EXPECT_EQ(afterSee.playerWithId(OPPONENT_4).pos, Vector(5, 0));

  EXPECT_EQ(run(s, true), "");
  Player const& moved = s.playerWithId(OPPONENT_4);
  EXPECT_NEAR(moved.pos.x, expected.pos.x, 1e-9);
  EXPECT_NEAR(moved.pos.y, expected.pos.y, 1e-9);
  EXPECT_NEAR(moved.vel.x, expected.vel.x, 1e-9);
  EXPECT_GT(moved.pos.x, 5.0);

  // Each row differs in one value from the case that is advanced above, so each shows one
  // condition that is needed on its own.
  struct {
    char const* label;
    Vector pos;
    double bodyDir;
    double reliability;
    double decay;
  } const untouched[] = {
      {"facing the ball", Vector(5, 0), 180.0, 0.8, 0.4},
      {"body direction unsure", Vector(5, 0), 0.0, 0.6, 0.4},
      {"too far", Vector(11, 0), 0.0, 0.8, 0.4},
      {"no decay", Vector(5, 0), 0.0, 0.8, 0.0},
  };
  for (auto const& c : untouched) {
    // Set for each row, because the configuration outlives the situation built below.
    conf->player_decay = c.decay;
    Situation u = fullSituation(PLAY_ON);
    Player& p = playerIn(u, OPPONENT_4);
    p.pos = c.pos;
    p.vel = Vector(0.2, 0);
    p.bodyDir = c.bodyDir;
    p.bodyDirConf = confidence(99, 0.0, c.reliability);
    run(u, true);
    EXPECT_EQ(u.playerWithId(OPPONENT_4).pos, c.pos) << c.label;
    EXPECT_EQ(u.playerWithId(OPPONENT_4).vel, Vector(0.2, 0)) << c.label;
  }
}

}  // namespace
