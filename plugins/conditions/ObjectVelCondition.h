#ifndef KIV_PLUGINS_CONDITIONS_OBJECTVELCONDITION_H
#define KIV_PLUGINS_CONDITIONS_OBJECTVELCONDITION_H

#include "behavior/Condition.h"
#include "player/Vector.h"

#include <string>

// "objectVel": tests the velocity of the ball, the own player or the opponent
// goalie against a box of components, a band of speeds and a sector of
// directions, counter-clockwise from rightMostAngle to leftMostAngle (across 0°
// when rightMostAngle is the larger).
class ObjectVelCondition : public Condition {
public:
  enum ObjectVelObject { BALL = 0, MYSELF = 1, OPPONENT_PENALTY_GOALIE = 2 };

  ObjectVelCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~ObjectVelCondition() override;

  bool result(Situation const& situation) override;
  // "object": the words of ObjectVelObject; the bounds and the two angles (reals).
  void setParameter(std::string parameterName, std::string value) override;

  double minX, maxX;
  double minY, maxY;
  double minLength, maxLength;
  double leftMostAngle;
  double rightMostAngle;
  int object;

  // An angle above 360 or below 0 brought into [0, 360] by whole turns (a
  // negative multiple of 360 gives 360); UNDEF_DOUBLE stays.
  static double angleInRange(double angle);

private:
  Vector velocityOf(Situation const& situation) const;
  bool inSector(double direction) const;
  double* memberNamed(std::string const& parameterName);
};

namespace __objectvel__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
