#include "analyzer/GoaliePositionAnalyzer.h"

GoaliePositionAnalyzer::GoaliePositionAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                               WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::GOALIE_POSITION;
}

GoaliePositionAnalyzer::~GoaliePositionAnalyzer() {}

void GoaliePositionAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
