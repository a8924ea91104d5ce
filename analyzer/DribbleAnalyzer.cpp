/*
 * Rates dribbling for the own player and posts the results in the pool, working only while the
 * ball is close. The first step picks a direction from the gaps between nearby opponents and
 * corrects it near the field border. The second reads that posted direction back and decides
 * whether the space along it is open, so the two cannot be swapped. The third is independent of
 * both and searches a grid around the player for a point to retreat to. The executor pass leaves
 * the posted values alone.
 */
#include "analyzer/DribbleAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>

namespace {

// The ball counts as at the feet while it is nearer than this.
double const MAX_BALL_DISTANCE = 3.0;
// Length of the probe of the border check.
double const PROBE_LENGTH = 3.0;
// A gap whose bisector lies this near the body direction is dribbled along the body.
double const BODY_SNAP = 10.0;
// The bisector is kept this near the walk direction.
double const MAX_TURN_FROM_WALK_DIR = 60.0;

bool isTeammate(PLAYER_ID id) { return Situation::teamOf(id) == OWN_TEAM; }

double limited(double value, double low, double high) { return std::max(low, std::min(high, value)); }

double signOf(double value) { return value > 0.0 ? 1.0 : (value < 0.0 ? -1.0 : 0.0); }

// |a - b| in [0, 180]; undefined when either is.
double angularDistance(double a, double b) { return SkillGeometry::absOrUndef(SkillGeometry::angleDiff(a, b)); }

bool insideField(Vector const& p) {
  return std::fabs(p.x) <= Field::theFieldLength / 2.0 && std::fabs(p.y) <= Field::theFieldWidth / 2.0;
}

}  // namespace

// The sort builds its own comparison object, so the reference point is shared through this static
// and must be set before each sort.
Vector DribbleAnalyzer::AngleFromMyself::myPos;

bool DribbleAnalyzer::AngleFromMyself::operator()(Player const& first, Player const& second) const {
  return SkillGeometry::direction(first.pos - myPos) < SkillGeometry::direction(second.pos - myPos);
}

DribbleAnalyzer::DribbleAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel), maxOpponentDistance(10.0), minOpponentDistance(0.0) {
  id = AnalyzerId::DRIBBLE;
}

DribbleAnalyzer::~DribbleAnalyzer() {}

void DribbleAnalyzer::deliberatorAnalyze(Situation const& situation) {
  // Resetting first means that a distant or unknown ball leaves zeros and a default target instead
  // of results from an earlier cycle.
  pool.DribbleSafety = 0.0;
  pool.OpenSpaceDribbling = 0.0;
  pool.DribbleDir = 0.0;
  pool.BackwardsDribbleTarget = Vector();
  pool.BackwardsDribbleActivation = 0.0;
  Player const& me = situation.playerWithId(Configuration::instance()->myId);
  Vector const toBall = situation.ball.pos - me.pos;
  if (!toBall.isDefined() || !(toBall.length() < MAX_BALL_DISTANCE)) return;
  calculate(situation);
  calculateOpenSpaceDribbling(situation);
  calculateBackwardsDribbling(situation);
}

void DribbleAnalyzer::executorAnalyze(Situation const& /*situation*/) {}

// Rates one opponent by his distance and by the angle between him and the dribble direction. The
// nearer he is, the wider the angle needed for full safety: 55 degrees from 3 m, 60 from 2 m, 70
// above 1 m and 90 at 1 m or less. At 4 m and 40 degrees the result is 0.4 + 0.6 * 15 / 30 = 0.7.
double DribbleAnalyzer::safety(double distance, double angle) {
  if (distance >= 6.0) return 1.0;
  if (distance >= 3.0) return 0.4 + 0.6 * limited(angle - 25.0, 0.0, 30.0) / 30.0;
  if (distance >= 2.0) return limited(angle - 30.0, 0.0, 30.0) / 30.0;
  if (distance > 1.0) return limited(angle - 30.0, 0.0, 40.0) / 40.0;
  return limited(angle - 30.0, 0.0, 60.0) / 60.0;
}

void DribbleAnalyzer::calculate(Situation const& situation) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  Player const& me = situation.playerWithId(myId);
  Vector const myPos = me.pos;
  AngleFromMyself::myPos = myPos;
  double const walkDir = normalizeAngle(formation.getPreferredWalkDir(myId, myPos));

  std::list<Player> opponents;
  for (Player const& p : situation.players) {
    if (isTeammate(p.id)) continue;
    double const distance = p.distTo(myPos);
    if (distance <= maxOpponentDistance && distance >= minOpponentDistance) opponents.push_back(p);
  }
  // A gap needs two opponents to bound it, so with fewer the walk direction goes straight to the
  // border check with full safety.
  if (opponents.size() < 2) {
    publishDirection(myPos, walkDir, 1.0);
    return;
  }

  opponents.sort(AngleFromMyself());
  double bestDir = walkDir;
  double bestSafety = 0.0;
  for (std::list<Player>::const_iterator it = opponents.begin(); it != opponents.end(); ++it) {
    std::list<Player>::const_iterator next = std::next(it);
    if (next == opponents.end()) next = opponents.begin();
    double const aP = SkillGeometry::direction(it->pos - myPos);
    double const aN = SkillGeometry::direction(next->pos - myPos);
    // The counter-clockwise width keeps gaps across 0 correct: from 350 to 40 it is 50, and the
    // bisector is 15.
    double const gap = normalizeAngle(aN - aP);
    double mid = normalizeAngle(aP + gap / 2.0);

    // A gap qualifies if it holds the walk direction or one of the rays 60 degrees to either side,
    // or if its bisector is within 45 degrees. The side rays match the limit applied to the
    // bisector below.
    bool const candidate = isAngleBetween(walkDir, aP, aN) || angularDistance(walkDir, mid) < 45.0 ||
                           isAngleBetween(normalizeAngle(walkDir + 60.0), aP, aN) ||
                           isAngleBetween(normalizeAngle(walkDir - 60.0), aP, aN);
    if (!candidate) continue;

    // Positive when the bisector lies clockwise of the walk direction. With a walk direction of 0,
    // a bisector of 100 gives -100 and is moved to 60, while 260 gives 100 and is moved to 300.
    double const turn = SkillGeometry::angleDiff(walkDir, mid);
    if (turn > MAX_TURN_FROM_WALK_DIR) mid = normalizeAngle(walkDir - MAX_TURN_FROM_WALK_DIR);
    if (turn < -MAX_TURN_FROM_WALK_DIR) mid = normalizeAngle(walkDir + MAX_TURN_FROM_WALK_DIR);

    // The worse side decides, measured from the limited bisector: ratings of 0.7 and 0.5 make the
    // gap worth 0.5.
    double const s = std::min(safety(next->distTo(myPos), angularDistance(mid, aN)),
                              safety(it->distTo(myPos), angularDistance(mid, aP)));
    if (s > bestSafety) {
      bestSafety = s;
      // The rating stays the one computed for the bisector, even when the body direction replaces
      // it.
      bestDir = angularDistance(me.bodyDir, mid) < BODY_SNAP ? me.bodyDir : mid;
    }
  }
  publishDirection(myPos, bestDir, bestSafety);
}

// Posts the direction unchanged if a 3 m step along it keeps clear of the border. Otherwise the
// end of the step is moved inwards and the direction recomputed. For example, 4 m inside the side
// line at positive y and heading 45 degrees, the step ends about 1.9 m from the line, is moved to
// 3 m from it, and the new direction is about 25 degrees.
void DribbleAnalyzer::publishDirection(Vector const& myPos, double direction, double directionSafety) {
  double const halfLength = Field::theFieldLength / 2.0;
  double const halfWidth = Field::theFieldWidth / 2.0;
  Vector probe = myPos + SkillGeometry::polar(PROBE_LENGTH, direction);
  if (std::fabs(probe.y) <= halfWidth - 2.0 && std::fabs(probe.x) <= halfLength - 1.0) {
    pool.DribbleDir = direction;
    pool.DribbleSafety = directionSafety;
    return;
  }
  // Pull the probe in and dribble towards it, unless that leads out of the field.
  if (std::fabs(probe.y) > halfWidth - 2.0) probe.y = signOf(probe.y) * (halfWidth - 3.0);
  if (std::fabs(probe.x) > halfLength - 1.0) probe.x = signOf(probe.x) * (halfLength - 3.0);
  double const pulledIn = SkillGeometry::direction(probe - myPos);
  // The pulled-in point may be nearer or farther than 3 m, so a full step in the new direction is
  // tested again, this time against the field lines themselves.
  if (!insideField(myPos + SkillGeometry::polar(PROBE_LENGTH, pulledIn))) {
    pool.DribbleDir = direction;
    pool.DribbleSafety = 0.0;
  } else {
    pool.DribbleDir = pulledIn;
    pool.DribbleSafety = directionSafety;
  }
}

void DribbleAnalyzer::calculateOpenSpaceDribbling(Situation const& situation) {
  double const direction = pool.DribbleDir;
  Player const& me = situation.playerWithId(Configuration::instance()->myId);
  for (Player const& p : situation.players) {
    if (isTeammate(p.id)) continue;
    double const fromMe = me.distTo(p.pos);
    double const fromBall = p.distTo(situation.ball.pos);
    double const off = angularDistance(direction, SkillGeometry::direction(p.pos - me.pos));
    // One opponent is enough to close the space. The cone narrows with distance: at 7 m he blocks
    // when 20 degrees off the direction, but not when 40 degrees off.
    if (fromMe < 0.5 || fromBall < 1.0 || (fromMe < 6.0 && off < 45.0) || (fromMe < 9.0 && off < 30.0)) {
      pool.OpenSpaceDribbling = 0.0;
      return;
    }
  }
  pool.OpenSpaceDribbling = 1.0;
}

void DribbleAnalyzer::calculateBackwardsDribbling(Situation const& situation) {
  Player const& me = situation.playerWithId(Configuration::instance()->myId);
  // Leaving here keeps the reset values, so no retreat is offered from inside the own penalty
  // area.
  if (Field::isPositionInPenaltyArea(OWN_TEAM, me.pos)) return;
  Vector const restingBallOpponent = situation.nearestOpponentRestingBall().pos;

  Vector best;
  double bestDistance = 0.1;
  bool found = false;
  // Offsets in x from the player, on both sides of him. Rows closer than 2 m are left out, which
  // gives 10 rows of 13 points.
  int const rows[] = {-6, -5, -4, -3, -2, 2, 3, 4, 5, 6};
  for (int i : rows) {
    for (int j = -6; j <= 6; ++j) {
      Vector const c(me.pos.x - i, me.pos.y + j);
      if (std::fabs(c.x) > Field::theFieldLength / 2.0 - 2.0 || std::fabs(c.y) > Field::theFieldWidth / 2.0 - 2.0 ||
          Field::isPositionInPenaltyArea(OWN_TEAM, c))
        continue;
      double const fromMe = c.distanceTo(me.pos);
      // A point is dropped when an opponent is more than 1 m closer to it than the player: at 5 m
      // from the player, an opponent less than 4 m away takes it.
      bool const taken = std::any_of(situation.players.begin(), situation.players.end(), [&](Player const& p) {
        return !isTeammate(p.id) && p.distTo(c) + 1.0 < fromMe;
      });
      if (taken) continue;
      found = true;
      double const fromOpponent = c.distanceTo(restingBallOpponent);
      // Among the free points the one farthest from the chosen opponent wins, and the first found
      // is kept on a tie.
      if (fromOpponent > bestDistance) {
        best = c;
        bestDistance = fromOpponent;
      }
    }
  }
  pool.BackwardsDribbleTarget = best;
  pool.BackwardsDribbleActivation = found ? 1.0 : 0.0;
}
