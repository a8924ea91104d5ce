/*
 * Picks a spot near a base position where a pass from the ball is likely to get through. The
 * inputs shared by one call are bundled once, the other players near the pass cone are collected
 * as threats, and points around the base are generated and rated one by one. A rating adds up how
 * attractive a point is and multiplies the sum by the safety of its lane, so a blocked lane
 * cancels every advantage. The public chooser then keeps the highest score. Nothing is remembered
 * between calls, and the formation's own tables are not consulted.
 */
#include "formation/Formation.h"

#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Beyond this distance (minus the radius) from the ball the base is left as it is.
double const FAR_AWAY = 30.0;

Vector polar(double length, double direction) { return SkillGeometry::polar(length, direction); }

double direction(Vector const& v) { return SkillGeometry::direction(v); }

// |a - b| in [0, 180]; UNDEF_DOUBLE when either direction is undefined.
double absDifference(double a, double b) {
  return SkillGeometry::absOrUndef(SkillGeometry::angleDiff(a, b));
}

double clamp(double v, double lo, double hi) {
  // A not-a-number value fails both tests and comes back unchanged.
  if (v >= hi) return hi;
  if (v <= lo) return lo;
  return v;
}

// UNKNOWN_TEAMMATE belongs to the range, so a teammate without a known number is no threat; every
// id outside it is treated as one by laneThreats.
bool isTeammate(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= UNKNOWN_TEAMMATE; }

// What every rating of one call shares.
struct PassSetting {
  Vector basePos;
  Vector ballPos;
  Vector myPos;
  double myBody;
  // Serves twice: as the reference against which threats are measured and as the condition for
  // offering the own position.
  double myBallDistance;
};

// Other-team players inside the widened cone of the pass and not much beyond its end.
std::vector<Vector> laneThreats(Situation const& situation, Vector const& ballPos, double laneDir,
                                double laneLength, double halfWidth, double radius) {
  std::vector<Vector> threats;
  for (Player const& p : situation.players) {
    if (isTeammate(p.id)) continue;
    // With a lane of 20 and a radius of 5 the half width is about 14.5 degrees, so a player counts
    // when less than 34.5 degrees off the lane and less than 28 from the ball.
    double const offLane = absDifference(laneDir, direction(p.pos - ballPos));
    double const distance = (p.pos - ballPos).length();
    // UNDEF_DOUBLE and not-a-number fail these tests.
    if (offLane != UNDEF_DOUBLE && offLane < halfWidth + 20.0 &&
        distance < laneLength + radius + 3.0) {
      threats.push_back(p.pos);
    }
  }
  return threats;
}

// Keeps a ring point on the field, limited to x <= xl.
void addRingPoint(std::vector<Vector>& candidates, Vector const& q, double xl) {
  if (!q.isDefined()) return;
  if (std::fabs(q.x) > Field::theFieldLength / 2.0 || std::fabs(q.y) > Field::theFieldWidth / 2.0)
    return;
  // The field test above uses the unlimited point. A point ahead of xl is pulled back to it, not
  // dropped, so several candidates can end up with the same x.
  candidates.push_back(Vector(std::min(q.x, xl), q.y));
}

std::vector<Vector> candidatePoints(PassSetting const& at, double laneDir, double radius,
                                    double ownRadius, double xl) {
  Vector const& base = at.basePos;
  double const a = laneDir;
  std::vector<Vector> candidates;
  // The base comes first and skips the field test, so there is at least one candidate, and it wins
  // ties.
  candidates.push_back(Vector(std::min(base.x, xl), base.y));

  addRingPoint(candidates, base + polar(radius, a), xl);
  addRingPoint(candidates, base - polar(radius, a), xl);
  addRingPoint(candidates, base + polar(radius, a + 90.0), xl);
  addRingPoint(candidates, base - polar(radius, a + 90.0), xl);
  // Larger radii are sampled more densely: at most 5 points below radius 4, then 9 from 4, 13 from
  // 8 and 25 from 10, not counting the own position.
  if (radius >= 4.0) {
    for (double turn : {45.0, -45.0, 135.0, -135.0})
      addRingPoint(candidates, base + polar(0.7 * radius, a + turn), xl);
  }
  if (radius >= 8.0) {
    addRingPoint(candidates, base + polar(0.5 * radius, a), xl);
    addRingPoint(candidates, base - polar(0.5 * radius, a), xl);
    addRingPoint(candidates, base + polar(0.5 * radius, a + 90.0), xl);
    addRingPoint(candidates, base + polar(0.5 * radius, a - 90.0), xl);
  }
  if (radius >= 10.0) {
    for (double turn : {45.0, -45.0, 135.0, -135.0})
      addRingPoint(candidates, base + polar(0.35 * radius, a + turn), xl);
    for (double turn : {22.5, -22.5, 67.5, -67.5, 112.5, -112.5, 157.5, -157.5})
      addRingPoint(candidates, base + polar(0.8 * radius, a + turn), xl);
  }

  // An undefined distance counts as farther than any bound.
  double const fromBase = (at.myPos - base).length();
  if (at.myPos.isDefined() && at.myPos.x <= xl && fromBase <= ownRadius &&
      at.myBallDistance > 10.0) {
    candidates.push_back(at.myPos);
  }
  return candidates;
}

// How safe the lane from the ball to c is against one threat o, in [0, 1].
double safetyAgainst(PassSetting const& at, Vector const& o, Vector const& c) {
  double const delta = absDifference(direction(o - at.ballPos), direction(c - at.ballPos));
  double const dO = (o - at.ballPos).length();
  double const dM = at.myBallDistance;
  double v;
  if (delta < 10.0) {
    // Close to the line, the own distance to the ball decides: a threat at 18 against own 15 gives
    // 0.6, one at 20 gives 1, one no farther than 15 gives 0.
    v = 0.2 * (dO - dM);
  } else if (delta < 20.0) {
    v = 0.2 * (dO - dM + 1.0) + (dM >= 15.0 ? 0.1 : 0.2);
  } else if (delta < 30.0) {
    v = 0.2 * (dO - dM + 2.0) + (dM >= 15.0 ? 0.2 : 0.3);
  } else {
    double const toCandidate = (o - c).length();
    // Far off the line, closeness to the candidate matters: below 5 the lane counts as blocked,
    // while 8 away at 40 degrees gives 0.8 + 0.17 = 0.97.
    v = toCandidate < 5.0 ? 0.0 : 0.1 * toCandidate + (45.0 - delta) / 30.0;
  }
  return clamp(v, 0.0, 1.0);
}

double safety(PassSetting const& at, std::vector<Vector> const& threats, Vector const& c) {
  // The worst threat alone decides; without threats the lane is fully safe.
  double s = 1.0;
  for (Vector const& o : threats) s = std::min(s, safetyAgainst(at, o, c));
  return s;
}

// How well the own body direction suits running to c.
double bodyFit(PassSetting const& at, Vector const& c) {
  // The direction runs from c to the own player, so a body facing away from c fits best: 1 up to
  // 10 degrees off, 0.5 at 15, 0 from 20.
  double const off = absDifference(direction(at.myPos - c), at.myBody);
  if (off == UNDEF_DOUBLE) return 0.0;
  double const e = off - 10.0;
  if (e <= 0.0) return 1.0;
  if (e < 10.0) return 1.0 - e / 10.0;
  return 0.0;
}

double rating(PassSetting const& at, std::vector<Vector> const& threats, Vector const& c) {
  // The base itself, 20 from the ball, gets 1 + 0.35 + 1 plus the body term, times safety. The
  // lower bound of 0.1 keeps the sum positive, so only safety can bring the score to 0.
  double const f1 = clamp(1.0 - (at.basePos - c).length() / 8.0, 0.1, 1.0);
  double const f2 = 0.7 * clamp(0.5 + 0.1 * (c.x - at.basePos.x), 0.0, 1.0);
  double const f3 = clamp(((at.ballPos - c).length() + 5.0) / 15.0, 0.0, 1.0);
  double const f4 = bodyFit(at, c);
  return (f1 + f2 + f3 + f4) * safety(at, threats, c);
}

}  // namespace

std::vector<Formation::OpenPassingCandidate> Formation::rateOpenPassingCandidates(
    Situation const& situation, Vector const& basePos, Vector const& ballPos, double radius,
    double ownRadius, double xLimit) const {
  std::vector<OpenPassingCandidate> rated;
  Vector const lane = basePos - ballPos;
  double const laneLength = lane.length();
  // An undefined lane has the length UNDEF_DOUBLE and is far away, too.
  if (!(laneLength - radius <= FAR_AWAY)) return rated;

  double const laneDir = direction(lane);
  // Not a number when radius / length lies outside [-1, 1]: then nobody is a threat.
  double const halfWidth = Math::instance()->asinDeg(radius / laneLength);

  Player const& me = situation.playerWithId(Configuration::instance()->myId);
  PassSetting const at{basePos, ballPos, me.pos, me.bodyDir, (me.pos - ballPos).length()};

  // Chosen once for the lane to the base and reused for every candidate.
  std::vector<Vector> const threats =
      laneThreats(situation, ballPos, laneDir, laneLength, halfWidth, radius);
  for (Vector const& c : candidatePoints(at, laneDir, radius, ownRadius, xLimit - 1.0)) {
    rated.push_back(OpenPassingCandidate{c, rating(at, threats, c)});
  }
  return rated;
}

Vector Formation::getOpenPassingPosition(Situation const& situation, Vector const& basePos,
                                         Vector const& ballPos, double radius, double ownRadius,
                                         double xLimit) const {
  Vector best = basePos;
  // Starting at 0 with a strict comparison, blocked points never win and the earliest of equal
  // scores stays. The fallback is basePos as given, not limited by xLimit.
  double bestScore = 0.0;
  for (OpenPassingCandidate const& c :
       rateOpenPassingCandidates(situation, basePos, ballPos, radius, ownRadius, xLimit)) {
    if (c.score > bestScore) {
      bestScore = c.score;
      best = c.position;
    }
  }
  return best;
}
