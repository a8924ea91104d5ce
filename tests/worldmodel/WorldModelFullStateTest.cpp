/*
 * Checks how full state messages of the server and changes of player type enter the world model. A
 * message goes through setCorrectSituation, which converts it into the own team's frame and stores
 * it as groundTruth; with useFullState set it also replaces the believed situation of that cycle
 * and the player types. Substitutions write a type slot and restore the player's stamina values.
 * The history entries and type slots that must stay untouched are checked as well, by change
 * counters and marker values.
 */
#include "WorldModelTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using WorldModelFullStateTest = WorldModelTestBase;

// The neck direction is relative to the body. Stamina, effort and recovery get unusual values, so
// a test sees whether they were taken from the record.
playerFullStateStruct record(int side, int unum, double x, double y, double body = 0.0, double neck = 0.0) {
  playerFullStateStruct r;
  r.side = side;
  r.unum = unum;
  r.x = x;
  r.y = y;
  r.bodyDirection = body;
  r.neckDirection = neck;
  r.stamina = 3000.0;
  r.effort = 0.9;
  r.recovery = 0.8;
  return r;
}

fullStateStruct playOn() {
  fullStateStruct state;
  state.playMode = "play_on";
  return state;
}

// Searches the list itself, because asking playerWithId for an absent player is not a silent
// question.
bool holds(Situation const& s, PLAYER_ID id) {
  return std::any_of(s.players.begin(), s.players.end(), [id](Player const& p) { return p.id == id; });
}

TEST_F(WorldModelFullStateTest, RecordsComeIntoTheOwnFrame) {
  struct Case {
    int side;   // the own side
    playerFullStateStruct rec;
    PLAYER_ID id;
    Vector pos;
    Vector vel;
    double bodyDir;
    double faceDir;
  };
  auto moving = [](playerFullStateStruct r, double vx, double vy) {
    r.vx = vx;
    r.vy = vy;
    return r;
  };
  // For side 1 the x axis is mirrored and y kept, and a direction d becomes 180 - d: body 30 gives
  // 150, and the face at 30 + 20 = 50 gives 130. For side 0 the y axis is mirrored and d becomes
  // -d, so 30 gives 330 and 50 gives 310. Results are kept in 0 to 360.
  std::vector<Case> const cases = {
      {1, moving(record(1, 7, 10.0, 5.0, 30.0, 20.0), 0.4, -0.2), kMe, Vector(-10.0, 5.0), Vector(-0.4, -0.2), 150.0,
       130.0},
      {1, record(0, 5, 10.0, 5.0, -90.0, 0.0), OPPONENT_5, Vector(-10.0, 5.0), Vector(0.0, 0.0), 270.0, 270.0},
      {0, moving(record(0, 2, -10.0, -5.0, 30.0, 20.0), 0.4, -0.2), TEAMMATE_2, Vector(-10.0, 5.0), Vector(0.4, 0.2),
       330.0, 310.0},
      {0, record(1, 11, 3.0, 4.0, 180.0, -45.0), OPPONENT_11, Vector(3.0, -4.0), Vector(0.0, 0.0), 180.0, 225.0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.rec.unum));
    conf->playingSide = c.side;
    // A new model for each side, created after the side is set, so nothing of the previous case
    // remains in it.
    model = std::make_unique<WorldModel>();
    initModel();
    fullStateStruct state = playOn();
    state.viewWidth = VIEW_WIDE;
    state.viewQuality = VIEW_LOW;
    playerFullStateStruct rec = c.rec;
    rec.goalie = true;
    EXPECT_EQ(stderrOf([&] { model->setCorrectSituation(state, {rec}, ballFullStateStruct(), 0); }), "");
    Player const& p = model->groundTruth.playerWithId(c.id);
    ASSERT_EQ(p.id, c.id);
    EXPECT_EQ(p.pos, c.pos);
    EXPECT_EQ(p.vel, c.vel);
    EXPECT_NEAR(p.bodyDir, c.bodyDir, 1e-9);
    EXPECT_NEAR(p.faceDir, c.faceDir, 1e-9);
    EXPECT_EQ(p.attentionId, UNDEF_PLAYER);
    EXPECT_EQ(p.tackleTimer, 0);
    // View width and quality come once per message and describe the own player; the others get the
    // normal width and high quality.
    bool const self = c.id == kMe;
    EXPECT_EQ(p.viewWidth, self ? VIEW_WIDE : VIEW_NORMAL);
    EXPECT_EQ(p.viewQuality, self ? VIEW_LOW : VIEW_HIGH);
    EXPECT_EQ(p.stamina, 3000.0);
    EXPECT_EQ(p.effort, 0.9);
    EXPECT_EQ(p.recovery, 0.8);
    EXPECT_TRUE(p.goalie);
    for (confidence const* cf : {&p.numberConf, &p.teamConf, &p.posConf, &p.velConf, &p.faceDirConf, &p.bodyDirConf,
                                 &p.pointToConf, &p.staminaConf}) {
      // The confidence time is the cycle given to setCorrectSituation, here 0.
      EXPECT_EQ(cf->time, 0);
      EXPECT_EQ(cf->deviation, 0.0);
      EXPECT_EQ(cf->reliability, 1.0);
    }
    EXPECT_TRUE(p.posSeen && p.velSeen);
    // A record without pointing data: the arm gets mode 2 with the whole duration on its timer and
    // no target.
    EXPECT_EQ(p.arm.mode, 2);
    EXPECT_EQ(p.arm.timer, conf->point_to_duration);
    EXPECT_FALSE(p.arm.target.isDefined());
    // Players the message does not name stay as they were.
    EXPECT_EQ(model->groundTruth.players.size(), 22u);
  }
}

TEST_F(WorldModelFullStateTest, PointingArmAndBall) {
  initModel();
  fullStateStruct state = playOn();
  state.armExpires = 4;
  playerFullStateStruct me = record(1, 7, 0.0, 0.0, 0.0, 0.0);   // faces 180 in the own frame
  me.pointDistance = 10.0;
  me.pointDirection = -90.0;                                       // the server's sense
  playerFullStateStruct other = record(1, 3, 5.0, 0.0, 0.0, 0.0);
  other.pointDistance = 10.0;
  other.pointDirection = 0.0;
  ballFullStateStruct ball;
  ball.x = 20.0;
  ball.y = -3.0;
  ball.vx = 1.0;
  ball.vy = 0.5;
  model->setCorrectSituation(state, {me, other}, ball, 0);
  Situation const& truth = model->groundTruth;
  Player const& self = truth.playerWithId(kMe);
  EXPECT_EQ(self.arm.mode, 1);
  // The remaining time of the arm is known for the own player alone, so the 4 cycles are taken off
  // here, while the pointing team mate below gets 0.
  EXPECT_EQ(self.arm.timer, conf->point_to_duration - 4);
  EXPECT_NEAR(self.arm.target.x, 0.0, 1e-3);   // 10 m towards 180 + 90
  EXPECT_NEAR(self.arm.target.y, -10.0, 1e-3);
  Player const& mate = truth.playerWithId(TEAMMATE_3);
  EXPECT_EQ(mate.arm.mode, 1);
  EXPECT_EQ(mate.arm.timer, 0);
  // His position (5, 0) becomes (-5, 0) and the server's direction 0 becomes 180, so 10 m further
  // is x = -15.
  EXPECT_NEAR(mate.arm.target.x, -15.0, 1e-3);
  EXPECT_NEAR(mate.arm.target.y, 0.0, 1e-3);

  EXPECT_EQ(truth.ball.pos, Vector(-20.0, -3.0));
  EXPECT_EQ(truth.ball.vel, Vector(-1.0, 0.5));
  EXPECT_EQ(truth.ball.posConf.time, 0);
  EXPECT_EQ(truth.ball.velConf.reliability, 1.0);
  EXPECT_TRUE(truth.ballPosUpdated && truth.ballVelUpdated && truth.seeIntegrated);
  EXPECT_EQ(truth.playMode, PLAY_ON);
  // The own player stands at the origin, so the relative ball must be as far away as the absolute
  // one.
  EXPECT_NEAR(truth.relBall.pos.length(), Vector(-20.0, -3.0).length(), 1e-3);
}

TEST_F(WorldModelFullStateTest, UseFullStateDecidesWhetherTheBeliefChanges) {
  for (bool useFullState : {false, true}) {
    SCOPED_TRACE(useFullState);
    conf->useFullState = useFullState;
    model = std::make_unique<WorldModel>();
    initModel();
    newest().playMode = PLAY_ON;
    testing::internal::CaptureStderr();
    // Brings the model to cycle 1, so that there is a newest entry to replace and an older one
    // that must not change. Its messages don't matter here.
    model->integrateBodyInfo(bodyInfoStruct(), 1, UniTime(1, 0));
    testing::internal::GetCapturedStderr();
    // The change counters serve as fingerprints: an entry with the same counter has not been
    // touched.
    std::vector<int> counters;
    for (Situation const& s : model->history) counters.push_back(s.changeCounter);

    playerFullStateStruct me = record(1, 7, 10.0, 5.0, 30.0, 20.0);
    me.type = 4;
    playerFullStateStruct opponent = record(0, 2, -1.0, 2.0);
    opponent.type = 9;
    model->setCorrectSituation(playOn(), {me, opponent}, ballFullStateStruct(), 1);
    EXPECT_EQ(model->groundTruth.time, 1);
    EXPECT_EQ(model->groundTruth.playerWithId(kMe).pos, Vector(-10.0, 5.0));
    EXPECT_EQ(model->seeDone, useFullState);
    // Slots are counted from 0, the own team first: number 7 is slot 6, opponent 2 is slot 11 + 1.
    // Without useFullState the types of the message are ignored.
    EXPECT_EQ(types->typeOfSlot[6], useFullState ? 4 : 0);
    EXPECT_EQ(types->typeOfSlot[11 + 1], useFullState ? 9 : 0);

    Situation const& s = model->situation(0);
    if (useFullState) {
      // An equal counter shows that the belief was taken over from the ground truth as a whole.
      EXPECT_EQ(s.changeCounter, model->groundTruth.changeCounter);
      EXPECT_EQ(s.myself().pos, Vector(-10.0, 5.0));
      EXPECT_EQ(s.playerWithId(OPPONENT_2).pos, Vector(1.0, 2.0));
      // Mirroring x turns 0 into -0.0, which compares equal to 0.0.
      EXPECT_EQ(s.ball.pos, Vector(-0.0, 0.0));
      EXPECT_TRUE(s.seeIntegrated);
      // The see of the same cycle is skipped.
      EXPECT_EQ(model->integrateSeeInfo({}, {}, {}, sensedBallStruct(), 1, UniTime(1, 5)), 0);
    } else {
      std::size_t i = 0;
      for (Situation const& h : model->history) EXPECT_EQ(h.changeCounter, counters[i++]);
    }
    // Older entries never change.
    EXPECT_EQ(model->situation(-1).changeCounter, counters[counters.size() - 2]);
  }
}

TEST_F(WorldModelFullStateTest, FullStateOfAnUnknownCycle) {
  conf->useFullState = true;
  initModel();
  std::vector<int> counters;
  for (Situation const& s : model->history) counters.push_back(s.changeCounter);
  // Cycle 55 has no entry in the history. The ground truth is still set and the see marked as
  // done, but no believed situation may be replaced or added.
  model->setCorrectSituation(playOn(), {record(1, 7, 1.0, 1.0)}, ballFullStateStruct(), 55);
  EXPECT_EQ(model->groundTruth.time, 55);
  EXPECT_TRUE(model->seeDone);
  std::size_t i = 0;
  for (Situation const& s : model->history) EXPECT_EQ(s.changeCounter, counters[i++]);
}

TEST_F(WorldModelFullStateTest, BadRecordsAreSkipped) {
  conf->useFullState = true;
  initModel();
  struct Case {
    playerFullStateStruct rec;
    int type;
    std::string err;
    PLAYER_ID id;   // the player the record becomes, UNDEF_PLAYER when skipped
    int slot;
  };
  auto typed = [](playerFullStateStruct r, int type) {
    r.type = type;
    return r;
  };
  // A number outside 1 to 11 drops the whole record. A type out of range costs only the type: it
  // falls back to 0 and the player is still placed. 17 is still accepted.
  std::vector<Case> const cases = {
      {record(1, 0, 1.0, 1.0), 0,
       errorLine("setCorrectSituation", "uniform number = 0 out of range  --> record skipped !"), UNDEF_PLAYER, -1},
      {record(1, 12, 1.0, 1.0), 0,
       errorLine("setCorrectSituation", "uniform number = 12 out of range  --> record skipped !"), UNDEF_PLAYER, -1},
      {record(0, -5, 1.0, 1.0), 0,
       errorLine("setCorrectSituation", "uniform number = -5 out of range  --> record skipped !"), UNDEF_PLAYER, -1},
      {record(1, UNDEF_INT, 1.0, 1.0), 0,
       errorLine("setCorrectSituation",
                 "uniform number = " + std::to_string(UNDEF_INT) + " out of range  --> record skipped !"),
       UNDEF_PLAYER, -1},
      {typed(record(1, 3, 1.0, 1.0), 40), 0,
       errorLine("setCorrectSituation", "player type = 40 out of range  --> type = 0 !"), TEAMMATE_3, 2},
      {typed(record(0, 3, 1.0, 1.0), -1), 0,
       errorLine("setCorrectSituation", "player type = -1 out of range  --> type = 0 !"), OPPONENT_3, 13},
      {typed(record(1, 11, 1.0, 1.0), 17), 17, "", TEAMMATE_11, 10},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.err);
    // The marker 5 differs from the types expected below, so a write into a wrong slot shows up,
    // even one of 0.
    std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 5);
    EXPECT_EQ(stderrOf([&] { model->setCorrectSituation(playOn(), {c.rec}, ballFullStateStruct(), 0); }), c.err);
    Situation const& truth = model->groundTruth;
    EXPECT_EQ(truth.players.size(), 22u);
    // A skipped record must not leave a player with a foreign id in the list.
    for (Player const& p : truth.players) EXPECT_TRUE(p.id <= OPPONENT_11 || (p.id >= TEAMMATE_1 && p.id <= TEAMMATE_11));
    for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot)
      EXPECT_EQ(types->typeOfSlot[slot], slot == c.slot ? c.type : 5) << slot;
    // The record's (1, 1) seen from the right side, with x mirrored.
    if (c.id != UNDEF_PLAYER) { EXPECT_EQ(truth.playerWithId(c.id).pos, Vector(-1.0, 1.0)); }
  }
}

TEST_F(WorldModelFullStateTest, ChangeOfPlayerType) {
  initModel();
  struct Case {
    substitutionStruct change;
    PLAYER_ID id;
    int slot;
    int type;
  };
  // The message names no side; the type decides. With 3 and 17 the change is one of the own team,
  // while -1 and 18, outside the range, stand for an opponent whose slot gets type 0.
  std::vector<Case> const cases = {
      {{2, 3}, TEAMMATE_2, 1, 3},
      {{5, -1}, OPPONENT_5, 15, 0},
      {{11, 17}, TEAMMATE_11, 10, 17},
      {{1, 18}, OPPONENT_1, 11, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.id);
    std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 7);
    // Lowers the three values in the newest entry first, as otherwise the restoring would leave no
    // trace.
    Player tired = newest().playerWithId(c.id);
    tired.stamina = 100.0;
    tired.effort = 0.5;
    tired.recovery = 0.5;
    newest().setPlayer(tired);
    EXPECT_EQ(stderrOf([&] { model->playerSubstitution(c.change); }), "");
    for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot)
      EXPECT_EQ(types->typeOfSlot[slot], slot == c.slot ? c.type : 7) << slot;
    Player const& fresh = model->situation(0).playerWithId(c.id);
    EXPECT_EQ(fresh.stamina, conf->stamina_max);
    EXPECT_EQ(fresh.effort, conf->effort_max);
    EXPECT_EQ(fresh.recovery, conf->recover_max);
    // Just the newest entry was made tired, so the one before must still show the maximum.
    EXPECT_EQ(model->situation(-1).playerWithId(c.id).stamina, conf->stamina_max);
  }
}

TEST_F(WorldModelFullStateTest, ChangeOfPlayerTypeRefusals) {
  initModel();
  // Takes the player out of the newest situation, so that the type can be written but his stamina
  // cannot.
  newest().players.remove_if([](Player const& p) { return p.id == OPPONENT_5; });
  struct Case {
    substitutionStruct change;
    std::string err;
    int slot;   // the slot written, -1 for none
  };
  // The first case is half a refusal: slot 11 + 5 - 1 = 15 is still set to 0 before the message
  // about the missing player, who is printed by id 4. Wrong numbers change nothing at all.
  std::vector<Case> const cases = {
      {{5, -1},
       errorLine("playerSubstitution",
                 "WorldModel::playerSubstitution --> player with id 4 couldn't update stamina, effort and recovery!"),
       15},
      {{0, 3}, errorLine("playerSubstitution", "uniform number = 0 out of range  --> ignored !"), -1},
      {{12, -1}, errorLine("playerSubstitution", "uniform number = 12 out of range  --> ignored !"), -1},
      {{-4, 2}, errorLine("playerSubstitution", "uniform number = -4 out of range  --> ignored !"), -1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.err);
    std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 7);
    std::size_t const count = newest().players.size();
    EXPECT_EQ(stderrOf([&] { model->playerSubstitution(c.change); }), c.err);
    for (int slot = 0; slot < PlayerTypes::SLOT_COUNT; ++slot)
      EXPECT_EQ(types->typeOfSlot[slot], slot == c.slot ? 0 : 7) << slot;
    // The failed search must not add a player to the list, neither an undefined one nor the
    // missing opponent himself.
    EXPECT_EQ(newest().players.size(), count);
    EXPECT_FALSE(holds(newest(), OPPONENT_5));
  }
}

}  // namespace
