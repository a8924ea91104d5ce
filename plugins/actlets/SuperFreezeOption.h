#ifndef KIV_PLUGINS_ACTLETS_SUPERFREEZEOPTION_H
#define KIV_PLUGINS_ACTLETS_SUPERFREEZEOPTION_H

#include "behavior/BasicOption.h"

#include <string>

class AnalyzerPool;
class Formation;

// "superFreeze": stops the ball out of the nearest opponent's reach.
// It knows no parameter.
class SuperFreezeOption : public BasicOption {
public:
  SuperFreezeOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~SuperFreezeOption() override;

  void setParameter(std::string parameterName, std::string value) override;
  Action execute(Situation const& situation, Neck& neck) override;
};

#endif
