#include "analyzer/GoaliePositionAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>

namespace {

// Half-width of the band the boundary lines end in at the goalie line.
double const BOUNDARY_Y = 5.0;

// Within this distance of its stand point the goalie does not turn round to reach it.
double const NEAR_STAND_POINT = 5.0;

// The older method's goalie line a metre before the goal, and how far inside the posts
// its stand point stays.
double const GOALIE_LINE_X = -51.0;
double const POST_INSET = 1.5;

Vector upperPost() { return Field::theFlagPositions[15]; }
Vector lowerPost() { return Field::theFlagPositions[16]; }

// |a - b| folded into [0, 180]; UNDEF_DOUBLE when either angle is undefined.
double angleDistance(double a, double b) {
  if (a == UNDEF_DOUBLE || b == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  double diff = std::fabs(std::fmod(a - b, 360.0));
  if (diff > 180.0) diff = 360.0 - diff;
  return diff;
}

// Unit vector of v: (0, 0) for a zero vector, undefined for an undefined one.
Vector unitVector(Vector const& v) {
  if (!v.isDefined()) return Vector();
  double const length = v.length();
  if (length == 0.0) return Vector(0.0, 0.0);
  return Vector(v.x / length, v.y / length);
}

// Where the line through `point` with the slope meets the boundary line from
// `from` to `to`; without a crossing (parallel lines) the fallback.
Vector crossing(Vector const& point, double slope, Vector const& from, Vector const& to,
                Vector const& fallback) {
  double const boundarySlope = (to.y - from.y) / (to.x - from.x);
  double const slopeDiff = slope - boundarySlope;
  if (!(std::fabs(slopeDiff) > 1e-12)) return fallback;
  double const x = (from.y - point.y + slope * point.x - boundarySlope * from.x) / slopeDiff;
  return Vector(x, point.y + slope * (x - point.x));
}

}  // namespace

GoaliePositionAnalyzer::GoaliePositionAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                               WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel), maxBallSimulationSteps(5) {
  id = AnalyzerId::GOALIE_POSITION;
}

GoaliePositionAnalyzer::~GoaliePositionAnalyzer() {}

void GoaliePositionAnalyzer::deliberatorAnalyze(Situation const& situation) { choose(situation); }

void GoaliePositionAnalyzer::executorAnalyze(Situation const& situation) { choose(situation); }

// A NaN x takes the older method as well.
void GoaliePositionAnalyzer::choose(Situation const& situation) {
  if (pool.NextPassPosition.x > -36.0)
    calculate(situation);
  else
    calculateOld(situation);
}

Vector GoaliePositionAnalyzer::postPoint(Vector const& post, Vector const& pass, double xg) {
  double const goalLineX = -Field::theFieldLength / 2.0;
  double dx = goalLineX - pass.x;
  // A pass on (or next to) the goal line would give a vertical ball line.
  if (!(std::fabs(dx) >= MIN_GOAL_LINE_DISTANCE)) dx = dx > 0.0 ? MIN_GOAL_LINE_DISTANCE : -MIN_GOAL_LINE_DISTANCE;
  double const slope = (post.y - pass.y) / dx;
  double const u = post.y + slope * (xg - post.x);
  Vector const inBand(xg, std::max(-BOUNDARY_Y, std::min(BOUNDARY_Y, u)));
  if (u > BOUNDARY_Y) return crossing(post, slope, upperPost(), Vector(xg, BOUNDARY_Y), inBand);
  if (u < -BOUNDARY_Y) return crossing(post, slope, lowerPost(), Vector(xg, -BOUNDARY_Y), inBand);
  return inBand;
}

Vector GoaliePositionAnalyzer::standPoint(Vector const& upper, Vector const& lower, double xg) {
  double const dx = std::fabs(lower.x - upper.x);
  double const mx = std::min(upper.x, lower.x) + dx / 2.0;
  double my;
  if (dx > 0.1)
    my = upper.y + (lower.y - upper.y) * (mx - upper.x) / (lower.x - upper.x);
  else
    my = lower.y + std::fabs(lower.y - upper.y) / 2.0;
  double y = my;
  if (my >= POST_BAND)
    y = POST_BAND;
  else if (my < -POST_BAND)
    y = -POST_BAND;
  return Vector(std::min(mx, xg), y);
}

void GoaliePositionAnalyzer::calculate(Situation const& situation) {
  // Without a known goalie the goalie's own behaviour runs this: take the own player.
  Player const& goalie = situation.goalie(OWN_TEAM);
  Player const p = &goalie == &Situation::theUndefPlayer ? situation.myself() : goalie;
  Vector const b = situation.ball.pos;
  // An undefined next pass position: the ball is where the next pass starts.
  Vector const n = pool.NextPassPosition.isDefined() ? pool.NextPassPosition : b;

  double const halfLength = Field::theFieldLength / 2.0;
  double const xg = b.x > 10.0 ? -halfLength + 14.0 : -halfLength + 5.0;

  Vector t;
  if (b.x > -10.0) {
    t = Vector(xg, 0.0);
  } else {
    Vector const a = postPoint(upperPost(), n, xg);
    Vector const bb = postPoint(lowerPost(), n, xg);
    t = standPoint(a, bb, xg);
  }

  Vector const toBall = b - p.pos;
  bool const near = toBall.isDefined() && toBall.length() <= 15.0;
  writeResults(p, b, t, near && runBackwards(p, b, t));
}

Vector GoaliePositionAnalyzer::advancedBall(Situation const& situation) const {
  Ball ball = situation.ball;
  bool const moving = !ball.vel.isDefined() || ball.vel.length() > 0.4;
  if (!moving || !(ball.velConf.reliability > 0.95) || situation.playMode != PLAY_ON) return ball.pos;

  if (!situation.players.empty()) {
    double nearest = UNDEF_DOUBLE;
    for (Player const& player : situation.players) nearest = std::min(nearest, player.distTo(ball.pos));
    if (nearest <= 1.3) return ball.pos;
  }
  int const cycles = std::min({pool.TeammateInterceptSteps[0], pool.OpponentInterceptSteps[0],
                               maxBallSimulationSteps});
  ball.simulate(cycles);
  return ball.pos;
}

void GoaliePositionAnalyzer::calculateOld(Situation const& situation) {
  Player const p = situation.myself();
  Vector const b = advancedBall(situation);

  Vector const t(GOALIE_LINE_X, bisectorY(b));

  writeResults(p, b, t, runBackwards(p, b, t));
}

// Where the bisector of the angle the posts span from the ball meets the goalie
// line, kept POST_INSET inside the posts: a shot to either post is as far off.
double GoaliePositionAnalyzer::bisectorY(Vector const& b) {
  if (!b.isDefined()) return 0.0;
  Vector const bisector = unitVector(upperPost() - b) + unitVector(lowerPost() - b);
  double y = b.y;
  if (std::fabs(bisector.x) > 1e-6) y = b.y + (GOALIE_LINE_X - b.x) * bisector.y / bisector.x;
  return std::max(lowerPost().y + POST_INSET, std::min(upperPost().y - POST_INSET, y));
}

double GoaliePositionAnalyzer::bodyDirection(Player const& p, Vector const& b) {
  if (p.pos.y < b.y - 1.5) return 90.0;
  if (p.pos.y <= b.y + 1.5 && p.bodyDir < 180.0) return 90.0;
  return 270.0;
}

double GoaliePositionAnalyzer::dashPower(Player const& p, Vector const& b, Vector const& t) {
  double const maxPower = Configuration::instance()->maxpower;
  double const staminaIncMax = PlayerTypes::instance()->paramOfPlayer(PlayerTypes::STAMINA_INC_MAX, p.id);
  if (b.x >= -32.0) return staminaIncMax;
  Vector const toStand = t - p.pos;
  if (!toStand.isDefined() || toStand.length() > 3.0) return maxPower;
  Vector const toBall = b - p.pos;
  if (toBall.isDefined() && toBall.length() < 11.0) return maxPower;
  return (maxPower + staminaIncMax) / 2.0;
}

bool GoaliePositionAnalyzer::runBackwards(Player const& p, Vector const& b, Vector const& t) {
  double viewAngle = Configuration::instance()->visible_angle;
  if (p.viewWidth == VIEW_NARROW)
    viewAngle *= 0.5;
  else if (p.viewWidth == VIEW_WIDE)
    viewAngle *= 2.0;
  double const c = Math::instance()->cosDeg(95.0 - viewAngle / 2.0);

  Vector const ub = unitVector(b - p.pos);
  Vector const ut = unitVector(t - p.pos);
  if (!ub.isDefined() || !ut.isDefined()) return false;
  double const dot = ub.x * ut.x + ub.y * ut.y;
  double const turn = angleDistance((t - p.pos).angle(), p.bodyDir);
  // Close to the stand point the goalie steps there without turning round:
  // the ball moves the point to and fro, and each half turn costs cycles.
  if ((t - p.pos).length() <= NEAR_STAND_POINT && turn != UNDEF_DOUBLE) return turn > 90.0;
  return dot <= c && (dot < -c || turn > 90.0);
}

void GoaliePositionAnalyzer::writeResults(Player const& p, Vector const& b, Vector const& t, bool backwards) {
  pool.GoaliePositionTarget = t;
  pool.DesiredGoalieBodyDir = bodyDirection(p, b);
  pool.GoaliePositionMaxPower = dashPower(p, b, t);
  pool.GoaliePositionRunBackwards = backwards;
}
