#ifndef KIV_PLUGINS_ACTLETS_MARKOPTION_H
#define KIV_PLUGINS_ACTLETS_MARKOPTION_H

#include "behavior/BasicOption.h"
#include "formation/VectorTarget.h"

#include <string>

class AnalyzerPool;
class Formation;

// "mark": runs to the marking position that the MARK target computes from the
// opponent the mark analyzer chose (by allocation), the mark type and length.
class MarkOption : public BasicOption {
public:
  MarkOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~MarkOption() override;

  // "type", "allocation", "markLength", "targetMargin", "staminaLimit",
  // "desiredMaxPower", "maxPlanSize".
  void setParameter(std::string parameterName, std::string value) override;
  VectorTarget* getTarget() override;
  Action execute(Situation const& situation, Neck& neck) override;

  // Most commands a plan may hold.
  static constexpr unsigned int MAX_PLAN_SIZE = 100;

  VectorTarget target;
  double targetMargin;
  double staminaLimit;
  double desiredMaxPower;
  unsigned int maxPlanSize;
  AnalyzerPool* pool;

private:
  void setMarkType(std::string const& value);
  void setMarkAllocation(std::string const& value);
};

#endif
