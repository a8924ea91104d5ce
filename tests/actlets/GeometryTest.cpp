/*
 * Checks that options turn their parameters and the situation into the right skill call. The usual
 * path is to build a situation, make an option by its type name, execute it and compare the action
 * with one obtained by calling Skill directly on a copy. Catch and scanField directions are also
 * checked against worked numbers, since comparing two calls would not reveal an error in the
 * shared calculation. The fixture's neck, pool and server configuration are inputs or outputs too,
 * so tests set them before execution where they matter.
 */
#include "plugins/actlets/CatchOption.h"
#include "plugins/actlets/ScanFieldOption.h"
#include "tests/actlets/ActletTestSupport.h"
#include "worldmodel/Skill.h"

#include <cmath>

namespace {

class GeometryTest : public ActletTest {
protected:
  static std::string text(Action const& a) { return a.commandString(); }
  // Exact comparison of the doubles works because both actions come from the same skill code with
  // the same input. The cycle counts as well, so both sides must start from situations with the
  // same time.
  static bool sameAction(Action const& a, Action const& b) {
    return a.type == b.type && a.cycle == b.cycle && a.value1 == b.value1 && a.value2 == b.value2;
  }
  // The first command of a turn plan, or the empty action, on a copy.
  static Action turnToward(Situation const& s, Vector const& point, Skill::TURN_BEHAVIOR behavior) {
    Situation copy(s);
    std::vector<Action> const plan = Skill::turnTo(copy, ME, point, behavior);
    // A point that needs no turn can leave the plan empty, and front() on an empty vector is
    // undefined behaviour.
    if (!plan.empty()) return plan.front();
    return Skill::simpleEmptyAction(copy, ME);
  }
};

// ---- catch ----

TEST_F(GeometryTest, CatchDirections) {
  // The angle from the middle line of a catch box 1.2 long and 1.0 wide to its far corner. Turning
  // the box by it brings a ball near the far edge further inside: one at 1.15 m then lies about
  // 1.06 m along the box and 0.44 m aside.
  double const half = std::atan(0.5 / 1.2) * 180.0 / M_PI;   // about 22.62
  struct Case {
    double bodyDir;
    Vector ball;
    double direction;
  };
  // Results are signed angles relative to the body: a ball at 350 with the body at 0 gives -10,
  // and one at 300 with the body at 270 gives 30, plus the corner angle because it is 1.15 m away.
  // That turn also fits the sign in the far case at 170: 170 + 22.62 is 192.62, or -167.38, which
  // is cut to -90 and not to 90.
  Case const cases[] = {
      {0.0, Vector(0.5, 0.0), 0.0},
      {0.0, Vector(1.15, 0.0), half},
      {0.0, polar(0.5, 350.0), -10.0},
      {0.0, polar(1.05, 90.0), 90.0},                     // inside the edge: no turn
      {90.0, polar(0.5, 80.0), -10.0},                    // relative to the body
      {270.0, polar(1.15, 300.0), 30.0 + half},
      // Behind the body the server cuts the direction to 90 degrees either way.
      {0.0, polar(0.5, 110.0), 90.0},                     // the box there holds the ball
      {0.0, polar(0.45, 215.0), -90.0},
      {0.0, polar(1.15, 170.0), -90.0},                   // no box holds it: cut as the server would
      {0.0, polar(1.0, 200.0), -90.0},
      {270.0, polar(1.15, 100.0), -90.0},
  };
  for (Case const& c : cases) {
    // With the player at the origin, the ball's polar angle is its absolute direction, and
    // subtracting the body direction gives the relative one.
    Situation const s = situation(Vector(0.0, 0.0), c.bodyDir, c.ball);
    EXPECT_NEAR(CatchOption::catchDirection(s.relBall.pos), c.direction, 0.01) << c.ball << " body " << c.bodyDir;
    std::unique_ptr<BasicOption> option = make("catch");
    Situation copy(s);
    // The expected action uses catchDirection itself, so this part checks that the option passes
    // the direction on. The number is checked by the comparison above.
    Action const expected = Skill::simpleCatch(copy, ME, CatchOption::catchDirection(s.relBall.pos));
    Action const action = option->execute(s, neck);
    EXPECT_EQ(action.type, CATCH) << c.ball;
    EXPECT_TRUE(sameAction(action, expected)) << text(action) << " vs " << text(expected);
  }
  // A literal value guards against a mistake in the formula for half, which the table shares.
  EXPECT_NEAR(CatchOption::catchDirection(Vector(1.15, 0.0)), 22.62, 0.01);
}

// A ball beyond the corner of the box (only a goalie type's longer box holds
// it) is kept 0.48 m aside of the catch direction, not the corner's 0.52 m.
TEST_F(GeometryTest, CatchBeyondTheCornerKeepsTheBallWithinTheWidth) {
  double const half = std::atan(0.5 / 1.2) * 180.0 / M_PI;
  struct Case {
    double distance;
    double direction;
  };
  // The corner angle puts the ball 0.385 times its distance aside. At 1.22 m that is 0.47 m, below
  // 0.48, so the angle stays. At 1.35 m it would be 0.52 m, so the angle shrinks to asin(0.48 /
  // 1.35). The change comes at about 1.25 m.
  Case const cases[] = {
      {1.22, half},                                        // the corner's angle still keeps it within
      {1.35, std::asin(0.48 / 1.35) * 180.0 / M_PI},       // about 20.8
      {1.49, std::asin(0.48 / 1.49) * 180.0 / M_PI},
  };
  for (Case const& c : cases) {
    double const direction = CatchOption::catchDirection(Vector(c.distance, 0.0));
    EXPECT_NEAR(direction, c.direction, 0.01) << c.distance;
    // Half the width of the box is 0.5 m, and a ball further aside than that would fall outside
    // it.
    EXPECT_LE(c.distance * std::sin(direction * M_PI / 180.0), 0.5) << c.distance;
  }
}

TEST_F(GeometryTest, CatchFollowsTheServersCatchArea) {
  // Changed before the calls, so the direction must follow the current configuration and not
  // built-in sizes.
  conf->catchable_area_l = 2.0;
  conf->catchable_area_w = 1.0;
  // The corner of the longer box: 0.5 aside over 2.0 along, about 14.04 degrees.
  double const half = std::atan(0.25) * 180.0 / M_PI;
  // 1.95 m is turned and 1.85 m is not, so the switch lies between 0.05 and 0.15 m before the far
  // edge. The standard box behaves alike, with 1.15 m turned and 1.05 m not.
  EXPECT_NEAR(CatchOption::catchDirection(Vector(1.95, 0.0)), half, 0.01);
  EXPECT_NEAR(CatchOption::catchDirection(Vector(1.85, 0.0)), 0.0, 1e-9);
}

// An undefined position is passed on as the undefined value, without the corner angle or the cut
// to 90 being applied to it. The angle calculation reports it in one line.
TEST_F(GeometryTest, CatchWithoutABallSendsTheUndefinedDirection) {
  std::string const err = stderrOf([] { EXPECT_EQ(CatchOption::catchDirection(Vector()), UNDEF_DOUBLE); });
  EXPECT_EQ(err, errorLine("angle", "Angle from UNDEF Vector---!"));
}

// ---- scanField ----

TEST_F(GeometryTest, ScanFieldNextFaceDirection) {
  struct Case {
    double face;
    double view;
    double overlap;
    bool clockwise;
    double next;
  };
  // The step from the face direction is half the current view plus 22.5 less the overlap, added
  // for counter-clockwise and subtracted for clockwise, then brought into 0 to 360. For face 10,
  // view 45 and overlap 5 clockwise: 10 - 22.5 wraps to 347.5, and 347.5 - 22.5 + 5 is 330.
  Case const cases[] = {
      {0.0, 90.0, 5.0, false, 62.5},     // 45 + 22.5 - 5
      {0.0, 90.0, 5.0, true, 297.5},     // 315 - 22.5 + 5
      {350.0, 180.0, 5.0, false, 97.5},  // 80 + 22.5 - 5
      {350.0, 180.0, 5.0, true, 242.5},
      {10.0, 45.0, 5.0, true, 330.0},    // lower 347.5
      {300.0, 90.0, 0.0, false, 7.5},    // 345 + 22.5 wraps
      {200.0, 90.0, 10.0, false, 257.5},
  };
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make("scanField", {{"overlapping", std::to_string(c.overlap)}});
    auto& scan = dynamic_cast<ScanFieldOption&>(*option);
    // Set by hand because init(), which would choose the sense, is not called here.
    scan.turnClockwise = c.clockwise;
    EXPECT_NEAR(scan.nextFaceDirection(c.face, c.view), c.next, 1e-9) << c.face << " " << c.clockwise;
  }
  std::unique_ptr<BasicOption> option = make("scanField");
  // The undefined face must come back as exactly the undefined value, not as that value plus a
  // step.
  EXPECT_EQ(dynamic_cast<ScanFieldOption&>(*option).nextFaceDirection(UNDEF_DOUBLE, 90.0), UNDEF_DOUBLE);
}

TEST_F(GeometryTest, ScanFieldSenseFromInit) {
  struct Case {
    char const* direction;
    double face;
    Vector ball;
    bool clockwise;
  };
  // AUTO turns toward the ball's side: the ball's direction less the face direction, as a signed
  // angle, means clockwise when negative. Face 10 and ball 350 give -20, so clockwise, while face
  // 350 and ball 10 give +20, so counter-clockwise. Straight ahead counts as counter-clockwise. A
  // named sense wins over the ball, which lies on the other side in the last two rows.
  Case const cases[] = {
      {"AUTO", 0.0, polar(10.0, -30.0), true},
      {"AUTO", 0.0, polar(10.0, 0.0), false},
      {"AUTO", 0.0, polar(10.0, 30.0), false},
      {"AUTO", 90.0, polar(10.0, 60.0), true},
      {"AUTO", 350.0, polar(10.0, 10.0), false},
      {"AUTO", 10.0, polar(10.0, 350.0), true},
      {"AUTO", 0.0, polar(10.0, 180.0), true},   // 180 becomes -180
      {"CLOCK_WISE", 0.0, polar(10.0, 30.0), true},
      {"COUNTER_CLOCK_WISE", 0.0, polar(10.0, -30.0), false},
  };
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make("scanField", {{"direction", c.direction}});
    auto& scan = dynamic_cast<ScanFieldOption&>(*option);
    // Starting from the opposite sense means the check passes only if init() really writes the
    // field.
    scan.turnClockwise = !c.clockwise;
    option->init(situation(Vector(0.0, 0.0), c.face, c.ball));
    EXPECT_EQ(scan.turnClockwise, c.clockwise) << c.direction << " face " << c.face << " ball " << c.ball;
  }

  // Unknown ball: counter-clockwise.
  std::unique_ptr<BasicOption> option = make("scanField");
  auto& scan = dynamic_cast<ScanFieldOption&>(*option);
  scan.turnClockwise = true;
  Situation noBall = situation(Vector(0.0, 0.0), 0.0, Vector(1.0, 1.0));
  // A default ball has no defined position, so AUTO has no side to go by. The flag was preset to
  // true to show that init() resets it.
  noBall.setBall(Ball());
  std::string const err = stderrOf([&] { option->init(noBall); });
  EXPECT_FALSE(scan.turnClockwise);
  EXPECT_EQ(err, errorLine("angle", "Angle from UNDEF Vector---!"));
}

TEST_F(GeometryTest, ScanFieldTurnsTheBodyAndSetsANarrowCentredView) {
  struct Case {
    bool clockwise;
    double next;
  };
  // The two directions are the results for face 0, view 90 and overlap 5 from the table of next
  // directions.
  for (Case const& c : {Case{false, 62.5}, Case{true, 297.5}}) {
    Situation const s = situation(Vector(-10.0, 5.0), 0.0, Vector(20.0, 20.0));
    showToNeck(s);
    // The neck starts with settings that differ from the expected ones, so the checks below fail
    // for a setting the option leaves alone.
    neck.setViewBehavior(Neck::WIDE, VIEW_LOW);
    neck.setNeckBehavior(Neck::LOOK_AROUND, Neck::LEFT, 30.0);
    std::unique_ptr<BasicOption> option = make("scanField");
    dynamic_cast<ScanFieldOption&>(*option).turnClockwise = c.clockwise;
    Action const action = option->execute(s, neck);
    // The skill turns to a point, not to an angle, so the direction becomes a point 50 m from the
    // player. It must start at the player's position: taken from the origin it would give another
    // direction.
    Action const expected = turnToward(s, Vector(-10.0, 5.0) + polar(50.0, c.next), Skill::UNDEF_TURN_BEHAVIOR);
    EXPECT_EQ(action.type, TURN);
    EXPECT_TRUE(sameAction(action, expected)) << text(action) << " vs " << text(expected);
    EXPECT_EQ(neck.viewWidth, VIEW_NARROW);
    EXPECT_EQ(neck.viewQuality, VIEW_HIGH);
    EXPECT_EQ(neck.neckBehavior, Neck::TO_CENTER);
    EXPECT_EQ(neck.neckAlignment, Neck::CENTER);
    EXPECT_EQ(neck.overlap, 0.0);
  }
}

// Without a face direction there is no next direction: the turn gets the undefined point.
TEST_F(GeometryTest, ScanFieldWithoutAFaceDirection) {
  Situation s = situation(Vector(-10.0, 5.0), 0.0, Vector(20.0, 20.0));
  // The player is changed as a copy and must be stored again, or the situation would keep its old
  // face direction.
  Player me = s.playerWithId(ME);
  me.faceDir = UNDEF_DOUBLE;
  s.setPlayer(me);
  showToNeck(s);
  std::unique_ptr<BasicOption> option = make("scanField");
  Action action;
  Action expected;
  std::string const err = stderrOf([&] { action = option->execute(s, neck); });
  // The error text of the direct skill call is the yardstick, so the option may not add a message
  // of its own for the missing direction.
  std::string const expectedErr = stderrOf([&] { expected = turnToward(s, Vector(), Skill::UNDEF_TURN_BEHAVIOR); });
  EXPECT_TRUE(sameAction(action, expected)) << text(action) << " vs " << text(expected);
  EXPECT_EQ(err, expectedErr);
  // The view is still narrowed although no direction could be found.
  EXPECT_EQ(neck.viewWidth, VIEW_NARROW);
}

// ---- move ----

TEST_F(GeometryTest, MoveToAFixedPoint) {
  std::unique_ptr<BasicOption> option = make("move", {{"targetID", "FIXED"}, {"x", "-10"}, {"y", "5"}});
  Situation s = situation(Vector(0.0, 0.0), 0.0, Vector(0.0, 0.0));
  s.time = 37;
  Action const action = option->execute(s, neck);
  EXPECT_EQ(action.type, MOVE);
  // The action takes its cycle from the situation's time, here 37.
  EXPECT_EQ(action.cycle, 37);
  EXPECT_EQ(action.value1, -10.0);
  EXPECT_EQ(action.value2, 5.0);
  // The action keeps y as 5, but the command text carries it with the opposite sign. Comparing
  // value2 with the text therefore needs a change of sign.
  EXPECT_EQ(action.commandString(), "(move -10 -5)");
}

// Without a targetID the given x and y have no effect: the unknown target is reported and the move
// falls back to (0, 0).
TEST_F(GeometryTest, MoveWithoutATargetNameGoesToTheOrigin) {
  std::unique_ptr<BasicOption> option = make("move", {{"x", "-10"}, {"y", "5"}});
  Situation const s = situation(Vector(3.0, 3.0), 0.0, Vector(0.0, 0.0));
  Action action;
  std::string const err = stderrOf([&] { action = option->execute(s, neck); });
  std::string const line = errorLine("getValue", "VectorTarget::getValue() : UNKNOWN Target !\n");
  EXPECT_EQ(err, line + line);   // evaluated twice
  EXPECT_EQ(action.type, MOVE);
  EXPECT_EQ(action.value1, 0.0);
  EXPECT_EQ(action.value2, 0.0);
}

// ---- turnTo ----

TEST_F(GeometryTest, TurnToAPolarOrCartesianPoint) {
  struct Case {
    ParameterList parameters;
    Vector point;
    Skill::TURN_BEHAVIOR behavior;
  };
  // Length 10 at direction 90 gives (0, 10). Once x is given as well, the Cartesian form wins and
  // the missing y counts as 0, hence (3, 0). An unknown behaviour name such as "left" gives the
  // undefined behaviour, the same as leaving it out.
  Case const cases[] = {
      {{{"targetID", "FIXED"}, {"length", "10"}, {"direction", "90"}}, Vector(0.0, 10.0), Skill::UNDEF_TURN_BEHAVIOR},
      {{{"targetID", "FIXED"}, {"length", "10"}, {"direction", "90"}, {"x", "3"}}, Vector(3.0, 0.0),
       Skill::UNDEF_TURN_BEHAVIOR},
      {{{"targetID", "FIXED"}, {"x", "-5"}, {"y", "-5"}, {"behavior", "SMART"}}, Vector(-5.0, -5.0), Skill::SMART},
      {{{"targetID", "FIXED"}, {"x", "-5"}, {"y", "1"}, {"behavior", "CLOCKWISE"}}, Vector(-5.0, 1.0),
       Skill::CLOCKWISE},
      {{{"targetID", "FIXED"}, {"x", "-5"}, {"y", "1"}, {"behavior", "left"}}, Vector(-5.0, 1.0),
       Skill::UNDEF_TURN_BEHAVIOR},
  };
  // A body direction of 45 points at none of the targets, so a turn is needed in all rows.
  Situation const s = situation(Vector(0.0, 0.0), 45.0, Vector(20.0, 0.0));
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make("turnTo", c.parameters);
    Action const action = option->execute(s, neck);
    Action const expected = turnToward(s, c.point, c.behavior);
    EXPECT_EQ(action.type, TURN) << c.point;
    EXPECT_TRUE(sameAction(action, expected)) << c.point << ": " << text(action) << " vs " << text(expected);
  }
}

TEST_F(GeometryTest, TurnToThePointAlreadyFacedIsTheEmptyAction) {
  // The missing y counts as 0, so the point lies straight ahead of a body that faces 0.
  std::unique_ptr<BasicOption> option = make("turnTo", {{"targetID", "FIXED"}, {"x", "10"}});
  Situation const s = situation(Vector(0.0, 0.0), 0.0, Vector(20.0, 0.0));
  Action const action = option->execute(s, neck);
  Action const expected = turnToward(s, Vector(10.0, 0.0), Skill::UNDEF_TURN_BEHAVIOR);
  EXPECT_TRUE(sameAction(action, expected)) << text(action) << " vs " << text(expected);
}

// ---- dribble ----

TEST_F(GeometryTest, DribbleHandsItsParametersToTheSkill) {
  struct Case {
    ParameterList parameters;
    Vector target;
    double margin;
    Skill::DRIBBLE_TYPE_ENUM type;
    double stamina;
  };
  // Left out, the margin is 1.0, the type SAFE and the stamina limit 1201. A type that is given
  // but reads "RL_FAST" or "fast" leads to SLOW instead, so a misspelt name does not act like a
  // missing one. A coordinate left out is 0.
  Case const cases[] = {
      {{{"targetID", "FIXED"}, {"x", "30"}, {"y", "10"}}, Vector(30.0, 10.0), 1.0, Skill::SAFE, 1201.0},
      {{{"targetID", "FIXED"}, {"x", "30"}, {"dribbleType", "RL_FAST"}}, Vector(30.0, 0.0), 1.0, Skill::SLOW, 1201.0},
      {{{"targetID", "FIXED"}, {"x", "30"}, {"dribbleType", "fast"}}, Vector(30.0, 0.0), 1.0, Skill::SLOW, 1201.0},
      {{{"targetID", "FIXED"}, {"y", "-30"}, {"dribbleType", "FAST"}, {"targetMargin", "0.5"}}, Vector(0.0, -30.0),
       0.5, Skill::FAST, 1201.0},
      {{{"targetID", "FIXED"}, {"x", "-30"}, {"staminaLimit", "3990"}}, Vector(-30.0, 0.0), 1.0, Skill::SAFE, 3990.0},
  };
  Situation const s = situation(Vector(0.0, 0.0), 0.0, Vector(0.6, 0.1));
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make("dribble", c.parameters);
    Action const action = option->execute(s, neck);
    // A fresh copy per row keeps changes made by one skill call out of the next expectation.
    Situation copy(s);
    Action const expected = Skill::dribble(copy, ME, c.target, c.margin, c.type, c.stamina);
    EXPECT_TRUE(sameAction(action, expected)) << c.target << ": " << text(action) << " vs " << text(expected);
  }
}

TEST_F(GeometryTest, DribbleWithoutParametersGoesSafelyToTheOrigin) {
  std::unique_ptr<BasicOption> option = make("dribble");
  Situation const s = situation(Vector(10.0, 10.0), 0.0, Vector(10.6, 10.1));
  Action action;
  std::string const err = stderrOf([&] { action = option->execute(s, neck); });
  // One line here, against two for move: the dribble option evaluates its target once.
  EXPECT_EQ(err, errorLine("getValue", "VectorTarget::getValue() : UNKNOWN Target !\n"));
  Situation copy(s);
  Action const expected = Skill::dribble(copy, ME, Vector(0.0, 0.0), 1.0, Skill::SAFE, 1201.0);
  EXPECT_TRUE(sameAction(action, expected)) << text(action) << " vs " << text(expected);
}

TEST_F(GeometryTest, DribbleTowardTheBallTarget) {
  std::unique_ptr<BasicOption> option = make("dribble", {{"targetID", "BALL"}, {"targetMargin", "0.5"}});
  Situation const s = situation(Vector(10.0, 10.0), 0.0, Vector(10.6, 10.1), Vector(0.5, 0.0));
  // The expected target is resolved the same way as for the option instead of being written as
  // (10.6, 10.1), because the ball is moving. The check for a defined value keeps the test from
  // comparing two dribbles toward nothing.
  Vector const ball = VectorTarget(pool, formation, VectorTargetId::BALL).getValue(s);
  ASSERT_TRUE(ball.isDefined());
  Action const action = option->execute(s, neck);
  Situation copy(s);
  Action const expected = Skill::dribble(copy, ME, ball, 0.5, Skill::SAFE, 1201.0);
  EXPECT_TRUE(sameAction(action, expected)) << text(action) << " vs " << text(expected);
}

// ---- ball control, tackle, wait ----

TEST_F(GeometryTest, BallControlOptionsAnswerWithTheirSkill) {
  struct Case {
    char const* type;
    // These skills share one signature and take the situation by non-const reference, so the loop
    // hands them a copy.
    Action (*skill)(Situation&, PLAYER_ID);
  };
  Case const cases[] = {{"freezeBall", &Skill::freezeBall},
                        {"holdBall", &Skill::holdBall},
                        {"superFreeze", &Skill::superFreeze},
                        {"wait", &Skill::simpleEmptyAction}};
  // A moving ball and an opponent close by give the skills more to work with than a ball at rest
  // and an empty field.
  Situation s = situation(Vector(0.0, 0.0), 0.0, Vector(0.6, 0.1), Vector(0.4, 0.2));
  s.setPlayer(player(OPPONENT_7, Vector(2.0, 1.0), 180.0));
  for (Case const& c : cases) {
    std::unique_ptr<BasicOption> option = make(c.type);
    Action const action = option->execute(s, neck);
    Situation copy(s);
    Action const expected = c.skill(copy, ME);
    EXPECT_TRUE(sameAction(action, expected)) << c.type << ": " << text(action) << " vs " << text(expected);
  }
  std::unique_ptr<BasicOption> wait = make("wait");
  // Checked by its type as well, since the comparison in the loop shows only that option and skill
  // agree.
  EXPECT_EQ(wait->execute(s, neck).type, UNDEF_ACTION);
}

TEST_F(GeometryTest, TackleReadsTheAngleEachCycle) {
  std::unique_ptr<BasicOption> option = create("tackle");
  // The power parameter has no part in the expected action, which depends on the angle alone. Any
  // message it causes is captured and dropped.
  stderrOf([&] { option->setParameter("power", "50"); });
  Situation const s = situation(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0));
  // One option object serves all three angles, so an angle stored at creation or at the first
  // execution would fail in the second round. The pool has to be set before execute() for the new
  // value to count.
  for (double const angle : {30.0, -45.0, 170.0}) {
    pool.TackleAngle = angle;
    Action const action = option->execute(s, neck);
    Situation copy(s);
    Action const expected = Skill::simpleTackle(copy, ME, angle);
    EXPECT_EQ(action.type, TACKLE);
    EXPECT_TRUE(sameAction(action, expected)) << angle << ": " << text(action) << " vs " << text(expected);
  }
}

}  // namespace
