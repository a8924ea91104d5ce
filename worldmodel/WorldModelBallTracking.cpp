/*
 * Corrects a freshly seen ball with the model's own expectation and writes position, velocity and
 * velocity confidence back into the seen situation. The newest modelled position is shifted by the
 * own player's correction and blended with the seen one. A seen velocity is then kept or averaged,
 * while a missing one is estimated from the displacement since an earlier reference situation. The
 * history is only read, so this has to run while its newest entry still holds the belief from
 * before the merge.
 */
#include "worldmodel/WorldModel.h"

#include "player/Configuration.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double BAND_FACTOR = 0.05;
constexpr double BAND_BASE = 0.05;
constexpr double MAX_DIRECTION_GAP = 0.5;
constexpr double PREDICTION_WEIGHT = 3.0;
constexpr double SPEED_TOLERANCE = 1.1;
constexpr double NEAR_BALL_DISTANCE = 10.0;
constexpr double SLOW_BALL_SPEED = 0.3;
constexpr double SIMILAR_SPEED_LOW = 0.75;
constexpr double SIMILAR_SPEED_HIGH = 1.25;
constexpr double RELIABILITY_DECAY = 0.9;

Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

// a - b in degrees, folded into (-180, 180].
double directionGap(double a, double b) {
  // fmod keeps the sign of a - b and leaves less than a full turn, so one correction is enough:
  // 359.8 against 0.2 gives 359.6 and then -0.4.
  double gap = std::fmod(a - b, 360.0);
  if (gap > 180.0) gap -= 360.0;
  if (gap <= -180.0) gap += 360.0;
  return gap;
}

// Seen position combined with the prediction, which is first clamped into the
// observation's distance band and to within half a degree of the seen direction.
Vector filteredPosition(Vector const& seenPos, Vector const& predicted, Vector const& observer) {
  Vector const toSeen = differenceIfDefined(seenPos, observer);
  Vector const toPredicted = differenceIfDefined(predicted, observer);
  if (!toSeen.isDefined()) return seenPos;
  if (!toPredicted.isDefined()) return seenPos;

  double const seenDist = toSeen.length();
  // The band widens with distance: a ball seen at 20 gets 1.05, so a prediction at 22 is pulled in
  // to 21.05.
  double const band = BAND_FACTOR * seenDist + BAND_BASE;
  double predictedDist = toPredicted.length();
  if (std::fabs(seenDist - predictedDist) > band)
    predictedDist = seenDist - predictedDist < 0.0 ? seenDist + band : seenDist - band;

  double const seenDir = toSeen.angle();
  double direction = toPredicted.angle();
  double const gap = directionGap(seenDir, direction);
  if (std::fabs(gap) > MAX_DIRECTION_GAP)
    direction = gap < 0.0 ? seenDir + MAX_DIRECTION_GAP : seenDir - MAX_DIRECTION_GAP;

  Vector const clamped = observer + polar(predictedDist, normalizeAngle(direction));
  // The prediction counts three times as much as the observation; clamping it first bounds how far
  // a wrong model can drag the result.
  return (clamped * PREDICTION_WEIGHT + seenPos) / (PREDICTION_WEIGHT + 1.0);
}

}  // namespace

Situation const* WorldModel::ballReference() const {
  if (history.size() < 2) return nullptr;
  std::list<Situation>::const_reverse_iterator it = std::next(history.rbegin());
  for (; it != history.rend(); ++it)
    if (it->seeIntegrated || it->ballPosUpdated) return &*it;
  return nullptr;
}

void WorldModel::trackBall(Situation& seen) {
  if (history.empty()) return;
  Configuration const* conf = Configuration::instance();
  Situation const& newest = history.back();
  Player const& self = seen.myself();
  Vector const& correction = seen.selfCorrection;
  Ball const& seenBall = seen.ball;

  Vector const predicted = sumIfDefined(newest.ball.pos, correction);
  Vector const position = filteredPosition(seenBall.pos, predicted, self.pos);

  Vector velocity = seenBall.vel;
  confidence velConf = seenBall.velConf;
  Situation const* reference = ballReference();

  if (seen.ballVelUpdated) {
    // A seen velocity stays near the player; farther away a slow or plausible one
    // is averaged with the model's.
    double const distance = self.distTo(seenBall.pos);
    Vector const& modelled = newest.ball.vel;
    if (!(distance < NEAR_BALL_DISTANCE) && velocity.isDefined() && modelled.isDefined()) {
      double const s = velocity.length();
      double const u = modelled.length();
      if (s <= SLOW_BALL_SPEED || (SIMILAR_SPEED_LOW * u < s && s < SIMILAR_SPEED_HIGH * u))
        velocity = (velocity + modelled) * 0.5;
    }
  } else if (reference != nullptr && conf->ball_decay > 0.0) {
    // Velocity from the displacement since the reference situation, as if the ball
    // had rolled freely since then.
    int const k = seen.simStep - reference->simStep + 1;
    // k is one more than the steps elapsed, so below 2 there is no displacement over time to use.
    if (k >= 2) {
      double stepSum = 0.0;
      double term = 1.0;
      for (int i = 1; i <= k - 1; ++i) {
        // Seen from the present velocity, each earlier step was longer by a factor of 1 /
        // ball_decay. With decay 0.5 and two steps the sum is 2 + 4 = 6, so a displacement of 3
        // gives 0.5: the ball rolled 2, then 1.
        term /= conf->ball_decay;
        stepSum += term;
      }
      Vector const moved = differenceIfDefined(seenBall.pos, sumIfDefined(reference->ball.pos, correction));
      Vector const estimate = moved.isDefined() && std::isfinite(stepSum) && stepSum > 0.0 ? moved / stepSum : Vector();
      double const limit = conf->ball_decay * conf->ball_speed_max * (1.0 + std::sqrt(2.0) * conf->ball_rand);
      double const speed = estimate.length();
      if (!estimate.isDefined() || !std::isfinite(speed) || speed >= SPEED_TOLERANCE * limit) {
        // Implausible: the seen ball keeps its velocity.
      } else if (speed > limit) {
        // A speed less than a tenth over the limit keeps its direction and is cut to the limit;
        // velConf stays that of the seen ball.
        velocity = polar(limit, estimate.angle());
      } else {
        velocity = estimate;
        int const age = seen.simStep - reference->simStep;
        velConf.time = std::max(velConf.time, reference->time);
        velConf.reliability =
            std::max(velConf.reliability, seenBall.posConf.reliability * std::pow(RELIABILITY_DECAY, age));
      }
    }
  }

  // Saved here and restored after setBall, so the relative ball leaves with the value it came in
  // with.
  Ball const relative = seen.relBall;
  seen.setBall(Ball(position, velocity, seenBall.posConf, velConf));
  seen.relBall = relative;
}
