/*
 * Turns the ball's state at construction into a start point, a direction and a table column, from
 * which a later position is one table lookup and one vector sum.
 */
#include "analyzer/InterceptBallPath.h"

#include "player/TableData.h"
#include "worldmodel/Ball.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>

InterceptBallPath::InterceptBallPath(Ball const& ball)
    : start(ball.pos), direction(SkillGeometry::direction(ball.vel)), speedColumn(speedIndex(ball.vel)) {}

int InterceptBallPath::speedIndex(Vector const& velocity) {
  if (!velocity.isDefined()) return 0;
  int const last = TableData::SPEED_COLUMNS - 1;
  // One column stands for 0.05 of speed: a speed of 1.02 scales to 20.4 and rounds to column 20.
  double scaled = velocity.length() * 20.0;
  // Clamped before rounding, so lrint never sees a value outside the int range.
  if (!(scaled > 0.0)) return 0;
  if (scaled > last) scaled = last;
  long const rounded = std::lrint(scaled);
  if (rounded <= 0) return 0;
  if (rounded > last - 1) return last;
  return static_cast<int>(rounded);
}

Vector InterceptBallPath::at(int k) const {
  int const row = k < 0 ? 0 : (k > TableData::CYCLE_ROWS - 1 ? TableData::CYCLE_ROWS - 1 : k);
  if (direction == UNDEF_DOUBLE) return Vector();
  return SkillGeometry::sum(start, SkillGeometry::polar(TableData::ballDistTable[row][speedColumn], direction));
}
