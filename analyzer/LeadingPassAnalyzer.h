#ifndef KIV_ANALYZER_LEADINGPASSANALYZER_H
#define KIV_ANALYZER_LEADINGPASSANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <list>
#include <vector>

class Player;

// Finds the pass into the space ahead of a team mate (or of the own player, a
// pass to run onto): points at growing distances along the receiver's walk
// direction and 20 degrees to either side, each rated by the formation's pass
// directions, crowding and length (value) and by the race of the receiver against
// the opponents for the kicked ball (safetyOld). Both passes reset and compute.
class LeadingPassAnalyzer : public AnalyzerTemplate {
public:
  LeadingPassAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~LeadingPassAnalyzer() override;

  void deliberatorAnalyze(Situation const& situation) override;
  void executorAnalyze(Situation const& situation) override;

  void calculate(Situation const& situation);
  // Rating of a pass from the own player's `from` to `to` for `receiver`, 0 to 1.
  double value(Situation const& situation, Vector const& from, Vector const& to, PLAYER_ID receiver) const;
  // How safely the receiver (the list entry itself, so unnumbered team mates keep
  // their own positions) gets a ball kicked from the ball's place towards `to`
  // with startSpeed, against the opponents, times the room to the field border.
  double safetyOld(Situation const& situation, Vector const& from, Vector const& to, Player const& receiver,
                   double startSpeed, std::list<Player> const& opponents) const;
  // How well direction a matches direction b: 1 up to about 9 degrees apart, 0.61
  // at 60, 0 from about 140 on and for an undefined direction.
  static double dirValue(double a, double b);
  // The lead distances tried along a direction, nearest first: from minLeadDistance
  // (9 m for the own player) in steps growing by 1 m up to maxLeadDistanceStep,
  // while not beyond maxLeadDistance.
  std::vector<double> leadDistances(bool toMyself) const;

  double maxLeadDistance;
  double minLeadDistance;
  double maxLeadDistanceStep;
  double maxEndVelocity;

private:
  void reset();
  // The arrival speed the ball may keep so that the receiver, needing `receiverSteps`,
  // is there first, and the start speed that gives it over `passLength`.
  void passSpeeds(double passLength, int receiverSteps, double& endSpeed, double& startSpeed) const;
  int receiverSteps(Player const& receiver, double distance) const;
};

#endif
