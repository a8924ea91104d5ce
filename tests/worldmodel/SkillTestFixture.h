/*
 * Common ground of the Skill tests: it prepares the global configuration, player types and tables
 * before each test and builds players, balls and situations with known values. A test takes a
 * situation from makeSituation or restingSituation, hands it to a Skill function that changes it,
 * and inspects the result directly or through the comparison helpers.
 */
#ifndef KIV_TESTS_WORLDMODEL_SKILLTESTFIXTURE_H
#define KIV_TESTS_WORLDMODEL_SKILLTESTFIXTURE_H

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
#include "worldmodel/Skill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Default server parameters, every slot of type 0, the own player is team mate 4
// (id 15) on the left side; situations are hand-built in PLAY_ON at time 100.
class SkillTest : public ::testing::Test {
protected:
  static constexpr PLAYER_ID ME = static_cast<PLAYER_ID>(15);
  static constexpr PLAYER_ID MATE = static_cast<PLAYER_ID>(16);
  // The situations built here contain ME alone, so this id also serves as an actor that is not on
  // the field.
  static constexpr PLAYER_ID OPP = static_cast<PLAYER_ID>(3);
  static constexpr PLAYER_ID OPP2 = static_cast<PLAYER_ID>(4);

  void SetUp() override {
    conf = Configuration::instance();
    conf->myId = ME;
    conf->playingSide = 0;
    // Called for its effect alone; the object is not kept.
    Math::instance();
    types = PlayerTypes::instance();
    TableData::initTables();
  }

  static Vector polar(double length, double direction) {
    return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
  }

  // The body direction goes in twice, so the player looks where the body points. All confidences
  // are those of a player seen exactly at time 100, the time of the situations below.
  static Player makePlayer(PLAYER_ID id, Vector const& pos, Vector const& vel, double bodyDir,
                           double stamina = 4000.0, double effort = 1.0) {
    confidence sure(100, 0.0, 1.0);
    return Player(id, pos, vel, bodyDir, bodyDir, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH, stamina,
                  effort, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, false, false);
  }

  static Ball makeBall(Vector const& pos, Vector const& vel) {
    confidence sure(100, 0.0, 1.0);
    return Ball(pos, vel, sure, sure);
  }

  // The own player at `pos` with `vel` and body direction, and the ball.
  static Situation makeSituation(Vector const& pos, Vector const& vel, double bodyDir, Vector const& ballPos,
                                 Vector const& ballVel, double stamina = 4000.0) {
    Situation s(100, 100, PLAY_ON);
    s.setPlayer(makePlayer(ME, pos, vel, bodyDir, stamina));
    s.setBall(makeBall(ballPos, ballVel));
    return s;
  }

  // A resting own player at the origin facing 0 with the ball far away and resting.
  static Situation restingSituation(double stamina = 4000.0) {
    // The ball is about 36 m away, too far to play a part in short plans.
    return makeSituation(Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, Vector(30.0, 20.0), Vector(0.0, 0.0), stamina);
  }

  static std::vector<std::string> texts(std::vector<Action> const& plan) {
    std::vector<std::string> result;
    for (Action const& a : plan) result.push_back(a.commandString());
    return result;
  }

  // Compares the numbers without tolerance, so it suits actions that come from the same
  // calculation.
  static bool sameAction(Action const& a, Action const& b) {
    return a.type == b.type && a.cycle == b.cycle && a.value1 == b.value1 && a.value2 == b.value2;
  }

  // Covers the time, the ball and ME, not the other players. ME must be present in both
  // situations.
  static void expectSameSituation(Situation const& a, Situation const& b) {
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.ball.pos, b.ball.pos);
    EXPECT_EQ(a.ball.vel, b.ball.vel);
    Player const& pa = a.playerWithId(ME);
    Player const& pb = b.playerWithId(ME);
    EXPECT_EQ(pa.pos, pb.pos);
    EXPECT_EQ(pa.vel, pb.vel);
    EXPECT_EQ(pa.bodyDir, pb.bodyDir);
  }

  // A member, so it lives as long as the fixture object, which gtest creates anew for each test,
  // and exists before SetUp runs.
  DefaultServerSettings settings;
  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
};

#endif
