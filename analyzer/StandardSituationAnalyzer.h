#ifndef KIV_ANALYZER_STANDARDSITUATIONANALYZER_H
#define KIV_ANALYZER_STANDARDSITUATIONANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Chooses the executors of the set plays.
class StandardSituationAnalyzer : public AnalyzerTemplate {
public:
  StandardSituationAnalyzer(AnalyzerPool& pool, Formation const& formation,
                            WorldModel const& worldModel);
  ~StandardSituationAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
