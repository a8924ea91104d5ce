#ifndef KIV_PLUGINS_CONDITIONS_GAMEPLAYCONDITION_H
#define KIV_PLUGINS_CONDITIONS_GAMEPLAYCONDITION_H

#include "behavior/Condition.h"

#include <string>

// "gamePlay": the analyzers' goal-chance flags, whether the own player takes the
// current kick-in, free kick or corner, and whether a left or right defensive
// midfielder has already been passed by an opponent out on a wing.
class GamePlayCondition : public Condition {
public:
  enum GamePlayType {
    GOAL_CHANCE = 0,
    NOT_GOAL_CHANCE = 1,
    EXECUTE_KICK_IN_OUR = 2,
    EXECUTE_FREEKICK_OUR = 3,
    EXECUTE_CORNER_OUR = 4,
    EXECUTE_INTERCEPT_AFTER_GOAL_KICK_OUR = 5,
    EXECUTE_INTERCEPT_BUT_NOT_STANDARD_EXECUTOR = 6,
    NO_INTERCEPT_WHEN_STRIKER_WINGER_OPP_IS_BEHIND = 7,
    NO_TYPE = 8
  };

  GamePlayCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~GamePlayCondition() override;

  bool result(Situation const& situation) override;
  // "type": the words of GamePlayType (all but NO_TYPE).
  void setParameter(std::string parameterName, std::string value) override;

  int type;

private:
  bool wingerIsBehind(Situation const& situation) const;
};

namespace __gameplay__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
