#ifndef KIV_ANALYZER_DRIBBLEANALYZER_H
#define KIV_ANALYZER_DRIBBLEANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds the dribble direction and its safety.
class DribbleAnalyzer : public AnalyzerTemplate {
public:
  DribbleAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~DribbleAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
