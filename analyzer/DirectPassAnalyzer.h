#ifndef KIV_ANALYZER_DIRECTPASSANALYZER_H
#define KIV_ANALYZER_DIRECTPASSANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"
#include "worldmodel/Situation.h"

#include <vector>

// With the ball at the own player's feet: the team mate to whom a pass played to
// his position is most worth it, rated by the pass's value (direction, crowding,
// set-play receivers, length, confidence) and safety (who reaches the ball first,
// the field border).
class DirectPassAnalyzer : public AnalyzerTemplate {
public:
  typedef Situation::PlayerList PlayerList;

  // Orders players by their direction from myPos; an unknown position sorts last.
  struct AngleFromMyself {
    bool operator()(Player const& a, Player const& b) const;
    static Vector myPos;
  };

  // One pass candidate of a calculation.
  struct PassPlayer {
    PlayerList::const_iterator receiver;
    PlayerList::const_iterator threat;  // PlayerNullConstIterator: none
    double safety;
    double utility;
  };

  // The "none" markers of the records.
  static PlayerList::const_iterator const PlayerNullConstIterator;
  static std::vector<PassPlayer>::const_iterator const PassPlayerNullConstIterator;

  DirectPassAnalyzer(AnalyzerPool& pool, Formation const& formation, WorldModel const& worldModel);
  ~DirectPassAnalyzer() override;

  // Both passes reset the results and search when the ball is nearer than 3 m.
  void deliberatorAnalyze(Situation const& situation) override;
  void executorAnalyze(Situation const& situation) override;

  void calculate(Situation const& situation);
  // Value of a pass from `from` to `to` for the receiver, whose position has the reliability.
  double value(Situation const& s, Vector from, Vector to, PLAYER_ID receiver, double reliability) const;
  // Safety of the pass in [0, 1]; the two players do not change it.
  double safety(Situation const& s, Vector from, Vector to, PlayerList::const_iterator receiver,
                PlayerList::const_iterator opponent) const;
  // How well a pass direction matches one preferred direction, in [0, 1].
  static double dirValue(double passDir, double preferredDir);

  // An opponent within this angle (degrees) of a pass threatens it.
  double opponentConeAngle;

private:
  void analyze(Situation const& situation);
  // Target of the pass to p: its position, led in the first cycles of play-on.
  static Vector passTarget(Situation const& s, Player const& p);
  // Smallest safety over the opponents in the cone around the pass; sets the threat.
  double threatScan(Situation const& s, PlayerList const& list, PlayerList::const_iterator receiver,
                    Vector const& myPos, Vector const& target, PlayerList::const_iterator& threat) const;
  // The value's set-play, role, step and length rules after its direction part.
  double restartValue(Situation const& s, PLAYER_ID receiver, double v) const;
  static double lengthFactor(double dist);
  static double borderFactor(Vector const& from, Vector const& to, double direction);
  static bool ownGoalKickIsRun(Situation const& s, Vector const& to, double dist);
};

#endif
