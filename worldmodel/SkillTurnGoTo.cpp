#include "worldmodel/Skill.h"

#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"
#include "worldmodel/SkillRectangleEntry.h"

#include <algorithm>
#include <cmath>

namespace {

int const MAX_FULL_TURNS = 5;

// Moment of the largest turn towards diff: minmoment for a positive (or unknown) diff.
double fullMoment(double diff) {
  Configuration const* conf = Configuration::instance();
  return diff > 0.0 ? conf->minmoment : conf->maxmoment;
}

int signOf(double value) { return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0); }

// Body turn still needed to face the target from the predicted position.
double headingError(Player const& predicted, Vector const& target) {
  return SkillGeometry::angleDiff(SkillGeometry::direction(target - predicted.pos), predicted.bodyDir);
}

// The player after its own drift: one cycle, and up to two more while the target is not close.
Player predictedPlayer(Player const& player, Vector const& target) {
  Player predicted = player;
  predicted.simulate(1);
  for (int i = 0; i < 2; ++i) {
    double dist = predicted.distTo(target);
    if (dist > 0.5 || dist == UNDEF_DOUBLE) predicted.simulate(1);
  }
  return predicted;
}

// The point mirrored through the centre: where the back must face to turn it to the point.
Vector mirroredThrough(Vector const& centre, Vector const& point) {
  if (!centre.isDefined() || !point.isDefined()) return Vector();
  return Vector(2.0 * centre.x - point.x, 2.0 * centre.y - point.y);
}

void append(std::vector<Action>& plan, std::vector<Action> const& more) {
  plan.insert(plan.end(), more.begin(), more.end());
}

}  // namespace

std::vector<Action> Skill::turnTo(Situation& situation, PLAYER_ID id, Vector target, TURN_BEHAVIOR behavior) {
  std::vector<Action> plan;
  Player const& player = situation.playerWithId(id);
  Player const predicted = predictedPlayer(player, target);

  double diff = headingError(predicted, target);
  if (SkillGeometry::absOrUndef(diff) < 1.0) return plan;

  double const largest = -effectiveTurnAngle(player, fullMoment(diff));
  switch (behavior) {
    case CLOCKWISE:
      if (diff > 0.0) diff -= 360.0;
      break;
    case COUNTER_CLOCKWISE:
      if (diff < 0.0) diff += 360.0;
      break;
    case SMART: {
      bool const needsMoreTurns = (diff > 0.0 && diff > largest) || (diff < 0.0 && diff < largest);
      if (needsMoreTurns) {
        double const toTarget = headingError(predicted, target);
        double const toBall = SkillGeometry::angleDiff(SkillGeometry::direction(situation.ball.pos - predicted.pos),
                                                       predicted.bodyDir);
        if (signOf(toTarget) != signOf(toBall) && SkillGeometry::absOrUndef(diff) >= 135.0)
          diff = diff > 0.0 ? diff - 360.0 : diff + 360.0;
      }
      break;
    }
    default:
      break;
  }

  double step = -effectiveTurnAngle(player, fullMoment(diff));
  int fullTurns = 0;
  while (((diff > 0.0 && diff > step) || (diff < 0.0 && diff < step)) && fullTurns < MAX_FULL_TURNS) {
    plan.push_back(simpleTurn(situation, id, -fullMoment(diff)));
    ++fullTurns;
    diff -= step;
    step = -effectiveTurnAngle(situation.playerWithId(id), fullMoment(diff));
  }
  if (SkillGeometry::absOrUndef(diff) > 1.0)
    plan.push_back(simpleTurn(situation, id, -turnAngleForSend(situation.playerWithId(id), -diff)));
  return plan;
}

namespace {

// Geometry of one step of goToTarget: where the body line meets the target area.
struct ApproachLine {
  double lat = UNDEF_DOUBLE;    // offset of the goal point from the body line (circle only)
  double lon = UNDEF_DOUBLE;    // distance along the body line to the goal point's foot
  double lonR = UNDEF_DOUBLE;   // distance along the body line to the edge of the target area
  bool reversed = false;        // rectangle: the line is entered backwards
  bool meetsArea = false;       // the body line reaches the target area
};

ApproachLine circleLine(double alpha, double dist, double targetMargin) {
  ApproachLine line;
  if (alpha == UNDEF_DOUBLE || dist == UNDEF_DOUBLE) return line;
  Math const* math = Math::instance();
  line.lat = math->sinDeg(alpha) * dist;
  line.lon = std::fabs(math->cosDeg(alpha)) * dist;
  line.lonR = line.lon;
  if (targetMargin > line.lat) {
    line.meetsArea = true;
    line.lonR = line.lon - std::sqrt(targetMargin * targetMargin - line.lat * line.lat);
  }
  return line;
}

ApproachLine rectangleLine(Player const& player, Vector const& corrected, double xMargin, double yMargin) {
  ApproachLine line;
  SkillRectangleEntry const entry(player.pos, player.bodyDir, corrected, xMargin, yMargin);
  if (!entry.found) return line;
  line.meetsArea = true;
  line.reversed = entry.reversed;
  line.lonR = (entry.entry - player.pos).length();
  double const gamma =
      SkillGeometry::angleDiff(SkillGeometry::direction(corrected - entry.entry), entry.rayDir);
  double const cosGamma = gamma == UNDEF_DOUBLE ? 0.0 : std::fabs(Math::instance()->cosDeg(gamma));
  line.lon = line.lonR + (corrected - entry.entry).length() * cosGamma;
  return line;
}

}  // namespace

std::vector<Action> Skill::goToTarget(Situation& situation, PLAYER_ID id, Vector const& target,
                                      double targetMargin, double staminaLimit, GOTO_BEHAVIOR goToBehavior,
                                      TURN_BEHAVIOR turnBehavior, double desiredMaxPower,
                                      unsigned int maxPlanSize, double xMargin, double yMargin, bool) {
  Configuration const* conf = Configuration::instance();
  std::vector<Action> plan;
  double const rate = PlayerTypes::instance()->paramOfPlayer(PlayerTypes::DASH_POWER_RATE, id);
  bool const useRectangle = xMargin != UNDEF_DOUBLE && yMargin != UNDEF_DOUBLE;
  bool const backward = goToBehavior == BACKWARD;
  bool lineFlag = false;

  for (;;) {
    Player const player = situation.playerWithId(id);

    // 1. Geometry: the corrected target lets the player's drift carry it onto the target.
    double const dist0 = player.distTo(target);
    Vector const corrected = target - player.vel;
    double const dist = player.distTo(corrected);

    // 2. Arrived.
    if (useRectangle) {
      Vector const offset = player.pos - corrected;
      if (std::fabs(offset.x) <= xMargin && std::fabs(offset.y) <= yMargin) return plan;
    } else if (dist <= targetMargin) {
      return plan;
    }

    // 3.-5. Stamina budget, deviation of the body line and power limits.
    double const avail = player.stamina - staminaLimit;
    double const beta = SkillGeometry::absOrUndef(
        SkillGeometry::angleDiff(SkillGeometry::direction(corrected - player.pos), player.bodyDir));
    double alpha = beta;
    if (backward && alpha != UNDEF_DOUBLE) alpha = 180.0 - alpha;
    double const maxPow = std::min({conf->maxpower, avail, desiredMaxPower});
    double const minPow = std::max({conf->minpower, -avail / 2.0, -desiredMaxPower});
    double const fwdAcc = effectiveDashPower(player, maxPow) * rate;
    double const backAcc = effectiveDashPower(player, minPow) * rate;

    // 6. Line of approach.
    ApproachLine const line = useRectangle ? rectangleLine(player, corrected, xMargin, yMargin)
                                           : circleLine(alpha, dist, targetMargin);
    if (line.meetsArea) lineFlag = true;

    bool dash = false;
    double power = 0.0;
    bool const lineHitsCircle = !useRectangle && targetMargin > line.lat + 0.1;
    // Without stamina above the limit the power range is empty: no final dash either.
    bool const staminaLeft = avail > 0.0;
    // 7. One forward dash reaches the target area.
    if (staminaLeft && goToBehavior != BACKWARD && fwdAcc > line.lonR &&
        (useRectangle ? !line.reversed : (lineHitsCircle && beta < 90.0))) {
      power = fwdAcc > line.lon ? line.lon / (rate * player.effort) : maxPow;
      dash = true;
    // 8. One backward dash reaches it.
    } else if (staminaLeft && goToBehavior != FORWARD && std::fabs(backAcc) > line.lonR &&
               (useRectangle ? line.reversed : (lineHitsCircle && (beta >= 90.0 || beta == UNDEF_DOUBLE)))) {
      power = std::fabs(backAcc) > line.lon ? -line.lon / (rate * player.effort) : minPow;
      dash = true;
    } else {
      // 9. Turn towards the target or dash along the body line.
      double const a = alpha;
      bool turnNeeded = a > 5.0 * std::log(dist0 + 7.0);
      if (lineFlag) turnNeeded = turnNeeded && a > 90.0;
      if (turnNeeded || avail <= 0.0) {
        Vector const turnPoint = backward ? mirroredThrough(player.pos, target) : target;
        std::vector<Action> const turns = turnTo(situation, id, turnPoint, turnBehavior);
        if (turns.empty()) plan.push_back(simpleEmptyAction(situation, id));
        else append(plan, turns);
      } else {
        double x = line.lon;
        if (player.vel.length() > dist0 && x != UNDEF_DOUBLE) x = -x;   // the drift alone overshoots: brake
        double const e = x < 0.0 ? effectiveDashPower(player, minPow) : effectiveDashPower(player, maxPow);
        if (std::fabs(e) * rate <= std::fabs(x)) {
          power = backward ? minPow : maxPow;
        } else {
          power = x / (rate * player.effort);
          if (backward) power = -power;   // approach with the back first
          if (power < 0.0) power = std::max(power, minPow);
          else power = std::min(power, maxPow);
        }
        dash = true;
      }
    }

    // 10. The dash of steps 7 to 9.
    if (dash) plan.push_back(simpleDash(situation, id, dashPowerForSend(player, power)));

    // 11. Plan size.
    if (plan.size() >= maxPlanSize) return plan;
  }
}
