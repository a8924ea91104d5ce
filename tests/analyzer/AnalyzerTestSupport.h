#ifndef KIV_TESTS_ANALYZER_ANALYZERTESTSUPPORT_H
#define KIV_TESTS_ANALYZER_ANALYZERTESTSUPPORT_H

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "player/Vector.h"
#include "support/player/DefaultServerSettings.h"
#include "support/player/ShippedFormation.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Field.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <memory>

// The ground of the analyzer tests: default server parameters, every slot of player
// type 0, the own side left, error lines for player 7; situations at time 100 in
// PLAY_ON, everything seen in cycle 100. `formation` is a copy of the shipped one
// that a test may change (a role, a zone) for its rows.
class AnalyzerTest : public ::testing::Test {
protected:
  static constexpr PLAYER_ID FORWARD = static_cast<PLAYER_ID>(21);      // #10
  static constexpr PLAYER_ID DEFENDER = static_cast<PLAYER_ID>(13);     // #2
  static constexpr PLAYER_ID DEF_MIDFIELD = static_cast<PLAYER_ID>(17); // #6
  static constexpr PLAYER_ID OFF_MIDFIELD = static_cast<PLAYER_ID>(18); // #7
  static constexpr PLAYER_ID GOALIE = static_cast<PLAYER_ID>(12);       // #1
  static constexpr PLAYER_ID MATE = static_cast<PLAYER_ID>(19);
  static constexpr PLAYER_ID MATE2 = static_cast<PLAYER_ID>(20);
  static constexpr PLAYER_ID OPP = static_cast<PLAYER_ID>(3);
  static constexpr PLAYER_ID OPP2 = static_cast<PLAYER_ID>(4);
  static constexpr int TIME = 100;

  void SetUp() override;

  // The own id for the next searches.
  void playAs(PLAYER_ID id) { conf->myId = id; }

  static Player makePlayer(PLAYER_ID id, Vector const& pos, double bodyDir, Vector const& vel = Vector(0.0, 0.0),
                           double stamina = 4000.0);
  static Ball makeBall(Vector const& pos, Vector const& vel, double velReliability = 1.0);
  // The own player and the ball.
  Situation situationWith(Player const& me, Ball const& ball, PLAY_MODE mode = PLAY_ON) const;

  static double kickableArea() {
    return PlayerTypes::instance()->params[PlayerTypes::KICKABLE_AREA][0];
  }

  // An analyzer of the class on this fixture's pool, formation and world model.
  template <typename A>
  std::unique_ptr<A> make() {
    return std::unique_ptr<A>(new A(pool, formation, worldModel));
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
  Formation formation{shippedFormation()};
  WorldModel worldModel;
  AnalyzerPool pool;
};

#endif
