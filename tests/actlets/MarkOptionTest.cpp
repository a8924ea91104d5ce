/*
 * Creates "mark" options through the factory and compares their members, target points and
 * commands with expected values. A test usually sets parameters as text, fills the mark blocks of
 * the shared pool, asks the target for its point in a fixed scene and then executes the option.
 * The expected command comes from markPlan(), which calls the go-to skill directly with the same
 * point and limits, so the tests pin down which arguments the option hands on and not how the
 * skill moves. The pool must be filled before a target is evaluated, because type, allocation and
 * length only select which pool entries are used.
 */
#include "behavior/BasicOptionFactory.h"
#include "plugins/actlets/GoToOption.h"
#include "plugins/actlets/MarkOption.h"
#include "tests/actlets/ActletTestSupport.h"
#include "worldmodel/Skill.h"

#include <cfloat>
#include <string>
#include <vector>

namespace {

// Supplies the players and pool entries that the mark tests share. scene() builds a new Situation
// on each call, while fillBlocks() changes the pool that the created options point to, so a test
// calls it before asking a target for its point.
class MarkOptionTest : public ActletTest {
protected:
  // The cast to a reference throws std::bad_cast when the factory delivered another type, which
  // fails the test at once. The option must not be null, and the reference is valid only as long
  // as the unique_ptr holds the object.
  static MarkOption& asMark(std::unique_ptr<BasicOption> const& option) { return dynamic_cast<MarkOption&>(*option); }

  // The own player at (-30, 0), an opponent (id 8) at (-20, 10), the ball at (0, 10).
  Situation scene() const {
    Situation s = situation(Vector(-30.0, 0.0), 0.0, Vector(0.0, 10.0));
    s.setPlayer(player(OPPONENT, Vector(-20.0, 10.0), 180.0));
    s.setPlayer(player(OTHER, Vector(-25.0, -15.0), 180.0));
    return s;
  }
  // The dynamic block names OPPONENT, the double block OTHER.
  void fillBlocks() {
    // The positions repeat those in scene(), so pool and situation agree about where both
    // opponents stand. The two blocks name different players, which lets a test tell from the
    // point alone which block was read.
    pool.DynamicMarkOpponent = OPPONENT;
    pool.DynamicMarkOpponentPos = Vector(-20.0, 10.0);
    pool.DynamicMarkOpponentVel = Vector(0.0, 0.0);
    pool.DoubleMarkOpponent = OTHER;
    pool.DoubleMarkOpponentPos = Vector(-25.0, -15.0);
    pool.DoubleMarkOpponentVel = Vector(0.0, 0.0);
  }

  static constexpr PLAYER_ID OPPONENT = static_cast<PLAYER_ID>(8);
  static constexpr PLAYER_ID OTHER = static_cast<PLAYER_ID>(9);
};

// Gives the command that the option is expected to send, namely the first action of the plan. The
// skill runs on a copy because s is const. An empty plan has no front element, so it yields
// "(none)", a text that also lets a test check whether there was any plan at all.
std::string markPlan(Situation const& s, Vector const& target, double margin, double stamina, double power,
                     unsigned int size) {
  Situation copy(s);
  std::vector<Action> const plan = Skill::goToTarget(copy, ActletTest::ME, target, margin, stamina, Skill::NORMAL,
                                                     Skill::UNDEF_TURN_BEHAVIOR, power, size, DBL_MAX, DBL_MAX, false);
  return plan.empty() ? "(none)" : plan.front().commandString();
}

TEST_F(MarkOptionTest, DefaultsMarkTheBallDynamically) {
  std::unique_ptr<BasicOption> option = create("mark", "marker");
  ASSERT_NE(dynamic_cast<MarkOption*>(option.get()), nullptr);
  MarkOption& m = asMark(option);
  EXPECT_EQ(option->name, "marker");
  EXPECT_EQ(option->getTarget(), &m.target);
  EXPECT_EQ(m.target.id, VectorTargetId::MARK);
  EXPECT_EQ(m.target.value, Vector(0.0, 0.0));
  EXPECT_EQ(m.target.markType, VectorTarget::BALL);
  EXPECT_EQ(m.target.markAllocation, VectorTarget::DYNAMIC);
  EXPECT_EQ(m.target.markLength, -99.9);
  EXPECT_EQ(m.targetMargin, 0.5);
  EXPECT_DOUBLE_EQ(m.staminaLimit, 1201.0);
  EXPECT_EQ(m.desiredMaxPower, 100.0);
  EXPECT_EQ(m.maxPlanSize, 1u);
  EXPECT_EQ(m.pool, &pool);

  // Without type and allocation: the pool's ball length (the mark analyzer's 2 m)
  // from the dynamic opponent toward the ball.
  fillBlocks();
  // The option was created before these pool values were set, so the target has to read them when
  // getValue() is called. Opponent and ball both have y = 10, so the whole length goes into x: -20
  // + 2 = -18.
  pool.MarkBallLength = 2.0;
  Situation const s = scene();
  Vector const point = m.target.getValue(s);
  EXPECT_NEAR(point.x, -18.0, 1e-9);
  EXPECT_NEAR(point.y, 10.0, 1e-9);
  std::string command;
  EXPECT_EQ(stderrOf([&] { command = option->execute(s, neck).commandString(); }), "");
  EXPECT_EQ(command, markPlan(s, point, 0.5, 1201.0, 100.0, 1));
}

TEST_F(MarkOptionTest, TypeAndAllocationWords) {
  struct Row {
    char const* name;
    char const* value;
    int type;
    int allocation;
  };
  Row const rows[] = {
      {"type", "BALL", VectorTarget::BALL, VectorTarget::DYNAMIC},
      {"type", "OPPONENT", VectorTarget::OPPONENT, VectorTarget::DYNAMIC},
      {"type", "GOAL", VectorTarget::GOAL, VectorTarget::DYNAMIC},
      {"type", "PASS", VectorTarget::PASS, VectorTarget::DYNAMIC},
      {"type", "BISECTOR", VectorTarget::BISECTOR, VectorTarget::DYNAMIC},
      {"allocation", "DYNAMIC", VectorTarget::BALL, VectorTarget::DYNAMIC},
      {"allocation", "DYNAMIC_DOUBLE", VectorTarget::BALL, VectorTarget::DYNAMIC_DOUBLE},
      {"allocation", "DYNAMIC_STANDARD", VectorTarget::BALL, VectorTarget::DYNAMIC_STANDARD},
      {"allocation", "AUTO", VectorTarget::BALL, VectorTarget::AUTO},
  };
  // Each row sets one parameter and checks both members, so a word for the type must leave the
  // allocation at its default and the other way round.
  for (Row const& row : rows) {
    std::unique_ptr<BasicOption> option = make("mark", {{row.name, row.value}});
    EXPECT_EQ(asMark(option).target.markType, row.type) << row.value;
    EXPECT_EQ(asMark(option).target.markAllocation, row.allocation) << row.value;
  }
}

TEST_F(MarkOptionTest, UnknownWordsWriteTheirLinesAndKeepTheValue) {
  struct Row {
    char const* name;
    char const* value;
    std::string line;
  };
  // Words are matched exactly: "ball" in lower case is refused, and so is "STANDARD" without its
  // prefix "DYNAMIC_".
  Row const rows[] = {
      {"type", "X", errorLine("setParameter", "unknown MarkTypeX")},
      {"type", "ball", errorLine("setParameter", "unknown MarkTypeball")},
      {"allocation", "STANDARD", errorLine("setParameter", "unknown MarkAllocationTypeSTANDARD")},
      {"foo", "1", errorLine("setParameter", "unknown OptionParameterName: \"foo\" in MarkOption")},
  };
  for (Row const& row : rows) {
    // Both members start from values other than the defaults BALL and DYNAMIC. A refused word that
    // reset a member to its default would therefore be noticed.
    std::unique_ptr<BasicOption> option = make("mark", {{"type", "GOAL"}, {"allocation", "DYNAMIC_DOUBLE"}});
    EXPECT_EQ(stderrOf([&] { option->setParameter(row.name, row.value); }), row.line) << row.value;
    EXPECT_EQ(asMark(option).target.markType, VectorTarget::GOAL) << row.value;
    EXPECT_EQ(asMark(option).target.markAllocation, VectorTarget::DYNAMIC_DOUBLE) << row.value;
    EXPECT_EQ(asMark(option).targetMargin, 0.5) << row.value;
  }
}

TEST_F(MarkOptionTest, OpponentOfTheDoubleBlockWithMarginHalfAMetre) {
  fillBlocks();
  Situation const s = scene();
  std::unique_ptr<BasicOption> option = make("mark", {{"type", "OPPONENT"}, {"allocation", "DYNAMIC_DOUBLE"}});
  Vector const point = option->getTarget()->getValue(s);
  EXPECT_EQ(point, Vector(-25.0, -15.0));
  EXPECT_EQ(option->execute(s, neck).commandString(), markPlan(s, point, 0.5, 1201.0, 100.0, 1));
  // Standing within half a metre of it: nothing to do.
  Situation there = s;
  // The distance to the target is 25.3 - 25.0 = 0.3, which lies inside the option's margin of 0.5.
  // The last check plans with a margin of 0.2 from the same place and does get an action, so it is
  // the margin that stops the player.
  there.setPlayer(player(ME, Vector(-25.3, -15.0), 0.0));
  Situation copy(there);
  EXPECT_EQ(option->execute(there, neck).commandString(), Skill::simpleEmptyAction(copy, ME).commandString());
  EXPECT_NE(markPlan(there, point, 0.2, 1201.0, 100.0, 1), "(none)");
}

TEST_F(MarkOptionTest, AutoAllocationIsReportedByTheTarget) {
  fillBlocks();
  std::unique_ptr<BasicOption> option = make("mark", {{"allocation", "AUTO"}});
  EXPECT_EQ(asMark(option).target.markAllocation, 3);
  // AUTO is accepted as a parameter word, and the complaint comes only when the point is computed.
  // The message carries the number of the enum value, which is why the stored value is compared
  // with 3 first.
  std::string const err = stderrOf([&] { option->getTarget()->getValue(scene()); });
  EXPECT_NE(err.find("unknown MarkAllocationType 3"), std::string::npos) << err;
}

TEST_F(MarkOptionTest, NegativeMarkLengthLeavesTheLengthToThePool) {
  fillBlocks();
  Situation const s = scene();
  struct Row {
    char const* length;
    double poolLength;
    double expectedX;  // the opponent stands at x = -20, the ball straight ahead
  };
  // A length of -1 follows the pool: 2 gives -18 and 4 gives -16. A length of 3 overrides the
  // pool's 4 and gives -20 + 3 = -17. Zero is not negative, so it counts as a length of its own
  // and puts the point on the opponent.
  Row const rows[] = {{"-1", 2.0, -18.0}, {"-1", 4.0, -16.0}, {"3", 4.0, -17.0}, {"0", 4.0, -20.0}};
  for (Row const& row : rows) {
    pool.MarkBallLength = row.poolLength;
    std::unique_ptr<BasicOption> option = make("mark", {{"markLength", row.length}});
    Vector const point = option->getTarget()->getValue(s);
    EXPECT_NEAR(point.x, row.expectedX, 1e-9) << row.length << " " << row.poolLength;
    EXPECT_NEAR(point.y, 10.0, 1e-9);
  }
}

TEST_F(MarkOptionTest, PlanParameters) {
  fillBlocks();
  Situation const s = scene();
  std::unique_ptr<BasicOption> option = make(
      "mark", {{"targetMargin", "1.5"}, {"staminaLimit", "2500"}, {"desiredMaxPower", "70"}, {"maxPlanSize", "4"}});
  MarkOption& m = asMark(option);
  EXPECT_EQ(m.targetMargin, 1.5);
  EXPECT_EQ(m.staminaLimit, 2500.0);
  EXPECT_EQ(m.desiredMaxPower, 70.0);
  EXPECT_EQ(m.maxPlanSize, 4u);
  Vector const point = m.target.getValue(s);
  // All four values differ from the defaults, and the reference plan is made with the same four.
  EXPECT_EQ(option->execute(s, neck).commandString(), markPlan(s, point, 1.5, 2500.0, 70.0, 4));

  // Plan sizes are kept within 0 to 100.
  struct Row {
    char const* value;
    unsigned int stored;
  };
  // The member is unsigned, so -1 has to be limited before it is stored or it would wrap to a huge
  // size. 5000000000 does not fit into 32 bits and ends at the upper limit, and text without a
  // number counts as 0.
  Row const rows[] = {{"-1", 0u}, {"100", 100u}, {"5000000000", 100u}, {"x", 0u}};
  // The temporary option lives until the end of the full expression, so its member can still be
  // read here.
  for (Row const& row : rows) EXPECT_EQ(asMark(make("mark", {{"maxPlanSize", row.value}})).maxPlanSize, row.stored);
}

TEST_F(MarkOptionTest, FactoryHoldsGoToAndMark) {
  BasicOptionFactory* const factory = BasicOptionFactory::instance();
  EXPECT_EQ(factory->creators.count("goTo"), 1u);
  EXPECT_EQ(factory->creators.count("mark"), 1u);
  std::unique_ptr<BasicOption> goTo = create("goTo");
  std::unique_ptr<BasicOption> mark = create("mark");
  EXPECT_NE(dynamic_cast<GoToOption*>(goTo.get()), nullptr);
  EXPECT_NE(dynamic_cast<MarkOption*>(mark.get()), nullptr);
  EXPECT_EQ(mark->getTypeAsString(), "BASIC_OPTION");
  // A mark option only moves the player, so it has no passed ball to offer.
  EXPECT_EQ(mark->getPassedBall(), nullptr);
}

}  // namespace
