#ifndef KIV_TESTS_CONDITIONS_CONDITIONTESTSUPPORT_H
#define KIV_TESTS_CONDITIONS_CONDITIONTESTSUPPORT_H

#include "analyzer/AnalyzerPool.h"
#include "behavior/Condition.h"
#include "formation/Formation.h"
#include "support/ErrorOutput.h"
#include "support/player/ShippedFormation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Error lines name player 7 in these tests.
void useTestPlayerNumber();
// A condition made by the factory of the running program, by type name.
std::unique_ptr<Condition> makeCondition(std::string const& type, AnalyzerPool& pool, Formation const& formation);

// Base fixture: player 7, a fresh pool, a copy of the shipped formation.
class ConditionTest : public testing::Test {
protected:
  ConditionTest() : formation(shippedFormation()) { useTestPlayerNumber(); }

  // A condition of the type with the parameters set in order; fails the test when
  // it cannot be made or when setting the parameters writes anything.
  std::unique_ptr<Condition> make(std::string const& type,
                                  std::vector<std::pair<std::string, std::string>> const& parameters = {});

  AnalyzerPool pool;
  Formation formation;
};

#endif
