#ifndef KIV_PLUGINS_ACTLETS_TURNTOOPTION_H
#define KIV_PLUGINS_ACTLETS_TURNTOOPTION_H

#include "behavior/BasicOption.h"
#include "formation/VectorTarget.h"
#include "worldmodel/Skill.h"

#include <string>

class AnalyzerPool;
class Formation;

// "turnTo": turns the body toward a point target, given by name, as a cartesian
// point ("x", "y") or as a polar one ("length", "direction"); the last of these
// four parameters decides the stored point.
class TurnToOption : public BasicOption {
public:
  TurnToOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~TurnToOption() override;

  // "x", "y", "length", "direction", "behavior", "targetID".
  void setParameter(std::string parameterName, std::string value) override;
  VectorTarget* getTarget() override;
  Action execute(Situation const& situation, Neck& neck) override;

  double x;
  double y;
  double length;
  double direction;
  Skill::TURN_BEHAVIOR behavior;
  VectorTarget target;
};

#endif
