/*
 * Searches for a pass through the gaps between opponents to a point on or beyond the progressive
 * offside line that a team mate near the line can run onto. The deliberator pass clears the three
 * pool results, checks that the situation suits such a pass, and only then starts the search. That
 * turns opponents into blocked angle intervals, the free gaps into directions and these into
 * target points, then simulates the ball for each target and compares arrival steps. Angles are in
 * degrees, and an interval runs from its right edge up to its left edge, possibly across 0.
 */
#include "analyzer/BreakThroughPassAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The search runs while the ball is nearer than this to the own player.
double const MAX_BALL_DISTANCE = 3.0;
// ... and while the out-play analyzer's free-space dribbling stays below this.
double const MAX_FREE_SPACE_ACTIVATION = 0.5;
// Receivers stand at least this far ahead of the own player.
double const RECEIVER_LEAD = 5.0;
// Lowest position reliability of a receiver.
double const RECEIVER_RELIABILITY = 0.7;
// Distances of the targets along a direction, and the end speed tried first.
double const TARGET_DISTANCE_STEP = 5.0;
// Gives distances of 0, 5, 10, 15, 20 and 25 from the own player.
int const TARGET_DISTANCES = 6;
double const FIRST_END_SPEED = 1.1;
double const END_SPEED_STEP = 0.2;
// Targets keep this far inside the field.
double const FIELD_MARGIN = 5.0;

bool isTeammate(PLAYER_ID id) { return Situation::teamOf(id) == OWN_TEAM; }

}  // namespace

// With receiverMinDistToLine at 0, mates already beyond the line are no receivers. With gapMargin
// at 0, directions may lie right on a gap's edges.
BreakThroughPassAnalyzer::BreakThroughPassAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                                   WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel),
      receiverMaxDistToLine(10.0),
      maxDistToOffsideLine(15.0),
      receiverAngleMargin(45.0),
      receiverMinDistToLine(0.0),
      angleStep(10.0),
      gapMargin(0.0) {
  id = AnalyzerId::BREAK_THROUGH_PASS;
}

BreakThroughPassAnalyzer::~BreakThroughPassAnalyzer() {}

bool BreakThroughPassAnalyzer::AbsolutY::operator()(Player const& first, Player const& second) const {
  return first.pos.y < second.pos.y;
}

bool BreakThroughPassAnalyzer::RightEdgeAsc::operator()(anglePair const& first, anglePair const& second) const {
  // Signed angles put an edge at 350 before one at 10, so the walk in freeGaps() passes the
  // forward direction without a break. An undefined edge is compared as it is.
  auto const key = [](double edge) { return edge == UNDEF_DOUBLE ? edge : SkillGeometry::angle180(edge); };
  return key(first.right) < key(second.right);
}

void BreakThroughPassAnalyzer::deliberatorAnalyze(Situation const& situation) {
  // Cleared before any check, so that a pass found in an earlier situation does not outlive it.
  pool.BreakThroughPassEndVel = 0.0;
  pool.BreakThroughPassUtility = 0.0;
  pool.BreakThroughPassTarget = Vector();
  Player const& me = situation.playerWithId(Configuration::instance()->myId);
  double const ballDistance = me.distTo(situation.ball.pos);
  if (!(ballDistance < MAX_BALL_DISTANCE)) return;
  // A difference, not an absolute distance: with the line at 30 the own player must be beyond x =
  // 15, and being past the line also qualifies.
  if (maxDistToOffsideLine > pool.ProgressiveOffsideX - me.pos.x &&
      pool.FreeSpaceDribbleActivation < MAX_FREE_SPACE_ACTIVATION)
    calculate(situation);
}

void BreakThroughPassAnalyzer::executorAnalyze(Situation const& /*situation*/) {}

// A mild preference for central targets: y = 20 gives 0.9 and y = 0 gives 1.
double BreakThroughPassAnalyzer::value(Situation const& /*situation*/, Vector target) const {
  return 1.0 - std::fabs(target.y) / 200.0;
}

double BreakThroughPassAnalyzer::calculateAngleForOpp(double dist) const { return dist; }

// The risk that one opponent spoils the pass, where d is his arrival step minus that of the
// nearest receiver. A lead of 1 or 2 steps counts for less on long runs: d = 2 gives 0.1 up to 9
// own steps and 0.4 beyond. From d = 3 the risk fades from 0.035 to 0 at d = 10.
double BreakThroughPassAnalyzer::interceptionShare(int d, int own) {
  if (d <= -2) return 0.95;
  if (d == -1) return 0.9;
  if (d == 0) return 0.7;
  if (d == 1) return own <= 5 ? 1.0 - 0.6000000000000001 : 1.0 - 0.4;
  if (d == 2) return own <= 9 ? 1.0 - 0.8999999999999999 : 1.0 - 0.6;
  return 0.005 * d <= 0.05 ? 1.0 - (0.95 + 0.005 * d) : 0.0;
}

// Expects the intervals sorted by right edge. Blocked 181 to 320, 350 to 10 and 40 to 179 yield
// the gaps (320, 350) and (10, 40).
std::vector<std::pair<double, double>> BreakThroughPassAnalyzer::freeGaps(std::list<anglePair> const& intervals) {
  std::vector<std::pair<double, double>> gaps;
  if (intervals.empty()) return gaps;
  std::list<anglePair>::const_iterator it = intervals.begin();
  anglePair previous = *it;
  for (++it; it != intervals.end(); ++it) {
    anglePair current = *it;
    // Either interval may reach into the other, so both edges are tested. An undefined right edge
    // is merged as well, since it cannot end a gap.
    bool const overlap = isAngleBetween(previous.left, current.right, current.left) ||
                         isAngleBetween(current.right, previous.right, previous.left) || current.right == UNDEF_DOUBLE;
    if (overlap) {
      double const left = isAngleBetween(current.left, previous.right, previous.left) ? previous.left : current.left;
      double const right =
          isAngleBetween(previous.right, current.right, current.left) ? current.right : previous.right;
      current = anglePair{left, right};
    } else {
      gaps.push_back(std::make_pair(previous.left, current.right));
    }
    // After an overlap this is the merged interval, so that the next one is compared with the
    // whole blocked stretch.
    previous = current;
  }
  return gaps;
}

std::vector<double> BreakThroughPassAnalyzer::gapDirections(double start, double end) const {
  std::vector<double> directions;
  if (start == UNDEF_DOUBLE || end == UNDEF_DOUBLE) return directions;
  double const s = start + gapMargin;
  double const e = end - gapMargin;
  if (e > s) {
    // A gap no wider than one step gives no direction. From 320 to 350 with step 10 the loop
    // yields 320, 330, 340 and 350.
    if (e - s <= angleStep) return directions;
    for (int n = 0; s + n * angleStep <= e; ++n) directions.push_back(s + n * angleStep);
  } else if (s > 180.0 && e < 180.0) {
    // The gap crosses 0 degrees.
    double const width = std::fabs(SkillGeometry::angle180(e - s));
    int wrapped = 0;
    for (int n = 0; n * angleStep <= width; ++n) {
      double const direction = s + n * angleStep;
      if (direction <= 360.0) {
        directions.push_back(direction);
        continue;
      }
      ++wrapped;
      double const past = direction - 360.0 + wrapped * angleStep;
      directions.push_back(past < e ? past : e);
    }
  }
  return directions;
}

void BreakThroughPassAnalyzer::calculate(Situation const& situation) {
  double const lineX = pool.ProgressiveOffsideX;
  PLAYER_ID const myId = Configuration::instance()->myId;
  Player const& me = situation.playerWithId(myId);

  // Receivers and opponents are the list entries themselves; players without a
  // position take no part.
  std::list<Player> receivers;
  // The goalie is kept here because he takes part in the race for the ball, although he blocks no
  // directions further down.
  std::list<Player> opponentsAhead;
  for (Player const& p : situation.players) {
    if (!p.pos.isDefined()) continue;
    if (isTeammate(p.id)) {
      double const beforeLine = lineX - p.pos.x;
      if (p.id != myId && beforeLine >= receiverMinDistToLine && beforeLine <= receiverMaxDistToLine &&
          p.posConf.reliability >= RECEIVER_RELIABILITY && p.pos.x >= me.pos.x + RECEIVER_LEAD)
        receivers.push_back(p);
    } else if (p.pos.x > me.pos.x) {
      opponentsAhead.push_back(p);
    }
  }
  // The target and end speed stay as deliberatorAnalyze() reset them, so calling this method
  // directly does not clear them.
  if (receivers.empty()) {
    pool.BreakThroughPassUtility = 0.0;
    return;
  }
  receivers.sort(AbsolutY());

  // The arc of directions that holds every receiver widened by the margin, within the forward half.
  double const firstDir = SkillGeometry::direction(receivers.front().pos - me.pos);
  double const lastDir = SkillGeometry::direction(receivers.back().pos - me.pos);
  // A first receiver at 20 gives -25, wrapped to 335. One at 300 gives 255, which is cut to 270 so
  // that the arc does not reach behind the own player.
  double a = firstDir - receiverAngleMargin;
  if (firstDir < 180.0 && a < 0.0) a += 360.0;
  a = a <= 180.0 ? std::min(a, 90.0) : std::max(a, 270.0);
  double b = lastDir + receiverAngleMargin;
  if (lastDir > 180.0 && b > 360.0) b -= 360.0;
  b = b >= 180.0 ? std::max(b, 270.0) : std::min(b, 90.0);

  // These two intervals block all that lies outside the arc from a to b, so the gaps found can
  // only lie within it. They also ensure that the list is never empty.
  std::list<anglePair> intervals{anglePair{179.0, b}, anglePair{a, 181.0}};
  std::list<Player> blockers = opponentsAhead;
  blockers.sort(AbsolutY());
  for (Player const& p : blockers) {
    if (p.goalie) continue;
    double const theta = SkillGeometry::direction(p.pos - me.pos);
    if (!isAngleBetween(theta, a, b)) continue;
    double const half = calculateAngleForOpp(me.distTo(p.pos));
    double right = theta - half;
    if (theta < 180.0 && right < 0.0) right += 360.0;
    double left = theta + half;
    if (theta > 180.0 && left > 360.0) left -= 360.0;
    intervals.push_back(anglePair{left, right});
  }
  // freeGaps() compares neighbours only, so the order by right edge is required.
  intervals.sort(RightEdgeAsc());

  std::vector<Vector> candidates;
  for (std::pair<double, double> const& gap : freeGaps(intervals)) {
    for (double direction : gapDirections(gap.first, gap.second)) {
      for (int n = 0; n < TARGET_DISTANCES; ++n) {
        Vector const target = me.pos + SkillGeometry::polar(n * TARGET_DISTANCE_STEP, direction);
        // Points short of the line are dropped, which leaves nothing in a direction whose 25 m end
        // before it.
        if (target.x >= lineX && std::fabs(target.x) <= Field::theFieldLength / 2.0 - FIELD_MARGIN &&
            std::fabs(target.y) <= Field::theFieldWidth / 2.0 - FIELD_MARGIN)
          candidates.push_back(target);
      }
    }
  }
  if (candidates.empty()) {
    pool.BreakThroughPassUtility = 0.0;
    return;
  }

  // Holds only the receivers and the opponents ahead. The own player is left out, so the nearest
  // team mate to the ball is a receiver and not the passer.
  Situation race(situation.simStep, situation.time, situation.playMode);
  for (Player const& p : receivers) race.setPlayer(p);
  for (Player const& p : opponentsAhead) race.setPlayer(p);

  PlayerTypes const* types = PlayerTypes::instance();
  // Carried from candidate to candidate.
  int minSteps = Situation::NOT_REACHED;
  // Neither this speed nor minSteps ever rises again during the loop, so the order of the
  // candidates affects the result.
  double endVel = FIRST_END_SPEED;
  double bestScore = 0.0;
  double bestEndVel = 0.0;
  Vector bestTarget;
  for (Vector const& target : candidates) {
    for (Player const& r : receivers)
      minSteps = std::min(minSteps, types->getMinStepsForDist(types->typeOfPlayer(r.id), target.distanceTo(r.pos)));
    int const row = SkillGeometry::distanceIndex(target.distanceTo(me.pos));
    // Slows the arrival until the ball needs more steps than the quickest receiver, or until the
    // speed is no longer positive.
    while (!(TableData::ballStepsForDistEndVelTable[row][SkillGeometry::speedIndex(endVel)] > minSteps ||
             endVel <= 0.0))
      endVel -= END_SPEED_STEP;
    double const startSpeed = TableData::initialBallVelTable[row][SkillGeometry::speedIndex(endVel)];

    // Works on a copy, moved on by one cycle. The ball has to be set before the steps are
    // estimated, and the steps read only afterwards.
    Ball ball = situation.ball;
    ball.vel = SkillGeometry::polar(startSpeed, SkillGeometry::direction(target - me.pos));
    ball.simulate(1);
    race.setBall(ball);
    race.estimateStepsToBall();
    int const own = race.steps[Situation::NEAREST_TEAMMATE];
    // The second opponent counts half. With arrivals of 6, 8 and 9 steps for receiver and
    // opponents the risk is 0.1 + 0.0175, so success is 0.8825. The sum can exceed 1, hence the
    // cut to 0 below.
    double const risk = interceptionShare(race.steps[Situation::NEAREST_OPPONENT] - own, own) +
                        0.5 * interceptionShare(race.steps[Situation::SECOND_OPPONENT] - own, own);
    double const success = risk <= 0.0 ? 1.0 : (risk < 1.0 ? 1.0 - risk : 0.0);
    double const score = success * value(situation, target);
    // Ties go to the later candidate, and even a score of 0 stores a target.
    if (score >= bestScore) {
      bestScore = score;
      bestTarget = target;
      bestEndVel = endVel;
    }
  }
  // The scaling keeps the published utility at 0.25 or less: a score of 0.8 becomes 0.2.
  pool.BreakThroughPassUtility = 0.25 * bestScore;
  pool.BreakThroughPassEndVel = bestEndVel;
  pool.BreakThroughPassTarget = bestTarget;
}
