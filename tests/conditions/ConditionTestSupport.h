#ifndef KIV_TESTS_CONDITIONS_CONDITIONTESTSUPPORT_H
#define KIV_TESTS_CONDITIONS_CONDITIONTESTSUPPORT_H

#include "analyzer/AnalyzerPool.h"
#include "behavior/Condition.h"
#include "formation/Formation.h"
#include "support/ErrorOutput.h"
#include "support/player/DefaultServerSettings.h"
#include "support/player/ShippedFormation.h"
#include "worldmodel/Situation.h"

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

// A player as the world model holds one it has just seen: sure confidences, body
// and face towards 0°, normal view width, full stamina, no tackle.
Player seenPlayer(PLAYER_ID id, Vector const& pos, Vector const& vel = Vector(0.0, 0.0));
// A ball with sure confidences.
Ball seenBall(Vector const& pos, Vector const& vel = Vector(0.0, 0.0));

// Fixture for conditions that read a situation: the server's default parameters
// (put back afterwards, with the configuration's own id, sides and view mode),
// the ball tables, and a situation at step 100 in play-on with nobody in it.
class SituationConditionTest : public ConditionTest {
protected:
  SituationConditionTest();

  // Puts the player into the situation; the self-relative ball follows the own player.
  void put(Player const& player);
  void putBall(Vector const& pos, Vector const& vel = Vector(0.0, 0.0));
  // The own player as the situation holds it now.
  Player me() const;
  // What one evaluation answers and writes.
  struct Outcome {
    bool result;
    std::string out;
    std::string err;
  };
  Outcome evaluate(Condition& condition);

  DefaultServerSettings settings;
  Configuration* conf;
  Situation situation;
};

#endif
