#include "analyzer/BreakThroughAnalyzer.h"

BreakThroughAnalyzer::BreakThroughAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                           WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::BREAK_THROUGH;
}

BreakThroughAnalyzer::~BreakThroughAnalyzer() {}

void BreakThroughAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
