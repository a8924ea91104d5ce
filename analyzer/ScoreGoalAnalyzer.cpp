#include "analyzer/ScoreGoalAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The last goal-line point may lie this far beyond the upper post.
double const POST_TOLERANCE = 0.01;
// Targets on a far ball: this far inside a post of the opponents' goal, or of the penalty goal.
double const FAR_BALL_POST_INSET = 1.0;
double const FAR_BALL_PENALTY_POST_INSET = 1.5;
// The blocking arc reaches this far beyond each post.
double const BLOCKING_ARC_WIDENING = 3.0;

bool isTeammate(PLAYER_ID id) { return id >= 12 && id <= 23; }

// Direction of v in [0, 360); UNDEF_DOUBLE for an undefined vector.
double directionOf(Vector const& v) {
  double const direction = SkillGeometry::direction(v);
  if (direction == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  double const reduced = normalizeAngle(direction);
  return reduced == 360.0 ? 0.0 : reduced;
}

// Visits the y of the goal-line points from the lower post's y in steps of
// |upper - lower| / n while y <= upper.y + 0.01. Nothing is visited when the
// sampling would not end: n <= 0, or a step that is not positive and finite.
template <typename Visit>
void sampleGoalLine(Vector const& upper, Vector const& lower, int n, Visit const& visit) {
  if (n <= 0) return;
  double const step = upper.distanceTo(lower) / n;
  if (!(step > 0.0) || !std::isfinite(step)) return;
  double const last = upper.y + POST_TOLERANCE;
  for (double y = lower.y; y <= last;) {
    visit(y);
    double const next = y + step;
    if (next == y) return;  // a step too small to move on
    y = next;
  }
}

// Whether a direction lies on the arc from `low` counter-clockwise to `up`, bounds included.
bool isInArc(double direction, double low, double up) {
  if (low <= up) return low <= direction && direction <= up;
  return direction >= low || direction <= up;
}

// The target far from the goal: inside the post away from the goalie (the lower one
// when the goalie stands at greater y than the ball). An unknown goalie stands at (0, 0).
Vector farBallTarget(Situation const& s, Vector const& upper, Vector const& lower, double inset) {
  Vector const goaliePos = s.goalie(OPPONENT_TEAM).pos;
  Vector const gp = goaliePos.isDefined() ? goaliePos : Vector(0.0, 0.0);
  if (gp.y - s.ball.pos.y > 0.0) return Vector(lower.x, lower.y + inset);
  return Vector(upper.x, upper.y - inset);
}

}  // namespace

ScoreGoalAnalyzer::ScoreGoalAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                     WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel), goalLineIntervals(30), maxShotDistance(35.0) {
  id = AnalyzerId::SCORE_GOAL;
}

ScoreGoalAnalyzer::~ScoreGoalAnalyzer() {}

void ScoreGoalAnalyzer::deliberatorAnalyze(Situation const& situation) { analyze(situation); }

void ScoreGoalAnalyzer::executorAnalyze(Situation const& situation) { analyze(situation); }

void ScoreGoalAnalyzer::analyze(Situation const& situation) {
  if (situation.playMode >= PENALTY_SETUP_L && situation.playMode <= PENALTY_SCORE_R)
    calculatePenaltyProb(situation);
  else
    calculateOurProb(situation);
}

void ScoreGoalAnalyzer::calculateOurProb(Situation const& s) {
  Vector const upper = Field::theFlagPositions[17];
  Vector const lower = Field::theFlagPositions[18];
  Vector const centre = Field::theFlagPositions[13];
  Vector const b = s.ball.pos;
  // An unknown ball counts as far away.
  if (centre.distanceTo(b) > maxShotDistance) {
    pool.GoaliePassProb = 0.0;
    pool.ScoreGoalProb = 0.0;
    pool.ScoreGoalTarget = farBallTarget(s, upper, lower, FAR_BALL_POST_INSET);
    return;
  }

  double const arcUp = directionOf(Vector(upper.x, upper.y + BLOCKING_ARC_WIDENING) - b);
  double const arcLow = directionOf(Vector(lower.x, lower.y - BLOCKING_ARC_WIDENING) - b);
  std::vector<Vector> blockers;
  for (Player const& p : s.players) {
    if (isTeammate(p.id) || p.goalie) continue;
    // An unknown position keeps UNDEF_DOUBLE as its direction.
    if (isInArc(directionOf(p.pos - b), arcLow, arcUp)) blockers.push_back(p.pos);
  }

  Player const& goalie = s.goalie(OPPONENT_TEAM);
  double best = 0.0;
  double bestPass = 0.0;
  double bestY = 0.0;
  sampleGoalLine(upper, lower, goalLineIntervals, [&](double y) {
    Vector const target(centre.x, y);
    double const pass = thePassGoalieProbFunction(b, target, goalie);
    double const hit = theHitGoalProbFunction(b, target, upper, lower);
    double opponents = 1.0;
    for (Vector const& blocker : blockers) opponents = std::min(opponents, passOpponentProb(b, target, blocker));
    double const product = pass * hit * opponents;
    if (product > best) {
      best = product;
      bestPass = pass;
      bestY = y;
    }
  });
  pool.GoaliePassProb = bestPass;
  pool.ScoreGoalProb = best;
  pool.ScoreGoalTarget = Vector(centre.x, bestY);
}

void ScoreGoalAnalyzer::calculatePenaltyProb(Situation const& s) {
  Configuration const* conf = Configuration::instance();
  bool const ownGoal = conf->penaltySide == conf->playingSide;
  Vector const centre = Field::theFlagPositions[ownGoal ? 12 : 13];
  Vector const upper = Field::theFlagPositions[ownGoal ? 15 : 17];
  Vector const lower = Field::theFlagPositions[ownGoal ? 16 : 18];
  Vector const b = s.ball.pos;
  if (centre.distanceTo(b) > maxShotDistance) {
    pool.PenaltyScoreGoalProb = 0.0;
    pool.PenaltyScoreGoalTarget = farBallTarget(s, upper, lower, FAR_BALL_PENALTY_POST_INSET);
    return;
  }

  Player const& goalie = s.goalie(OPPONENT_TEAM);
  double best = 0.0;
  double bestY = 0.0;
  sampleGoalLine(upper, lower, goalLineIntervals, [&](double y) {
    Vector const target(lower.x, y);
    double const product =
        thePassGoalieProbFunction(b, target, goalie) * theHitGoalProbFunction(b, target, upper, lower);
    if (product > best) {
      best = product;
      bestY = y;
    }
  });
  pool.PenaltyScoreGoalProb = best;
  pool.PenaltyScoreGoalTarget = Vector(lower.x, bestY);
}

double ScoreGoalAnalyzer::calculateScoreGoalProb(Vector const& from, Player const& goalie, Vector const& upperPost,
                                                 Vector const& lowerPost, int n) {
  double best = 0.0;
  sampleGoalLine(upperPost, lowerPost, n, [&](double y) {
    Vector const target(upperPost.x, y);
    double const product =
        thePassGoalieProbFunction(from, target, goalie) * theHitGoalProbFunction(from, target, upperPost, lowerPost);
    if (product > best) best = product;
  });
  return best;
}

double ScoreGoalAnalyzer::bestHitGoalProb(Vector const& from, Vector const& upperPost, Vector const& lowerPost,
                                          int n) {
  double best = 0.0;
  sampleGoalLine(upperPost, lowerPost, n, [&](double y) {
    best = std::max(best, theHitGoalProbFunction(from, Vector(upperPost.x, y), upperPost, lowerPost));
  });
  return best;
}
