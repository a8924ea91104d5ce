#ifndef KIV_ANALYZER_PENALTYSTRIKERANALYZER_H
#define KIV_ANALYZER_PENALTYSTRIKERANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <vector>

class Player;

// The own team's penalty shoot-out: who takes the next own kick and, for the
// taker, the decisions between shooting, laying on and dribbling, the set
// positions, and the lay-on, dribble and backwards targets of the running kick.
// Works in the deliberator pass of the shoot-out modes only. Without a known
// ball or taker the targets of the running kick stay as they were.
class PenaltyStrikerAnalyzer : public AnalyzerTemplate {
public:
  PenaltyStrikerAnalyzer(AnalyzerPool& pool, Formation const& formation,
                         WorldModel const& worldModel);
  ~PenaltyStrikerAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;

  // Kick order: field players before goalies, then the larger reach score first,
  // then the smaller number.
  struct PenaltyCMP {
    bool operator()(Player const& a, Player const& b) const;
    // Kickable margin plus the 15-dash reach of the player's type, relative to type 0.
    static double score(Player const& player);
  };

  void calculateExecutor(Situation const& situation);
  void calculateOffenseChoiceDecisionPenalty(Situation const& situation);
  void calculatePenalty(Situation const& situation);
  void calculateBackwardsTarget(Situation const& situation);
  void calculateTargetPenaltyShort(Situation const& situation);
  void calculateTargetPenaltyLong(Situation const& situation);
  void calculateTargetPenaltyDribble(Situation const& situation);

  // Speed with which a ball laid on from b arrives at p when it is to get there in n cycles.
  static double arrivalSpeed(Vector const& p, int n, Vector const& b);

  int takerIndex;
  bool nextTakerPending;
  bool layOnFound;
  bool dribbleChosen;
  std::vector<PLAYER_ID> takerOrder;

  // Shared by every instance of the process.
  static bool orderBuilt;
  static int readyCycles;
  static int takenCycles;

private:
  // -1 when the penalty goal is the one at negative x, else +1.
  static double penaltyGoalSide();
  // The opponents' goalie's position, or the penalty goal's centre when none is known.
  static Vector goaliePoint(Situation const& situation);
  bool isTaker() const;
  // The taker's player; undefined position when there is none.
  Player const& taker(Situation const& situation) const;
  void buildOrder(Situation const& situation);
};

#endif
