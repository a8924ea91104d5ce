/*
 * Reads one of two tackle probabilities from the analyzer pool, chosen by type, and tests it
 * against two inclusive bounds that setParameter can change separately.
 */
#include "plugins/conditions/TackleCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "plugins/conditions/ConditionParameter.h"

// The default bounds span the whole range of a probability, so the condition filters nothing until
// one of them is narrowed.
TackleCondition::TackleCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), minProb(0.0), maxProb(1.0), type(MYSELF) {}

TackleCondition::~TackleCondition() {}

bool TackleCondition::result(Situation const&) {
  // Every type other than OPPONENT reads the own player's value.
  double const probability = type == OPPONENT ? pool->OpponentTackleProb : pool->MyTackleProb;
  // With minProb at 0.75 and maxProb at its default, 0.75 passes and 0.7 fails.
  return minProb <= probability && probability <= maxProb;
}

void TackleCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "type") {
    // The word order must match the TackleType enum; an unknown word leaves the type as it was.
    int const word = ConditionParameter::wordIndex(value, {"MYSELF", "OPPONENT"});
    if (word < 0) ConditionParameter::reportUnknownWord("TackleConditionType", value);
    else type = word;
  } else if (parameterName == "minProb") {
    minProb = ConditionParameter::toDouble(value);
  } else if (parameterName == "maxProb") {
    maxProb = ConditionParameter::toDouble(value);
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "TackleCondition");
  }
}

namespace __tackle__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new TackleCondition(name, pool, formation);
}
}  // namespace __tackle__
