/*
 * Selects one velocity and passes it through three tests in turn: the component box, the speed
 * band and the direction sector; the first failure decides. The sector angles are stored as given
 * and normalised only when inSector compares them, so the two can be set in either order.
 */
#include "plugins/conditions/ObjectVelCondition.h"

#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

#include <cmath>

namespace {

bool within(double low, double value, double high) { return low <= value && value <= high; }

}  // namespace

ObjectVelCondition::ObjectVelCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation),
      minX(-1000.0),
      maxX(1000.0),
      minY(-1000.0),
      maxY(1000.0),
      minLength(0.0),
      maxLength(1000.0),
      leftMostAngle(360.0),
      rightMostAngle(0.0),
      object(BALL) {}

ObjectVelCondition::~ObjectVelCondition() {}

bool ObjectVelCondition::result(Situation const& situation) {
  Vector const velocity = velocityOf(situation);
  if (!within(minX, velocity.x, maxX) || !within(minY, velocity.y, maxY)) return false;
  if (!within(minLength, velocity.length(), maxLength)) return false;
  // The direction is compared as angle() gives it; only the two sector limits go through
  // angleInRange.
  return inSector(velocity.angle());
}

Vector ObjectVelCondition::velocityOf(Situation const& situation) const {
  if (object == MYSELF) return situation.playerWithId(Configuration::instance()->myId).vel;
  if (object != OPPONENT_PENALTY_GOALIE) return situation.ball.vel;
  // The mirroring affects x alone: when the playing side is the penalty side, (1.5, 0.5) becomes
  // (-1.5, 0.5). An undefined velocity is returned without being negated.
  Vector const velocity = situation.goalie(OPPONENT_TEAM).vel;
  Configuration const* conf = Configuration::instance();
  // Seen from the penalty goal's side.
  if (conf->playingSide == conf->penaltySide && velocity.isDefined()) return Vector(-velocity.x, velocity.y);
  return velocity;
}

double ObjectVelCondition::angleInRange(double angle) {
  // The marker has to be caught first, since adding or removing turns would change it into an
  // ordinary angle.
  if (angle == UNDEF_DOUBLE) return angle;
  // Removes all surplus turns at once: 725 loses two and gives 5. Exactly 360 is not reduced,
  // which keeps the default sector of 0 to 360 a full circle.
  if (angle > 360.0) return angle - 360.0 * std::floor(angle / 360.0);
  // One turn more than the whole ones is added: -30 gives 330, -400 gives 320.
  if (angle < 0.0) return angle + 360.0 * (std::floor(-angle / 360.0) + 1.0);
  return angle;
}

bool ObjectVelCondition::inSector(double direction) const {
  double const left = angleInRange(leftMostAngle);
  double const right = angleInRange(rightMostAngle);
  if (right <= direction && direction <= left) return true;
  // With the limits in ascending order the sector does not cross 0°, so the test above was already
  // final.
  if (right <= left) return false;
  // The sector crosses 0° here: from 330 to 30, a direction of 350 passes the first test and 20
  // the second, while 180 fails both.
  return direction >= right || direction <= left;
}

double* ObjectVelCondition::memberNamed(std::string const& parameterName) {
  if (parameterName == "minX") return &minX;
  if (parameterName == "maxX") return &maxX;
  if (parameterName == "minY") return &minY;
  if (parameterName == "maxY") return &maxY;
  if (parameterName == "minLength") return &minLength;
  if (parameterName == "maxLength") return &maxLength;
  if (parameterName == "leftMostAngle") return &leftMostAngle;
  if (parameterName == "rightMostAngle") return &rightMostAngle;
  return nullptr;
}

void ObjectVelCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "object") {
    // The index is stored as object, so the words must keep the enum's order.
    int const word = ConditionParameter::wordIndex(value, {"BALL", "MYSELF", "OPPONENT_PENALTY_GOALIE"});
    if (word < 0) ConditionParameter::reportUnknownWord("ObjectVelConditionType", value);
    else object = word;
  } else if (double* const member = memberNamed(parameterName)) {
    *member = ConditionParameter::toDouble(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "ObjectVelCondition");
  }
}

namespace __objectvel__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new ObjectVelCondition(name, pool, formation);
}
}  // namespace __objectvel__
