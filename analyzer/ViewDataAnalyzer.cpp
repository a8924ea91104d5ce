#include "analyzer/ViewDataAnalyzer.h"

#include "analyzer/AnalyzerPool.h"

ViewDataAnalyzer::ViewDataAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                   WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::VIEW_DATA;
  pool.OpponentGoalLastSeen = -1;
  pool.OpponentGoalieLastSeen = -1;
  pool.ViewHistoryLength = 5;
}

ViewDataAnalyzer::~ViewDataAnalyzer() {}

void ViewDataAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
