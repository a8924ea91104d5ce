#ifndef KIV_ANALYZER_DRIBBLEANALYZER_H
#define KIV_ANALYZER_DRIBBLEANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

class Player;

// With the ball at the feet: the dribble direction through the safest gap between
// the opponents around, kept near the formation's walk direction, its safety,
// whether the space ahead is open, and a free point around the player away from
// the opponent nearest to the resting ball (backwards dribbling). Works in the
// deliberator pass only.
class DribbleAnalyzer : public AnalyzerTemplate {
public:
  DribbleAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~DribbleAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  // The deliberator's results stay.
  void executorAnalyze(Situation const& situation) override;

  // Direction search: "DribbleDir" and "DribbleSafety".
  void calculate(Situation const& situation);
  void calculateOpenSpaceDribbling(Situation const& situation);
  void calculateBackwardsDribbling(Situation const& situation);
  // How safe it is to dribble past one opponent at `distance` whose direction differs
  // from the dribble direction by `angle` degrees (0 to 180); 0 to 1.
  static double safety(double distance, double angle);

  // Players by the direction in which they are seen from myPos, [0, 360).
  struct AngleFromMyself {
    bool operator()(Player const& first, Player const& second) const;
    static Vector myPos;
  };

  double maxOpponentDistance;
  double minOpponentDistance;

private:
  // The border check with a probe 3 m ahead; writes the direction and the safety.
  void publishDirection(Vector const& myPos, double direction, double directionSafety);
};

#endif
