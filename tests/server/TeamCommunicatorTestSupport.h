#ifndef KIV_TESTS_SERVER_TEAMCOMMUNICATORTESTSUPPORT_H
#define KIV_TESTS_SERVER_TEAMCOMMUNICATORTESTSUPPORT_H

#include "common/BitStringCoder.h"
#include "common/SayAlphabet.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "server/Action.h"
#include "server/SensorRecords.h"
#include "server/TeamCommunicator.h"
#include "support/ErrorOutput.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

// Two players of the left team: the sayer with uniform number 7 (id 18) and the
// hearer with number 3 (id 14), default server parameters and player types, a world
// model whose newest situation is `newest()`. Every changed setting is put back.
class TeamCommunicatorTestBase : public testing::Test {
public:
  static constexpr PLAYER_ID kSayer = TEAMMATE_7;
  static constexpr PLAYER_ID kHearer = TEAMMATE_3;
  static constexpr int kTime = 20;

protected:
  void SetUp() override {
    conf = Configuration::instance();
    conf->playingSide = 0;
    conf->numberOfOwnPlayers = 11;
    conf->numberOfOpponents = 11;
    conf->maxPlayerCount = 22;
    conf->useFullState = false;
    conf->penaltySide = 2;
    conf->formationFile = "start.xml";
    conf->waitForCoachFormation = true;
    types = PlayerTypes::instance();
    TeamCommunicator::useErrorLinesForCoder();
    actAs(kHearer);
    model = std::make_unique<WorldModel>();
    model->history.push_back(Situation(kTime, kTime, PLAY_ON));
  }

  void TearDown() override { model.reset(); }

  // The process plays as the player with this id from now on.
  void actAs(PLAYER_ID id) {
    conf->myId = id;
    conf->playerNumber = Action::uniformNumber(id);
    Log::instance()->playerNumber = conf->playerNumber;
  }

  Situation& newest() { return model->history.back(); }

  // A player put into a situation by hand: every confidence {time, 0.5, reliability}.
  static Player player(PLAYER_ID id, Vector const& pos, double reliability = 1.0, Vector const& vel = Vector(0.0, 0.0),
                       double dir = 0.0, bool goalie = false) {
    confidence const c(kTime, 0.5, reliability);
    return Player(id, pos, vel, dir, dir, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 4000.0, 1.0, 1.0,
                  goalie, c, c, c, c, c, c, c, c, false, false);
  }

  static Ball ball(Vector const& pos, Vector const& vel, double reliability = 1.0) {
    return Ball(pos, vel, confidence(kTime, 0.5, reliability), confidence(kTime, 0.5, reliability));
  }

  static hearMessageStruct heard(int sender, std::string const& text, int senderNumber = UNDEF_INT, int goals = 0) {
    hearMessageStruct message;
    message.sender = sender;
    message.senderNumber = senderNumber;
    message.text = text;
    message.goals = goals;
    return message;
  }

  // The error line of the player the process plays as.
  static std::string errorLine(std::string const& function, std::string const& text) {
    return ::errorLine(function, text, Log::instance()->playerNumber);
  }

  static bool contains(std::string const& text, std::string const& part) {
    return text.find(part) != std::string::npos;
  }

  static bool inAlphabet(std::string const& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return SayAlphabet::contains(c); });
  }

  // Half of the resolution of a field of `bits` bits over [min, max].
  static double halfStep(int bits, double min, double max) {
    return (max - min) / static_cast<double>((1 << bits) - 1) / 2.0 + 1e-9;
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
  std::unique_ptr<WorldModel> model;
};

#endif
