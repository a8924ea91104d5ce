#ifndef KIV_PLUGINS_ACTLETS_WAITOPTION_H
#define KIV_PLUGINS_ACTLETS_WAITOPTION_H

#include "behavior/BasicOption.h"

#include <string>

class AnalyzerPool;
class Formation;

// "wait": the empty action, nothing is sent.
// It knows no parameter.
class WaitOption : public BasicOption {
public:
  WaitOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~WaitOption() override;

  void setParameter(std::string parameterName, std::string value) override;
  Action execute(Situation const& situation, Neck& neck) override;
};

#endif
