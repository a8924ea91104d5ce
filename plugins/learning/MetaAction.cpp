/*
 * Turns a parameterised dribbling step into one concrete dash or kick for the own player. The
 * calculation first copies what it needs from the situation, then derives a dash power or a kick
 * target, and last lets a skill build the command and advance the situation. That order matters
 * because the skill changes the situation the inputs came from. Angles are in degrees, and targets
 * are worked out in the body frame before they are turned into field coordinates.
 */
#include "plugins/learning/MetaAction.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Vector.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

#include <cmath>
#include <sstream>

namespace {

// Everything a meta-action reads, taken before any skill changes the situation.
struct Inputs {
  PLAYER_ID me;
  // A copy and not a reference, so it keeps the state from before the skill ran.
  Player player;
  Vector ballPos;
  Vector ballVel;
  Vector relBall;
  double kickableArea;
  double speedScale;
  double dashPowerRate;
  double playerSize;
};

// How far the own type gets in two dashes from standing, against the standard type.
double speedScaleOf(int type) {
  PlayerTypes const* types = PlayerTypes::instance();
  double const standard = types->getMaxDistAfterSteps(0, 2, 0.0);
  // Without a usable reference distance the type counts as standard, which avoids a division by
  // zero.
  if (standard == 0.0 || !std::isfinite(standard)) return 1.0;
  return types->getMaxDistAfterSteps(type, 2, 0.0) / standard;
}

Inputs takeInputs(Situation const& situation) {
  PlayerTypes const* types = PlayerTypes::instance();
  PLAYER_ID const me = Configuration::instance()->myId;
  int const type = types->typeOfPlayer(me);
  Inputs in{me,
            situation.playerWithId(me),
            situation.ball.pos,
            situation.ball.vel,
            situation.relBall.pos,
            types->params[PlayerTypes::KICKABLE_AREA][type],
            speedScaleOf(type),
            types->params[PlayerTypes::DASH_POWER_RATE][type],
            types->params[PlayerTypes::PLAYER_SIZE][type]};
  return in;
}

Vector polar(double length, double direction) { return Vector(length, direction, Vector::POLAR, Vector::DEGREES); }

// A body-frame vector in field coordinates.
Vector rotated(Vector const& bodyFrame, double bodyDir) {
  return polar(bodyFrame.length(), bodyFrame.angle() + bodyDir);
}

// The dash power that gives a step of `step` metres; 0 without a usable divisor.
double powerForStep(double step, double dashPowerRate, double effort) {
  // With a rate of 0.006 and an effort of 1, a step of 0.3 m needs a power of 50.
  double const divisor = dashPowerRate * effort;
  if (divisor == 0.0 || !std::isfinite(divisor)) return 0.0;
  return step / divisor;
}

// Forward offset of the travel that is left after moving the ball onto the line.
double alignForward(double distance, double gap) {
  // Pythagoras with the travel as hypotenuse: a distance of 0.5 and a gap of 0.3 leave 0.4
  // forward. A gap as large as the distance leaves nothing, which also keeps the root from going
  // negative.
  return distance > gap ? std::sqrt(distance * distance - gap * gap) : 0.0;
}

Vector kickTarget(MetaAction const& action, Inputs const& in) {
  Vector const& p = in.player.pos;
  Vector const& v = in.player.vel;
  double const beta = in.player.bodyDir;
  double const rx = in.relBall.x;
  double const ry = in.relBall.y;
  // The lateral parameter follows the side of the ball.
  double const side = ry >= 0.0 ? action.value2 : -action.value2;
  Vector const offset(action.value1, side);
  switch (action.type) {
    case MetaAction::KICK_POSITION:
      return p + rotated(offset, beta);
    case MetaAction::KICK_POSITION_ADVANCED:
      return p + v + rotated(offset, beta);
    case MetaAction::KICK_POSITION_ADVANCED_SCALE:
      // Here both parameters are in kickable areas, so scaling the length keeps the direction.
      return p + v + polar(in.kickableArea * offset.length(), offset.angle() + beta);
    case MetaAction::KICK_VELOCITY:
      // For the velocity kicks the second parameter is an angle to the body direction, and the
      // target starts from the ball instead of the player.
      return in.ballPos + polar(action.value1, side + beta);
    case MetaAction::KICK_VELOCITY_SCALE:
      return in.ballPos + polar(in.speedScale * action.value1, side + beta);
    case MetaAction::KICK_ALIGN: {
      double const e = alignForward(action.value1, std::fabs(side - std::fabs(ry)));
      return p + rotated(Vector(rx + e, side), beta);
    }
    case MetaAction::KICK_ALIGN_ADVANCED: {
      // With ry = -0.2 and value2 = 0.5 the line lies at -0.5, so the gap is 0.3; a value1 of 0.5
      // then leaves 0.4 forward of the ball.
      double const e = alignForward(action.value1, std::fabs(side - ry));
      return p + rotated(Vector(rx + e, side), beta);
    }
    default: {  // KICK_ALIGN_SCALE
      // The line is given in kickable areas and the travel is scaled by the type's speed, so one
      // action suits several types.
      double const line = side * in.kickableArea;
      double const e = alignForward(in.speedScale * action.value1, std::fabs(ry - line));
      return p + rotated(Vector(rx + e, line), beta);
    }
  }
}

}  // namespace

MetaAction::MetaAction(metaActionType actionType, double firstValue, double secondValue)
    : AbstractAction(), type(actionType), value1(firstValue), value2(secondValue) {}

Action MetaAction::calculate(Situation& situation) const {
  switch (type) {
    case DASH:
      return calculateDash(situation);
    case DASH_MAX:
      return calculateDashMax(situation);
    default:
      break;
  }
  if (isKnownType(type)) return calculateKick(situation);
  std::ostringstream text;
  text << "Unknown MetaAction: " << static_cast<int>(type) << " , " << value1 << " , " << value2;
  logError("calculate", text.str());
  return Action(UNDEF_ACTION, situation.time);
}

Action MetaAction::calculateAction(Situation const& situation) const {
  Situation copy(situation);
  return calculate(copy);
}

void MetaAction::calculateSituation(Situation& situation) const { calculate(situation); }

Action MetaAction::calculateDash(Situation& situation) const {
  Inputs const in = takeInputs(situation);
  return Skill::simpleDash(situation, in.me, Skill::dashPowerForSend(in.player, value1));
}

// Dashes as far as the ball stays kickable (value1 metres inside the kickable
// area) without running into it.
Action MetaAction::calculateDashMax(Situation& situation) const {
  Inputs const in = takeInputs(situation);
  Configuration const* conf = Configuration::instance();
  Player const& me = in.player;
  double const fullStep = in.dashPowerRate * Skill::effectiveDashPower(me, conf->maxpower);
  double const margin = in.kickableArea - value1;

  // The ball relative to the player one cycle ahead without a command, in the body frame.
  Vector const ahead = (in.ballPos + in.ballVel) - (me.pos + me.vel);
  // Turning by the body direction puts the dash along x, so a dash changes only rel.x and rel.y
  // stays as it is.
  Vector const rel = polar(ahead.length(), ahead.angle() - me.bodyDir);

  bool const sideways = std::fabs(rel.y) > margin;
  // The longest step that leaves the ball exactly at the margin behind the player: with a margin
  // of 1.0 and the ball at (0.8, 0.6) it is 1.6. A ball too far to the side cannot come within the
  // margin, so the step ends level with it, at the closest point.
  double const step = sideways ? rel.x : rel.x + std::sqrt(margin * margin - rel.y * rel.y);
  double power = conf->maxpower;
  if (step <= 0.0) {
    power = 0.0;
  } else if (step < fullStep) {
    power = powerForStep(step, in.dashPowerRate, me.effort);
  } else if (!sideways) {
    double const clearance = in.playerSize + 0.05;
    // A full step that ends too near the ball is shortened to stop before it. With a clearance of
    // 0.35, the ball at (0.9, 0.21) and a full step of 0.7, the player would end 0.29 away, so the
    // step becomes 0.62. Passing this test means rel.y is smaller than the clearance, so the root
    // is defined.
    if ((rel - Vector(fullStep, 0.0)).length() < clearance) {
      power = powerForStep(rel.x - std::sqrt(clearance * clearance - rel.y * rel.y), in.dashPowerRate, me.effort);
    }
  }
  return Skill::simpleDash(situation, in.me, Skill::dashPowerForSend(me, power));
}

Action MetaAction::calculateKick(Situation& situation) const {
  Inputs const in = takeInputs(situation);
  Vector const target = kickTarget(*this, in);
  // The last argument is the distance from the ball to the target; for a KICK_VELOCITY of 1.2 it
  // is 1.2 again.
  return Skill::kickOnce(situation, in.me, target, (target - in.ballPos).length());
}
