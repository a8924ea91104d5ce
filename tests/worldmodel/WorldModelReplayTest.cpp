#include "SessionReplay.h"
#include "WorldModelTestSupport.h"

#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "worldmodel/Field.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Event = SessionReplay::Event;

// Recorded sessions replayed message by message into a world model as the timer
// would hand them over, the client's commands registered as sent.
class WorldModelReplayTest : public WorldModelTestBase {
protected:
  void TearDown() override {
    // The replays set the side, id and goalie flag from their sessions.
    conf->isGoalie = false;
    conf->teamName = "";
    WorldModelTestBase::TearDown();
  }

  // The own player's distance to its true position at every full state of a play_on
  // cycle: the model after the cycle's sense_body (and the see before it, if any).
  struct PositionErrors {
    double worst = 0.0;
    int worstCycle = -1;
    double sum = 0.0;
    int count = 0;
    double mean() const { return count > 0 ? sum / count : 0.0; }
  };

  PositionErrors ownPositionErrors(std::string const& fixture) {
    conf->useFullState = false;
    SessionReplay replay(fixture);
    model = std::make_unique<WorldModel>();
    PositionErrors errors;
    testing::internal::CaptureStderr();
    replay.run(*model, [&](Event event) {
      Situation const& truth = model->groundTruth;
      if (event != Event::FullState || truth.playMode != PLAY_ON) return;
      Situation const& newest = model->situation(0);
      if (newest.time != truth.time) return;
      double const error = newest.myself().pos.distanceTo(truth.playerWithId(conf->myId).pos);
      if (error > errors.worst) {
        errors.worst = error;
        errors.worstCycle = truth.time;
      }
      errors.sum += error;
      ++errors.count;
    });
    testing::internal::GetCapturedStderr();
    return errors;
  }
};

TEST_F(WorldModelReplayTest, RecordedSynchronousSession) {
  for (bool useFullState : {false, true}) {
    SCOPED_TRACE(useFullState);
    conf->useFullState = useFullState;
    SessionReplay replay("synch/player-field.txt");
    ASSERT_EQ(conf->myId, TEAMMATE_2);
    model = std::make_unique<WorldModel>();

    testing::internal::CaptureStderr();
    replay.run(*model, [&](Event event) {
      ASSERT_EQ(model->history.size(), 20u);
      Sensors const& sensors = replay.sensors();
      if (event == Event::SenseBody) {
        ASSERT_EQ(model->situation(0).time, replay.lastBodyCycle());
      }
      if (event != Event::FullState) return;
      // The own player of the ground truth is the record's position in the own frame.
      for (playerFullStateStruct const& r : sensors.fullStatePlayers) {
        if (r.side != 0 || r.unum != 2) continue;
        Player const& me = model->groundTruth.playerWithId(TEAMMATE_2);
        ASSERT_EQ(me.pos, Vector(r.x, -r.y)) << "cycle " << sensors.fullStateCycle;
        if (useFullState && model->situation(0).time == sensors.fullStateCycle) {
          ASSERT_EQ(model->situation(0).myself().pos, Vector(r.x, -r.y));
        }
      }
      ASSERT_EQ(model->groundTruth.time, sensors.fullStateCycle);
    });
    std::string const err = testing::internal::GetCapturedStderr();

    SessionReplay::Counts const& counts = replay.counts();
    EXPECT_EQ(counts.senseBodies, 334);
    EXPECT_EQ(counts.fullStates, 334);
    EXPECT_EQ(counts.sees, 316);
    EXPECT_EQ(counts.substitutions, 2);
    EXPECT_GT(counts.commands, 300);
    if (useFullState) {
      EXPECT_EQ(counts.seesIntegrated, 0);   // every cycle's fullstate comes before its see
    } else {
      EXPECT_GT(counts.seesIntegrated, 0);
    }
    EXPECT_EQ(model->history.size(), 20u);
    EXPECT_EQ(model->situation(0).time, replay.lastBodyCycle());
    EXPECT_EQ(types->typeOfSlot[1], 3);   // the last change_player_type: number 2, type 3
    EXPECT_EQ(err.find("inconsistent collision info"), std::string::npos);
  }
}

TEST_F(WorldModelReplayTest, RecordedCommandsReadBackAsTheirActions) {
  struct Case {
    char const* text;
    ACTION_ID type;
  };
  std::vector<Case> const cases = {
      {"(dash 50)", DASH},           {"(turn 90)", TURN},         {"(kick 80 -20)", KICK},
      {"(tackle 30)", TACKLE},       {"(move -45 5)", MOVE},      {"(catch 0)", CATCH},
      {"(turn_neck -20)", TURN_NECK}, {"(pointto 10 20)", POINTTO}, {"(change_view wide low)", CHANGE_VIEW},
      {"(attentionto our 1)", ATTENTIONTO}, {"(done)", UNDEF_ACTION}, {"(say \"Ab\")", UNDEF_ACTION},
      {"(dash 100 45)", UNDEF_ACTION},
  };
  for (Case const& c : cases) {
    Action const action = SessionReplay::actionOf(c.text, 7);
    EXPECT_EQ(action.type, c.type) << c.text;
    if (c.type != UNDEF_ACTION) {
      EXPECT_EQ(action.commandString(), c.text);
    }
  }
  Action const move = SessionReplay::actionOf("(move -45 5)", 7);
  EXPECT_EQ(move.cycle, 7);
  EXPECT_EQ(Vector(move.value1, move.value2), Vector(-45.0, -5.0));
}

// The scripted goalie sends "(move -45 5)" in play, which the server refuses
// (its move counter stays); the model must keep the goalie where it stands.
TEST_F(WorldModelReplayTest, RefusedMovesKeepTheOwnPositionCloseToTheTruth) {
  for (char const* fixture : {"synch/player-goalie.txt", "synch/player-field.txt"}) {
    SCOPED_TRACE(fixture);
    PositionErrors const errors = ownPositionErrors(fixture);
    EXPECT_GE(errors.count, 200);
    EXPECT_LT(errors.worst, 0.2) << "cycle " << errors.worstCycle << ", mean " << errors.mean();
  }
}

// One entry per sense_body, oldest first, each keeping the cycle its sense_body
// gave it: a see never puts a situation of another cycle over an older entry.
TEST_F(WorldModelReplayTest, HistoryStaysInCycleOrderThroughEveryRecordedSession) {
  for (char const* fixture : {"synch/player-field.txt", "synch/player-goalie.txt", "synch/player-opponent.txt",
                              "normal/player-field.txt", "normal/player-goalie.txt", "normal/player-opponent.txt"}) {
    SCOPED_TRACE(fixture);
    conf->useFullState = false;
    SessionReplay replay(fixture);
    model = std::make_unique<WorldModel>();
    std::map<int, int> cycleOfStep;   // sim step of each sense_body's entry -> its cycle
    int messages = 0;
    bool ordered = true;
    testing::internal::CaptureStderr();
    replay.run(*model, [&](Event event) {
      ++messages;
      if (event == Event::SenseBody) cycleOfStep[model->situation(0).simStep] = model->situation(0).time;
      std::ostringstream history;
      Situation const* previous = nullptr;
      bool inOrder = true;
      for (Situation const& s : model->history) {
        history << " " << s.simStep << ":" << s.time;
        if (previous != nullptr && (s.simStep <= previous->simStep || s.time < previous->time)) inOrder = false;
        std::map<int, int>::const_iterator const given = cycleOfStep.find(s.simStep);
        if (given != cycleOfStep.end() && given->second != s.time) inOrder = false;
        previous = &s;
      }
      if (!inOrder && ordered) {
        ordered = false;
        ADD_FAILURE() << "after message " << messages << " (cycle " << replay.lastBodyCycle()
                      << "), sim step:cycle of the history:" << history.str();
      }
    });
    testing::internal::GetCapturedStderr();
    EXPECT_GT(replay.counts().sees, 100);
    EXPECT_GT(cycleOfStep.size(), 250u);
  }
}

TEST_F(WorldModelReplayTest, FirstFullStatePutsTheOwnPlayerIntoTheOwnFrame) {
  FixtureFile const session = FixtureFile::read(fixturePath("synch/player-field.txt"));
  conf->playingSide = 0;
  conf->myId = TEAMMATE_2;
  conf->playerNumber = 2;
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
