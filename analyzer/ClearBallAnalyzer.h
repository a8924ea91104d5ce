#ifndef KIV_ANALYZER_CLEARBALLANALYZER_H
#define KIV_ANALYZER_CLEARBALLANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

class Player;

// Where to clear the ball to: within the arc the formation allows for the player's
// zone, the widest gap between the opponents around it, turned into a point at the
// field border (or far through the goal mouth) and rated by the gap's width. Both
// passes reset and compute.
class ClearBallAnalyzer : public AnalyzerTemplate {
public:
  ClearBallAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~ClearBallAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  void executorAnalyze(Situation const& situation) override;

  void calculate(Situation const& situation);
  // The safety of a clearance through a gap of `clearance` degrees: 5 / (30 - W)
  // below 25 degrees, 1 from there on (and for an undefined gap).
  static double clearanceSafety(double clearance);

  // Players by the direction in which they are seen from myPos, [0, 360).
  struct AngleFromMyself {
    bool operator()(Player const& first, Player const& second) const;
    static Vector myPos;
  };

  double maxOpponentDist;
  double minOpponentDist;
};

#endif
