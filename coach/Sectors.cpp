/*
 * Maps field positions to numbered sectors and back, and counts per opponent how long each sector
 * is occupied. The geometry methods derive the edges from the field's length and width, while the
 * counting methods write to one process-wide set of tables. The getSectorFrequency methods go
 * through countOccupancy, which counts the current cycle if allowed and then returns a view of the
 * requested table, so the result already includes that cycle. Every call that counts adds a cycle,
 * so a player should be counted once per cycle and group.
 */
#include "coach/Sectors.h"

#include "coach/Situation.h"

#include <iostream>

namespace {

double const COLUMN_WIDTH = 10.0;
double const ROW_HEIGHT = 4.25;

// The index i of the interval (first + step * (i - 1), first + step * i] that
// holds the value, or -1. The edges are sums of exact binary fractions, so the
// comparisons are exact; NaN is in no interval.
int intervalIndex(double value, double firstUpper, double step, int count) {
  // With a first upper edge of -42.5 and a step of 10, the value -42.5 gives 0 and -42.4 gives 1.
  // The test against the lower edge decides only for i = 0, because later rounds are reached only
  // by values above the previous upper edge.
  for (int i = 0; i < count; ++i) {
    double const upper = firstUpper + step * i;
    if (value <= upper) return value > upper - step ? i : -1;
  }
  return -1;
}

bool isFirstColumn(int number) { return number % Sectors::COLUMNS == 1; }
bool isLastColumn(int number) { return number % Sectors::COLUMNS == 0; }

}  // namespace

Sectors::Sectors() : field() {}

double Sectors::firstRightEdge() const { return COLUMN_WIDTH - field.length / 2.0; }

double Sectors::firstTopEdge() const { return ROW_HEIGHT - field.width / 2.0; }

// Row and column count from 0, so sector 12 is row 1, column 1. With first edges at -42.5 and
// -29.75 its corners are (-42.5, -25.5) and (-32.5, -29.75); "top" is the larger y.
std::pair<Vector, Vector> Sectors::getSectorEdges(int number) const {
  if (!isSector(number)) return {Vector(), Vector()};
  int const row = (number - 1) / COLUMNS;
  int const column = (number - 1) % COLUMNS;
  double const right = firstRightEdge() + COLUMN_WIDTH * column;
  double const top = firstTopEdge() + ROW_HEIGHT * row;
  return {Vector(right - COLUMN_WIDTH, top), Vector(right, top - ROW_HEIGHT)};
}

Vector Sectors::getSectorCentre(int number) const {
  if (!isSector(number)) return Vector();
  std::pair<Vector, Vector> const edges = getSectorEdges(number);
  return Vector((edges.first.x + edges.second.x) / 2.0, (edges.first.y + edges.second.y) / 2.0);
}

// Reverses the split made in getSectorEdges: row 1 and column 1 give 10 * 1 + 1 + 1 = 12. A point
// on an edge shared by two sectors belongs to the one with the smaller number.
int Sectors::isInsideSquareSectorWithNumber(Vector point) const {
  int const column = intervalIndex(point.x, firstRightEdge(), COLUMN_WIDTH, COLUMNS);
  int const row = intervalIndex(point.y, firstTopEdge(), ROW_HEIGHT, ROWS);
  if (column < 0 || row < 0) return NO_SECTOR;
  return COLUMNS * row + column + 1;
}

int Sectors::neighboursOf(int number, int (&neighbours)[MAX_NEIGHBOURS]) {
  if (!isSector(number)) return 0;
  int count = 0;
  // The column tests stop the list from wrapping into another row: 10 and 11 are consecutive
  // numbers but lie at opposite ends of the field.
  auto rowFrom = [&](int m) {
    neighbours[count++] = m;
    if (!isLastColumn(m)) neighbours[count++] = m + 1;
    if (!isFirstColumn(m)) neighbours[count++] = m - 1;
  };
  // Sector 1 gets 2, 11 and 12. Sector 12 gets 11, 13, 2, 3, 1, 22, 23 and 21, which uses all 8
  // places of the array.
  if (!isFirstColumn(number)) neighbours[count++] = number - 1;
  if (!isLastColumn(number)) neighbours[count++] = number + 1;
  if (number > COLUMNS) rowFrom(number - COLUMNS);
  if (number <= COUNT - COLUMNS) rowFrom(number + COLUMNS);
  return count;
}

std::list<int> Sectors::getSectorNeighbours(int number) const {
  int neighbours[MAX_NEIGHBOURS];
  int const count = neighboursOf(number, neighbours);
  return std::list<int>(neighbours, neighbours + count);
}

Sectors::Counters& Sectors::mutableCounters() {
  static Counters theCounters;
  return theCounters;
}

Sectors::Counters const& Sectors::counters() { return mutableCounters(); }

void Sectors::resetMemoryForTests() { mutableCounters() = Counters(); }

void Sectors::countCycle(OccupancyTable& table, Situation const& situation, PLAYER_ID id) const {
  // The cycle counts even when the player stands outside the grid, so the percentages of a player
  // can add up to less than 100. It also keeps the divisor of perCentOf above zero wherever a
  // sector count is.
  table.cycles[id] += 1;
  int const sector = isInsideSquareSectorWithNumber(situation.playerWithId(id)->position);
  if (sector == NO_SECTOR) {
    std::cout << "OppPlayer groesser als 52.0\n";
    return;
  }
  table.sectors[id][sector] += 1;
}

// The view points into the live table but copies the cycle count. Read it before counting again,
// or new sector counts are divided by an old total.
Sectors::Occupancy Sectors::occupancyOf(OccupancyTable const& table, PLAYER_ID id) {
  return Occupancy(table.sectors[id], table.cycles[id]);
}

std::map<int, double> Sectors::Occupancy::toMap() const {
  std::map<int, double> result;
  forEach([&result](int sector, double perCent) { result.emplace_hint(result.end(), sector, perCent); });
  return result;
}

// Chooses the table by play mode and the sign of the ball's y. The last table takes whatever the
// three tests leave over.
int Sectors::cornerTableCounted(Situation const& situation) {
  double const ballY = situation.ball.position.y;
  if (situation.playMode == CORNER_KICK_L && ballY > 0.0) return CORNER_LEFT_WITH_POSITIVE_Y_BALL;
  if (situation.playMode == CORNER_KICK_L && ballY < 0.0) return CORNER_LEFT_WITH_NEGATIVE_Y_BALL;
  if (situation.playMode == CORNER_KICK_R && ballY > 0.0) return CORNER_RIGHT_WITH_POSITIVE_Y_BALL;
  return CORNER_RIGHT_WITH_NEGATIVE_Y_BALL;
}

// Maps unexpected parameters to the last corner table, which keeps the array index within 0..3.
int Sectors::cornerTableRead(int parameter) {
  bool const ownTable = parameter == CORNER_LEFT_WITH_NEGATIVE_Y_BALL ||
                        parameter == CORNER_LEFT_WITH_POSITIVE_Y_BALL ||
                        parameter == CORNER_RIGHT_WITH_POSITIVE_Y_BALL;
  return ownTable ? parameter : CORNER_RIGHT_WITH_NEGATIVE_Y_BALL;
}

Sectors::Occupancy Sectors::countOccupancy(Situation const& situation, PLAYER_ID id, OccupancyGroup group,
                                           int parameter, bool count) {
  // The id indexes the tables directly, so this test has to come before any access.
  if (!isStatisticsPlayer(id)) return Occupancy();
  Counters& counters = mutableCounters();
  bool const playOn = situation.playMode == PLAY_ON;
  switch (group) {
    case OccupancyGroup::TOTAL:
      if (count && playOn) countCycle(counters.total, situation, id);
      return occupancyOf(counters.total, id);
    case OccupancyGroup::PLAY_SITUATION:
      if (!isPlaySituation(parameter)) return Occupancy();
      if (count && playOn) countCycle(counters.bySituation[parameter], situation, id);
      return occupancyOf(counters.bySituation[parameter], id);
    case OccupancyGroup::CORNER:
      // The set-play groups do not check for a matching play mode, so the caller must ask for
      // counting only during that kind of set play. Counting follows the situation and reading
      // follows the parameter, so a call may count in one table and return another.
      if (count) countCycle(counters.corner[cornerTableCounted(situation)], situation, id);
      return occupancyOf(counters.corner[cornerTableRead(parameter)], id);
    case OccupancyGroup::GOAL_KICK:
      if (count) countCycle(counters.goalKick[situation.playMode == GOAL_KICK_L ? 0 : 1], situation, id);
      return occupancyOf(counters.goalKick[parameter == GOAL_KICK_LEFT ? 0 : 1], id);
    case OccupancyGroup::FREE_KICK_AFTER_CATCH:
      if (count) {
        countCycle(counters.freeKickAfterCatch[situation.playMode == CATCH_BALL_AND_FREE_KICK_L ? 0 : 1], situation,
                   id);
      }
      return occupancyOf(counters.freeKickAfterCatch[parameter == CATCH_BALL_FREE_KICK_LEFT ? 0 : 1], id);
  }
  return Occupancy();
}

// Has no switch for counting: each call in play_on adds a cycle. The 0 is a filler, as TOTAL
// ignores the parameter.
std::map<int, double> Sectors::getSectorFrequencyTotal(Situation const& situation, PLAYER_ID id) {
  return countOccupancy(situation, id, OccupancyGroup::TOTAL, 0, true).toMap();
}

std::map<int, double> Sectors::getSectorFrequency(Situation const& situation, PLAYER_ID id,
                                                  PLAY_SITUATION playSituation, bool count) {
  return countOccupancy(situation, id, OccupancyGroup::PLAY_SITUATION, playSituation, count).toMap();
}

std::map<int, double> Sectors::getSectorFrequencyCorner(Situation const& situation, PLAYER_ID id,
                                                        STANDARD_SITUATION_PARAMETER parameter, bool count) {
  return countOccupancy(situation, id, OccupancyGroup::CORNER, parameter, count).toMap();
}

std::map<int, double> Sectors::getSectorFrequencyGoalKick(Situation const& situation, PLAYER_ID id,
                                                          STANDARD_SITUATION_PARAMETER parameter, bool count) {
  return countOccupancy(situation, id, OccupancyGroup::GOAL_KICK, parameter, count).toMap();
}

std::map<int, double> Sectors::getSectorFrequencyFreeKickAfterCatch(Situation const& situation, PLAYER_ID id,
                                                                    STANDARD_SITUATION_PARAMETER parameter,
                                                                    bool count) {
  return countOccupancy(situation, id, OccupancyGroup::FREE_KICK_AFTER_CATCH, parameter, count).toMap();
}
