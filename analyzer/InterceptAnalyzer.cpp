#include "analyzer/InterceptAnalyzer.h"

InterceptAnalyzer::InterceptAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                     WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::INTERCEPT;
}

InterceptAnalyzer::~InterceptAnalyzer() {}

void InterceptAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
