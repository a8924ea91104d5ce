/*
 * Each call of execute picks a direction just past one edge of the present view cone and returns
 * the first action of a plan to turn there. The edge depends on turnClockwise, which init derives
 * from the direction parameter or from where the ball lies. A new direction therefore has no
 * effect until init runs again, while a new overlapping counts from the next execute.
 */
#include "plugins/actlets/ScanFieldOption.h"

#include "behavior/BasicOptionFactory.h"
#include "behavior/Neck.h"
#include "player/Configuration.h"
#include "plugins/actlets/ActletAngle.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

#include <vector>

ScanFieldOption::ScanFieldOption(std::string name, AnalyzerPool&, Formation const&)
    : BasicOption(name), overlapping(5.0), direction(AUTO), turnClockwise(false) {}

ScanFieldOption::~ScanFieldOption() {}

void ScanFieldOption::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "overlapping") {
    overlapping = ActletParameter::toDouble(value);
  } else if (parameterName == "direction") {
    if (value == "CLOCK_WISE") {
      direction = CLOCK_WISE;
    } else if (value == "COUNTER_CLOCK_WISE") {
      direction = COUNTER_CLOCK_WISE;
    } else if (value == "AUTO") {
      direction = AUTO;
    } else {
      // An unknown word is reported and the direction set before stays in force.
      ActletParameter::writeError("Unknown scanFieldDirection: " + value + "\n");
    }
  } else {
    ActletParameter::writeError("unknown OptionParameterName: " + ActletParameter::quoted(parameterName) +
                                " in ScanFieldOption");
  }
}

void ScanFieldOption::init(Situation const& situation) {
  if (direction == CLOCK_WISE) {
    turnClockwise = true;
  } else if (direction == COUNTER_CLOCK_WISE) {
    turnClockwise = false;
  } else {
    Player const& me = situation.playerWithId(Configuration::instance()->myId);
    double const ballDir = (situation.ball.pos - me.pos).angle(Vector::DEGREES);
    // Without both angles the sides cannot be compared, so the sweep goes counter-clockwise, the
    // same sense the constructor sets.
    if (ballDir == UNDEF_DOUBLE || me.faceDir == UNDEF_DOUBLE) {
      turnClockwise = false;
    } else {
      turnClockwise = ActletAngle::toHalfTurn(ballDir - me.faceDir) < 0.0;
    }
  }
}

double ScanFieldOption::nextFaceDirection(double faceDir, double viewAngle) const {
  if (faceDir == UNDEF_DOUBLE) return UNDEF_DOUBLE;
  double const narrow = Neck::viewWidth2Deg(VIEW_NARROW);
  double const upper = ActletAngle::toFullTurn(faceDir + 0.5 * viewAngle);
  double const lower = ActletAngle::toFullTurn(faceDir - 0.5 * viewAngle);
  // The new centre lies half a narrow cone outside the old edge, pulled back by the overlap. If a
  // narrow cone is 60 degrees, a face direction of 0, a view angle of 60 and an overlap of 5 give
  // 30 + 30 - 5 = 55 counter-clockwise, or 330 - 30 + 5 = 305 clockwise.
  double const next = turnClockwise ? lower - 0.5 * narrow + overlapping : upper + 0.5 * narrow - overlapping;
  return ActletAngle::toFullTurn(next);
}

Action ScanFieldOption::execute(Situation const& situation, Neck& neck) {
  Situation copy(situation);
  Player const me = copy.playerWithId(Configuration::instance()->myId);
  // The angle is that of the player's present view width, not of the narrow view requested below.
  double const next = nextFaceDirection(me.faceDir, Neck::viewWidth2Deg(me.viewWidth));
  neck.setViewBehavior(Neck::NARROW, VIEW_HIGH);
  neck.setNeckBehavior(Neck::TO_CENTER, Neck::CENTER, 0.0);
  Vector point;
  if (next != UNDEF_DOUBLE && me.pos.isDefined()) {
    // Only the direction of this point matters for the turn. If the face direction or the position
    // is unknown, the point stays undefined.
    point = me.pos + Vector(50.0, next, Vector::POLAR, Vector::DEGREES);
  }
  std::vector<Action> const plan = Skill::turnTo(copy, me.id, point, Skill::UNDEF_TURN_BEHAVIOR);
  if (!plan.empty()) return plan.front();
  return Skill::simpleEmptyAction(copy, me.id);
}

namespace {

BasicOption* createScanFieldOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new ScanFieldOption(name, pool, formation);
}

std::string const typeName("scanField");
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createScanFieldOption);

}  // namespace
