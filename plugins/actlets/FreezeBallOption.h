#ifndef KIV_PLUGINS_ACTLETS_FREEZEBALLOPTION_H
#define KIV_PLUGINS_ACTLETS_FREEZEBALLOPTION_H

#include "behavior/BasicOption.h"

#include <string>

class AnalyzerPool;
class Formation;

// "freezeBall": one kick that cancels the ball's velocity.
// It knows no parameter.
class FreezeBallOption : public BasicOption {
public:
  FreezeBallOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~FreezeBallOption() override;

  void setParameter(std::string parameterName, std::string value) override;
  Action execute(Situation const& situation, Neck& neck) override;
};

#endif
