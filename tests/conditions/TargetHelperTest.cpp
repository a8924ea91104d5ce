/*
 * Checks the target handling that conditions share: how a VectorTarget pointer and its shared flag
 * are set, replaced and let go. A small probe condition hands its parameters, setTarget calls and
 * destruction to the ConditionTarget functions, and the tests look at its public members and at
 * what is written to stderr. The flag decides ownership: a target made from a name belongs to the
 * condition and is deleted by it, while one handed in stays the caller's. Reading the id of a
 * shared target after the probe is gone shows that it was left alone.
 */
#include "plugins/conditions/ConditionTarget.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

namespace {

// A target condition as the library's target conditions are built: it follows
// a shared target and can own one made from its "targetID" parameter.
class TargetProbe : public Condition {
public:
  TargetProbe(AnalyzerPool& pool, Formation const& formation, ConditionTarget::UnknownTargetLine form)
      : Condition("targetProbe", pool, formation), theTarget(nullptr), targetShared(false), x(0.0), y(0.0),
        lineForm(form) {}
  ~TargetProbe() override { ConditionTarget::release(theTarget, targetShared); }

  bool result(Situation const&) override { return theTarget != nullptr; }
  // The point is built when targetID arrives, so x and y must come before it; later values change
  // only the members. std::stod throws on text that does not start with a number.
  void setParameter(std::string name, std::string value) override {
    if (name == "targetID") {
      Vector const point(x, y);
      ConditionTarget::setFromName(theTarget, targetShared, value, *pool, *formation, &point, lineForm);
    } else if (name == "x") {
      x = std::stod(value);
    } else if (name == "y") {
      y = std::stod(value);
    }
  }
  void setTarget(VectorTarget* target) override { ConditionTarget::setShared(theTarget, targetShared, target); }

  VectorTarget* theTarget;
  bool targetShared;
  double x;
  double y;
  ConditionTarget::UnknownTargetLine lineForm;
};

class TargetHelperTest : public ConditionTest {
protected:
  TargetHelperTest()
      : probe(new TargetProbe(pool, formation, ConditionTarget::ERROR_LINE)),
        shared(new VectorTarget(pool, formation, VectorTargetId::INTERCEPT)) {}

  std::string const deleteOld = errorLine("setTarget", "theTarget != 0 and setTarget called --> delete old target");
  std::string const cannotDelete = errorLine("setTarget", "Can't delete shared target!");

  std::unique_ptr<TargetProbe> probe;
  // Declared after probe and so destroyed before it. A probe still holding this pointer must
  // therefore not touch the target when it lets go of it.
  std::unique_ptr<VectorTarget> shared;
};

TEST_F(TargetHelperTest, OwnedTargetIsReplacedBySharedOnesWithTheirLines) {
  EXPECT_EQ(stderrOf([&] { probe->setParameter("targetID", "BALL"); }), "");
  ASSERT_NE(probe->theTarget, nullptr);
  EXPECT_EQ(probe->theTarget->id, VectorTargetId::BALL);
  EXPECT_FALSE(probe->targetShared);

  // The owned target is deleted here (the leak checker would see it otherwise).
  EXPECT_EQ(stderrOf([&] { probe->setTarget(shared.get()); }), deleteOld);
  EXPECT_EQ(probe->theTarget, shared.get());
  EXPECT_TRUE(probe->targetShared);

  VectorTarget other(pool, formation, VectorTargetId::MARK);
  EXPECT_EQ(stderrOf([&] { probe->setTarget(&other); }), deleteOld + cannotDelete);
  EXPECT_EQ(probe->theTarget, &other);
  EXPECT_EQ(shared->id, VectorTargetId::INTERCEPT);

  probe.reset();
  EXPECT_EQ(shared->id, VectorTargetId::INTERCEPT);
  EXPECT_EQ(other.id, VectorTargetId::MARK);
}

// A null pointer sets the flag to true but counts as nothing held, so the next setTarget writes no
// line. Replacing a real shared target by null writes the same two lines as replacing it by
// another target.
TEST_F(TargetHelperTest, FirstSharedTargetAndNullWriteNothing) {
  EXPECT_EQ(stderrOf([&] { probe->setTarget(nullptr); }), "");
  EXPECT_EQ(probe->theTarget, nullptr);
  EXPECT_TRUE(probe->targetShared);
  EXPECT_EQ(stderrOf([&] { probe->setTarget(shared.get()); }), "");
  EXPECT_EQ(stderrOf([&] { probe->setTarget(nullptr); }), deleteOld + cannotDelete);
  EXPECT_EQ(probe->theTarget, nullptr);
  EXPECT_EQ(shared->id, VectorTargetId::INTERCEPT);
}

// Setting a target by name drops the held pointer silently, whereas setTarget reports it.
TEST_F(TargetHelperTest, TargetNameReplacesASharedTargetWithoutDeletingIt) {
  probe->setTarget(shared.get());
  EXPECT_EQ(stderrOf([&] { probe->setParameter("targetID", "MARK"); }), "");
  EXPECT_FALSE(probe->targetShared);
  ASSERT_NE(probe->theTarget, shared.get());
  EXPECT_EQ(probe->theTarget->id, VectorTargetId::MARK);
  // A second name drops the first owned target; destruction drops the second.
  probe->setParameter("targetID", "ASSIST");
  EXPECT_EQ(probe->theTarget->id, VectorTargetId::ASSIST);
  probe.reset();
  EXPECT_EQ(shared->id, VectorTargetId::INTERCEPT);
}

TEST_F(TargetHelperTest, TargetNamesAndTheirLines) {
  struct Row {
    char const* value;
    ConditionTarget::UnknownTargetLine form;
    VectorTargetId::TargetIdEnum id;
    std::string err;
  };
  // UNKNOWN is a known word with a line of its own, and the form chooses how that line is written.
  // Words not in the map, among them the lower-case ball, give their line and fall back to ASSIST,
  // so a target is made in every row.
  Row const rows[] = {
      {"UNKNOWN", ConditionTarget::ERROR_LINE, VectorTargetId::UNKNOWN,
       errorLine("setParameter", "UNKNOWN is an UNKNOWN target!")},
      {"UNKNOWN", ConditionTarget::PLAIN_LINE, VectorTargetId::UNKNOWN, "UNKNOWN is an UNKNOWN target!\n"},
      {"FOO", ConditionTarget::ERROR_LINE, VectorTargetId::ASSIST,
       errorLine("getEnumFromString", "FOO has no corresponding type in XXX-TargetIdMap")},
      {"ball", ConditionTarget::ERROR_LINE, VectorTargetId::ASSIST,
       errorLine("getEnumFromString", "ball has no corresponding type in XXX-TargetIdMap")},
      {"INTERCEPT", ConditionTarget::ERROR_LINE, VectorTargetId::INTERCEPT, ""},
      {"FIXED", ConditionTarget::PLAIN_LINE, VectorTargetId::FIXED, ""},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.value);
    TargetProbe condition(pool, formation, row.form);
    condition.setTarget(shared.get());
    EXPECT_EQ(stderrOf([&] { condition.setParameter("targetID", row.value); }), row.err);
    ASSERT_NE(condition.theTarget, nullptr);
    EXPECT_NE(condition.theTarget, shared.get());
    EXPECT_EQ(condition.theTarget->id, row.id);
    EXPECT_FALSE(condition.targetShared);
  }
}

TEST_F(TargetHelperTest, FixedTargetHoldsThePointGivenSoFar) {
  Situation const situation(0, 0, PLAY_ON);
  probe->setParameter("x", "12.5");
  probe->setParameter("y", "-3");
  probe->setParameter("targetID", "FIXED");
  ASSERT_NE(probe->theTarget, nullptr);
  EXPECT_EQ(probe->theTarget->id, VectorTargetId::FIXED);
  // setParameter passed the address of a local Vector that is gone by now, so the target must hold
  // the coordinates themselves.
  Vector const point = probe->theTarget->getValue(situation);
  EXPECT_EQ(point.x, 12.5);
  EXPECT_EQ(point.y, -3.0);

  // Without a point the id FIXED makes a plain target of that id.
  VectorTarget* target = nullptr;
  // The flag starts as true to show that setFromName sets it to false even when no target was held
  // before.
  bool targetShared = true;
  ConditionTarget::setFromName(target, targetShared, "FIXED", pool, formation);
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(targetShared);
  EXPECT_EQ(target->id, VectorTargetId::FIXED);
  EXPECT_FALSE(target->value.isDefined());
  // No condition owns this target, so the test has to release it.
  ConditionTarget::release(target, targetShared);
  EXPECT_EQ(target, nullptr);
}

TEST_F(TargetHelperTest, ReleaseDeletesOnlyOwnedTargets) {
  // release() sets the caller's pointer to null whether or not it deletes the target, so a second
  // call finds nothing to delete.
  VectorTarget* target = shared.get();
  ConditionTarget::release(target, true);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(shared->id, VectorTargetId::INTERCEPT);

  target = new VectorTarget(pool, formation, VectorTargetId::BALL);
  ConditionTarget::release(target, false);
  EXPECT_EQ(target, nullptr);
  ConditionTarget::release(target, false);  // nothing held: nothing happens
  EXPECT_EQ(target, nullptr);
}

}  // namespace
