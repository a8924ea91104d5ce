#ifndef KIV_PLUGINS_CONDITIONS_INTERCEPTCONDITION_H
#define KIV_PLUGINS_CONDITIONS_INTERCEPTCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "intercept": whether the own player should go for the ball, from the intercept
// analyzer's results; SMART (the default) is the usual rule, the other types test
// a single flag, case or step comparison.
class InterceptCondition : public Condition {
public:
  enum InterceptType {
    POSSIBLE = 0,
    IMPOSSIBLE = 1,
    BORDER = 2,
    OWN_GOAL = 3,
    RANGE = 4,
    FIRST = 5,
    FIRST_TEAMMATE = 6,
    SECOND_TEAMMATE = 7,
    FIRST_OPPONENT = 8,
    SMART = 9,
    PENALTY_POSSIBLE = 10
  };

  InterceptCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~InterceptCondition() override;

  bool result(Situation const& situation) override;
  // "type": the words of InterceptType; "maxDiffForOpponentAttack" (integer).
  void setParameter(std::string parameterName, std::string value) override;

  int type;
  int maxDiffForOpponentAttack;

private:
  bool smartResult(Situation const& situation) const;
  // An opponent is faster than the whole team: reported every time.
  bool opponentFasterThanTeam(Situation const& situation) const;
  bool penaltyPossible() const;
};

namespace __intercept__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
