#ifndef KIV_ANALYZER_BREAKTHROUGHANALYZER_H
#define KIV_ANALYZER_BREAKTHROUGHANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "formation/RoleType.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <list>

class Player;

// Where a forward (or an offensive midfielder) runs in just in front of the
// progressive offside line, through the best gap between the opponents near it,
// and the open passing positions of the offensive, goal-support, defensive and
// break-through phases.
class BreakThroughAnalyzer : public AnalyzerTemplate {
public:
  BreakThroughAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~BreakThroughAnalyzer() override;

  // The run-in point (forwards and offensive midfielders), then the open positions.
  void deliberatorAnalyze(Situation const& situation) override;
  // The open positions only, from the latest run-in point.
  void executorAnalyze(Situation const& situation) override;

  void calculate3232(Situation const& situation);
  // An alternative run-in point that neither pass uses.
  void calculate(Situation const& situation);
  void calculateOpenPositions(Situation const& situation);

  // Players by ascending y (signed).
  struct AbsolutY {
    bool operator()(Player const& first, Player const& second) const;
  };

  // Allowed y range of the run-in point for a role; lowY > highY means none.
  struct YRange {
    double lowY;
    double highY;
  };
  // The y a gap offers for the wanted y, and its score.
  struct GapChoice {
    double y;
    double score;
  };

  // Opponents within range of the line and |y| <= 28 (bounds included), by ascending y.
  std::list<Player> opponentsNearLine(Situation const& situation, double lineX) const;
  // X of the run-in point `depth` behind the line, kept between -0.3 and the goal-line margin.
  double runInX(double lineX, double depth) const;
  // The gap between two neighbouring bounds (opponents or the band's ends) at the run-in x.
  GapChoice rateGap(Vector const& from, Vector const& to, double runX, double wantedY, double myY,
                    YRange const& range) const;

  double opponentRangeBeforeLine;
  double goalLineMargin;
  double forwardDepth;

private:
  // The team mate nearest to a point: id (23 when none), position and role.
  struct NearestMate {
    PLAYER_ID id;
    Vector pos;
    RoleType role;
  };

  // The pass position the run-in point is planned for: the next pass position, or the
  // ball while that is not known; undefined when neither is.
  Vector plannedBallPosition(Situation const& situation) const;
  NearestMate nearestMate(Situation const& situation, Vector const& point) const;
  // The y of the best gap between the opponents for a wanted y; the earlier of equals.
  double bestGapY(std::list<Player> const& opponents, double lineX, double runX, double wantedY, double myY,
                  YRange const& range) const;
};

#endif
