#ifndef KIV_BEHAVIOR_CONDITION_H
#define KIV_BEHAVIOR_CONDITION_H

#include <string>

class AnalyzerPool;
class Formation;
class Situation;
class VectorTarget;

// Base of every pre-, post- and break condition. The plug-in library derives
// its conditions from it, so the field order and the virtual slot order are fixed.
class Condition {
public:
  Condition(std::string conditionName, AnalyzerPool& analyzerPool, Formation const& teamFormation);
  virtual ~Condition();

  virtual bool result(Situation const& situation) = 0;
  // A condition that takes no parameters reports one and goes on.
  virtual void setParameter(std::string parameterName, std::string value);
  // Conditions attached to a basic option get its target; most ignore it.
  virtual void setTarget(VectorTarget* target);
  // Only the logical conditions take sub-conditions (and then own them).
  virtual void setSubCondition(Condition* subCondition);

  std::string name;
  AnalyzerPool* pool;
  Formation const* formation;
};

#endif
