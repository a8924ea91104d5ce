#ifndef KIV_ANALYZER_PENALTYGOALIEANALYZER_H
#define KIV_ANALYZER_PENALTYGOALIEANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Positions the goalie in the penalty shoot-out.
class PenaltyGoalieAnalyzer : public AnalyzerTemplate {
public:
  PenaltyGoalieAnalyzer(AnalyzerPool& pool, Formation const& formation,
                        WorldModel const& worldModel);
  ~PenaltyGoalieAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
