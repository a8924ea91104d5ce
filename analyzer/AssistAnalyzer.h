#ifndef KIV_ANALYZER_ASSISTANALYZER_H
#define KIV_ANALYZER_ASSISTANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds the assist pass into the goal area.
class AssistAnalyzer : public AnalyzerTemplate {
public:
  AssistAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~AssistAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
