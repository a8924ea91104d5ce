// The own field player's interception search on hand-built situations with the real
// plans, reach tables and ball tables.
#include "analyzer/InterceptBallPath.h"
#include "analyzer/InterceptionSearch.h"
#include "tests/analyzer/InterceptTestSupport.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Fixture for the search alone: no analyzer and no pool, just a situation in and a result out. The
// window stays at 4, while the opponent's steps and the plan-search limit can be set per test.
class InterceptionSearchTest : public InterceptTest {
protected:
  // The defaults mean no opponent (1000) and the limit the analyzer itself uses (25).
  InterceptResult search(Situation const& s, int fastestOpponentSteps = 1000, int planSearchLimit = 25) {
    InterceptionSearch search(s, formation, fastestOpponentSteps, 4, planSearchLimit);
    return search.run();
  }
  // The search plans to 0.1 m inside the kickable area, 0.985 m for the default type. Expected
  // plans need this margin too, as a wider one can save a command.
  static double reachMargin() { return kickableArea() - 0.1; }
};

TEST_F(InterceptionSearchTest, DefaultTypeHasTheKickableAreaTheRowsAssume) {
  // Distances in this file are chosen around this value. If the player type changes, this check
  // names the cause of the other failures.
  EXPECT_NEAR(kickableArea(), 1.085, 1e-12);
}

TEST_F(InterceptionSearchTest, BallWithinReachIsTakenAtOnce) {
  // The ball is 1.0 m away: inside the kickable area but outside the tighter planning margin of
  // 0.985 m. Taking it at once is therefore judged by the kickable area.
  Ball const ball = makeBall(Vector(11.0, 5.0), Vector(1.5, -0.5));
  Situation const s = situationWith(makePlayer(FORWARD, Vector(10.0, 5.0), 90.0), ball);
  // Even an opponent with 0 steps does not turn a ball in reach into a lost one.
  InterceptResult const r = search(s, 0);
  EXPECT_EQ(r.steps, 0);
  EXPECT_EQ(r.point, ball.pos);
  EXPECT_EQ(r.interceptCase, 0);
  EXPECT_TRUE(r.possible);
  EXPECT_FALSE(r.impossible);
}

// A ball 30 m away at 0.5 per step: the plan to its present position decides.
TEST_F(InterceptionSearchTest, SlowBallTableAgainstTheFastestOpponent) {
  Ball const ball = makeBall(Vector(20.0, 10.0), Vector(0.0, 0.5));
  Situation const s = situationWith(makePlayer(FORWARD, Vector(-10.0, 10.0), 0.0), ball);
  int const plan = planLength(s, FORWARD, ball.pos, reachMargin(), staminaReserve());
  // Longer than the plan-search limit of 25, which shows that the limit does not cut off the plan
  // to a slow ball.
  ASSERT_GT(plan, 25);
  struct Row {
    int opponentSteps;
    bool possible;
    bool impossible;
    int interceptCase;
  };
  // Arriving no later than the opponent is possible, 3 or more steps later is impossible, and 1 or
  // 2 steps later is neither. With a plan of 30, an opponent at 29 or 28 leaves it open and one at
  // 27 rules it out.
  Row const rows[] = {
      {1000, true, false, 0}, {plan, true, false, 0},        {plan - 1, false, false, 3},
      {plan - 2, false, false, 3}, {plan - 3, false, true, 3}, {0, false, true, 3},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.opponentSteps);
    InterceptResult const r = search(s, row.opponentSteps);
    EXPECT_EQ(r.steps, plan);
    EXPECT_EQ(r.point, ball.pos);
    EXPECT_EQ(r.possible, row.possible);
    EXPECT_EQ(r.impossible, row.impossible);
    EXPECT_EQ(r.interceptCase, row.interceptCase);
  }
}

TEST_F(InterceptionSearchTest, SlowRuleBoundaries) {
  // (distance, speed): slow below 0.05 anywhere, below 0.2 beyond 10 m, below 1.0 beyond 20 m.
  struct Row {
    double distance;
    double speed;
    bool slow;
  };
  // Pairs on either side of each limit. The last row shows that the speed limit is strict: exactly
  // 1.0 is not slow.
  Row const rows[] = {{5.0, 0.04, true},   {5.0, 0.1, false},   {10.5, 0.15, true}, {9.5, 0.15, false},
                      {20.5, 0.95, true},  {19.5, 0.95, false}, {20.5, 1.0, false}};
  for (Row const& row : rows) {
    SCOPED_TRACE(std::to_string(row.distance) + " " + std::to_string(row.speed));
    // The ball moves across the line of sight, so any later point on its path differs from the
    // start and the exact comparison below is reliable.
    Ball const ball = makeBall(Vector(row.distance, 0.0), Vector(0.0, row.speed));
    Situation const s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0), ball);
    InterceptResult const r = search(s);
    // Only the slow rule aims at the ball's present position.
    EXPECT_EQ(r.point == ball.pos, row.slow);
    if (row.slow) {
      EXPECT_EQ(r.steps, planLength(s, FORWARD, ball.pos, reachMargin(), staminaReserve()));
    }
  }
}

// The ball crosses the side line at step 7 while the player is 15 m behind it.
TEST_F(InterceptionSearchTest, BallLeavingTheFieldEndsEarlyOneStepBefore) {
  Ball const ball = makeBall(Vector(0.0, 30.0), Vector(0.0, 0.7));
  // These two checks pin the crossing between steps 6 and 7. The expected point is the last one
  // still on the field.
  ASSERT_LE(ballAfter(ball, 6).y, Field::theFieldWidth / 2.0);
  ASSERT_GT(ballAfter(ball, 7).y, Field::theFieldWidth / 2.0);
  Situation const s = situationWith(makePlayer(FORWARD, Vector(-15.0, 30.0), 0.0), ball);
  InterceptResult const r = search(s);
  Vector const b6 = ballAfter(ball, 6);
  EXPECT_EQ(r.interceptCase, 1);
  EXPECT_NEAR(r.point.x, b6.x, 1e-9);
  EXPECT_NEAR(r.point.y, b6.y, 1e-9);
  int const plan = planLength(s, FORWARD, r.point, reachMargin(), staminaReserve());
  // The steps are the length of the plan to that point, not the 6 cycles the ball takes. As the
  // plan is longer, the ball is gone first and the result is impossible.
  EXPECT_EQ(r.steps, plan);
  EXPECT_GT(plan, 6);
  EXPECT_FALSE(r.possible);
  EXPECT_TRUE(r.impossible);
}

// Opponent at the ball in 2 steps: the search ends at k = 3 with case 3 and point B(3);
// a defender in PLAY_ON well off the line from that point to the own goal steps onto it.
TEST_F(InterceptionSearchTest, DefenderRuleMovesThePointOntoTheLineToTheOwnGoal) {
  Ball const ball = makeBall(Vector(-20.0, 0.0), Vector(-1.5, 0.0));
  // The ball runs along y = 0 towards the own goal, so the line to the goal is the x axis and the
  // foot keeps the player's x.
  Vector const b3 = ballAfter(ball, 3);
  Vector const foot(-30.0, 0.0);   // the player's foot on the line from B(3) to (-52.5, 0)
  struct Row {
    std::string name;
    PLAYER_ID id;
    Vector position;
    PLAY_MODE mode;
    Vector point;
  };
  // The last two rows fail one condition each: 1.5 m is too close to the line, and the player at
  // (-45, 2.5) is over 20 m from B(3), which makes the angle less than 7 degrees.
  std::vector<Row> const rows = {
      {"defender", DEFENDER, Vector(-30.0, 10.0), PLAY_ON, foot},
      {"defensive midfielder", DEF_MIDFIELD, Vector(-30.0, 10.0), PLAY_ON, foot},
      {"offensive midfielder", OFF_MIDFIELD, Vector(-30.0, 10.0), PLAY_ON, b3},
      {"forward", FORWARD, Vector(-30.0, 10.0), PLAY_ON, b3},
      {"defender, not in play on", DEFENDER, Vector(-30.0, 10.0), KICK_IN_L, b3},
      {"defender close to the line", DEFENDER, Vector(-30.0, 1.5), PLAY_ON, b3},
      {"defender at a small angle", DEFENDER, Vector(-45.0, 2.5), PLAY_ON, b3},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    // The role follows from the own player's id, so it has to be switched before the search runs.
    playAs(row.id);
    Situation const s = situationWith(makePlayer(row.id, row.position, 0.0), ball, row.mode);
    InterceptResult const r = search(s, 2);
    EXPECT_EQ(r.interceptCase, 3);
    // The sine comes from the angle table.
    EXPECT_NEAR(r.point.x, row.point.x, 1e-4);
    EXPECT_NEAR(r.point.y, row.point.y, 1e-4);
    // The steps still belong to the plan to B(3), even in the rows where the point has moved to
    // the foot.
    int const plan = planLength(s, row.id, b3, reachMargin(), staminaReserve());
    EXPECT_EQ(r.steps, plan);
    // The limit is 3, the step at which the search ended: one more than the opponent's 2.
    EXPECT_EQ(r.possible, plan <= 3);
    EXPECT_EQ(r.impossible, plan > 3);
  }
}

// First reachable step 30, beyond the plan-search limit: the window 30..34 is judged
// without plans: straight ahead (case 6) or its middle (case 7).
TEST_F(InterceptionSearchTest, WindowBeyondThePlanSearchLimit) {
  struct Row {
    std::string name;
    double ballX;
    double bodyDir;
    int opponentSteps;
    int steps;
    int interceptCase;
  };
  // The window runs from 30 to 34 or to one step before the opponent, whichever is less. An
  // opponent at 33 leaves 30..32 with middle 31. With one step or none left over, the first
  // reachable step is taken as case 4, so even an opponent at 30 gives 30.
  std::vector<Row> const rows = {
      {"straight ahead", 10.0, 0.0, 1000, 30, 6},
      {"sideways: the middle of 30..34", 9.0, 90.0, 1000, 32, 7},
      {"opponent at 33: window 30..32", 9.0, 90.0, 33, 31, 7},
      {"opponent at 32: window 30..31", 9.0, 90.0, 32, 30, 4},
      {"opponent at 31: empty window", 9.0, 90.0, 31, 30, 4},
      {"opponent at the first reachable step", 9.0, 90.0, 30, 30, 4},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    // The sideways player has to turn first, so its ball starts 1 m nearer; both then have 30 as
    // their first reachable step.
    Ball const ball = makeBall(Vector(row.ballX, 0.0), Vector(1.4, 0.0));
    Situation const s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), row.bodyDir), ball);
    InterceptResult const r = search(s, row.opponentSteps);
    EXPECT_EQ(r.steps, row.steps);
    EXPECT_EQ(r.interceptCase, row.interceptCase);
    EXPECT_TRUE(r.possible);
    EXPECT_FALSE(r.impossible);
    Vector const expected = ballAfter(ball, row.steps);
    EXPECT_NEAR(r.point.x, expected.x, 1e-9);
    EXPECT_NEAR(r.point.y, expected.y, 1e-9);
  }
}

TEST_F(InterceptionSearchTest, PlanSearchTakesTheShortestFittingPlanWithinTheLimit) {
  Ball const ball = makeBall(Vector(9.0, 0.0), Vector(1.4, 0.0));
  Situation const s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 90.0), ball);
  // Same scene as the sideways rows, but with the limit raised from 25 to 30. The first reachable
  // step is now within it, so plans are compared (case 5) and the middle is not taken.
  InterceptResult const r = search(s, 1000, 30);
  EXPECT_EQ(r.interceptCase, 5);
  // The chosen step fits (its plan is no longer than the step) and no earlier
  // window step below the last one has a shorter plan.
  int const plan = planLength(s, FORWARD, ballAfter(ball, r.steps), reachMargin(), staminaReserve());
  EXPECT_LE(plan, r.steps);
  // Equal plans pass; only a shorter one at an earlier step would mean that the search chose
  // badly.
  for (int t = 30; t < r.steps; ++t)
    EXPECT_GE(planLength(s, FORWARD, ballAfter(ball, t), reachMargin(), staminaReserve()), plan) << t;
}

TEST_F(InterceptionSearchTest, SecondNearestTeammateBoundsTheWindow) {
  Ball const ball = makeBall(Vector(9.0, 0.0), Vector(1.4, 0.0));
  Situation s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 90.0), ball);
  s.setPlayer(makePlayer(MATE, Vector(15.0, 26.0), 270.0));
  s.setPlayer(makePlayer(MATE2, Vector(20.0, -34.0), 180.0));
  s.estimateStepsToBall();
  // The search may use one step more than this estimate as the end of its window.
  int const second = s.steps[Situation::SECOND_TEAMMATE];
  // Both bounds matter: outside 30..33 the window would be empty or limited by its normal width of
  // 4, and the team mate would have no influence.
  ASSERT_GE(second + 1, 30);
  ASSERT_LT(second + 1, 34);
  InterceptResult const r = search(s);
  int const last = second + 1;
  // Same rule as for the opponent: an end of 32 gives the middle 31 as case 7, an end of 31 gives
  // the first step, 30, as case 4.
  EXPECT_EQ(r.steps, last - 30 == 1 ? 30 : (30 + last) / 2);
  EXPECT_EQ(r.interceptCase, last - 30 > 1 ? 7 : 4);
}

// Whatever the case, the point is where the ball is after the steps, and the plan
// there is no longer than the steps.
TEST_F(InterceptionSearchTest, FoundPointIsReachableInTheFoundSteps) {
  int checked = 0;
  for (double body : {0.0, 60.0, 150.0})
    for (double distance : {3.0, 6.0, 10.0})
      for (double speed : {1.0, 1.5, 2.0}) {
        // (-0.6, 0.8) has length 1, so the speed stays as given while the ball comes in at a
        // slant. No ball here is slow, because none is over 10 m away and all move at 1.0 or more.
        Ball const ball = makeBall(Vector(distance, 0.0), Vector(-speed * 0.6, speed * 0.8));
        Situation const s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), body), ball);
        InterceptResult const r = search(s);
        SCOPED_TRACE(std::to_string(body) + " " + std::to_string(distance) + " " + std::to_string(speed) +
                     " case " + std::to_string(r.interceptCase));
        ASSERT_TRUE(r.possible);
        // The plan is played and the ball simulated, so an error in the ball table would show here
        // as well.
        EXPECT_TRUE(reachesBallInTime(s, FORWARD, r.point, reachMargin(), r.steps));
        ++checked;
      }
  // 3 body directions times 3 distances times 3 speeds; this makes sure that no combination was
  // skipped.
  EXPECT_EQ(checked, 27);
}

TEST_F(InterceptionSearchTest, TackledPlayerNeedsItsTackleCyclesMore) {
  Ball const ball = makeBall(Vector(5.0, 0.0), Vector(0.0, 1.2));
  Player me = makePlayer(FORWARD, Vector(0.0, 0.0), 45.0);
  InterceptResult const free = search(situationWith(me, ball));
  me.tackleTimer = 5;
  InterceptResult const tackled = search(situationWith(me, ball));
  // Only "more" is required, not exactly 5 more: a later start meets the ball at another place on
  // its path.
  EXPECT_GT(tackled.steps, free.steps);
}

TEST_F(InterceptionSearchTest, BallPathFollowsTheTablesAndKeepsUndefinedValues) {
  Ball const ball = makeBall(Vector(1.0, 2.0), Vector(0.0, 1.0));
  InterceptBallPath const path(ball);
  EXPECT_EQ(path.at(0), ball.pos);
  // Negative steps are treated as 0, so the path does not run backwards.
  EXPECT_EQ(path.at(-3), ball.pos);
  // Speed 1.0 times 20 is column 20, and the ball moves straight along y, so the table distance
  // adds to y alone.
  EXPECT_NEAR(path.at(5).y, 2.0 + TableData::ballDistTable[5][20], 1e-12);
  // Step 150 is beyond the table and takes its last row, 99.
  EXPECT_NEAR(path.at(150).y, 2.0 + TableData::ballDistTable[99][20], 1e-12);

  // An undefined velocity has speed index 0 and no direction: no point, no error line.
  testing::internal::CaptureStderr();
  InterceptBallPath const unknown(Ball(Vector(1.0, 2.0), Vector(), confidence(), confidence()));
  EXPECT_FALSE(unknown.at(0).isDefined());
  EXPECT_FALSE(unknown.at(7).isDefined());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(InterceptionSearchTest, SpeedIndexIsClampedBeforeRounding) {
  struct Row {
    Vector velocity;
    int index;
  };
  // The index is the speed times 20, rounded: 0.024 gives 0.48 and so 0, 0.026 gives 0.52 and so
  // 1. The last two velocities overflow to infinity on the way, and rounding infinity to an
  // integer has no defined result, so the limit of 55 has to be applied first.
  Row const rows[] = {
      {Vector(), 0},           {Vector(0.0, 0.0), 0},  {Vector(0.024, 0.0), 0}, {Vector(0.026, 0.0), 1},
      {Vector(0.7, 0.0), 14},  {Vector(0.0, -2.7), 54}, {Vector(2.76, 0.0), 55},  {Vector(3.0, 0.0), 55},
      {Vector(1e300, 1e300), 55}, {Vector(DBL_MAX / 2, 0.0), 55},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.velocity.x);
    EXPECT_EQ(InterceptBallPath::speedIndex(row.velocity), row.index);
  }
}

TEST_F(InterceptionSearchTest, UndefinedBallVelocityEndsAtTheFieldBorderCase) {
  // The position is known but the velocity is not, so the path has no defined points to aim at.
  // The search has to end as case 1 with an undefined point, not go on counting steps.
  Ball const ball(Vector(10.0, 0.0), Vector(), confidence(TIME, 0.0, 1.0), confidence());
  Situation const s = situationWith(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0), ball);
  InterceptResult const r = search(s);
  EXPECT_EQ(r.interceptCase, 1);
  EXPECT_FALSE(r.point.isDefined());
  EXPECT_FALSE(r.possible);
  EXPECT_TRUE(r.impossible);
}

}  // namespace
