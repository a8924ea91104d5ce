#include "WorldModelTestSupport.h"

#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "worldmodel/Field.h"

#include <string>
#include <vector>

namespace {

// A recorded synchronous session of "Velmora" player 2 on the left, replayed message
// by message into a world model as the timer would hand them over.
class WorldModelReplayTest : public WorldModelTestBase {
protected:
  void SetUp() override {
    WorldModelTestBase::SetUp();
    // The session's init reply: "(init l 2 before_kick_off)".
    conf->teamName = "Velmora";
    conf->playingSide = 0;
    conf->myId = TEAMMATE_2;
    conf->playerNumber = 2;
  }

  struct Counts {
    int senseBodies = 0;
    int sees = 0;
    int seesIntegrated = 0;
    int fullStates = 0;
    int substitutions = 0;
  };
};

TEST_F(WorldModelReplayTest, RecordedSynchronousSession) {
  for (bool useFullState : {false, true}) {
    SCOPED_TRACE(useFullState);
    conf->useFullState = useFullState;
    conf->setDefaultServerParameters();
    FixtureFile const session = FixtureFile::read(fixturePath("synch/player-field.txt"));
    ServerCommunicator link("127.0.0.1", 9);
    Sensors sensors(link);
    model = std::make_unique<WorldModel>();
    bool modelReady = false;
    Counts counts;
    int lastBodyCycle = -1;

    testing::internal::CaptureStderr();
    for (std::string const& message : session.fromServer()) {
      sensors.parseSensoryData(message);
      if (!modelReady && sensors.serverParamArrived) {
        Field::init();
        ASSERT_TRUE(model->init());
        modelReady = true;
      }
      if (!modelReady) continue;
      if (sensors.bodyInfoArrived) {
        sensors.bodyInfoArrived = false;
        model->integrateBodyInfo(sensors.bodyInfo, sensors.bodyInfoCycle, sensors.bodyInfoTime);
        lastBodyCycle = sensors.bodyInfoCycle;
        ++counts.senseBodies;
        ASSERT_EQ(model->history.size(), 20u);
        ASSERT_EQ(model->situation(0).time, lastBodyCycle);
      }
      if (sensors.seeInfoArrived) {
        sensors.seeInfoArrived = false;
        counts.seesIntegrated += model->integrateSeeInfo(sensors.seenFlags, sensors.seenLines, sensors.seenPlayers,
                                                         sensors.seenBall, sensors.seeInfoCycle, sensors.seeInfoTime);
        ++counts.sees;
        ASSERT_EQ(model->history.size(), 20u);
      }
      if (sensors.fullStateArrived) {
        sensors.fullStateArrived = false;
        model->setCorrectSituation(sensors.fullState, sensors.fullStatePlayers, sensors.fullStateBall,
                                   sensors.fullStateCycle);
        ++counts.fullStates;
        // The own player of the ground truth is the record's position in the own frame.
        for (playerFullStateStruct const& r : sensors.fullStatePlayers) {
          if (r.side != 0 || r.unum != 2) continue;
          Player const& me = model->groundTruth.playerWithId(TEAMMATE_2);
          ASSERT_EQ(me.pos, Vector(r.x, -r.y)) << "cycle " << sensors.fullStateCycle;
          if (useFullState && model->situation(0).time == sensors.fullStateCycle)
            ASSERT_EQ(model->situation(0).myself().pos, Vector(r.x, -r.y));
        }
        ASSERT_EQ(model->groundTruth.time, sensors.fullStateCycle);
        ASSERT_EQ(model->history.size(), 20u);
      }
      if (sensors.substitutionArrived) {
        sensors.substitutionArrived = false;
        model->playerSubstitution(sensors.substitution);
        ++counts.substitutions;
      }
    }
    std::string const err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(counts.senseBodies, 334);
    EXPECT_EQ(counts.fullStates, 334);
    EXPECT_EQ(counts.sees, 316);
    EXPECT_EQ(counts.substitutions, 2);
    if (useFullState)
      EXPECT_EQ(counts.seesIntegrated, 0);   // every cycle's fullstate comes before its see
    else
      EXPECT_GT(counts.seesIntegrated, 0);
    EXPECT_EQ(model->history.size(), 20u);
    EXPECT_EQ(model->situation(0).time, lastBodyCycle);
    EXPECT_EQ(types->typeOfSlot[1], 3);   // the last change_player_type: number 2, type 3
    EXPECT_EQ(err.find("inconsistent collision info"), std::string::npos);
  }
}

TEST_F(WorldModelReplayTest, FirstFullStatePutsTheOwnPlayerIntoTheOwnFrame) {
  FixtureFile const session = FixtureFile::read(fixturePath("synch/player-field.txt"));
  ServerCommunicator link("127.0.0.1", 9);
  Sensors sensors(link);
  testing::internal::CaptureStderr();
  for (std::string const& message : session.fromServer()) {
    sensors.parseSensoryData(message);
    if (sensors.fullStateArrived) break;
  }
  Field::init();
  ASSERT_TRUE(model->init());
  model->setCorrectSituation(sensors.fullState, sensors.fullStatePlayers, sensors.fullStateBall,
                             sensors.fullStateCycle);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(model->groundTruth.playerWithId(TEAMMATE_2).pos, Vector(-10.0, 5.0));
  EXPECT_EQ(model->groundTruth.playerWithId(TEAMMATE_1).pos, Vector(-50.0, 0.0));
  EXPECT_TRUE(model->groundTruth.playerWithId(TEAMMATE_1).goalie);
  EXPECT_EQ(model->groundTruth.playerWithId(OPPONENT_1).pos, Vector(10.0, 5.0));
}

}  // namespace
