// The step, stepDiff and ballControl conditions over the intercept analyzer's counts.
#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "plugins/conditions/BallControlCondition.h"
#include "plugins/conditions/StepCondition.h"
#include "plugins/conditions/StepDiffCondition.h"
#include "support/player/DefaultServerSettings.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

PLAYER_ID const ME = static_cast<PLAYER_ID>(21);
PLAYER_ID const MATE = static_cast<PLAYER_ID>(19);
PLAYER_ID const OPP = static_cast<PLAYER_ID>(3);

// Supplies the two inputs these conditions combine: intercept counts in the pool, and players and
// ball in the situation. The configuration is reached through a shared instance, so the
// constructor sets the own id and side again for every test.
class StepConditionsTest : public ConditionTest {
protected:
  StepConditionsTest() : situation(100, 100, PLAY_ON) {
    conf = Configuration::instance();
    conf->myId = ME;
    conf->playingSide = 0;
    Math::instance();
    TableData::initTables();
  }

  // The second entry of each team is 3 higher than the first, so a condition that reads the wrong
  // entry gets another count: a mate value of 5 stores 5 and 8.
  void counts(int my, int mate, int opponent) {
    pool.MyInterceptSteps = my;
    pool.TeammateInterceptSteps[0] = mate;
    pool.TeammateInterceptSteps[1] = mate + 3;
    pool.OpponentInterceptSteps[0] = opponent;
    pool.OpponentInterceptSteps[1] = opponent + 3;
  }
  // The player stands still and is fully known; only id, position and tackle timer vary. The 100
  // in its confidences matches the first argument of the situations built here.
  static Player player(PLAYER_ID id, Vector const& pos, int tackleTimer = 0) {
    confidence const sure(100, 0.0, 1.0);
    return Player(id, pos, Vector(0.0, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, tackleTimer, VIEW_NORMAL,
                  VIEW_HIGH, 4000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, true, true);
  }
  void ballAt(Vector const& pos) {
    confidence const sure(100, 0.0, 1.0);
    situation.setBall(Ball(pos, Vector(0.0, 0.0), sure, sure));
  }

  // As a member it is constructed before the constructor body runs, so the settings exist by the
  // time Math and the tables are set up.
  DefaultServerSettings settings;
  Configuration* conf;
  Situation situation;
};

TEST_F(StepConditionsTest, StartValues) {
  auto step = make("step");
  EXPECT_EQ(dynamic_cast<StepCondition&>(*step).type, 0);
  EXPECT_EQ(dynamic_cast<StepCondition&>(*step).minimum, 0);
  EXPECT_EQ(dynamic_cast<StepCondition&>(*step).maximum, 10000);
  auto diff = make("stepDiff");
  StepDiffCondition const& d = dynamic_cast<StepDiffCondition&>(*diff);
  EXPECT_EQ(d.type, 0);
  // A difference can be negative, so this range is symmetric, whereas a step count starts at 0.
  EXPECT_EQ(d.minimum, -10000);
  EXPECT_EQ(d.maximum, 10000);
  EXPECT_FALSE(d.restingBall);
  auto control = make("ballControl");
  EXPECT_EQ(dynamic_cast<BallControlCondition&>(*control).type, 0);
}

TEST_F(StepConditionsTest, StepTable) {
  struct Row {
    Parameters parameters;
    int my, mate, opponent;
    bool result;
  };
  // Both bounds are inclusive, and the rows without parameters show that the own count is the
  // default. FIRST_TEAMMATE takes the smaller of the own and the mates' count: 2 and 8 give 2,
  // within max 3, while 5 and 4 give 4 and fail. A max of "2.9" already excludes a count of 3.
  Row const rows[] = {
      {{}, 0, 9, 9, true},
      {{}, 10000, 9, 9, true},
      {{}, 10001, 9, 9, false},
      {{}, -1, 9, 9, false},
      {{{"type", "MYSELF"}, {"min", "3"}, {"max", "5"}}, 5, 0, 0, true},
      {{{"type", "MYSELF"}, {"min", "3"}, {"max", "5"}}, 2, 4, 4, false},
      {{{"type", "FIRST_TEAMMATE"}, {"max", "3"}}, 5, 3, 9, true},
      {{{"type", "FIRST_TEAMMATE"}, {"max", "3"}}, 2, 8, 9, true},
      {{{"type", "FIRST_TEAMMATE"}, {"max", "3"}}, 5, 4, 0, false},
      {{{"type", "FIRST_OPPONENT"}, {"min", "4"}}, 0, 0, 4, true},
      {{{"type", "FIRST_OPPONENT"}, {"min", "4"}}, 9, 9, 3, false},
      {{{"type", "FIRST_OPPONENT"}, {"max", "abc"}}, 9, 9, 0, true},
      {{{"type", "FIRST_OPPONENT"}, {"max", "2.9"}}, 9, 9, 3, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.parameters) + " " + std::to_string(row.my) + "/" +
                 std::to_string(row.mate) + "/" + std::to_string(row.opponent));
    counts(row.my, row.mate, row.opponent);
    EXPECT_EQ(make("step", row.parameters)->result(situation), row.result);
  }
}

TEST_F(StepConditionsTest, StepDiffTable) {
  struct Row {
    Parameters parameters;
    int my, mate, opponent;
    bool result;
  };
  // The value tested is the opponent's count minus ours. OUR uses the faster of own player and
  // mate: with 4, 6 and 6 it is 6 - 4 = 2, with 8, 5 and 6 only 6 - 5 = 1. MYSELF ignores the
  // mate, so the latter gives 6 - 8 = -2. The default type is MYSELF: 0 - 10001 falls below -10000
  // although the mate's count is 0.
  Row const rows[] = {
      {{{"type", "OUR"}, {"min", "2"}}, 4, 6, 6, true},
      {{{"type", "OUR"}, {"min", "2"}}, 8, 5, 6, false},
      {{{"type", "MYSELF"}, {"min", "2"}}, 8, 5, 6, false},
      {{{"type", "MYSELF"}, {"min", "-2"}, {"max", "-2"}}, 8, 5, 6, true},
      {{}, 0, 0, 10000, true},
      {{}, 10001, 0, 0, false},
      {{{"max", "0"}}, 5, 5, 5, true},
      {{{"max", "0"}}, 5, 5, 6, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.parameters) + " " + std::to_string(row.my) + "/" +
                 std::to_string(row.mate) + "/" + std::to_string(row.opponent));
    counts(row.my, row.mate, row.opponent);
    EXPECT_EQ(make("stepDiff", row.parameters)->result(situation), row.result);
  }
}

TEST_F(StepConditionsTest, RestingBallFlagTakesTrueInAnyCase) {
  struct Row {
    std::string value;
    bool flag;
  };
  Row const rows[] = {{"true", true}, {"TRUE", true}, {"tRuE", true}, {"false", false},
                      {"1", false},   {"true ", false}, {"", false}};
  for (Row const& row : rows) {
    SCOPED_TRACE(row.value);
    // The flag is switched on first, so a row that expects false proves that the second value
    // really clears it and does not just leave the start value.
    auto diff = make("stepDiff", {{"restingBall", "true"}, {"restingBall", row.value}});
    EXPECT_EQ(dynamic_cast<StepDiffCondition&>(*diff).restingBall, row.flag);
  }
}

// With restingBall the opponent's count is the situation's estimate for the ball
// at rest, filled into the situation's cache when it is not valid.
TEST_F(StepConditionsTest, RestingBallUsesTheSituationsEstimate) {
  situation.setPlayer(player(ME, Vector(0.0, 0.0)));
  situation.setPlayer(player(OPP, Vector(12.0, 3.0)));
  ballAt(Vector(5.0, 0.0));
  // The estimate is computed on a copy because estimating fills the cache, and the original has to
  // reach the condition with its cache still invalid.
  Situation reference = situation;
  reference.estimateStepsToBall();
  int const resting = reference.steps[Situation::OPPONENT_RESTING_BALL];
  // These limits check that the estimate is a usable count before the exact bound is derived from
  // it.
  ASSERT_GT(resting, 0);
  ASSERT_LT(resting, 1000);

  counts(2, 9, 40);   // the pool's opponent count is far off
  // The own count is 2, so the expected difference is resting - 2, and equal bounds admit nothing
  // else. The pool's opponent count would give 40 - 2 = 38.
  std::string const bound = std::to_string(resting - 2);
  auto exact = make("stepDiff", {{"restingBall", "True"}, {"min", bound}, {"max", bound}});
  ASSERT_FALSE(situation.cacheValid);
  EXPECT_TRUE(exact->result(situation));
  EXPECT_TRUE(situation.cacheValid);
  EXPECT_EQ(situation.steps[Situation::OPPONENT_RESTING_BALL], resting);
  // The second evaluation finds the cache already valid and must reach the same result from it.
  EXPECT_TRUE(exact->result(situation));
  auto fromPool = make("stepDiff", {{"min", bound}, {"max", bound}});
  EXPECT_FALSE(fromPool->result(situation));
}

// A ball in reach of a player who is not tackled decides at once, whatever the counts. Otherwise
// the player must be near enough, with the limit between 29 and 31 m, and his count must not lose;
// a tie is enough. Own counts of 5 against a mate's 4 therefore fail, while 4 against an
// opponent's 4 passes.
TEST_F(StepConditionsTest, BallControlTable) {
  struct Row {
    std::string name;
    std::string type;
    Vector ball;
    int tackleTimer;
    int my, mate, opponent;
    bool result;
  };
  // The own player and the team mate stand at the origin area, the opponent far away.
  std::vector<Row> const rows = {
      {"ball in reach, own counts lose", "MYSELF", Vector(0.8, 0.0), 0, 9, 1, 1, true},
      {"ball in reach but tackled: counts", "MYSELF", Vector(0.8, 0.0), 2, 9, 1, 1, false},
      {"tackled, counts win", "MYSELF", Vector(0.8, 0.0), 2, 1, 1, 1, true},
      {"own equal to opponent", "MYSELF", Vector(5.0, 0.0), 0, 4, 6, 4, true},
      {"own slower than a mate", "MYSELF", Vector(5.0, 0.0), 0, 5, 4, 9, false},
      {"31 m away", "MYSELF", Vector(31.0, 0.0), 0, 0, 0, 9, false},
      {"29 m away", "MYSELF", Vector(29.0, 0.0), 0, 0, 0, 9, true},
      {"opponent equal to the fastest mate", "OPPONENT", Vector(-45.0, 0.0), 0, 9, 6, 6, true},
      {"opponent slower", "OPPONENT", Vector(-45.0, 0.0), 0, 2, 6, 7, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    // A new situation for each row keeps players, ball and cached estimates of the previous row
    // out of this one.
    situation = Situation(100, 100, PLAY_ON);
    situation.setPlayer(player(ME, Vector(0.0, 0.0), row.tackleTimer));
    // For the OPPONENT rows the ball lies at (-45, 0), about 20.6 m from here, so the distance
    // limit is met and the counts decide.
    situation.setPlayer(player(OPP, Vector(-50.0, 20.0)));
    ballAt(row.ball);
    counts(row.my, row.mate, row.opponent);
    EXPECT_EQ(make("ballControl", {{"type", row.type}})->result(situation), row.result);
  }
}

// OUR: the team mate nearest to the ball (the own player far away); 31 m is too far
// for any count, at 29 m the team's count is compared.
TEST_F(StepConditionsTest, BallControlOfTheTeam) {
  struct Row {
    Vector matePos;
    int tackleTimer;
    int my, mate, opponent;
    bool result;
  };
  // The distance is that of the nearest mate, but the count is the team's best: own 2 beats the
  // opponent's 3 although the mate needs 9 and the own player is far off. In the last two rows the
  // counts lose 9 to 0, so the reach alone gives control, and a tackle timer of 1 takes it away.
  Row const rows[] = {
      {Vector(31.0, 0.0), 0, 0, 0, 9, false},   {Vector(29.0, 0.0), 0, 9, 3, 3, true},
      {Vector(29.0, 0.0), 0, 9, 4, 3, false},   {Vector(29.0, 0.0), 0, 2, 9, 3, true},
      {Vector(0.5, 0.0), 0, 9, 9, 0, true},     {Vector(0.5, 0.0), 1, 9, 9, 0, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(std::to_string(row.matePos.x) + " " + std::to_string(row.tackleTimer));
    situation = Situation(100, 100, PLAY_ON);
    situation.setPlayer(player(ME, Vector(45.0, 30.0)));
    situation.setPlayer(player(MATE, row.matePos, row.tackleTimer));
    ballAt(Vector(0.0, 0.0));
    // The rows rest on the mate being nearest; the own player is about 54 m from the ball. If this
    // did not hold, the results would concern the wrong player, so the test stops here.
    ASSERT_EQ(situation.nearestPlayer(OWN_TEAM).id, MATE);
    counts(row.my, row.mate, row.opponent);
    EXPECT_EQ(make("ballControl", {{"type", "OUR"}})->result(situation), row.result);
  }
}

TEST_F(StepConditionsTest, BallControlWithoutThePlayerIsDecidedByTheDistance) {
  situation.setPlayer(player(ME, Vector(0.0, 0.0)));
  ballAt(Vector(5.0, 0.0));
  // Equal counts would be enough for the opponent, so the false result has to come from the
  // distance.
  counts(0, 0, 0);
  // No opponent: the undefined player is infinitely far from the ball.
  EXPECT_FALSE(make("ballControl", {{"type", "OPPONENT"}})->result(situation));
}

TEST_F(StepConditionsTest, ParameterTexts) {
  struct Row {
    std::string type;
    std::string name;
    std::string value;
    std::string text;
  };
  // Words are case-sensitive and belong to one condition each: FIRST_TEAMMATE is valid for step
  // but not for stepDiff, and min is unknown to ballControl.
  std::vector<Row> const rows = {
      {"step", "type", "X", "unknown StepConditionType X"},
      {"step", "type", "myself", "unknown StepConditionType myself"},
      {"stepDiff", "type", "X", "unknown StepDiffConditionType X"},
      {"stepDiff", "type", "FIRST_TEAMMATE", "unknown StepDiffConditionType FIRST_TEAMMATE"},
      {"ballControl", "type", "X", "unknown BallControlConditionType X"},
      {"step", "foo", "1", "unknown Parameter foo in StepCondition"},
      {"stepDiff", "foo", "1", "unknown Parameter foo in StepDiffCondition"},
      {"ballControl", "min", "1", "unknown Parameter min in BallControlCondition"},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.type + " " + row.name + " " + row.value);
    // The starting type has to be one the condition knows, and OUR is not among the types used
    // with step. Construction lies outside stderrOf, so only the message of the single
    // setParameter call is compared.
    auto condition = make(row.type, {{"type", row.type == "step" ? "FIRST_OPPONENT" : "OUR"}});
    std::string const err = stderrOf([&] { condition->setParameter(row.name, row.value); });
    EXPECT_EQ(err, errorLine("setParameter", row.text));
  }
  // An unknown word leaves the type as it was.
  auto step = make("step", {{"type", "FIRST_OPPONENT"}});
  // The capture here only keeps the expected message out of the test output. FIRST_OPPONENT is 2
  // and the start value 0, so a reset to the default would be noticed.
  stderrOf([&] { step->setParameter("type", "X"); });
  EXPECT_EQ(dynamic_cast<StepCondition&>(*step).type, 2);
}

}  // namespace
