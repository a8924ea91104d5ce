#include "analyzer/DribbleAnalyzer.h"

DribbleAnalyzer::DribbleAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                 WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::DRIBBLE;
}

DribbleAnalyzer::~DribbleAnalyzer() {}

void DribbleAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
