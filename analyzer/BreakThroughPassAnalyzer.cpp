#include "analyzer/BreakThroughPassAnalyzer.h"

BreakThroughPassAnalyzer::BreakThroughPassAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                                   WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::BREAK_THROUGH_PASS;
}

BreakThroughPassAnalyzer::~BreakThroughPassAnalyzer() {}

void BreakThroughPassAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
