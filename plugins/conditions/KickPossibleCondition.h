#ifndef KIV_PLUGINS_CONDITIONS_KICKPOSSIBLECONDITION_H
#define KIV_PLUGINS_CONDITIONS_KICKPOSSIBLECONDITION_H

#include "behavior/Condition.h"
#include "server/ServerTypes.h"

#include <string>

class Player;

// "kickPossible": whether a player has the ball within its kickable area, narrowed
// (or, after "OPPONENT", widened) by a safety distance; a player whose tackle
// timer runs cannot kick.
class KickPossibleCondition : public Condition {
public:
  enum KickPossibleType {
    MYSELF = 0,
    NEXTSTEP = 1,
    OUR = 2,
    OPPONENT = 3,
    MARK_PARTNER = 4,
    MARK_PARTNER_DOUBLE = 5,
    HIGHER_TEAMMATE = 6
  };

  KickPossibleCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~KickPossibleCondition() override;

  bool result(Situation const& situation) override;
  // "type": the words of KickPossibleType ("OPPONENT" also turns the safety
  // distance outwards, for good); "safetyDist" (real); "nextSteps" (integer, a
  // positive one kept as 1); "checkBallCollision" (yes/on/true or a leading 1).
  void setParameter(std::string parameterName, std::string value) override;

  double safetyDist;
  double safetySign;
  int nextSteps;
  int type;
  bool checkBallCollision;

private:
  bool ownPlayerNow(Situation const& situation) const;
  bool ownPlayerNextStep(Situation const& situation) const;
  // A free player whose ball distance is below its kickable area plus the margin.
  static bool reaches(Player const& player, Situation const& situation, double margin);
  bool higherTeammateReaches(Situation const& situation) const;
  static bool startsWithYes(std::string const& value);
};

namespace __kickpossible__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
