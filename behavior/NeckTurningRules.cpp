/*
 * Works out the neck choices that need more than one fixed point: following the ball, scanning for
 * poorly known players, deciding between these two, and keeping ball and goalie in view. trackBall
 * and ballAndGoalie deliver a face direction themselves, whereas lookAround leaves a point in
 * neckPos that pointStep must still convert. chooseSmartBehavior delivers no direction but
 * rewrites neckBehavior for a further pass through wantedFaceDir. The ball's position comes from
 * the prediction after the body action, the other players and the reliabilities from the newest
 * situation.
 */
#include "behavior/Neck.h"

#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"
#include "worldmodel/WorldModel.h"

#include <cmath>
#include <vector>

namespace {

int const BINS = 36;
double const BIN_WIDTH = 10.0;
// More steps than any sensible range needs; keeps absurd settings from looping long.
int const MAX_STEPS = 2 * BINS;

bool isUsable(double angle) { return std::isfinite(angle) && angle != UNDEF_DOUBLE; }

double norm180(double angle) { return SkillGeometry::angle180(angle); }

// Bin of a usable direction: norm360(x) / 10 rounded, 36 as 0, always within 0..35.
int binOf(double direction) {
  double const normalized = normalizeAngle(direction);
  if (!(normalized >= 0.0 && normalized <= 360.0)) return 0;
  // Halves round up here: 94 gives bin 9, 95 gives bin 10, and 356 gives 36, which the next test
  // turns into bin 0.
  long const rounded = std::lround(normalized / BIN_WIDTH);
  if (rounded < 0 || rounded >= BINS) return 0;
  return static_cast<int>(rounded);
}

// How badly the direction of one other player is known, weighted by what matters there.
double lookWeight(Situation const& newest, Player const& other, Vector const& me,
                  Vector const& ball, double distance) {
  double const x = (1.0 - other.posConf.reliability) * 10.0;
  // Grows faster than the uncertainty: reliability 0.8 gives x = 2 and w = 2 + 0.5 + 0.1 = 2.6.
  // The 0.1 keeps a fully reliable player from counting as nothing.
  double w = x + 0.125 * x * x + 0.1;
  if (distance == UNDEF_DOUBLE || distance > 30.0) {
    w *= 0.5;
  } else if (distance > 25.0) {
    w *= 0.7;
  }
  // The factors from here on multiply: a player meeting all three conditions gets 2 * 2 * 5 = 20
  // times the weight left after the distance reduction.
  if (me.x > 30.0 && Field::isPositionInPenaltyArea(OPPONENT_TEAM, other.pos)) w *= 2.0;
  double const offsideX = newest.offsideLineX(OPPONENT_TEAM);
  if (me.x > 10.0 && std::fabs(other.pos.x - offsideX) < 10.0 && std::fabs(me.x - offsideX) < 20.0)
    w *= 2.0;
  bool const teammate = other.id >= TEAMMATE_1 && other.id <= UNKNOWN_TEAMMATE;
  double const ballDistance = (me - ball).length();
  if (me.x > 30.0 && ballDistance != UNDEF_DOUBLE && ballDistance < 20.0 && other.goalie &&
      !teammate)
    w *= 5.0;
  return w;
}

}  // namespace

bool Neck::trackBall(NeckPrediction const& at, double& face) {
  double const toBall = SkillGeometry::direction(at.ballPos - at.myPos);
  if (!isUsable(toBall)) return false;
  double const distance = (at.ballPos - at.myPos).length();
  double const relative = norm180(toBall - at.bodyDir);
  if (std::fabs(relative) < 90.0) {
    face = toBall;
    return true;
  }
  // Behind the neck's reach: widen the view when the ball would still be outside it.
  double const halfCone = viewWidth2Deg(viewWidth) / 2.0;
  // Angle by which the view must reach past a face turned 90 degrees, with overlap as margin. For
  // relative 130 and overlap 10 it is 50, so a halfCone of 30 is too small and the width changes,
  // unless the ball is close.
  double const beyond = std::fabs(relative) - 90.0 + overlap;
  if (beyond > halfCone && distance > Configuration::instance()->visible_distance - 0.2) {
    viewWidth = beyond <= viewWidth2Deg(VIEW_NORMAL) / 2.0 ? VIEW_NORMAL : VIEW_WIDE;
  }
  face = relative < 0.0 ? at.bodyDir - 90.0 : at.bodyDir + 90.0;
  return true;
}

bool Neck::lookAround(Situation const& newest, NeckPrediction const& at) {
  Configuration const* conf = Configuration::instance();
  Player const& self = newest.playerWithId(conf->myId);
  Vector const& me = self.pos;
  if (!me.isDefined()) return false;
  double const halfCone = viewWidth2Deg(viewWidth) / 2.0;

  std::vector<double> bins(BINS, 0.0);
  for (Player const& other : newest.players) {
    if (other.id == conf->myId) continue;
    double const toOther = SkillGeometry::direction(other.pos - me);
    // A player without a usable direction cannot mark a bin.
    if (!isUsable(toOther)) continue;
    double const w = lookWeight(newest, other, me, at.ballPos, (other.pos - me).length());
    // Marks the face directions from which this player would be in view. With toOther 90 and
    // halfCone 30 these are 60 to 110, bins 6 to 11; the upper end 120 is excluded. Weights are
    // subtracted, so the lowest bin is the most rewarding.
    for (int step = 0; step < MAX_STEPS; ++step) {
      double const x = toOther - halfCone + step * BIN_WIDTH;
      if (!(x < toOther + halfCone)) break;
      bins[binOf(x)] -= w;
    }
  }

  // The body direction competes with score 0. If no player marked a bin, it ties with each
  // direction in the neck's range, and the distance from the present face decides.
  std::vector<double> candidates(1, at.bodyDir);
  double best = 0.0;
  for (int step = 0; step < MAX_STEPS; ++step) {
    double const x = at.bodyDir + conf->minneckang + step * BIN_WIDTH;
    if (!(x <= at.bodyDir + conf->maxneckang)) break;
    double const value = bins[binOf(x)];
    if (value < best) {
      candidates.assign(1, x);
      best = value;
    } else if (value == best) {
      candidates.push_back(x);
    }
  }

  // Of equally bad directions the one farthest from where the face points now.
  double chosen = candidates.front();
  if (candidates.size() > 1 && isUsable(self.faceDir)) {
    double farthest = -1.0;
    for (double candidate : candidates) {
      double const away = std::fabs(norm180(candidate - self.faceDir));
      // The strict comparison keeps the earliest of equally distant candidates, and starting at -1
      // makes the first one count even at distance 0.
      if (away > farthest) {
        farthest = away;
        chosen = candidate;
      }
    }
  }
  // Only the direction of this point matters; the caller's pointStep still applies the alignment
  // to it.
  neckPos = SkillGeometry::sum(at.myPos, SkillGeometry::polar(10.0, chosen));
  return true;
}

void Neck::chooseSmartBehavior(Situation const& newest, NeckPrediction const& at) {
  double const distance = (at.ballPos - at.myPos).length();
  bool const near =
      distance != UNDEF_DOUBLE && distance < Configuration::instance()->visible_distance - 0.5;
  double const rel = newest.ball.posConf.reliability;
  // The step counts may be read only after this, since they have to be estimated anew when the
  // cache is not valid.
  if (!newest.cacheValid) newest.estimateStepsToBall();
  int const steps = newest.steps[Situation::NEAREST_OPPONENT];
  auto within = [distance](double bound) { return distance != UNDEF_DOUBLE && distance <= bound; };

  // Shared by both smart behaviours. They differ in the rest: for a ball at 18 that is not near,
  // with reliability 0.9 and the nearest opponent 5 steps away, LOOK_SMART looks around while
  // LOOK_INTERCEPT tracks.
  bool track = rel < 0.65 || (!near && rel < 0.75);
  if (neckBehavior == LOOK_SMART) {
    track = track || (!near && within(15.0) && rel < 0.95) ||
            (!near && steps <= 2 && within(10.0)) ||
            (!near && steps <= 2 && within(25.0) && rel < 0.95);
  } else {
    track = track || (!near && steps <= 2) || (!near && within(10.0)) ||
            (!near && within(20.0) && rel < 0.95);
  }
  // Must come after the test for LOOK_SMART above, as it overwrites the behaviour being tested.
  neckBehavior = track ? TRACK_BALL : LOOK_AROUND;
  neckAlignment = CENTER;
}

bool Neck::ballAndGoalie(Situation const& newest, NeckPrediction const& at, double& face) {
  Configuration const* conf = Configuration::instance();
  // Five degrees less than the narrow view leave a margin at its edges when both objects are to
  // fit in.
  double const cone = viewWidth2Deg(VIEW_NARROW) - 5.0;
  double const half = cone / 2.0;
  Vector const& goaliePos = newest.goalie(OPPONENT_TEAM).pos;
  double const g = SkillGeometry::direction(goaliePos - at.myPos);
  double const b = SkillGeometry::direction(at.ballPos - at.myPos);
  if (!isUsable(g) || !isUsable(b)) return false;
  double const goalieDistance = (goaliePos - at.myPos).length();
  double const ballDistance = (at.ballPos - at.myPos).length();

  // Neck angles in the server's sense.
  double const goalieNeck = -norm180(g - at.bodyDir);
  double const ballNeck = -norm180(b - at.bodyDir);
  // A direction up to half a cone past the neck's limit can still be seen with the neck held at
  // that limit.
  bool const goalieCoverable =
      conf->minneckang - half < goalieNeck && goalieNeck < conf->maxneckang + half;
  bool const ballCoverable =
      conf->minneckang - half < ballNeck && ballNeck < conf->maxneckang + half;

  bool between = false;
  if (std::fabs(norm180(b - g)) <= cone) {
    double middle = (g + b) / 2.0;
    // The plain mean points backwards when the angles lie on both sides of the wrap: 10 and 350
    // give 180, and the half turn brings it back to straight between them.
    if (std::fabs(g - b) > 180.0) middle = normalizeAngle(middle + 180.0);
    double const middleNeck = -norm180(middle - at.bodyDir);
    if (conf->minneckang < middleNeck && middleNeck < conf->maxneckang) {
      face = middle;
      between = true;
    }
  }
  if (!between) {
    double const close = conf->visible_distance - 0.5;
    bool lookAtGoalie;
    // With a well known ball velocity the goalie has priority, otherwise the ball. If neither can
    // be covered, the preferred one gives way to the other when it is closer than close.
    if (newest.ball.velConf.reliability >= 0.95) {
      lookAtGoalie = goalieCoverable || (!ballCoverable && !(goalieDistance < close));
    } else {
      lookAtGoalie = !ballCoverable && (goalieCoverable || ballDistance < close);
    }
    face = lookAtGoalie ? g : b;
  }
  // The cone above was computed for the narrow view, so the result holds only with this width. The
  // early return leaves width and alignment as they were.
  viewWidth = VIEW_NARROW;
  neckAlignment = CENTER;
  return true;
}
