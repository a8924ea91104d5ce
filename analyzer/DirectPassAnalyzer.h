#ifndef KIV_ANALYZER_DIRECTPASSANALYZER_H
#define KIV_ANALYZER_DIRECTPASSANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds the direct pass to a team mate.
class DirectPassAnalyzer : public AnalyzerTemplate {
public:
  DirectPassAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~DirectPassAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
