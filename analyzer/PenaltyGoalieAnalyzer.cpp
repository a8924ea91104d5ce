#include "analyzer/PenaltyGoalieAnalyzer.h"

PenaltyGoalieAnalyzer::PenaltyGoalieAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                             WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::PENALTY_GOALIE;
}

PenaltyGoalieAnalyzer::~PenaltyGoalieAnalyzer() {}

void PenaltyGoalieAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
