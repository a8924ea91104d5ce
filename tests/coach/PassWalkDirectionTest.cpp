// The pass detectors and the run and dribble detectors of the coach's statistics.
#include "StatisticsScene.h"

#include "coach/Globals.h"
#include "coach/PassDirection.h"
#include "coach/PlayerTypes.h"
#include "coach/SituationClassificationLocal.h"
#include "coach/WalkDirection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Scene rows take plain numbers, the detectors take the enumeration, hence the cast.
PLAYER_ID const THREE = static_cast<PLAYER_ID>(3);

// One cycle of a scene: where the ball is and who stands where.
struct SceneCycle {
  Vector ball;
  std::vector<SceneRow> rows;
};

// Feeds the detector with scenes cycle by cycle. What it remembers of earlier cycles lies in
// static memory, partly its own and partly that of the situation classification, so the result of
// a cycle depends on those before it, even across two calls of play. Cases that must not influence
// each other need resetStatisticsMemory between them.
class CoachPassDirectionTest : public CoachStatisticsTest {
protected:
  // Both maps are keyed by opponent id. The flag beside the end sector means that the pass failed;
  // it is also true when no pass ended, so it says something only together with a real sector.
  struct CycleResult {
    std::map<int, int> start;
    std::map<int, std::pair<int, bool>> end;
  };

  // As the statistics call them: per opponent in list order, the start, then the end.
  CycleResult cycle(SceneCycle const& sceneCycle) {
    Situation const situation = scene(sceneCycle.ball, sceneCycle.rows);
    CycleResult result;
    for (Player const& player : situation.players) {
      // Own players have ids above the last opponent. They influence the result through the
      // situation but are not asked about.
      if (player.id > LAST_OPPONENT) continue;
      result.start[player.id] = pass.getPassStartSectorOpponent(situation, player.id);
      result.end[player.id] = pass.getPassEndSector(situation, player.id);
    }
    return result;
  }

  // All cycles; the result of the last one, stdout of all in `out`.
  CycleResult play(std::vector<SceneCycle> const& cycles, std::string& out) {
    CycleResult last;
    // The detectors print their findings, so the output is collected around the whole sequence.
    // 'out' is replaced on each call, not extended.
    out = stdoutOf([&] {
      for (SceneCycle const& sceneCycle : cycles) last = cycle(sceneCycle);
    });
    return last;
  }

  // Stays the same object over all cases of a loop; clearing the static memory is enough to start
  // afresh.
  PassDirection pass;
};

// Opponent 3 has the ball at (-5, 0), own player 14 far away.
SceneCycle const THREE_AT_BALL = {Vector(-5, 0.5), {{3, Vector(-5, 0)}, {5, Vector(20, 0)}, {14, Vector(0.5, 0)}}};
// The ball runs free at (5, 0).
SceneCycle const BALL_FREE = {Vector(5, 0), {{3, Vector(-5, 0)}, {5, Vector(20, 0)}, {14, Vector(0.5, 0)}}};
// Own player 14 has the ball at (0, 0).
SceneCycle const OWN_AT_BALL = {Vector(0, 0), {{3, Vector(-5, 0)}, {5, Vector(20, 0)}, {14, Vector(0.5, 0)}}};

TEST_F(CoachPassDirectionTest, APassStartsWhileTheBallIsFreeAfterTheOpponent) {
  struct Case {
    char const* what;
    std::vector<SceneCycle> cycles;
    int start;
  };
  // The opponent stands 0.5 m from the ball, which counts as having it, and the own player is 3 m
  // away.
  SceneCycle const threeAtBall = {Vector(10, 0), {{3, Vector(10.5, 0)}, {14, Vector(13, 0)}}};
  // In the first case the opponent goes from 0.5 m to 5 m away while the own player stays at 3 m,
  // so a pass starts in 77, the sector of the ball at (10, 0). The others each break one
  // condition: an own player is or was last at the ball, the opponent is still within its kickable
  // area plus 0.5, or it never had the ball.
  for (Case const& c : std::vector<Case>{
           {"ball free, own player 3 m away", {threeAtBall, {Vector(10, 0), {{3, Vector(15, 0)}, {14, Vector(13, 0)}}}},
            77},
           {"own player 0.4 m away",
            {threeAtBall, {Vector(10, 0), {{3, Vector(15, 0)}, {14, Vector(10.4, 0)}}}},
            NO_SECTOR},
           {"own player at the ball after the opponent",
            {threeAtBall,
             {Vector(10, 0), {{3, Vector(15, 0)}, {14, Vector(10.5, 0)}}},
             {Vector(10, 0), {{3, Vector(15, 0)}, {14, Vector(13, 0)}}}},
            NO_SECTOR},
           {"the opponent still at the ball", {threeAtBall, threeAtBall}, NO_SECTOR},
           {"within its kickable area plus 0.5",
            {threeAtBall, {Vector(10, 0), {{3, Vector(11.5, 0)}, {14, Vector(13, 0)}}}},
            NO_SECTOR},
           {"nobody ever at the ball", {{Vector(10, 0), {{3, Vector(15, 0)}, {14, Vector(13, 0)}}}}, NO_SECTOR},
       }) {
    // Without this the possession of the previous case would still count, and "nobody ever at the
    // ball" could see a start.
    resetStatisticsMemory();
    std::string out;
    EXPECT_EQ(play(c.cycles, out).start[3], c.start) << c.what;
    EXPECT_EQ(out, "") << c.what;
  }
}

TEST_F(CoachPassDirectionTest, APassEndsWhenTheBallIsReceived) {
  SceneCycle const fiveAtBall = {Vector(20, 0), {{3, Vector(-5, 0)}, {5, Vector(20.5, 0)}, {14, Vector(30, 0)}}};
  SceneCycle const ownReceives = {Vector(10, 0), {{3, Vector(-5, 0)}, {5, Vector(20, 0)}, {14, Vector(10.5, 0)}}};
  // The opponent is 1.5 m and the own player 1.4 m from the ball: both are near enough to count,
  // and the result is a failed pass with a message of its own.
  SceneCycle const bothNear = {Vector(10, 0), {{3, Vector(-5, 0)}, {5, Vector(11.5, 0)}, {14, Vector(8.6, 0)}}};
  // The passer itself reaches the ball it had kicked, so there is no receiver.
  SceneCycle const threeAgain = {Vector(5, 0), {{3, Vector(5.5, 0)}, {5, Vector(20, 0)}, {14, Vector(30, 0)}}};
  struct Case {
    char const* what;
    std::vector<SceneCycle> cycles;
    std::string out;
    std::pair<int, bool> end;
  };
  // The sector is where the ball is received: 78 at (20, 0) and 77 at (10, 0). An interception
  // ends the pass only if an own player had been at the ball earlier, which is why those cases
  // begin with OWN_AT_BALL; without that cycle the same reception gives no sector and no output.
  for (Case const& c : std::vector<Case>{
           {"to a team mate", {THREE_AT_BALL, BALL_FREE, fiveAtBall}, "erfolgreicher Pass\n", {78, false}},
           {"intercepted", {OWN_AT_BALL, THREE_AT_BALL, BALL_FREE, ownReceives}, "Fehlpass\n", {77, true}},
           {"intercepted, no own player was ever at the ball", {THREE_AT_BALL, BALL_FREE, ownReceives}, "",
            {NO_SECTOR, true}},
           {"both teams at the ball",
            {OWN_AT_BALL, THREE_AT_BALL, BALL_FREE, BALL_FREE, bothNear},
            "Opp und Our sehr nah beim Ball\n",
            {77, true}},
           {"kicked ahead and reached again", {THREE_AT_BALL, BALL_FREE, threeAgain}, "", {NO_SECTOR, true}},
       }) {
    resetStatisticsMemory();
    std::string out;
    // Only the passer's result of the last cycle is compared; the cycles before it build up the
    // memory.
    EXPECT_EQ(play(c.cycles, out).end[3], c.end) << c.what;
    EXPECT_EQ(out, c.out) << c.what;
  }
}

TEST_F(CoachPassDirectionTest, EndFlagsAfterThePassesEnd) {
  std::string out;
  // A successful pass leaves the ball elsewhere and the pass not failed.
  play({THREE_AT_BALL, BALL_FREE, {Vector(20, 0), {{3, Vector(-5, 0)}, {5, Vector(20.5, 0)}}}}, out);
  EXPECT_TRUE(PassDirection::memory().ballElsewhere[3]);
  EXPECT_FALSE(PassDirection::memory().kickSeen[3]);
  EXPECT_FALSE(PassDirection::memory().lastPassFailed[3]);
  // The flags belong to the passer. Slot 5 received the ball but ended no pass of its own, so it
  // keeps true, the value that goes with "no pass ended".
  EXPECT_TRUE(PassDirection::memory().lastPassFailed[5]);
  EXPECT_FALSE(PassDirection::memory().ourTeamHadBallLast);

  // Without an earlier own possession an interception ends nothing and clears both flags.
  resetStatisticsMemory();
  play({THREE_AT_BALL, BALL_FREE, {Vector(10, 0), {{3, Vector(-5, 0)}, {14, Vector(10.5, 0)}}}}, out);
  EXPECT_FALSE(PassDirection::memory().ballElsewhere[3]);
  EXPECT_FALSE(PassDirection::memory().kickSeen[3]);
  EXPECT_TRUE(PassDirection::memory().ourTeamHadBallLast);
  // The opponents' pass flag of slot 3 was used up by nobody: still pending.
  EXPECT_TRUE(SituationClassificationLocal::memory().passPendingOpponent[3]);
}

TEST_F(CoachPassDirectionTest, AKickAheadEndsNoPassAndUsesUpTheReceivedFlag) {
  SceneCycle const threeAgain = {Vector(5, 0), {{3, Vector(5.5, 0)}, {5, Vector(20, 0)}, {14, Vector(30, 0)}}};
  SceneCycle const fiveAtBall = {Vector(20, 0), {{3, Vector(-5, 0)}, {5, Vector(20.5, 0)}, {14, Vector(30, 0)}}};
  std::string out;
  EXPECT_EQ(play({THREE_AT_BALL, BALL_FREE, threeAgain}, out).end[3], std::make_pair(NO_SECTOR, true));
  EXPECT_EQ(out, "");
  // Reaching the ball again uses up the pending flag, whereas an interception without earlier own
  // possession leaves it set.
  EXPECT_FALSE(SituationClassificationLocal::memory().passPendingOpponent[3]);
  // The kick stays noted while ballElsewhere is false. This is the state from which the next pass
  // has to be recognised.
  EXPECT_TRUE(PassDirection::memory().kickSeen[3]);
  EXPECT_FALSE(PassDirection::memory().ballElsewhere[3]);
  // The pass that follows is seen as usual.
  EXPECT_EQ(play({BALL_FREE, fiveAtBall}, out).end[3], std::make_pair(78, false));
  EXPECT_EQ(out, "erfolgreicher Pass\n");
}

class CoachWalkDirectionTest : public CoachStatisticsTest {
protected:
  WalkDirection walk;
};

// In the same scene a runner has either a start or an end sector, never both: the speed decides
// which.
TEST_F(CoachWalkDirectionTest, RunsStartAtRunningSpeedAndEndBelowIt) {
  struct Case {
    Vector velocity;
    int start;
    int end;
  };
  // The length of the velocity counts, not its components: (0.15, 0.15) is about 0.21 and runs,
  // exactly 0.2 runs too, (0.1, 0.1) is about 0.14 and does not. A default Vector() gives the
  // result of a runner, unlike the zero vector, so the two must not be exchanged.
  for (Case const& c : std::vector<Case>{
           {Vector(0.15, 0.15), 45, NO_WALK_SECTOR},
           {Vector(0.2, 0), 45, NO_WALK_SECTOR},
           {Vector(0.1, 0.1), NO_WALK_SECTOR, 45},
           {Vector(0, 0), NO_WALK_SECTOR, 45},
           {Vector(), 45, NO_WALK_SECTOR},
       }) {
    // The ball is far away at (30, 0), so that it cannot end the run and the speed alone decides.
    Situation const situation = scene(Vector(30, 0), {{3, Vector(-7.5, -14.875), c.velocity}});
    EXPECT_EQ(walk.getStartSectorOfWalking(situation, THREE, false), c.start) << c.velocity;
    EXPECT_EQ(walk.getEndSectorOfWalking(situation, THREE, false), c.end) << c.velocity;
  }
  // A runner that reaches the ball ends its run.
  Situation const atBall = scene(Vector(-7, -14.875), {{3, Vector(-7.5, -14.875), Vector(0.5, 0)}});
  // The speed of 0.5 would let the run go on; it ends because the ball is 0.5 m away.
  EXPECT_EQ(walk.getEndSectorOfWalking(atBall, THREE, false), 45);
}

TEST_F(CoachWalkDirectionTest, DribblesStartAtTheBallAndEndHalfAMetreBeyond) {
  // The distances below are measured from the kickable area in the table, so the cases keep their
  // meaning if that value changes.
  double const kickable = globalPlayerTypes.kickableArea[0];
  struct Case {
    double beyond;
    int start;
    int end;
  };
  // The gap between the two limits keeps a dribble from breaking off when the ball rolls slightly
  // ahead: at 0.3 m beyond the kickable area none starts and none ends, at 0.6 m it has ended. The
  // value -0.01 tests the edge without depending on rounding.
  for (Case const& c : std::vector<Case>{
           {-0.5, 45, NO_WALK_SECTOR},
           {-0.01, 45, NO_WALK_SECTOR},
           {0.3, NO_WALK_SECTOR, NO_WALK_SECTOR},
           {0.6, NO_WALK_SECTOR, 45},
       }) {
    Situation const situation =
        scene(Vector(-7.5 + kickable + c.beyond, -14.875), {{3, Vector(-7.5, -14.875), Vector(0.5, 0)}});
    EXPECT_EQ(walk.getStartSectorOfWalking(situation, THREE, true), c.start) << c.beyond;
    EXPECT_EQ(walk.getEndSectorOfWalking(situation, THREE, true), c.end) << c.beyond;
  }
  // Another opponent later in the list at the ball is the dribbler.
  Situation const other =
      scene(Vector(-7, -14.875), {{3, Vector(-7.5, -14.875)}, {4, Vector(-6.5, -14.875)}});
  // Both opponents are 0.5 m from the ball, so distance does not separate them. The later one in
  // the list gets the ball, and 3 is told that its dribble has ended.
  EXPECT_EQ(walk.getStartSectorOfWalking(other, THREE, true), NO_WALK_SECTOR);
  EXPECT_EQ(walk.getEndSectorOfWalking(other, THREE, true), 45);
}

TEST_F(CoachWalkDirectionTest, AnAbsentOpponentHasNoSector) {
  Situation const situation = scene(Vector(0, 0), {{4, Vector(1, 1)}});
  // Assigned inside the lambda, because stderrOf returns the printed text and not the sector.
  int start = 0;
  EXPECT_EQ(stderrOf([&] { start = walk.getStartSectorOfWalking(situation, THREE, false); }),
            "Situation::playerWithId --> No player with id = 3 in situation!\n");
  // A missing player is answered with NO_SECTOR, not with the NO_WALK_SECTOR that a player without
  // a run gets.
  EXPECT_EQ(start, NO_SECTOR);
}

}  // namespace
