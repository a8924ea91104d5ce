// The objectPos and objectVel conditions.
#include "formation/VectorTarget.h"
#include "plugins/conditions/ObjectPosCondition.h"
#include "plugins/conditions/ObjectVelCondition.h"
#include "tests/conditions/ConditionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

PLAYER_ID const ME = static_cast<PLAYER_ID>(16);

// Seventeen significant digits bring a double back unchanged from its decimal text. The stream's
// default of six would round longer values, and a box whose minimum equals its maximum could then
// miss its own point.
std::string text(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

// The box [p.x, p.x] x [p.y, p.y]: only the point itself passes.
Parameters onlyAt(Vector const& p) {
  return {{"minX", text(p.x)}, {"maxX", text(p.x)}, {"minY", text(p.y)}, {"maxY", text(p.y)}};
}

// The list is taken by value, so the caller's list stays as it was. The added entries go last,
// which matters because parameters take effect in order and a later one can override an earlier
// one.
Parameters with(Parameters first, Parameters const& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Angles count from the positive x axis towards positive y, so heading(90) is about (0, 1) and
// heading(350) about (0.98, -0.17).
Vector heading(double degrees, double speed = 1.0) {
  double const radians = degrees * M_PI / 180.0;
  return Vector(speed * std::cos(radians), speed * std::sin(radians));
}

// Puts the own player at (10, 5) with velocity (0.3, -0.2), the reference for the distances,
// offsets and MYSELF rows below. The constructor places no ball, so a test that judges the ball
// has to put one first.
class PositionVelocityConditionsTest : public SituationConditionTest {
protected:
  PositionVelocityConditionsTest() {
    conf->myId = ME;
    put(seenPlayer(ME, Vector(10.0, 5.0), Vector(0.3, -0.2)));
  }
  // A cast to a reference throws std::bad_cast when the condition is of another type, so a wrong
  // type cannot pass as a null pointer. The result refers into the condition and must not outlive
  // it.
  static ObjectPosCondition& pos(Condition& condition) { return dynamic_cast<ObjectPosCondition&>(condition); }
};

// ---- objectPos ----------------------------------------------------------------

TEST_F(PositionVelocityConditionsTest, StartValues) {
  auto condition = make("objectPos");
  ObjectPosCondition const& p = pos(*condition);
  EXPECT_EQ(p.object, 0);
  EXPECT_EQ(p.theTarget, nullptr);
  EXPECT_EQ(std::vector<double>({p.minX, p.maxX, p.minY, p.maxY, p.minDist, p.maxDist, p.minXDist, p.maxXDist,
                                 p.minYDist, p.maxYDist}),
            std::vector<double>({-1000, 1000, -1000, 1000, 0, 1000, -1000, 1000, -1000, 1000}));
  auto vel = make("objectVel");
  ObjectVelCondition const& v = dynamic_cast<ObjectVelCondition&>(*vel);
  // The sector runs from rightMostAngle up to leftMostAngle, so 0 to 360 is the full circle and a
  // condition without parameters accepts every direction.
  EXPECT_EQ(std::vector<double>({v.minX, v.maxX, v.minY, v.maxY, v.minLength, v.maxLength, v.leftMostAngle,
                                 v.rightMostAngle}),
            std::vector<double>({-1000, 1000, -1000, 1000, 0, 1000, 360, 0}));
  EXPECT_EQ(v.object, 0);
}

TEST_F(PositionVelocityConditionsTest, PenaltyAreaBoxes) {
  auto our = make("objectPos", {{"penaltyAreaOur", "0"}});
  struct Row {
    Vector ball;
    bool result;
  };
  // The edges belong to the box: x = -36.0 and y = 20.16 pass, while -35.9 and 20.17 fail. A ball
  // behind the goal line at -53.0 is outside too.
  Row const rows[] = {{Vector(-52.5, 20.16), true}, {Vector(-36.0, 0.0), true},   {Vector(-52.5, -20.16), true},
                      {Vector(-35.9, 0.0), false},  {Vector(-53.0, 0.0), false},  {Vector(-40.0, 20.17), false},
                      {Vector(40.0, 0.0), false}};
  for (Row const& row : rows) {
    putBall(row.ball);
    EXPECT_EQ(our->result(situation), row.result) << row.ball;
  }

  // The value widens the box towards midfield and on both sides, but not past the goal line: with
  // 1, minX is 36 - 1 = 35 and maxY is 20.16 + 1 = 21.16, while maxX stays 52.5.
  auto opponent = make("objectPos", {{"penaltyAreaOpponent", "1"}});
  ObjectPosCondition const& box = pos(*opponent);
  EXPECT_DOUBLE_EQ(box.minX, 35.0);
  EXPECT_DOUBLE_EQ(box.maxX, 52.5);
  EXPECT_DOUBLE_EQ(box.minY, -21.16);
  EXPECT_DOUBLE_EQ(box.maxY, 21.16);
  auto widenedOur = make("objectPos", {{"penaltyAreaOur", "2"}});
  EXPECT_DOUBLE_EQ(pos(*widenedOur).minX, -52.5);
  EXPECT_DOUBLE_EQ(pos(*widenedOur).maxX, -34.0);
  EXPECT_DOUBLE_EQ(pos(*widenedOur).maxY, 22.16);

  // A bound after the area overrides that bound alone; the area after a bound overrides the box.
  auto overridden = make("objectPos", {{"penaltyAreaOpponent", "0"}, {"maxX", "40"}});
  EXPECT_EQ(pos(*overridden).maxX, 40.0);
  EXPECT_DOUBLE_EQ(pos(*overridden).minX, 36.0);
  auto later = make("objectPos", {{"minY", "5"}, {"penaltyAreaOur", "0"}});
  EXPECT_DOUBLE_EQ(pos(*later).minY, -20.16);
}

TEST_F(PositionVelocityConditionsTest, EveryObjectAndItsPoint) {
  Player goalie = seenPlayer(OPPONENT_1, Vector(48.0, -2.0));
  goalie.goalie = true;
  put(goalie);
  put(seenPlayer(OPPONENT_5, Vector(3.0, 4.0)));
  // The team mate is 0.5 from the ball and OPPONENT_5 about 2.24, so a search by distance to the
  // ball that mixed up the teams would find the wrong point for NEAREST_OPPONENT.
  put(seenPlayer(TEAMMATE_8, Vector(2.0, 1.5)));
  putBall(Vector(2.0, 2.0));
  pool.NextPassPosition = Vector(-7.0, 8.0);
  struct Row {
    char const* object;
    Vector point;
  };
  Row const rows[] = {
      {"BALL", Vector(2.0, 2.0)},
      {"MYSELF", Vector(10.0, 5.0)},
      {"NEAREST_OPPONENT", Vector(3.0, 4.0)},
      {"OUR_GOAL", Vector(-52.5, 0.0)},
      {"OPPONENT_GOAL", Vector(52.5, 0.0)},
      {"OPPONENT_GOALIE", Vector(48.0, -2.0)},
      {"NEXT_PASS_POS", Vector(-7.0, 8.0)},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.object);
    auto hit = make("objectPos", with({{"object", row.object}}, onlyAt(row.point)));
    EXPECT_TRUE(hit->result(situation));
    // Moving the one-point box by 0.01 in x puts the object just below minX. This shows that the
    // hit above came from the right point and not from bounds that were ignored.
    auto miss = make("objectPos", with({{"object", row.object}}, onlyAt(row.point + Vector(0.01, 0.0))));
    EXPECT_FALSE(miss->result(situation));
  }
}

TEST_F(PositionVelocityConditionsTest, MissingObjectsAreFalse) {
  putBall(Vector(2.0, 2.0));
  // The default bounds reach from -1000 to 1000 and would accept any point on the field, so a
  // false here can only come from the object being absent.
  for (char const* object : {"NEAREST_OPPONENT", "OPPONENT_GOALIE", "NEXT_PASS_POS"}) {
    auto condition = make("objectPos", {{"object", object}});
    EXPECT_FALSE(condition->result(situation)) << object;
  }
  // The new situation drops the ball. The own player is put back so that the ball, the default
  // object, is the only thing lacking.
  situation = Situation(100, 100, PLAY_ON);
  put(seenPlayer(ME, Vector(10.0, 5.0)));
  EXPECT_FALSE(make("objectPos")->result(situation));
}

TEST_F(PositionVelocityConditionsTest, DistanceAndOffsetsFromTheOwnPlayer) {
  struct Row {
    Parameters parameters;
    Vector ball;
    bool result;
  };
  // Offsets are object minus own player, and the bounds are inclusive. Ball x 9.99 gives 9.99 - 10
  // = -0.01, below a minXDist of 0. Ball y 7 gives 7 - 5 = 2, just allowed by maxYDist 2. The
  // point (13, 9) is 3 and 4 away, a distance of exactly 5, so it meets both maxDist 5 and minDist
  // 5; (13, 9.1) is about 5.08 away and (12, 9) about 4.47.
  Row const rows[] = {
      {{{"minXDist", "0"}}, Vector(10.0, -30.0), true},
      {{{"minXDist", "0"}}, Vector(30.0, 5.0), true},
      {{{"minXDist", "0"}}, Vector(9.99, 5.0), false},
      {{{"maxXDist", "-1"}}, Vector(9.0, 5.0), true},
      {{{"maxXDist", "-1"}}, Vector(9.5, 5.0), false},
      {{{"minYDist", "-2"}, {"maxYDist", "2"}}, Vector(-40.0, 7.0), true},
      {{{"minYDist", "-2"}, {"maxYDist", "2"}}, Vector(-40.0, 2.9), false},
      {{{"maxDist", "5"}}, Vector(13.0, 9.0), true},
      {{{"maxDist", "5"}}, Vector(13.0, 9.1), false},
      {{{"minDist", "5"}}, Vector(13.0, 9.0), true},
      {{{"minDist", "5"}}, Vector(12.0, 9.0), false},
  };
  for (Row const& row : rows) {
    auto condition = make("objectPos", row.parameters);
    putBall(row.ball);
    EXPECT_EQ(condition->result(situation), row.result) << row.parameters.front().first << " " << row.ball;
  }
}

TEST_F(PositionVelocityConditionsTest, OwnTargetAndBackToTheObject) {
  putBall(Vector(-20.0, 0.0));
  Parameters const nearMe = {{"maxDist", "1"}};
  auto condition = make("objectPos", with({{"targetID", "FIXED"}}, nearMe));
  // This refers into the condition, so the later setParameter calls show through it without
  // another cast.
  ObjectPosCondition const& p = pos(*condition);
  ASSERT_NE(p.theTarget, nullptr);
  EXPECT_EQ(p.theTarget->id, VectorTargetId::FIXED);
  // No coordinates for objectPos: the fixed target holds no point.
  EXPECT_FALSE(condition->result(situation));

  // Another target replaces the first (the leak checker sees one not deleted).
  condition->setParameter("targetID", "BALL");
  // With the ball at (-20, 0) the distance to the own player is about 30.4, so maxDist 1 fails. At
  // (10.5, 5) it is 0.5 and passes, which proves that the target follows the ball at evaluation.
  EXPECT_EQ(p.theTarget->id, VectorTargetId::BALL);
  EXPECT_FALSE(condition->result(situation));
  putBall(Vector(10.5, 5.0));
  EXPECT_TRUE(condition->result(situation));

  // "object" drops the target: the named object counts again.
  putBall(Vector(-20.0, 0.0));
  // The own player is at distance 0 from itself, so the result turns true although the ball is far
  // away. It would stay false if the BALL target still counted.
  condition->setParameter("object", "MYSELF");
  EXPECT_EQ(p.theTarget, nullptr);
  EXPECT_TRUE(condition->result(situation));
  condition->setParameter("targetID", "BALL");
  // Even a rejected name drops the target. The object keeps the value 1 that MYSELF gave it, so
  // the condition falls back to the last valid object.
  EXPECT_EQ(stderrOf([&] { condition->setParameter("object", "BALLS"); }),
            errorLine("setParameter", "unknown ObjectPosConditionType BALLS"));
  EXPECT_EQ(p.theTarget, nullptr);
  EXPECT_EQ(p.object, 1);
}

TEST_F(PositionVelocityConditionsTest, BasicOptionTargetIsNotUsed) {
  // The option's target lies exactly on the own player and would satisfy maxDist 1. The false
  // below therefore shows that the distant ball is still the point tested.
  VectorTarget optionTarget(pool, formation, Vector(10.0, 5.0));
  auto condition = make("objectPos", {{"maxDist", "1"}});
  EXPECT_EQ(stderrOf([&] { condition->setTarget(&optionTarget); }), "");
  EXPECT_EQ(pos(*condition).theTarget, nullptr);
  putBall(Vector(-20.0, 0.0));
  EXPECT_FALSE(condition->result(situation));
}

TEST_F(PositionVelocityConditionsTest, UnknownTargetNameIsTestedAtTheOrigin) {
  std::unique_ptr<Condition> condition = make("objectPos");
  EXPECT_EQ(stderrOf([&] { condition->setParameter("targetID", "UNKNOWN"); }),
            errorLine("setParameter", "UNKNOWN is an UNKNOWN target!"));
  // Only (0, 0) passes these bounds, so a true result pins down the point used for an unknown
  // target. The evaluation must also leave a message, whose wording is not compared.
  for (auto const& bound : onlyAt(Vector(0.0, 0.0))) condition->setParameter(bound.first, bound.second);
  Outcome const outcome = evaluate(*condition);
  EXPECT_TRUE(outcome.result);
  EXPECT_NE(outcome.err, "");
}

// ---- objectVel ----------------------------------------------------------------

TEST_F(PositionVelocityConditionsTest, DirectionSectors) {
  struct Row {
    Parameters parameters;
    double direction;
    bool result;
  };
  // Three spellings of one sector: -60 and 660 both come to 300, and -300 comes to 60. Since 300
  // is greater than 60, the sector passes through 0 and holds 350 and 30 but neither 90 nor 200.
  // The plain sector, 30 to 90, does not wrap.
  Parameters const acrossZero = {{"rightMostAngle", "300"}, {"leftMostAngle", "60"}};
  Parameters const negative = {{"rightMostAngle", "-60"}, {"leftMostAngle", "60"}};
  Parameters const turns = {{"rightMostAngle", "660"}, {"leftMostAngle", "-300"}};
  Parameters const plain = {{"rightMostAngle", "30"}, {"leftMostAngle", "90"}};
  Row const rows[] = {
      {{}, 0.0, true},           {{}, 90.0, true},           {{}, 359.5, true},         {acrossZero, 350.0, true},
      {acrossZero, 30.0, true},  {acrossZero, 90.0, false},  {acrossZero, 200.0, false}, {negative, 350.0, true},
      {negative, 30.0, true},    {negative, 90.0, false},    {turns, 350.0, true},       {turns, 30.0, true},
      {turns, 90.0, false},      {plain, 60.0, true},        {plain, 100.0, false},      {plain, 10.0, false},
  };
  for (Row const& row : rows) {
    auto condition = make("objectVel", row.parameters);
    putBall(Vector(0.0, 0.0), heading(row.direction));
    EXPECT_EQ(condition->result(situation), row.result) << row.parameters.size() << " " << row.direction;
  }
}

TEST_F(PositionVelocityConditionsTest, AnglesBroughtIntoRange) {
  struct Row {
    double angle;
    double inRange;
  };
  // Values from 0 to 360 stay as they are, including 360 itself: turning it into 0 would shrink
  // the default sector to a single direction. Others move by whole turns, as in -390 + 720 = 330
  // and 725 - 720 = 5. An undefined angle passes through unchanged.
  Row const rows[] = {{-30.0, 330.0}, {-360.0, 360.0}, {-390.0, 330.0}, {720.0, 0.0},  {725.0, 5.0},
                      {360.0, 360.0}, {0.0, 0.0},      {180.0, 180.0},  {UNDEF_DOUBLE, UNDEF_DOUBLE}};
  for (Row const& row : rows) EXPECT_DOUBLE_EQ(ObjectVelCondition::angleInRange(row.angle), row.inRange) << row.angle;
}

TEST_F(PositionVelocityConditionsTest, ComponentsAndSpeed) {
  struct Row {
    Parameters parameters;
    Vector velocity;
    bool result;
  };
  // The length of (0.3, 0.4) is 0.5 and meets the bound; (0.3, 0.41) has about 0.508 and does not.
  // A ball at rest has no direction but still passes the default sector.
  Row const rows[] = {
      {{{"maxLength", "0.1"}}, Vector(0.0, 0.0), true},
      {{{"minLength", "0.1"}}, Vector(0.0, 0.0), false},
      {{{"maxLength", "0.5"}}, Vector(0.3, 0.4), true},
      {{{"maxLength", "0.5"}}, Vector(0.3, 0.41), false},
      {{{"minX", "0"}}, Vector(0.0, -1.0), true},
      {{{"minX", "0"}}, Vector(-0.01, 1.0), false},
      {{{"maxY", "-0.5"}}, Vector(2.0, -0.5), true},
      {{{"maxY", "-0.5"}}, Vector(2.0, -0.49), false},
  };
  for (Row const& row : rows) {
    auto condition = make("objectVel", row.parameters);
    putBall(Vector(0.0, 0.0), row.velocity);
    EXPECT_EQ(condition->result(situation), row.result) << row.parameters.front().first << " " << row.velocity;
  }
  // A default Ball carries no known velocity, so even the widest bounds give false, unlike the
  // known zero velocity in the first row.
  situation.ball = Ball();
  EXPECT_FALSE(make("objectVel")->result(situation));
}

TEST_F(PositionVelocityConditionsTest, OwnAndGoalieVelocity) {
  auto myself = make("objectVel", {{"object", "MYSELF"}, {"minX", "0.3"}, {"maxX", "0.3"}, {"maxY", "-0.2"}});
  EXPECT_TRUE(myself->result(situation));

  Player goalie = seenPlayer(OPPONENT_1, Vector(-50.0, 0.0), Vector(0.4, 0.1));
  goalie.goalie = true;
  put(goalie);
  auto towardsPositiveX = make("objectVel", {{"object", "OPPONENT_PENALTY_GOALIE"}, {"minX", "0.1"}});
  // Only x is mirrored: the goalie's (0.4, 0.1) must count as (-0.4, 0.1). If y changed its sign
  // as well, -0.1 would miss minY 0.1.
  auto towardsNegativeX = make("objectVel", {{"object", "OPPONENT_PENALTY_GOALIE"}, {"maxX", "-0.1"}, {"minY", "0.1"}});
  struct Row {
    int playingSide;
    int penaltySide;
    bool positive;
  };
  Row const rows[] = {{0, 0, false}, {1, 1, false}, {0, 1, true}, {1, 0, true}, {0, 2, true}};
  // The velocity is mirrored when the two sides are equal and kept when they differ. Both
  // conditions exist before the loop, so they have to read the sides at each evaluation, not when
  // they are made.
  for (Row const& row : rows) {
    conf->playingSide = row.playingSide;
    conf->penaltySide = row.penaltySide;
    EXPECT_EQ(towardsPositiveX->result(situation), row.positive) << row.playingSide << row.penaltySide;
    EXPECT_EQ(towardsNegativeX->result(situation), !row.positive) << row.playingSide << row.penaltySide;
  }

  // Without a known goalie the velocity is undefined.
  situation = Situation(100, 100, PLAY_ON);
  EXPECT_FALSE(make("objectVel", {{"object", "OPPONENT_PENALTY_GOALIE"}})->result(situation));
}

}  // namespace
