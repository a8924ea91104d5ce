#include "analyzer/GamePlayAnalyzer.h"

GamePlayAnalyzer::GamePlayAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                   WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::GAMEPLAY;
}

GamePlayAnalyzer::~GamePlayAnalyzer() {}

void GamePlayAnalyzer::deliberatorAnalyze(Situation const& situation) { calculateTackleData(situation); }

void GamePlayAnalyzer::executorAnalyze(Situation const& situation) { calculateTackleData(situation); }
