#include "analyzer/AssistAnalyzer.h"

AssistAnalyzer::AssistAnalyzer(AnalyzerPool& pool, Formation const& formation,
                               WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::ASSIST;
}

AssistAnalyzer::~AssistAnalyzer() {}

void AssistAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
