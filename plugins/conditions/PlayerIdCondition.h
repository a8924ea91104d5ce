#ifndef KIV_PLUGINS_CONDITIONS_PLAYERIDCONDITION_H
#define KIV_PLUGINS_CONDITIONS_PLAYERIDCONDITION_H

#include "behavior/Condition.h"
#include "server/ServerTypes.h"

#include <string>

// "playerId": true when the own player is the one an analyzer has chosen for a
// standard situation, the penalty or a break-through. The condition keeps the
// address of the pool member, so every evaluation reads its current value.
class PlayerIdCondition : public Condition {
public:
  PlayerIdCondition(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~PlayerIdCondition() override;

  bool result(Situation const& situation) override;
  // "playerId": the executor words; other names are ignored silently.
  void setParameter(std::string parameterName, std::string value) override;

  PLAYER_ID* executorId;

private:
  PLAYER_ID* memberOfWord(std::string const& word) const;
};

namespace __playerid__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation);
}

#endif
