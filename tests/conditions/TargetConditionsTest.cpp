// The reachedTarget and turnedTo conditions.
#include "formation/VectorTarget.h"
#include "plugins/conditions/ReachedTargetCondition.h"
#include "plugins/conditions/TurnedToCondition.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "worldmodel/Skill.h"

#include <gtest/gtest.h>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

PLAYER_ID const ME = static_cast<PLAYER_ID>(15);

// first is taken by value, so the caller's list stays as it is. The list is a vector of pairs and
// not a map because order and repeated names carry meaning: margins given later switch a
// condition's mode, and one row below gives yMargin twice.
Parameters with(Parameters first, Parameters const& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

class TargetConditionsTest : public SituationConditionTest {
protected:
  TargetConditionsTest() { conf->myId = ME; }

  void ownAt(Vector const& pos, double bodyDir = 0.0) {
    Player myself = seenPlayer(ME, pos);
    myself.bodyDir = bodyDir;
    myself.faceDir = bodyDir;
    put(myself);
  }
  static ReachedTargetCondition& reached(Condition& condition) {
    return dynamic_cast<ReachedTargetCondition&>(condition);
  }
  static TurnedToCondition& turned(Condition& condition) { return dynamic_cast<TurnedToCondition&>(condition); }

  // The lines setTarget writes when a target is already held: deleteOld alone if the condition
  // owns it, deleteOld followed by cannotDelete if it is shared.
  std::string const deleteOld = errorLine("setTarget", "theTarget != 0 and setTarget called --> delete old target");
  std::string const cannotDelete = errorLine("setTarget", "Can't delete shared target!");
};

// ---- reachedTarget --------------------------------------------------------------

TEST_F(TargetConditionsTest, ReachedStartValues) {
  auto condition = make("reachedTarget");
  ReachedTargetCondition const& r = reached(*condition);
  EXPECT_EQ(r.theTarget, nullptr);
  EXPECT_FALSE(r.targetShared);
  EXPECT_EQ(r.targetMargin, 0.6);
  EXPECT_EQ(r.xMargin, UNDEF_DOUBLE);
  EXPECT_EQ(r.yMargin, UNDEF_DOUBLE);
  EXPECT_EQ(r.x, 0.0);
  EXPECT_EQ(r.y, 0.0);
  ownAt(Vector(0.0, 0.0));
  EXPECT_FALSE(condition->result(situation));
}

// There are two shapes around the target. The circle uses targetMargin, 0.6 by default; the box
// applies once both xMargin and yMargin are given, in either order; a later targetMargin returns
// to the circle. Limits count as inside. The point (0.9, 1.9) tells the shapes apart: its distance
// of about 2.1 lies outside circles of 0.6 and 0.8 but inside the box of 1 by 2.
TEST_F(TargetConditionsTest, ReachedCircleAndBox) {
  struct Row {
    Parameters margins;
    Vector own;
    bool result;
  };
  Parameters const box = {{"xMargin", "1"}, {"yMargin", "2"}};
  Row const rows[] = {
      {{}, Vector(0.6, 0.0), true},
      {{}, Vector(0.61, 0.0), false},
      {{}, Vector(0.0, -0.6), true},
      {{{"xMargin", "1"}}, Vector(0.9, 1.9), false},  // one box margin alone: still the circle
      {{{"xMargin", "1"}}, Vector(0.5, 0.0), true},
      {box, Vector(0.9, 1.9), true},                  // 2.1 m away, inside the box
      {box, Vector(-1.0, -2.0), true},
      {box, Vector(1.1, 0.0), false},
      {box, Vector(0.0, 2.1), false},
      {{{"yMargin", "2"}, {"xMargin", "1"}}, Vector(0.9, 1.9), true},
      {{{"xMargin", "1"}, {"yMargin", "2"}, {"targetMargin", "0.8"}}, Vector(0.9, 1.9), false},
      {{{"xMargin", "1"}, {"yMargin", "2"}, {"targetMargin", "0.8"}}, Vector(0.8, 0.0), true},
      // Back in circle mode, one box margin does not leave it.
      {{{"xMargin", "1"}, {"yMargin", "2"}, {"targetMargin", "0.8"}, {"yMargin", "2"}}, Vector(0.9, 1.9), false},
  };
  for (Row const& row : rows) {
    auto condition = make("reachedTarget", with({{"targetID", "FIXED"}}, row.margins));
    ownAt(row.own);
    EXPECT_EQ(condition->result(situation), row.result) << row.margins.size() << " at " << row.own;
  }
}

// The shape in use is kept in the margins themselves: those of the other shape are UNDEF_DOUBLE.
// The first box margin leaves targetMargin at 0.6, the second clears it, and a new targetMargin
// clears both box margins. That is why one box margin given afterwards cannot bring the box back.
TEST_F(TargetConditionsTest, ReachedModeMembers) {
  auto condition = make("reachedTarget", {{"xMargin", "1"}});
  ReachedTargetCondition const& r = reached(*condition);
  EXPECT_EQ(r.targetMargin, 0.6);
  condition->setParameter("yMargin", "2");
  EXPECT_EQ(r.targetMargin, UNDEF_DOUBLE);
  condition->setParameter("targetMargin", "1.5");
  EXPECT_EQ(r.targetMargin, 1.5);
  EXPECT_EQ(r.xMargin, UNDEF_DOUBLE);
  EXPECT_EQ(r.yMargin, UNDEF_DOUBLE);
}

// An owned fixed target follows x and y whether they come before or after targetID. The x given
// first goes into the point when the target is made, giving (3, 0); x and y given later are passed
// on to the target held, giving (10, -5).
TEST_F(TargetConditionsTest, FixedTargetMovedByXAndY) {
  for (char const* type : {"reachedTarget", "turnedTo"}) {
    SCOPED_TRACE(type);
    auto condition = make(type, {{"x", "3"}, {"targetID", "FIXED"}});
    // This points to the condition's member and not to a copy of it, so later checks see whatever
    // target is held by then. type becomes a std::string because comparing two char pointers would
    // compare addresses.
    VectorTarget* const* target = std::string(type) == "turnedTo" ? &turned(*condition).theTarget
                                                                  : &reached(*condition).theTarget;
    ASSERT_NE(*target, nullptr);
    EXPECT_EQ((*target)->id, VectorTargetId::FIXED);
    EXPECT_EQ((*target)->value, Vector(3.0, 0.0));
    condition->setParameter("x", "10");
    condition->setParameter("y", "-5");
    EXPECT_EQ((*target)->value, Vector(10.0, -5.0));

    // A shared target keeps its point; only the members change.
    VectorTarget shared(pool, formation, Vector(1.0, 1.0));
    auto follower = make(type);
    follower->setTarget(&shared);
    follower->setParameter("x", "10");
    follower->setParameter("y", "-5");
    EXPECT_EQ(shared.value, Vector(1.0, 1.0));
  }
  auto condition = make("reachedTarget", {{"targetID", "FIXED"}, {"x", "10"}, {"y", "-5"}});
  EXPECT_EQ(reached(*condition).x, 10.0);
  EXPECT_EQ(reached(*condition).y, -5.0);
  ownAt(Vector(10.2, -5.3));
  EXPECT_TRUE(condition->result(situation));
}

// The condition keeps the pointer and reads the point anew at each result() call. At (-20, 7.5)
// the player is 0.5 from the target; once the target moves to the origin, the same position is too
// far away, without a second setTarget.
TEST_F(TargetConditionsTest, ReachedFollowsTheOptionsTarget) {
  VectorTarget optionTarget(pool, formation, Vector(-20.0, 7.0));
  auto condition = make("reachedTarget");
  EXPECT_EQ(stderrOf([&] { condition->setTarget(&optionTarget); }), "");
  ownAt(Vector(-20.0, 7.5));
  EXPECT_TRUE(condition->result(situation));
  optionTarget.value = Vector(0.0, 0.0);
  EXPECT_FALSE(condition->result(situation));
  condition.reset();
  EXPECT_EQ(optionTarget.id, VectorTargetId::FIXED);

  // A null target from the option, or an undefined point, is never reached.
  auto none = make("reachedTarget", {{"xMargin", "1000"}, {"yMargin", "1000"}});
  // Margins of 1000 would easily take in the own position, so the false result is due to the null
  // pointer.
  none->setTarget(nullptr);
  EXPECT_FALSE(none->result(situation));
  VectorTarget nowhere(pool, formation, Vector());
  stderrOf([&] { none->setTarget(&nowhere); });
  EXPECT_FALSE(none->result(situation));
  auto circle = make("reachedTarget", {{"targetMargin", "1e300"}});
  circle->setTarget(&nowhere);
  EXPECT_FALSE(circle->result(situation));
}

TEST_F(TargetConditionsTest, ReachedNamesAndTargetLines) {
  // reachedTarget passes over a parameter name it does not know without a line, unlike turnedTo.
  // The name UNKNOWN is reported but still creates an owned target, so the first setTarget writes
  // only deleteOld. The second finds a shared target and writes both lines, although it is given
  // the same pointer again.
  auto condition = make("reachedTarget");
  EXPECT_EQ(stderrOf([&] { condition->setParameter("margin", "3"); }), "");
  EXPECT_EQ(stderrOf([&] { condition->setParameter("targetID", "UNKNOWN"); }),
            errorLine("setParameter", "UNKNOWN is an UNKNOWN target!"));
  EXPECT_EQ(reached(*condition).theTarget->id, VectorTargetId::UNKNOWN);
  VectorTarget shared(pool, formation, VectorTargetId::BALL);
  EXPECT_EQ(stderrOf([&] { condition->setTarget(&shared); }), deleteOld);
  EXPECT_EQ(stderrOf([&] { condition->setTarget(&shared); }), deleteOld + cannotDelete);
  EXPECT_EQ(reached(*condition).theTarget, &shared);
  EXPECT_TRUE(reached(*condition).targetShared);
}

// ---- turnedTo -------------------------------------------------------------------

TEST_F(TargetConditionsTest, TurnedToStartValuesAndName) {
  auto condition = make("turnedTo");
  TurnedToCondition const& t = turned(*condition);
  EXPECT_EQ(condition->name, "TurnedToCondition");
  EXPECT_EQ(t.theTarget, nullptr);
  EXPECT_FALSE(t.targetShared);
  EXPECT_EQ(t.turnMargin, 2.0);
  EXPECT_EQ(t.inSteps, 0);
  EXPECT_EQ(t.turnBehavior, 0);
  ownAt(Vector(0.0, 0.0));
  EXPECT_FALSE(condition->result(situation));
}

// Seen from the origin the target lies in direction 0, so the angle left to turn is the body
// direction, measured the short way round: 358.1 is 1.9 off and passes, 357.9 is 2.1 off and
// fails. An angle equal to the margin passes, as 2.0 and, with turnMargin 10, 350 show. A negative
// inSteps is stored as 0, which leaves the plain margin test in force.
TEST_F(TargetConditionsTest, TurnedToWithinTheMargin) {
  struct Row {
    Parameters parameters;
    double bodyDir;
    bool result;
  };
  Row const rows[] = {
      {{}, 1.9, true},    {{}, 2.1, false},  {{}, 2.0, true},  {{}, 358.1, true}, {{}, 357.9, false},
      {{}, 1.0, true},    // the target at 359° relative to the body
      {{}, 180.0, false}, {{{"turnMargin", "10"}}, 350.0, true}, {{{"turnMargin", "10"}}, 10.5, false},
      {{{"inSteps", "-3"}}, 1.9, true}, {{{"inSteps", "-3"}}, 2.1, false},
  };
  for (Row const& row : rows) {
    auto condition = make("turnedTo", with({{"x", "10"}, {"targetID", "FIXED"}}, row.parameters));
    ownAt(Vector(0.0, 0.0), row.bodyDir);
    EXPECT_EQ(condition->result(situation), row.result) << row.parameters.size() << " body " << row.bodyDir;
  }
  EXPECT_EQ(turned(*make("turnedTo", {{"inSteps", "-3"}})).inSteps, 0);
}

// With inSteps above 0 the result follows a plan: it is true when Skill::turnTo needs exactly that
// many actions, not at most that many. A plan of no action or of more than three must therefore
// give false for steps 1 to 3.
TEST_F(TargetConditionsTest, InStepsCountsThePlannedTurns) {
  VectorTarget target(pool, formation, Vector(0.0, 20.0));
  int matches[3] = {0, 0, 0};
  for (double bodyDir : {90.0, 88.0, 30.0, 0.0, 270.0, 200.0}) {
    for (double speed : {0.0, 0.6}) {
      situation = Situation(100, 100, PLAY_ON);
      Player myself = seenPlayer(ME, Vector(0.0, 0.0), Vector(speed, 0.0));
      myself.bodyDir = myself.faceDir = bodyDir;
      put(myself);
      // The expected plan is made on a copy, so the counter and body direction checked below show
      // whether result() itself left traces in the situation.
      Situation copy(situation);
      std::size_t const planned = Skill::turnTo(copy, ME, target.value, Skill::SMART).size();
      int const changes = situation.changeCounter;
      for (int steps = 1; steps <= 3; ++steps) {
        auto condition = make("turnedTo", {{"inSteps", std::to_string(steps)}, {"turnBehavior", "SMART"}});
        condition->setTarget(&target);
        bool const result = condition->result(situation);
        EXPECT_EQ(result, planned == static_cast<std::size_t>(steps)) << bodyDir << " " << speed << " " << steps;
        matches[steps - 1] += result;
      }
      EXPECT_EQ(situation.changeCounter, changes);
      EXPECT_EQ(me().bodyDir, bodyDir);
    }
  }
  // Without this check the loops would also pass if no plan ever had a length from 1 to 3, since
  // false would then be compared with false throughout.
  EXPECT_GT(matches[0], 0);
}

TEST_F(TargetConditionsTest, TurnBehaviorWords) {
  struct Row {
    char const* word;
    Skill::TURN_BEHAVIOR stored;
  };
  Row const rows[] = {{"SMART", Skill::SMART},
                      {"CLOCKWISE", Skill::CLOCKWISE},
                      {"COUNTER_CLOCKWISE", Skill::COUNTER_CLOCKWISE},
                      {"smart", Skill::UNDEF_TURN_BEHAVIOR},
                      {"", Skill::UNDEF_TURN_BEHAVIOR}};
  for (Row const& row : rows) {
    // CLOCKWISE is set first so that a word not known is seen to overwrite it with
    // UNDEF_TURN_BEHAVIOR rather than leave the old value. The words are case-sensitive.
    auto condition = make("turnedTo", {{"turnBehavior", "CLOCKWISE"}, {"turnBehavior", row.word}});
    EXPECT_EQ(turned(*condition).turnBehavior, row.stored) << row.word;
  }
}

// An unknown body direction must not count as facing the target.
TEST_F(TargetConditionsTest, UndefinedBodyDirectionIsNotTurned) {
  auto condition = make("turnedTo", {{"x", "10"}, {"targetID", "FIXED"}, {"turnMargin", "5"}});
  ownAt(Vector(0.0, 0.0), UNDEF_DOUBLE);
  for (Vector const& point : {Vector(10.0, 0.0), Vector(-3.0, 4.0), Vector(0.0, -1.0)}) {
    turned(*condition).theTarget->value = point;
    Outcome const outcome = evaluate(*condition);
    EXPECT_FALSE(outcome.result) << point;
    EXPECT_EQ(outcome.err, "");
  }
}

TEST_F(TargetConditionsTest, UndefinedTargetPointIsNotTurned) {
  VectorTarget nowhere(pool, formation, Vector());
  // A margin of 360 would accept any angle, so the false result must come from the undefined
  // point. The angle is still asked for, which writes the line expected below.
  auto condition = make("turnedTo", {{"turnMargin", "360"}});
  condition->setTarget(&nowhere);
  ownAt(Vector(0.0, 0.0), 0.0);
  Outcome const outcome = evaluate(*condition);
  EXPECT_FALSE(outcome.result);
  EXPECT_EQ(outcome.err, errorLine("angle", "Angle from UNDEF Vector---!"));
}

TEST_F(TargetConditionsTest, TurnedToLinesAndOwnership) {
  auto condition = make("turnedTo");
  EXPECT_EQ(stderrOf([&] { condition->setParameter("targetID", "UNKNOWN"); }), "UNKNOWN is an UNKNOWN target!\n");
  ASSERT_NE(turned(*condition).theTarget, nullptr);
  EXPECT_EQ(turned(*condition).theTarget->id, VectorTargetId::UNKNOWN);
  // It is then tested against the unknown target's origin.
  ownAt(Vector(-10.0, 0.0), 0.0);
  // From (-10, 0) with body direction 0 the origin lies straight ahead, so the angle left to turn
  // is 0.
  Outcome const outcome = evaluate(*condition);
  EXPECT_TRUE(outcome.result);
  EXPECT_NE(outcome.err, "");

  EXPECT_EQ(stderrOf([&] { condition->setParameter("turnmargin", "3"); }),
            errorLine("setParameter", "unknown Parameter turnmargin in TurnedToCondition"));
  VectorTarget shared(pool, formation, VectorTargetId::BALL);
  EXPECT_EQ(stderrOf([&] { condition->setTarget(&shared); }), deleteOld);
  // Naming a target replaces the shared one by an owned one. shared must survive both this and the
  // destructor.
  condition->setParameter("targetID", "BALL");
  EXPECT_FALSE(turned(*condition).targetShared);
  condition.reset();
  EXPECT_EQ(shared.id, VectorTargetId::BALL);
}

}  // namespace
