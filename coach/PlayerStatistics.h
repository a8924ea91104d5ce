#ifndef KIV_COACH_PLAYERSTATISTICS_H
#define KIV_COACH_PLAYERSTATISTICS_H

#include "coach/CoachTypes.h"
#include "coach/PassDirection.h"
#include "coach/Sectors.h"
#include "coach/StatisticsTypes.h"
#include "coach/WalkDirection.h"

#include <map>
#include <vector>

class Situation;

// The statistics of one opponent field player: where it stands (its base
// sectors), its passes, its runs without the ball and its dribbles.
//
// The memory of all statistics exists once in the process and advances on every
// call in play_on, so each statistic is asked for once per player and cycle.
// An opponent id outside 0..10 or a play situation outside 0..3 changes nothing
// and gets an empty result.
class PlayerStatistics {
public:
  // Run sequences are kept per play situation and opponent: 11 * situation + id.
  static constexpr int SLOT_COUNT = PLAY_SITUATION_COUNT * STATISTICS_PLAYER_COUNT;

  struct Memory {
    // Passes, per opponent.
    bool passReady[STATISTICS_PLAYER_COUNT];
    bool passPending[STATISTICS_PLAYER_COUNT];
    int passStartSector[STATISTICS_PLAYER_COUNT];
    int passCount[STATISTICS_PLAYER_COUNT];
    int failedPassCount[STATISTICS_PLAYER_COUNT];
    int successfulPassCount[STATISTICS_PLAYER_COUNT];
    std::map<int, int> passStartCounts[STATISTICS_PLAYER_COUNT];
    std::multimap<int, int> passStartEnd[STATISTICS_PLAYER_COUNT];

    // Runs: flags and sectors per opponent, sequences per slot.
    bool walkReady[STATISTICS_PLAYER_COUNT];
    bool walking[STATISTICS_PLAYER_COUNT];
    int walkStartSector[STATISTICS_PLAYER_COUNT];
    int walkLastSector[STATISTICS_PLAYER_COUNT];
    std::vector<int> walkSequences[SLOT_COUNT];
    int walkClosed[SLOT_COUNT];
    int walkCloseCount[SLOT_COUNT];

    // Dribbles: flags per slot, sectors and sequences per opponent.
    bool dribbleReady[SLOT_COUNT];
    bool dribbling[SLOT_COUNT];
    int dribbleStartSector[STATISTICS_PLAYER_COUNT];
    int dribbleLastSector[STATISTICS_PLAYER_COUNT];
    std::vector<int> dribbleSequences[STATISTICS_PLAYER_COUNT];
    int dribbleClosed[STATISTICS_PLAYER_COUNT];
    int dribbleCloseCount[STATISTICS_PLAYER_COUNT];

    Memory();
  };

  PlayerStatistics();

  // Brings the statistic's memory up to date with the situation (where the play
  // mode allows it) and gives its value for the opponent; markers (k, k) with
  // k = 1000.. separate the parts. A parameter outside 0..5 writes a line on the
  // standard output and gives an empty result.
  StatisticResult getPlayerStatistics(Situation const& situation, PLAYER_ID id, PLAY_SITUATION playSituation,
                                      PLAYER_STATISTICS_FUNCTION_PARAMETER parameter);

  // (sector with the largest per cent, per cent), (sector whose per cent plus its
  // present neighbours' is largest, that sum); truncated, (0, 0) for nothing
  // above 0.1. The situation is not consulted.
  StatisticPairs getBaseSector(Situation const& situation, std::map<int, double> const& occupancy) const;
  StatisticPairs getFrequencyOfPassStartSectors(std::map<int, int> const& startCounts) const;
  StatisticPairs getPassStartSectorsWithEndSector(std::multimap<int, int> const& startEnd) const;

  // Runs of a sequence (start, further sectors, 0): (start, runs from it that
  // left it), ascending. The situation and the flag are not consulted.
  StatisticPairs getFrequencyOfWalkStartSectors(Situation const& situation, std::vector<int> const& sequence,
                                                bool dribbling) const;
  // (start, direction interval or, with endSectors, end sector) per run, then
  // (200, 200) and (sector left, direction interval) per step.
  StatisticPairs getWalkStartSectorsWithAngles(Situation const& situation, std::vector<int> const& sequence,
                                               bool endSectors) const;

  // 20-degree intervals: [0, 20) is 1 ... [360, 380) is 19; 0 for none.
  static int getAngleToIntervallNumber(double degrees);
  // The lower bound of interval 1..19; 0 for any other number.
  static double getIntervallNumberToAngle(int number);

  static Memory const& memory();
  // Tests only: back to the start values.
  static void resetMemoryForTests();

private:
  static Memory& mutableMemory();
  static int slotOf(PLAY_SITUATION playSituation, PLAYER_ID id) {
    return STATISTICS_PLAYER_COUNT * playSituation + id;
  }

  bool isStanding(Situation const& situation, PLAYER_ID id) const;
  StatisticPairs baseSectorOf(Sectors::Occupancy const& occupancy) const;
  StatisticResult baseSectors(Situation const& situation, PLAYER_ID id, PLAY_SITUATION playSituation);
  StatisticResult baseSectorsTotal(Situation const& situation, PLAYER_ID id);
  StatisticResult baseSectorsStandards(Situation const& situation, PLAYER_ID id);
  void countStandardSituation(Situation const& situation, PLAYER_ID id);
  void updatePasses(Situation const& situation, PLAYER_ID id);
  StatisticResult passResult(PLAYER_ID id) const;

  // Runs and dribbles.
  static void prepareClosing(PLAYER_ID id, int slot);
  void trackWalk(Situation const& situation, PLAYER_ID id, int slot);
  void trackDribble(Situation const& situation, PLAYER_ID id, int slot);
  static void closeWalk(PLAYER_ID id, int slot);
  static void closeDribble(PLAYER_ID id);
  StatisticResult walkResult(Situation const& situation, PLAYER_ID id) const;
  StatisticResult dribbleResult(Situation const& situation, PLAYER_ID id) const;
  // Direction interval of the way from sector a to sector b; 0 unless both are sectors.
  int directionInterval(int from, int to) const;

  Sectors sectors;
  PassDirection passDirection;
  WalkDirection walkDirection;
};

#endif
