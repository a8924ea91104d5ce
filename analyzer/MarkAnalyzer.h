#ifndef KIV_ANALYZER_MARKANALYZER_H
#define KIV_ANALYZER_MARKANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Chooses the opponents to mark.
class MarkAnalyzer : public AnalyzerTemplate {
public:
  MarkAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~MarkAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
