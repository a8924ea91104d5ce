#include "analyzer/PenaltyGoalieAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>

double PenaltyGoalieAnalyzer::defenceLineDistance = PenaltyGoalieAnalyzer::NEAR_LINE_DISTANCE;
double PenaltyGoalieAnalyzer::deepOpponentX = PenaltyGoalieAnalyzer::NEAR_DEEP_X;
double PenaltyGoalieAnalyzer::wideBallY = 14.0;
double PenaltyGoalieAnalyzer::ballSideSign = 0.0;

namespace {

// The guide line the goalie falls back along: y = ±GUIDE_SLOPE x ± GUIDE_OFFSET.
double const GUIDE_SLOPE = 17.0 / 24.0;
double const GUIDE_OFFSET = 85.0 / 3.0;
// |x| of the lines the goalie retreats to, and of the line it stays in front of.
double const RETREAT_X = 46.0;
double const DEEP_RETREAT_X = 47.0;
double const LAST_LINE_X = 51.0;
double const CORNER_X = 49.0;
double const CORNER_Y = 6.0;
// s · npx from which the predicted ball is in the penalty area's depth.
double const AREA_DEPTH_X = 36.0;
double const AREA_HALF_WIDTH = 25.0;
// Half the width of the field, the lines the body-direction line is cut with.
double const SIDE_Y = 34.0;
double const SIDE_LIMIT_X = 52.0;

bool isOwnTeamId(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= UNKNOWN_TEAMMATE; }

bool isMissOrScore(PLAY_MODE mode) {
  return mode == PENALTY_MISS_L || mode == PENALTY_MISS_R || mode == PENALTY_SCORE_L || mode == PENALTY_SCORE_R;
}

// Every shoot-out mode but the two taken modes.
bool isPenaltyPause(PLAY_MODE mode) {
  return mode == PENALTY_SETUP_L || mode == PENALTY_SETUP_R || mode == PENALTY_READY_L || mode == PENALTY_READY_R ||
         isMissOrScore(mode);
}

// y at x of the straight line through a and b; UNDEF_DOUBLE for a vertical line.
double lineY(Vector const& a, Vector const& b, double x) {
  double const run = b.x - a.x;
  if (run == 0.0) return UNDEF_DOUBLE;
  return a.y + (b.y - a.y) * (x - a.x) / run;
}

// Where the line through a and b crosses y = slope · x + offset; undefined when
// the two are parallel to the last bits (or a and b coincide).
Vector crossing(Vector const& a, Vector const& b, double slope, double offset) {
  double const dx = b.x - a.x;
  double const dy = b.y - a.y;
  double const denominator = dy - slope * dx;
  if (!(std::fabs(denominator) > 1e-12 * (std::fabs(dy) + std::fabs(slope * dx)))) return Vector();
  double const t = (slope * a.x + offset - a.y) / denominator;
  Vector const point(a.x + t * dx, a.y + t * dy);
  return std::isfinite(point.x) && std::isfinite(point.y) ? point : Vector();
}

// The lines from the predicted ball to the posts of the penalty goal and the points built on them.
class PostLines {
public:
  PostLines(double side, Vector const& nextPass)
      : s(side),
        np(nextPass),
        upperPost(side * Field::theFieldLength / 2.0, Field::theFlagPositions[15].y),
        lowerPost(side * Field::theFieldLength / 2.0, Field::theFlagPositions[16].y) {}

  double yHigh(double x) const { return lineY(np, upperPost, x); }
  double yLow(double x) const { return lineY(np, lowerPost, x); }

  // Between the post lines at x, or NP itself when NP is not on the field side of x.
  Vector coverPoint(double x) const {
    bool const fieldSide = s < 0.0 ? x < np.x : np.x < x;
    double const y1 = yHigh(x);
    double const y2 = yLow(x);
    if (!fieldSide || y1 == UNDEF_DOUBLE || y2 == UNDEF_DOUBLE) return np;
    double v = y1 - std::fabs(y2 - y1) / 2.0;
    if (std::fabs(y1) <= std::fabs(y2) && v >= 0.0) v = -v;
    return Vector(x, v);
  }

  // Midway between the post lines' crossings with the guide line; undefined
  // when a post line runs parallel to it.
  Vector guidePoint() const {
    double slope = GUIDE_SLOPE;
    double offset = GUIDE_OFFSET;
    if (s < 0.0) {
      if (!(np.y < 0.0)) {
        slope = -slope;
        offset = -offset;
      }
    } else if (np.y < 0.0) {
      slope = -slope;
    } else {
      offset = -offset;
    }
    Vector const high = crossing(np, upperPost, slope, offset);
    Vector const low = crossing(np, lowerPost, slope, offset);
    if (!high.isDefined() || !low.isDefined()) return Vector();
    return Vector((high.x + low.x) / 2.0, (high.y + low.y) / 2.0);
  }

  double s;
  Vector np;
  Vector upperPost;
  Vector lowerPost;
};

// How much deeper than the point p the goalie stands.
double depthGap(double s, Vector const& goalie, Vector const& p) {
  return s < 0.0 ? std::fabs(goalie.x) - std::fabs(p.x) : goalie.x - p.x;
}

// Where the goalie faces when it is not at its line: where the line from the
// goalie through D leaves the field at a side line, or (gx, 0). D itself when
// that line runs parallel to the side lines or a point is unknown.
Vector bodyDirPoint(Vector const& g, Vector const& d) {
  if (!g.isDefined() || !d.isDefined() || d.y == g.y) return d;
  double const xPerY = (d.x - g.x) / (d.y - g.y);
  double const xTop = g.x + (SIDE_Y - g.y) * xPerY;
  double const xBottom = g.x + (-SIDE_Y - g.y) * xPerY;
  if (!std::isfinite(xTop) || !std::isfinite(xBottom)) return d;
  if (std::fabs(xTop) > SIDE_LIMIT_X) return Vector(xBottom, -SIDE_Y);
  if (std::fabs(xBottom) > SIDE_LIMIT_X) return Vector(xTop, SIDE_Y);
  return Vector(g.x, 0.0);
}

}  // namespace

PenaltyGoalieAnalyzer::PenaltyGoalieAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                             WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel), retreated(false) {
  id = AnalyzerId::PENALTY_GOALIE;
}

PenaltyGoalieAnalyzer::~PenaltyGoalieAnalyzer() {}

double PenaltyGoalieAnalyzer::penaltyGoalSide() {
  Configuration const* conf = Configuration::instance();
  return conf->penaltySide == conf->playingSide ? -1.0 : 1.0;
}

Player const& PenaltyGoalieAnalyzer::ownGoalie(Situation const& situation) {
  Player const& goalie = situation.goalie(OWN_TEAM);
  return &goalie == &Situation::theUndefPlayer ? situation.myself() : goalie;
}

void PenaltyGoalieAnalyzer::deliberatorAnalyze(Situation const& situation) {
  if (situation.initiative == OWN_TEAM) {
    calculatePosOffense(situation);
  } else {
    calculatePosDefense(situation);
    calculateGoBehaviorGoalie(situation);
  }
}

void PenaltyGoalieAnalyzer::calculatePosOffense(Situation const&) {
  double const s = penaltyGoalSide();
  pool.GoaliePenaltyBehindGoalLinePosition = Vector(s * (Field::theFieldLength / 2.0 + 2.0), 22.0);
}

void PenaltyGoalieAnalyzer::calculatePosDefense(Situation const& situation) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  double const s = penaltyGoalSide();
  double const half = Field::theFieldLength / 2.0;
  Vector const ball = situation.ball.pos;
  // Without a prediction the ball is where the next pass starts.
  PostLines const lines(s, pool.NextPassPosition.isDefined() ? pool.NextPassPosition : ball);
  Vector const np = lines.np;
  Player const goalie = ownGoalie(situation);
  Vector const g = goalie.pos;
  int const goalieType = types->typeOfPlayer(goalie.id);
  double const ballToGoalie = goalie.distTo(ball);
  double const catchReach = conf->catchable_area_l + 0.3;
  bool const wide = std::fabs(np.y) > wideBallY;

  // Gives up the defence line: back to the posts' near line or along the guide line.
  auto const fallBack = [&]() {
    retreated = true;
    double const gap = depthGap(s, g, np);
    Vector result;
    if (std::fabs(np.y) <= 7.0 || (gap >= 3.0 && std::fabs(np.x) <= 42.0)) {
      bool const nearLine = gap < 3.0 || std::fabs(np.x) > 42.0;
      result = lines.coverPoint(s * (nearLine ? RETREAT_X : DEEP_RETREAT_X));
    } else {
      result = lines.guidePoint();
      if (!result.isDefined()) result = lines.coverPoint(s * RETREAT_X);
    }
    bool const atLastLine = s < 0.0 ? result.x - catchReach <= -LAST_LINE_X : result.x + catchReach >= LAST_LINE_X;
    if (atLastLine && !(ballToGoalie < 10.0) && std::fabs(np.x) <= CORNER_X) {
      result = Vector(s * CORNER_X, result.y <= 0.0 ? -CORNER_Y : CORNER_Y);
    }
    return result;
  };

  Vector x = np;
  Vector result(0.0, g.y);
  double sign = 0.0;
  double bestDist = 1000.0;
  bool inArea = false;
  for (Player const& p : situation.players) {
    double const d = p.distTo(ball);
    if (!(d < bestDist) || isOwnTeamId(p.id) || p.goalie) continue;
    int const type = types->typeOfPlayer(p.id);
    double const kr = types->params[PlayerTypes::KICKABLE_AREA][type] + 0.5;
    if (d < kr) x = p.pos;
    int const stepsP = types->getMinStepsForDist(type, x.distanceTo(p.pos));
    int const stepsG = types->getMinStepsForDist(goalieType, x.distanceTo(g));
    bestDist = d;
    double const rx = s * (half - defenceLineDistance);
    if (s * np.x >= AREA_DEPTH_X && np.y >= -AREA_HALF_WIDTH && np.y <= AREA_HALF_WIDTH) inArea = true;

    double c = UNDEF_DOUBLE;
    if (s > 0.0) {
      c = std::fabs(std::fabs(g.y) - 7.5);
    } else {
      double const postY = np.y >= 0.0 ? lines.yHigh(rx) : lines.yLow(rx);
      if (postY != UNDEF_DOUBLE) {
        c = np.y >= 0.0 ? std::fabs(postY - std::fabs(g.y)) : std::fabs(postY + std::fabs(g.y));
      }
    }
    Vector const toOpponent = x - p.pos;
    bool opponentFirst = !(isMissOrScore(situation.playMode) || !inArea || stepsG - 4 < stepsP || retreated ||
                           d <= kr || std::fabs(ball.y) <= 6.0);
    if (depthGap(s, g, p.pos) > 3.0 && toOpponent.isDefined() && toOpponent.length() < 8.0) opponentFirst = false;
    bool const deep = s < 0.0 ? p.pos.x <= -deepOpponentX : p.pos.x >= deepOpponentX;
    bool const behind = s < 0.0 ? ball.x < g.x : ball.x > g.x;
    double const tol = g.y > 3.0 ? 6.0 : 3.0;

    if (!deep && !wide && !retreated && !behind && !opponentFirst) {
      result = lines.coverPoint(rx);
    } else if ((c <= tol && !deep && !retreated) || (wide && s * np.x < AREA_DEPTH_X && !retreated) ||
               (ballToGoalie <= catchReach && !retreated) || !inArea) {
      result = lines.coverPoint(rx);
    } else if (deep && !(ballToGoalie < 3.0)) {
      result = fallBack();
    } else if (wide || opponentFirst) {
      result = fallBack();
    } else if (!retreated) {
      defenceLineDistance = NEAR_LINE_DISTANCE;
      deepOpponentX = NEAR_DEEP_X;
      result = lines.coverPoint(rx);
    } else {
      defenceLineDistance = FAR_LINE_DISTANCE;
      deepOpponentX = FAR_DEEP_X;
      result = lines.coverPoint(s * RETREAT_X);
    }
    sign = s;
  }

  if (isPenaltyPause(situation.playMode)) {
    result = Vector(sign * (half - defenceLineDistance), 0.0);
    defenceLineDistance = NEAR_LINE_DISTANCE;
    deepOpponentX = NEAR_DEEP_X;
    retreated = false;
  }
  pool.GoaliePenaltyDefensePosition = result;
}

void PenaltyGoalieAnalyzer::calculateGoBehaviorGoalie(Situation const& situation) {
  double const s = penaltyGoalSide();
  Vector const g = ownGoalie(situation).pos;
  Vector const d = pool.GoaliePenaltyDefensePosition;
  bool const atLine = std::fabs(g.x) < std::fabs(d.x + s) && std::fabs(d.x - s) < std::fabs(g.x);
  Vector point;
  bool go;
  if (atLine) {
    double const nearestX = situation.nearestPlayer(OPPONENT_TEAM).pos.x;
    if (std::fabs(g.x) - std::fabs(nearestX) >= 1.0) ballSideSign = situation.ball.pos.y < 0.0 ? -1.0 : 1.0;
    double const w = 35.0 * ballSideSign;
    point = Vector(d.x, w);
    go = g.y > std::min(w, d.y) && g.y < std::max(w, d.y);
  } else {
    go = std::fabs(g.x) < std::fabs(d.x + s);
    point = bodyDirPoint(g, d);
  }
  pool.GoaliePenaltyBodyDirProb = 1.0;
  pool.GoaliePenaltyBodyDirBallProb = 0.0;
  pool.GoaliePenaltyBodyDirPoint = point;
  pool.GoaliePenaltyGoBehavior = go;
}
