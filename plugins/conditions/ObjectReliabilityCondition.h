#ifndef KIV_PLUGINS_CONDITIONS_OBJECTRELIABILITYCONDITION_H
#define KIV_PLUGINS_CONDITIONS_OBJECTRELIABILITYCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "objectReliability": true when the world model's reliability of an object lies
// within [minimum, maximum].
class ObjectReliabilityCondition : public Condition {
public:
  enum FieldObject {
    BALL = 0,
    BALL_VEL = 1,
    OPPONENT_GOALIE = 2,
    FACE_DIR = 3,
    NEAREST_OPPONENT = 4,
    NEAREST_OPPONENT_RESTING_BALL = 5
  };

  ObjectReliabilityCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~ObjectReliabilityCondition() override;

  bool result(Situation const& situation) override;
  // "object": the words of FieldObject; "min", "max" (reals); other names are ignored silently.
  void setParameter(std::string parameterName, std::string value) override;

  double minimum;
  double maximum;
  int object;

private:
  double reliabilityOf(Situation const& situation) const;
};

namespace __objectreliability__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
