/*
 * Gives the learning tests hand-built world states, a fixture on default server parameters and
 * small text-file helpers. A situation is put together from single players and a ball, all with
 * the same confidence, so a test varies just positions, speeds, body direction and effort. The
 * fixture sets the configured own id to the one these situations use for the own player.
 */
#ifndef KIV_TESTS_LEARNING_LEARNINGTESTSUPPORT_H
#define KIV_TESTS_LEARNING_LEARNINGTESTSUPPORT_H

#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "player/Vector.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Field.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace learningtest {

// The own player: team mate 4 (id 15) on the left side.
constexpr PLAYER_ID ME = static_cast<PLAYER_ID>(15);

inline Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

inline Player makePlayer(PLAYER_ID id, Vector const& pos, Vector const& vel, double bodyDir, double effort = 1.0) {
  // The stamp 100 equals the time of the Situation that makeSituation builds; change both
  // together.
  confidence sure(100, 0.0, 1.0);
  return Player(id, pos, vel, bodyDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, 8000.0,
                effort, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, false, false);
}

// The own player and the ball (plus an opponent far away), PLAY_ON at time 100.
inline Situation makeSituation(Vector const& pos, Vector const& vel, double bodyDir, Vector const& ballPos,
                               Vector const& ballVel, double effort = 1.0) {
  Situation s(100, 100, PLAY_ON);
  s.setPlayer(makePlayer(ME, pos, vel, bodyDir, effort));
  s.setPlayer(makePlayer(static_cast<PLAYER_ID>(3), Vector(-30.0, 20.0), Vector(0.0, 0.0), 180.0));
  confidence sure(100, 0.0, 1.0);
  s.setBall(Ball(ballPos, ballVel, sure, sure));
  return s;
}

// Default server parameters, every slot of type 0, myId = ME; restored afterwards.
class ServerDefaultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The settings member is constructed before SetUp runs, so the default parameters are in place
    // when the singletons are fetched and the tables are filled.
    conf = Configuration::instance();
    conf->myId = ME;
    conf->playingSide = 0;
    Math::instance();
    types = PlayerTypes::instance();
    TableData::initTables();
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
};

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string readFile(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void writeFile(std::string const& path, std::string const& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// A final newline adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b".
inline std::vector<std::string> splitLines(std::string const& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace learningtest

#endif
