#ifndef KIV_PLUGINS_ACTLETS_TACKLEOPTION_H
#define KIV_PLUGINS_ACTLETS_TACKLEOPTION_H

#include "behavior/BasicOption.h"

#include <string>

class AnalyzerPool;
class Formation;

// "tackle": tackles in the direction the analyzers left in the pool's TackleAngle.
class TackleOption : public BasicOption {
public:
  TackleOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~TackleOption() override;

  // Knows no parameter; "power" only gets a warning.
  void setParameter(std::string parameterName, std::string value) override;
  Action execute(Situation const& situation, Neck& neck) override;

  AnalyzerPool* pool;
};

#endif
