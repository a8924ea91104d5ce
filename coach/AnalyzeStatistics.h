#ifndef KIV_COACH_ANALYZESTATISTICS_H
#define KIV_COACH_ANALYZESTATISTICS_H

// The analysis of the opponents' formation from the statistics; the coach
// holds one for its whole life. Not built yet.
class AnalyzeStatistics {
public:
  AnalyzeStatistics() = default;
};

#endif
