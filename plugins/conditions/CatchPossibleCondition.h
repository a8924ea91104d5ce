#ifndef KIV_PLUGINS_CONDITIONS_CATCHPOSSIBLECONDITION_H
#define KIV_PLUGINS_CONDITIONS_CATCHPOSSIBLECONDITION_H

#include "behavior/Condition.h"
#include "server/ServerTypes.h"

#include <string>

class Situation;

// "catchPossible": whether a goalie can catch the ball. For the own player it
// combines the catch radius, the penalty area (the shoot-out's goal in a penalty
// shoot-out), the catch ban, the directions a catch may take, a planned approach
// and, for a ball out of reach, where the ball will cross the own goal line.
class CatchPossibleCondition : public Condition {
public:
  enum CatchPossibleType { MYSELF = 0, NEXTSTEP = 1, OUR_GOALIE = 2, OPPONENT_GOALIE = 3 };

  CatchPossibleCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~CatchPossibleCondition() override;

  bool result(Situation const& situation) override;
  // "type": the words of CatchPossibleType; "safetyDist" (real).
  void setParameter(std::string parameterName, std::string value) override;

  double safetyDist;
  int type;
  // Distance from the goalie to the far corners of its catchable box.
  double catchRadius;

private:
  double safeRadius() const { return catchRadius - safetyDist; }
  bool ownGoalieCatches(Situation const& situation) const;
  bool approachSucceeds(Situation const& situation) const;
  // Whether the ball will enter the own goal mouth; reports the crossing point.
  static bool ballEntersGoal(Situation const& situation);
  bool nextStepCatches(Situation const& situation) const;
  bool ownTeamGoalieCatches(Situation const& situation) const;
  bool opponentGoalieCatches(Situation const& situation) const;
};

namespace __catchpossible__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
