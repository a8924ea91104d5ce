// Play situations of the ball, the player at the ball, last kickers and
// received passes of the coach's statistics.
#include "StatisticsScene.h"

#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/SituationClassificationGlobal.h"
#include "coach/SituationClassificationLocal.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Runs the two classifiers on hand-built scenes. The global one maps the ball's x to a play
// situation; the local one finds the player at the ball, the last kicker, received passes and the
// nearest distances. Last kickers and pending passes live in a memory reached through the class,
// with separate entries per team and slot, so results depend on the calls made before. In each
// cycle lastKickId is asked first and its answer is handed to passReceived.
class CoachSituationClassificationTest : public CoachStatisticsTest {
protected:
  SituationClassificationGlobal global;
  SituationClassificationLocal local;
};

TEST_F(CoachSituationClassificationTest, PlaySituationFollowsTheBallsX) {
  // The rows sit on both sides of each limit: below -36 is GOAL_SUPPORT, -36 up to but not
  // including 0 OFFENSIVE, 0 to 36 inclusive DEFENSIVE, above that PENALTY_AREA_SUPPORT. A default
  // Vector is not the origin and lands in the last zone; NaN compares false with every limit and
  // comes out as DEFENSIVE.
  struct Case {
    Vector ball;
    PLAY_SITUATION expected;
  };
  for (Case const& c : std::vector<Case>{
           {Vector(-36.0, 0), OFFENSIVE},
           {Vector(-0.01, 5), OFFENSIVE},
           {Vector(-36.01, 0), GOAL_SUPPORT},
           {Vector(0.0, 0), DEFENSIVE},
           {Vector(36.0, 0), DEFENSIVE},
           {Vector(36.01, 0), PENALTY_AREA_SUPPORT},
           {Vector(), PENALTY_AREA_SUPPORT},
           {Vector(std::numeric_limits<double>::quiet_NaN(), 0), DEFENSIVE},
       }) {
    EXPECT_EQ(global.getPlaySituation(scene(c.ball, {})), c.expected) << c.ball;
  }
}

TEST_F(CoachSituationClassificationTest, TheLastQualifyingPlayerOfASideIsAtTheBall) {
  // The ball is put at x = kickable, so a player at the origin is exactly at the limit, which
  // still counts.
  double const kickable = globalPlayerTypes.kickableArea[0];
  EXPECT_DOUBLE_EQ(kickable, 1.085);
  struct Case {
    char const* what;
    std::vector<SceneRow> rows;
    // Added to the kickable area. With 0.2 the reach is 1.285, which takes in opponent 3 at 1.185
    // and own player 14 at 1.235.
    double margin;
    int opponent;
    int our;
  };
  // In the second row opponent 3 is about 0.585 from the ball and opponent 5 about 0.65. Both
  // qualify and 5 wins, so the choice goes by order and not by distance.
  for (Case const& c : std::vector<Case>{
           {"exactly at the kickable area", {{3, Vector(0, 0)}}, 0.0, 3, UNDEF_PLAYER},
           {"two opponents: the later one", {{3, Vector(0.5, 0)}, {5, Vector(1.5, 0.5)}, {14, Vector(9, 9)}}, 0.0, 5,
            UNDEF_PLAYER},
           {"beyond the kickable area", {{3, Vector(-0.1, 0)}, {14, Vector(0.2, 0.3)}}, 0.0, UNDEF_PLAYER, 14},
           {"within the margin", {{3, Vector(-0.1, 0)}, {14, Vector(-0.15, 0)}}, 0.2, 3, 14},
           {"an undefined position never", {{3, Vector()}, {15, Vector()}}, 1000.0, UNDEF_PLAYER, UNDEF_PLAYER},
           {"nobody", {}, 0.0, UNDEF_PLAYER, UNDEF_PLAYER},
       }) {
    Situation const situation = scene(Vector(kickable, 0), c.rows);
    EXPECT_EQ(local.dribbleIdOpponent(situation, c.margin), c.opponent) << c.what;
    EXPECT_EQ(local.dribbleIdOur(situation, c.margin), c.our) << c.what;
  }
}

TEST_F(CoachSituationClassificationTest, TheKickableAreaIsThatOfThePlayersAssumedType) {
  globalPlayerTypes.kickable_margin[4] = 1.2;
  // Needed after changing the margin; the kickable area is a stored value derived from it and
  // would otherwise keep its old size.
  globalPlayerTypes.calculateDependentParameters(4);
  globalPlayerTypes.setTypeOfPlayer(3, 4, true);  // opponent 3: slot 14
  Situation const situation = scene(Vector(0, 0), {{3, Vector(1.5, 0)}, {13, Vector(1.5, 0)}});
  // Both players are 1.5 from the ball. That is inside the enlarged area of type 4 but outside the
  // 1.085 of type 0, so only the opponent is found.
  EXPECT_EQ(local.dribbleIdOpponent(situation, 0.0), 3);
  EXPECT_EQ(local.dribbleIdOur(situation, 0.0), UNDEF_PLAYER);
}

TEST_F(CoachSituationClassificationTest, PlayersWithoutNumberUseTypeZeroAndAreReported) {
  Situation const situation = scene(Vector(0, 0), {{11, Vector(1, 0)}, {23, Vector(5, 0)}});
  PLAYER_ID opponent = UNDEF_PLAYER;
  // The line appears once per call, since each call looks only at its own team: 11 here, 23 below.
  EXPECT_EQ(stderrOf([&] { opponent = local.dribbleIdOpponent(situation, 0.0); }),
            "referenced thePlayerMap with undef PlayerId\n");
  EXPECT_EQ(opponent, 11);
  EXPECT_EQ(stderrOf([&] { opponent = local.dribbleIdOur(situation, 0.0); }),
            "referenced thePlayerMap with undef PlayerId\n");
  // The variable is reused for the own team. Player 23 is 5 away and not at the ball, yet the type
  // lookup was still reported.
  EXPECT_EQ(opponent, UNDEF_PLAYER);
}

TEST_F(CoachSituationClassificationTest, LastKickerAndPassReceivedFollowTheBall) {
  // The slot chooses the memory entry and is no player of the scene; nobody with id 3 takes part.
  PLAYER_ID const slot = static_cast<PLAYER_ID>(3);
  struct Cycle {
    std::vector<SceneRow> rows;
    // Undefined while someone is at the ball; the name appears once the ball is free.
    int lastKicker;
    // True in the cycle in which a kicker was known before and the ball is now at a player again.
    // At the start nothing is pending, so the first contact is no received pass.
    bool received;
  };
  std::vector<Cycle> const cycles = {
      {{{2, Vector(0.5, 0)}, {6, Vector(20, 0)}}, UNDEF_PLAYER, false},  // A at the ball
      {{{2, Vector(5, 0)}, {6, Vector(20, 0)}}, 2, false},               // free
      {{{2, Vector(5, 0)}, {6, Vector(0.5, 0)}}, UNDEF_PLAYER, true},    // B at the ball
      {{{2, Vector(5, 0)}, {6, Vector(8, 0)}}, 6, false},                // free again
      {{{2, Vector(5, 0)}, {6, Vector(8, 0)}}, 6, false},
  };
  for (std::size_t i = 0; i < cycles.size(); ++i) {
    Situation const situation = scene(Vector(0, 0), cycles[i].rows);
    PLAYER_ID const kicker = local.lastKickIdOpponent(situation, 0.0, slot);
    // Asking again in the same cycle gives the same answer.
    EXPECT_EQ(local.lastKickIdOpponent(situation, 0.0, slot), kicker) << "cycle " << i;
    EXPECT_EQ(kicker, cycles[i].lastKicker) << "cycle " << i;
    // Called once per cycle, because the call itself changes the pending pass.
    EXPECT_EQ(local.passReceivedOpponent(kicker, slot), cycles[i].received) << "cycle " << i;
    // The own team's memory and the other slots are apart.
    EXPECT_EQ(local.lastKickIdOur(situation, 0.0, slot), UNDEF_PLAYER) << "cycle " << i;
  }
  EXPECT_EQ(SituationClassificationLocal::memory().lastKickOpponent.id[slot], 6);
  // Slot 4 was never asked about, so nothing may be stored there.
  EXPECT_FALSE(SituationClassificationLocal::memory().lastKickOpponent.stored[4]);
  EXPECT_FALSE(SituationClassificationLocal::memory().passPendingOur[slot]);
}

TEST_F(CoachSituationClassificationTest, TheOwnTeamHasItsOwnLastKickerAndPassMemory) {
  PLAYER_ID const slot = static_cast<PLAYER_ID>(0);
  Situation const atBall = scene(Vector(0, 0), {{15, Vector(0.3, 0)}, {1, Vector(0.2, 0)}});
  Situation const free = scene(Vector(0, 0), {{15, Vector(3, 0)}, {1, Vector(4, 0)}});
  EXPECT_EQ(local.lastKickIdOur(atBall, 0.0, slot), UNDEF_PLAYER);
  EXPECT_EQ(local.lastKickIdOur(free, 0.0, slot), 15);
  // Naming a kicker only marks a pass as pending. The next call without a kicker collects it, and
  // a further one finds nothing left.
  EXPECT_FALSE(local.passReceivedOur(static_cast<PLAYER_ID>(15), slot));
  EXPECT_TRUE(local.passReceivedOur(UNDEF_PLAYER, slot));
  EXPECT_FALSE(local.passReceivedOur(UNDEF_PLAYER, slot));
  EXPECT_FALSE(local.passReceivedOpponent(UNDEF_PLAYER, slot));
}

TEST_F(CoachSituationClassificationTest, NearestDistancesStartAt1000) {
  // Opponent 3 is 5 away, and own players 14 and 16 are 2 and 1 away. Player 15 has no position
  // and is left out.
  Situation const situation =
      scene(Vector(0, 0), {{3, Vector(3, 4)}, {14, Vector(0, 2)}, {15, Vector()}, {16, Vector(-1, 0)}});
  EXPECT_DOUBLE_EQ(local.nearestPlayerOurDistToBall(situation), 1.0);
  EXPECT_DOUBLE_EQ(local.nearestPlayerOpponentDistToBall(situation), 5.0);
  // At 2000 the own player is farther than the starting value, so 1000 is returned just as for a
  // team with nobody on the field.
  Situation const ownOnly = scene(Vector(0, 0), {{14, Vector(0, 2000)}, {15, Vector()}});
  EXPECT_EQ(local.nearestPlayerOpponentDistToBall(ownOnly), 1000.0);
  EXPECT_EQ(local.nearestPlayerOurDistToBall(ownOnly), 1000.0);
  EXPECT_EQ(local.dribbleIdOpponent(ownOnly, 0.5), UNDEF_PLAYER);
}

}  // namespace
