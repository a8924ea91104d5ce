#ifndef KIV_ANALYZER_LEADINGPASSANALYZER_H
#define KIV_ANALYZER_LEADINGPASSANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds the pass into a team mate's run.
class LeadingPassAnalyzer : public AnalyzerTemplate {
public:
  LeadingPassAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~LeadingPassAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
