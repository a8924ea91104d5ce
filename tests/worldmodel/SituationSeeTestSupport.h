#ifndef KIV_TESTS_WORLDMODEL_SITUATIONSEETESTSUPPORT_H
#define KIV_TESTS_WORLDMODEL_SITUATIONSEETESTSUPPORT_H

#include "player/Configuration.h"
#include "player/Math.h"
#include "server/SensorRecords.h"
#include "support/ErrorOutput.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <string>

// Settings of a "Velmora" player on the left with uniform number 2 (id 13), default
// server parameters and player types; every changed setting is put back afterwards.
class SeeTestBase : public testing::Test {
protected:
  static constexpr PLAYER_ID kMe = TEAMMATE_2;

  void SetUp() override {
    conf = Configuration::instance();
    conf->teamName = "Velmora";
    conf->playingSide = 0;
    conf->myId = kMe;
    conf->playerNumber = 2;
    conf->numberOfOwnPlayers = 11;
    conf->numberOfOpponents = 11;
    conf->maxPlayerCount = 22;
    conf->learning = false;
    types = PlayerTypes::instance();
  }

  static Vector polar(double length, double direction) {
    return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
  }

  // A modelled player with every confidence {0, 0.1, reliability}.
  static Player player(PLAYER_ID id, Vector const& pos, double reliability = 1.0, bool goalie = false) {
    confidence const c(0, 0.1, reliability);
    return Player(id, pos, Vector(0.0, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                  4000.0, 1.0, 1.0, goalie, c, c, c, c, c, c, c, c, false, false);
  }

  // The own player at pos, facing faceDir, as the see integration leaves it.
  static Player self(Vector const& pos, double faceDir) {
    Player p = player(kMe, pos);
    p.faceDir = faceDir;
    p.bodyDir = faceDir;
    p.faceDirConf = confidence(0, 0.5, 1.0);
    p.posSeen = true;
    p.velSeen = true;
    return p;
  }

  static Ball ballAt(Vector const& pos, double reliability = 1.0) {
    return Ball(pos, Vector(0.0, 0.0), confidence(0, 0.1, reliability), confidence(0, 0.1, reliability));
  }

  static sensedPlayerStruct seenPlayer(std::string const& team, int unum, double distance, double direction) {
    sensedPlayerStruct p;
    p.team = team;
    p.unum = unum;
    p.distance = distance;
    p.direction = direction;
    return p;
  }

  static bool contains(std::string const& text, std::string const& part) {
    return text.find(part) != std::string::npos;
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
};

#endif
