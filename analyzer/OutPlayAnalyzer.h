#ifndef KIV_ANALYZER_OUTPLAYANALYZER_H
#define KIV_ANALYZER_OUTPLAYANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

#include <list>
#include <vector>

class Player;

// Finds ways past the opponents for the player at the ball: free gaps in a cone
// around the preferred walk direction, candidate points in them, and from these a
// lay-on pass, a dribble point, a short lay-on to the side or, with no defender
// left, the play against the goalie. All work happens in the deliberator pass.
class OutPlayAnalyzer : public AnalyzerTemplate {
public:
  // Directions from rightEdge up to leftEdge (increasing angle, may cross 0°).
  struct anglePair {
    double leftEdge;
    double rightEdge;
  };
  // Signed y ascending.
  struct AbsolutY {
    bool operator()(Player const& a, Player const& b) const;
  };
  // rightEdge ascending, folded into [-180, 180).
  struct RightEdgeAsc {
    bool operator()(anglePair const& a, anglePair const& b) const;
  };

  OutPlayAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~OutPlayAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  void executorAnalyze(Situation const& situation) override;

  void calculateTargets(Situation const& situation);
  void calculateLayOn(Situation const& situation);
  void calculateDribble(Situation const& situation);
  void calculateLayOnToSide(Situation const& situation);
  void calculateFreeSpace(Situation const& situation);

  // The intervals that the cone's borders and the opponents in the cone block.
  std::list<anglePair> blockedIntervals(Player const& me, std::list<Player> coneOpponents, double lower,
                                        double upper) const;
  // The free gaps between the blocked intervals, each from rightEdge (a) to leftEdge (b).
  static std::vector<anglePair> gapsBetween(std::list<anglePair> blocked);
  // The candidate directions of the gaps, every angleStep degrees.
  std::vector<double> gapDirections(std::vector<anglePair> const& gaps) const;

  bool checkLayOn;
  bool checkDribble;
  bool checkFreeSpace;
  bool checkLayOnToSide;
  std::list<Vector> layOnTargets;
  std::list<Vector> dribbleTargets;
  double openingAngle;
  double angleStep;

private:
  void resetResults();
  void clearFlags();
  // Candidates that nobody in front reaches first and that lie beyond 15 m become
  // lay-on targets, all others dribble targets.
  void sortCandidates(Player const& me, std::vector<Vector> const& candidates, std::list<Player> const& inFront);
  // The side point (4 or 6 m along sideDir, either way) with the largest lead over
  // the opponents near me, a lead of at least 5 cycles; the undefined vector for none.
  Vector bestSidePoint(Situation const& situation, Situation& local, Player const& me, double sideDir) const;
  void publishFreeSpaceDribble(Vector const& direction, double prob);
};

#endif
