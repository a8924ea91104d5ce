/*
 * Rates points that the own player could lay the ball on to or dribble to, and writes targets,
 * activations and end speeds to the pool. calculateLayOn has to run before calculateDribble,
 * because it moves contested points into dribbleTargets and sets checkDribble.
 * calculateLayOnToSide works apart from them and tests short side passes in a small Situation of
 * its own. The three calculate methods raise OutPlayActivation to 1 on success, and none of them
 * clears it.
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

// The speed at which the lay-ons reach their target.
constexpr double LAY_ON_END_SPEED = 0.4;

}  // namespace

// The pool entries are cleared before checkLayOn is tested, so a skipped lay-on leaves no older
// target behind. checkDribble and dribbleTargets then stay as they were.
void OutPlayAnalyzer::calculateLayOn(Situation const& situation) {
  pool.OutPlayLayOnEndVel = 0.0;
  pool.OutPlayLayOnTarget = Vector();
  pool.OutPlayLayOnActivation = 0.0;
  if (!checkLayOn) return;
  Player const& self = me(situation);
  double const maxX = Field::theFieldLength / 2.0 - 5.0;
  double const maxY = Field::theFieldWidth / 2.0 - 5.0;
  Vector best;
  int bestLead = 0;
  for (Vector const& point : layOnTargets) {
    if (std::fabs(point.x) > maxX || std::fabs(point.y) > maxY) continue;
    int const mine = stepsTo(self, point);
    // The 1000 remains when there is no opposing field player, which makes the point count as
    // free.
    int fastest = 1000;
    for (Player const& o : situation.players)
      if (isOpponent(o) && !o.goalie) fastest = std::min(fastest, stepsTo(o, point));
    // A tie is not enough: with 10 steps for both sides the point goes to the dribble list, with
    // 10 against 11 it has a lead of 1.
    if (fastest - mine < 1) {
      dribbleTargets.push_back(point);
      continue;
    }
    // Leads above 3 count as equal and the later point wins a tie, so the order of layOnTargets
    // matters: leads of 5, 3 and 2 select the second point.
    int const lead = std::min(fastest - mine, 3);
    if (lead >= bestLead) {
      best = point;
      bestLead = lead;
    }
  }
  if (!best.isDefined()) {
    checkDribble = true;
    return;
  }
  pool.OutPlayLayOnEndVel = LAY_ON_END_SPEED;
  pool.OutPlayLayOnTarget = best;
  pool.OutPlayLayOnActivation = 1.0;
  pool.OutPlayActivation = 1.0;
  checkDribble = false;
}

void OutPlayAnalyzer::calculateDribble(Situation const& situation) {
  if (!checkDribble) {
    pool.OutPlayDribblePath = Vector();
    pool.OutPlayDribbleActivation = 0.0;
    return;
  }
  pool.OutPlayLayOnTarget = Vector();
  pool.OutPlayLayOnActivation = 0.0;
  Player const& self = me(situation);
  bool const inPenaltyArea = Field::isPositionInPenaltyArea(OPPONENT_TEAM, self.pos);
  Vector const& goalCentre = Field::theFlagPositions[13];
  Vector best;
  double bestProb = 0.1;
  double bestTurn = 1000.0;
  double bestGoalDist = 1000.0;
  for (Vector const& point : dribbleTargets) {
    // Inside the penalty area only the distance to goalCentre decides; opponents and turning are
    // ignored.
    if (inPenaltyArea) {
      double const dist = point.distanceTo(goalCentre);
      if (dist < bestGoalDist) {
        best = point;
        bestGoalDist = dist;
      }
      bestProb = 0.8;
      continue;
    }
    int const mine = stepsTo(self, point);
    int count = 0;
    for (Player const& o : situation.players)
      if (isOpponent(o) && !o.goalie && stepsTo(o, point) - 2 <= mine) ++count;
    // An opponent counts if it arrives at most two steps after the own player. None gives 0.80,
    // and four or more give 0.68.
    double const prob = 0.83 - 0.03 * (std::min(count, 4) + 1);
    if (prob >= bestProb) {
      double const turn = turnTowards(self, point);
      bestProb = prob;
      if (turn < bestTurn) {
        best = point;
        bestTurn = turn;
      }
    }
  }
  // Without a chosen point the path stays undefined and the activations keep their values.
  if (!best.isDefined()) return;
  pool.OutPlayDribblePath = best;
  pool.OutPlayDribbleActivation = 1.0;
  pool.OutPlayActivation = 1.0;
}

Vector OutPlayAnalyzer::bestSidePoint(Situation const& situation, Situation& local, Player const& self,
                                      double sideDir) const {
  double const maxX = Field::theFieldLength / 2.0 - 5.0;
  double const maxY = Field::theFieldWidth / 2.0 - 5.0;
  Vector best;
  int bestDiff = 4;
  for (double d : {-6.0, -4.0, -2.0, 0.0, 2.0, 4.0, 6.0}) {
    // Only the distances of 4 and 6 m to either side pass this test.
    if (!(std::fabs(d) > 2.1)) continue;
    Vector const point = self.pos + Vector(d, sideDir, Vector::POLAR, Vector::DEGREES);
    // Written as a negated "inside" test, so a NaN coordinate is skipped too.
    if (!(std::fabs(point.x) <= maxX && std::fabs(point.y) <= maxY)) continue;
    // Rows are half metres: 4 m is row 8.
    int const row = std::min(std::max(static_cast<int>(std::lrint(2.0 * self.distTo(point))), 0), 99);
    double const startSpeed = TableData::initialBallVelTable[row][8];
    Ball ball = situation.ball;
    ball.vel = Vector(startSpeed, directionTo(self.pos, point), Vector::POLAR, Vector::DEGREES);
    ball.simulate(1);
    local.setBall(ball);
    local.estimateStepsToBall();
    // The own player is the only team mate in local, so this is its lead over the nearest
    // opponent; it must exceed 4.
    int const diff = local.steps[Situation::NEAREST_OPPONENT] - local.steps[Situation::NEAREST_TEAMMATE];
    if (diff > bestDiff) {
      bestDiff = diff;
      best = point;
    }
  }
  return best;
}

void OutPlayAnalyzer::calculateLayOnToSide(Situation const& situation) {
  if (!checkLayOnToSide) {
    pool.LayOnSideActivation = 0.0;
    pool.LayOnSideTarget = Vector();
    return;
  }
  Player const& self = me(situation);
  Situation local(situation.simStep, situation.time, situation.playMode);
  local.setPlayer(self);
  for (Player const& o : situation.players)
    if (isOpponent(o) && o.distTo(self.pos) < 25.0) local.setPlayer(o);

  Vector const sideA = bestSidePoint(situation, local, self, 90.0);
  Vector const sideB = bestSidePoint(situation, local, self, 270.0);
  // The 0.0 for a missing side never wins, since the choice below also tests isDefined.
  double const turnA = sideA.isDefined() ? turnTowards(self, sideA) : 0.0;
  double const turnB = sideB.isDefined() ? turnTowards(self, sideB) : 0.0;
  Vector chosen;
  if (sideA.isDefined() && (turnA < turnB || !sideB.isDefined()))
    chosen = sideA;
  else if (sideB.isDefined() && (turnB < turnA || !sideA.isDefined()))
    chosen = sideB;
  if (!chosen.isDefined()) {
    pool.LayOnSideActivation = 0.0;
    pool.LayOnSideTarget = Vector();
    return;
  }
  pool.OutPlayActivation = 1.0;
  pool.LayOnSideActivation = 1.0;
  pool.LayOnSideTarget = chosen;
  pool.LayOnSideEndVel = LAY_ON_END_SPEED;
}
