#ifndef KIV_ANALYZER_SCOREGOALANALYZER_H
#define KIV_ANALYZER_SCOREGOALANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds the best shot at the goal and its chance.
class ScoreGoalAnalyzer : public AnalyzerTemplate {
public:
  ScoreGoalAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~ScoreGoalAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
