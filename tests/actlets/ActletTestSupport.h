#ifndef KIV_TESTS_ACTLETS_ACTLETTESTSUPPORT_H
#define KIV_TESTS_ACTLETS_ACTLETTESTSUPPORT_H

#include "analyzer/AnalyzerPool.h"
#include "behavior/BasicOption.h"
#include "behavior/Neck.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Vector.h"
#include "support/ErrorOutput.h"
#include "support/player/DefaultServerSettings.h"
#include "support/player/ShippedFormation.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> ParameterList;

// Every field of a situation that an option or a skill could change, one per
// line with exact numbers: equal texts mean equal situations.
std::string describeSituation(Situation const& situation);

// Fixture: error lines of player 7, the server's default parameters and tables,
// every player of type 0, the own player is team mate 5 (id 16) on the left,
// a fresh pool, the shipped formation and a neck on a world model whose newest
// situation the tests may set.
class ActletTest : public testing::Test {
public:
  static constexpr PLAYER_ID ME = TEAMMATE_5;

protected:

  ActletTest();

  // An option of the type made by the factory of the running program.
  std::unique_ptr<BasicOption> create(std::string const& type, std::string const& name = "n");
  // The same with the parameters set in order; fails the test when setting them writes anything.
  std::unique_ptr<BasicOption> make(std::string const& type, ParameterList const& parameters = {});

  static Vector polar(double length, double direction) {
    return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
  }
  // A resting type-0 player with body and face direction `bodyDir`.
  static Player player(PLAYER_ID id, Vector const& pos, double bodyDir, VIEW_WIDTH width = VIEW_NORMAL);
  // PLAY_ON at time 100: the own player at `me` facing `bodyDir`, the ball at `ball` with `ballVel`.
  static Situation situation(Vector const& me, double bodyDir, Vector const& ball,
                             Vector const& ballVel = Vector(0.0, 0.0));
  // The newest situation the neck sees.
  void showToNeck(Situation const& newest);

  DefaultServerSettings settings;
  Configuration* conf;
  AnalyzerPool pool;
  Formation formation;
  WorldModel worldModel;
  Neck neck;
};

#endif
