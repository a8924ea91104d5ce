// The intercept analyzer's passes: the announced-ball correction, the team searches,
// the next pass position and the executor's rule, with the real plans.
#include "analyzer/AnalyzerManager.h"
#include "analyzer/GoalieInterceptionSearch.h"
#include "analyzer/InterceptBallPath.h"
#include "analyzer/InterceptionSearch.h"
#include "formation/VectorTarget.h"
#include "tests/analyzer/InterceptTestSupport.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Fixture that pairs the analyzer with expected values worked out beside it. The analyzer writes
// its counts and points into the shared pool and reads the announced ball from worldModel, so a
// test sets up worldModel first, runs a pass and then reads the pool. The helpers here rebuild
// single steps of the analyzer, so a change of its trial rule or search limits has to be repeated
// in them.
class InterceptAnalyzerTest : public InterceptTest {
protected:
  // Lets rows state a velocity as speed and direction in degrees; 345 is then the same as 15
  // degrees to the other side.
  static Vector polar(double length, double direction) {
    return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
  }
  // Takes the raw bytes, padding included, so two images can be compared for any write in between.
  // Padding has no defined content by itself, which is why the caller places its pool in zeroed
  // storage.
  static std::vector<unsigned char> imageOf(AnalyzerPool const& pool) {
    std::vector<unsigned char> image(sizeof(AnalyzerPool));
    std::memcpy(image.data(), static_cast<void const*>(&pool), sizeof(AnalyzerPool));
    return image;
  }
  // What calculateMinIntercept should answer, from its three trials written out here.
  static int trialSteps(Situation const& s, Player const& p, int k, double margin) {
    // 0 means no move yet, so the reversal test below cannot stop the first trial.
    int lastMove = 0;
    // This stays the answer when k starts at 50 or more, because the loop body is then skipped:
    // the ball counts as not reached.
    int n = 1000;
    for (int trial = 0; trial < 3 && k < 50; ++trial) {
      // Built anew for each trial, since goToTarget moves the player in the scene it plans on. The
      // scene holds this one player, so nobody else can influence the plan.
      Situation scene(0, s.time, s.playMode);
      scene.setPlayer(p);
      n = static_cast<int>(Skill::goToTarget(scene, p.id, ballAfter(s.ball, k), margin, staminaReserve(),
                                             Skill::NORMAL, Skill::UNDEF_TURN_BEHAVIOR, 100.0, 50, UNDEF_DOUBLE,
                                             UNDEF_DOUBLE, false)
                               .size());
      int const e = n - k;
      // Moves k towards the step where plan length and ball time meet, by 2 when they are more
      // than 2 apart and otherwise by 1. With k = 5 and a plan of 9 commands e is 4 and k becomes
      // 7. An exact fit (e = 0) also moves down by 1, to try whether an earlier step works.
      int const move = e > 2 ? 2 : (e > 0 ? 1 : (e >= -2 ? -1 : -2));
      // Two single moves in opposite directions would swing between the same two steps, so the
      // trials end with the last plan length. Example: k = 5 needs 6 commands, so k becomes 6;
      // there the plan is 6 again, the move would be -1, and the answer is 6.
      if ((move == 1 && lastMove == -1) || (move == -1 && lastMove == 1)) break;
      k += move;
      lastMove = move;
    }
    return n < 0 ? 0 : n;
  }
  // Runs the analyzer's own search on `s` as the deliberator would.
  InterceptResult ownSearch(Situation const& s, int fastestOpponentSteps = 1000) {
    // The 4 and 25 are the window and plan-search limit that the manager test expects of the
    // analyzer. If those change, these have to follow, or the comparisons with the pool fail.
    return InterceptionSearch(s, formation, fastestOpponentSteps, 4, 25).run();
  }
};

TEST_F(InterceptAnalyzerTest, ManagerCreatesItForTheInterceptId) {
  AnalyzerManager manager(pool, formation, worldModel);
  manager.createAnalyzer(AnalyzerId::INTERCEPT);
  // ASSERT rather than EXPECT, because the next line dereferences the pointer.
  ASSERT_NE(manager.theInterceptAnalyzer, nullptr);
  InterceptAnalyzer const& analyzer = *manager.theInterceptAnalyzer;
  EXPECT_EQ(analyzer.id, AnalyzerId::INTERCEPT);
  EXPECT_EQ(analyzer.interceptWindow, 4);
  EXPECT_EQ(analyzer.planSearchLimit, 25);
  EXPECT_EQ(analyzer.deliberatorChangeCount, -1);
  // 1000 is the count for "does not get the ball", so before the first pass neither side is taken
  // to reach it.
  EXPECT_EQ(analyzer.myInterceptSteps, 1000);
  EXPECT_EQ(analyzer.fastestOpponentSteps, 1000);
}

TEST_F(InterceptAnalyzerTest, WorldModelStartsWithoutAnnouncedPass) {
  WorldModel const model;
  EXPECT_EQ(model.passBallSender, UNDEF_PLAYER);
  EXPECT_FALSE(model.passedBall.pos.isDefined());
  EXPECT_FALSE(model.passedBall.vel.isDefined());
  // A time of -1 lies before cycle 0, so a fresh model has no announced ball that could pass for a
  // current one.
  EXPECT_EQ(model.passedBall.posConf.time, -1);
  EXPECT_EQ(model.passedBall.velConf.time, -1);
}

TEST_F(InterceptAnalyzerTest, TeammateStepsTable) {
  Ball const ball = makeBall(Vector(0.0, 0.0), Vector(0.0, 0.0));
  Ball const rolling = makeBall(Vector(0.0, 0.0), Vector(1.5, 0.0));
  // Half a metre from the ball is inside the kickable area, so this mate needs 0 steps although
  // the ball is rolling.
  Player standing = makePlayer(MATE, Vector(-0.5, 0.0), 0.0);
  Player tackled = standing;
  // Same place as the standing mate, but the tackle takes away the answer 0, and the count has to
  // come from the plans.
  tackled.tackleTimer = 1;
  // As near to the ball as the standing mate, yet its row expects 999: a team mate without a known
  // number does not enter the count.
  Player unknownNumber = makePlayer(UNKNOWN_TEAMMATE, Vector(0.5, 0.0), 180.0);
  // The own player reaches both balls, after the mates.
  Player const farMe = makePlayer(FORWARD, Vector(14.0, 6.0), 270.0);

  struct Row {
    std::string name;
    Ball ball;
    std::vector<Player> mates;   // besides the own player far away
    int expectedMate;            // -1: worked out with the trial plans
  };
  std::vector<Row> const rows = {
      {"only the own player", ball, {}, 999},
      {"unknown number", ball, {unknownNumber}, 999},
      {"standing mate at the ball", rolling, {standing}, 0},
      {"tackled mate: the plans decide", rolling, {tackled}, -1},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Situation s = situationWith(farMe, row.ball);
    for (Player const& p : row.mates) s.setPlayer(p);
    std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
    analyzer->deliberatorAnalyze(s);
    int mate = row.expectedMate;
    if (mate < 0) {
      // The estimate is made on a copy, so the situation given to trialSteps is still the one the
      // analyzer saw.
      Situation estimate = s;
      estimate.estimateStepsToBall();
      // With two own players in the scene the mate is either the nearest or the second one. Its
      // own estimate has to be picked as the start value, because three trials may end differently
      // from another start.
      bool const first = estimate.nearestPlayer(OWN_TEAM).id == MATE;
      int const start = estimate.steps[first ? Situation::NEAREST_TEAMMATE : Situation::SECOND_TEAMMATE];
      mate = trialSteps(s, row.mates.front(), start, kickableArea());
      // Makes sure the row really tests the plans: a 0 here would look just like the standing
      // mate's row.
      EXPECT_GT(mate, 0);
    }
    int const own = pool.MyInterceptSteps;
    EXPECT_EQ(analyzer->myInterceptSteps, own);
    EXPECT_LT(own, 50);
    // The own player is one of the two entries and the pair is sorted, so an own count of 12 with
    // no usable mate gives 12 and 999.
    EXPECT_EQ(pool.TeammateInterceptSteps[0], std::min(own, mate));
    EXPECT_EQ(pool.TeammateInterceptSteps[1], std::max(own, mate));
  }
}

// Our set play's taker may not play the ball again before another player has:
// it is out of the race, for itself and for its team mates.
TEST_F(InterceptAnalyzerTest, OurSetPlayTakerIsLeftOutOfTheRace) {
  Ball const rolling = makeBall(Vector(0.0, 0.0), Vector(1.5, 0.0));
  Player const mate = makePlayer(MATE, Vector(-0.5, 0.0), 0.0);
  // Both own players are 0.5 m from the ball, within kicking reach, so a large count in a row can
  // only come from the taker rule.
  Player const me = makePlayer(FORWARD, Vector(0.4, 0.3), 0.0);
  struct Row {
    char const* name;
    PLAYER_ID taker;
    bool meLeftOut;
    bool mateLeftOut;
  };
  Row const rows[] = {
      {"nobody waits", UNDEF_PLAYER, false, false},
      {"I took the set play", FORWARD, true, false},
      {"the team mate took it", MATE, false, true},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Situation s = situationWith(me, rolling);
    s.setPlayer(mate);
    s.setPlayTakerId = row.taker;
    std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
    analyzer->deliberatorAnalyze(s);
    int const own = pool.MyInterceptSteps;
    if (row.meLeftOut) {
      // The own count ends above 1000 and therefore sorts behind a mate's 999 or 1000; a mate at
      // the ball still comes first in the pair.
      EXPECT_GT(own, 1000);
      EXPECT_TRUE(pool.InterceptImpossible);
      EXPECT_FALSE(pool.InterceptPossible);
    } else {
      EXPECT_LT(own, 50);
    }
    // A mate that took the set play counts 1000, whereas 999 is what remains when no usable mate
    // is known at all.
    int const mateSteps = row.mateLeftOut ? 1000 : 0;
    EXPECT_EQ(pool.TeammateInterceptSteps[0], std::min(own, mateSteps));
    EXPECT_EQ(pool.TeammateInterceptSteps[1], std::max(own, mateSteps));
  }
}

TEST_F(InterceptAnalyzerTest, GoalieTeammateCountsWithTheCatchArea) {
  Ball const ball = makeBall(Vector(-40.0, 0.0), Vector(1.0, 0.0));
  // The keeper is 1.1 m from the ball: just outside the kickable area of 1.085 m, but inside the
  // 1.2 m used for the catch. The tackle timer set below rules out the answer 0, so the margin
  // acts through the plans.
  Player keeper = makePlayer(GOALIE, Vector(-38.9, 0.0), 180.0);
  keeper.goalie = true;
  keeper.tackleTimer = 1;
  Situation s = situationWith(makePlayer(FORWARD, Vector(10.0, 20.0), 0.0), ball);
  s.setPlayer(keeper);
  std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
  Situation estimate = s;
  estimate.estimateStepsToBall();
  // The start value used below is the nearest team mate's estimate, which is the keeper's only if
  // this holds.
  ASSERT_EQ(estimate.nearestPlayer(OWN_TEAM).id, GOALIE);
  int const expected = trialSteps(s, keeper, estimate.steps[Situation::NEAREST_TEAMMATE], 1.2);
  EXPECT_EQ(analyzer->calculateMinIntercept(s, keeper, estimate.steps[Situation::NEAREST_TEAMMATE], 1.2,
                                            staminaReserve()),
            expected);
  // Called by itself, without the own search before it, so the own player enters with the count
  // the analyzer already holds.
  analyzer->calculateTeammatesIntercept(s);
  EXPECT_EQ(pool.TeammateInterceptSteps[0], std::min(expected, analyzer->myInterceptSteps));
}

TEST_F(InterceptAnalyzerTest, OpponentStepsAndTheFastestOpponent) {
  // A resting ball between two opponents facing it: both need the same plan.
  Ball const ball = makeBall(Vector(0.0, 0.0), Vector(0.0, 0.0));
  Situation s = situationWith(makePlayer(FORWARD, Vector(-30.0, 30.0), 0.0), ball);
  s.setPlayer(makePlayer(OPP, Vector(-6.5, 0.0), 0.0));
  s.setPlayer(makePlayer(OPP2, Vector(6.5, 0.0), 180.0));
  int const plan = planLength(s, OPP, ball.pos, kickableArea(), staminaReserve());
  // Fixes the plan at 6, so the literal counts below are tied to the real plans. If the player
  // model changes, this stops the test before the analyzer is blamed.
  ASSERT_EQ(plan, 6);
  ASSERT_EQ(planLength(s, OPP2, ball.pos, kickableArea(), staminaReserve()), 6);
  std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
  // The opponents have to be counted before the own search runs. Against a resting ball the far
  // own player loses to an opponent with 6 steps, which gives case 3; with the count still at 1000
  // it would be case 0.
  analyzer->deliberatorAnalyze(s);
  EXPECT_EQ(pool.OpponentInterceptSteps[0], 6);
  EXPECT_EQ(pool.OpponentInterceptSteps[1], 6);
  EXPECT_EQ(analyzer->fastestOpponentSteps, 6);
  // The own search of the same pass ran against that opponent.
  EXPECT_EQ(pool.MyInterceptType, 3);
}

TEST_F(InterceptAnalyzerTest, NoOpponentKnownCountsAsNeverWithoutErrorLines) {
  Situation const s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0),
                                    makeBall(Vector(10.0, 5.0), Vector(1.0, 0.0)));
  std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
  // Stands for a count left over from an earlier pass. It has to be overwritten with 1000, or the
  // own search would keep racing an opponent that is no longer known.
  analyzer->fastestOpponentSteps = 3;
  // Looking up opponents in a situation without any must not print, so the whole pass runs with
  // stderr captured.
  testing::internal::CaptureStderr();
  analyzer->deliberatorAnalyze(s);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(pool.OpponentInterceptSteps[0], 1000);
  EXPECT_EQ(pool.OpponentInterceptSteps[1], 1000);
  EXPECT_EQ(analyzer->fastestOpponentSteps, 1000);
  // The undefined player is answered with 1000 whatever the start value, here 5, since there is
  // nobody to plan for.
  EXPECT_EQ(analyzer->calculateMinIntercept(s, Situation::theUndefPlayer, 5, 1.0, 0.0), 1000);
}

TEST_F(InterceptAnalyzerTest, NextPassPositionTable) {
  Ball const ball = makeBall(Vector(10.0, -5.0), Vector(0.0, 1.5));
  Situation const s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0), ball);
  struct Row {
    int my;
    int mate;
    int opponent;
    int q;   // -1: the ball's position
  };
  // The smallest of the three counts decides: 0 or 1 gives the ball's present position, 2 and more
  // the ball's place after that many cycles. In row 9, 5, 6 the mate's 5 is used. The last two
  // rows have minima of 150 and 999, and both end at step 99, the last row of the ball table.
  Row const rows[] = {
      {1, 8, 9, -1}, {7, 0, 9, -1},  {9, 8, 1, -1},       {5, 8, 9, 5},         {9, 5, 6, 5},
      {9, 8, 2, 2},  {150, 999, 1000, 99}, {10000, 999, 1000, 99},
  };
  std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
  for (Row const& row : rows) {
    SCOPED_TRACE(std::to_string(row.my) + " " + std::to_string(row.mate) + " " + std::to_string(row.opponent));
    // The counts are put straight into the pool, so the rows can hold combinations that no single
    // scene would give. Only the first entry of each team is set, the faster of its two.
    pool.MyInterceptSteps = row.my;
    pool.TeammateInterceptSteps[0] = row.mate;
    pool.OpponentInterceptSteps[0] = row.opponent;
    analyzer->calculateNextPassPosition(s);
    Vector const expected = row.q < 0 ? ball.pos : ballAfter(ball, row.q);
    EXPECT_NEAR(pool.NextPassPosition.x, expected.x, 1e-9);
    EXPECT_NEAR(pool.NextPassPosition.y, expected.y, 1e-9);
  }
}

// The seen ball is kept when the announced velocity agrees with it (at most 20
// degrees apart, at most 1.2 times as fast); otherwise the announced ball is used.
TEST_F(InterceptAnalyzerTest, AnnouncedBallTable) {
  // A speed of 1.5 makes the ratios easy to check: 1.65 is 1.1 times, 1.95 is 1.3 times as fast.
  Vector const seenVel(1.5, 0.0);
  Ball const seen = makeBall(Vector(0.0, 10.0), seenVel);
  struct Row {
    std::string name;
    Vector announcedVel;
    int announcedTime;
    int seenVelTime;
    bool announcedUsed;
  };
  std::vector<Row> const rows = {
      {"15 degrees off, 1.1 times as fast", polar(1.65, 15.0), TIME, TIME, false},
      {"15 degrees the other way, 1.1 times slower", polar(1.5 / 1.1, 345.0), TIME, TIME, false},
      {"25 degrees off", polar(1.5, 25.0), TIME, TIME, true},
      {"1.3 times as fast", polar(1.95, 0.0), TIME, TIME, true},
      {"velocity not seen this cycle", polar(1.5, 0.0), TIME, TIME - 1, true},
      {"announced for a later cycle", polar(1.5, 90.0), TIME + 1, TIME - 3, true},
      {"announced before this cycle", polar(1.5, 90.0), TIME - 1, TIME - 3, false},
      {"announced at time 0", polar(1.5, 90.0), 0, TIME - 3, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    Ball seenBall = seen;
    // Only the age of the velocity is changed. In the row "velocity not seen this cycle" both
    // velocities are equal, yet the announced ball is taken, because there is no fresh velocity to
    // compare it with.
    seenBall.velConf.time = row.seenVelTime;
    Situation s = situationWith(makePlayer(FORWARD, Vector(-5.0, 0.0), 0.0), seenBall);
    s.setPlayer(makePlayer(MATE, Vector(-2.0, 10.0), 0.0));
    // Half a metre from the seen ball, so the position also shows which of the two was used, even
    // where the velocities are equal.
    Ball const announced(Vector(0.5, 10.0), row.announcedVel, confidence(row.announcedTime, 0.0, 1.0),
                         confidence(row.announcedTime, 0.0, 1.0));
    worldModel.passedBall = announced;
    worldModel.passBallSender = MATE;
    std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
    Situation const corrected = analyzer->correctedSituation(s);
    Ball const& used = row.announcedUsed ? announced : seenBall;
    EXPECT_EQ(corrected.ball.pos, used.pos);
    EXPECT_EQ(corrected.ball.vel, used.vel);
    // The passer gets one tackle cycle along with the announced ball. Without it, a passer still
    // within reach would count as having the ball in 0 steps.
    EXPECT_EQ(corrected.playerWithId(MATE).tackleTimer, row.announcedUsed ? 1 : 0);
    // The passer is replaced under its own id, so the number of players stays at two.
    EXPECT_EQ(corrected.players.size(), 2u);

    // The own result follows the ball used.
    analyzer->deliberatorAnalyze(s);
    // The correction is done by hand on a copy of the situation, which the analyzer received
    // unchanged.
    Situation expected = s;
    if (row.announcedUsed) {
      expected.setBall(announced);
      // A copy of the player is edited, so it has to be put back with setPlayer to take effect.
      Player passer = expected.playerWithId(MATE);
      passer.tackleTimer = 1;
      expected.setPlayer(passer);
    }
    // The default of 1000 opponent steps fits, as the scene has no opponent.
    InterceptResult const r = ownSearch(expected);
    EXPECT_EQ(pool.MyInterceptPoint, r.point);
    EXPECT_EQ(pool.MyInterceptSteps, r.steps);
  }
}

// A sender the copy does not hold is left out: no phantom player, no error line,
// and the ball is still replaced.
TEST_F(InterceptAnalyzerTest, AnnouncedBallWithoutItsSenderInTheSituation) {
  // Three ways to have no such player in the scene: no sender at all, a known number that is not
  // present, and a team mate whose number is unknown.
  for (PLAYER_ID sender : {UNDEF_PLAYER, MATE2, UNKNOWN_TEAMMATE}) {
    SCOPED_TRACE(static_cast<int>(sender));
    Situation s = situationWith(makePlayer(FORWARD, Vector(-5.0, 0.0), 0.0),
                                makeBall(Vector(0.0, 10.0), Vector(1.5, 0.0)));
    s.setPlayer(makePlayer(MATE, Vector(-2.0, 10.0), 0.0));
    // An old velocity makes the announced ball win in each round, so the sender is the one thing
    // that varies.
    s.ball.velConf.time = TIME - 1;
    worldModel.passedBall = Ball(Vector(0.5, 10.0), Vector(0.0, 2.0), confidence(TIME, 0.0, 1.0),
                                 confidence(TIME, 0.0, 1.0));
    worldModel.passBallSender = sender;
    std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
    testing::internal::CaptureStderr();
    Situation const corrected = analyzer->correctedSituation(s);
    analyzer->deliberatorAnalyze(s);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(corrected.players.size(), 2u);
    EXPECT_EQ(corrected.ball.pos, Vector(0.5, 10.0));
    // The mate that is present did not announce the pass and must not get the passer's tackle
    // cycle.
    EXPECT_EQ(corrected.playerWithId(MATE).tackleTimer, 0);
  }
}

TEST_F(InterceptAnalyzerTest, GoalieSearchesTheSituationAsSeen) {
  // Switches the own player to the goalie before the analyzer is built, so the pass takes the
  // goalie's search.
  playAs(GOALIE);
  Player keeper = makePlayer(GOALIE, Vector(-48.0, 0.0), 0.0);
  keeper.goalie = true;
  Situation s = situationWith(keeper, makeBall(Vector(-30.0, 0.0), Vector(-1.5, 0.0)));
  s.ball.velConf.time = TIME - 1;
  // For a field player this announcement would replace the ball, since it is current and the seen
  // velocity is a cycle old. It lies 10 m beside the seen ball, so using it would shift the result
  // clearly.
  worldModel.passedBall = Ball(Vector(-30.0, 10.0), Vector(0.0, 2.0), confidence(TIME, 0.0, 1.0),
                               confidence(TIME, 0.0, 1.0));
  worldModel.passBallSender = UNDEF_PLAYER;
  std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
  analyzer->deliberatorAnalyze(s);
  // Runs on the situation without any correction, with no opponent (1000) and the analyzer's
  // window of 4.
  InterceptResult const r = GoalieInterceptionSearch(s, 1000, 4).run();
  EXPECT_EQ(pool.GoalieInterceptPoint, r.point);
  EXPECT_EQ(pool.GoalieInterceptSteps, r.steps);
  EXPECT_FALSE(pool.InterceptImpossible);
  // The team mates' count of the own player is the goalie's.
  EXPECT_EQ(pool.TeammateInterceptSteps[0], std::min(r.steps, 999));
}

// The executor redoes the own search only for a changed situation; the team
// searches and the next pass position stay as the deliberator left them.
TEST_F(InterceptAnalyzerTest, ExecutorPassRunsOnlyOnAChangedSituation) {
  Situation s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0), makeBall(Vector(8.0, 3.0), Vector(1.2, 0.4)));
  s.setPlayer(makePlayer(OPP, Vector(20.0, 0.0), 180.0));
  // A pool in zeroed storage, so that its padding compares as well.
  std::unique_ptr<unsigned char[]> storage(new unsigned char[sizeof(AnalyzerPool)]());
  // Hides the fixture's pool on purpose within this test; makeAnalyzer would bind to the fixture's
  // one, so the analyzer is built directly on this pool.
  AnalyzerPool& pool = *new (storage.get()) AnalyzerPool;
  std::unique_ptr<InterceptAnalyzer> analyzer(new InterceptAnalyzer(pool, formation, worldModel));
  analyzer->deliberatorAnalyze(s);
  // The stored counter is what the executor pass compares with, to tell whether the situation has
  // changed since.
  EXPECT_EQ(analyzer->deliberatorChangeCount, s.changeCounter);
  int const steps = pool.MyInterceptSteps;

  // A marker in the pool shows whether the executor wrote anything.
  pool.MyInterceptSteps = -77;
  std::vector<unsigned char> const before = imageOf(pool);
  analyzer->executorAnalyze(s);
  // The whole image is compared, so a write to any field of the pool shows, not just one to the
  // marked count.
  EXPECT_TRUE(imageOf(pool) == before);

  // The same ball is set again: this counts as a change although the values are equal. The search
  // therefore runs once more and puts the old step count in place of the marker.
  s.setBall(makeBall(Vector(8.0, 3.0), Vector(1.2, 0.4)));
  // Copied out before the second executor pass, so the checks below have something to compare
  // with.
  int const mates[2] = {pool.TeammateInterceptSteps[0], pool.TeammateInterceptSteps[1]};
  Vector const next = pool.NextPassPosition;
  analyzer->executorAnalyze(s);
  EXPECT_EQ(pool.MyInterceptSteps, steps);
  EXPECT_EQ(pool.TeammateInterceptSteps[0], mates[0]);
  EXPECT_EQ(pool.TeammateInterceptSteps[1], mates[1]);
  EXPECT_EQ(pool.NextPassPosition, next);
  // The analyzer refers to the pool and goes first. The pool was placed into raw storage, so its
  // destructor is called by hand before the storage is freed.
  analyzer.reset();
  pool.~AnalyzerPool();
}

// Attached to the executor pass only: the own search runs against no opponent.
TEST_F(InterceptAnalyzerTest, ExecutorOnlyAnalyzerSearchesWithoutOpponentCount) {
  Situation s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0), makeBall(Vector(8.0, 3.0), Vector(1.2, 0.4)));
  std::unique_ptr<InterceptAnalyzer> analyzer = makeAnalyzer();
  // No deliberator pass came before, so the change count is still at its start value and the
  // situation counts as changed. The opponent count is still 1000 as well.
  analyzer->executorAnalyze(s);
  InterceptResult const r = ownSearch(s, 1000);
  EXPECT_EQ(pool.MyInterceptSteps, r.steps);
  EXPECT_EQ(pool.MyInterceptPoint, r.point);
  EXPECT_EQ(pool.MyInterceptType, r.interceptCase);
  EXPECT_EQ(analyzer->myInterceptSteps, r.steps);
}

TEST_F(InterceptAnalyzerTest, PointTargetsReadTheResults) {
  Situation const s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0),
                                    makeBall(Vector(8.0, 3.0), Vector(1.2, 0.4)));
  // Three different points go directly into the pool and no analyzer runs, so a target that reads
  // the wrong field returns a visibly wrong point.
  pool.MyInterceptPoint = Vector(1.0, 2.0);
  pool.GoalieInterceptPoint = Vector(-3.0, 4.0);
  pool.NextPassPosition = Vector(5.0, -6.0);
  EXPECT_EQ(VectorTarget(pool, formation, VectorTargetId::INTERCEPT).getValue(s), Vector(1.0, 2.0));
  EXPECT_EQ(VectorTarget(pool, formation, VectorTargetId::GOALIE_INTERCEPT).getValue(s), Vector(-3.0, 4.0));
  EXPECT_EQ(VectorTarget(pool, formation, VectorTargetId::NEXT_PASS_POSITION).getValue(s), Vector(5.0, -6.0));
}

}  // namespace
