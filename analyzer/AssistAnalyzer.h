#ifndef KIV_ANALYZER_ASSISTANALYZER_H
#define KIV_ANALYZER_ASSISTANALYZER_H

#include "analyzer/AnalyzerTemplate.h"

// With the ball at the own player's feet beyond x = 30: the pass to a team mate
// near the opponents' goal that sets up his shot best. Points on each candidate's
// way toward the goal are rated by how safely the ball gets there (the arrival
// speed chosen so that the receiver is there first) and by the shot from there.
class AssistAnalyzer : public AnalyzerTemplate {
public:
  AssistAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~AssistAnalyzer() override;

  // Resets the four results and searches when the ball is nearer than 3 m.
  void deliberatorAnalyze(Situation const& situation) override;
  // Nothing: the assist is the deliberator's.
  void executorAnalyze(Situation const& situation) override;

  // The search; writes the four results, target (0, 0) when it finds nothing.
  void calculate(Situation const& situation);
};

#endif
