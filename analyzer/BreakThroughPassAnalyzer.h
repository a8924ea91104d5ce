#ifndef KIV_ANALYZER_BREAKTHROUGHPASSANALYZER_H
#define KIV_ANALYZER_BREAKTHROUGHPASSANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

#include <list>
#include <utility>
#include <vector>

class Player;

// Finds the through pass behind the opponents' last line: team mates just in front
// of the progressive offside line are the receivers, opponents ahead block angle
// intervals, and the free gaps are walked in fixed angle and distance steps; each
// target is rated by the race of the receivers against the opponents for the ball
// and by how central it is. Works in the deliberator pass only.
class BreakThroughPassAnalyzer : public AnalyzerTemplate {
public:
  BreakThroughPassAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~BreakThroughPassAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  // The deliberator's results stay.
  void executorAnalyze(Situation const& situation) override;

  void calculate(Situation const& situation);
  // 1 - |target.y| / 200: central targets are worth more.
  double value(Situation const& situation, Vector target) const;
  // Half-width in degrees of the interval an opponent at this distance blocks.
  double calculateAngleForOpp(double dist) const;
  // Share of the opponent that is d cycles slower than the fastest receiver, who needs `own`.
  static double interceptionShare(int d, int own);

  // An interval of directions: the arc from `right` counter-clockwise to `left`.
  struct anglePair {
    double left;
    double right;
  };
  // Players by ascending y (signed).
  struct AbsolutY {
    bool operator()(Player const& first, Player const& second) const;
  };
  // Intervals by ascending right edge taken in [-180, 180).
  struct RightEdgeAsc {
    bool operator()(anglePair const& first, anglePair const& second) const;
  };

  // The free gaps between the sorted intervals, in order, as (start, end) of each arc.
  static std::vector<std::pair<double, double>> freeGaps(std::list<anglePair> const& intervals);
  // The pass directions of one gap.
  std::vector<double> gapDirections(double start, double end) const;

  double receiverMaxDistToLine;
  double maxDistToOffsideLine;
  double receiverAngleMargin;
  double receiverMinDistToLine;
  double angleStep;
  double gapMargin;
};

#endif
