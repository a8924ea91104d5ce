/*
 * Chooses the direction of a goalie's catch from the ball's relative position and hands it to the
 * catch skill. The ball's own direction is used when it is close; farther out a shift is added,
 * limited by the catch area's width, and CatchArea has the last word on the result. The option
 * makes itself known to the factory during static initialisation.
 */
#include "plugins/actlets/CatchOption.h"

#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "plugins/actlets/ActletAngle.h"
#include "plugins/actlets/ActletParameter.h"
#include "worldmodel/CatchArea.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

#include <algorithm>

CatchOption::CatchOption(std::string name, AnalyzerPool&, Formation const&) : BasicOption(name), safetyDist(0.0) {}

CatchOption::~CatchOption() {}

void CatchOption::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "safetyDist") {
    safetyDist = ActletParameter::toDouble(value);
  } else {
    ActletParameter::writePlain("ERROR: Unknown optionparametername: " + ActletParameter::quoted(parameterName) +
                                " in CatchOption\n");
  }
}

double CatchOption::catchDirection(Vector const& relBallPos) {
  Configuration const* const conf = Configuration::instance();
  double const ballDir = relBallPos.angle(Vector::DEGREES);
  // Angle between the box's long axis and its far corner: a box 1.2 long and 1.0 wide gives
  // atan(0.5 / 1.2), about 22.6 degrees.
  double const halfWidthAngle = Math::instance()->atanDeg(conf->catchable_area_w * 0.5 / conf->catchable_area_l);
  double const dist = relBallPos.length();
  // Farther out than the box's corner, turning by the corner's angle would put
  // the ball beside the box; turn only so far that it stays within the width
  // (a goalie type's longer box may still hold it).
  double shift = halfWidthAngle;
  double const inside = conf->catchable_area_w * 0.5 - SIDE_MARGIN;
  // The condition inside < dist keeps the asin argument below 1. With that box inside is 0.48, so
  // a ball at distance 2 limits the shift to asin(0.24), about 13.9 degrees.
  if (dist != UNDEF_DOUBLE && dist > 0.0 && inside >= 0.0 && inside < dist)
    shift = std::min(shift, Math::instance()->asinDeg(inside / dist));
  double const direction = dist > conf->catchable_area_l - 0.1 ? ballDir + shift : ballDir;
  return CatchArea::direction(relBallPos, ActletAngle::toHalfTurn(direction));
}

Action CatchOption::execute(Situation const& situation, Neck&) {
  Situation copy(situation);
  double const direction = catchDirection(copy.relBall.pos);
  return Skill::simpleCatch(copy, Configuration::instance()->myId, direction);
}

namespace {

BasicOption* createCatchOption(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new CatchOption(name, pool, formation);
}

std::string const typeName("catch");
bool const registered = BasicOptionFactory::instance()->registerOption(typeName, createCatchOption);

}  // namespace
