#include "analyzer/ClearBallAnalyzer.h"

ClearBallAnalyzer::ClearBallAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                     WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::CLEAR_BALL;
}

ClearBallAnalyzer::~ClearBallAnalyzer() {}

void ClearBallAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
