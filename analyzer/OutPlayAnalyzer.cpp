#include "analyzer/OutPlayAnalyzer.h"

OutPlayAnalyzer::OutPlayAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                 WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::OUTPLAY;
}

OutPlayAnalyzer::~OutPlayAnalyzer() {}

void OutPlayAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
