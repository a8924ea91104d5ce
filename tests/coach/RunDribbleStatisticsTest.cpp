// Runs without the ball and dribbles of the coach's statistics: the sector
// sequences, their tracking and closing, and their evaluation.
#include "StatisticsScene.h"

#include "coach/PlayerStatistics.h"
#include "coach/Sectors.h"
#include "coach/SituationClassificationGlobal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PLAYER_ID const THREE = static_cast<PLAYER_ID>(3);
Vector const RUNNING(1, 0);
Vector const STOPPED(0, 0);

class CoachRunDribbleTest : public CoachStatisticsTest {
protected:
  Vector centre(int sector) const { return Sectors().getSectorCentre(sector); }

  // Opponent 3 in the centre of the sector, the ball far away.
  StatisticResult walkCycle(int sector, Vector const& velocity, PLAY_MODE mode = PLAY_ON,
                            PLAY_SITUATION zone = OFFENSIVE) {
    return statistics.getPlayerStatistics(scene(Vector(30, 30), {{3, centre(sector), velocity}}, mode), THREE, zone,
                                          WALK);
  }

  // Opponent 3 in the centre of the sector, the ball `ballOffset` ahead of it;
  // the play situation is that of the ball.
  StatisticResult dribbleCycle(int sector, double ballOffset = 0.5, PLAY_MODE mode = PLAY_ON) {
    Situation const situation =
        scene(centre(sector) + Vector(ballOffset, 0), {{3, centre(sector), Vector(0.5, 0)}}, mode);
    return statistics.getPlayerStatistics(situation, THREE, SituationClassificationGlobal().getPlaySituation(situation),
                                          DRIBBLE);
  }

  static std::vector<int> const& runs(PLAY_SITUATION zone = OFFENSIVE) {
    return PlayerStatistics::memory().walkSequences[11 * zone + THREE];
  }
  static std::vector<int> const& dribbles() { return PlayerStatistics::memory().dribbleSequences[THREE]; }

  PlayerStatistics statistics;
};

TEST_F(CoachRunDribbleTest, SequencesAreEvaluatedIntoStartsAndDirections) {
  struct Case {
    std::vector<int> sequence;
    StatisticPairs starts;
    StatisticPairs directions;
    StatisticPairs withEndSectors;
  };
  for (Case const& c : std::vector<Case>{
           {{45, 46, 47, 0}, {{45, 1}}, {{45, 10}, {200, 200}, {45, 10}, {46, 10}},
            {{45, 47}, {200, 200}, {45, 10}, {46, 10}}},
           // Two run ends with only zeros between: the next element continues the last run.
           {{45, 46, 0, 0, 0, 50, 51, 0},
            {{45, 1}, {50, 1}},
            {{45, 10}, {45, 18}, {200, 200}, {45, 10}, {46, 10}, {50, 18}},
            {{45, 46}, {45, 51}, {200, 200}, {45, 10}, {46, 10}, {50, 18}}},
           {{45, 50, 51, 0}, {{45, 1}}, {{45, 18}, {200, 200}, {45, 10}, {50, 18}},
            {{45, 51}, {200, 200}, {45, 10}, {50, 18}}},
           {{}, {}, {}, {}},
           {{0, 0, 0}, {}, {}, {}},
           // A run without its 0 is no run; its steps count.
           {{45}, {}, {}, {}},
           {{45, 46}, {{45, 1}}, {{200, 200}, {45, 10}}, {{200, 200}, {45, 10}}},
           // Every element equal to the run's last one gives a pair.
           {{45, 46, 47, 46, 0}, {{45, 1}}, {{45, 10}, {45, 10}, {200, 200}, {45, 10}, {46, 10}, {47, 1}},
            {{45, 46}, {45, 46}, {200, 200}, {45, 10}, {46, 10}, {47, 1}}},
           // A step into the same sector is no step pair, the separator stays.
           {{45, 45, 0}, {}, {{200, 200}}, {{200, 200}}},
           // Outside the grid: no centre, so interval 0.
           {{45, NO_SECTOR, 46, 0}, {{45, 1}}, {{45, 10}, {200, 200}, {45, 0}},
            {{45, 46}, {200, 200}, {45, 0}}},
           {{45, NO_SECTOR, 0}, {}, {{45, 0}, {200, 200}, {45, 0}}, {{45, NO_SECTOR}, {200, 200}, {45, 0}}},
           // Steps ordered by the sector left, in the order found.
           {{60, 50, 0, 40, 50, 0}, {{40, 1}, {60, 1}}, {{40, 14}, {60, 5}, {200, 200}, {40, 14}, {60, 5}},
            {{40, 50}, {60, 50}, {200, 200}, {40, 14}, {60, 5}}},
       }) {
    EXPECT_EQ(statistics.getFrequencyOfWalkStartSectors(Situation(), c.sequence, false), c.starts)
        << testing::PrintToString(c.sequence);
    std::string const errors = stderrOf([&] {
      EXPECT_EQ(statistics.getWalkStartSectorsWithAngles(Situation(), c.sequence, false), c.directions)
          << testing::PrintToString(c.sequence);
      EXPECT_EQ(statistics.getWalkStartSectorsWithAngles(Situation(), c.sequence, true), c.withEndSectors)
          << testing::PrintToString(c.sequence);
    });
    EXPECT_EQ(errors, "") << testing::PrintToString(c.sequence);
  }
}

TEST_F(CoachRunDribbleTest, RunsAreTrackedFromStartToEnd) {
  struct Case {
    char const* what;
    std::vector<std::pair<int, Vector>> cycles;
    std::vector<int> sequence;
  };
  for (Case const& c : std::vector<Case>{
           {"through three sectors", {{45, RUNNING}, {46, RUNNING}, {47, RUNNING}, {47, STOPPED}}, {45, 46, 47, 0}},
           {"ends in the sector entered last", {{45, RUNNING}, {46, RUNNING}, {46, STOPPED}}, {45, 46, 0}},
           {"ends in a new sector", {{45, RUNNING}, {46, RUNNING}, {47, STOPPED}}, {45, 46, 47, 0}},
           {"back to its start", {{45, RUNNING}, {46, RUNNING}, {45, RUNNING}, {45, STOPPED}}, {45}},
           {"back to its start, then another run",
            {{45, RUNNING}, {46, RUNNING}, {45, RUNNING}, {45, STOPPED}, {50, RUNNING}, {51, RUNNING}, {51, STOPPED}},
            {45, 50, 51, 0}},
           {"stands still", {{45, STOPPED}, {46, STOPPED}}, {}},
           {"runs on", {{45, RUNNING}, {46, RUNNING}}, {45, 46}},
           {"stops where it started", {{45, RUNNING}, {45, STOPPED}}, {}},
       }) {
    resetStatisticsMemory();
    for (auto const& cycle : c.cycles) walkCycle(cycle.first, cycle.second);
    EXPECT_EQ(runs(), c.sequence) << c.what;
  }
  // The last run of the table is over.
  EXPECT_FALSE(PlayerStatistics::memory().walking[THREE]);
  EXPECT_TRUE(PlayerStatistics::memory().walkReady[THREE]);
  EXPECT_EQ(PlayerStatistics::memory().walkStartSector[THREE], NO_WALK_SECTOR);
  EXPECT_EQ(PlayerStatistics::memory().walkLastSector[THREE], 0);
}

TEST_F(CoachRunDribbleTest, TheWalkResultHasFourPlaySituations) {
  walkCycle(45, RUNNING);
  walkCycle(46, RUNNING);
  walkCycle(47, RUNNING, PLAY_ON, DEFENSIVE);  // one run spread over two play situations
  StatisticResult const result = walkCycle(47, STOPPED, PLAY_ON, DEFENSIVE);
  EXPECT_EQ(runs(OFFENSIVE), (std::vector<int>{45, 46}));
  EXPECT_EQ(runs(DEFENSIVE), (std::vector<int>{47, 0}));
  EXPECT_EQ(result, (StatisticResult{{{45, 1}},
                                     {{1000, 1000}},
                                     {{200, 200}, {45, 10}},
                                     {{1001, 1001}},
                                     {},
                                     {{1002, 1002}},
                                     {},
                                     {{1003, 1003}},
                                     {},
                                     {{1004, 1004}},
                                     {},
                                     {{1005, 1005}},
                                     {},
                                     {{1006, 1006}},
                                     {},
                                     {{1007, 1007}}}));
}

TEST_F(CoachRunDribbleTest, ARunUnderWayIsClosedOncePerStoppage) {
  walkCycle(45, RUNNING);
  walkCycle(46, RUNNING);
  walkCycle(46, STOPPED, KICK_IN_L);
  EXPECT_EQ(runs(), (std::vector<int>{45, 46, 0}));
  walkCycle(46, STOPPED, KICK_IN_L);
  walkCycle(46, STOPPED, FREE_KICK_R);
  EXPECT_EQ(runs(), (std::vector<int>{45, 46, 0}));
  // Play goes on: the run is still tracked and its end follows the 0.
  walkCycle(47, RUNNING);
  walkCycle(48, STOPPED);
  EXPECT_EQ(runs(), (std::vector<int>{45, 46, 0, 47, 48, 0}));

  // A run that recorded only its start loses it.
  resetStatisticsMemory();
  walkCycle(45, RUNNING);
  walkCycle(45, RUNNING, KICK_IN_L);
  EXPECT_TRUE(runs().empty());
  // Any statistic asked in play_on prepares the closing of the next stoppage.
  resetStatisticsMemory();
  walkCycle(45, RUNNING);
  walkCycle(46, RUNNING);
  walkCycle(46, STOPPED, KICK_IN_L);
  statistics.getPlayerStatistics(scene(Vector(30, 30), {{3, centre(46), RUNNING}}), THREE, OFFENSIVE, PASS);
  walkCycle(46, STOPPED, KICK_IN_L);
  EXPECT_EQ(runs(), (std::vector<int>{45, 46, 0, 0}));
  EXPECT_EQ(PlayerStatistics::memory().walkCloseCount[THREE], 2);
}

TEST_F(CoachRunDribbleTest, DribblesAreTrackedWhileThePlayerKeepsTheBall) {
  // Sectors 43 to 45 lie in OFFENSIVE.
  dribbleCycle(43);
  dribbleCycle(44);
  dribbleCycle(45, 1.2);  // 0.115 beyond the kickable area: still dribbling
  StatisticResult const result = dribbleCycle(45, 5.0);
  EXPECT_EQ(dribbles(), (std::vector<int>{43, 44, 45, 0}));
  EXPECT_EQ(result, (StatisticResult{{{43, 1}},
                                     {{1000, 1000}},
                                     {{43, 45}, {200, 200}, {43, 10}, {44, 10}},
                                     {{1001, 1001}}}));

  // A pending dribble is closed once in a stoppage.
  resetStatisticsMemory();
  dribbleCycle(43);
  dribbleCycle(44);
  dribbleCycle(44, 0.5, KICK_IN_R);
  dribbleCycle(44, 0.5, KICK_IN_R);
  EXPECT_EQ(dribbles(), (std::vector<int>{43, 44, 0}));
}

TEST_F(CoachRunDribbleTest, DribblesEndWhereThePlayerLosesTheBall) {
  struct Cycle {
    int sector;
    double ballOffset;
    PLAY_MODE mode;
  };
  struct Case {
    char const* what;
    std::vector<Cycle> cycles;
    std::vector<int> sequence;
  };
  for (Case const& c : std::vector<Case>{
           {"ends where it started", {{45, 0.5, PLAY_ON}, {45, 5.0, PLAY_ON}}, {}},
           {"ends in the sector recorded last", {{43, 0.5, PLAY_ON}, {44, 0.5, PLAY_ON}, {44, 5.0, PLAY_ON}},
            {43, 44, 0}},
           {"ends in a new sector", {{43, 0.5, PLAY_ON}, {44, 0.5, PLAY_ON}, {45, 5.0, PLAY_ON}}, {43, 44, 45, 0}},
           {"back to its start", {{43, 0.5, PLAY_ON}, {44, 0.5, PLAY_ON}, {43, 0.5, PLAY_ON}, {43, 5.0, PLAY_ON}},
            {43}},
           {"closed with only its start", {{43, 0.5, PLAY_ON}, {43, 0.5, KICK_IN_R}}, {}},
           {"never at the ball", {{43, 5.0, PLAY_ON}, {44, 5.0, PLAY_ON}}, {}},
       }) {
    resetStatisticsMemory();
    for (Cycle const& cycle : c.cycles) dribbleCycle(cycle.sector, cycle.ballOffset, cycle.mode);
    EXPECT_EQ(dribbles(), c.sequence) << c.what;
  }
}

TEST_F(CoachRunDribbleTest, EveryPlayOnCallPreparesTheClosingEvenWithAWrongParameter) {
  for (int parameter = BASE_SECTORS; parameter <= DRIBBLE + 1; ++parameter) {
    resetStatisticsMemory();
    walkCycle(45, RUNNING);
    walkCycle(46, RUNNING);
    walkCycle(46, STOPPED, KICK_IN_L);
    std::string const out = stdoutOf([&] {
      statistics.getPlayerStatistics(scene(Vector(30, 30), {{3, centre(46), RUNNING}}), THREE, OFFENSIVE,
                                     static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(parameter));
    });
    EXPECT_EQ(out, parameter == 6 ? "falscher Parameter in PlayerStatistics uebergeben\t6\n" : "") << parameter;
    walkCycle(46, STOPPED, KICK_IN_L);
    EXPECT_EQ(runs(), (std::vector<int>{45, 46, 0, 0})) << parameter;
  }
}

TEST_F(CoachRunDribbleTest, ADribbleIntoAnotherPlaySituationStartsAgainThere) {
  dribbleCycle(47);  // ball at x = 13: DEFENSIVE
  dribbleCycle(45);  // ball at x = -7: OFFENSIVE
  EXPECT_EQ(dribbles(), (std::vector<int>{47, 45}));
  int const defensiveSlot = 11 * DEFENSIVE + THREE;
  int const offensiveSlot = 11 * OFFENSIVE + THREE;
  EXPECT_TRUE(PlayerStatistics::memory().dribbling[defensiveSlot]);
  EXPECT_TRUE(PlayerStatistics::memory().dribbling[offensiveSlot]);
  EXPECT_EQ(PlayerStatistics::memory().dribbleStartSector[THREE], 45);
  // It ends in OFFENSIVE where it started there; DEFENSIVE stays open until a
  // DEFENSIVE call sees its end.
  dribbleCycle(45, 5.0);
  EXPECT_EQ(dribbles(), (std::vector<int>{47}));
  EXPECT_TRUE(PlayerStatistics::memory().dribbling[defensiveSlot]);
  EXPECT_FALSE(PlayerStatistics::memory().dribbling[offensiveSlot]);
  dribbleCycle(48, 5.0);
  EXPECT_EQ(dribbles(), (std::vector<int>{47, 48, 0}));
  EXPECT_FALSE(PlayerStatistics::memory().dribbling[defensiveSlot]);
}

}  // namespace
