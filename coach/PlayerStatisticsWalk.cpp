// Runs without the ball and dribbles of PlayerStatistics: tracking in play_on,
// closing in stoppages, and the evaluation of the sector sequences.
#include "coach/PlayerStatistics.h"

#include "coach/Situation.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

int const LAST_SEQUENCE_SECTOR = NO_WALK_SECTOR - 1;  // 999

bool isStartOrEnd(int sector) { return sector >= 1 && sector <= LAST_SEQUENCE_SECTOR; }

// A run or dribble under way ends in sector end: the sequence loses its last
// element when it ends where it started, else it gets the end (unless it was
// recorded last) and a 0.
void endWalk(int end, int& startSector, int& lastSector, std::vector<int>& sequence) {
  if (end == startSector) {
    if (!sequence.empty()) sequence.pop_back();
  } else if (end == lastSector) {
    sequence.push_back(0);
  } else {
    sequence.push_back(end);
    sequence.push_back(0);
  }
  lastSector = 0;
  startSector = NO_WALK_SECTOR;
}

// A run or dribble under way goes on in sector current.
void continueWalk(int current, int startSector, int& lastSector, std::vector<int>& sequence) {
  if (current != lastSector && current != startSector) sequence.push_back(current);
  lastSector = current;
}

// Play stopped: the sequence of a run or dribble under way is closed once per
// stoppage; one that has only its start loses it.
void closeSequence(int& closed, int& closeCount, int startSector, int lastSector, std::vector<int>& sequence) {
  if (closed != 0) return;
  closed = 1;
  if (startSector > LAST_SEQUENCE_SECTOR) return;
  if (lastSector == startSector || lastSector <= 0) {
    if (!sequence.empty()) sequence.pop_back();
    return;
  }
  if (closeCount <= 1) sequence.push_back(0);
  closeCount += 1;
}

// The items whose key lies in 1..999, ordered by key, equal keys in their
// order (a counting sort: no memory beyond the kept lists).
template <typename Item, typename Key>
void orderBySector(std::vector<Item> const& items, std::vector<Item>& ordered, Key key) {
  static std::array<int, LAST_SEQUENCE_SECTOR + 2> firstOfKey;
  firstOfKey.fill(0);
  for (Item const& item : items) {
    if (isStartOrEnd(key(item))) ++firstOfKey[key(item) + 1];
  }
  for (int k = 1; k <= LAST_SEQUENCE_SECTOR + 1; ++k) firstOfKey[k] += firstOfKey[k - 1];
  ordered.resize(firstOfKey[LAST_SEQUENCE_SECTOR + 1]);
  for (Item const& item : items) {
    if (isStartOrEnd(key(item))) ordered[firstOfKey[key(item)]++] = item;
  }
}

}  // namespace

void PlayerStatistics::prepareClosing(PLAYER_ID id, int slot) {
  Memory& memory = mutableMemory();
  memory.walkClosed[slot] = 0;
  memory.walkCloseCount[slot] = 1;
  memory.dribbleClosed[id] = 0;
  memory.dribbleCloseCount[id] = 1;
}

void PlayerStatistics::trackWalk(Situation const& situation, PLAYER_ID id, int slot) {
  Memory& memory = mutableMemory();
  std::vector<int>& sequence = memory.walkSequences[slot];
  int const start = walkDirection.getStartSectorOfWalking(situation, id, false);
  if (start <= LAST_SEQUENCE_SECTOR && start > 0 && memory.walkReady[id]) {
    memory.walkReady[id] = false;
    memory.walking[id] = true;
    memory.walkStartSector[id] = start;
    sequence.push_back(start);
  }
  if (!memory.walking[id]) return;
  int const end = walkDirection.getEndSectorOfWalking(situation, id, false);
  if (!isStartOrEnd(end)) {
    int const current = sectors.isInsideSquareSectorWithNumber(situation.playerWithId(id)->position);
    continueWalk(current, memory.walkStartSector[id], memory.walkLastSector[id], sequence);
    return;
  }
  memory.walking[id] = false;
  memory.walkReady[id] = true;
  endWalk(end, memory.walkStartSector[id], memory.walkLastSector[id], sequence);
}

void PlayerStatistics::trackDribble(Situation const& situation, PLAYER_ID id, int slot) {
  Memory& memory = mutableMemory();
  std::vector<int>& sequence = memory.dribbleSequences[id];
  int const start = walkDirection.getStartSectorOfWalking(situation, id, true);
  if (start <= LAST_SEQUENCE_SECTOR && memory.dribbleReady[slot]) {
    memory.dribbleReady[slot] = false;
    memory.dribbling[slot] = true;
    memory.dribbleStartSector[id] = start;
    sequence.push_back(start);
  }
  if (!memory.dribbling[slot]) return;
  int const end = walkDirection.getEndSectorOfWalking(situation, id, true);
  if (!isStartOrEnd(end)) {
    int const current = sectors.isInsideSquareSectorWithNumber(situation.playerWithId(id)->position);
    continueWalk(current, memory.dribbleStartSector[id], memory.dribbleLastSector[id], sequence);
    return;
  }
  memory.dribbling[slot] = false;
  memory.dribbleReady[slot] = true;
  endWalk(end, memory.dribbleStartSector[id], memory.dribbleLastSector[id], sequence);
}

void PlayerStatistics::closeWalk(PLAYER_ID id, int slot) {
  Memory& memory = mutableMemory();
  closeSequence(memory.walkClosed[slot], memory.walkCloseCount[slot], memory.walkStartSector[id],
                memory.walkLastSector[id], memory.walkSequences[slot]);
}

void PlayerStatistics::closeDribble(PLAYER_ID id) {
  Memory& memory = mutableMemory();
  closeSequence(memory.dribbleClosed[id], memory.dribbleCloseCount[id], memory.dribbleStartSector[id],
                memory.dribbleLastSector[id], memory.dribbleSequences[id]);
}

StatisticResult PlayerStatistics::walkResult(Situation const& situation, PLAYER_ID id) const {
  Memory const& memory = mutableMemory();
  StatisticResult result;
  for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
    std::vector<int> const& sequence = memory.walkSequences[slotOf(static_cast<PLAY_SITUATION>(zone), id)];
    result.push_back(getFrequencyOfWalkStartSectors(situation, sequence, false));
    result.push_back(markerList(FIRST_MARKER + 2 * zone));
    result.push_back(getWalkStartSectorsWithAngles(situation, sequence, false));
    result.push_back(markerList(FIRST_MARKER + 2 * zone + 1));
  }
  return result;
}

StatisticResult PlayerStatistics::dribbleResult(Situation const& situation, PLAYER_ID id) const {
  std::vector<int> const& sequence = mutableMemory().dribbleSequences[id];
  // Appended one by one: a braced list would copy the long direction list.
  StatisticResult result;
  result.push_back(getFrequencyOfWalkStartSectors(situation, sequence, true));
  result.push_back(markerList(FIRST_MARKER));
  result.push_back(getWalkStartSectorsWithAngles(situation, sequence, true));
  result.push_back(markerList(FIRST_MARKER + 1));
  return result;
}

StatisticPairs PlayerStatistics::getFrequencyOfWalkStartSectors(Situation const&, std::vector<int> const& sequence,
                                                                bool) const {
  std::map<int, int> counts;
  bool hasStart = false;
  bool counted = false;
  int start = 0;
  for (int const element : sequence) {
    if (element == 0) {
      hasStart = false;
      counted = false;
    } else if (element > LAST_SEQUENCE_SECTOR) {
      continue;
    } else if (!hasStart) {
      hasStart = true;
      start = element;
    } else if (!counted && element != start) {
      counted = true;
      counts[start] += 1;
    }
  }
  StatisticPairs result;
  for (std::pair<int const, int> const& entry : counts) {
    if (isStartOrEnd(entry.first)) result.emplace_back(entry.first, entry.second);
  }
  return result;
}

int PlayerStatistics::directionInterval(int from, int to) const {
  // A sector outside the grid has no centre.
  if (!Sectors::isSector(from) || !Sectors::isSector(to)) return 0;
  // The grid is fixed: each pair's interval is computed once.
  static std::array<std::array<signed char, Sectors::COUNT + 1>, Sectors::COUNT + 1> intervals = [] {
    std::array<std::array<signed char, Sectors::COUNT + 1>, Sectors::COUNT + 1> unknown;
    for (auto& row : unknown) row.fill(-1);
    return unknown;
  }();
  signed char& interval = intervals[from][to];
  if (interval < 0) {
    Vector const way = sectors.getSectorCentre(from) - sectors.getSectorCentre(to);
    interval = static_cast<signed char>(getAngleToIntervallNumber(way.angle(DEGREES)));
  }
  return interval;
}

StatisticPairs PlayerStatistics::getWalkStartSectorsWithAngles(Situation const&, std::vector<int> const& sequence,
                                                               bool endSectors) const {
  // A finished run: its start, its last sector and how often that sector
  // occurs among the run's sectors after the start.
  struct Run {
    int start;
    int last;
    int lastCount;
  };
  // Working lists, kept from call to call so that long sequences need no new memory.
  static std::vector<Run> runs;
  static std::vector<std::pair<int, int>> steps;  // (sector left, sector entered)
  static std::vector<int> current;
  runs.clear();
  steps.clear();
  current.clear();
  int runStart = 0;
  int previous = 0;
  bool armed = false;
  int runNumber = 1;
  int lastElementRun = 0;
  for (int const element : sequence) {
    if (element == 0) {
      if (!armed) {
        armed = true;
        continue;
      }
      if (runStart != 0 && !current.empty()) {
        int const last = current.back();
        runs.push_back({runStart, last, static_cast<int>(std::count(current.begin(), current.end(), last))});
        current.clear();
      }
      ++runNumber;
      armed = false;
      continue;
    }
    if (runNumber - 1 == lastElementRun) {
      current.clear();
      runStart = element;
      previous = 0;
    }
    if (element != runStart) current.push_back(element);
    if (isStartOrEnd(previous)) steps.emplace_back(previous, element);
    previous = element;
    lastElementRun = runNumber;
    armed = true;
  }
  // Runs by start and steps by the sector left, equal keys in the order found.
  static std::vector<Run> orderedRuns;
  static std::vector<std::pair<int, int>> orderedSteps;
  orderBySector(runs, orderedRuns, [](Run const& run) { return run.start; });
  orderBySector(steps, orderedSteps, [](std::pair<int, int> const& step) { return step.first; });

  StatisticPairs result;
  for (Run const& run : orderedRuns) {
    int const value = endSectors ? run.last : directionInterval(run.start, run.last);
    for (int i = 0; i < run.lastCount; ++i) result.emplace_back(run.start, value);
  }
  if (!steps.empty()) result.emplace_back(STEP_SEPARATOR, STEP_SEPARATOR);
  for (std::pair<int, int> const& step : orderedSteps) {
    if (step.first != step.second) result.emplace_back(step.first, directionInterval(step.first, step.second));
  }
  return result;
}
