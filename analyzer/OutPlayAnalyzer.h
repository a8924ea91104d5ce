#ifndef KIV_ANALYZER_OUTPLAYANALYZER_H
#define KIV_ANALYZER_OUTPLAYANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Finds ways to play an opponent out: dribble paths and lay-ons.
class OutPlayAnalyzer : public AnalyzerTemplate {
public:
  OutPlayAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~OutPlayAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
