/*
 * Runs the goTo option for single cycles and compares its command text with the first action that
 * Skill::goToTarget plans when called directly with the values the option should have derived. The
 * planner itself supplies the expected text, so these tests pin the choice of parameters and not
 * the geometry of a run. Parameters enter as strings when an option is made; a value given by name
 * is read from the shared pool at each run, so tests change the pool between runs. Several tests
 * first assert that two candidate plans give different commands, since a match would otherwise
 * prove nothing.
 */
#include "behavior/BasicOptionFactory.h"
#include "player/Configuration.h"
#include "analyzer/GoalieInterceptionSearch.h"
#include "plugins/actlets/GoToOption.h"
#include "tests/actlets/ActletTestSupport.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Skill.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

// What goToTarget plans for the own player on a copy of the situation.
struct Plan {
  // Has no default worth relying on, so each test sets it before planning.
  Vector target;
  // This and the following defaults repeat those of a fresh option, which
  // DefaultsAndTheUnknownTarget checks. A test then sets only what its parameters change; a new
  // default in the option has to be repeated here.
  double margin = 0.3;
  double stamina = 1201.0;
  Skill::GOTO_BEHAVIOR behavior = Skill::NORMAL;
  Skill::TURN_BEHAVIOR turn = Skill::UNDEF_TURN_BEHAVIOR;
  double power = 100.0;
  unsigned int size = 1;
  double xMargin = DBL_MAX;
  double yMargin = DBL_MAX;
};

// Plans on a copy, so the caller's situation stays as it was and can be given to the option or to
// a second plan afterwards.
std::vector<Action> planOf(Situation const& s, Plan const& p) {
  Situation copy(s);
  return Skill::goToTarget(copy, ActletTest::ME, p.target, p.margin, p.stamina, p.behavior, p.turn, p.power, p.size,
                           p.xMargin, p.yMargin, false);
}

// Only the first action counts, because the option sends one command per cycle. The marker text
// avoids calling front() on an empty vector, which is undefined.
std::string firstCommand(Situation const& s, Plan const& p) {
  std::vector<Action> const plan = planOf(s, p);
  return plan.empty() ? "(none)" : plan.front().commandString();
}

class GoToOptionTest : public ActletTest {
protected:
  std::unique_ptr<BasicOption> goTo(ParameterList const& parameters) { return make("goTo", parameters); }
  // The cast to a reference throws std::bad_cast for another option type instead of giving null.
  // The result refers into the option: on a temporary, as in asGoTo(goTo(...)).maxPlanSize, it may
  // be used only within the same full expression.
  static GoToOption& asGoTo(std::unique_ptr<BasicOption> const& option) { return dynamic_cast<GoToOption&>(*option); }
  std::string run(std::unique_ptr<BasicOption> const& option, Situation const& s) {
    return option->execute(s, neck).commandString();
  }
  // Own player at the origin facing +x; the point 10 m behind it.
  Situation facingAway() const { return situation(Vector(0.0, 0.0), 0.0, Vector(20.0, 20.0)); }
};

TEST_F(GoToOptionTest, DefaultsAndTheUnknownTarget) {
  std::unique_ptr<BasicOption> option = create("goTo");
  GoToOption& g = asGoTo(option);
  EXPECT_EQ(g.target.id, VectorTargetId::UNKNOWN);
  EXPECT_EQ(g.maxPowerTarget.id, DoubleTargetId::UNKNOWN);
  EXPECT_EQ(g.targetMargin, 0.3);
  EXPECT_FALSE(g.useInterceptRange);
  EXPECT_EQ(g.xMargin, DBL_MAX);
  EXPECT_EQ(g.yMargin, DBL_MAX);
  EXPECT_DOUBLE_EQ(g.staminaLimit, 1201.0);
  EXPECT_EQ(g.goToBehavior, Skill::NORMAL);
  EXPECT_EQ(g.turnBehavior, Skill::UNDEF_TURN_BEHAVIOR);
  EXPECT_EQ(g.desiredMaxPower, 100.0);
  EXPECT_EQ(g.maxPlanSize, 1u);
  // The option points to the fixture's pool, which is why a test can write a pool member after
  // making the option and still see the effect.
  EXPECT_EQ(g.pool, &pool);
  // The target is handed out as the member itself, so a change made through the pointer reaches
  // the option.
  EXPECT_EQ(option->getTarget(), &g.target);

  // Toward the unknown target's (0, 0), reported by the target.
  Situation const s = situation(Vector(-10.0, 5.0), 90.0, Vector(0.0, 0.0));
  Plan p;
  p.target = Vector(0.0, 0.0);
  std::string command;
  // stderrOf returns the text written while the lambda runs, so the command has to leave through a
  // captured variable.
  std::string const err = stderrOf([&] { command = run(option, s); });
  EXPECT_EQ(command, firstCommand(s, p));
  EXPECT_NE(err.find("EE: player(7)"), std::string::npos) << err;
}

// Each parameter gets a value that differs from its default, so one that is dropped on the way
// leaves the option with a different plan request.
TEST_F(GoToOptionTest, FixedPointAndThePlanParameters) {
  Situation const s = situation(Vector(-10.0, 5.0), 90.0, Vector(0.0, 0.0));
  std::unique_ptr<BasicOption> option =
      goTo({{"x", "10"}, {"y", "-5"}, {"targetID", "FIXED"}, {"turnBehavior", "CLOCKWISE"}, {"xMargin", "2.5"},
            {"yMargin", "1.5"}, {"maxPlanSize", "3"}, {"staminaLimit", "2000"}, {"desiredMaxPower", "60"},
            {"targetMargin", "0.7"}});
  GoToOption& g = asGoTo(option);
  EXPECT_EQ(g.target.value, Vector(10.0, -5.0));
  // The point is held twice, in x and y and in the target's value, and the two have to agree.
  EXPECT_EQ(g.x, 10.0);
  EXPECT_EQ(g.y, -5.0);
  EXPECT_EQ(g.desiredMaxPower, 60.0);
  Plan p;
  p.target = Vector(10.0, -5.0);
  p.turn = Skill::CLOCKWISE;
  p.xMargin = 2.5;
  p.yMargin = 1.5;
  p.size = 3;
  p.stamina = 2000.0;
  p.power = 60.0;
  p.margin = 0.7;
  EXPECT_EQ(run(option, s), firstCommand(s, p));
  // The situation given to the option is not changed.
  EXPECT_EQ(describeSituation(s), describeSituation(situation(Vector(-10.0, 5.0), 90.0, Vector(0.0, 0.0))));
}

TEST_F(GoToOptionTest, MaxPlanSizeIsLimitedToAHundred) {
  struct Row {
    char const* value;
    unsigned int stored;
  };
  // Negative numbers and text end at 0, numbers above 100 at 100. 4294967295 is the largest 32-bit
  // unsigned value: taken as a signed int it would become -1 and be stored as 0, so this row tells
  // a real upper limit from a wrapped number.
  Row const rows[] = {{"5", 5u}, {"-1", 0u}, {"100", 100u}, {"101", 100u}, {"4294967295", 100u}, {"abc", 0u}};
  for (Row const& row : rows) {
    EXPECT_EQ(asGoTo(goTo({{"maxPlanSize", row.value}})).maxPlanSize, row.stored) << row.value;
  }
}

TEST_F(GoToOptionTest, BehaviorNamedByABoolResult) {
  std::unique_ptr<BasicOption> option =
      goTo({{"targetID", "FIXED"}, {"x", "-10"}, {"goToBehavior", "GoalieInterceptBackwards"}});
  GoToOption& g = asGoTo(option);
  // A word that is no plain behavior is kept as a symbol, and the undefined behavior marks that
  // the symbol decides anew in each cycle.
  EXPECT_EQ(g.goToBehavior, Skill::UNDEF_GOTO_BEHAVIOR);
  EXPECT_EQ(g.goToBehaviorSymbol, "GoalieInterceptBackwards");

  Situation const s = facingAway();
  Plan backward;
  backward.target = Vector(-10.0, 0.0);
  backward.behavior = Skill::BACKWARD;
  Plan normal = backward;
  normal.behavior = Skill::NORMAL;
  // The point lies straight behind the body, where running backwards and running normally have to
  // start differently. If they did not, the loop below would pass whichever one the option chose.
  ASSERT_NE(firstCommand(s, backward), firstCommand(s, normal));
  // Going back to true shows that the result is not remembered from an earlier cycle.
  for (bool value : {true, false, true}) {
    pool.GoalieInterceptBackwards = value;
    EXPECT_EQ(run(option, s), firstCommand(s, value ? backward : normal)) << value;
  }
  // An unknown result name: normal running and a line in every cycle.
  std::unique_ptr<BasicOption> unknown = goTo({{"targetID", "FIXED"}, {"x", "-10"}, {"goToBehavior", "Sideways"}});
  for (int cycle = 0; cycle < 2; ++cycle) {
    std::string command;
    std::string const err = stderrOf([&] { command = run(unknown, s); });
    // The failed look-up yields false, so the option runs as in the false case above.
    EXPECT_EQ(command, firstCommand(s, normal));
    EXPECT_EQ(err, errorLine("getBoolSymbolValue", "unknown Symbol Sideways in theAnalyzerBoolSymbolMap"));
  }
  // The plain words.
  EXPECT_EQ(asGoTo(goTo({{"goToBehavior", "BACKWARD"}})).goToBehavior, Skill::BACKWARD);
  // A plain word leaves the symbol empty, so no look-up is needed in the cycle.
  EXPECT_EQ(asGoTo(goTo({{"goToBehavior", "FORWARD"}})).goToBehaviorSymbol, "");
}

// The first row meets all conditions of the rule, and the rows that fall back to NORMAL each spoil
// a single one, so a failure names the condition at fault.
TEST_F(GoToOptionTest, BackwardRuleTowardTheInterceptionPoint) {
  struct Row {
    char const* name;
    char const* behavior;
    double speed;
    double angleDiff;
    int steps;
    double reserve;  // stamina above the recovery threshold + 1
    Skill::GOTO_BEHAVIOR expected;
  };
  // 4 steps pass and 5 fail, which fixes that bound exactly. For the angle, 150 degrees is not
  // enough and 160 is, on either side of the body. The last two rows show the precedence: the rule
  // replaces a stored FORWARD when it holds, and otherwise the stored behavior stays.
  Row const rows[] = {
      {"all four hold", "NORMAL", 1.0, 160.0, 2, 1000.0, Skill::BACKWARD},
      {"other side", "NORMAL", 1.0, -160.0, 2, 1000.0, Skill::BACKWARD},
      {"steps 5", "NORMAL", 1.0, 160.0, 5, 1000.0, Skill::NORMAL},
      {"steps 4", "NORMAL", 1.0, 160.0, 4, 1000.0, Skill::BACKWARD},
      {"slow", "NORMAL", 0.05, 160.0, 2, 1000.0, Skill::NORMAL},
      {"angle 150", "NORMAL", 1.0, 150.0, 2, 1000.0, Skill::NORMAL},
      {"reserve just too small", "NORMAL", 1.0, 160.0, 2, 400.0, Skill::NORMAL},
      {"stored forward", "FORWARD", 1.0, 150.0, 2, 1000.0, Skill::FORWARD},
      {"forward replaced", "FORWARD", 1.0, 160.0, 2, 1000.0, Skill::BACKWARD},
  };
  Configuration const* c = Configuration::instance();
  for (Row const& row : rows) {
    std::unique_ptr<BasicOption> option = goTo({{"targetID", "INTERCEPT"}, {"goToBehavior", row.behavior}});
    Vector const point(-10.0, 0.0);
    pool.MyInterceptPoint = point;
    pool.GoalieInterceptSteps = row.steps;
    // The point lies at 180 degrees as seen from the origin. An angleDiff of 160 gives the body
    // direction 20, and -160 gives 340, which is equally far off on the other side.
    Situation s = situation(Vector(0.0, 0.0), 180.0 - row.angleDiff, Vector(20.0, 20.0));
    // This is a copy: the changes below reach the situation only through setPlayer.
    Player me = s.playerWithId(ME);
    // The velocity is across the line to the point in each row, so only its length varies.
    me.vel = polar(row.speed, 90.0);
    // Built from the configuration, so the reserve keeps its meaning when the server parameters
    // differ.
    me.stamina = row.reserve + c->recover_dec_thr * c->stamina_max + 1.0;
    s.setPlayer(me);

    // Checked on three levels: the bare rule, the behavior chosen for the cycle, and the command
    // that comes out. For a row that expects FORWARD the bare rule has to say no.
    EXPECT_EQ(asGoTo(option).runBackwardsToIntercept(me, point), row.expected == Skill::BACKWARD) << row.name;
    EXPECT_EQ(asGoTo(option).cycleGoToBehavior(s), row.expected) << row.name;
    Plan p;
    p.target = point;
    p.behavior = row.expected;
    EXPECT_EQ(run(option, s), firstCommand(s, p)) << row.name;
  }
}

// Nothing has computed a goalie interception yet: the rule stays off.
TEST_F(GoToOptionTest, BackwardRuleIsOffBeforeAnyGoalieSearch) {
  // The rule accepts up to 4 steps, so the pool has to start above that. An initial 0 would look
  // like an interception that is already there.
  EXPECT_GT(pool.GoalieInterceptSteps, 4);
  std::unique_ptr<BasicOption> option = goTo({{"targetID", "INTERCEPT"}});
  pool.MyInterceptPoint = Vector(-10.0, 0.0);
  // The body differs from the direction to the point by 170 degrees and the speed is 1.0 below, so
  // angle and speed would allow the backward run.
  Situation s = situation(Vector(0.0, 0.0), 10.0, Vector(20.0, 20.0));
  Player me = s.playerWithId(ME);
  me.vel = polar(1.0, 90.0);
  s.setPlayer(me);
  EXPECT_EQ(asGoTo(option).cycleGoToBehavior(s), Skill::NORMAL);
}

TEST_F(GoToOptionTest, TargetMarginFromThePlayerType) {
  std::unique_ptr<BasicOption> option =
      goTo({{"targetID", "FIXED"}, {"x", "0.9"}, {"targetMargin", "INTERCEPT_RANGE"}});
  GoToOption& g = asGoTo(option);
  // DBL_MAX only holds the place: with the flag set, cycleTargetMargin works out the number.
  EXPECT_EQ(g.targetMargin, DBL_MAX);
  EXPECT_TRUE(g.useInterceptRange);
  PlayerTypes* types = PlayerTypes::instance();
  double const kickable = types->params[PlayerTypes::KICKABLE_AREA][0];
  // The margin ends 0.1 m inside the kickable area, so a player that arrives has the point within
  // reach and not just at its edge.
  EXPECT_DOUBLE_EQ(g.cycleTargetMargin(), kickable - 0.1);

  // Read in every cycle: a player type with a larger kickable area.
  int typeWithOtherArea = -1;
  // Keeps the last type whose area differs by more than rounding. If all types are alike it stays
  // -1 and the check is skipped instead of failing.
  for (int t = 1; t < PlayerTypes::TYPE_COUNT; ++t)
    if (std::fabs(types->params[PlayerTypes::KICKABLE_AREA][t] - kickable) > 1e-6) typeWithOtherArea = t;
  if (typeWithOtherArea > 0) {
    // PlayerTypes is a singleton that other tests use too, so the slot is set back below. The
    // check in between is an EXPECT for that reason: a failing ASSERT would return before the
    // reset.
    types->typeOfSlot[ME - TEAMMATE_1] = typeWithOtherArea;
    EXPECT_DOUBLE_EQ(g.cycleTargetMargin(), types->params[PlayerTypes::KICKABLE_AREA][typeWithOtherArea] - 0.1);
    types->typeOfSlot[ME - TEAMMATE_1] = 0;
  }

  // 0.9 m away: within the range nothing is planned, with 0.3 the player moves.
  Situation const s = situation(Vector(0.0, 0.0), 0.0, Vector(20.0, 20.0));
  Plan within;
  within.target = Vector(0.9, 0.0);
  within.margin = kickable - 0.1;
  // Makes sure that the planner has nothing to do with this margin; only then does the empty
  // action below say something about the range.
  ASSERT_TRUE(planOf(s, within).empty());
  Situation copy(s);
  std::string const empty = Skill::simpleEmptyAction(copy, ME).commandString();
  EXPECT_EQ(run(option, s), empty);
  std::unique_ptr<BasicOption> plain = goTo({{"targetID", "FIXED"}, {"x", "0.9"}});
  EXPECT_NE(run(plain, s), empty);

  // Numbers stay numbers; any other word is refused.
  EXPECT_EQ(asGoTo(goTo({{"targetMargin", "-3"}})).targetMargin, -3.0);
  std::unique_ptr<BasicOption> refused = create("goTo");
  // A refused word leaves the old margin in place, unlike goToBehavior, which keeps an unknown
  // word as a symbol and reports it when the option runs.
  EXPECT_EQ(stderrOf([&] { refused->setParameter("targetMargin", "RANGE"); }),
            errorLine("setParameter", "Unknown targetMarginType: RANGE\n"));
  EXPECT_EQ(asGoTo(refused).targetMargin, 0.3);
  EXPECT_FALSE(asGoTo(refused).useInterceptRange);
  EXPECT_DOUBLE_EQ(asGoTo(refused).cycleTargetMargin(), 0.3);
}

// Toward the goalie's interception point the range is the catch reach: a body
// line 20 degrees off a point 3 m away passes within it, so the goalie dashes
// where the kickable area would make it turn first.
TEST_F(GoToOptionTest, InterceptRangeOfTheGoalieIsItsCatchReach) {
  Configuration const* conf = Configuration::instance();
  // The catch area is a rectangle of length l and width w ahead of the goalie. Its farthest corner
  // is l forward and w/2 aside, hence sqrt(l^2 + w^2/4), less the same 0.1 m as for the kickable
  // area.
  double const reach = std::sqrt(conf->catchable_area_l * conf->catchable_area_l +
                                 conf->catchable_area_w * conf->catchable_area_w / 4.0) - 0.1;
  double const kickable = PlayerTypes::instance()->params[PlayerTypes::KICKABLE_AREA][0];
  ASSERT_GT(reach, kickable);
  // The body line along x misses this point by 3 * sin(20 degrees) = 1.03 m, so a straight dash is
  // enough only for a margin larger than that.
  Vector const point = polar(3.0, 20.0);
  pool.GoalieInterceptPoint = point;
  // Far above the 4 steps of the backward rule, which therefore stays out of this test.
  pool.GoalieInterceptSteps = 1000;
  Situation const s = situation(Vector(0.0, 0.0), 0.0, Vector(20.0, 20.0));
  struct Row {
    char const* target;
    double margin;
  };
  // Both rows use the same point, so the kind of target alone selects the margin.
  Row const rows[] = {{"GOALIE_INTERCEPT", reach}, {"FIXED", kickable - 0.1}};
  for (Row const& row : rows) {
    // std::to_string rounds to six decimals, which does no harm here because these options are
    // asked only for their margin.
    std::unique_ptr<BasicOption> option = goTo({{"targetID", row.target},
                                                {"x", std::to_string(point.x)},
                                                {"y", std::to_string(point.y)},
                                                {"targetMargin", "INTERCEPT_RANGE"}});
    EXPECT_DOUBLE_EQ(asGoTo(option).cycleTargetMargin(), row.margin) << row.target;
  }
  std::unique_ptr<BasicOption> goalie =
      goTo({{"targetID", "GOALIE_INTERCEPT"}, {"targetMargin", "INTERCEPT_RANGE"}});
  std::string const command = run(goalie, s);
  // rfind with start position 0 can match only at the very beginning, so this tests for a prefix.
  EXPECT_EQ(command.rfind("(dash ", 0), 0u) << command;
  Plan kick;
  kick.target = point;
  kick.margin = kickable - 0.1;
  // The counter-check: with the smaller margin the same point needs a turn first, so the dash
  // above is due to the catch reach.
  EXPECT_EQ(firstCommand(s, kick).rfind("(turn ", 0), 0u) << firstCommand(s, kick);
}

TEST_F(GoToOptionTest, StaminaLimitNamedByADoubleResult) {
  std::unique_ptr<BasicOption> option = goTo({{"staminaLimit", "GoalieInterceptStaminaLimit"}});
  GoToOption& g = asGoTo(option);
  // As with the margin, DBL_MAX holds the place while the stored name supplies the limit in each
  // cycle.
  EXPECT_EQ(g.staminaLimit, DBL_MAX);
  EXPECT_EQ(g.staminaLimitSymbol, "GoalieInterceptStaminaLimit");
  for (double value : {1500.0, 2500.0}) {
    pool.GoalieInterceptStaminaLimit = value;
    EXPECT_EQ(g.cycleStaminaLimit(), value);
  }
  // An unknown name: 0.0 and a line in every cycle.
  std::unique_ptr<BasicOption> unknown = goTo({{"targetID", "FIXED"}, {"x", "-10"}, {"staminaLimit", "Puste"}});
  Situation s = facingAway();
  Plan p;
  p.target = Vector(-10.0, 0.0);
  // An unknown name gives 0.0 and not the default of 1201.
  p.stamina = 0.0;
  for (int cycle = 0; cycle < 2; ++cycle) {
    std::string command;
    std::string const err = stderrOf([&] { command = run(unknown, s); });
    EXPECT_EQ(command, firstCommand(s, p));
    EXPECT_EQ(err, errorLine("getDoubleSymbolValue", "unknown Symbol Puste in theAnalyzerDoubleSymbolMap"));
  }
  // A number that starts with a sign is a number.
  EXPECT_EQ(asGoTo(goTo({{"staminaLimit", "-3"}})).staminaLimit, -3.0);
}

TEST_F(GoToOptionTest, PowerLimitFromANumberTarget) {
  std::unique_ptr<BasicOption> option =
      goTo({{"targetID", "FIXED"}, {"x", "30"}, {"desiredMaxPower", "GOALIE_POSITION_MAX_POWER"}});
  GoToOption& g = asGoTo(option);
  // DBL_MAX again stands for a value that is read per cycle, here through the number target.
  EXPECT_EQ(g.desiredMaxPower, DBL_MAX);
  EXPECT_EQ(g.maxPowerTarget.id, DoubleTargetId::GOALIE_POSITION_MAX_POWER);
  Situation const s = situation(Vector(0.0, 0.0), 0.0, Vector(20.0, 20.0));
  Plan p;
  p.target = Vector(30.0, 0.0);
  for (double power : {30.0, 80.0}) {
    pool.GoaliePositionMaxPower = power;
    EXPECT_EQ(g.cycleMaxPower(s), power);
    p.power = power;
    EXPECT_EQ(run(option, s), firstCommand(s, p)) << power;
  }
  EXPECT_EQ(asGoTo(goTo({{"desiredMaxPower", "60"}})).desiredMaxPower, 60.0);
  // "UNKNOWN" names no result: the line, and the id is kept as the look-up gave it.
  std::unique_ptr<BasicOption> unknown = create("goTo");
  // The look-up knows the word UNKNOWN and stays silent, so the only line comes from setParameter.
  EXPECT_EQ(stderrOf([&] { unknown->setParameter("desiredMaxPower", "UNKNOWN"); }),
            errorLine("setParameter", "Unknown TARGET: UNKNOWN\n"));
  EXPECT_EQ(asGoTo(unknown).maxPowerTarget.id, DoubleTargetId::UNKNOWN);
  // The numeric limit is replaced even though the name is refused, so the default of 100 is gone.
  EXPECT_EQ(asGoTo(unknown).desiredMaxPower, DBL_MAX);
}

TEST_F(GoToOptionTest, EmptyPlanTowardAnInterceptionPointIsPlannedAgainClosely) {
  struct Row {
    char const* target;
    bool replanned;
  };
  Row const rows[] = {{"GOALIE_INTERCEPT", true}, {"INTERCEPT", true}, {"BALL", false}, {"FIXED", false}};
  // The point is sqrt(0.2^2 + 0.1^2) = 0.22 m away: inside the default margin of 0.3, which makes
  // the first plan empty, but outside the 0.01 of the second try.
  Vector const near(0.2, 0.1);
  pool.GoalieInterceptPoint = near;
  pool.MyInterceptPoint = near;
  pool.GoalieInterceptSteps = 1000;
  // The ball lies at the same point, so all four kinds of target lead to one place and only the
  // kind decides about the second plan.
  Situation const s = situation(Vector(0.0, 0.0), 90.0, near);
  Plan first;
  first.target = near;
  ASSERT_TRUE(planOf(s, first).empty());
  Plan close = first;
  close.margin = 0.01;
  std::string const replanned = firstCommand(s, close);
  Situation copy(s);
  std::string const empty = Skill::simpleEmptyAction(copy, ME).commandString();
  // Without this difference the rows could not show whether a second plan was made.
  ASSERT_NE(replanned, empty);
  for (Row const& row : rows) {
    std::unique_ptr<BasicOption> option = goTo({{"targetID", row.target}, {"x", "0.2"}, {"y", "0.1"}});
    EXPECT_EQ(run(option, s), row.replanned ? replanned : empty) << row.target;
  }
}

// The two directions across the ball are its direction plus and minus 90 degrees, and the smaller
// signed turn wins. For the ball at (-5, -5), direction 225, they are 135 and 315, so a body at
// 110 turns by 25. A body at 80 is 10 degrees off 90 and stays, within the tolerance. With the
// body at 0 and the ball ahead both ways are equally long and the positive one is taken; a ball on
// the player gives no turn.
TEST_F(GoToOptionTest, TurnAcrossTheBallTakesTheNearerWayBeyondTheTolerance) {
  struct Row {
    double bodyDir;
    Vector ball;
    double turn;
  };
  // The player at the origin; across the ball at (10, 0) is 90 or 270 degrees.
  Row const rows[] = {
      {0.0, Vector(10.0, 0.0), 90.0},     {90.0, Vector(10.0, 0.0), 0.0},   {80.0, Vector(10.0, 0.0), 0.0},
      {60.0, Vector(10.0, 0.0), 30.0},    {270.0, Vector(10.0, 0.0), 0.0},  {200.0, Vector(10.0, 0.0), 70.0},
      {300.0, Vector(10.0, 0.0), -30.0},  {0.0, Vector(0.0, 10.0), 0.0},    {45.0, Vector(0.0, 10.0), -45.0},
      {110.0, Vector(-5.0, -5.0), 25.0}, {0.0, Vector(0.0, 0.0), 0.0},
  };
  for (Row const& row : rows) {
    Player const me = player(ME, Vector(0.0, 0.0), row.bodyDir);
    EXPECT_NEAR(GoToOption::turnAcrossBall(me, row.ball), row.turn, 1e-9) << row.bodyDir << " " << row.ball;
  }
}

TEST_F(GoToOptionTest, ArrivedAcrossTheBallTurnsOnlyWithinTheMargin) {
  Situation const s = situation(Vector(0.0, 0.0), 0.0, Vector(10.0, 0.0));
  Situation copy(s);
  std::string const empty = Skill::simpleEmptyAction(copy, ME).commandString();
  // Each skill call gets its own copy, so the first cannot influence the second.
  Situation turnCopy(s);
  std::string const quarterTurn = Skill::simpleTurn(turnCopy, ME, 90.0).commandString();
  // 0.1 m is within the default margin of 0.3, so the plan is empty. A fixed target is not planned
  // again more closely, which leaves room for the turn.
  std::unique_ptr<BasicOption> plain = goTo({{"targetID", "FIXED"}, {"x", "0.1"}, {"y", "0.0"}});
  std::unique_ptr<BasicOption> across =
      goTo({{"targetID", "FIXED"}, {"x", "0.1"}, {"y", "0.0"}, {"arrivedFacing", "ACROSS_BALL"}});
  EXPECT_EQ(run(plain, s), empty);
  // The ball is straight ahead, so facing across it takes 90 degrees.
  EXPECT_EQ(run(across, s), quarterTurn);
  // Still on the way: the run comes first.
  std::unique_ptr<BasicOption> far =
      goTo({{"targetID", "FIXED"}, {"x", "0.0"}, {"y", "8.0"}, {"arrivedFacing", "ACROSS_BALL"}});
  Plan toFar;
  toFar.target = Vector(0.0, 8.0);
  EXPECT_EQ(run(far, s), firstCommand(s, toFar));
  EXPECT_NE(stderrOf([&] { across->setParameter("arrivedFacing", "SIDEWAYS"); }), "");
  // The refused word leaves the facing that was set before.
  EXPECT_EQ(asGoTo(across).arrivedFacing, GoToOption::ACROSS_BALL);
}

TEST_F(GoToOptionTest, TheGoalieDashesOffItsBodyLineInsteadOfTurningWhenThatIsNoSlower) {
  // 2.8 m away at 40 degrees, so the body line misses the point by 2.8 * sin(40 degrees) = 1.80 m.
  Vector const aside(2.8 * std::cos(40.0 * M_PI / 180.0), 2.8 * std::sin(40.0 * M_PI / 180.0));
  pool.GoalieInterceptPoint = aside;
  // Both interception points are equal, so a different command can come only from the kind of
  // target.
  pool.MyInterceptPoint = aside;
  // Few enough steps for the backward rule, but the point is only 40 degrees off the body, so that
  // rule does not apply.
  pool.GoalieInterceptSteps = 3;
  Situation const s = situation(Vector(0.0, 0.0), 0.0, Vector(20.0, 0.0));
  Plan toAside;
  toAside.target = aside;
  toAside.margin = GoalieInterceptionSearch::catchReach();
  // The ordinary plan turns first even with the full catch reach as margin, so a dash has to come
  // from the option's own choice.
  ASSERT_EQ(firstCommand(s, toAside).rfind("(turn ", 0), 0u);
  struct Row {
    char const* target;
    bool directed;
  } const rows[] = {{"GOALIE_INTERCEPT", true}, {"INTERCEPT", false}};
  for (Row const& row : rows) {
    std::unique_ptr<BasicOption> option = goTo({{"targetID", row.target}, {"targetMargin", "INTERCEPT_RANGE"}});
    std::string const sent = run(option, s);
    // The point is at +40 degrees from the body, while the command text carries the direction with
    // the opposite sign.
    if (row.directed) EXPECT_EQ(sent, "(dash 100 -40)");
    else EXPECT_EQ(sent.rfind("(turn ", 0), 0u) << sent;
  }
}

TEST_F(GoToOptionTest, UnknownParameterNameWritesItsLineAndChangesNothing) {
  std::unique_ptr<BasicOption> option = create("goTo");
  EXPECT_EQ(stderrOf([&] { option->setParameter("foo", "1"); }),
            errorLine("setParameter", "unknown OptionParameterName: \"foo\" in GoToOption"));
  EXPECT_EQ(asGoTo(option).targetMargin, 0.3);
  EXPECT_EQ(asGoTo(option).target.value, Vector(0.0, 0.0));
  // Names are case-sensitive.
  EXPECT_NE(stderrOf([&] { option->setParameter("TargetMargin", "1"); }), "");
  EXPECT_EQ(asGoTo(option).targetMargin, 0.3);
}

TEST_F(GoToOptionTest, RegisteredAsGoTo) {
  std::unique_ptr<BasicOption> option = create("goTo", "runner");
  // An ASSERT, because the lines below dereference the option. A null pointer also fails here,
  // since dynamic_cast passes null through.
  ASSERT_NE(dynamic_cast<GoToOption*>(option.get()), nullptr);
  EXPECT_EQ(option->name, "runner");
  EXPECT_EQ(option->getTypeAsString(), "BASIC_OPTION");
  // Running to a point passes no ball, so there is nothing to report.
  EXPECT_EQ(option->getPassedBall(), nullptr);
}

}  // namespace
