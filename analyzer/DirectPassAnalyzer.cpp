#include "analyzer/DirectPassAnalyzer.h"

DirectPassAnalyzer::DirectPassAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                       WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::DIRECT_PASS;
}

DirectPassAnalyzer::~DirectPassAnalyzer() {}

void DirectPassAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
