/*
 * Chooses a kick toward the target and predicts the ball that results from it. Each execute aims,
 * writes the predicted velocity into passedBall, takes the number of kicks allowed and then asks
 * the skill of the current mode for the action. The prediction is offered by getPassedBall only if
 * that action is a kick. init has to run at the start of a plan, because the kick allowance
 * shrinks with every execute.
 */
#include "plugins/actlets/KickOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "player/TableData.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

#include <climits>
#include <cmath>

namespace {

// lrint of value clamped into 0..lastIndex, taken as a double first so that no
// value is too large for the conversion.
int clampedIndex(double value, int lastIndex) {
  if (value <= 0.0) return 0;
  if (value >= lastIndex) return lastIndex;
  // NaN passes both tests above, so the callers sort it out beforehand. Rounding can still reach
  // the limit: with a last index of 10, 9.6 gets here and becomes 10.
  long const index = std::lrint(value);
  if (index <= 0) return 0;
  if (index >= lastIndex) return lastIndex;
  return static_cast<int>(index);
}

}  // namespace

// Starts in start-speed mode at the maximum ball speed, since speed holds a number and not the
// mark.
KickOption::KickOption(std::string name, AnalyzerPool& pool, Formation const& formation)
    : BasicOption(name),
      x(0.0),
      y(0.0),
      target(pool, formation, VectorTargetId::UNKNOWN),
      speedTarget(pool, formation, DoubleTargetId::UNKNOWN),
      targetSpeed(0.0),
      targetSpeedTolerance(0.15),
      speed(Configuration::instance()->ball_speed_max),
      speedTolerance(0.15),
      maxSteps(2),
      remainingKicks(2),
      passedBall(),
      ballPassed(false) {
  target.value = Vector(0.0, 0.0);
}

KickOption::~KickOption() {}

void KickOption::setParameter(std::string parameterName, std::string value) {
  if (ActletParameter::setPointParameter(parameterName, value, x, y, target, "Unknown TARGET: ")) return;
  if (parameterName == "targetSpeed") {
    if (ActletParameter::isName(value)) {
      ActletParameter::setNumberTargetId(speedTarget, value);
      targetSpeed = ActletParameter::NAME_MARK;
    } else {
      targetSpeed = ActletParameter::toDouble(value);
    }
    // Marking speed is what switches execute to the end-speed mode; the "speed" branch switches
    // back by storing a number.
    speed = ActletParameter::NAME_MARK;
  } else if (parameterName == "speed") {
    speed = ActletParameter::toDouble(value);
    targetSpeed = ActletParameter::NAME_MARK;
  } else if (parameterName == "targetSpeedTolerance") {
    targetSpeedTolerance = ActletParameter::toDouble(value);
  } else if (parameterName == "speedTolerance") {
    speedTolerance = ActletParameter::toDouble(value);
  } else if (parameterName == "maxSteps") {
    maxSteps = ActletParameter::toInt(value);
  } else {
    ActletParameter::writePlain("ERROR: Unknown optionparametername: " + ActletParameter::quoted(parameterName) +
                                " in KickOption\n");
  }
}

void KickOption::init(Situation const&) { remainingKicks = maxSteps; }

VectorTarget* KickOption::getTarget() { return &target; }

Ball* KickOption::getPassedBall() { return ballPassed ? &passedBall : nullptr; }

int KickOption::distanceRow(double distance) {
  if (std::isnan(distance)) return TableData::DIST_ROWS - 1;
  // Rows are half a metre apart: 7.3 m gives 14.6 and so row 15, if the table reaches that far.
  return clampedIndex(2.0 * distance, TableData::DIST_ROWS - 1);
}

int KickOption::endSpeedColumn(double endSpeed) {
  if (std::isnan(endSpeed)) return 0;
  // Columns are 0.05 apart: an end speed of 1.23 gives 24.6 and so column 25, within the table's
  // limit.
  return clampedIndex(20.0 * endSpeed, TableData::SPEED_COLUMNS - 1);
}

bool KickOption::passesBall(Action const& action) { return action.type == KICK; }

// With maxSteps 2, successive cycles get 2, 1, 1 and so on: the counter keeps falling below 1, but
// the skill is always granted at least one kick. The INT_MIN test prevents the countdown from
// overflowing.
int KickOption::takeKicks() {
  int kicks = remainingKicks;
  if (remainingKicks > INT_MIN) remainingKicks = kicks - 1;
  if (kicks < 1) kicks = 1;
  return kicks;
}

Action KickOption::execute(Situation const& situation, Neck&) {
  PLAYER_ID const me = Configuration::instance()->myId;
  // The predicted ball keeps its present position; only its velocity is replaced below.
  passedBall = situation.ball;
  Situation copy(situation);
  Vector const aim = target.getValue(copy);
  double const direction = (aim - passedBall.pos).angle(Vector::DEGREES);
  Action action;
  if (speed != ActletParameter::NAME_MARK) {
    passedBall.vel = Vector(speed, direction, Vector::POLAR, Vector::DEGREES);
    int const kicks = takeKicks();
    action = Skill::kick(copy, me, target.getValue(copy), speed, speedTolerance, kicks);
  } else {
    double const endSpeed = targetSpeed != ActletParameter::NAME_MARK ? targetSpeed : speedTarget.getValue(copy);
    double const distance = passedBall.pos.distanceTo(aim);
    // The table's start speed serves the prediction alone; smartKick is given the wanted end speed
    // itself.
    double const startSpeed = TableData::initialBallVelTable[distanceRow(distance)][endSpeedColumn(endSpeed)];
    passedBall.vel = Vector(startSpeed, direction, Vector::POLAR, Vector::DEGREES);
    int const kicks = takeKicks();
    action = Skill::smartKick(copy, me, target.getValue(copy), endSpeed, targetSpeedTolerance, kicks);
  }
  // The velocity was written before the skill had decided, so this flag settles whether it counts.
  ballPassed = passesBall(action);
  return action;
}

namespace {

BasicOption* createKickOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new KickOption(name, pool, formation);
}

std::string const typeName("kick");
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createKickOption);

}  // namespace
