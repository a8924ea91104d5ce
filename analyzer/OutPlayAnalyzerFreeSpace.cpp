/*
 * Plays against the goalie once calculateTargets has found nobody else to beat. As long as the
 * goalie is more than 5 m away or unknown, the player dribbles to the goal centre. Otherwise a
 * grid around him is searched for a point beside the goalie that he reaches clearly first, and the
 * result is published as a dribble or, if he has enough lead and stamina, as a lay-on to himself.
 * Publishing switches one of the two activations on and the other off.
 */
#include "analyzer/AnalyzerPool.h"
#include "analyzer/OutPlayAnalyzer.h"
#include "analyzer/OutPlaySupport.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"

#include <algorithm>
#include <cmath>

using namespace outplay;

namespace {

// An x difference that a line's slope may divide by: at least 0.01 in size, sign kept.
double safeDx(double dx) {
  if (dx == 0.0) return 0.01;
  return std::fabs(dx) < 0.01 ? std::copysign(0.01, dx) : dx;
}

// y at x of the line through `from` and `through`.
double lineY(Vector const& from, Vector const& through, double x) {
  return from.y + (through.y - from.y) / safeDx(through.x - from.x) * (x - from.x);
}

// A grid point nearest to an aim, with its distance.
struct BestPoint {
  Vector aim;
  Vector point;
  double dist;

  explicit BestPoint(Vector const& aimAt) : aim(aimAt), point(), dist(1000.0) {}
  void offer(Vector const& candidate) {
    double const d = candidate.distanceTo(aim);
    // The comparison includes equality, so of two equally near candidates the later one wins.
    if (d <= dist) {
      dist = d;
      point = candidate;
    }
  }
};

// A best point qualifies once a candidate set it and it lies more than 1 m away.
bool qualifies(BestPoint const& best, Player const& self) {
  if (!best.point.isDefined()) return false;
  double const dist = self.distTo(best.point);
  // An unknown distance passes. The 1 m limit rejects the own position, which is itself a point of
  // the grid.
  return dist == UNDEF_DOUBLE || dist > 1.0;
}

// Fixed decay of the free-space lay-on's end speed.
constexpr double LAY_ON_DECAY = 0.94;

}  // namespace

// The direction passed in is a position on the field, the goal centre or a chosen point, and not a
// vector relative to the player.
void OutPlayAnalyzer::publishFreeSpaceDribble(Vector const& direction, double prob) {
  pool.FreeSpaceLayOnActivation = 0.0;
  pool.FreeSpaceDribbleActivation = 1.0;
  pool.FreeSpaceDribbleDir = direction;
  pool.FreeSpaceProb = prob;
}

void OutPlayAnalyzer::calculateFreeSpace(Situation const& situation) {
  if (!checkFreeSpace) {
    pool.FreeSpaceProb = 0.0;
    return;
  }
  Player const& self = me(situation);
  Player const& goalie = situation.goalie(OPPONENT_TEAM);
  Vector const& goalCentre = Field::theFlagPositions[13];

  // The chance, limited to [0, 1].
  Player const& nearestOpponent = situation.nearestPlayer(OPPONENT_TEAM);
  // The returned player is not needed; the call is made for the step count read in the next
  // statement.
  situation.nearestPlayer(OWN_TEAM);
  int const diff = situation.steps[Situation::NEAREST_OPPONENT] - situation.steps[Situation::NEAREST_TEAMMATE];
  // With equal step counts the chance is 0.3 and each cycle the opponent is quicker takes off 0.1,
  // so it reaches 0 at three. A lead of one cycle already gives 1.0.
  double prob = diff / 10.0 + 0.3;
  if (diff >= 1 || nearestOpponent.pos.x - 2.0 <= self.pos.x ||
      (nearestOpponent.id == goalie.id && std::fabs(goalie.pos.x - self.pos.x) > 3.0))
    prob = 1.0;
  prob = std::min(std::max(prob, 0.0), 1.0);

  Vector const toGoalie = goalie.pos - self.pos;
  if (!toGoalie.isDefined() || toGoalie.length() > 5.0) {
    publishFreeSpaceDribble(goalCentre, prob);
    return;
  }

  Vector const g = goalie.id <= OPPONENT_11 ? goalie.pos : goalCentre;
  Vector aim = g;
  bool goalSide = false;
  // With the goalie already passed, or standing close in front of his goal, the aim is the goal
  // itself and the search for reachable points is skipped.
  if (g.x < self.pos.x || (g.x > 36.0 && std::fabs(g.y) <= 7.5)) {
    aim = Vector(52.0, 0.0);
    goalSide = true;
  }

  // The wedge between the lines from me past both sides of the goalie's reach.
  double const a = directionTo(self.pos, aim);
  double const reach = Configuration::instance()->catchable_area_l + 2.0;
  // Two points square to the line of sight, one on each side of the aim. From (40, 0) with the aim
  // at (44, 0) and a reach of 3 m, the lines run through (44, 3) and (44, -3) and end at y = 9 and
  // y = -9 on x = 52.
  Vector const pl = aim + Vector(reach, a + 90.0, Vector::POLAR, Vector::DEGREES);
  Vector const pr = aim + Vector(reach, a - 90.0, Vector::POLAR, Vector::DEGREES);
  double h = lineY(self.pos, pl, 52.0);
  double i = lineY(self.pos, pr, 52.0);
  // An end beyond the side line, as a steep line gives, is replaced by the middle of the goal
  // line.
  if (std::fabs(h) > 34.0) h = 0.0;
  if (std::fabs(i) > 34.0) i = 0.0;
  double const myY = self.pos.y;
  // Both lines lead away from the middle of the field here, so passing the goalie on either side
  // would take the player outwards.
  if ((myY > h && myY > i && myY <= 0.0) || (myY < h && myY < i && myY > 0.0)) goalSide = true;
  Vector const upperEnd(52.0, h);
  Vector const lowerEnd(52.0, i);

  PlayerTypes const* types = PlayerTypes::instance();
  int const goalieType = types->typeOfPlayer(goalie.id);
  Vector result;
  BestPoint best0(Vector(52.0, 0.0));
  BestPoint bestLow(Vector(52.0, -7.5));
  BestPoint bestHigh(Vector(52.0, 7.5));
  int back = 0;
  for (int column = 0; column <= 16; column += 2) {
    double x = self.pos.x + column;
    // Columns too close to the goal line are replaced by ones 1, 2, 3 m and so on behind the
    // player, which keeps the number of columns.
    if (std::fabs(x) > Field::theFieldLength / 2.0 - 4.0) x = self.pos.x - ++back;
    for (int row = -20; row <= 20; row += 2) {
      Vector const point(x, myY + row);
      if (std::fabs(point.y) > 18.0) continue;
      // Only points outside the wedge remain. In the first column both lines pass through the
      // player, so every row there passes.
      if (!(point.y >= lineY(self.pos, upperEnd, x) || point.y <= lineY(self.pos, lowerEnd, x))) continue;
      if (goalSide) {
        // The value depends on the aim alone, so each further point sets the same one. For the aim
        // (52, 0) it is (47, -5).
        result = Vector(aim.x - 5.0, aim.y <= 0.0 ? aim.y - 5.0 : aim.y + 5.0);
        continue;
      }
      // The player has to be at least three cycles quicker than the goalie: if the goalie needs
      // 10, he may need 7 at most.
      if (!(stepsTo(self, point) < types->getMinStepsForDist(goalieType, g.distanceTo(point)) - 2)) continue;
      best0.offer(point);
      bestLow.offer(point);
      bestHigh.offer(point);
    }
  }

  if (!goalSide) {
    int c0 = 0, cLow = 0, cHigh = 0;
    // The three best points are offered the same candidates, so one defined point stands for all.
    // Without candidates the counts stay 0 and qualifies rejects the undefined points below.
    if (best0.point.isDefined()) {
      int const mine0 = stepsTo(self, best0.point);
      int const mineLow = stepsTo(self, bestLow.point);
      int const mineHigh = stepsTo(self, bestHigh.point);
      for (Player const& o : situation.players) {
        if (!isOpponent(o) || o.goalie) continue;
        c0 += stepsTo(o, best0.point) < mine0;
        cLow += stepsTo(o, bestLow.point) < mineLow;
        cHigh += stepsTo(o, bestHigh.point) < mineHigh;
      }
    }
    // If no field opponent is quicker to any of the three, the distance from the goalie decides.
    // Otherwise the number of quicker opponents does, where the central point wins ties and an
    // outer one needs strictly fewer than both others.
    if (c0 == 0 && cLow == 0 && cHigh == 0) {
      double const d0 = g.distanceTo(best0.point);
      double const dLow = g.distanceTo(bestLow.point);
      double const dHigh = g.distanceTo(bestHigh.point);
      if (!(dLow > d0) && !(dHigh > d0) && qualifies(best0, self))
        result = best0.point;
      else if (dLow > d0 && dLow > dHigh && qualifies(bestLow, self))
        result = bestLow.point;
      else if (dHigh > d0 && dHigh > dLow && qualifies(bestHigh, self))
        result = bestHigh.point;
    } else if (c0 <= cLow && c0 <= cHigh && qualifies(best0, self)) {
      result = best0.point;
    } else if (cLow < c0 && cLow < cHigh && qualifies(bestLow, self)) {
      result = bestLow.point;
    } else if (cHigh < c0 && cHigh < cLow && qualifies(bestHigh, self)) {
      result = bestHigh.point;
    }
  }
  // No usable grid point: dribble towards the goal as for a far goalie.
  if (!result.isDefined()) {
    publishFreeSpaceDribble(goalCentre, prob);
    return;
  }

  int const mine = stepsTo(self, result);
  int fastest = 1000;
  for (Player const& o : situation.players)
    if (isOpponent(o)) fastest = std::min(fastest, stepsTo(o, result));
  // The goalie is included in fastest. Each cycle of running is counted as 100 stamina, so a run
  // of 12 cycles needs more than 2600.
  bool const layOn = mine < fastest - 2 && std::fabs(self.pos.x) >= 34.0 && !goalSide &&
                     Field::isPositionInPenaltyArea(OPPONENT_TEAM, result) && mine > 8 && mine < 25 &&
                     self.stamina - 100.0 * mine > 1400.0;
  if (!layOn) {
    publishFreeSpaceDribble(result, prob);
    return;
  }
  double const dist = result.distanceTo(situation.ball.pos);
  // A lay-on takes 9 to 24 cycles here, so the index stays between 8 and 23.
  double const startSpeed = dist / TableData::ballDecayPartialSumTable[std::min(std::max(mine - 1, 0), 99)];
  // Rows are half metres and columns steps of 0.05 in speed: 12.3 m gives row 25, a speed of 1.62
  // gives column 32. The limits keep both inside the table.
  int const distRow = std::min(std::max(static_cast<int>(std::lrint(2.0 * dist)), 0), 99);
  int const speedColumn = std::min(std::max(static_cast<int>(std::lrint(20.0 * startSpeed)), 0), 55);
  // The start speed decays once per step from the table; 1.6 after 10 steps leaves about 0.86.
  double const endSpeed =
      std::pow(LAY_ON_DECAY, TableData::ballStepsForDistStartVelTable[distRow][speedColumn]) * startSpeed;
  pool.FreeSpaceLayOnActivation = 1.0;
  pool.FreeSpaceDribbleActivation = 0.0;
  pool.FreeSpaceLayOnTarget = result;
  pool.FreeSpaceLayOnEndVel = endSpeed;
  pool.FreeSpaceProb = prob;
}
