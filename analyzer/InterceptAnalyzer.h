#ifndef KIV_ANALYZER_INTERCEPTANALYZER_H
#define KIV_ANALYZER_INTERCEPTANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds who reaches the ball first, and where.
class InterceptAnalyzer : public AnalyzerTemplate {
public:
  InterceptAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~InterceptAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
