#ifndef KIV_ANALYZER_BREAKTHROUGHANALYZER_H
#define KIV_ANALYZER_BREAKTHROUGHANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds run-in and open positions around the offside line.
class BreakThroughAnalyzer : public AnalyzerTemplate {
public:
  BreakThroughAnalyzer(AnalyzerPool& pool, Formation const& formation,
                       WorldModel const& worldModel);
  ~BreakThroughAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
