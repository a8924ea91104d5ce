#ifndef KIV_PLUGINS_CONDITIONS_OBJECTPOSCONDITION_H
#define KIV_PLUGINS_CONDITIONS_OBJECTPOSCONDITION_H

#include "behavior/Condition.h"
#include "player/Vector.h"

#include <string>

// "objectPos": tests where an object (or a named point target) is: inside a box
// on the field, within a band of distances from the own player and within bands
// of x and y offsets from the own player (object minus own position). The target
// of a "targetID" parameter is always the condition's own; the basic option's
// target is not used.
class ObjectPosCondition : public Condition {
public:
  enum ObjectPosObject {
    BALL = 0,
    MYSELF = 1,
    NEAREST_OPPONENT = 2,
    OUR_GOAL = 3,
    OPPONENT_GOAL = 4,
    OPPONENT_GOALIE = 5,
    NEXT_PASS_POS = 6
  };

  ObjectPosCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~ObjectPosCondition() override;

  bool result(Situation const& situation) override;
  // "object" (drops the target); "targetID"; "penaltyAreaOpponent", "penaltyAreaOur"
  // (margin around the area); the ten bounds (reals).
  void setParameter(std::string parameterName, std::string value) override;

  int object;
  VectorTarget* theTarget;
  double minX, maxX;
  double minY, maxY;
  double minDist, maxDist;
  double minXDist, maxXDist;
  double minYDist, maxYDist;

private:
  Vector pointOf(Situation const& situation) const;
  void dropTarget();
  // The box of a penalty area widened by the margin.
  void setPenaltyArea(bool own, double margin);
  // The member a bound parameter sets; null for other names.
  double* boundNamed(std::string const& parameterName);
};

namespace __objectpos__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
