#ifndef KIV_TESTS_WORLDMODEL_WORLDMODELTESTSUPPORT_H
#define KIV_TESTS_WORLDMODEL_WORLDMODELTESTSUPPORT_H

#include "player/Configuration.h"
#include "player/Log.h"
#include "support/ErrorOutput.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A world model of a "Velmora" player with uniform number 7 (id 18) on the right,
// eleven players a side, default server parameters and player types, error
// lines of player 7. Every changed setting is put back afterwards.
class WorldModelTestBase : public testing::Test {
protected:
  static constexpr PLAYER_ID kMe = TEAMMATE_7;

  void SetUp() override {
    conf = Configuration::instance();
    conf->playingSide = 1;
    conf->myId = kMe;
    conf->playerNumber = 7;
    conf->numberOfOwnPlayers = 11;
    conf->numberOfOpponents = 11;
    conf->maxPlayerCount = 22;
    conf->worldModelHistory = 20;
    conf->learning = false;
    conf->useFullState = false;
    conf->isGoalie = false;
    conf->startPlayMode = "before_kick_off";
    Log::instance()->playerNumber = 7;
    types = PlayerTypes::instance();
    model = std::make_unique<WorldModel>();
  }

  void TearDown() override { model.reset(); }

  // init() that must succeed, without its error output.
  void initModel() {
    testing::internal::CaptureStderr();
    bool const ok = model->init();
    std::string const err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << err;
  }

  Situation& newest() { return model->history.back(); }

  static Vector polar(double length, double direction) {
    return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
  }

  static bool contains(std::string const& text, std::string const& part) {
    return text.find(part) != std::string::npos;
  }

  // A player put into a situation by hand: every confidence {time, 0.0, 1.0}.
  static Player player(PLAYER_ID id, Vector const& pos, Vector const& vel = Vector(0.0, 0.0), double dir = 0.0,
                       int time = 0) {
    confidence const c(time, 0.0, 1.0);
    return Player(id, pos, vel, dir, dir, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 4000.0, 1.0, 1.0,
                  false, c, c, c, c, c, c, c, c, false, false);
  }

  static Ball ball(Vector const& pos, Vector const& vel, int time = 0, double reliability = 1.0) {
    return Ball(pos, vel, confidence(time, 0.0, reliability), confidence(time, 0.0, reliability));
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
  std::unique_ptr<WorldModel> model;
};

#endif
