// The catchPossible and penaltyLayOnPossible conditions.
#include "plugins/conditions/CatchPossibleCondition.h"
#include "plugins/conditions/PenaltyLayOnPossibleCondition.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "worldmodel/Field.h"

#include <gmock/gmock.h>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;
using testing::StartsWith;

// The goalie in the catch tests, and the id that goes into the shared configuration as the own
// player. It is also the id that counts as the own team's goalie in the test of both teams.
PLAYER_ID const ME = TEAMMATE_1;

class CatchConditionsTest : public SituationConditionTest {
protected:
  // The base constructor has fetched conf by the time this body runs. The id has to stand before
  // the first put(), because the ball relative to the own player is worked out for it.
  CatchConditionsTest() { conf->myId = ME; }

  // Body and face get the same angle in degrees, so a row turns the whole goalie with one number:
  // 0 looks towards positive x, 180 towards the goal line at x = -52.5.
  void goalieAt(Vector const& pos, double bodyDir = 0.0, Vector const& vel = Vector(0.0, 0.0)) {
    Player myself = seenPlayer(ME, pos, vel);
    myself.goalie = true;
    myself.bodyDir = myself.faceDir = bodyDir;
    put(myself);
  }
  void opponentGoalieAt(Vector const& pos) {
    Player goalie = seenPlayer(OPPONENT_1, pos);
    goalie.goalie = true;
    put(goalie);
  }
  // Starts a table row with no players, no ball and no catch ban from the row before.
  // Configuration and pool are not touched, so a test that varies them has to set them again in
  // each row.
  void freshSituation(PLAY_MODE mode = PLAY_ON) { situation = Situation(100, 100, mode); }
};

// For the 2.0 by 3.0 area the expected 2.5 is the distance to a far corner of the box: the square
// root of 2.0 squared plus 1.5 squared.
TEST_F(CatchConditionsTest, StartValuesAndRadius) {
  auto condition = make("catchPossible");
  CatchPossibleCondition const& c = dynamic_cast<CatchPossibleCondition&>(*condition);
  EXPECT_EQ(c.safetyDist, 0.1);
  EXPECT_EQ(c.type, 0);
  EXPECT_DOUBLE_EQ(c.catchRadius, 1.3);
  auto layOn = make("penaltyLayOnPossible");
  EXPECT_EQ(dynamic_cast<PenaltyLayOnPossibleCondition&>(*layOn).type, 0);
  EXPECT_EQ(dynamic_cast<PenaltyLayOnPossibleCondition&>(*layOn).safetyDist, 0.05);

  // The radius comes from the server's catchable area when the condition is made.
  conf->catchable_area_l = 2.0;
  conf->catchable_area_w = 3.0;
  auto later = make("catchPossible");
  EXPECT_DOUBLE_EQ(dynamic_cast<CatchPossibleCondition&>(*later).catchRadius, 2.5);
  // The first condition keeps its 1.3 although the configuration has changed, so a test has to set
  // the catchable area before it calls make().
  EXPECT_DOUBLE_EQ(c.catchRadius, 1.3);
}

// The safe radius is catchRadius less safetyDist, 1.3 - 0.1 = 1.2, so a ball 1.19 away still
// counts. A ban of 1 turns the same ball at 1.0 into false, while a negative counter such as -3
// means no ban.
TEST_F(CatchConditionsTest, BallInsideTheSafeRadius) {
  struct Row {
    Vector ball;
    int catchBan;
    bool result;
  };
  Row const rows[] = {
      {Vector(-49.0, 0.0), 0, true},     // 1.0 from the goalie
      {Vector(-48.81, 0.0), 0, true},    // 1.19
      {Vector(-49.0, 0.0), 1, false},    // banned: the goal-line test, a resting ball
      {Vector(-49.0, 0.0), -3, true},
  };
  auto condition = make("catchPossible");
  for (Row const& row : rows) {
    freshSituation();
    goalieAt(Vector(-50.0, 0.0));
    putBall(row.ball);
    // Written after freshSituation(), which replaces the situation and the counter with it.
    situation.theCyclesUntilBallCatchable = row.catchBan;
    Outcome const outcome = evaluate(*condition);
    EXPECT_EQ(outcome.result, row.result) << row.ball << " ban " << row.catchBan;
    // Even the banned row stays silent: the goal-line test writes only about a ball that gets past
    // the line, and this one rests.
    EXPECT_EQ(outcome.out, "");
  }
  // Outside the own penalty area the goal-line test decides.
  freshSituation();
  goalieAt(Vector(-30.0, 0.0));
  putBall(Vector(-29.0, 0.0));
  // The gap is 1.0 m as in the first row, which is true at x = -50, so only the place on the field
  // makes the difference.
  EXPECT_FALSE(evaluate(*condition).result);
}

// The server cuts the catch direction to 90 degrees either way from the body:
// a ball behind the goalie is catchable only where the box at that end holds it
// (with the safety distance); a ball rolling into the goal does not change that.
TEST_F(CatchConditionsTest, BallBehindTheBody) {
  struct Row {
    double bodyDir;
    Vector ball;
    Vector vel;
    bool result;
  };
  // The box at 90 degrees explains the side rows. For the ball at (-50.3, 0.6) the offset is
  // (-0.3, 0.6): 0.6 along that box and 0.3 across, which fits. For (-50.9, 0.3) it is 0.3 along
  // but 0.9 across, which does not, although 0.95 m is well inside the safe radius of 1.2. Turning
  // the body by 180 degrees changes the answer for an unchanged ball.
  Row const rows[] = {
      {0.0, Vector(-50.0, 0.9), Vector(0.0, 0.0), true},       // beside: the box at 90 degrees
      {0.0, Vector(-50.3, 0.6), Vector(0.0, 0.0), true},       // a little behind, still in that box
      {0.0, Vector(-50.9, 0.3), Vector(0.0, 0.0), false},      // behind, 0.95 m away
      {0.0, Vector(-50.84, -0.3), Vector(-2.3, -0.5), false},  // behind and into the goal next
      {180.0, Vector(-50.84, -0.3), Vector(-2.3, -0.5), true}, // the same ball in front
      {90.0, Vector(-50.0, -0.9), Vector(0.0, 0.0), false},    // straight behind
      {-90.0, Vector(-50.0, -0.9), Vector(0.0, 0.0), true},
  };
  auto condition = make("catchPossible");
  for (Row const& row : rows) {
    freshSituation();
    goalieAt(Vector(-50.0, 0.0), row.bodyDir);
    putBall(row.ball, row.vel);
    Outcome const outcome = evaluate(*condition);
    EXPECT_EQ(outcome.result, row.result) << row.ball << " body " << row.bodyDir;
    EXPECT_EQ(outcome.out, "");
  }
}

// The goalie stands more than 15 m from the ball, so the catch radius cannot give the answer. The
// ball moves from x = -52.0 to -52.6 in the next cycle and so passes the line at -52.5.
TEST_F(CatchConditionsTest, GoalLineTestReportsTheCrossing) {
  auto condition = make("catchPossible");
  goalieAt(Vector(-40.0, 10.0));
  putBall(Vector(-52.0, 0.0), Vector(-0.6, 0.0));
  Outcome const outcome = evaluate(*condition);
  EXPECT_TRUE(outcome.result);
  // The prefix stops before the y value, so the test fixes the x of the crossing but not how y is
  // printed.
  EXPECT_THAT(outcome.out, StartsWith("keinePenaltyArea\nIntersectPoscartesian: (-52.5, "));
  EXPECT_EQ(outcome.out.back(), '\n');
  // Two line ends, one of them the last character, mean exactly two complete lines.
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 2);
  EXPECT_EQ(outcome.err, "");
}

TEST_F(CatchConditionsTest, GoalLineTestCases) {
  // The rows are measured against this width, with the posts at 7.01 either side, so the test
  // stops here if it differs.
  ASSERT_DOUBLE_EQ(Field::theGoalWidth, 14.02);
  struct Row {
    Vector ball;
    Vector vel;
    bool result;
    // Separate from result, because a ball that passes the line wide of the goal is written about
    // and still answers false. Silence means that the ball does not get far enough past the line
    // in the next cycle.
    bool reported;
  };
  // Balls a little outside the post still count: crossing at 7.4 is 0.39 m wide and true, at 7.6
  // it is 0.59 m wide and false. For the shot from (-50.0, 6.7) the line is reached after 2.5 /
  // 2.6 = 0.96 of the step, at y = 7.66, which is 0.65 m wide. From 6.4 the crossing is at 7.36
  // and counts.
  Row const rows[] = {
      {Vector(-52.0, 7.4), Vector(-0.6, 0.0), true, true},
      {Vector(-52.0, 7.6), Vector(-0.6, 0.0), false, true},
      {Vector(-52.0, -7.6), Vector(-0.6, 0.0), false, true},
      {Vector(-50.0, 0.0), Vector(-3.0, -0.3), true, true},    // a slanting shot
      {Vector(-50.0, 6.7), Vector(-2.6, 1.0), false, true},    // crosses 0.65 m beside the post
      {Vector(-50.0, 6.4), Vector(-2.6, 1.0), true, true},
      {Vector(-52.0, -33.9), Vector(-1.0, -1.0), false, true},  // meets the side line first
      {Vector(-52.0, 0.0), Vector(-0.55, 0.0), false, false},  // the next x reaches just -52.55
      {Vector(-52.0, 0.0), Vector(-0.5, 0.0), false, false},
      {Vector(-40.0, 0.0), Vector(1.0, 0.0), false, false},
  };
  auto condition = make("catchPossible");
  for (Row const& row : rows) {
    freshSituation();
    // More than 25 m from each ball in the table, so a true answer can come only from the
    // goal-line test.
    goalieAt(Vector(-40.0, 30.0));
    putBall(row.ball, row.vel);
    Outcome const outcome = evaluate(*condition);
    EXPECT_EQ(outcome.result, row.result) << row.ball << " " << row.vel;
    EXPECT_EQ(outcome.out != "", row.reported) << outcome.out;
  }
  // An undefined ball: false and nothing written.
  freshSituation();
  goalieAt(Vector(-40.0, 30.0));
  Outcome const undefined = evaluate(*condition);
  EXPECT_FALSE(undefined.result);
  EXPECT_EQ(undefined.out, "");
}

// Between the safe radius and the catch radius the goalie must step to the ball.
TEST_F(CatchConditionsTest, ApproachTest) {
  auto condition = make("catchPossible");
  struct Row {
    double ballVelX;
    Vector opponent;  // undefined: no opponent
    double opponentTackle;
    bool result;
  };
  Row const rows[] = {
      {0.0, Vector(), 0.0, false},            // one dash: an opponent away from the ball leaves no chance
      {0.0, Vector(), 0.01, true},
      {0.0, Vector(-48.0, 0.0), 0.0, true},   // the opponent can play the ball
      {0.0, Vector(-47.0, 0.0), 0.0, false},
      {1.0, Vector(), 0.0, true},             // the ball runs off: two dashes
  };
  for (Row const& row : rows) {
    freshSituation();
    goalieAt(Vector(-50.0, 0.0));
    // A default Vector is undefined and marks a row without an opponent, so nobody is put at an
    // undefined place.
    if (row.opponent.isDefined()) put(seenPlayer(OPPONENT_7, row.opponent));
    putBall(Vector(-48.75, 0.0), Vector(row.ballVelX, 0.0));
    // The pool lives through all rows, so the value is written each time, zero included.
    pool.OpponentTackleProb = row.opponentTackle;
    // Makes sure that the row really lies between the two radii; otherwise it would exercise
    // another branch and could pass for the wrong reason.
    ASSERT_NEAR(situation.relBall.pos.length(), 1.25, 1e-6);
    Outcome const outcome = evaluate(*condition);
    EXPECT_EQ(outcome.result, row.result) << row.ballVelX << " " << row.opponent << " " << row.opponentTackle;
    EXPECT_EQ(outcome.out, "");
    // The step to the ball is only worked out: evaluating must not move the goalie that the
    // situation holds.
    EXPECT_EQ(me().pos, Vector(-50.0, 0.0));
  }
}

// In the shoot-out modes the area lies in the own half when playingSide and penaltySide are equal,
// and at positive x when they differ. In the other modes the two sides do not matter: play-on with
// 0 and 1 is still true at -50 and false at 50.
TEST_F(CatchConditionsTest, PenaltyShootOutArea) {
  auto condition = make("catchPossible");
  struct Row {
    PLAY_MODE mode;
    int playingSide;
    int penaltySide;
    double x;     // goalie at (x, 0) facing its goal line, ball 0.5 m nearer the line
    bool result;
  };
  Row const rows[] = {
      {PENALTY_TAKEN_R, 0, 1, 50.0, true},   {PENALTY_TAKEN_R, 0, 1, -50.0, false},
      {PENALTY_SETUP_L, 1, 0, 50.0, true},   {PENALTY_SCORE_R, 0, 0, -50.0, true},
      {PENALTY_SCORE_R, 0, 0, 50.0, false},  {PENALTY_MISS_L, 1, 1, -50.0, true},
      {PLAY_ON, 0, 1, 50.0, false},          {PLAY_ON, 0, 1, -50.0, true},
      {CATCH_BALL_AND_FREE_KICK_L, 0, 1, 50.0, false},
  };
  for (Row const& row : rows) {
    freshSituation(row.mode);
    conf->playingSide = row.playingSide;
    conf->penaltySide = row.penaltySide;
    goalieAt(Vector(row.x, 0.0), row.x > 0 ? 0.0 : 180.0);
    // At 0.5 m in front of the body the ball is within reach in every row, and it rests, so the
    // area alone decides.
    putBall(Vector(row.x + (row.x > 0 ? 0.5 : -0.5), 0.0));
    EXPECT_EQ(evaluate(*condition).result, row.result) << row.mode << " " << row.playingSide << row.penaltySide
                                                        << " at " << row.x;
  }
}

TEST_F(CatchConditionsTest, NextStep) {
  struct Row {
    Vector own;
    Vector ball;
    Vector ballVel;
    // A timer of 1 still allows the catch because it has run out by the next cycle; 2 has not.
    int tackleTimer;
    bool result;
  };
  // What counts is the ball's position plus its velocity. A ball at 2.0 moving by -1.0 is in reach
  // at 1.0, while one at 1.0 moving by 0.3 is not. The lines belong to the field: 52.3 + 0.2 =
  // 52.5 is true, 52.4 + 0.2 = 52.6 is false although the ball is near.
  Row const rows[] = {
      {Vector(0.0, 0.0), Vector(1.0, 0.0), Vector(0.0, 0.0), 0, true},
      {Vector(0.0, 0.0), Vector(1.0, 0.0), Vector(0.0, 0.0), 1, true},
      {Vector(0.0, 0.0), Vector(1.0, 0.0), Vector(0.0, 0.0), 2, false},
      {Vector(0.0, 0.0), Vector(1.0, 0.0), Vector(0.3, 0.0), 0, false},  // 1.3 next cycle
      {Vector(0.0, 0.0), Vector(2.0, 0.0), Vector(-1.0, 0.0), 0, true},
      {Vector(52.0, 0.0), Vector(52.4, 0.0), Vector(0.2, 0.0), 0, false},  // leaves the field
      {Vector(52.0, 0.0), Vector(52.3, 0.0), Vector(0.2, 0.0), 0, true},
      {Vector(0.0, 33.5), Vector(0.0, 33.8), Vector(0.0, 0.2), 0, true},   // on the side line
      {Vector(0.0, 33.5), Vector(0.0, 33.9), Vector(0.0, 0.2), 0, false},
  };
  auto condition = make("catchPossible", {{"type", "NEXTSTEP"}});
  for (Row const& row : rows) {
    freshSituation();
    Player myself = seenPlayer(ME, row.own);
    myself.tackleTimer = row.tackleTimer;
    put(myself);
    putBall(row.ball, row.ballVel);
    EXPECT_EQ(condition->result(situation), row.result) << row.ball << " " << row.ballVel << " " << row.tackleTimer;
  }
  // A known own player but no ball gives false.
  freshSituation();
  put(seenPlayer(ME, Vector(0.0, 0.0)));
  EXPECT_FALSE(condition->result(situation));
}

TEST_F(CatchConditionsTest, GoaliesOfBothTeams) {
  Vector const flag6 = Field::posOfPoint(6);
  struct Row {
    char const* type;
    bool ownGoalie;
    Vector goalie;
    Vector ball;
    bool result;
  };
  // The goalie is 0.5 m from the ball in the flag6 rows, so the pair tests the edge of the area:
  // on flag6.y counts, 0.01 beyond does not. The ball at -48.8 is 1.2 m away and already out of
  // reach. The remaining false rows have a goalie of the wrong team or in the wrong half.
  Row const rows[] = {
      {"OUR_GOALIE", true, Vector(flag6.x - 1.0, flag6.y - 0.5), Vector(flag6.x - 1.0, flag6.y), true},
      {"OUR_GOALIE", true, Vector(flag6.x - 1.0, flag6.y - 0.5), Vector(flag6.x - 1.0, flag6.y + 0.01), false},
      {"OUR_GOALIE", true, Vector(-50.0, 0.0), Vector(-48.8, 0.0), false},
      {"OUR_GOALIE", false, Vector(-50.0, 0.0), Vector(-49.5, 0.0), false},
      {"OPPONENT_GOALIE", false, Vector(50.0, 0.0), Vector(50.5, 0.0), true},
      {"OPPONENT_GOALIE", false, Vector(-50.0, 0.0), Vector(-50.5, 0.0), false},
      {"OPPONENT_GOALIE", true, Vector(50.0, 0.0), Vector(50.5, 0.0), false},
  };
  for (Row const& row : rows) {
    freshSituation();
    // A field player in every row, so the goalie has to be told apart from the others. Without
    // ownGoalie the configured own player is missing altogether.
    put(seenPlayer(TEAMMATE_5, Vector(0.0, 0.0)));
    if (row.ownGoalie) {
      Player goalie = seenPlayer(TEAMMATE_1, row.goalie);
      goalie.goalie = true;
      put(goalie);
    } else {
      opponentGoalieAt(row.goalie);
    }
    putBall(row.ball);
    auto condition = make("catchPossible", {{"type", row.type}});
    EXPECT_EQ(condition->result(situation), row.result) << row.type << " " << row.goalie << " " << row.ball;
  }
}

// In a shoot-out the opponent goalie defends the shoot-out goal: the own half's
// when the shoot-out goal lies on the own side, the opponents' otherwise.
TEST_F(CatchConditionsTest, OpponentGoalieInTheShootOut) {
  struct Row {
    int playingSide;
    int penaltySide;
    double x;
    bool result;
  };
  Row const rows[] = {
      {1, 0, 50.0, true}, {1, 0, -50.0, false}, {0, 1, 50.0, true},  {0, 1, -50.0, false},
      {0, 0, -50.0, true}, {0, 0, 50.0, false}, {1, 1, -50.0, true}, {1, 1, 50.0, false},
  };
  auto condition = make("catchPossible", {{"type", "OPPONENT_GOALIE"}});
  for (Row const& row : rows) {
    freshSituation(PENALTY_TAKEN_L);
    conf->playingSide = row.playingSide;
    conf->penaltySide = row.penaltySide;
    opponentGoalieAt(Vector(row.x, 0.0));
    putBall(Vector(row.x + (row.x > 0 ? 0.5 : -0.5), 0.0));
    EXPECT_EQ(condition->result(situation), row.result) << row.playingSide << row.penaltySide << " at " << row.x;
    // At 1.3 m the ball is beyond the safe radius of 1.2, so even the rows with the right goal
    // turn false.
    putBall(Vector(row.x + (row.x > 0 ? 1.3 : -1.3), 0.0));
    EXPECT_FALSE(condition->result(situation));
  }
}

// With safetyDist at 3 the own player has to be less than 5 m from the axis on either side;
// exactly 5.0 is out. No ball is put into the situation, so the answer rests on the own player.
TEST_F(CatchConditionsTest, PenaltyLayOnOnTheAxis) {
  struct Row {
    double y;
    bool result;
  };
  Row const rows[] = {{4.99, true}, {5.0, false}, {-5.0, false}, {-4.99, true}, {0.0, true}};
  auto condition = make("penaltyLayOnPossible", {{"safetyDist", "3"}});
  EXPECT_EQ(dynamic_cast<PenaltyLayOnPossibleCondition&>(*condition).safetyDist, 3.0);
  for (Row const& row : rows) {
    put(seenPlayer(ME, Vector(40.0, row.y)));
    EXPECT_EQ(condition->result(situation), row.result) << row.y;
  }
  EXPECT_EQ(stderrOf([&] { condition->setParameter("type", "OUR"); }),
            errorLine("setParameter", "unknown Parameter type in PenaltyLayOnPossibleCondition"));
  EXPECT_EQ(dynamic_cast<PenaltyLayOnPossibleCondition&>(*condition).type, 0);
  EXPECT_EQ(stderrOf([&] { condition->setParameter("safety", "1"); }),
            errorLine("setParameter", "unknown Parameter safety in PenaltyLayOnPossibleCondition"));
  EXPECT_EQ(stderrOf([&] { condition->setParameter("type", "MYSELF"); }), "");
  // Set as a number to reach a value besides 0. The player then stands at y = 0, which was true
  // for type 0, so the false comes from the type.
  dynamic_cast<PenaltyLayOnPossibleCondition&>(*condition).type = 1;
  put(seenPlayer(ME, Vector(40.0, 0.0)));
  EXPECT_FALSE(condition->result(situation));
}

}  // namespace
