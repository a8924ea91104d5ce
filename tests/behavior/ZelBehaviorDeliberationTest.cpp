// Deliberation: valuing the children of choices, the activation bonus of the
// active path, re-marking, sequences, analyzer runs and timer interrupts.
#include "tests/behavior/ZelBehaviorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Checks how one deliberation values the options of a tree and moves them between sleeping,
// desired, intended and active. In the table test each row's tree is installed in a fresh engine,
// prepared, deliberated once and compared by option name. Coefficients take their values from
// symbols in the analyzer pool, and conditions depend on named switches that are cleared before
// each row. The later tests cover the order of analyzer runs and timer interrupts, null and
// unknown options, and the two marking operations on their own.
struct Expectation {
  char const* option;
  Option::OptionStateEnum state;
  double activation;  // UNDEF_DOUBLE: not checked
};

// The tree is given as a function because its conditions need the analyzer pool of an engine that
// is built later, inside the loop. Each engine also frees its tree, so a finished one could not be
// shared.
struct DeliberationRow {
  char const* what;
  // Builds the tree; pool and formation serve the conditions.
  std::function<Option*(AnalyzerPool&, Formation const&)> tree;
  // Runs after the tree is in place, before the deliberation.
  std::function<void(ZelBehavior&)> prepare;
  // Options not listed here are not checked.
  std::vector<Expectation> expected;
};

double* poolValue(ZelBehavior& behavior, char const* symbol) {
  // Gives the address of the value that the coefficients read, so writing through it changes the
  // next valuation. Callers do not check the pointer, so the symbol must be one the pool knows.
  return behavior.analyzerPool.theAnalyzerDoubleSymbolMap[symbol];
}

std::string const NO_DELIBERATION = "";

}  // namespace

using ZelBehaviorDeliberationTest = EngineTest;

TEST_F(ZelBehaviorDeliberationTest, ChoicesValueMarkAndDescend) {
  Option::OptionStateEnum const A = Option::ACTIVE, I = Option::INTENDED, D = Option::DESIRED, S = Option::SLEEPING,
                                E = Option::EXECUTED;
  // For activations that a row leaves open.
  double const ANY = UNDEF_DOUBLE;
  DeliberationRow const rows[] = {
      {"children without coefficients take maxUtility; the last of equals is best",
       [](AnalyzerPool&, Formation const&) {
         // An equal value replaces the best one so far, so the order of the children decides a
         // tie: c follows b and wins with the same 0.7.
         return choice("root", A, {basic("a", S, 0.4), basic("b", S, 0.7), basic("c", S, 0.7)});
       },
       nullptr,
       {{"a", D, 0.4}, {"b", D, 0.7}, {"c", I, 0.7}}},
      {"a sibling at 0.54 does not beat the active child at 0.5 with bonus 0.05",
       [](AnalyzerPool&, Formation const&) {
         // The bonus counts in the comparison, 0.5 + 0.05 = 0.55 against 0.54, but is not stored:
         // the activation expected for act stays 0.5. The best of the others becomes INTENDED even
         // though the active child goes on.
         return choice("root", A, {choice("act", A, {basic("deep", A)}, 0.5), basic("rival", S, 0.54)});
       },
       nullptr,
       {{"act", A, 0.5}, {"deep", A, 1.0}, {"rival", I, 0.54}}},
      {"a sibling at 0.6 takes over: the active path becomes DESIRED",
       [](AnalyzerPool&, Formation const&) {
         // Now 0.55 loses to 0.6. The whole active path is re-marked, while deep keeps its old
         // activation of 1.0.
         return choice("root", A, {choice("act", A, {basic("deep", A)}, 0.5), basic("rival", S, 0.6)});
       },
       nullptr,
       {{"act", D, 0.5}, {"deep", D, 1.0}, {"rival", I, 0.6}}},
      {"an active child that is best itself gives up its path only with a zero bonus",
       [](AnalyzerPool&, Formation const&) {
         // The active child must be strictly above the best value, which here is its own. With a
         // zero bonus 0.8 is not above 0.8, so act drops to INTENDED; with 0.05 it would stay
         // ACTIVE at 0.85.
         Option* const root = choice("root", A, {basic("act", A, 0.8), basic("other", S, 0.3)});
         return root;
       },
       [](ZelBehavior& behavior) { behavior.rootOption->setUtilityBonus(0.0); },
       {{"act", I, 0.8}, {"other", D, 0.3}}},
      {"every child below 0.0: the first counts as best",
       [](AnalyzerPool&, Formation const&) {
         // The products are -1.0 * 0.4 = -0.4 and -0.5 * 0.4 = -0.2. The search for the best
         // starts with the first child and the value 0.0, so -0.2 does not replace low although it
         // is the larger.
         return choice(
             "root", A,
             {coefficient(basic("low"), "AssistUtility", -1.0), coefficient(basic("lower"), "AssistUtility", -0.5)});
       },
       [](ZelBehavior& behavior) {
         *poolValue(behavior, "AssistUtility") = 0.4;
         // Lowered so that both negative values stay above the minimum; otherwise both children
         // would fall asleep.
         behavior.rootOption->setMinUtility(-1.0);
       },
       {{"low", I, -0.4}, {"lower", D, -0.2}}},
      {"maxCoefficients with only negative products gives 0.0",
       [](AnalyzerPool&, Formation const&) {
         // The products are -0.4 and -0.2, but the maximum starts at 0.0 and neither exceeds it.
         // The result 0.0 lies below the minimal activation, so the option sleeps.
         Option* const option =
             coefficient(coefficient(basic("max"), "AssistUtility", -1.0), "DirectPassUtility", -2.0);
         option->maxCoefficients = true;
         return choice("root", A, {option});
       },
       [](ZelBehavior& behavior) {
         *poolValue(behavior, "AssistUtility") = 0.4;
         *poolValue(behavior, "DirectPassUtility") = 0.1;
       },
       {{"max", S, 0.0}}},
      {"maxCoefficients takes the largest product; the sum adds them",
       [](AnalyzerPool&, Formation const&) {
         // The products are 1.0 * 0.4 = 0.4 and 2.0 * 0.1 = 0.2, of which the larger is taken.
         Option* const largest =
             coefficient(coefficient(basic("largest"), "AssistUtility", 1.0), "DirectPassUtility", 2.0);
         largest->maxCoefficients = true;
         // The same products are added and then scaled by maxUtility: (0.4 + 0.2) * 0.5 = 0.3.
         Option* const summed =
             coefficient(coefficient(basic("summed", S, 0.5), "AssistUtility", 1.0), "DirectPassUtility", 2.0);
         return choice("root", A, {largest, summed});
       },
       [](ZelBehavior& behavior) {
         *poolValue(behavior, "AssistUtility") = 0.4;
         *poolValue(behavior, "DirectPassUtility") = 0.1;
       },
       {{"largest", I, 0.4}, {"summed", D, 0.3}}},
      {"a negative sum falls asleep under the minimal activation 0.1, with its subtree",
       [](AnalyzerPool&, Formation const&) {
         // neg gets -1.0 * 0.4 = -0.4. Its child under was INTENDED and has to fall asleep with
         // it, or it would keep a state from an earlier cycle.
         return choice("root", A,
                       {coefficient(choice("neg", D, {basic("under", I)}), "AssistUtility", -1.0), basic("ok")});
       },
       [](ZelBehavior& behavior) { *poolValue(behavior, "AssistUtility") = 0.4; },
       {{"neg", S, -0.4}, {"under", S, ANY}, {"ok", I, 1.0}}},
      {"without evaluatePreConds a child whose pre-conditions fail keeps its full value",
       [](AnalyzerPool& pool, Formation const& formation) {
         // Nothing sets the switch "no", so this condition fails; the flag on the parent decides
         // whether that counts.
         return choice("root", A, {pre(basic("blocked", S, 0.9), "no", pool, formation), basic("free", S, 0.5)});
       },
       nullptr,
       {{"blocked", I, 0.9}, {"free", D, 0.5}}},
      {"with evaluatePreConds a failing pre-condition values the child 0",
       [](AnalyzerPool& pool, Formation const& formation) {
         // The same tree as in the row before, now with the flag set: blocked drops from 0.9 to 0,
         // falls below the minimum and leaves the first place to free.
         Option* const root =
             choice("root", A, {pre(basic("blocked", S, 0.9), "no", pool, formation), basic("free", S, 0.5)});
         root->evaluatePreConds = true;
         return root;
       },
       nullptr,
       {{"blocked", S, 0.0}, {"free", I, 0.5}}},
      {"an active child's pre-conditions are not re-checked while continuing",
       [](AnalyzerPool& pool, Formation const& formation) {
         // The condition fails here too, but kept is already ACTIVE and replan is not set, so it
         // keeps 0.9.
         Option* const root = choice("root", A, {pre(basic("kept", A, 0.9), "no", pool, formation)});
         root->evaluatePreConds = true;
         return root;
       },
       nullptr,
       {{"kept", A, 0.9}}},
      {"after a failed execution the root's active child is re-valued with its pre-conditions",
       [](AnalyzerPool& pool, Formation const& formation) {
         // deepKept is ACTIVE with a failing pre-condition, one level below the root's children.
         Option* const inner =
             choice("kept", A, {pre(basic("deepKept", A), "no", pool, formation), basic("x", S, 0.2)});
         // Set here as well, so deepKept staying ACTIVE at 1.0 shows that the new check reaches
         // the root's own children and not the active options further down.
         inner->evaluatePreConds = true;
         Option* const root =
             choice("root", A, {pre(inner, "yes", pool, formation), pre(basic("gone", A, 0.5), "no", pool, formation)});
         root->evaluatePreConds = true;
         return root;
       },
       [](ZelBehavior& behavior) {
         // Set at this point because the loop clears the switches before it builds the tree.
         switches()["yes"] = true;
         // Set by hand in place of a failed execution. Without it the active child gone would keep
         // its 0.5, as in the row before.
         behavior.replan = true;
       },
       {{"kept", I, 1.0}, {"gone", S, 0.0}, {"deepKept", A, 1.0}, {"x", D, 0.2}}},
      {"a break condition values the child 0 when evaluateBreakConds is set",
       [](AnalyzerPool& pool, Formation const& formation) {
         // Unlike a pre-condition, a break condition is also checked for an ACTIVE child while
         // continuing, so broken falls from 0.9 to 0.
         Option* const root =
             choice("root", A, {brk(basic("broken", A, 0.9), "yes", pool, formation), basic("plain", S, 0.3)});
         root->evaluateBreakConds = true;
         return root;
       },
       [](ZelBehavior&) { switches()["yes"] = true; },
       {{"broken", S, 0.0}, {"plain", I, 0.3}}},
      {"a DESIRED sequence makes all its children DESIRED with its activation",
       [](AnalyzerPool&, Formation const&) {
         // The steps take over the sequence's 0.5 instead of their own utility, and the progress
         // marks EXECUTED and ACTIVE are lost.
         return choice("root", A,
                       {basic("best"), sequence("seq", S, {basic("s1", E), basic("s2", A), basic("s3", S)}, 0.5)});
       },
       nullptr,
       {{"best", I, 1.0}, {"seq", D, 0.5}, {"s1", D, 0.5}, {"s2", D, 0.5}, {"s3", D, 0.5}}},
      {"an ACTIVE sequence keeps EXECUTED and ACTIVE steps and intends the others",
       [](AnalyzerPool&, Formation const&) {
         // Progress survives while the sequence itself stays ACTIVE. An ABORTED step is treated
         // like a sleeping one and becomes INTENDED again.
         return choice(
             "root", A,
             {sequence("seq", A, {basic("s1", E), basic("s2", A), basic("s3", S), basic("s4", Option::ABORTED)})});
       },
       nullptr,
       {{"seq", A, 1.0}, {"s1", E, 1.0}, {"s2", A, 1.0}, {"s3", I, 1.0}, {"s4", I, 1.0}}},
      {"a restarted root sequence intends every step",
       [](AnalyzerPool&, Formation const&) {
         // With replan set the finished step s1 loses its EXECUTED mark, so the sequence begins
         // again from the front.
         return sequence("root", A, {basic("s1", E), basic("s2", A)});
       },
       [](ZelBehavior& behavior) { behavior.replan = true; },
       {{"s1", I, 1.0}, {"s2", I, 1.0}}},
      {"below a DESIRED choice nothing becomes INTENDED",
       [](AnalyzerPool&, Formation const&) {
         // inner2 is the best child of second, but second lost to top, so its 0.9 earns no more
         // than DESIRED.
         return choice("root", A,
                       {basic("top"), choice("second", S, {basic("inner1", S, 0.3), basic("inner2", S, 0.9)}, 0.5)});
       },
       nullptr,
       {{"top", I, 1.0}, {"second", D, 0.5}, {"inner1", D, 0.3}, {"inner2", D, 0.9}}},
  };
  for (DeliberationRow const& row : rows) {
    SCOPED_TRACE(row.what);
    switches().clear();
    std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
    ASSERT_TRUE(behavior);
    installTree(*behavior, row.tree(behavior->analyzerPool, *formation));
    // Runs after the tree is installed because some of these functions change rootOption. Rows
    // that need no preparation pass nullptr, which makes the function object empty.
    if (row.prepare) row.prepare(*behavior);
    std::string const err =
        stderrOf([&] { EXPECT_EQ(behavior->callDeliberator(ZelBehavior::CONTINUE_DELIBERATION), 0); });
    EXPECT_EQ(err, "");
    EXPECT_FALSE(behavior->replan);
    for (Expectation const& expected : row.expected) {
      SCOPED_TRACE(expected.option);
      Option* const option = find(*behavior, expected.option);
      ASSERT_NE(option, nullptr);
      EXPECT_EQ(option->state, expected.state);
      // Compares with a small tolerance, because sums such as 0.4 + 0.2 are not exact in binary.
      if (expected.activation != UNDEF_DOUBLE) { EXPECT_DOUBLE_EQ(option->activation, expected.activation); }
    }
  }
}

TEST_F(ZelBehaviorDeliberationTest, RootAnalyzersRunBeforeItsChildrenAreValuedEachFollowedByAnInterrupt) {
  std::unique_ptr<ZelBehavior> behavior = build("analyzers.xml");
  ASSERT_TRUE(behavior);
  RecordingAnalyzer<AssistAnalyzer>* const assist = recordAssist(*behavior);
  recordViewData(*behavior);
  recordMark(*behavior);
  // The recorder writes 0.7 to this symbol when it runs. The pool value is set to 0.0 first, so
  // the child reaches 0.7 only if the root's analyzers run before it is valued.
  assist->writeSymbol = "AssistUtility";
  assist->writeValue = 0.7;
  *behavior->analyzerPool.theAnalyzerDoubleSymbolMap["AssistUtility"] = 0.0;
  Option* const child = coefficient(basic("child"), "AssistUtility", 1.0);
  child->addAnalyzer("MARK", "DELIBERATOR");
  // Meant for the executor, so no second ASSIST entry may appear in the events of a deliberation.
  child->addAnalyzer("ASSIST", "EXECUTOR");
  Option* const root = choice("root", Option::ACTIVE, {child});
  root->addAnalyzer("VIEW_DATA", "BOTH");
  root->addAnalyzer("ASSIST", "DELIBERATOR");
  root->addAnalyzer("OUTPLAY", "DELIBERATOR");  // never created: the manager reports it
  installTree(*behavior, root);

  TimerRig rig(*behavior, *model);
  behavior->setTimerPtr(&rig.timer());
  events().clear();
  std::string const err = stderrOf([&] { behavior->callDeliberator(ZelBehavior::CONTINUE_DELIBERATION); });
  EXPECT_EQ(err, errorLine("callAnalyzer", "theOutPlayAnalyzer = NULL!"));
  // The two interrupts in a row belong to ASSIST and OUTPLAY: an analyzer that cannot be called
  // records nothing but is still followed by an interrupt. MARK comes last because it hangs on the
  // child.
  EXPECT_EQ(events(), (std::vector<std::string>{"VIEW_DATA:D", "interrupt", "ASSIST:D", "interrupt", "interrupt",
                                                "MARK:D", "interrupt"}));
  EXPECT_EQ(rig.timer().interrupts, 4);
  EXPECT_DOUBLE_EQ(child->activation, 0.7);
  EXPECT_EQ(child->state, Option::INTENDED);

  // Without a timer the analyzers still run on a newer situation, without interrupts.
  behavior->setTimerPtr(nullptr);
  // A copy of the newest situation with a later creation time: the content stays the same, so the
  // age is what makes it new to the analyzers.
  model->history.push_back(Situation(model->situation()));
  model->history.back().creationTime = UniTime::now();
  events().clear();
  // The error text is captured and dropped, since OUTPLAY is reported again here.
  stderrOf([&] { behavior->callDeliberator(ZelBehavior::CONTINUE_DELIBERATION); });
  EXPECT_EQ(events(), (std::vector<std::string>{"VIEW_DATA:D", "ASSIST:D", "MARK:D"}));
}

TEST_F(ZelBehaviorDeliberationTest, CallDeliberatorWorksOnACopyAndReportsANullRoot) {
  std::unique_ptr<ZelBehavior> behavior = withTree(choice("root", Option::ACTIVE, {basic("a")}));
  ASSERT_TRUE(behavior);
  // A reference into the model, so any change that the deliberation made to the original would
  // show in the checks below.
  Situation const& newest = model->situation();
  int const changes = newest.changeCounter;
  std::size_t const players = newest.players.size();
  EXPECT_EQ(behavior->callDeliberator(ZelBehavior::RESTART_DELIBERATION), 0);
  EXPECT_EQ(newest.changeCounter, changes);
  EXPECT_EQ(newest.players.size(), players);

  delete behavior->rootOption;
  behavior->rootOption = nullptr;
  behavior->replan = true;
  std::string const line = errorLine("deliberate", "ZelBehavior::deliberate(); OptionPointer is NULL\n");
  // The first cycle starts with replan set and the second with it cleared; both must report the
  // null root and return the same.
  for (int cycle = 0; cycle < 2; ++cycle) {
    // Differs from both 0 and -1, so the result checked must come from the call.
    int result = -2;
    EXPECT_EQ(stderrOf([&] { result = behavior->callDeliberator(ZelBehavior::CONTINUE_DELIBERATION); }), line);
    EXPECT_EQ(result, 0);
  }
  EXPECT_FALSE(behavior->replan);
  // Called directly, deliberate returns -1 for a null option, whereas callDeliberator returns 0 in
  // the same case.
  EXPECT_EQ(stderrOf([&] { EXPECT_EQ(behavior->deliberate(ZelBehavior::CONTINUE_DELIBERATION, nullptr, newest), -1); }),
            line);
}

TEST_F(ZelBehaviorDeliberationTest, UnknownOptionKindIsReportedAndItsSiblingsGoOn) {
  // odd stands first on purpose: next and leaf can become INTENDED only if the loop goes on after
  // the error.
  std::unique_ptr<ZelBehavior> behavior = withTree(
      choice("root", Option::ACTIVE, {new StrangeOption("odd"), choice("next", Option::SLEEPING, {basic("leaf")})}));
  ASSERT_TRUE(behavior);
  std::string const err = stderrOf([&] { behavior->callDeliberator(ZelBehavior::CONTINUE_DELIBERATION); });
  EXPECT_EQ(err, errorLine("deliberate", "ZelBehavior::deliberate(); unknown OptionType\n"));
  EXPECT_EQ(find(*behavior, "next")->state, Option::INTENDED);
  EXPECT_EQ(find(*behavior, "leaf")->state, Option::INTENDED);
}

TEST_F(ZelBehaviorDeliberationTest, MarkOperations) {
  std::unique_ptr<ZelBehavior> behavior = withTree(
      choice("root", Option::ACTIVE,
             {choice("act", Option::ACTIVE, {basic("actLeaf", Option::ACTIVE), basic("otherLeaf", Option::INTENDED)}),
              sequence("idle", Option::INTENDED, {basic("step", Option::EXECUTED)})}));
  ASSERT_TRUE(behavior);
  // idle is INTENDED and not ACTIVE, so the call leaves it and its step as they were.
  behavior->markActiveSubTree(find(*behavior, "idle"), Option::ABORTED);
  EXPECT_EQ(find(*behavior, "idle")->state, Option::INTENDED);
  behavior->markActiveSubTree(behavior->rootOption, Option::DESIRED);
  EXPECT_EQ(find(*behavior, "root")->state, Option::DESIRED);
  EXPECT_EQ(find(*behavior, "act")->state, Option::DESIRED);
  EXPECT_EQ(find(*behavior, "actLeaf")->state, Option::DESIRED);
  // This basic option was INTENDED but is marked along with its active parent, whereas the
  // INTENDED sequence idle is passed over together with its step.
  EXPECT_EQ(find(*behavior, "otherLeaf")->state, Option::DESIRED);
  EXPECT_EQ(find(*behavior, "idle")->state, Option::INTENDED);
  EXPECT_EQ(find(*behavior, "step")->state, Option::EXECUTED);
  // Takes no notice of the present states: idle and the EXECUTED step, which the active marking
  // left alone, change as well.
  behavior->markSubTree(behavior->rootOption, Option::SLEEPING);
  for (char const* name : {"root", "act", "actLeaf", "otherLeaf", "idle", "step"}) {
    EXPECT_EQ(find(*behavior, name)->state, Option::SLEEPING) << name;
  }
  // Both marking operations report a null option under their own name and return without touching
  // anything.
  EXPECT_EQ(stderrOf([&] { behavior->markSubTree(nullptr, Option::ACTIVE); }),
            errorLine("markSubTree", "ZelBehavior::markSubTree(); OptionPointer is NULL\n"));
  EXPECT_EQ(stderrOf([&] { behavior->markActiveSubTree(nullptr, Option::ACTIVE); }),
            errorLine("markActiveSubTree", "ZelBehavior::markActiveSubTree(); OptionPointer is NULL\n"));
}
