// Opponent ids and play situations outside the statistics' tables: every public
// operation leaves the memories alone and gives its neutral answer.
#include "StatisticsScene.h"

#include "coach/PassDirection.h"
#include "coach/PlayerStatistics.h"
#include "coach/Sectors.h"
#include "coach/SituationClassificationGlobal.h"
#include "coach/SituationClassificationLocal.h"
#include "coach/WalkDirection.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One id below the range, one just past the 24 player ids and one far away. 11 is different: it is
// a real id for an opponent without a known number, but the statistics have no row for it.
std::vector<PLAYER_ID> const FOREIGN_IDS = {static_cast<PLAYER_ID>(-1), static_cast<PLAYER_ID>(11),
                                            static_cast<PLAYER_ID>(24), static_cast<PLAYER_ID>(1000)};
// The values on either side of the four play situations, which are numbered from 0.
std::vector<PLAY_SITUATION> const FOREIGN_SITUATIONS = {static_cast<PLAY_SITUATION>(4),
                                                        static_cast<PLAY_SITUATION>(-1)};

// A short game: a pass from 3 to 5, runs and a dribble, a corner kick and a
// kick-in; opponent 11 (number unknown) and own player 14 take part.
std::vector<Situation> game() {
  // In the first scene the ball is 0.5 from opponent 3, in the second it is free, and in the third
  // it is 0.5 from opponent 5, which completes the pass. Opponent 5 then stays 0.5 behind the ball
  // as it moves from -37 to -20. The corner kick interrupts this, 5 has the ball again, and a
  // kick-in ends the game.
  return {
      scene(Vector(-7, -14.875), {{3, Vector(-7.5, -14.875)}, {5, Vector(-37.5, -10), Vector(0.5, 0)},
                                  {11, Vector(0, 20)}, {14, Vector(20, 0)}}),
      scene(Vector(-6, -14), {{3, Vector(-2, -14.875), Vector(0.6, 0)}, {5, Vector(-37, -10), Vector(0.5, 0)},
                              {11, Vector(0, 20)}, {14, Vector(20, 0)}}),
      scene(Vector(-37, -10.625), {{3, Vector(3, -14.875), Vector(0.6, 0)}, {5, Vector(-37.5, -10.625)},
                                   {11, Vector(0, 20)}, {14, Vector(20, 0)}}),
      scene(Vector(-30, -10.625), {{3, Vector(13, -14.875)}, {5, Vector(-30.5, -10.625), Vector(0.6, 0)},
                                   {11, Vector(0, 20)}, {14, Vector(20, 0)}}),
      scene(Vector(-20, -10.625), {{3, Vector(13, -14.875)}, {5, Vector(-20.5, -10.625), Vector(0.6, 0)},
                                   {11, Vector(0, 20)}, {14, Vector(20, 0)}}),
      scene(Vector(52, 33), {{3, Vector(13, -14.875)}, {5, Vector(-20.5, -10.625), Vector(0.6, 0)},
                             {11, Vector(0, 20)}, {14, Vector(20, 0)}},
            CORNER_KICK_L),
      scene(Vector(-10, -10.625), {{3, Vector(13, -14.875)}, {5, Vector(-10.5, -10.625), Vector(0.6, 0)},
                                   {11, Vector(0, 20)}, {14, Vector(20, 0)}}),
      scene(Vector(-10, -34), {{3, Vector(13, -14.875)}, {5, Vector(-10.5, -20.625)}, {11, Vector(0, 20)},
                               {14, Vector(20, 0)}},
            KICK_IN_R),
  };
}

// Plays one short game through the statistics twice, once plainly and once with calls using
// foreign ids and play situations mixed into every cycle. Results, stdout and stderr of both runs
// must be equal. This can reveal a stray write because the counters and sequences are reached
// through the classes and not through single objects: a change made by one member here would show
// in what statistics returns later.
class CoachStatisticsIdMendTest : public CoachStatisticsTest {
protected:
  // Every public operation with every foreign id and play situation; all must
  // give their neutral answers.
  void callWithForeignValues(Situation const& situation, PLAY_SITUATION zone) {
    for (PLAYER_ID id : FOREIGN_IDS) {
      EXPECT_TRUE(sectors.getSectorFrequencyTotal(situation, id).empty());
      EXPECT_TRUE(sectors.getSectorFrequency(situation, id, zone, true).empty());
      // Covers all eight standard situations, each with the corner, goal kick and catch functions,
      // including combinations that do not belong together.
      for (int parameter = 0; parameter <= 7; ++parameter) {
        auto const kind = static_cast<STANDARD_SITUATION_PARAMETER>(parameter);
        EXPECT_TRUE(sectors.getSectorFrequencyCorner(situation, id, kind, true).empty());
        EXPECT_TRUE(sectors.getSectorFrequencyGoalKick(situation, id, kind, true).empty());
        EXPECT_TRUE(sectors.getSectorFrequencyFreeKickAfterCatch(situation, id, kind, true).empty());
      }
      EXPECT_EQ(local.lastKickIdOur(situation, 0.5, id), UNDEF_PLAYER);
      EXPECT_EQ(local.lastKickIdOpponent(situation, 0.5, id), UNDEF_PLAYER);
      // Asked with a kicker and then with UNDEF_PLAYER. For a valid slot the first call marks a
      // pass as pending and the second reports it received; a foreign id must yield false both
      // times.
      EXPECT_FALSE(local.passReceivedOur(static_cast<PLAYER_ID>(14), id));
      EXPECT_FALSE(local.passReceivedOur(UNDEF_PLAYER, id));
      EXPECT_FALSE(local.passReceivedOpponent(static_cast<PLAYER_ID>(3), id));
      EXPECT_FALSE(local.passReceivedOpponent(UNDEF_PLAYER, id));
      EXPECT_EQ(pass.getPassStartSectorOpponent(situation, id), NO_SECTOR);
      // The neutral answer is a pair, and its second part is true even though no sector was found.
      EXPECT_EQ(pass.getPassEndSector(situation, id), std::make_pair(NO_SECTOR, true));
      for (bool dribbling : {false, true}) {
        EXPECT_EQ(walk.getStartSectorOfWalking(situation, id, dribbling), NO_WALK_SECTOR);
        EXPECT_EQ(walk.getEndSectorOfWalking(situation, id, dribbling), NO_WALK_SECTOR);
      }
      // Goes to 6, one beyond the six statistics that play() asks for.
      for (int parameter = 0; parameter <= 6; ++parameter) {
        EXPECT_TRUE(statistics
                        .getPlayerStatistics(situation, id, zone,
                                             static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(parameter))
                        .empty());
      }
    }
    // The reverse case: a valid opponent with a foreign play situation. The tables are indexed by
    // both values, so a valid id alone is not enough.
    for (PLAY_SITUATION foreign : FOREIGN_SITUATIONS) {
      EXPECT_TRUE(sectors.getSectorFrequency(situation, static_cast<PLAYER_ID>(3), foreign, true).empty());
      for (int parameter = 0; parameter <= 6; ++parameter) {
        EXPECT_TRUE(statistics
                        .getPlayerStatistics(situation, static_cast<PLAYER_ID>(3), foreign,
                                             static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(parameter))
                        .empty());
      }
    }
  }

  // The game as the team statistics play it: per cycle and opponent all six
  // statistics; with `foreign`, every cycle first meets the foreign values.
  std::vector<StatisticResult> play(bool foreign, std::string& out, std::string& errors) {
    // Filled by cycle, then opponent, then statistic: 8 scenes, 2 opponents and 6 statistics give
    // 96 entries. The fixed order lets two runs be compared as whole vectors.
    std::vector<StatisticResult> results;
    // The captures are nested, stdout inside stderr, so one pass through the game fills both
    // output parameters.
    errors = stderrOf([&] {
      out = stdoutOf([&] {
        for (Situation const& situation : game()) {
          // Worked out once per scene and passed to all calls of that cycle, so both opponents are
          // counted under the same play situation.
          PLAY_SITUATION const zone = SituationClassificationGlobal().getPlaySituation(situation);
          // Comes before the regular calls, so a memory changed by a foreign value can already
          // distort the results of the same cycle.
          if (foreign) callWithForeignValues(situation, zone);
          for (PLAYER_ID id : {static_cast<PLAYER_ID>(3), static_cast<PLAYER_ID>(5)}) {
            for (int parameter = 0; parameter <= 5; ++parameter) {
              // The calls build on memories of earlier calls, so neither the scenes nor the
              // statistics within a cycle may be reordered in only one of the runs.
              results.push_back(statistics.getPlayerStatistics(
                  situation, id, zone, static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(parameter)));
            }
          }
        }
      });
    });
    return results;
  }

  // Called directly only with foreign values; the regular results all come from statistics.
  Sectors sectors;
  SituationClassificationLocal local;
  PassDirection pass;
  WalkDirection walk;
  PlayerStatistics statistics;
};

TEST_F(CoachStatisticsIdMendTest, ForeignIdsAndPlaySituationsChangeNoMemory) {
  std::string plainOut;
  std::string plainErrors;
  std::vector<StatisticResult> const plain = play(false, plainOut, plainErrors);
  // Without this the second run would continue on the counts of the first, and the results would
  // differ for that reason alone.
  resetStatisticsMemory();
  std::string out;
  std::string errors;
  std::vector<StatisticResult> const withForeign = play(true, out, errors);

  // Compares every result of every cycle and not only the final state, so a disturbance that evens
  // out later is found as well.
  EXPECT_EQ(withForeign, plain);
  EXPECT_EQ(out, plainOut);  // no line of their own either
  EXPECT_EQ(errors, plainErrors);
  // The game itself was seen: a pass, counted cycles and sequences.
  EXPECT_NE(plainOut.find("erfolgreicher Pass\n"), std::string::npos);
  // These checks read the memory left by the second run. They make sure that the equality above is
  // not just that of two runs in which nothing was counted.
  EXPECT_EQ(PlayerStatistics::memory().passCount[3], 1);
  // The table holds 11 opponents per play situation in one row of entries, so opponent 5 in
  // situation s is at 11 * s + 5. An id of 11 would fall on opponent 0 of the next situation.
  EXPECT_FALSE(PlayerStatistics::memory().walkSequences[11 * OFFENSIVE + 5].empty());
  EXPECT_FALSE(PlayerStatistics::memory().dribbleSequences[5].empty());
  // Comes from the sixth scene, a left corner kick with the ball at y = 33.
  EXPECT_GT(Sectors::counters().corner[CORNER_LEFT_WITH_POSITIVE_Y_BALL].cycles[3], 0);
}

}  // namespace
