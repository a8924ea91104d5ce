#ifndef KIV_ANALYZER_GAMEPLAYANALYZER_H
#define KIV_ANALYZER_GAMEPLAYANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Classifies the game situation: offside lines, danger, tackling.
class GamePlayAnalyzer : public AnalyzerTemplate {
public:
  GamePlayAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~GamePlayAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
