// The shot models of ScoreGoalAnalyzer: goal hit, goalie pass and opponent pass.
// Pure functions of their arguments and the read-only tables; no allocation.
#include "analyzer/ScoreGoalAnalyzer.h"

#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

ScoreGoalAnalyzer::HitGoalProbFunction ScoreGoalAnalyzer::theHitGoalProbFunction = &ScoreGoalAnalyzer::hitGoalProbV12New;
ScoreGoalAnalyzer::PassGoalieProbFunction ScoreGoalAnalyzer::thePassGoalieProbFunction =
    &ScoreGoalAnalyzer::passGoalieProbV12Sim;

namespace {

// Last simulated cycle of the shot.
int const LAST_SHOT_CYCLE = 40;
// Fitted constants of the scatter model.
double const SCATTER_FACTOR = -0.6002604254554732;
double const SCATTER_RANGE = 41.544;
double const SCATTER_FLOOR = 0.00001;
// Fitted constants of the goalie model.
double const GOALIE_SCALE = 0.55;
double const GOALIE_OFFSET = 0.45000000000000007;
double const SHOT_LENGTH_COST = 0.001;
// Angle value of an opponent in an unknown direction.
double const UNKNOWN_OPPONENT_ANGLE_VALUE = -2.1572317618347788e307;

// |a - b| reduced into [0, 360) and folded into [0, 180]; UNDEF_DOUBLE when either is undefined.
double foldedDifference(double a, double b) {
  if (a == UNDEF_DOUBLE || b == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  double const x = normalizeAngle(a - b);
  return x < 180.0 ? std::fabs(x) : std::fabs(x - 360.0);
}

// Angle between the line to a post and the shot line, folded into [0, 90].
double angleToShotLine(double postDirection, double shotDirection) {
  double const x = foldedDifference(postDirection, shotDirection);
  if (x == UNDEF_DOUBLE) return -UNDEF_DOUBLE;
  return x > 90.0 ? 180.0 - x : x;
}

// How far the scattered ball may stray: a post beside the shot line at `beside`
// and `along` metres ahead. A kicker on the post (nothing beside, nothing ahead) gives 0.
double scatterBound(double along, double beside) {
  double const logarithm = std::log(std::max(1.0 - along / SCATTER_RANGE, SCATTER_FLOOR));
  if (beside == 0.0 && logarithm == 0.0) return 0.0;
  return SCATTER_FACTOR * beside / logarithm;
}

bool isOnField(Vector const& p) {
  return std::fabs(p.x) <= Field::theFieldLength / 2.0 && std::fabs(p.y) <= Field::theFieldWidth / 2.0;
}

double dot(Vector const& a, Vector const& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

double ScoreGoalAnalyzer::hitGoalProbV12New(Vector const& from, Vector const& target, Vector const& upperPost,
                                            Vector const& lowerPost) {
  if (!from.isDefined() || !target.isDefined()) return 0.0;
  Math const* math = Math::instance();
  double const shot = SkillGeometry::direction(target - from);
  Vector const posts[2] = {upperPost, lowerPost};
  double along[2];
  double beside[2];
  for (int i = 0; i < 2; ++i) {
    Vector const toPost = posts[i] - from;
    double const dist = toPost.length();
    double const angle = angleToShotLine(SkillGeometry::direction(toPost), shot);
    along[i] = dist * math->cosDeg(angle);
    beside[i] = dist * math->sinDeg(angle);
  }

  // The ball strays more to one side, depending on the shot's direction.
  double const d = Configuration::instance()->ball_size + 0.06;
  double const b = SkillGeometry::angle180(shot) / 90.0;
  if (beside[0] > beside[1] && along[0] != along[1]) beside[1] += b <= 0.0 ? d * -b : d * (-2.2 * b);
  if (beside[1] > beside[0] && along[0] != along[1]) beside[0] += b <= 0.0 ? d * 1.95 * b : d * 0.95 * b;

  double const z1 = scatterBound(along[0], beside[0]);
  double const z2 = scatterBound(along[1], beside[1]);
  double const result = (1.0 - (0.5 - 0.5 * std::erf(z1))) - (0.5 - 0.5 * std::erf(z2));
  return std::isnan(result) ? 0.0 : result;
}

double ScoreGoalAnalyzer::passGoalieProbV12Sim(Vector const& from, Vector const& target, Player const& goalie) {
  if (!from.isDefined() || !target.isDefined()) return 0.0;
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  Math const* math = Math::instance();

  double const catchRadius =
      std::sqrt(conf->catchable_area_l * conf->catchable_area_l + conf->catchable_area_w * conf->catchable_area_w * 0.25);
  int const speedColumn = SkillGeometry::speedIndex(conf->ball_speed_max * 0.85);
  double const shot = SkillGeometry::direction(target - from);
  double const shotCos = math->cosDeg(shot);
  double const shotSin = math->sinDeg(shot);
  auto const ballAt = [&](int cycle) {
    double const dist = TableData::ballDistTable[cycle][speedColumn];
    return Vector(from.x + dist * shotCos, from.y + dist * shotSin);
  };

  // The first cycle in which the goalie could be at the ball, kept as a double so
  // that an unknown goalie (a huge distance) stays out of range.
  double const goalieDist = goalie.pos.isDefined() ? from.distanceTo(goalie.pos) : UNDEF_DOUBLE;
  double const closing = conf->ball_speed_max + types->params[PlayerTypes::PLAYER_SPEED_MAX][0];
  double const firstCycle = closing > 0.0 ? std::floor(std::max(0.0, goalieDist - catchRadius) / closing)
                                          : static_cast<double>(LAST_SHOT_CYCLE + 1);
  double smallest = 100.0;
  double bestCycle = firstCycle;
  int const type = types->typeOfPlayer(goalie.id);

  if (firstCycle <= LAST_SHOT_CYCLE) {
    // Only a sure velocity counts; an unknown one counts as UNDEF_DOUBLE speed in the turn rule.
    bool const velocityKnown = goalie.velConf.reliability > 0.8;
    Vector const vel = goalie.vel;
    double const velDirection = SkillGeometry::direction(vel);
    double const turnSpeed = vel.isDefined() ? vel.length() + 1.1 : UNDEF_DOUBLE;
    double const decay = types->params[PlayerTypes::PLAYER_DECAY][type];
    for (int s = static_cast<int>(firstCycle); s <= LAST_SHOT_CYCLE; ++s) {
      Vector const ball = ballAt(s);
      if (!isOnField(ball)) break;
      Vector const rel = ball - goalie.pos;
      double const dist = rel.length();
      int turns = 0;
      double startSpeed = 0.0;
      if (velocityKnown) {
        startSpeed = vel.isDefined() ? dot(SkillGeometry::unit(rel), vel) : 0.0;
        double const turnAngle = foldedDifference(SkillGeometry::direction(rel), velDirection);
        if (dist <= catchRadius) {
          turns = 0;
        } else if (turnSpeed * turnAngle >= 160.0) {
          turns = 2;
          startSpeed = 0.0;
        } else if (turnAngle <= 20.0) {
          turns = 0;
        } else {
          turns = 1;
          startSpeed *= decay;
        }
      }
      int const dashes = std::max(0, std::min(s - turns, PlayerTypes::MAX_STEPS));
      double const reach = types->getMaxDistAfterSteps(type, dashes, startSpeed);
      double const margin = dist - catchRadius - reach;
      if (margin < 0.0) return 0.0;
      if (margin < smallest) {
        smallest = margin;
        bestCycle = s;
      }
    }
  }

  double const a = 0.3 + 4.2 * std::min(bestCycle, 15.0) / 15.0;
  double const e = std::exp(-(5.0 / a) * (smallest - a / 2.0));
  return GOALIE_SCALE / (1.0 + e) + GOALIE_OFFSET - SHOT_LENGTH_COST * from.distanceTo(target);
}

double ScoreGoalAnalyzer::passOpponentProb(Vector const& from, Vector const& target, Vector const& opponentPosition) {
  double const d = std::min(from.distanceTo(target), from.distanceTo(opponentPosition));
  double const angle =
      foldedDifference(SkillGeometry::direction(opponentPosition - from), SkillGeometry::direction(target - from));
  double const w = angle == UNDEF_DOUBLE ? UNKNOWN_OPPONENT_ANGLE_VALUE : -0.12 * angle - 0.5;
  return 1.0 - 1.0 / (std::exp(-3.0 * (w + 0.2 * d)) + 1.0);
}
