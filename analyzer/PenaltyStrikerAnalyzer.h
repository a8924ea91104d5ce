#ifndef KIV_ANALYZER_PENALTYSTRIKERANALYZER_H
#define KIV_ANALYZER_PENALTYSTRIKERANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// Plans the striker's penalty in the shoot-out.
class PenaltyStrikerAnalyzer : public AnalyzerTemplate {
public:
  PenaltyStrikerAnalyzer(AnalyzerPool& pool, Formation const& formation,
                         WorldModel const& worldModel);
  ~PenaltyStrikerAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
};

#endif
