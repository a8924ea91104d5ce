#ifndef KIV_ANALYZER_CLEARBALLANALYZER_H
#define KIV_ANALYZER_CLEARBALLANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds where to clear the ball to.
class ClearBallAnalyzer : public AnalyzerTemplate {
public:
  ClearBallAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~ClearBallAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
