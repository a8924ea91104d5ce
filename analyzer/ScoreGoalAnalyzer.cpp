#include "analyzer/ScoreGoalAnalyzer.h"

ScoreGoalAnalyzer::ScoreGoalAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                     WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::SCORE_GOAL;
}

ScoreGoalAnalyzer::~ScoreGoalAnalyzer() {}

void ScoreGoalAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
