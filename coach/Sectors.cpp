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

int Sectors::isInsideSquareSectorWithNumber(Vector point) const {
  int const column = intervalIndex(point.x, firstRightEdge(), COLUMN_WIDTH, COLUMNS);
  int const row = intervalIndex(point.y, firstTopEdge(), ROW_HEIGHT, ROWS);
  if (column < 0 || row < 0) return NO_SECTOR;
  return COLUMNS * row + column + 1;
}

int Sectors::neighboursOf(int number, int (&neighbours)[MAX_NEIGHBOURS]) {
  if (!isSector(number)) return 0;
  int count = 0;
  auto rowFrom = [&](int m) {
    neighbours[count++] = m;
    if (!isLastColumn(m)) neighbours[count++] = m + 1;
    if (!isFirstColumn(m)) neighbours[count++] = m - 1;
  };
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
  table.cycles[id] += 1;
  int const sector = isInsideSquareSectorWithNumber(situation.playerWithId(id)->position);
  if (sector == NO_SECTOR) {
    std::cout << "OppPlayer groesser als 52.0\n";
    return;
  }
  table.sectors[id][sector] += 1;
}

std::map<int, double> Sectors::occupancyOf(OccupancyTable const& table, PLAYER_ID id) {
  std::map<int, double> result;
  // 100 * k / C rather than k / (C / 100): exact when k equals C.
  for (std::pair<int const, int> const& entry : table.sectors[id]) {
    result.emplace_hint(result.end(), entry.first, perCentOf(entry.second, table.cycles[id]));
  }
  return result;
}

std::map<int, double> Sectors::getSectorFrequencyTotal(Situation const& situation, PLAYER_ID id) {
  if (!isStatisticsPlayer(id)) return {};
  OccupancyTable& table = mutableCounters().total;
  if (situation.playMode == PLAY_ON) countCycle(table, situation, id);
  return occupancyOf(table, id);
}

std::map<int, double> Sectors::getSectorFrequency(Situation const& situation, PLAYER_ID id,
                                                  PLAY_SITUATION playSituation, bool count) {
  if (!isStatisticsPlayer(id) || !isPlaySituation(playSituation)) return {};
  OccupancyTable& table = mutableCounters().bySituation[playSituation];
  if (count && situation.playMode == PLAY_ON) countCycle(table, situation, id);
  return occupancyOf(table, id);
}

std::map<int, double> Sectors::getSectorFrequencyCorner(Situation const& situation, PLAYER_ID id,
                                                        STANDARD_SITUATION_PARAMETER parameter, bool count) {
  if (!isStatisticsPlayer(id)) return {};
  OccupancyTable* corners = mutableCounters().corner;
  if (count) {
    double const ballY = situation.ball.position.y;
    STANDARD_SITUATION_PARAMETER counted = CORNER_RIGHT_WITH_NEGATIVE_Y_BALL;
    if (situation.playMode == CORNER_KICK_L && ballY > 0.0) {
      counted = CORNER_LEFT_WITH_POSITIVE_Y_BALL;
    } else if (situation.playMode == CORNER_KICK_L && ballY < 0.0) {
      counted = CORNER_LEFT_WITH_NEGATIVE_Y_BALL;
    } else if (situation.playMode == CORNER_KICK_R && ballY > 0.0) {
      counted = CORNER_RIGHT_WITH_POSITIVE_Y_BALL;
    }
    countCycle(corners[counted], situation, id);
  }
  bool const ownTable = parameter == CORNER_LEFT_WITH_NEGATIVE_Y_BALL ||
                        parameter == CORNER_LEFT_WITH_POSITIVE_Y_BALL ||
                        parameter == CORNER_RIGHT_WITH_POSITIVE_Y_BALL;
  return occupancyOf(corners[ownTable ? parameter : CORNER_RIGHT_WITH_NEGATIVE_Y_BALL], id);
}

std::map<int, double> Sectors::getSectorFrequencyGoalKick(Situation const& situation, PLAYER_ID id,
                                                          STANDARD_SITUATION_PARAMETER parameter, bool count) {
  if (!isStatisticsPlayer(id)) return {};
  OccupancyTable* goalKicks = mutableCounters().goalKick;
  if (count) countCycle(goalKicks[situation.playMode == GOAL_KICK_L ? 0 : 1], situation, id);
  return occupancyOf(goalKicks[parameter == GOAL_KICK_LEFT ? 0 : 1], id);
}

std::map<int, double> Sectors::getSectorFrequencyFreeKickAfterCatch(Situation const& situation, PLAYER_ID id,
                                                                    STANDARD_SITUATION_PARAMETER parameter,
                                                                    bool count) {
  if (!isStatisticsPlayer(id)) return {};
  OccupancyTable* freeKicks = mutableCounters().freeKickAfterCatch;
  if (count) countCycle(freeKicks[situation.playMode == CATCH_BALL_AND_FREE_KICK_L ? 0 : 1], situation, id);
  return occupancyOf(freeKicks[parameter == CATCH_BALL_FREE_KICK_LEFT ? 0 : 1], id);
}
