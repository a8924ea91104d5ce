/*
 * Prepares the play past the opponents for a player within 3 m of the ball. Each deliberator pass
 * first resets the results in the pool, then calculateTargets looks for free gaps in a cone around
 * the preferred walk direction and places candidate points in them. It also sets the check flags,
 * which select the kind of play for the calculations after it, so it has to run before them. With
 * nobody left to beat, or inside the opponents' penalty area, the cone is skipped and only the
 * free-space play is chosen.
 */
#include "analyzer/OutPlayAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "analyzer/OutPlaySupport.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>

using namespace outplay;

OutPlayAnalyzer::OutPlayAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                 WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel),
      checkLayOn(false),
      checkDribble(false),
      checkFreeSpace(false),
      checkLayOnToSide(false),
      openingAngle(60.0),
      angleStep(10.0) {
  id = AnalyzerId::OUTPLAY;
}

OutPlayAnalyzer::~OutPlayAnalyzer() {
  layOnTargets.clear();
  dribbleTargets.clear();
}

bool OutPlayAnalyzer::AbsolutY::operator()(Player const& a, Player const& b) const { return a.pos.y < b.pos.y; }

// Folding puts an interval that starts just below 0° in front of one just above it: 350 becomes
// -10 and sorts before 10. An undefined edge is compared as it is.
bool OutPlayAnalyzer::RightEdgeAsc::operator()(anglePair const& a, anglePair const& b) const {
  auto fold = [](double edge) {
    if (edge == UNDEF_DOUBLE) return edge;
    double const folded = normalizeAngle(edge);
    return folded >= 180.0 ? folded - 360.0 : folded;
  };
  return fold(a.rightEdge) < fold(b.rightEdge);
}

void OutPlayAnalyzer::resetResults() {
  pool.OutPlayDribblePath = Vector();
  pool.OutPlayDribbleActivation = 0.0;
  pool.OutPlayLayOnEndVel = 0.0;
  pool.OutPlayLayOnTarget = Vector();
  pool.OutPlayLayOnActivation = 0.0;
  pool.OutPlayActivation = 0.0;
  pool.FreeSpaceProb = 0.0;
  pool.FreeSpaceDribbleDir = Vector();
  pool.FreeSpaceLayOnEndVel = 0.0;
  pool.FreeSpaceLayOnTarget = Vector();
  pool.FreeSpaceLayOnActivation = 0.0;
  pool.FreeSpaceDribbleActivation = 0.0;
  pool.LayOnSideActivation = 0.0;
  pool.LayOnSideEndVel = 0.0;
  pool.LayOnSideTarget = Vector();
}

void OutPlayAnalyzer::deliberatorAnalyze(Situation const& situation) {
  resetResults();
  Vector const toBall = situation.ball.pos - me(situation).pos;
  // The results are already reset here, so an unknown or distant ball leaves all activations at 0.
  // Flags and target lists keep their old content, but nothing reads them in this pass.
  if (!toBall.isDefined() || toBall.length() >= 3.0) return;
  calculateTargets(situation);
  calculateLayOn(situation);
  calculateDribble(situation);
  calculateLayOnToSide(situation);
  calculateFreeSpace(situation);
}

void OutPlayAnalyzer::executorAnalyze(Situation const& /*situation*/) {}

void OutPlayAnalyzer::clearFlags() { checkLayOn = checkDribble = checkFreeSpace = checkLayOnToSide = false; }

// Each way out sets all four flags, so none survives from an earlier cycle.
void OutPlayAnalyzer::calculateTargets(Situation const& situation) {
  dribbleTargets.clear();
  layOnTargets.clear();
  pool.OutPlayActivation = 0.0;
  Player const& self = me(situation);
  double const walkDir = formation.getPreferredWalkDir(self.id, self.pos);
  double const lower = normalizeAngle(walkDir - openingAngle);
  double const upper = normalizeAngle(walkDir + openingAngle);

  Player const& goalie = situation.goalie(OPPONENT_TEAM);
  double const myGoalieDist = self.distTo(goalie.pos);
  std::list<Player> inCone;
  std::list<Player> inFront;
  bool anyToBeat = false;
  for (Player const& p : situation.players) {
    if (!isOpponent(p)) continue;
    // Opponents up to 10 m behind still count as ahead, since they can interfere with a run that
    // is only starting.
    bool const ahead = p.pos.x > self.pos.x - 10.0;
    if (ahead && p.distTo(self.pos) < 15.0 && isAngleBetween(directionTo(self.pos, p.pos), lower, upper))
      inCone.push_back(p);
    if (ahead) inFront.push_back(p);
    if (!p.goalie && (p.distTo(goalie.pos) < myGoalieDist - 3.0 || p.pos.x > self.pos.x)) anyToBeat = true;
  }
  if (!anyToBeat || Field::isPositionInPenaltyArea(OPPONENT_TEAM, self.pos)) {
    clearFlags();
    checkFreeSpace = true;
    return;
  }

  std::vector<double> const directions =
      gapDirections(gapsBetween(blockedIntervals(self, inCone, lower, upper)));
  double const maxX = Field::theFieldLength / 2.0 - 2.0;
  double const maxY = Field::theFieldWidth / 2.0 - 2.0;
  std::vector<Vector> candidates;
  for (double dir : directions) {
    // Four points on each direction; those less than 2 m inside the field's borders are dropped.
    for (double dist : {8.0, 13.0, 18.0, 23.0}) {
      Vector const point = self.pos + Vector(dist, dir, Vector::POLAR, Vector::DEGREES);
      if (std::fabs(point.x) <= maxX && std::fabs(point.y) <= maxY) candidates.push_back(point);
    }
  }
  // Without a usable point all flags go off, so the free-space play is not tried either.
  if (candidates.empty()) {
    clearFlags();
    return;
  }
  sortCandidates(self, candidates, inFront);
  // A single lay-on target is enough to prefer the lay-on; dribbling is considered only when there
  // is none.
  if (!layOnTargets.empty()) {
    clearFlags();
    checkLayOn = true;
    return;
  }
  checkDribble = true;
  checkLayOn = checkFreeSpace = false;
  // The short lay-on to the side is an addition to the dribble, and only makes sense with the
  // nearest opponent at least 2 m further up.
  checkLayOnToSide = self.pos.x > -10.0 && self.pos.x < 36.0 &&
                     situation.nearestPlayer(OPPONENT_TEAM).pos.x >= self.pos.x + 2.0;
}

std::list<OutPlayAnalyzer::anglePair> OutPlayAnalyzer::blockedIntervals(Player const& me,
                                                                        std::list<Player> coneOpponents,
                                                                        double lower, double upper) const {
  // The order by y matters only for equal right edges, because gapsBetween sorts the intervals
  // again.
  coneOpponents.sort(AbsolutY());  // std::list::sort is stable
  // The two borders block what lies outside the cone. For walk direction 0 these are 60° to 179°
  // and 181° to 300°. The pairs are written left edge first.
  std::list<anglePair> blocked = {{179.0, upper}, {lower, 181.0}};
  for (Player const& p : coneOpponents) {
    double const dist = me.distTo(p.pos);
    // Within 5 m a field player blocks 15° to either side, further away or at an unknown distance
    // only 3°. A goalie blocks 3° or 2°.
    double halfWidth = p.goalie ? 3.0 : 15.0;
    if (dist == UNDEF_DOUBLE || dist > 5.0) halfWidth = p.goalie ? 2.0 : 3.0;
    double const dir = directionTo(me.pos, p.pos);
    double right = dir - halfWidth;
    // Edges are brought back into the circle: an opponent at 2° with half width 3 blocks from 359°
    // to 5°.
    if (dir < 180.0 && right < 0.0) right += 360.0;
    double left = dir + halfWidth;
    if (dir > 180.0 && left > 360.0) left -= 360.0;
    blocked.push_back({left, right});
  }
  return blocked;
}

// Walks through the sorted intervals and merges overlapping ones, so a gap is recorded only where
// the next interval starts beyond the merged one. Borders 181-300 and 60-179 with an opponent at
// 357-3 give the gaps 300-357 and 3-60.
std::vector<OutPlayAnalyzer::anglePair> OutPlayAnalyzer::gapsBetween(std::list<anglePair> blocked) {
  std::vector<anglePair> gaps;
  if (blocked.empty()) return gaps;
  blocked.sort(RightEdgeAsc());
  auto inside = [](double angle, anglePair const& interval) {
    return isAngleBetween(angle, interval.rightEdge, interval.leftEdge);
  };
  anglePair prev = blocked.front();
  for (auto cur = std::next(blocked.begin()); cur != blocked.end(); ++cur) {
    bool const overlap =
        inside(prev.leftEdge, *cur) || inside(cur->rightEdge, prev) || cur->rightEdge == UNDEF_DOUBLE;
    if (overlap) {
      // The union is stored in cur, which becomes prev for the next step. If 20-22 follows 10-25,
      // it lies completely inside, so both edges come from prev and 10-25 goes on.
      bool const takeLeft = inside(cur->leftEdge, prev);
      bool const keepRight = inside(prev.rightEdge, *cur);
      if (takeLeft) cur->leftEdge = prev.leftEdge;
      if (!keepRight) cur->rightEdge = prev.rightEdge;
    } else {
      gaps.push_back({cur->rightEdge, prev.leftEdge});
    }
    prev = *cur;
  }
  return gaps;
}

// A gap across 0° counts its directions on from a through 360 and keeps them at most b.
std::vector<double> OutPlayAnalyzer::gapDirections(std::vector<anglePair> const& gaps) const {
  std::vector<double> directions;
  for (anglePair const& gap : gaps) {
    double const a = gap.rightEdge;
    double const b = gap.leftEdge;
    if (b > a) {
      // A gap must be wider than one step, so exactly 10° yields nothing. From 3 to 60 the
      // directions are 3, 13, 23, 33, 43 and 53.
      if (!(b - a > angleStep)) continue;
      for (int k = 0; a + k * angleStep <= b; ++k) directions.push_back(a + k * angleStep);
    } else if (a > 180.0 && b < 180.0) {
      // The width of the gap across 0°, for example 30 from 350 to 20, which gives 350, 360, 10
      // and 20. There is no minimum width here: even a narrow gap yields its right edge.
      double d = normalizeAngle(b - a);
      if (d >= 180.0) d -= 360.0;
      for (int k = 0; k * angleStep <= std::fabs(d); ++k) {
        double const raw = a + k * angleStep;
        directions.push_back(raw <= 360.0 ? raw : std::min(normalizeAngle(raw), b));
      }
    }
  }
  return directions;
}

void OutPlayAnalyzer::sortCandidates(Player const& self, std::vector<Vector> const& candidates,
                                     std::list<Player> const& inFront) {
  for (Vector const& point : candidates) {
    int const mine = stepsTo(self, point);
    bool const someoneFaster = std::any_of(inFront.begin(), inFront.end(),
                                           [&](Player const& o) { return stepsTo(o, point) + 2 <= mine; });
    // Of the four distances only 18 and 23 m can pass this, so points at 8 and 13 m are dribble
    // targets in any case.
    if (!someoneFaster && self.distTo(point) > 15.0)
      layOnTargets.push_back(point);
    else
      dribbleTargets.push_back(point);
  }
}
