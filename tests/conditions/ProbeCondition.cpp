/*
 * Returns a fixed answer and logs its name to two lists it holds by reference; both must outlive
 * the probe, because its destructor still writes.
 */
#include "tests/conditions/ProbeCondition.h"

ProbeCondition::ProbeCondition(std::string name, bool fixedValue, AnalyzerPool& pool, Formation const& formation,
                               std::vector<std::string>& askedLog, std::vector<std::string>& destroyedLog)
    : Condition(name, pool, formation), value(fixedValue), asked(askedLog), destroyed(destroyedLog) {}

ProbeCondition::~ProbeCondition() { destroyed.push_back(name); }

bool ProbeCondition::result(Situation const&) {
  asked.push_back(name);
  return value;
}
