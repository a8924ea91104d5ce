#ifndef KIV_ANALYZER_BREAKTHROUGHPASSANALYZER_H
#define KIV_ANALYZER_BREAKTHROUGHPASSANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds the through pass behind the offside line.
class BreakThroughPassAnalyzer : public AnalyzerTemplate {
public:
  BreakThroughPassAnalyzer(AnalyzerPool& pool, Formation const& formation,
                           WorldModel const& worldModel);
  ~BreakThroughPassAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
