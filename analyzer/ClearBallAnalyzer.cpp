/*
 * Posts a point to clear the ball to, and a safety number for it, in the pool. A calculation takes
 * the allowed arc from the formation, collects the opponents at medium range, and then branches on
 * whether there are none, one or several of them. Several are sorted by direction and form a
 * closed ring of gaps. The chosen direction is extended to the field border to give the target,
 * while the width of its gap gives the safety. The sort reads the player's position from a static
 * member, which has to be set beforehand.
 */
#include "analyzer/ClearBallAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "analyzer/FieldBorderRay.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <iterator>
#include <list>

namespace {

// The ball is cleared while it is nearer than this to the own player.
double const MAX_BALL_DISTANCE = 3.0;
// A gap this wide or wider is safe.
double const SAFE_CLEARANCE = 25.0;
// How far a target through the goal mouth lies.
double const THROUGH_GOAL_DISTANCE = 100.0;
// A cleared ball stops this far short of the border.
double const BORDER_MARGIN = 0.5;

bool isTeammate(PLAYER_ID id) { return Situation::teamOf(id) == OWN_TEAM; }

// The angular distance of two directions in [0, 180]; undefined when either is.
double angularDistance(double u, double v) { return SkillGeometry::absOrUndef(SkillGeometry::angleDiff(u, v)); }

// Passes the undefined marker through unchanged, since doubling it would turn it into a number
// that later checks no longer recognise.
double twice(double angle) { return angle == UNDEF_DOUBLE ? UNDEF_DOUBLE : 2.0 * angle; }

}  // namespace

Vector ClearBallAnalyzer::AngleFromMyself::myPos;

bool ClearBallAnalyzer::AngleFromMyself::operator()(Player const& first, Player const& second) const {
  return SkillGeometry::direction(first.pos - myPos) < SkillGeometry::direction(second.pos - myPos);
}

ClearBallAnalyzer::ClearBallAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel), maxOpponentDist(35.0), minOpponentDist(1.0) {
  id = AnalyzerId::CLEAR_BALL;
}

ClearBallAnalyzer::~ClearBallAnalyzer() {}

void ClearBallAnalyzer::deliberatorAnalyze(Situation const& situation) {
  pool.ClearBallSafety = 0.0;
  pool.ClearBallTarget = Vector();
  Player const& me = situation.playerWithId(Configuration::instance()->myId);
  if (me.distTo(situation.ball.pos) < MAX_BALL_DISTANCE) calculate(situation);
}

void ClearBallAnalyzer::executorAnalyze(Situation const& situation) { deliberatorAnalyze(situation); }

// The curve has no jump at the bound: a width of 0 gives 5 / 30, about 0.17, a width of 20 gives
// 0.5, and just below 25 it approaches 1.
double ClearBallAnalyzer::clearanceSafety(double clearance) {
  return clearance < SAFE_CLEARANCE ? 5.0 / (30.0 - clearance) : 1.0;
}

void ClearBallAnalyzer::calculate(Situation const& situation) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  Vector const position = situation.playerWithId(myId).pos;
  AngleFromMyself::myPos = position;

  // The allowed arc runs from rightDir counter-clockwise to leftDir.
  Formation::Bisector const bisector = formation.getBisectorForClearBall(myId, position);
  double const leftDir = SkillGeometry::direction(bisector.first - position);
  double const rightDir = SkillGeometry::direction(bisector.second - position);
  // Half the counter-clockwise span is added to the right edge so that an arc across 0 works: 330
  // to 30 gives 0, where a plain mean would give 180.
  double const mid = normalizeAngle(rightDir + 0.5 * normalizeAngle(leftDir - rightDir));

  std::list<Player> opponents;
  for (Player const& p : situation.players) {
    if (isTeammate(p.id)) continue;
    double const distance = p.distTo(position);
    if (distance >= minOpponentDist && distance <= maxOpponentDist) opponents.push_back(p);
  }

  double direction = mid;
  double clearance = 0.0;
  if (opponents.empty()) {
    clearance = 360.0;
  } else if (opponents.size() == 1) {
    double const theta = SkillGeometry::direction(opponents.front().pos - position);
    if (angularDistance(mid, theta) < 30.0)
      direction = angularDistance(rightDir, theta) <= angularDistance(leftDir, theta) ? rightDir : leftDir;
    clearance = twice(angularDistance(theta, direction));
  } else {
    opponents.sort(AngleFromMyself());
    for (std::list<Player>::const_iterator it = opponents.begin(); it != opponents.end(); ++it) {
      std::list<Player>::const_iterator next = std::next(it);
      if (next == opponents.end()) next = opponents.begin();
      double const a1 = SkillGeometry::direction(it->pos - position);
      double const a2 = SkillGeometry::direction(next->pos - position);
      double const width = normalizeAngle(a2 - a1);
      double const middle = normalizeAngle(a1 + 0.5 * width);
      // The last two tests catch a gap that encloses the whole arc and so has both ends outside
      // it, such as 300 to 60 around an arc from 330 to 30.
      bool const meetsArc = isAngleBetween(a1, rightDir, leftDir) || isAngleBetween(a2, rightDir, leftDir) ||
                            isAngleBetween(leftDir, a1, a2) || isAngleBetween(rightDir, a1, a2);
      if (!meetsArc) continue;

      double candidate;
      double candidateClearance;
      if (isAngleBetween(middle, rightDir, leftDir)) {
        candidate = middle;
        candidateClearance = width;
      } else if (angularDistance(leftDir, middle) < angularDistance(rightDir, middle)) {
        candidate = leftDir;
        // The nearer opponent limits the clearance at an arc edge, and doubling makes it
        // comparable with a full gap width. For a gap from 30 to 130 and a left edge at 60, the
        // middle 80 lies outside, so 60 is taken with a clearance of 60.
        candidateClearance = twice(angularDistance(a1, leftDir));
      } else {
        candidate = rightDir;
        candidateClearance = twice(angularDistance(a2, rightDir));
      }
      // From the middle third, no clearance across the centre.
      if (position.x > 15.0 && position.x < 40.0 &&
          std::fabs(FieldBorderRay::borderPoint(position, candidate).y) < 15.0)
        continue;
      // The first of equally wide gaps wins. If none is accepted, the middle of the arc stays with
      // clearance 0.
      if (candidateClearance > clearance) {
        direction = candidate;
        clearance = candidateClearance;
      }
    }
  }

  Vector const border = FieldBorderRay::borderPoint(position, direction);
  Vector target;
  if (border.x <= 0.0 || std::fabs(border.y) > Field::theGoalWidth / 2.0) {
    Vector const toBorder = border - position;
    target = position + SkillGeometry::polar(toBorder.length() - BORDER_MARGIN, SkillGeometry::direction(toBorder));
  } else {
    target = position + SkillGeometry::polar(THROUGH_GOAL_DISTANCE, direction);
  }
  pool.ClearBallSafety = clearanceSafety(clearance);
  pool.ClearBallTarget = target;
}
