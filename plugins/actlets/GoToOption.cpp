/*
 * Turns a point target into one command per cycle. setParameter stores plain numbers directly;
 * where a name is given instead, it keeps the name and puts NAME_MARK or an undefined behaviour in
 * the value's place. At the start of execute the cycle functions resolve these into the values for
 * this cycle, and Skill::goToTarget plans with them. Only the first action of a plan is returned,
 * so the run is planned anew from the next situation. When no plan comes back, the option may turn
 * the body across the line to the ball, and otherwise returns an empty action.
 */
#include "plugins/actlets/GoToOption.h"

#include "analyzer/AnalyzerPool.h"
#include "analyzer/GoalieInterceptionSearch.h"
#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletAngle.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sits one unit above the threshold share of the maximum: with a share of 0.3 and a maximum of
// 8000 it gives 0.3 * 8000 + 1 = 2401.
double defaultStaminaLimit() {
  Configuration const* conf = Configuration::instance();
  return conf->recover_dec_thr * conf->stamina_max + 1.0;
}

}  // namespace

GoToOption::GoToOption(std::string name, AnalyzerPool& analyzerPool, Formation const& formation)
    : BasicOption(name),
      x(0.0),
      y(0.0),
      target(analyzerPool, formation, VectorTargetId::UNKNOWN),
      maxPowerTarget(analyzerPool, formation),
      targetMargin(0.3),
      useInterceptRange(false),
      xMargin(ActletParameter::NAME_MARK),
      yMargin(ActletParameter::NAME_MARK),
      staminaLimit(defaultStaminaLimit()),
      goToBehavior(Skill::NORMAL),
      turnBehavior(Skill::UNDEF_TURN_BEHAVIOR),
      desiredMaxPower(Configuration::instance()->maxpower),
      maxPlanSize(1),
      arrivedFacing(ANY),
      pool(&analyzerPool) {
  // Gives the target a defined point that agrees with x and y before any parameter arrives.
  target.value = Vector(0.0, 0.0);
}

GoToOption::~GoToOption() {}

void GoToOption::setParameter(std::string parameterName, std::string value) {
  // Point parameters are tried first; a true result means the name has been dealt with and the
  // chain below is skipped.
  if (ActletParameter::setPointParameter(parameterName, value, x, y, target, "Unknown TARGET: ")) return;
  if (parameterName == "targetMargin") {
    if (!ActletParameter::isName(value)) {
      targetMargin = ActletParameter::toDouble(value);
    } else if (value == "INTERCEPT_RANGE") {
      // The mark sends cycleTargetMargin on to the flag. A number given later overwrites the mark
      // and wins, although the flag stays set.
      targetMargin = ActletParameter::NAME_MARK;
      useInterceptRange = true;
    } else {
      ActletParameter::writeError("Unknown targetMarginType: " + value + "\n");
    }
  } else if (parameterName == "staminaLimit") {
    if (ActletParameter::isName(value)) {
      // The mark makes cycleStaminaLimit look the name up in the pool; after a later number the
      // remembered name is no longer read.
      staminaLimit = ActletParameter::NAME_MARK;
      staminaLimitSymbol = value;
    } else {
      staminaLimit = ActletParameter::toDouble(value);
    }
  } else if (parameterName == "goToBehavior") {
    goToBehavior = Skill::getGoToBehaviorFromString(value);
    // Text that is no known behaviour is kept as the name of a boolean symbol, which
    // cycleGoToBehavior asks for in each cycle.
    if (goToBehavior == Skill::UNDEF_GOTO_BEHAVIOR) goToBehaviorSymbol = value;
  } else if (parameterName == "turnBehavior") {
    turnBehavior = Skill::getTurnBehaviorFromString(value);
  } else if (parameterName == "desiredMaxPower") {
    if (ActletParameter::isName(value)) {
      ActletParameter::setNumberTargetId(maxPowerTarget, value);
      desiredMaxPower = ActletParameter::NAME_MARK;
    } else {
      desiredMaxPower = ActletParameter::toDouble(value);
    }
  } else if (parameterName == "maxPlanSize") {
    // A negative or huge count would plan billions of commands.
    int const size = ActletParameter::toInt(value);
    // The limits are applied while the number is still signed: -5 becomes 0 and 250 becomes 100.
    // Casting first would turn -5 into a huge unsigned count that ends up at the upper limit.
    maxPlanSize = static_cast<unsigned int>(std::max(0, std::min(static_cast<int>(MAX_PLAN_SIZE), size)));
  } else if (parameterName == "arrivedFacing") {
    if (value == "ACROSS_BALL")
      arrivedFacing = ACROSS_BALL;
    else if (value == "ANY")
      arrivedFacing = ANY;
    else
      ActletParameter::writeError("Unknown arrivedFacing: " + value + "\n");
  } else if (parameterName == "xMargin") {
    xMargin = ActletParameter::toDouble(value);
  } else if (parameterName == "yMargin") {
    yMargin = ActletParameter::toDouble(value);
  } else {
    ActletParameter::writeError("unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                                " in GoToOption");
  }
}

VectorTarget* GoToOption::getTarget() { return &target; }

// Running backwards needs all of this at once: the player already moves, its back points nearly at
// t, few steps remain and the stamina lasts. More speed widens the accepted angle: at 0.5 the body
// must be more than 165 - 5 = 160 degrees off the target, at 0.2 more than 163.
bool GoToOption::runBackwardsToIntercept(Player const& me, Vector const& t) const {
  Configuration const* conf = Configuration::instance();
  double const speed = me.vel.length();
  double const toTarget = (t - me.pos).angle();
  double angleDiff = UNDEF_DOUBLE;
  if (toTarget != UNDEF_DOUBLE && me.bodyDir != UNDEF_DOUBLE)
    angleDiff = std::fabs(ActletAngle::toHalfTurn(toTarget - me.bodyDir));
  int const steps = pool->GoalieInterceptSteps;
  // Counts only the stamina above the default limit of this option. With that limit at 2401, a
  // stamina of 3001 leaves 600, which is enough for 2 steps (more than 400) but not for 3, as 600
  // is not more than 600.
  double const staminaReserve = me.stamina - conf->recover_dec_thr * conf->stamina_max - 1.0;
  return speed > 0.1 && angleDiff > 165.0 - 10.0 * speed && staminaReserve > 200.0 * steps && steps <= 4;
}

// A named symbol decides alone and returns before the interception test. Otherwise that test can
// replace the configured behaviour with BACKWARD, for this cycle only, since goToBehavior itself
// is not changed.
Skill::GOTO_BEHAVIOR GoToOption::cycleGoToBehavior(Situation const& situation) const {
  if (goToBehavior == Skill::UNDEF_GOTO_BEHAVIOR)
    return pool->getBoolSymbolValue(goToBehaviorSymbol) ? Skill::BACKWARD : Skill::NORMAL;
  if (target.id == VectorTargetId::INTERCEPT) {
    Vector const t = target.getValue(situation);
    Player const& me = situation.playerWithId(Configuration::instance()->myId);
    if (runBackwardsToIntercept(me, t)) return Skill::BACKWARD;
  }
  return goToBehavior;
}

double GoToOption::cycleStaminaLimit() const {
  if (staminaLimit == ActletParameter::NAME_MARK) return pool->getDoubleSymbolValue(staminaLimitSymbol);
  return staminaLimit;
}

double GoToOption::cycleMaxPower(Situation const& situation) const {
  if (desiredMaxPower == ActletParameter::NAME_MARK) return maxPowerTarget.getValue(situation);
  return desiredMaxPower;
}

double GoToOption::cycleTargetMargin() const {
  if (targetMargin != ActletParameter::NAME_MARK) return targetMargin;
  // The mark without the flag falls back to the constructor's default.
  if (!useInterceptRange) return 0.3;
  // The goalie's interception point is reached once the ball there is within the catch reach.
  if (target.id == VectorTargetId::GOALIE_INTERCEPT) return GoalieInterceptionSearch::catchReach();
  PLAYER_ID const me = Configuration::instance()->myId;
  // Stopping 0.1 inside the kickable area leaves some room for the ball to be within reach on
  // arrival: an area of 1.085 gives a margin of 0.985.
  return PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, me) - 0.1;
}

Action GoToOption::execute(Situation const& situation, Neck&) {
  PLAYER_ID const me = Configuration::instance()->myId;
  // All four values are resolved from the unmodified situation before a skill runs, so every plan
  // of this cycle works with the same ones.
  Skill::GOTO_BEHAVIOR const behavior = cycleGoToBehavior(situation);
  double const stamina = cycleStaminaLimit();
  double const power = cycleMaxPower(situation);
  double const margin = cycleTargetMargin();

  Situation copy(situation);
  Vector t = target.getValue(situation);
  std::vector<Action> plan = Skill::goToTarget(copy, me, t, margin, stamina, behavior, turnBehavior, power,
                                               maxPlanSize, xMargin, yMargin, false);
  bool const toInterception =
      target.id == VectorTargetId::INTERCEPT || target.id == VectorTargetId::GOALIE_INTERCEPT;
  if (plan.empty() && toInterception) {
    // Already within the margin of an interception point: close in on it exactly.
    t = target.getValue(situation);
    // Only the margins differ from the first plan. The mark replaces xMargin and yMargin, so the
    // configured ones have no say in this closer approach.
    plan = Skill::goToTarget(copy, me, t, REPLAN_MARGIN, stamina, behavior, turnBehavior, power, maxPlanSize,
                             ActletParameter::NAME_MARK, ActletParameter::NAME_MARK, false);
  }
  if (!plan.empty() && plan.front().type == TURN && target.id == VectorTargetId::GOALIE_INTERCEPT) {
    // The goalie has no cycle to lose on a turn when a dash off the body line gets there as soon.
    copy = situation;
    // Planning may have changed the copy, hence the reset just before. An empty result here keeps
    // the turn, which the next return then sends.
    std::vector<Action> const directed = Skill::directedDashIfFaster(copy, me, t, margin, stamina, power);
    if (!directed.empty()) return directed.front();
  }
  if (!plan.empty()) return plan.front();
  if (arrivedFacing == ACROSS_BALL) {
    double const turn = turnAcrossBall(situation.playerWithId(me), situation.ball.pos);
    // Comparing with exactly 0.0 works because turnAcrossBall returns that literal when no turn is
    // wanted.
    if (turn != 0.0) {
      copy = situation;
      return Skill::simpleTurn(copy, me, Skill::turnAngleForSend(situation.playerWithId(me), turn));
    }
  }
  copy = situation;
  return Skill::simpleEmptyAction(copy, me);
}

// Two body directions lie across the line, 180 degrees apart, and the smaller turn wins. With the
// ball at 30 degrees and the body at 100, they are 120 and 300; the turns are 20 and -160, so 20
// is returned. With the body at 110 the turn would be 10, within the tolerance, and the result is
// 0.
double GoToOption::turnAcrossBall(Player const& me, Vector const& ball) {
  Vector const toBall = ball - me.pos;
  // A ball practically on the player's position gives no usable direction, so it counts as no
  // turn, like an undefined vector or body direction.
  if (!toBall.isDefined() || toBall.length() < 1e-6 || me.bodyDir == UNDEF_DOUBLE) return 0.0;
  double const across = toBall.angle() + 90.0;
  double left = ActletAngle::toHalfTurn(across - me.bodyDir);
  double right = ActletAngle::toHalfTurn(across + 180.0 - me.bodyDir);
  double const turn = std::fabs(left) <= std::fabs(right) ? left : right;
  return std::fabs(turn) > ACROSS_TOLERANCE ? turn : 0.0;
}

namespace {

BasicOption* createGoToOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new GoToOption(name, pool, formation);
}

std::string const typeName("goTo");
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createGoToOption);

}  // namespace
