#ifndef KIV_PLUGINS_ACTLETS_MOVEOPTION_H
#define KIV_PLUGINS_ACTLETS_MOVEOPTION_H

#include "behavior/BasicOption.h"
#include "formation/VectorTarget.h"

#include <string>

class AnalyzerPool;
class Formation;

// "move": the server's move command to a point target.
class MoveOption : public BasicOption {
public:
  MoveOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~MoveOption() override;

  // "x", "y", "targetID".
  void setParameter(std::string parameterName, std::string value) override;
  VectorTarget* getTarget() override;
  // Evaluates the target twice: x of the second value, y of the first.
  Action execute(Situation const& situation, Neck& neck) override;

  double x;
  double y;
  VectorTarget target;
};

#endif
