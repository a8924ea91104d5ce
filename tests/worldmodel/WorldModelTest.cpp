/*
 * Checks a world model step by step, from its start situations through registered commands to
 * sense_body and see messages, using small hand-made records. Many tests run a table of cases:
 * each case sets the shared configuration, builds a new model, calls initModel and then feeds it,
 * so nothing carries over in the history. A registered command other than a view change waits in
 * the model until integrateBodyInfo adds a situation and settles it by the counters of the
 * sense_body. integrateSeeInfo then updates that newest situation. Captured stderr text is part of
 * many expectations, because it separates a silent result from a reported one.
 */
#include "WorldModelTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using WorldModelTest = WorldModelTestBase;

// Tolerance for values that go through a little arithmetic. Values that are merely assigned are
// compared exactly, and positions that have passed through the motion model get wider limits at
// the place of use.
constexpr double kEps = 1e-6;

// A sense_body record with full stamina, so that no stamina warning is written.
bodyInfoStruct restingBody() {
  bodyInfoStruct info;
  info.stamina = 4000.0;
  info.effort = 1.0;
  return info;
}

// a - b folded into [-180, 180).
double directionGap(double a, double b) {
  // The 540 is a full turn plus the 180 subtracted again. The full turn keeps the dividend from
  // going negative, since fmod takes the sign of its dividend, so the fold holds while a - b is at
  // least -540. For a = 179 and b = -179 the sum is 898, the remainder 178 and the gap -2.
  // Opposite directions give -180, not 180.
  double gap = std::fmod(a - b + 540.0, 360.0) - 180.0;
  return gap;
}

// The comparisons are exact because a certain value has not been aged or measured yet. They are
// EXPECTs, so a failure still lets the remaining members and the caller's loop run, and the label
// tells which confidence was meant.
void expectCertain(confidence const& c, char const* what) {
  EXPECT_EQ(c.time, 0) << what;
  EXPECT_EQ(c.deviation, 0.0) << what;
  EXPECT_EQ(c.reliability, 1.0) << what;
}

// ---------------------------------------------------------------- start situations

TEST_F(WorldModelTest, ConstructionIsEmpty) {
  // No init has run here, so these are the constructor's own values. An empty history and a ground
  // truth at step -1 mark a model that has not been set up.
  EXPECT_TRUE(model->history.empty());
  EXPECT_EQ(model->formation, nullptr);
  EXPECT_EQ(model->groundTruth.simStep, -1);
  EXPECT_EQ(model->groundTruth.time, 0);
  EXPECT_EQ(model->groundTruth.playMode, BEFORE_KICK_OFF);
  EXPECT_EQ(model->errorTableCount, 0);
  EXPECT_FALSE(model->seeDone);
  EXPECT_TRUE(model->sentActions.empty());
  EXPECT_FALSE(model->passedBall.pos.isDefined());
  EXPECT_EQ(model->passBallSender, UNDEF_PLAYER);
  EXPECT_FALSE(model->errorLog.is_open());
}

// The start situations have to be complete, since the first sense_body builds on the newest of
// them. The steps run from -20 for the oldest to -1 for the newest, which leaves step 0 to the
// first sense_body. Both teams stand in one row beyond a touch line, and the side played decides
// which line it is and which way everyone faces.
TEST_F(WorldModelTest, StartSituationsLineUpBothTeamsOutsideATouchLine) {
  struct Case {
    int side;
    double rowY;
    double direction;
  };
  std::vector<Case> const cases = {{1, -37.0, 180.0}, {0, 37.0, 0.0}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.side);
    conf->playingSide = c.side;
    model = std::make_unique<WorldModel>();
    initModel();
    ASSERT_EQ(model->history.size(), 20u);
    int step = -20;
    for (Situation const& s : model->history) {
      SCOPED_TRACE(s.simStep);
      EXPECT_EQ(s.simStep, step++);
      EXPECT_EQ(s.time, 0);
      EXPECT_EQ(s.playMode, BEFORE_KICK_OFF);
      ASSERT_EQ(s.players.size(), 22u);
      // Own players first, then the opponents, each in slot order.
      int index = 0;
      for (Player const& p : s.players) {
        bool const own = index < 11;
        // Indices 0 to 10 are the own team and 11 to 21 the opponents. Index 13, for example, is
        // opponent slot 2 and is expected at x = 3 * 3 = 9, while own slot 2 stands mirrored at x
        // = -9.
        int const slot = own ? index : index - 11;
        EXPECT_EQ(p.id, own ? TEAMMATE_1 + slot : OPPONENT_1 + slot);
        EXPECT_NEAR(p.pos.x, (own ? -3.0 : 3.0) * (slot + 1), kEps);
        EXPECT_NEAR(p.pos.y, c.rowY, kEps);
        EXPECT_EQ(p.vel, Vector(0.0, 0.0));
        EXPECT_EQ(p.faceDir, c.direction);
        EXPECT_EQ(p.bodyDir, c.direction);
        EXPECT_EQ(p.arm.mode, 2);
        EXPECT_FALSE(p.arm.target.isDefined());
        EXPECT_EQ(p.arm.timer, conf->point_to_duration);
        EXPECT_EQ(p.attentionId, UNDEF_PLAYER);
        EXPECT_EQ(p.tackleTimer, 0);
        EXPECT_EQ(p.viewWidth, VIEW_NORMAL);
        EXPECT_EQ(p.viewQuality, VIEW_HIGH);
        EXPECT_EQ(p.stamina, conf->stamina_max);
        EXPECT_EQ(p.effort, conf->effort_max);
        EXPECT_EQ(p.recovery, conf->recover_max);
        EXPECT_FALSE(p.goalie);
        // Start values count as fully known: every confidence has age 0, deviation 0 and
        // reliability 1, although the seen flags below are still false.
        for (confidence const* cf : {&p.numberConf, &p.teamConf, &p.posConf, &p.velConf, &p.faceDirConf,
                                     &p.bodyDirConf, &p.pointToConf, &p.staminaConf})
          expectCertain(*cf, "player confidence");
        EXPECT_FALSE(p.posSeen || p.velSeen);
        ++index;
      }
      EXPECT_EQ(s.ball.pos, Vector(0.0, 0.0));
      EXPECT_EQ(s.ball.vel, Vector(0.0, 0.0));
      expectCertain(s.ball.posConf, "ball position");
      expectCertain(s.ball.velConf, "ball velocity");
      // The ball lies at the origin, so its distance from the own player is that player's distance
      // from the origin. Slot 6 stands at x = -3 * 7 = -21 with y at 37 or -37, which gives about
      // 42.54 for either side.
      EXPECT_NEAR(s.relBall.pos.length(), std::hypot(21.0, 37.0), 1e-3);   // own player 18 in slot 6

      bodyInfoStruct const& b = s.bodyInfo;
      EXPECT_EQ(b.viewWidth, VIEW_NORMAL);
      EXPECT_EQ(b.viewQuality, VIEW_HIGH);
      EXPECT_EQ(b.stamina, conf->stamina_max);
      EXPECT_EQ(b.effort, conf->effort_max);
      EXPECT_EQ(b.focusSide, c.side);
      EXPECT_EQ(b.focusUnum, 7);
      EXPECT_EQ(b.speedAmount + b.speedDirection + b.headAngle, 0.0);
      EXPECT_EQ(b.kickCount + b.dashCount + b.turnCount + b.sayCount + b.turnNeckCount + b.catchCount +
                    b.moveCount + b.changeViewCount + b.armCount + b.focusCount + b.tackleCount + b.collision,
                0);
    }
  }
}

TEST_F(WorldModelTest, OnlyTheOwnPlayerCanBeTheStartGoalie) {
  for (bool isGoalie : {false, true}) {
    SCOPED_TRACE(isGoalie);
    conf->isGoalie = isGoalie;
    model = std::make_unique<WorldModel>();
    initModel();
    // Without the setting nobody is a goalie, and with it exactly the own player is one in each
    // start situation. No guess is made for the other 21 players.
    for (Situation const& s : model->history)
      for (Player const& p : s.players) EXPECT_EQ(p.goalie, isGoalie && p.id == kMe) << p.id;
  }
}

TEST_F(WorldModelTest, StartPlayMode) {
  struct Case {
    char const* word;
    PLAY_MODE mode;
    std::string err;
  };
  std::vector<Case> const cases = {
      {"xyz", BEFORE_KICK_OFF,
       errorLine("init", "WM::init --> playMode == UNDEF_PLAY_MODE! Setting to BEFORE_KICK_OFF!")},
      {"play_on", PLAY_ON, ""},
      {"before_kick_off", BEFORE_KICK_OFF, ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.word);
    conf->startPlayMode = c.word;
    model = std::make_unique<WorldModel>();
    bool ok = false;
    // Only the tail of the output is compared. The min keeps the start index inside the string:
    // output shorter than the expected line is compared from index 0 and fails normally instead of
    // making substr throw. With an empty expectation the tail is empty too and always matches,
    // which is why the next check demands that the whole output is empty.
    std::string const err = stderrOf([&] { ok = model->init(); });
    // The play-mode look-up may report the unknown word itself first.
    EXPECT_EQ(err.substr(err.size() - std::min(err.size(), c.err.size())), c.err);
    if (c.err.empty()) { EXPECT_EQ(err, ""); }
    EXPECT_TRUE(ok);
    ASSERT_EQ(model->history.size(), 20u);
    for (Situation const& s : model->history) EXPECT_EQ(s.playMode, c.mode);
  }
}

TEST_F(WorldModelTest, InitRefusesUnusableSettings) {
  struct Case {
    int side;
    PLAYER_ID myId;
    int history;
    std::string err;
  };
  std::vector<Case> const cases = {
      {2, kMe, 20, errorLine("init", "WM::init --> Playingside is not defined!")},
      {1, UNDEF_PLAYER, 20, errorLine("init", "WM::init --> myId = UNDEF_PLAYER!")},
      {1, kMe, 0, errorLine("init", "WM::init --> worldModelHistory = 0 < 1!")},
      {1, kMe, -3, errorLine("init", "WM::init --> worldModelHistory = -3 < 1!")},
      // The history size is checked first.
      {2, UNDEF_PLAYER, 0, errorLine("init", "WM::init --> worldModelHistory = 0 < 1!")},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.err);
    conf->playingSide = c.side;
    conf->myId = c.myId;
    conf->worldModelHistory = c.history;
    model = std::make_unique<WorldModel>();
    bool ok = true;
    // The whole output must match, so a refused init writes exactly one line. In the last case all
    // three settings are unusable, and only the history size, the first one checked, is reported.
    EXPECT_EQ(stderrOf([&] { ok = model->init(); }), c.err);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(model->history.empty());
    // Readers and the integration find a harmless situation instead of an empty list.
    std::string const later = stderrOf([&] {
      // With an empty history there is no entry to clamp to, whatever the offset. A reference must
      // still come back, and it has step -1 and no players, so loops over its players simply do
      // nothing.
      for (int offset : {0, -1, -5, 3}) {
        Situation const& s = model->situation(offset);
        EXPECT_EQ(s.simStep, -1);
        EXPECT_TRUE(s.players.empty());
      }
      // These calls must get along without a newest situation. The see reports 0, meaning nothing
      // was merged, and the check after the block makes sure that none of them put an entry into
      // the empty history.
      model->registerSentAction(Action(CHANGE_VIEW, 0, VIEW_WIDE, VIEW_LOW));
      model->integrateBodyInfo(restingBody(), 1, UniTime(1, 0));
      EXPECT_EQ(model->integrateSeeInfo({}, {}, {}, sensedBallStruct(), 1, UniTime(1, 0)), 0);
      model->trackBall(model->groundTruth);
    });
    EXPECT_TRUE(model->history.empty());
  }
}

// ---------------------------------------------------------------- history accessor

TEST_F(WorldModelTest, AccessorClampsItsOffset) {
  // Two limits apply to an offset. Below -worldModelHistory it is reported and clamped; anything
  // else past the ends is clamped silently. With 20 entries the newest has step -1, so offset -18
  // gives step -19 and -19 gives the oldest, -20. Offset -20 is one past the oldest but still
  // within the setting, so it returns the same entry without a message, and -21 is the first one
  // reported. Positive offsets give the newest entry.
  std::string const line = "WM situation() --> offset < -worldModelHistory  -->  offset = -worldModelHistory\n";
  struct Case {
    int history;
    int offset;
    int simStep;   // of the situation returned
    bool reported;
  };
  std::vector<Case> const cases = {
      {20, -25, -20, true}, {20, -21, -20, true}, {20, -20, -20, false}, {20, -19, -20, false},
      {20, -18, -19, false},
      {20, -1, -2, false},  {20, 0, -1, false},   {20, 2, -1, false},    {1, -1, -1, false},
      {1, -2, -1, true},    {1, 0, -1, false},    {1, 5, -1, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.history) + " / " + std::to_string(c.offset));
    conf->worldModelHistory = c.history;
    model = std::make_unique<WorldModel>();
    initModel();
    int step = 0;
    EXPECT_EQ(stderrOf([&] { step = model->situation(c.offset).simStep; }), c.reported ? line : "");
    EXPECT_EQ(step, c.simStep);
  }
}

TEST_F(WorldModelTest, AccessorReachingPastTheOldestEntryGivesTheOldest) {
  initModel();
  // Fewer entries than the setting allows.
  model->history.pop_front();
  model->history.pop_front();
  // 18 entries are left, with steps -18 to -1. Offset -19 is within the setting of 20, so nothing
  // is reported, but it reaches past the front of the list and must stop at step -18.
  EXPECT_EQ(stderrOf([&] { EXPECT_EQ(model->situation(-19).simStep, -18); }), "");
  EXPECT_EQ(&model->situation(0), &model->history.back());
}

// ---------------------------------------------------------------- sent commands

TEST_F(WorldModelTest, ChangeViewTakesEffectAtOnce) {
  initModel();
  model->registerSentAction(Action(CHANGE_VIEW, 0, VIEW_WIDE, VIEW_LOW));
  // A view change is applied to the own player of the newest situation when it is registered and
  // is not queued, so no later sense_body has to confirm it. The situation before it and the other
  // players keep their view.
  EXPECT_TRUE(model->sentActions.empty());
  EXPECT_EQ(model->situation(0).myself().viewWidth, VIEW_WIDE);
  EXPECT_EQ(model->situation(0).myself().viewQuality, VIEW_LOW);
  EXPECT_EQ(model->situation(-1).myself().viewWidth, VIEW_NORMAL);
  EXPECT_EQ(model->situation(0).playerWithId(TEAMMATE_1).viewWidth, VIEW_NORMAL);
  EXPECT_EQ(model->situation(0).players.size(), 22u);
}

TEST_F(WorldModelTest, QueueKeepsEveryCommandButSynchSeeAndTheEmptyOne) {
  initModel();
  std::vector<Action> const sent = {Action(DASH, 0, 50.0), Action(SYNCH_SEE, 0), Action(SAY, 0, "hi"),
                                    Action(UNDEF_ACTION, 0), Action(TURN, 0, 30.0), Action(DONE, 0)};
  // Dropping the two kinds must not disturb the rest: the expected list also fixes the order,
  // which stays the order of sending.
  for (Action const& a : sent) model->registerSentAction(a);
  std::vector<ACTION_ID> kinds;
  for (Action const& a : model->sentActions) kinds.push_back(a.type);
  EXPECT_EQ(kinds, (std::vector<ACTION_ID>{DASH, SAY, TURN, DONE}));
}

TEST_F(WorldModelTest, SenseBodyReplaysOnlyConfirmedCommands) {
  initModel();
  // This is a copy, so turning it leaves the history alone. It yields the expected direction from
  // the player's own turn method, which spares the test a second version of the turning rule.
  Player turned = model->situation(0).myself();
  turned.turn(90.0);
  double const start = model->situation(0).myself().faceDir;
  // The start situations hold counters of 0, so a count of 1 confirms one command and 0 means that
  // the server did not carry it out. A dash leaves the face direction alone either way, so for the
  // dash cases it is the message about the lost action that tells them apart.
  struct Case {
    char const* name;
    Action action;
    int count;   // the sense_body's turn and dash counters
    double faceDir;
    bool lostLine;
  };
  std::vector<Case> const cases = {
      {"confirmed turn", Action(TURN, 0, 90.0), 1, turned.faceDir, false},
      {"turn whose counter did not grow", Action(TURN, 0, 90.0), 0, start, true},
      {"confirmed dash", Action(DASH, 0, 100.0), 1, start, false},
      {"dash whose counter did not grow", Action(DASH, 0, 100.0), 0, start, true},
      // Never replayed: an old cycle would be reported by the replay.
      {"say", Action(SAY, 999, "hi"), 1, start, false},
      {"clang", Action(CLANG, 999, 7, 8), 1, start, false},
      {"done", Action(DONE, 999), 1, start, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    model = std::make_unique<WorldModel>();
    initModel();
    model->registerSentAction(c.action);
    bodyInfoStruct info = restingBody();
    info.turnCount = c.count;
    info.dashCount = c.count;
    std::string const err = stderrOf([&] { model->integrateBodyInfo(info, 0, UniTime(3, 0)); });
    // The queue is used up by the sense_body in every case, confirmed or not. A command left
    // behind would be judged again against the counters of the next one.
    EXPECT_TRUE(model->sentActions.empty());
    EXPECT_NEAR(model->situation(0).myself().faceDir, c.faceDir, kEps);
    EXPECT_EQ(contains(err, "Action was lost"), c.lostLine) << err;
    if (!c.lostLine) { EXPECT_EQ(err, ""); }
  }
}

// ---------------------------------------------------------------- sense_body integration

TEST_F(WorldModelTest, SenseBodyStartsFromTheMoveTargetOnlyWhenTheMoveWasConfirmed) {
  Vector const standing(-49.97, -0.26);
  // The sensed speed is what remains after the cycle's decay, so the distance covered is the speed
  // divided by 0.4. A speed of 0.5 means 1.25 of travel: a confirmed move to x = -45 ends at
  // -46.25, while a refused one ends at -49.97 - 1.25 = -51.22.
  struct Case {
    char const* name;
    PLAY_MODE mode;
    int moveCycle;
    int moveCount;   // the sense_body's move counter; the model's is 0
    double speed;
    Vector expected;
  };
  // Own side right: the player faces 180, so a reported speed points to -x.
  std::vector<Case> const cases = {
      {"confirmed", BEFORE_KICK_OFF, 0, 1, 0.0, Vector(-45.0, -5.0)},
      {"confirmed, then moving", BEFORE_KICK_OFF, 0, 1, 0.5, Vector(-45.0 - 0.5 / 0.4, -5.0)},
      // The server refuses moves in play: the counter stays and the player stands where it was.
      {"refused in play", PLAY_ON, 0, 0, 0.0, standing},
      {"refused, but moving", PLAY_ON, 0, 0, 0.5, Vector(standing.x - 0.5 / 0.4, standing.y)},
      // A move of an older cycle is not replayed; when the counter grew, it was carried out.
      {"of an older cycle, not counted", PLAY_ON, -1, 0, 0.0, standing},
      {"of an older cycle, counted", PLAY_ON, -1, 1, 0.0, Vector(-45.0, -5.0)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    model = std::make_unique<WorldModel>();
    initModel();
    newest().playMode = c.mode;
    newest().setPlayer(player(kMe, standing, Vector(0.0, 0.0), 180.0));
    model->registerSentAction(Action(MOVE, c.moveCycle, -45.0, -5.0));
    bodyInfoStruct info = restingBody();
    info.moveCount = c.moveCount;
    info.speedAmount = c.speed;
    std::string const errors = stderrOf([&] { model->integrateBodyInfo(info, 0, UniTime(3, 0)); });
    // Silence is required only for a move of the current cycle that was counted. The other rows
    // are judged by position alone, whatever they write.
    if (c.moveCycle == 0 && c.moveCount == 1) {
      EXPECT_EQ(errors, "");
    }
    Player const& me = model->situation(0).myself();
    EXPECT_NEAR(me.pos.x, c.expected.x, 1e-4);
    EXPECT_NEAR(me.pos.y, c.expected.y, 1e-4);
  }
}

// A player behind the server's messages integrates a sense_body that was sent
// before its move arrived: the move is lost for that sense_body, and the move
// counter of a later one tells that the server carried out the last move sent.
TEST_F(WorldModelTest, AMoveCountedOnlyByALaterSenseBodyPlacesThePlayer) {
  Vector const standing(-3.0, -37.0);
  // The first sense_body empties the queue, so the model has to remember the last move target
  // beyond it. With counters 0, 0, 1 the player stays standing twice and is placed at the target
  // by the growth from 0 to 1 in the third. With two moves sent, a growth of 1 still selects the
  // second target.
  struct Case {
    char const* name;
    std::vector<Vector> moves;   // sent before the first sense_body, in this order
    std::vector<int> counters;   // move counters of the sense_bodies that follow
    Vector expected;
  };
  std::vector<Case> const cases = {
      {"counted one sense_body late", {Vector(-45.0, -5.0)}, {0, 1}, Vector(-45.0, -5.0)},
      {"counted two sense_bodies late", {Vector(-45.0, -5.0)}, {0, 0, 1}, Vector(-45.0, -5.0)},
      {"never counted", {Vector(-45.0, -5.0)}, {0, 0, 0}, standing},
      {"the last of two moves", {Vector(-45.0, -5.0), Vector(-20.0, 10.0)}, {0, 1}, Vector(-20.0, 10.0)},
      // Counted once: a later sense_body with the same counter changes nothing.
      {"counted, then standing", {Vector(-45.0, -5.0)}, {1, 1}, Vector(-45.0, -5.0)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    model = std::make_unique<WorldModel>();
    initModel();
    newest().setPlayer(player(kMe, standing, Vector(0.0, 0.0), 180.0));
    for (Vector const& target : c.moves) model->registerSentAction(Action(MOVE, 0, target.x, target.y));
    testing::internal::CaptureStderr();
    for (int counter : c.counters) {
      bodyInfoStruct info = restingBody();
      info.moveCount = counter;
      // Each sense_body carries cycle 0, the cycle of the moves, so the cases differ only in their
      // counters and targets.
      model->integrateBodyInfo(info, 0, UniTime(3, 0));
    }
    testing::internal::GetCapturedStderr();
    Player const& me = model->situation(0).myself();
    EXPECT_NEAR(me.pos.x, c.expected.x, 1e-4);
    EXPECT_NEAR(me.pos.y, c.expected.y, 1e-4);
  }
}

TEST_F(WorldModelTest, SenseBodyStampsTheNewSituation) {
  initModel();
  Situation& last = newest();
  // The flags are set on the old newest entry on purpose. The new situation grows out of it and
  // must not inherit them, and seeDone has to fall back to false or the see of the new cycle would
  // be skipped.
  last.ballPosUpdated = true;
  last.seeIntegrated = true;
  model->seeDone = true;
  bodyInfoStruct info = restingBody();
  info.dashCount = 4;
  info.viewWidth = VIEW_NARROW;
  model->integrateBodyInfo(info, 0, UniTime(12, 34));
  Situation const& s = model->situation(0);
  EXPECT_EQ(s.time, 0);
  EXPECT_EQ(s.simStep, 0);
  EXPECT_EQ(s.creationTime, UniTime(12, 34));
  EXPECT_EQ(s.bodyInfo.dashCount, 4);
  EXPECT_EQ(s.myself().viewWidth, VIEW_NARROW);
  EXPECT_FALSE(s.ballPosUpdated || s.ballVelUpdated || s.seeIntegrated || s.ballCollision);
  EXPECT_FALSE(model->seeDone);
  EXPECT_EQ(model->situation(-1).simStep, -1);
}

TEST_F(WorldModelTest, BallCollision) {
  // The own player stands still at the origin; the ball rolls 0.5 per cycle along
  // `dir` and is `dist` away after the cycle's motion.
  double const touching = 0.3 + 0.085;
  // The collision value is a set of bits, and only the bit of value 1 concerns the ball, so 3 sets
  // the flag while 2 and 4 do not. The member flag is the expected ballCollision, and reported
  // says that the ball ends too far away to have been touched.
  struct Case {
    char const* name;
    int collision;
    double dist;
    double dir;
    bool flag;
    bool reported;
  };
  std::vector<Case> const cases = {
      {"overlapping", 1, 0.1, 0.0, true, false},
      {"overlapping, diagonal", 1, 0.1, 135.0, true, false},
      {"overlapping, on top", 1, 0.0, 0.0, true, false},
      {"overlapping, ball and player bits", 3, 0.1, 60.0, true, false},
      {"near", 1, 1.0, 30.0, true, false},
      {"far", 1, 20.0, 0.0, true, true},
      {"player bit only", 2, 0.1, 0.0, false, false},
      {"post bit only", 4, 0.1, 0.0, false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    model = std::make_unique<WorldModel>();
    initModel();
    Situation& last = newest();
    last.playMode = PLAY_ON;
    last.setPlayer(player(kMe, Vector(0.0, 0.0)));
    Vector const rolling = polar(0.5, c.dir);
    // The ball is set back by one cycle of motion, so that it arrives at dist during the
    // integration. In the near case it starts at 0.5, rolls 0.5 and ends at 1.0.
    last.setBall(ball(polar(c.dist, c.dir) - rolling, rolling));

    bodyInfoStruct info = restingBody();
    info.collision = c.collision;
    std::string const err = stderrOf([&] { model->integrateBodyInfo(info, 1, UniTime(3, 0)); });
    EXPECT_EQ(err, c.reported ? errorLine("integrateBodyInfo", "inconsistent collision info") : "");

    Situation const& s = model->situation(0);
    EXPECT_EQ(s.ballCollision, c.flag);
    Vector const me = s.myself().pos;
    Vector const b = s.ball.pos;
    Vector const movedVel = rolling * 0.94;
    // A contradictory report still leaves the flag set, but it must move nothing: both bodies are
    // where the plain motion puts them, and the ball's velocity is only decayed, from 0.5 to 0.47.
    if (!c.flag || c.reported) {
      // The cycle's motion only.
      EXPECT_NEAR(b.x, polar(c.dist, c.dir).x, 1e-4);
      EXPECT_NEAR(b.y, polar(c.dist, c.dir).y, 1e-4);
      EXPECT_NEAR(s.ball.vel.x, movedVel.x, 1e-4);
      EXPECT_NEAR(s.ball.vel.y, movedVel.y, 1e-4);
      EXPECT_NEAR(me.x, 0.0, 1e-9);
      EXPECT_NEAR(me.y, 0.0, 1e-9);
      continue;
    }
    EXPECT_NEAR(me.distanceTo(b), touching, 1e-4);
    // The collision factor applies after the decay: a speed of 0.5 becomes 0.47 and then 0.047 in
    // the opposite direction.
    EXPECT_NEAR(s.ball.vel.x, -0.1 * movedVel.x, 1e-4);
    EXPECT_NEAR(s.ball.vel.y, -0.1 * movedVel.y, 1e-4);
    // Overlapping bodies are pushed apart equally. With dist 0.1 along direction 0 the midpoint is
    // 0.05 and each centre ends 0.385 / 2 = 0.1925 from it, so the player is at -0.1425 and the
    // ball at 0.2425.
    if (c.dist < touching) {
      // Symmetric about the old midpoint, along the old line.
      Vector const mid = polar(c.dist / 2.0, c.dir);
      EXPECT_NEAR((me.x + b.x) / 2.0, mid.x, 1e-4);
      EXPECT_NEAR((me.y + b.y) / 2.0, mid.y, 1e-4);
      EXPECT_NEAR(directionGap((b - me).angle(), c.dir), 0.0, 1e-2);
    } else {
      // The ball is put against the player, who keeps his place.
      EXPECT_NEAR(me.x, 0.0, 1e-9);
      EXPECT_NEAR(me.y, 0.0, 1e-9);
      EXPECT_NEAR(directionGap(b.angle(), c.dir), 0.0, 1e-2);
    }
    // The relative ball follows the moved ball.
    EXPECT_NEAR(s.relBall.pos.length(), s.ball.pos.length(), 0.4);
  }
}

TEST_F(WorldModelTest, HistoryKeepsItsSizeAfterEverySenseBody) {
  for (int size : {20, 2, 1}) {
    SCOPED_TRACE(size);
    conf->worldModelHistory = size;
    model = std::make_unique<WorldModel>();
    initModel();
    for (int cycle = 0; cycle < 25; ++cycle) {
      model->integrateBodyInfo(restingBody(), cycle, UniTime(cycle, 0));
      ASSERT_EQ(model->history.size(), static_cast<std::size_t>(size));
      EXPECT_EQ(model->situation(0).time, cycle);
    }
    // The first sense_body gets step 0, so the 25th gets step 24 and the oldest entry kept has
    // step 24 - (size - 1). That is 5 for a history of 20 and 24 for a history of 1, where every
    // sense_body replaces the only entry.
    EXPECT_EQ(model->history.front().simStep, 25 - size);
  }
}

// ---------------------------------------------------------------- see integration

TEST_F(WorldModelTest, OneSeePerSenseBody) {
  // The first see is always merged and returns 1; result is what the second one returns, with no
  // sense_body between them. Only learning lets a second see through, and then only when it names
  // a new cycle.
  struct Case {
    bool learning;
    int secondTime;
    int result;
  };
  std::vector<Case> const cases = {
      {false, 1, 0},   // the same cycle again
      {false, 2, 0},   // a new cycle, but no sense_body in between
      {true, 1, 0},    // learning: the same cycle stays skipped
      {true, 2, 1},    // learning: a see of a new cycle is merged
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.learning) + " " + std::to_string(c.secondTime));
    conf->learning = c.learning;
    model = std::make_unique<WorldModel>();
    initModel();
    newest().playMode = PLAY_ON;
    testing::internal::CaptureStderr();
    model->integrateBodyInfo(restingBody(), 1, UniTime(1, 0));
    EXPECT_EQ(model->integrateSeeInfo({}, {}, {}, sensedBallStruct(), 1, UniTime(1, 500)), 1);
    EXPECT_TRUE(model->seeDone);
    // The update time and change counter of all entries are noted after the first see, so that a
    // skipped see can be shown to have touched no entry, not just the newest.
    std::vector<UniTime> before;
    std::vector<int> counters;
    for (Situation const& s : model->history) {
      before.push_back(s.updateTime);
      counters.push_back(s.changeCounter);
    }
    int const second = model->integrateSeeInfo({}, {}, {}, sensedBallStruct(), c.secondTime, UniTime(1, 900));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(second, c.result);
    EXPECT_TRUE(model->seeDone);
    if (c.result == 0) {
      std::size_t i = 0;
      for (Situation const& s : model->history) {
        EXPECT_EQ(s.updateTime, before[i]);
        EXPECT_EQ(s.changeCounter, counters[i]);
        ++i;
      }
    }
    EXPECT_EQ(model->history.size(), 20u);
  }
}

TEST_F(WorldModelTest, SeeOverwritesTheEntryOfItsCycle) {
  initModel();
  newest().playMode = PLAY_ON;
  testing::internal::CaptureStderr();
  for (int cycle = 1; cycle <= 3; ++cycle) model->integrateBodyInfo(restingBody(), cycle, UniTime(cycle, 0));
  // A valid nearest-player cache in the source of the copy.
  newest().estimateStepsToBall();
  ASSERT_TRUE(newest().cacheValid);
  // The address is kept because the see has to write into the existing entry. Pushing a new one
  // would shift the history and use up a step that belongs to the next sense_body.
  Situation const* const entry = &model->history.back();
  int const oldCounter = entry->changeCounter;
  EXPECT_EQ(model->integrateSeeInfo({}, {}, {}, sensedBallStruct(), 3, UniTime(3, 700)), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(&model->history.back(), entry);
  EXPECT_EQ(entry->updateTime, UniTime(3, 700));
  EXPECT_EQ(entry->creationTime, UniTime(3, 700));
  EXPECT_GT(entry->changeCounter, oldCounter);
  EXPECT_TRUE(entry->seeIntegrated);
  EXPECT_EQ(entry->time, 3);
  // Only a see sets the update time, so the entry before, which got a sense_body but no see, still
  // has the default value.
  EXPECT_EQ(model->situation(-1).updateTime, UniTime());
  // The cache of the overwritten entry refers to its own players.
  Player const& nearest = entry->nearestPlayer(BOTH_TEAMS);
  // Addresses are compared, not ids: a cache taken over unchanged from another situation could
  // name the right player and still point into that situation's list. The undefined player is
  // accepted as the answer when no nearest one is known.
  bool const inOwnList = std::any_of(entry->players.begin(), entry->players.end(),
                                     [&](Player const& p) { return &p == &nearest; });
  EXPECT_TRUE(inOwnList || nearest.id == UNDEF_PLAYER);
}

// A see that names another cycle than the newest situation's (a low-quality see
// keeps the last cycle read) goes into the newest entry, the one it was merged
// into; no older entry is replaced and every entry keeps its cycle.
TEST_F(WorldModelTest, SeeOfAnotherCycleChangesOnlyTheNewestEntry) {
  // After three sense_bodies the newest cycle is 3. Cycles 2 and 1 match older entries, which a
  // search by cycle would wrongly pick, and 77 matches none. All three sees are merged all the
  // same.
  for (int seeCycle : {2, 1, 77}) {
    SCOPED_TRACE(seeCycle);
    model = std::make_unique<WorldModel>();
    initModel();
    newest().playMode = PLAY_ON;
    testing::internal::CaptureStderr();
    for (int cycle = 1; cycle <= 3; ++cycle) model->integrateBodyInfo(restingBody(), cycle, UniTime(cycle, 0));
    std::vector<int> counters;
    std::vector<int> times;
    for (Situation const& s : model->history) {
      counters.push_back(s.changeCounter);
      times.push_back(s.time);
    }
    int const newestStep = newest().simStep;
    EXPECT_EQ(model->integrateSeeInfo({}, {}, {}, sensedBallStruct(), seeCycle, UniTime(9, 0)), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(model->seeDone);
    std::size_t i = 0;
    for (Situation const& s : model->history) {
      // This holds for the newest entry as well: it keeps cycle 3 from its sense_body, even though
      // the see that was merged into it named another.
      EXPECT_EQ(s.time, times[i]) << "entry " << i;
      if (&s != &model->history.back()) {
        EXPECT_EQ(s.changeCounter, counters[i]) << "entry " << i;
        EXPECT_EQ(s.updateTime, UniTime()) << "entry " << i;
      }
      ++i;
    }
    EXPECT_EQ(newest().simStep, newestStep);
    EXPECT_EQ(newest().updateTime, UniTime(9, 0));
    EXPECT_EQ(model->history.size(), 20u);
  }
}

}  // namespace
