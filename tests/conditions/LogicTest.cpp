/*
 * Wires the "not", "and" and "or" conditions to probe children and compares their answers with a
 * truth table. The probes share two name lists with the fixture, one filled on evaluation and one
 * on destruction, so the tests can check the order of calls and the ownership as well as the
 * result. A test builds its probes first, hands them to a condition through setSubCondition(),
 * evaluates it on a fixed situation and then reads the lists. Once handed over, a child belongs to
 * the condition, and the tests keep no owning pointer to it.
 */
#include "plugins/conditions/AndCondition.h"
#include "plugins/conditions/NotCondition.h"
#include "plugins/conditions/OrCondition.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "tests/conditions/ProbeCondition.h"
#include "worldmodel/Situation.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace {

using Names = std::vector<std::string>;

class LogicTest : public ConditionTest {
protected:
  LogicTest() : situation(100, 100, PLAY_ON) {}

  // Returns a raw pointer because setSubCondition() takes one; the condition that receives the
  // probe deletes it.
  Condition* probe(std::string const& name, bool value) {
    return new ProbeCondition(name, value, pool, formation, asked, destroyed);
  }
  // "and" or "or" from the factory over the given children (null allowed).
  std::unique_ptr<Condition> list(std::string const& type, std::vector<Condition*> const& children) {
    std::unique_ptr<Condition> condition = make(type);
    // Nulls are passed on too, so the place in the vector is also the place in the condition's
    // list.
    for (Condition* child : children) condition->setSubCondition(child);
    return condition;
  }

  Situation situation;
  // Both logs live in the fixture, so they outlast the conditions a test body creates and
  // destroyed probes can still write to them.
  Names asked;
  Names destroyed;
};

TEST_F(LogicTest, NotNegatesItsOneChildAndIsFalseWithout) {
  std::unique_ptr<Condition> alone = make("not");
  EXPECT_FALSE(alone->result(situation));
  for (bool value : {true, false}) {
    std::unique_ptr<Condition> negation = make("not");
    negation->setSubCondition(probe("a", value));
    EXPECT_EQ(negation->result(situation), !value);
    EXPECT_EQ(dynamic_cast<NotCondition&>(*negation).theSubCondition->name, "a");
  }
  // Each negation died at the end of its loop pass and took its probe along, hence two entries.
  EXPECT_EQ(destroyed, (Names{"a", "a"}));
}

TEST_F(LogicTest, ListsStopAtTheFirstDecidingChild) {
  struct Row {
    char const* type;
    std::vector<bool> values;
    bool result;
    // Names in the order of evaluation; a child left out here must not be asked.
    Names asked;
  };
  // Without children "or" is false and "and" is true. For {"or", {false, true, false}} c0 leaves
  // the answer open, c1 decides it and c2 is not asked.
  Row const rows[] = {
      {"or", {}, false, {}},
      {"and", {}, true, {}},
      {"or", {false, false}, false, {"c0", "c1"}},
      {"or", {false, true, false}, true, {"c0", "c1"}},
      {"or", {true, true}, true, {"c0"}},
      {"and", {true, true}, true, {"c0", "c1"}},
      {"and", {true, false, true}, false, {"c0", "c1"}},
      {"and", {false, false}, false, {"c0"}},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(std::string(row.type) + " of " + std::to_string(row.values.size()));
    // The log outlives a row, so names from the row before would spoil the comparison.
    asked.clear();
    std::vector<Condition*> children;
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      children.push_back(probe("c" + std::to_string(i), row.values[i]));
    }
    std::unique_ptr<Condition> condition = list(row.type, children);
    EXPECT_EQ(condition->result(situation), row.result);
    EXPECT_EQ(asked, row.asked);
  }
}

TEST_F(LogicTest, ChildrenKeepTheirOrderInThePublicList) {
  std::unique_ptr<Condition> orCondition = list("or", {probe("a", false), probe("b", false), probe("c", true)});
  Names names;
  for (Condition* child : dynamic_cast<OrCondition&>(*orCondition).theSubConditions) names.push_back(child->name);
  EXPECT_EQ(names, (Names{"a", "b", "c"}));
}

// After the deciding child a random child draws nothing: the process's
// sequence goes on exactly where it would have without the evaluation.
TEST_F(LogicTest, RandomChildAfterTheDecisionDrawsNoNumber) {
  struct Row {
    char const* type;
    bool first;
    int draws;
  };
  Row const rows[] = {{"or", true, 0}, {"or", false, 1}, {"and", false, 0}, {"and", true, 1}};
  for (Row const& row : rows) {
    SCOPED_TRACE(std::string(row.type) + (row.first ? " true first" : " false first"));
    std::unique_ptr<Condition> condition = list(row.type, {probe("first", row.first), make("random").release()});
    std::srand(4711);
    int expected = 0;
    // Runs draws + 1 times and keeps the last number: with 0 draws the first of the sequence is
    // expected, with 1 draw the second, because the random child has taken the first.
    for (int i = 0; i <= row.draws; ++i) expected = std::rand();
    std::srand(4711);
    condition->result(situation);
    EXPECT_EQ(std::rand(), expected);
  }
}

TEST_F(LogicTest, NestedConditionsFollowTheTruthTable) {
  // The three low bits run through the eight combinations: bits 5 gives a and c true and b false,
  // so the "and" is true and the negation false.
  for (int bits = 0; bits < 8; ++bits) {
    bool const a = bits & 1;
    bool const b = bits & 2;
    bool const c = bits & 4;
    SCOPED_TRACE(bits);
    std::unique_ptr<Condition> orCondition = list("or", {probe("a", a), probe("b", b)});
    std::unique_ptr<Condition> andCondition = list("and", {orCondition.release(), probe("c", c)});
    std::unique_ptr<Condition> negation = make("not");
    negation->setSubCondition(andCondition.release());
    EXPECT_EQ(negation->result(situation), !((a || b) && c));
  }
}

TEST_F(LogicTest, DestroyingAListDestroysEveryChildFrontToBack) {
  for (char const* type : {"and", "or"}) {
    destroyed.clear();
    list(type, {probe("a", true), probe("b", true), probe("c", true)}).reset();
    EXPECT_EQ(destroyed, (Names{"a", "b", "c"})) << type;
  }
}

TEST_F(LogicTest, NullChildrenCountAsAbsent) {
  struct Row {
    char const* type;
    std::vector<int> children;  // -1 null, 0 false, 1 true
    bool result;
  };
  Row const rows[] = {
      {"or", {-1}, false},        {"or", {-1, -1}, false},    {"or", {-1, 1}, true},
      {"or", {-1, 0, -1}, false}, {"and", {-1}, true},        {"and", {-1, -1}, true},
      {"and", {-1, 0}, false},    {"and", {1, -1, 1}, true},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.type + std::string(" of ") + std::to_string(row.children.size()));
    destroyed.clear();
    std::vector<Condition*> children;
    // Counts real probes only, so nulls take no number and the count can be compared with the
    // destroyed ones.
    int made = 0;
    for (int child : row.children) {
      children.push_back(child < 0 ? nullptr : probe("c" + std::to_string(made++), child == 1));
    }
    std::unique_ptr<Condition> condition = list(row.type, children);
    // Refers to the list inside the condition, so it must not be used after the reset() below.
    std::list<Condition*> const& kept = row.type == std::string("or")
                                            ? dynamic_cast<OrCondition&>(*condition).theSubConditions
                                            : dynamic_cast<AndCondition&>(*condition).theSubConditions;
    EXPECT_EQ(kept.size(), row.children.size());
    EXPECT_EQ(condition->result(situation), row.result);
    condition.reset();
    EXPECT_EQ(destroyed.size(), static_cast<std::size_t>(made));
  }
}

TEST_F(LogicTest, NotReplacesAndDeletesAnEarlierChild) {
  std::unique_ptr<Condition> negation = make("not");
  Condition* const first = probe("first", true);
  negation->setSubCondition(first);
  negation->setSubCondition(first);  // the same child again stays alive
  EXPECT_TRUE(destroyed.empty());
  negation->setSubCondition(probe("second", true));
  EXPECT_EQ(destroyed, (Names{"first"}));
  EXPECT_FALSE(negation->result(situation));
  EXPECT_EQ(asked, (Names{"second"}));
  // Null removes the child and deletes it; the condition then answers false like one that never
  // had a child.
  negation->setSubCondition(nullptr);
  EXPECT_EQ(destroyed, (Names{"first", "second"}));
  EXPECT_FALSE(negation->result(situation));
}

}  // namespace
