/*
 * Turns the statistics of each step into text reports and keeps a few step counters of its own.
 * printSelection is the entry: it sets reportFlag from the time, hands the situation to
 * teamStatistics and, in open play, goes on to printWriters, which calls the print methods in
 * report order. These update a counter or query teamStatistics first and then ask for their
 * stream; a null stream means that nothing is written. Counting therefore goes on in steps without
 * a report. The counters are shared by all objects of the class.
 */
#include "coach/PrintStatistics.h"

#include "coach/Situation.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <list>
#include <map>
#include <string>
#include <utility>

namespace {

double const AT_THE_BALL_MARGIN = 0.2;
int const LAST_START_SECTOR = NO_WALK_SECTOR - 1;  // 999

// Indexed by the zone numbers that printWriters casts to PLAY_SITUATION, so the order has to
// follow that enumeration.
char const* const PLAY_SITUATION_HEADINGS[PLAY_SITUATION_COUNT] = {
    "----OFFENSIVE-------\n", "----DEFENSIVE-------\n", "----GOAL_SUPPORT-------\n",
    "----PENALTY_AREA_SUPPORT-------\n"};

// The order has to follow STANDARD_SITUATION_PARAMETER, and the count below has to match the
// number of headings, since it bounds the loop that reads them.
char const* const STANDARD_SITUATION_HEADINGS[] = {
    "----CORNER_LEFT_WITH_NEGATIVE_Y_BALL-------\n", "----CORNER_LEFT_WITH_POSITIVE_Y_BALL-------\n",
    "----CORNER_RIGHT_WITH_NEGATIVE_Y_BALL-------\n", "----CORNER_RIGHT_WITH_POSITIVE_Y_BALL-------\n",
    "----GOAL_KICK_LEFT-------\n", "----GOAL_KICK_RIGHT-------\n", "----CATCH_BALL_FREE_KICK_LEFT-------\n",
    "----CATCH_BALL_FREE_KICK_RIGHT-------\n"};
int const STANDARD_SITUATION_COUNT = 8;

bool isCountedSetPlay(PLAY_MODE mode) {
  return mode == CORNER_KICK_L || mode == CORNER_KICK_R || mode == GOAL_KICK_L || mode == GOAL_KICK_R ||
         mode == CATCH_BALL_AND_FREE_KICK_L || mode == CATCH_BALL_AND_FREE_KICK_R;
}

using PairCounts = std::map<std::pair<int, int>, int>;

// The pairs of one player counted in two groups: before and after (200, ...);
// first numbers outside 1..999 are left out.
std::pair<PairCounts, PairCounts> splitPairs(StatisticPairs const& pairs) {
  // The range test lets the separator through, since 200 lies within 1..999. For (5,2), (5,2),
  // (200,0), (7,1) the first group holds (5,2) twice and the second (7,1) once. Without a
  // separator the second group stays empty. The maps also sort the pairs, which sets the order of
  // the printed lines.
  std::pair<PairCounts, PairCounts> groups;
  bool second = false;
  for (std::pair<int, int> const& pair : pairs) {
    if (pair.first <= 0 || pair.first > LAST_START_SECTOR) continue;
    if (pair.first == STEP_SEPARATOR) {
      second = true;
      continue;
    }
    (second ? groups.second : groups.first)[pair] += 1;
  }
  return groups;
}

}  // namespace

PrintStatistics::PrintStatistics()
    : errorLog(), reportFlag(false), playerStatistics(), teamStatistics(), sectors(), situationClassificationGlobal(),
      situationClassificationLocal() {
  // Cleared first so that the message cannot name an older error, and copied below before
  // std::cerr is used, which may change it. Append mode keeps the reports of earlier runs. A
  // failed open is not fatal: writes to the unopened stream have no effect, and counting goes on.
  errno = 0;
  errorLog.open("errorLog.txt", std::ios::out | std::ios::app);
  if (!errorLog.is_open()) {
    int const reason = errno;
    std::cerr << "PrintStatistics --> cannot open errorLog.txt: "
              << (reason != 0 ? std::strerror(reason) : "unknown reason") << std::endl;
  }
}

PrintStatistics::~PrintStatistics() { errorLog.close(); }

// The local static is made at the first call and shared by all objects, so the counts outlive any
// one of them.
PrintStatistics::Counters& PrintStatistics::mutableCounters() {
  static Counters theCounters;
  return theCounters;
}

PrintStatistics::Counters const& PrintStatistics::counters() { return mutableCounters(); }

// Clears the shared counters for all objects at once; the teamStatistics of an object keeps its
// data.
void PrintStatistics::resetMemoryForTests() { mutableCounters() = Counters(); }

// Null for PRINT_TO_STDOUT as well, so code that writes to standard output has to pick std::cout
// itself.
std::ostream* PrintStatistics::reportStream(PRINT_STATISTICS target) {
  return target == PRINT_TO_FILE && reportFlag ? &errorLog : nullptr;
}

void PrintStatistics::printSelection(Situation const& situation, PRINT_STATISTICS target) {
  // Set before anything else, because reportStream reads it. Time 300 gives a report and 350 none;
  // time 0 counts as a multiple too.
  reportFlag = situation.time % 100 == 0;
  if (isCountedSetPlay(situation.playMode)) {
    // Set plays feed the statistics but return before printWriters. If time 300 falls into a
    // corner kick there is no report, and the step counters stay as they are.
    teamStatistics.getTeamStatisticsForAllPlayers(situation, true);
    return;
  }
  if (situation.playMode != PLAY_ON) return;
  teamStatistics.getTeamStatisticsForAllPlayers(situation, false);
  printWriters(situation, target);
}

// Runs in each PLAY_ON step, not just when a report is due. Leaving early on a null stream would
// stop the counters that the calls below advance.
void PrintStatistics::printWriters(Situation const& situation, PRINT_STATISTICS target) {
  std::ostream* out = reportStream(target);
  if (out != nullptr) *out << "\n\n---------------SIM_STEP--------------------\t" << situation.time << "\n";
  if (target == PRINT_TO_STDOUT) std::cout << "SIM_STEP\t" << situation.time << "\n";
  printCountPlayOnTime(situation, target);
  printCountPlaySituations(situation, target);
  printCountInitiativeOpponent(situation, target);
  if (out != nullptr) *out << "\n\n----BASE-POS--------\n";
  for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
    if (out != nullptr) *out << PLAY_SITUATION_HEADINGS[zone];
    printMostVisitedBaseSectors(situation, static_cast<PLAY_SITUATION>(zone), target);
  }
  if (out != nullptr) *out << "----TOTAL-------\n";
  printMostVisitedBaseSectorsTotal(situation, target);
  // Has to be the stream that printMostVisitedBaseSectorsStandards picks, or headings and lines
  // would part. For standard output reportFlag plays no role, so these blocks appear at each call.
  std::ostream* standards = target == PRINT_TO_STDOUT ? &std::cout : out;
  for (int kind = 0; kind < STANDARD_SITUATION_COUNT; ++kind) {
    if (standards != nullptr) *standards << STANDARD_SITUATION_HEADINGS[kind];
    printMostVisitedBaseSectorsStandards(situation, static_cast<STANDARD_SITUATION_PARAMETER>(kind), target);
  }
  if (out != nullptr) *out << "\n\n-----PASS-----\n";
  printPossiblePassCounts(situation, target);
  printHighestFrequencyOfPassStartSectors(situation, target);
  printPassStartSectorsWithEndSector(situation, target);
  if (out != nullptr) *out << "\n\n----WALK----------\n";
  for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
    if (out != nullptr) *out << PLAY_SITUATION_HEADINGS[zone];
    printHighestFrequencyOfWalkStartSectors(situation, static_cast<PLAY_SITUATION>(zone), target);
    printWalkStartSectorsWithAngles(situation, static_cast<PLAY_SITUATION>(zone), target);
  }
  if (out != nullptr) *out << "\n\n------DRIBBLE-------\n";
  printHighestFrequencyOfDribbleStartSectors(situation, target);
  printDribbleStartSectorsWithAngles(situation, target);
  // Every report is in the file once it is complete, even when the coach is stopped.
  if (out != nullptr) out->flush();
}

void PrintStatistics::printCountPlayOnTime(Situation const&, PRINT_STATISTICS target) {
  Counters& all = mutableCounters();
  all.playOn += 1;
  if (std::ostream* out = reportStream(target)) *out << "PLAY_ON_COUNT\t" << all.playOn << "\n";
}

void PrintStatistics::printCountPlaySituations(Situation const& situation, PRINT_STATISTICS target) {
  Counters& all = mutableCounters();
  PLAY_SITUATION const zone = situationClassificationGlobal.getPlaySituation(situation);
  // The zone may be none of the counted ones, and then it must not be used as an index. The zone
  // counts can therefore add up to less than playOn.
  if (isPlaySituation(zone)) all.playSituations[zone] += 1;
  if (std::ostream* out = reportStream(target)) {
    *out << "OFFENSIVE_COUNT\t" << all.playSituations[OFFENSIVE] << "\n"
         << "DEFENSIVE_COUNT\t" << all.playSituations[DEFENSIVE] << "\n"
         << "GOAL_SUPPORT_COUNT\t" << all.playSituations[GOAL_SUPPORT] << "\n"
         << "PENALTY_AREA_SUPPORT_COUNT\t" << all.playSituations[PENALTY_AREA_SUPPORT] << "\n";
  }
}

void PrintStatistics::printCountInitiativeOpponent(Situation const& situation, PRINT_STATISTICS target) {
  Counters& all = mutableCounters();
  PLAYER_ID const opponent = situationClassificationLocal.dribbleIdOpponent(situation, AT_THE_BALL_MARGIN);
  PLAYER_ID const own = situationClassificationLocal.dribbleIdOur(situation, AT_THE_BALL_MARGIN);
  // opponentBall carries over between steps: an opponent at the ball sets it, an own player there
  // clears it. While it is set, each step without an own player at the ball counts, even if nobody
  // has it. An opponent in step 1, nobody in steps 2 and 3 and an own player in step 4 add 3. With
  // both at the ball nothing is added.
  if (opponent != UNDEF_PLAYER) all.opponentBall = true;
  if (own == UNDEF_PLAYER) {
    if (all.opponentBall) all.initiative += 1;
  } else {
    all.opponentBall = false;
  }
  if (std::ostream* out = reportStream(target)) *out << "INITIATIVE_COUNT\t" << all.initiative << "\n";
}

void PrintStatistics::writeCentre(std::ostream& out, int sector) { out << sectors.getSectorCentre(sector); }

void PrintStatistics::writeMostLikely(std::ostream& out, PlayerSections const& sections, char const* heading,
                                      bool everyKey, bool withSectorNumber) {
  // The pairs come as couples, the first without and the second with neighbouring sectors, and the
  // number runs on over all players. Each player has to bring an even number of pairs, or the
  // labels of the players after it would swap.
  int number = 0;
  for (auto const& [key, pairs] : sections) {
    if (everyKey || !pairs.empty()) out << heading << "\t" << key << "\n";
    for (std::pair<int, int> const& pair : pairs) {
      bool const withNeighbours = number % 2 != 0;
      number += 1;
      // Skipped only after it was counted, so an empty entry does not shift the next label: (0,0),
      // (57,40) prints one line, marked "mit".
      if (pair.first <= 0) continue;
      out << "Sektor (hoechste Wahrscheinlichkeit) " << (withNeighbours ? "mit" : "ohne") << " Nachbarn\t";
      if (withSectorNumber) out << pair.first << "\tKoordinaten(Mittelpunkt)\t";
      writeCentre(out, pair.first);
      out << "\t%\t" << pair.second << "\n";
    }
  }
}

void PrintStatistics::writeStartSectors(std::ostream& out, PlayerSections const& sections, char const* heading,
                                        char const* line, int upper) {
  for (auto const& [key, pairs] : sections) {
    if (pairs.empty()) continue;
    out << heading << "\t" << key << "\n";
    for (std::pair<int, int> const& pair : pairs) {
      // The limits leave out single lines, not the heading, so a player whose pairs all fall
      // outside 1..upper gets a heading with nothing below it.
      if (pair.first <= 0 || pair.first > upper) continue;
      out << line << "\t";
      writeCentre(out, pair.first);
      out << "\tHf\t" << pair.second << "\n";
    }
  }
}

void PrintStatistics::printMostVisitedBaseSectors(Situation const& situation, PLAY_SITUATION playSituation,
                                                  PRINT_STATISTICS target) {
  // The query comes before the stream test and so runs in each step; testing first would change
  // how often teamStatistics is asked. The print methods below keep this order too.
  PlayerSections const sections = teamStatistics.getMostVisitedBaseSectors(situation, playSituation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  std::string const heading = "PLAYER_ID_MOST_VISITED_BASE_SECTORS" + std::to_string(playSituation);
  writeMostLikely(*out, sections, heading.c_str(), true, false);
}

void PrintStatistics::printMostVisitedBaseSectorsTotal(Situation const& situation, PRINT_STATISTICS target) {
  PlayerSections const sections = teamStatistics.getMostVisitedBaseSectorsTotal(situation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  writeMostLikely(*out, sections, "PLAYER_ID_MOST_VISITED_BASE_SECTORS_TOTAL4", true, false);
}

void PrintStatistics::printMostVisitedBaseSectorsStandards(Situation const& situation,
                                                           STANDARD_SITUATION_PARAMETER parameter,
                                                           PRINT_STATISTICS target) {
  PlayerSections const sections = teamStatistics.getMostVisitedBaseSectorsStandards(situation, parameter);
  bool const toStandardOutput = target == PRINT_TO_STDOUT;
  // Standard output does not go through reportStream, so it is written at times that are not a
  // multiple of 100 too. It also gets the sector number in each line.
  std::ostream* out = toStandardOutput ? &std::cout : reportStream(target);
  if (out == nullptr) return;
  std::string const heading = "PLAYER_ID_MOST_VISITED_BASE_SECTORS_STANDARDS" + std::to_string(parameter);
  writeMostLikely(*out, sections, heading.c_str(), false, toStandardOutput);
}

void PrintStatistics::printPossiblePassCounts(Situation const& situation, PRINT_STATISTICS target) {
  std::list<int> const counts = teamStatistics.getPossiblePassCounts(situation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  char const* const lines[] = {"Anzahl Paesse\t", "Anzahl Fehlpaesse\t", "Anzahl erfolgreiche Paesse\t"};
  long long sums[3] = {};
  int index = 0;
  // The list is flat, with three counts per player: all passes, missed ones and successful ones.
  // Index 7 is field 1 of player 2, so the missed passes of the third player. The printed id is
  // just the position in the list.
  for (int const count : counts) {
    int const field = index % 3;
    if (field == 0) *out << "PLAYER_ID_PASS_COUNT\t" << index / 3 << "\n";
    *out << lines[field] << count << "\n";
    sums[field] += count;
    index += 1;
  }
  *out << "GlobalPassCount\t" << sums[0] << "\n"
       << "GlobalMissPassCount\t" << sums[1] << "\n"
       << "GlobalSuccessfullPassCount\t" << sums[2] << "\n";
}

void PrintStatistics::printHighestFrequencyOfPassStartSectors(Situation const& situation, PRINT_STATISTICS target) {
  PlayerSections const sections = teamStatistics.getHighestFrequencyOfPassStartSectors(situation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  for (auto const& [key, pairs] : sections) {
    if (pairs.empty()) continue;
    *out << "PLAYER_ID_PASS_START_SECTORS\t" << key << "\n";
    for (std::pair<int, int> const& pair : pairs) {
      *out << "Start-Sektor-Pass\t";
      writeCentre(*out, pair.first);
      *out << "\tHf\t" << pair.second << "\n";
    }
  }
}

void PrintStatistics::printPassStartSectorsWithEndSector(Situation const& situation, PRINT_STATISTICS target) {
  PlayerSections const sections = teamStatistics.getPassStartSectorsWithEndSector(situation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  for (auto const& [key, pairs] : sections) {
    if (pairs.empty()) continue;
    *out << "PLAYER_ID_PASS_START_SECTORS_WITH_END_SECTORS\t" << key << "\n";
    PairCounts counted;
    // Here second is an end sector, not a frequency, so the frequency comes from counting repeats:
    // (12,40), (12,40), (15,33) gives lines with 2 and 1, sorted by start and then by end sector.
    for (std::pair<int, int> const& pair : pairs) counted[pair] += 1;
    for (auto const& [pair, count] : counted) {
      *out << "Start-Sektor-Pass-With-End-Sectors\t";
      writeCentre(*out, pair.first);
      *out << "\tEndSector\t";
      writeCentre(*out, pair.second);
      *out << "\tHf\t" << count << "\n";
    }
  }
}

void PrintStatistics::printHighestFrequencyOfWalkStartSectors(Situation const& situation,
                                                              PLAY_SITUATION playSituation,
                                                              PRINT_STATISTICS target) {
  PlayerSections const sections = teamStatistics.getHighestFrequencyOfWalkStartSectors(situation, playSituation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  std::string const zone = std::to_string(playSituation);
  // The upper limit leaves out NO_WALK_SECTOR. The joined strings live until the call returns, so
  // the pointers from c_str stay valid during it.
  writeStartSectors(*out, sections, ("PLAYER_ID_WALK_START_SECTORS" + zone).c_str(),
                    ("Start-Sektor-Walk" + zone).c_str(), LAST_START_SECTOR);
}

void PrintStatistics::printWalkStartSectorsWithAngles(Situation const& situation, PLAY_SITUATION playSituation,
                                                      PRINT_STATISTICS target) {
  PlayerSections const sections = teamStatistics.getWalkStartSectorsWithAngles(situation, playSituation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  std::string const zone = std::to_string(playSituation);
  for (auto const& [key, pairs] : sections) {
    if (pairs.empty()) continue;
    *out << "PLAYER_ID_WALK_START_SECTORS_WITH_ANGLES" << zone << "\t" << key << "\n";
    std::pair<PairCounts, PairCounts> const groups = splitPairs(pairs);
    // Pairs before the separator carry a global angle and those after it a local one, both as an
    // interval number that is converted for printing. The list holds pointers so that the maps are
    // not copied.
    for (auto const& [group, angleKind] : {std::make_pair(&groups.first, "GlobalAngle"),
                                           std::make_pair(&groups.second, "LocalAngle")}) {
      for (auto const& [pair, count] : *group) {
        *out << "Start-Sektor-Walk-Angles" << zone << "\t";
        writeCentre(*out, pair.first);
        *out << "\t" << angleKind << "\t" << PlayerStatistics::getIntervallNumberToAngle(pair.second) << "\tHf\t"
             << count << "\n";
      }
    }
  }
}

void PrintStatistics::printHighestFrequencyOfDribbleStartSectors(Situation const& situation,
                                                                 PRINT_STATISTICS target) {
  PlayerSections const sections = teamStatistics.getHighestFrequencyOfDribbleStartSectors(situation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  writeStartSectors(*out, sections, "PLAYER_ID_DRIBBLE_START_SECTORS", "Start-Sektor-Dribble", LAST_START_SECTOR);
}

void PrintStatistics::printDribbleStartSectorsWithAngles(Situation const& situation, PRINT_STATISTICS target) {
  PlayerSections const sections = teamStatistics.getDribbleStartSectorsWithAngles(situation);
  std::ostream* out = reportStream(target);
  if (out == nullptr) return;
  for (auto const& [key, pairs] : sections) {
    if (pairs.empty()) continue;
    *out << "PLAYER_ID_DRIBBLE_START_SECTORS_WITH_ANGLES\t" << key << "\n";
    std::pair<PairCounts, PairCounts> const groups = splitPairs(pairs);
    // In this group second is an end sector and its centre is printed; in the group after the
    // separator it is the number of an angle interval. Mixing up the groups would print sector
    // numbers as angles.
    for (auto const& [pair, count] : groups.first) {
      *out << "Start-Sektor-Dribble-Angles\t";
      writeCentre(*out, pair.first);
      *out << "\tEndSector\t";
      writeCentre(*out, pair.second);
      *out << "\tHf\t" << count << "\n";
    }
    for (auto const& [pair, count] : groups.second) {
      *out << "Start-Sektor-Dribble-Angles\t";
      writeCentre(*out, pair.first);
      *out << "\tLocalAngle\t" << PlayerStatistics::getIntervallNumberToAngle(pair.second) << "\tHf\t" << count
           << "\n";
    }
  }
}
