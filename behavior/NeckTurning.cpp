/*
 * Turns the configured neck behaviour into one TURN_NECK command, or into an undefined action when
 * no usable direction results. turnNeckAction predicts the own player and the ball after the body
 * action, wantedFaceDir picks an absolute face direction from that, and neckTurnCommand limits it
 * to the neck's reach and makes it relative to the predicted face. Behaviours that aim at a point
 * go through neckPos, which pointStep shifts according to the alignment. A request can change
 * neckPos, neckBehavior, neckAlignment, overlap and viewWidth, and these values stay in the object
 * for the next request.
 */
#include "behavior/Neck.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"
#include "worldmodel/WorldModel.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

// A direction that is neither undefined nor infinite nor not a number.
bool isUsable(double angle) { return std::isfinite(angle) && angle != UNDEF_DOUBLE; }

double norm180(double angle) { return SkillGeometry::angle180(angle); }

std::string numberText(int value) { return std::to_string(value); }

// Zero has no side of its own and gives 0, which differs from both other results when signs are
// compared.
double sign(double value) { return value > 0.0 ? 1.0 : (value < 0.0 ? -1.0 : 0.0); }

bool isUsablePoint(Vector const& v) {
  return v.isDefined() && std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Action Neck::turnNeckAction(Action const& bodyAction) {
  Situation const& newest = worldModel.situation();
  Action const none(UNDEF_ACTION, newest.time);
  NeckPrediction const at = predictAfter(bodyAction, newest);
  // Without the own position and directions there is nothing to turn against; a
  // ball that is not a number spoils every look-at point.
  bool const brokenBall =
      at.ballPos.isDefined() && !(std::isfinite(at.ballPos.x) && std::isfinite(at.ballPos.y));
  // An undefined ball still passes, because behaviours such as TO_LEFT or AUTO do not need one.
  if (!isUsablePoint(at.myPos) || !isUsable(at.faceDir) || !isUsable(at.bodyDir) || brokenBall)
    return none;

  double face = UNDEF_DOUBLE;
  if (!wantedFaceDir(newest, at, face) || !isUsable(face)) return none;
  return neckTurnCommand(face, at, newest.time);
}

Neck::NeckPrediction Neck::predictAfter(Action const& bodyAction, Situation const& newest) const {
  // Copies of player and ball take the action's effect and then one simulated cycle, so the
  // situation itself stays unchanged. Action types not listed get only the cycle.
  Player self = newest.playerWithId(Configuration::instance()->myId);
  Ball ball = newest.ball;
  switch (bodyAction.type) {
    case DASH:
      self.dash(bodyAction.value1, bodyAction.value2);
      break;
    case TURN:
      self.turn(bodyAction.value1);
      break;
    case KICK:
      ball.kick(bodyAction.value1, bodyAction.value2, self);
      break;
    case TACKLE:
      ball.tackle(bodyAction.value1, self);
      break;
    case MOVE:
      self.move(bodyAction.value1, bodyAction.value2, bodyAction.cycle);
      break;
    case CATCH:
      ball.catchBall(bodyAction.value1, self, newest.time + 1);
      break;
    default:
      break;
  }
  self.simulate(1);
  ball.simulate(1);
  return NeckPrediction{self.pos, ball.pos, self.faceDir, self.bodyDir};
}

bool Neck::wantedFaceDir(Situation const& newest, NeckPrediction const& at, double& face) {
  Configuration const* conf = Configuration::instance();
  switch (neckBehavior) {
    case TO_CENTER:
      neckPos = SkillGeometry::sum(at.myPos, SkillGeometry::polar(10.0, at.bodyDir));
      return pointStep(newest, at, face);
    case TO_LEFT:
      // The neck limits run against the direction angles, hence the subtraction: with the body at
      // 20 and minneckang -90 the face becomes 110.
      face = at.bodyDir - conf->minneckang;
      return true;
    case TO_RIGHT:
      face = at.bodyDir - conf->maxneckang;
      return true;
    case TO_TARGET:
      if (neckTarget.id == VectorTargetId::UNKNOWN) {
        logError("turnNeckAction", "Neck::turnNeckAction --> Neck to Undef-Target ???");
        return false;
      }
      neckPos = neckTarget.getValue(newest);
      return pointStep(newest, at, face);
    case TO_POS:
      return pointStep(newest, at, face);
    case TO_BALL:
      neckPos = at.ballPos;
      return pointStep(newest, at, face);
    case TO_PLAYER:
      if (neckPlayer == conf->myId) {
        logError("turnNeckAction", "Neck::turnNeckAction --> Neck to Player with myId = " +
                                       numberText(neckPlayer) + " ???");
        return false;
      }
      if (neckPlayer == UNKNOWN_OPPONENT || neckPlayer == UNKNOWN_TEAMMATE ||
          neckPlayer == UNDEF_PLAYER) {
        logError("turnNeckAction", "Neck::turnNeckAction --> Neck to Undef-Player with Id = " +
                                       numberText(neckPlayer) + " ???");
        return false;
      }
      // This position is the one in the situation, while the point it is viewed from, at.myPos, is
      // already predicted.
      neckPos = newest.playerWithId(neckPlayer).pos;
      return pointStep(newest, at, face);
    case TRACK_BALL:
      return trackBall(at, face);
    case LOOK_AROUND:
      return lookAround(newest, at) && pointStep(newest, at, face);
    case LOOK_SMART:
    case LOOK_INTERCEPT:
      // Replaces the smart behaviour by TRACK_BALL or LOOK_AROUND, so the call below takes another
      // case and the recursion ends after one level.
      chooseSmartBehavior(newest, at);
      return wantedFaceDir(newest, at, face);
    case BALL_AND_GOALIE:
      return ballAndGoalie(newest, at, face);
    case AUTO:
      face = at.bodyDir;
      return true;
    case NO_NECK_BEHAVIOR:
      return false;
    default:
      logError("turnNeckAction",
               "Neck::turnNeckAction --> Unknown Behavior = " + numberText(neckBehavior));
      return false;
  }
}

bool Neck::pointStep(Situation const& newest, NeckPrediction const& at, double& face) {
  if (!neckPos.isDefined()) {
    std::ostringstream text;
    text << "Neck::turnNeckAction --> Pos is not valid! Pos = " << neckPos
         << " (Neckbehavior:" << static_cast<int>(neckBehavior) << ")";
    logError("turnNeckAction", text.str());
    return false;
  }
  double const toPoint = SkillGeometry::direction(neckPos - at.myPos);
  if (!isUsable(toPoint)) return false;
  double const halfCone = viewWidth2Deg(viewWidth) / 2.0;
  switch (neckAlignment) {
    case NO_NECK_ALIGNMENT:
      // Returns without touching lastAlignmentTime, so unaligned steps do not influence the
      // oscillation.
      face = toPoint;
      return true;
    case CENTER:
      face = toPoint;
      break;
    case LEFT:
      // Keeps the point overlap degrees inside one edge of the view: with toPoint 30, halfCone 45
      // and overlap 10 the face is -5 and the view spans -50 to 40.
      face = toPoint - (halfCone - overlap);
      break;
    case RIGHT:
      face = toPoint + (halfCone - overlap);
      break;
    case OSCILLATE: {
      // One change of side per new situation, however often the neck is asked.
      if (newest.creationTime > lastAlignmentTime) oscillationSide = !oscillationSide;
      overlap = std::max(overlap, minOscillationOverlap);
      double const edge =
          oscillationSide ? toPoint + halfCone - overlap : toPoint - halfCone + overlap;
      double turn = norm180(edge - at.bodyDir);
      double const pointTurn = norm180(toPoint - at.bodyDir);
      // Near the back the edge can wrap to the other side of the body. With pointTurn 170,
      // halfCone 45 and overlap 10 the edge lies at 205, which becomes -155; 179 is used instead,
      // so that the limits below stop the neck on the point's side.
      if (sign(turn) != sign(pointTurn) && std::fabs(turn) > 90.0) turn = 179.0 * sign(pointTurn);
      Configuration const* conf = Configuration::instance();
      // The negated comparisons also catch a turn that is not a number and replace it by a limit.
      if (!(turn > conf->minneckang)) turn = conf->minneckang;
      if (!(turn < conf->maxneckang)) turn = conf->maxneckang;
      face = at.bodyDir + turn;
      break;
    }
    default:
      logError("turnNeckAction",
               "Neck::turnNeckAction --> Unknown Alignment = " + numberText(neckAlignment));
      return false;
  }
  // Belongs to the creationTime test under OSCILLATE: a repeated request for the same situation
  // finds a later stamp here and keeps its side.
  lastAlignmentTime = UniTime::now();
  return true;
}

Action Neck::neckTurnCommand(double face, NeckPrediction const& at, int time) const {
  Configuration const* conf = Configuration::instance();
  face = normalizeAngle(face);
  double const relative = norm180(face - at.bodyDir);
  // The server counts the neck angle the other way round.
  if (-relative < conf->minneckang || -relative > conf->maxneckang) {
    // Stops at the limit on the wanted side. With the body at 0, limits -90 and 90 and a face of
    // 120, relative is 120, its negation lies below -90, and the face becomes 90.
    face = relative < 0.0 ? at.bodyDir - conf->maxneckang : at.bodyDir - conf->minneckang;
  }
  double turn = norm180(face - at.faceDir);
  // The moment limits are negated and swapped, so the lower bound comes from maxmoment and the
  // upper one from minmoment.
  turn = std::min(std::max(turn, -conf->maxmoment), -conf->minmoment);
  // Turns of less than one degree are dropped; the negated test drops a turn that is not a number
  // as well.
  if (!(std::fabs(turn) >= 1.0)) return Action(UNDEF_ACTION, time);
  return Action(TURN_NECK, time, turn);
}
