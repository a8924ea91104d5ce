/*
 * Tests the own player's x against a line chosen by type. The lines are read from the pool or the
 * situation at each call; only type and safety are kept.
 */
#include "plugins/conditions/OffsideCondition.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "plugins/conditions/ConditionParameter.h"
#include "worldmodel/Situation.h"

OffsideCondition::OffsideCondition(std::string name, AnalyzerPool& pool, Formation const& formation)
    : Condition(name, pool, formation), type(OFFSIDE), safety(0.5) {}

OffsideCondition::~OffsideCondition() {}

bool OffsideCondition::result(Situation const& situation) {
  double const x = situation.playerWithId(Configuration::instance()->myId).pos.x;
  switch (type) {
    // With the line at 30 and a safety of 0.5, x counts from 29.5 on, so a larger safety makes the
    // condition hold earlier.
    case PROGRESSIVE: return x >= pool->ProgressiveOffsideX - safety;
    // The comparison is reversed and safety plays no part: with the line at -10, x may be at most
    // -9.
    case OVERRIDE: return x <= situation.offsideLineX(OWN_TEAM) + 1.0;
    default: return x >= situation.offsideLineX(OPPONENT_TEAM) - safety;
  }
}

void OffsideCondition::setParameter(std::string parameterName, std::string value) {
  if (parameterName == "safety") {
    safety = ConditionParameter::toDouble(value);
  } else if (parameterName == "type") {
    // The index is stored as type, so the words must follow the enum's order.
    int const word = ConditionParameter::wordIndex(value, {"OFFSIDE", "PROGRESSIVE", "OVERRIDE"});
    if (word < 0) ConditionParameter::reportUnknownWord("OffsideConditionType", value);
    else type = word;
  } else {
    ConditionParameter::reportUnknownParameter(parameterName, "OffsideCondition");
  }
}

namespace __offside__ {
Condition* createCondition(std::string const& name, AnalyzerPool& pool, Formation const& formation) {
  return new OffsideCondition(name, pool, formation);
}
}  // namespace __offside__
