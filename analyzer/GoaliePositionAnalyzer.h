#ifndef KIV_ANALYZER_GOALIEPOSITIONANALYZER_H
#define KIV_ANALYZER_GOALIEPOSITIONANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds the goalie's position.
class GoaliePositionAnalyzer : public AnalyzerTemplate {
public:
  GoaliePositionAnalyzer(AnalyzerPool& pool, Formation const& formation,
                         WorldModel const& worldModel);
  ~GoaliePositionAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
