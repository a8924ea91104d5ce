/*
 * Collects and reports the statistics of one opponent: getPlayerStatistics checks its arguments,
 * updates what the requested parameter needs and returns lists separated by markers. In play_on,
 * passes, runs and dribbles advance; a stoppage closes runs and dribbles, while players standing
 * at goal kicks, corners and free kicks after a catch are counted then and reported once play is
 * on. Occupancy from Sectors is reduced to base sectors by one shared helper. All objects work on
 * the single Memory behind mutableMemory, so the number and order of calls matter, and the static
 * working lists rule out concurrent use.
 */
#include "coach/PlayerStatistics.h"

#include "coach/Situation.h"

#include <cmath>
#include <iostream>

namespace {

double const STANDING_SPEED = 0.3;  // per velocity component
double const LEAST_PER_CENT = 0.1;  // per cents up to this never make a base sector
double const INTERVAL_WIDTH = 20.0;
int const INTERVAL_COUNT = 19;

// A per cent towards zero, kept inside int.
int truncated(double perCent) {
  // Converting a double beyond the range of int is undefined behaviour, so large sums stop at
  // INT_MAX.
  if (perCent >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(perCent);
}

}  // namespace

// The initialiser list zeroes the arrays and the loops then set the entries whose start value is
// not zero. Two loops are needed because some arrays are indexed by opponent and others by slot.
// NO_WALK_SECTOR as a start sector means that nothing is under way, which closeSequence relies on
// to leave a sequence alone.
PlayerStatistics::Memory::Memory()
    : passReady(), passPending(), passStartSector(), passCount(), failedPassCount(), successfulPassCount(),
      passStartCounts(), passStartEnd(), walkReady(), walking(), walkStartSector(), walkLastSector(),
      walkSequences(), walkClosed(), walkCloseCount(), dribbleReady(), dribbling(), dribbleStartSector(),
      dribbleLastSector(), dribbleSequences(), dribbleClosed(), dribbleCloseCount() {
  for (int id = 0; id < STATISTICS_PLAYER_COUNT; ++id) {
    passReady[id] = true;
    passStartSector[id] = NO_WALK_SECTOR;
    walkReady[id] = true;
    walkStartSector[id] = NO_WALK_SECTOR;
    dribbleStartSector[id] = NO_WALK_SECTOR;
    dribbleCloseCount[id] = 1;
  }
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    walkCloseCount[slot] = 1;
    dribbleReady[slot] = true;
  }
}

PlayerStatistics::PlayerStatistics() : sectors(), passDirection(), walkDirection() {}

PlayerStatistics::Memory& PlayerStatistics::mutableMemory() {
  static Memory theMemory;
  return theMemory;
}

PlayerStatistics::Memory const& PlayerStatistics::memory() { return mutableMemory(); }

// Covers this class's memory only. PassDirection keeps its own with its own reset, so a test of
// passes needs both.
void PlayerStatistics::resetMemoryForTests() { mutableMemory() = Memory(); }

StatisticResult PlayerStatistics::getPlayerStatistics(Situation const& situation, PLAYER_ID id,
                                                      PLAY_SITUATION playSituation,
                                                      PLAYER_STATISTICS_FUNCTION_PARAMETER parameter) {
  // Must come before slotOf, whose result indexes the per-slot arrays.
  if (!isStatisticsPlayer(id) || !isPlaySituation(playSituation)) return {};
  int const slot = slotOf(playSituation, id);
  bool const playOn = situation.playMode == PLAY_ON;
  // Done for whichever parameter is asked, so that the next stoppage may close a sequence again;
  // without it only the first stoppage would.
  if (playOn) prepareClosing(id, slot);
  switch (parameter) {
    case BASE_SECTORS:
      return baseSectors(situation, id, playSituation);
    case BASE_SECTORS_TOTAL:
      return baseSectorsTotal(situation, id);
    case BASE_SECTORS_STANDARDS:
      return baseSectorsStandards(situation, id);
    case PASS:
      if (playOn) updatePasses(situation, id);
      return passResult(id);
    case WALK:
      if (playOn) {
        trackWalk(situation, id, slot);
      } else {
        // Repeated calls during one stoppage are harmless to the sequence, since closeSequence
        // returns once its closed flag is set.
        closeWalk(id, slot);
      }
      return walkResult(situation, id);
    case DRIBBLE:
      if (playOn) {
        trackDribble(situation, id, slot);
      } else {
        // Takes no slot because dribble sequences are kept per opponent across play situations.
        closeDribble(id);
      }
      return dribbleResult(situation, id);
  }
  std::cout << "falscher Parameter in PlayerStatistics uebergeben\t" << static_cast<int>(parameter) << "\n";
  return {};
}

bool PlayerStatistics::isStanding(Situation const& situation, PLAYER_ID id) const {
  // The id must belong to a player in the situation, as the pointer is used unchecked. Each
  // component is tested by itself: (0.29, 0.29) stands although its speed is about 0.41, while
  // (0.3, 0) does not.
  Vector const& velocity = situation.playerWithId(id)->velocity;
  return std::fabs(velocity.x) < STANDING_SPEED && std::fabs(velocity.y) < STANDING_SPEED;
}

StatisticResult PlayerStatistics::baseSectors(Situation const& situation, PLAYER_ID id,
                                              PLAY_SITUATION playSituation) {
  Sectors::Occupancy occupancy[PLAY_SITUATION_COUNT];
  if (situation.playMode == PLAY_ON) {
    // The standing flag goes to the current play situation alone; the others pass false, so this
    // cycle is not credited to them.
    occupancy[playSituation] = sectors.countOccupancy(situation, id, Sectors::OccupancyGroup::PLAY_SITUATION,
                                                      playSituation, isStanding(situation, id));
    for (int other = 0; other < PLAY_SITUATION_COUNT; ++other) {
      if (other == playSituation) continue;
      occupancy[other] =
          sectors.countOccupancy(situation, id, Sectors::OccupancyGroup::PLAY_SITUATION, other, false);
    }
  }
  StatisticResult result;
  for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
    result.push_back(baseSectorOf(occupancy[zone]));
    result.push_back(markerList(FIRST_MARKER + zone));
  }
  return result;
}

StatisticResult PlayerStatistics::baseSectorsTotal(Situation const& situation, PLAYER_ID id) {
  Sectors::Occupancy occupancy;
  // A moving player or a stoppage leaves the occupancy as constructed, so the total is reported
  // only in cycles in which the player stands.
  if (situation.playMode == PLAY_ON && isStanding(situation, id)) {
    occupancy = sectors.countOccupancy(situation, id, Sectors::OccupancyGroup::TOTAL, 0, true);
  }
  return {markerList(FIRST_MARKER), baseSectorOf(occupancy), markerList(FIRST_MARKER + 1)};
}

void PlayerStatistics::countStandardSituation(Situation const& situation, PLAYER_ID id) {
  using Group = Sectors::OccupancyGroup;
  // A ball at exactly y = 0 belongs to the negative side.
  bool const ballOnPositiveSide = situation.ball.position.y > 0.0;
  // These start values are already those of GOAL_KICK_L, which is why its case only breaks.
  Group group = Group::GOAL_KICK;
  STANDARD_SITUATION_PARAMETER parameter = GOAL_KICK_LEFT;
  switch (situation.playMode) {
    case GOAL_KICK_L:
      break;
    case GOAL_KICK_R:
      parameter = GOAL_KICK_RIGHT;
      break;
    case CORNER_KICK_L:
      group = Group::CORNER;
      parameter = ballOnPositiveSide ? CORNER_LEFT_WITH_POSITIVE_Y_BALL : CORNER_LEFT_WITH_NEGATIVE_Y_BALL;
      break;
    case CORNER_KICK_R:
      group = Group::CORNER;
      parameter = ballOnPositiveSide ? CORNER_RIGHT_WITH_POSITIVE_Y_BALL : CORNER_RIGHT_WITH_NEGATIVE_Y_BALL;
      break;
    case CATCH_BALL_AND_FREE_KICK_L:
      group = Group::FREE_KICK_AFTER_CATCH;
      parameter = CATCH_BALL_FREE_KICK_LEFT;
      break;
    case CATCH_BALL_AND_FREE_KICK_R:
      group = Group::FREE_KICK_AFTER_CATCH;
      parameter = CATCH_BALL_FREE_KICK_RIGHT;
      break;
    default:
      // Other play modes have no table, so nothing is counted for them.
      return;
  }
  if (isStanding(situation, id)) sectors.countOccupancy(situation, id, group, parameter, true);
}

StatisticResult PlayerStatistics::baseSectorsStandards(Situation const& situation, PLAYER_ID id) {
  // Counting happens in the stoppage and reporting in play_on, so a caller gets an empty result
  // while the set piece is still being counted.
  if (situation.playMode != PLAY_ON) {
    countStandardSituation(situation, id);
    return {};
  }
  using Group = Sectors::OccupancyGroup;
  struct Table {
    Group group;
    STANDARD_SITUATION_PARAMETER parameter;
  };
  // The order of the rows fixes the order of the lists in the result: row 0 is followed by marker
  // 1000, row 7 by 1007. Reordering them changes the meaning for readers of the result.
  static Table const tables[] = {
      {Group::GOAL_KICK, GOAL_KICK_LEFT},
      {Group::GOAL_KICK, GOAL_KICK_RIGHT},
      {Group::CORNER, CORNER_LEFT_WITH_NEGATIVE_Y_BALL},
      {Group::CORNER, CORNER_LEFT_WITH_POSITIVE_Y_BALL},
      {Group::CORNER, CORNER_RIGHT_WITH_NEGATIVE_Y_BALL},
      {Group::CORNER, CORNER_RIGHT_WITH_POSITIVE_Y_BALL},
      {Group::FREE_KICK_AFTER_CATCH, CATCH_BALL_FREE_KICK_LEFT},
      {Group::FREE_KICK_AFTER_CATCH, CATCH_BALL_FREE_KICK_RIGHT}};
  StatisticResult result;
  int next = FIRST_MARKER;
  for (Table const& table : tables) {
    result.push_back(baseSectorOf(sectors.countOccupancy(situation, id, table.group, table.parameter, false)));
    result.push_back(markerList(next++));
  }
  return result;
}

void PlayerStatistics::updatePasses(Situation const& situation, PLAYER_ID id) {
  Memory& memory = mutableMemory();
  // Both detectors are asked in each call, start first, even if no pass is pending, because they
  // advance memory of their own.
  int const start = passDirection.getPassStartSectorOpponent(situation, id);
  std::pair<int, bool> const end = passDirection.getPassEndSector(situation, id);
  // Opens a pass if none is open and none ends in this cycle. passReady then blocks later cycles
  // of the same pass, so the start sector stays the first one seen while the ball travels on.
  if (start < NO_WALK_SECTOR && end.first > NO_WALK_SECTOR && memory.passReady[id]) {
    memory.passReady[id] = false;
    memory.passPending[id] = true;
    memory.passStartSector[id] = start;
  }
  // An end without a recorded start is ignored. With start 12 and end (40, false), the pair (12,
  // 40) is stored, the count for 12 rises by one, and so do the total and the successful passes.
  if (end.first < NO_WALK_SECTOR && memory.passPending[id]) {
    memory.passReady[id] = true;
    memory.passPending[id] = false;
    memory.passStartEnd[id].emplace(memory.passStartSector[id], end.first);
    memory.passStartCounts[id][memory.passStartSector[id]] += 1;
    memory.passCount[id] += 1;
    if (end.second) {
      memory.failedPassCount[id] += 1;
    } else {
      memory.successfulPassCount[id] += 1;
    }
  }
}

StatisticResult PlayerStatistics::passResult(PLAYER_ID id) const {
  Memory const& memory = mutableMemory();
  // Appended one by one: a braced list would copy every inner list.
  StatisticResult result;
  // Each pair is (count, label): 5 passes with 2 failed give (5, 1), (2, 2), (3, 3).
  result.push_back({{memory.passCount[id], 1}, {memory.failedPassCount[id], 2}, {memory.successfulPassCount[id], 3}});
  result.push_back(markerList(FIRST_MARKER));
  result.push_back(getFrequencyOfPassStartSectors(memory.passStartCounts[id]));
  result.push_back(markerList(FIRST_MARKER + 1));
  result.push_back(getPassStartSectorsWithEndSector(memory.passStartEnd[id]));
  result.push_back(markerList(FIRST_MARKER + 2));
  return result;
}

namespace {

// The base-sector list of occupancy entries ascending by sector.
StatisticPairs baseSectorOfEntries(std::vector<std::pair<int, double>> const& entries) {
  // The per cents of the grid's sectors by number, for the neighbour sums.
  double perCent[Sectors::COUNT + 1];
  // perCent stays uninitialised, so an element may be read only where present is true.
  bool present[Sectors::COUNT + 1] = {};
  for (std::pair<int, double> const& entry : entries) {
    // A number outside the grid would index beyond both arrays.
    if (!Sectors::isSector(entry.first)) continue;
    perCent[entry.first] = entry.second;
    present[entry.first] = true;
  }
  double best = LEAST_PER_CENT;
  double bestSum = LEAST_PER_CENT;
  int bestSector = 0;
  int bestSumSector = 0;
  for (std::pair<int, double> const& entry : entries) {
    // The strict comparison lets the lowest sector win a tie, as the entries ascend. Say 5 has 40,
    // its neighbour 6 has 35 and a distant 20 has 45: the largest single value is (20, 45), the
    // largest sum (5, 75), and 6 with the same 75 does not replace 5.
    if (entry.second > best) {
      best = entry.second;
      bestSector = entry.first;
    }
    int neighbours[Sectors::MAX_NEIGHBOURS];
    int const count = Sectors::neighboursOf(entry.first, neighbours);
    double sum = entry.second;
    for (int i = 0; i < count; ++i) {
      if (!present[neighbours[i]]) continue;
      sum += perCent[neighbours[i]];
      if (sum > bestSum) {
        bestSum = sum;
        bestSumSector = entry.first;
      }
    }
  }
  // If nothing beat the start value 0.1, truncation turns it into 0 and the pair becomes (0, 0).
  return {{bestSector, truncated(best)}, {bestSumSector, truncated(bestSum)}};
}

}  // namespace

StatisticPairs PlayerStatistics::getBaseSector(Situation const&, std::map<int, double> const& occupancy) const {
  // Static to reuse its storage from call to call; assign replaces the previous content.
  static std::vector<std::pair<int, double>> entries;
  entries.assign(occupancy.begin(), occupancy.end());
  return baseSectorOfEntries(entries);
}

StatisticPairs PlayerStatistics::baseSectorOf(Sectors::Occupancy const& occupancy) const {
  static std::vector<std::pair<int, double>> entries;
  entries.clear();
  // The lambda needs no capture because entries is static; making it an ordinary local would
  // require one.
  occupancy.forEach([](int sector, double perCent) { entries.emplace_back(sector, perCent); });
  return baseSectorOfEntries(entries);
}

StatisticPairs PlayerStatistics::getFrequencyOfPassStartSectors(std::map<int, int> const& startCounts) const {
  return StatisticPairs(startCounts.begin(), startCounts.end());
}

StatisticPairs PlayerStatistics::getPassStartSectorsWithEndSector(std::multimap<int, int> const& startEnd) const {
  // Ascending by start sector; passes with the same start keep the order in which they ended.
  return StatisticPairs(startEnd.begin(), startEnd.end());
}

int PlayerStatistics::getAngleToIntervallNumber(double degrees) {
  for (int number = 1; number <= INTERVAL_COUNT; ++number) {
    double const lower = INTERVAL_WIDTH * (number - 1);
    // The half-open test puts a boundary in the upper interval: 20 gives 2, and 47 gives 3 because
    // 40 <= 47 < 60. Negative angles and those from 380 on match no interval.
    if (lower <= degrees && degrees < lower + INTERVAL_WIDTH) return number;
  }
  return 0;
}

double PlayerStatistics::getIntervallNumberToAngle(int number) {
  // The result 0.0 is also the lower bound of interval 1, so a caller cannot tell a bad number
  // from it.
  if (number < 1 || number > INTERVAL_COUNT) return 0.0;
  return INTERVAL_WIDTH * (number - 1);
}
