#ifndef KIV_COACH_PRINTSTATISTICS_H
#define KIV_COACH_PRINTSTATISTICS_H

#include "coach/PlayerStatistics.h"
#include "coach/Sectors.h"
#include "coach/SituationClassificationGlobal.h"
#include "coach/SituationClassificationLocal.h"
#include "coach/StatisticsTypes.h"
#include "coach/TeamStatistics.h"

#include <fstream>
#include <iosfwd>

class Situation;

// The entry point of the opponent statistics, called once per synchronous
// cycle: advances every statistic and, in play_on cycles whose step is a
// multiple of 100, appends a report to "errorLog.txt" in the working directory
// (opened for appending at construction, flushed after every report, closed at
// destruction).
class PrintStatistics {
public:
  // Counters of the whole process.
  struct Counters {
    int playOn = 0;
    int playSituations[PLAY_SITUATION_COUNT] = {};
    int initiative = 0;
    // An opponent has had the ball since the coach's team last had it.
    bool opponentBall = false;
  };

  // Opens the report file; when that fails one line on the standard error stream.
  PrintStatistics();
  ~PrintStatistics();
  PrintStatistics(PrintStatistics const&) = delete;
  PrintStatistics& operator=(PrintStatistics const&) = delete;

  // Set plays (corner, goal kick, free kick after a catch) advance the
  // standard-situation counters only; play_on advances everything and runs
  // every writer; other modes do nothing.
  void printSelection(Situation const& situation, PRINT_STATISTICS target);

  // The writers: each advances its counters (if any) and writes its section
  // when the target is the file and the step is a report step.
  void printCountPlayOnTime(Situation const& situation, PRINT_STATISTICS target);
  void printCountPlaySituations(Situation const& situation, PRINT_STATISTICS target);
  void printCountInitiativeOpponent(Situation const& situation, PRINT_STATISTICS target);
  void printMostVisitedBaseSectors(Situation const& situation, PLAY_SITUATION playSituation,
                                   PRINT_STATISTICS target);
  void printMostVisitedBaseSectorsTotal(Situation const& situation, PRINT_STATISTICS target);
  // Also written to the standard output every play_on cycle with target 0.
  void printMostVisitedBaseSectorsStandards(Situation const& situation, STANDARD_SITUATION_PARAMETER parameter,
                                            PRINT_STATISTICS target);
  void printPossiblePassCounts(Situation const& situation, PRINT_STATISTICS target);
  void printHighestFrequencyOfPassStartSectors(Situation const& situation, PRINT_STATISTICS target);
  void printPassStartSectorsWithEndSector(Situation const& situation, PRINT_STATISTICS target);
  void printHighestFrequencyOfWalkStartSectors(Situation const& situation, PLAY_SITUATION playSituation,
                                               PRINT_STATISTICS target);
  void printWalkStartSectorsWithAngles(Situation const& situation, PLAY_SITUATION playSituation,
                                       PRINT_STATISTICS target);
  void printHighestFrequencyOfDribbleStartSectors(Situation const& situation, PRINT_STATISTICS target);
  void printDribbleStartSectorsWithAngles(Situation const& situation, PRINT_STATISTICS target);

  static Counters const& counters();
  // Tests only: back to the start values.
  static void resetMemoryForTests();

private:
  static Counters& mutableCounters();
  // Where a section goes: the report file on a report step with target 2, else nowhere.
  std::ostream* reportStream(PRINT_STATISTICS target);
  void printWriters(Situation const& situation, PRINT_STATISTICS target);
  // Most-likely lines numbered across the players; everyKey: a heading for
  // every key, else only for keys with pairs.
  void writeMostLikely(std::ostream& out, PlayerSections const& sections, char const* heading, bool everyKey,
                       bool withSectorNumber);
  // Pairs (sector, frequency) with lower < sector < upper.
  void writeStartSectors(std::ostream& out, PlayerSections const& sections, char const* heading,
                         char const* line, int upper);
  void writeCentre(std::ostream& out, int sector);

  std::ofstream errorLog;
  bool reportFlag;
  PlayerStatistics playerStatistics;
  TeamStatistics teamStatistics;
  Sectors sectors;
  SituationClassificationGlobal situationClassificationGlobal;
  SituationClassificationLocal situationClassificationLocal;
};

#endif
