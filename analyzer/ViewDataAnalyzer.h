#ifndef KIV_ANALYZER_VIEWDATAANALYZER_H
#define KIV_ANALYZER_VIEWDATAANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Keeps what the player has seen lately.
class ViewDataAnalyzer : public AnalyzerTemplate {
public:
  ViewDataAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~ViewDataAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
