#ifndef KIV_PLUGINS_ACTLETS_HOLDBALLOPTION_H
#define KIV_PLUGINS_ACTLETS_HOLDBALLOPTION_H

#include "behavior/BasicOption.h"

#include <string>

class AnalyzerPool;
class Formation;

// "holdBall": keeps the ball away from the nearest opponent.
// It knows no parameter.
class HoldBallOption : public BasicOption {
public:
  HoldBallOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~HoldBallOption() override;

  void setParameter(std::string parameterName, std::string value) override;
  Action execute(Situation const& situation, Neck& neck) override;
};

#endif
