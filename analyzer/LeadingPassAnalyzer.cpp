#include "analyzer/LeadingPassAnalyzer.h"

LeadingPassAnalyzer::LeadingPassAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                         WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::LEADING_PASS;
}

LeadingPassAnalyzer::~LeadingPassAnalyzer() {}

void LeadingPassAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
