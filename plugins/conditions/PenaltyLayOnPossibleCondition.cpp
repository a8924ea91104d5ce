/*
 * Decides from the own player's y alone, read from the situation at each call; x has no influence
 * on the answer.
 */
#include "plugins/conditions/PenaltyLayOnPossibleCondition.h"

#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

#include <cmath>

PenaltyLayOnPossibleCondition::PenaltyLayOnPossibleCondition(std::string name, AnalyzerPool& pool,
                                                             Formation const& formation)
    : Condition(name, pool, formation), type(MYSELF), safetyDist(0.05) {}

PenaltyLayOnPossibleCondition::~PenaltyLayOnPossibleCondition() {}

bool PenaltyLayOnPossibleCondition::result(Situation const& situation) {
  // The type is a public int, so it can hold a number other than MYSELF; such a value gives false.
  if (type != MYSELF) return false;
  // The limit itself is excluded: y of 4.9 or -4.9 gives true, 5.0 gives false.
  return std::fabs(situation.playerWithId(Configuration::instance()->myId).pos.y) < 5.0;
}

// An unknown type word is reported under the parameter's name, as the team's
// error lines have always read.
void PenaltyLayOnPossibleCondition::setParameter(std::string parameterName, std::string value) {
  // Name and word are tested together so that "type" with another word falls through to the report
  // and leaves type unchanged.
  if (parameterName == "type" && value == "MYSELF") {
    type = MYSELF;
  } else if (parameterName == "safetyDist") {
    safetyDist = ConditionParameter::toDouble(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "PenaltyLayOnPossibleCondition");
  }
}

namespace __penaltylayonpossible__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new PenaltyLayOnPossibleCondition(name, pool, formation);
}
}  // namespace __penaltylayonpossible__
