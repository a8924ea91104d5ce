#include "analyzer/PenaltyStrikerAnalyzer.h"

#include "analyzer/AnalyzerPool.h"

PenaltyStrikerAnalyzer::PenaltyStrikerAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                               WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::PENALTY_STRIKER;
  pool.PenaltyExecutor = UNKNOWN_TEAMMATE;
}

PenaltyStrikerAnalyzer::~PenaltyStrikerAnalyzer() {}

void PenaltyStrikerAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
