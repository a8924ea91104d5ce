#include "analyzer/MarkAnalyzer.h"

#include "analyzer/AnalyzerPool.h"

MarkAnalyzer::MarkAnalyzer(AnalyzerPool& pool, Formation const& formation,
                           WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::MARK;
  pool.MarkBallLength = 2.0;
  pool.MarkGoalLength = 2.0;
  pool.MarkPassLength = 2.0;
  pool.MarkBisectorLength = 1.5;
}

MarkAnalyzer::~MarkAnalyzer() {}

void MarkAnalyzer::deliberatorAnalyze(Situation const& /*situation*/) {}
