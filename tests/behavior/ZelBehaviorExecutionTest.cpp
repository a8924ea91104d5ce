// Execution: finding the executable basic option, its checks and their state
// changes, init timing, the executed path, analyzers, neck settings and the pass ball.
#include "tests/behavior/ZelBehaviorTestSupport.h"

#include "player/Configuration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine;

namespace {

// Builds small option trees, lets a ZelBehavior search them for a basic option to run, and
// compares the returned action, the logged events, the option states left behind and the text on
// stderr. Control enters through execute() with a prepared situation, through callExecutor(), or
// directly through one of the check methods. The trees' conditions follow the shared switches(),
// and probe options and recorded analyzers write to the shared events() log. Both have to be put
// into a known state before the calls they are meant to describe. Option states carry over from
// one cycle to the next within a behavior, so the order of the cycles is part of each expectation.
Option::OptionStateEnum const A = Option::ACTIVE, I = Option::INTENDED, D = Option::DESIRED, S = Option::SLEEPING,
                              E = Option::EXECUTED, X = Option::ABORTED, U = Option::UNDEFINED_STATE;

struct StateCheck {
  char const* option;
  Option::OptionStateEnum state;
};

// One tree driven through as many consecutive cycles as `executed` has entries, all on the same
// behavior. `events` and `errors` cover the whole run, while `statesAfter` is read once after the
// last cycle.
struct ExecutionRow {
  char const* what;
  // A factory and not a finished tree, because conditions are made with the analyzer pool of the
  // behavior that will own them, and that behavior is built anew for each row.
  std::function<Option*(AnalyzerPool&, Formation const&)> tree;
  // Switches set before each cycle (cycle numbers from 1): "key" on, "!key" off.
  std::map<int, std::vector<std::string>> switchesBefore;
  // Executed basic option per cycle, "-" for none.
  std::vector<char const*> executed;
  // Log of the whole run in order. An "init:" without a matching "exec:" means the option was
  // prepared but then not run.
  std::vector<std::string> events;
  std::vector<StateCheck> statesAfter;
  // Lines expected on stderr over all cycles (function, text).
  std::vector<std::pair<std::string, std::string>> errors;
};

// Like the two helpers below, this changes the option in place and returns the same pointer, so
// that calls can be nested inside a list of children.
Option* ttl(Option* option, int cycles) {
  option->ttl = cycles;
  return option;
}

Option* activation(Option* option, double value) {
  option->activation = value;
  return option;
}

Option* control(Option* option, Option::ControlModeEnum mode) {
  option->controlMode = mode;
  return option;
}

// The text ends in its own newline and the error output adds another, so the full line on stderr
// ends in two.
std::string notFound(int cycle) {
  return "ZelBehavior::execute(); did not find an executable Option [" + std::to_string(cycle) + "]\n";
}

}  // namespace

class ZelBehaviorExecutionTest : public EngineTest {
protected:
  // The newest situation as of cycle `cycle`.
  Situation cycleSituation(int cycle) {
    // The time is set on a copy, so the model's own newest situation keeps its time.
    Situation situation(model->situation());
    situation.time = cycle;
    return situation;
  }

  // A tree of one probe leaf under the root; `leaf` is set to it.
  std::unique_ptr<ZelBehavior> oneProbeLeaf(ProbeOption*& leaf) {
    std::unique_ptr<ZelBehavior> behavior = withTree(choice("root", A, {basic("leaf", I)}));
    // `leaf` becomes null both when the tree could not be built and when the option is not a
    // ProbeOption, so callers need to assert on `leaf` alone.
    leaf = behavior ? dynamic_cast<ProbeOption*>(find(*behavior, "leaf")) : nullptr;
    return behavior;
  }
};

// Each row shows which checks an option passes on its way to execution and which state it is left
// in. In the first row a ttl of 3 allows cycles 1 to 3; in cycle 4 the leaf is found EXECUTED, the
// root has no other child to take and becomes ABORTED. With a ttl of 0 the log still holds
// "init:t", because init comes before the ttl check.
TEST_F(ZelBehaviorExecutionTest, ChecksFollowStatesConditionsAndTimeToLive) {
  std::string const inconsistent = "ZelBehavior::findExecutableBasicOption(); inconsistant state of currentOption\n";
  ExecutionRow const rows[] = {
      {"ttl 3: executed in cycles 1 to 3, found EXECUTED in cycle 4",
       [](AnalyzerPool&, Formation const&) { return choice("root", A, {ttl(basic("t", I), 3)}); },
       {},
       {"t", "t", "t", "-"},
       {"init:t", "exec:t", "exec:t", "exec:t"},
       {{"t", E}, {"root", X}},
       {{"execute", notFound(4)}}},
      {"ttl 0: never executed",
       [](AnalyzerPool&, Formation const&) { return choice("root", A, {ttl(basic("t", I), 0)}); },
       {},
       {"-"},
       {"init:t"},
       {{"t", E}},
       {{"execute", notFound(1)}}},
      {"two candidates valued 0.4 and 0.6: the second runs; aborted by a break condition, the first runs",
       [](AnalyzerPool& pool, Formation const& formation) {
         // "stop" is off in cycles 1 and 2, so `high` runs with 0.6 against 0.4. It goes on before
         // cycle 3, where `high` is aborted and `low` is initialised and executed within the same
         // cycle, so no cycle is lost.
         return choice(
             "root", A,
             {activation(basic("low", D), 0.4), activation(brk(basic("high", I), "stop", pool, formation), 0.6)});
       },
       {{3, {"stop"}}},
       {"high", "high", "low", "low"},
       {"init:high", "exec:high", "exec:high", "init:low", "exec:low", "exec:low"},
       {{"high", X}, {"low", A}},
       {}},
      {"init also for a candidate that is then rejected by its pre-conditions",
       [](AnalyzerPool& pool, Formation const& formation) {
         // "ok" is not switched on, so `high` fails its pre-condition after its init has already
         // run. Init code therefore must not assume that execution follows.
         return choice(
             "root", A,
             {activation(basic("low", D), 0.4), activation(pre(basic("high", I), "ok", pool, formation), 0.6)});
       },
       {},
       {"low"},
       {"init:high", "init:low", "exec:low"},
       {{"high", X}, {"low", A}},
       {}},
      {"an active child is tried before a better valued intended sibling",
       [](AnalyzerPool&, Formation const&) {
         // ACTIVE outranks the value here: `act` wins with 0.1 against 0.9, and `weak` stays
         // INTENDED. Setting the state to ACTIVE by hand does not suppress init, as the log still
         // starts with "init:act".
         return choice("root", A, {activation(basic("weak", I), 0.9), activation(basic("act", A), 0.1)});
       },
       {},
       {"act"},
       {"init:act", "exec:act"},
       {{"weak", I}},
       {}},
      {"an active basic option is not re-checked against its pre-conditions; post-conditions finish it",
       [](AnalyzerPool& pool, Formation const& formation) {
         // "pre" stays off for both cycles, yet `act` runs in cycle 1 because it is already
         // ACTIVE. With "done" on in cycle 2 it becomes EXECUTED without a second run, and `next`
         // takes over in that cycle.
         return choice("root", A,
                       {post(pre(basic("act", A), "pre", pool, formation), "done", pool, formation), basic("next", D)});
       },
       {{2, {"done"}}},
       {"act", "next"},
       {"init:act", "exec:act", "init:next", "exec:next"},
       {{"act", E}},
       {}},
      {"a finished child under RETAIN: the choice chooses again in the same cycle",
       [](AnalyzerPool& pool, Formation const& formation) {
         // In cycle 2 `x` is finished, but `job` stays ACTIVE and picks its other child `z`. The
         // outer candidate `y` is not touched and remains DESIRED.
         return choice(
             "root", A,
             {control(choice("job", A, {post(basic("x", A), "done", pool, formation), basic("z", D)}), Option::RETAIN),
              basic("y", D)});
       },
       {{2, {"done"}}},
       {"x", "z"},
       {"init:x", "exec:x", "init:z", "exec:z"},
       {{"job", A}, {"x", E}, {"y", D}},
       {}},
      {"a finished child under DELEGATE: the choice becomes EXECUTED and its parent goes on",
       [](AnalyzerPool& pool, Formation const& formation) {
         // The same tree as in the row before with the other control mode: once `x` is finished
         // `job` is finished too, so `z` stays DESIRED and the root moves on to `y`.
         return choice("root", A,
                       {control(choice("job", A, {post(basic("x", A), "done", pool, formation), basic("z", D)}),
                                Option::DELEGATE),
                        basic("y", D)});
       },
       {{2, {"done"}}},
       {"x", "y"},
       {"init:x", "exec:x", "init:y", "exec:y"},
       {{"job", E}, {"x", E}, {"z", D}},
       {}},
      {"a choice whose post-conditions hold finishes its whole subtree",
       [](AnalyzerPool& pool, Formation const& formation) {
         // "done" holds from cycle 1 on, so `job` is finished before its child is looked at. `x`
         // ends as EXECUTED although the log has neither an init nor an exec for it: the state
         // means finished, not necessarily run.
         return choice("root", A, {post(choice("job", A, {basic("x", A)}), "done", pool, formation), basic("y", D)});
       },
       {{1, {"done"}}},
       {"y"},
       {"init:y", "exec:y"},
       {{"job", E}, {"x", E}},
       {}},
      {"a three-step sequence runs its steps in order and is EXECUTED after the last",
       [](AnalyzerPool& pool, Formation const& formation) {
         // Each switch finishes one step, and the next step starts in the same cycle: "d1" before
         // cycle 2 gives `s2` in cycle 2. After "d3" no step is left, so cycle 4 finds nothing to
         // execute.
         return choice(
             "root", A,
             {sequence("seq", A,
                       {post(basic("s1", I), "d1", pool, formation), post(basic("s2", I), "d2", pool, formation),
                        post(basic("s3", I), "d3", pool, formation)})});
       },
       {{2, {"d1"}}, {3, {"d2"}}, {4, {"d3"}}},
       {"s1", "s2", "s3", "-"},
       {"init:s1", "exec:s1", "init:s2", "exec:s2", "init:s3", "exec:s3"},
       {{"seq", E}, {"s1", E}, {"s2", E}, {"s3", E}},
       {{"execute", notFound(4)}}},
      {"an ABORTED step aborts the sequence; the choice takes the next candidate",
       [](AnalyzerPool& pool, Formation const& formation) {
         // "p1" stays off, so `s1` is aborted after its init. The sequence does not skip to `s2`,
         // which keeps its INTENDED state, because a later step must not run without the earlier
         // one.
         return choice(
             "root", A,
             {sequence("seq", A, {pre(basic("s1", I), "p1", pool, formation), basic("s2", I)}), basic("fallback", D)});
       },
       {},
       {"fallback"},
       {"init:s1", "init:fallback", "exec:fallback"},
       {{"seq", X}, {"s1", X}, {"s2", I}},
       {}},
      {"a sequence whose last step is SLEEPING falls asleep",
       [](AnalyzerPool&, Formation const&) {
         // `s1` is already EXECUTED and `s2` is SLEEPING, so the sequence has nothing to run. It
         // reports this, goes to SLEEPING itself and leaves the cycle to `other`; a line on stderr
         // does not mean that the cycle failed.
         return choice("root", A, {sequence("seq", D, {basic("s1", E), basic("s2", S)}), basic("other", D, 0.5)});
       },
       {},
       {"other"},
       {"init:other", "exec:other"},
       {{"seq", S}},
       {{"checkSequenceOption", "SLEEPING item in sequence-option seq"}}},
      {"a sequence without runnable steps whose last step is undefined returns null at once",
       [](AnalyzerPool&, Formation const&) {
         // The search falls back to `s1`, which gets an init and is then refused because it is
         // EXECUTED. The sequence stays ACTIVE, and the failure is reported from the inside out:
         // basic option, choice, then execute().
         return choice("root", A, {sequence("seq", A, {basic("s1", E), basic("s2", U)})});
       },
       {},
       {"-"},
       {"init:s1"},
       {{"seq", A}, {"s1", E}, {"s2", U}},
       {{"checkBasicOption", inconsistent},
        {"checkChoiceOption", "unexpected OptionState in root - 2"},
        {"execute", notFound(1)}}},
      {"an empty sequence yields nothing",
       [](AnalyzerPool&, Formation const&) { return choice("root", A, {sequence("seq", I, {})}); },
       {},
       {"-"},
       {},
       {{"seq", I}},
       {{"checkChoiceOption", "unexpected OptionState in root - 3"}, {"execute", notFound(1)}}},
      {"a root choice without candidates is ABORTED",
       [](AnalyzerPool&, Formation const&) {
         // Neither SLEEPING nor EXECUTED children are candidates, so not even an init is logged.
         // The root is ABORTED, while the sleeping child keeps its state.
         return choice("root", A, {basic("a", S), basic("b", E)});
       },
       {},
       {"-"},
       {},
       {{"root", X}, {"a", S}},
       {{"execute", notFound(1)}}},
  };
  for (ExecutionRow const& row : rows) {
    SCOPED_TRACE(row.what);
    // The switches outlive a behavior, so those of the previous row would otherwise still steer
    // this row's conditions.
    switches().clear();
    std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
    ASSERT_TRUE(behavior);
    installTree(*behavior, row.tree(behavior->analyzerPool, *formation));
    // Cleared after the tree is installed, so that the log holds nothing but what execute()
    // causes.
    events().clear();
    std::string err;
    for (std::size_t index = 0; index < row.executed.size(); ++index) {
      int const cycle = static_cast<int>(index) + 1;
      auto const before = row.switchesBefore.find(cycle);
      if (before != row.switchesBefore.end()) {
        // A key set before one cycle stays set in the later ones: "d1" from cycle 2 still holds in
        // cycle 4 of the sequence row.
        for (std::string const& key : before->second) switches()[key] = true;
      }
      Action action;
      err += stderrOf([&] { action = behavior->execute(cycleSituation(cycle)); });
      std::string const expected = row.executed[index];
      if (expected == "-") {
        // Even without an executable option the action carries the cycle number; just its type
        // stays undefined.
        EXPECT_EQ(action.type, UNDEF_ACTION) << "cycle " << cycle;
        EXPECT_EQ(action.cycle, cycle);
      } else {
        EXPECT_EQ(action.type, TURN) << "cycle " << cycle;
        EXPECT_EQ(action.cycle, cycle);
        ASSERT_NE(behavior->lastExecutedOption, nullptr);
        EXPECT_EQ(behavior->lastExecutedOption->name, expected) << "cycle " << cycle;
      }
    }
    EXPECT_EQ(events(), row.events);
    for (StateCheck const& check : row.statesAfter) {
      EXPECT_EQ(find(*behavior, check.option)->state, check.state) << check.option;
    }
    std::string expectedErr;
    for (auto const& line : row.errors) expectedErr += errorLine(line.first, line.second);
    // The output of all cycles is compared as one string, so an extra line in any cycle fails the
    // row, as does a wrong order.
    EXPECT_EQ(err, expectedErr);
  }
}

// Calls the sequence check directly, without a choice around it. One "init:s1" and one error line
// show that the fallback tries the first step a single time and does not go on to `s2`, which is
// EXECUTED as well.
TEST_F(ZelBehaviorExecutionTest, FallbackSequenceReturnsNullWithoutRepeating) {
  std::unique_ptr<ZelBehavior> behavior =
      withTree(choice("root", A, {sequence("seq", A, {basic("s1", E), basic("s2", E), basic("s3", U)})}));
  ASSERT_TRUE(behavior);
  SequenceOption* const seq = dynamic_cast<SequenceOption*>(find(*behavior, "seq"));
  ASSERT_NE(seq, nullptr);
  // A non-null marker that is never dereferenced: the null expected below can then come from
  // nowhere but the call.
  BasicOption* found = reinterpret_cast<BasicOption*>(1);
  std::string const err = stderrOf([&] { found = behavior->checkSequenceOption(seq, model->situation()); });
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(events(), std::vector<std::string>{"init:s1"});
  EXPECT_EQ(err, errorLine("checkBasicOption",
                           "ZelBehavior::findExecutableBasicOption(); inconsistant state of currentOption\n"));
}

// Follows a failed cycle into the next deliberation. `a` is aborted by its break condition and `b`
// is SLEEPING, so although "pb" holds nothing can run in cycle 42 and `replan` is set. The
// deliberation then values the children afresh, and cycle 43 runs `b`.
TEST_F(ZelBehaviorExecutionTest, NothingExecutableAsksTheNextDeliberationToStartOver) {
  Option* root = nullptr;
  std::unique_ptr<ZelBehavior> behavior = build("minimal.xml");
  ASSERT_TRUE(behavior);
  AnalyzerPool& pool = behavior->analyzerPool;
  root = choice("root", A,
                {brk(pre(basic("a", A), "pa", pool, *formation), "ba", pool, *formation),
                 pre(basic("b", S, 0.5), "pb", pool, *formation)});
  root->evaluatePreConds = true;
  installTree(*behavior, root);
  switches()["ba"] = true;
  switches()["pb"] = true;
  Action action;
  std::string const err = stderrOf([&] { action = behavior->execute(cycleSituation(42)); });
  EXPECT_EQ(err,
            "EE: player(7) function(execute) : ZelBehavior::execute(); did not find an executable Option [42]\n\n");
  EXPECT_EQ(action.type, UNDEF_ACTION);
  EXPECT_EQ(action.cycle, 42);
  EXPECT_TRUE(behavior->replan);
  EXPECT_EQ(find(*behavior, "a")->state, X);

  switches()["ba"] = false;
  // Although asked to continue, the deliberator reconsiders the aborted and the sleeping child,
  // and it clears `replan` so that the request takes effect once.
  stderrOf([&] { behavior->callDeliberator(ZelBehavior::CONTINUE_DELIBERATION); });
  EXPECT_FALSE(behavior->replan);
  // a is valued with its failing pre-condition, b with its holding one.
  EXPECT_EQ(find(*behavior, "a")->activation, 0.0);
  // "pa" was never switched on, so `a` is valued 0.0 and sleeps, even though its break condition
  // no longer holds.
  EXPECT_EQ(find(*behavior, "a")->state, S);
  EXPECT_EQ(find(*behavior, "b")->activation, 0.5);
  EXPECT_EQ(find(*behavior, "b")->state, D);
  events().clear();
  EXPECT_EQ(stderrOf([&] { action = behavior->execute(cycleSituation(43)); }), "");
  EXPECT_EQ(action.type, TURN);
  EXPECT_EQ(events(), (std::vector<std::string>{"init:b", "exec:b"}));
  EXPECT_EQ(find(*behavior, "root")->state, A);
}

TEST_F(ZelBehaviorExecutionTest, NullRootAndUnknownKindsAreReported) {
  std::unique_ptr<ZelBehavior> behavior = withTree(choice("root", A, {new StrangeOption("odd")}));
  ASSERT_TRUE(behavior);
  // The state is set by hand so that the choice takes the option as a candidate and the search
  // reaches its unknown kind.
  find(*behavior, "odd")->state = I;
  EXPECT_EQ(stderrOf([&] { behavior->execute(cycleSituation(5)); }),
            errorLine("findExecutableBasicOption", "Found an unknown OptionType in Behavior minimal\n") +
                errorLine("checkChoiceOption", "unexpected OptionState in root - 3") +
                errorLine("execute", notFound(5)));
  // The tree is freed here and the pointer set to null at once; otherwise execute() would follow a
  // pointer to a deleted option.
  delete behavior->rootOption;
  behavior->rootOption = nullptr;
  EXPECT_EQ(stderrOf([&] { behavior->execute(cycleSituation(6)); }),
            errorLine("findExecutableBasicOption", "call ZelBehavior::getNextExecutableBasicOption(NULL) !!!\n") +
                errorLine("execute", notFound(6)));
  // The check methods are called directly because execute() stops at the null root before it
  // reaches them; each has its own null check and its own text.
  EXPECT_EQ(stderrOf([&] { behavior->checkBasicOption(nullptr, model->situation()); }),
            errorLine("checkBasicOption", "call ZelBehavior::checkBasicOption(NULL) !!!\n"));
  EXPECT_EQ(stderrOf([&] { behavior->checkChoiceOption(nullptr, model->situation()); }),
            errorLine("checkChoiceOption", "call ZelBehavior::checkChoiceOptions(NULL) !!!\n"));
  EXPECT_EQ(stderrOf([&] { behavior->checkSequenceOption(nullptr, model->situation()); }),
            errorLine("checkSequenceOption", "call ZelBehavior::checkSequenceOptions(NULL) !!!\n"));
}

// Follows one execution along the path leaf, middle, root. Analyzers run after init and before the
// leaf's own execution, so the leaf can use their results. The leaf's neck, view and say settings
// go first to the behavior and from there to its neck object.
TEST_F(ZelBehaviorExecutionTest, ExecutedOptionRunsItsAnalyzersLeafFirstAndHandsOverItsSettings) {
  std::unique_ptr<ZelBehavior> behavior = build("analyzers.xml");
  ASSERT_TRUE(behavior);
  recordAssist(*behavior);
  recordMark(*behavior);
  recordViewData(*behavior);
  ProbeOption* const leaf = basic("leaf", I);
  leaf->moment = 33.0;
  leaf->addAnalyzer("ASSIST", "EXECUTOR");
  // A deliberator analyzer is not run by the executor. The single "MARK:E" in the log comes from
  // `middle`, which asks for it in both phases.
  leaf->addAnalyzer("MARK", "DELIBERATOR");
  Option* const middle = choice("middle", I, {leaf});
  middle->addAnalyzer("MARK", "BOTH");
  // `spare` lies off the executed path and has to keep its DESIRED state.
  Option* const root = choice("root", A, {middle, basic("spare", D, 0.1)});
  root->addAnalyzer("VIEW_DATA", "EXECUTOR");
  installTree(*behavior, root);
  leaf->setNeckBehavior(Neck::TO_POS);
  leaf->setNeckPos(Vector(3.0, -4.0));
  leaf->setNeckAlignment(Neck::LEFT);
  leaf->setNeckOverlapping(25.0);
  leaf->setViewBehavior(Neck::WIDE);
  leaf->setSayBehavior(TeamCommunicator::PASS);
  // Starts at the low quality, so that the high quality expected afterwards must have been set by
  // the execution.
  behavior->neck.viewQuality = VIEW_LOW;
  events().clear();

  Action action;
  EXPECT_EQ(stderrOf([&] { action = behavior->callExecutor(); }), "");
  EXPECT_EQ(action.type, TURN);
  EXPECT_EQ(action.value1, 33.0);
  EXPECT_EQ(events(), (std::vector<std::string>{"init:leaf", "ASSIST:E", "MARK:E", "VIEW_DATA:E", "exec:leaf"}));
  // Options on the executed path go from INTENDED to ACTIVE, the choice between root and leaf
  // included.
  EXPECT_EQ(leaf->state, A);
  EXPECT_EQ(middle->state, A);
  EXPECT_EQ(find(*behavior, "spare")->state, D);
  EXPECT_EQ(behavior->lastExecutedOption, leaf);
  EXPECT_EQ(leaf->executionCount, 1);
  EXPECT_EQ(behavior->sayType, TeamCommunicator::PASS);
  EXPECT_EQ(behavior->neckBehavior, Neck::TO_POS);
  EXPECT_EQ(behavior->neckPos, Vector(3.0, -4.0));
  EXPECT_EQ(behavior->neckAlignment, Neck::LEFT);
  EXPECT_EQ(behavior->neckOverlapping, 25.0);
  EXPECT_EQ(behavior->viewBehavior, Neck::WIDE);
  EXPECT_EQ(behavior->neck.neckBehavior, Neck::TO_POS);
  EXPECT_EQ(behavior->neck.neckPos, Vector(3.0, -4.0));
  EXPECT_EQ(behavior->neck.neckAlignment, Neck::LEFT);
  EXPECT_EQ(behavior->neck.overlap, 25.0);
  EXPECT_EQ(behavior->neck.viewWidth, VIEW_WIDE);
  EXPECT_EQ(behavior->neck.viewQuality, VIEW_HIGH);

  // The same option again: no init, the count goes on.
  events().clear();
  model->history.back().creationTime = UniTime::now();
  stderrOf([&] { behavior->callExecutor(); });
  // Analyzers run again in each execution, unlike init, since their results belong to the current
  // situation.
  EXPECT_EQ(events(), (std::vector<std::string>{"ASSIST:E", "MARK:E", "VIEW_DATA:E", "exec:leaf"}));
  EXPECT_EQ(leaf->executionCount, 2);
}

// Each row sets one neck behavior on the leaf and looks at what arrives on the behavior's neck.
// The leaf's alignment is RIGHT throughout; it is handed over unless no neck behavior is set, in
// which case the fallback replaces it with AUTO_ALIGNMENT.
TEST_F(ZelBehaviorExecutionTest, NeckBehaviourGoesToTheNeckInItsForm) {
  struct Row {
    char const* what;
    Neck::NECK_BEHAVIOR behavior;
    std::string err;
    Neck::NECK_BEHAVIOR onNeck;
    Neck::NECK_ALIGNMENT alignment;
  };
  Row const rows[] = {
      {"unset: LOOK_SMART with AUTO alignment", Neck::NO_NECK_BEHAVIOR,
       "EE: player(7) function(execute) : kein NeckBehavior gefunden -> use LOOK_SMART !\n\n", Neck::LOOK_SMART,
       Neck::AUTO_ALIGNMENT},
      {"TO_TARGET with the target", Neck::TO_TARGET, "", Neck::TO_TARGET, Neck::RIGHT},
      {"TO_PLAYER with the player", Neck::TO_PLAYER, "", Neck::TO_PLAYER, Neck::RIGHT},
      {"TO_BALL without argument", Neck::TO_BALL, "", Neck::TO_BALL, Neck::RIGHT},
      {"AUTO without argument", Neck::AUTO, "", Neck::AUTO, Neck::RIGHT},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<ZelBehavior> behavior = withTree(choice("root", A, {basic("leaf", I)}));
    ASSERT_TRUE(behavior);
    Option* const leaf = find(*behavior, "leaf");
    leaf->setNeckBehavior(row.behavior);
    leaf->setNeckAlignment(Neck::RIGHT);
    // Target and player are set in every row, whatever the mode, and are compared just in the row
    // whose mode uses them.
    leaf->setNeckTarget(VectorTargetId::BALL);
    leaf->setNeckPlayer(TEAMMATE_3);
    EXPECT_EQ(stderrOf([&] { behavior->callExecutor(); }), row.err);
    EXPECT_EQ(behavior->neck.neckBehavior, row.onNeck);
    EXPECT_EQ(behavior->neck.neckAlignment, row.alignment);
    if (row.onNeck == Neck::TO_TARGET) { EXPECT_EQ(behavior->neck.neckTarget.id, VectorTargetId::BALL); }
    if (row.onNeck == Neck::TO_PLAYER) { EXPECT_EQ(behavior->neck.neckPlayer, TEAMMATE_3); }
  }
}

// The first execution has no planned ball on the leaf, so the model's earlier ball must survive.
// The second has one, and its position, velocity and reliability of 0.9 replace the old values.
TEST_F(ZelBehaviorExecutionTest, PlannedPassBallReachesTheWorldModel) {
  std::unique_ptr<ZelBehavior> behavior = withTree(choice("root", A, {basic("leaf", I)}));
  ASSERT_TRUE(behavior);
  ProbeOption* const leaf = dynamic_cast<ProbeOption*>(find(*behavior, "leaf"));
  Ball const before = ball(Vector(1.0, 2.0), Vector(0.5, 0.0));
  model->passedBall = before;
  stderrOf([&] { behavior->callExecutor(); });
  EXPECT_EQ(model->passedBall.pos, before.pos);
  EXPECT_EQ(model->passedBall.vel, before.vel);

  leaf->passedBall = ball(Vector(10.0, -3.0), Vector(2.0, 1.0), 5, 0.9);
  stderrOf([&] { behavior->callExecutor(); });
  EXPECT_EQ(model->passedBall.pos, Vector(10.0, -3.0));
  EXPECT_EQ(model->passedBall.vel, Vector(2.0, 1.0));
  EXPECT_EQ(model->passedBall.posConf.reliability, 0.9);
}

// After an opponent's foul on the own player the hold counts down one think per
// execution; body commands wait for its end.
TEST_F(ZelBehaviorExecutionTest, NoBodyCommandWhileTheFoulHoldRuns) {
  ProbeOption* leaf = nullptr;
  std::unique_ptr<ZelBehavior> behavior = oneProbeLeaf(leaf);
  ASSERT_NE(leaf, nullptr);
  struct Row {
    ACTION_ID command;
    int holdBefore;
    ACTION_ID sent;
    int holdAfter;
  };
  // The hold is tested before it is counted down: with 1 left the DASH is still withheld and the
  // counter reaches 0, so the next command is the first to go out. At 0 it stays there and does
  // not become negative.
  Row const rows[] = {{TURN, 2, UNDEF_ACTION, 1}, {DASH, 1, UNDEF_ACTION, 0}, {TURN, 0, TURN, 0},
                      {MOVE, 5, UNDEF_ACTION, 4}, {KICK, 1, UNDEF_ACTION, 0}, {KICK, 0, KICK, 0}};
  for (Row const& row : rows) {
    SCOPED_TRACE("command " + std::to_string(row.command) + ", hold " + std::to_string(row.holdBefore));
    leaf->command = row.command;
    // The counter lives in the model, not in the situation passed to execute(), and is written
    // back there.
    model->foulHoldThinks = row.holdBefore;
    Situation const situation(model->situation());
    Action action;
    stderrOf([&] { action = behavior->execute(situation); });
    EXPECT_EQ(action.type, row.sent);
    EXPECT_EQ(model->foulHoldThinks, row.holdAfter);
  }
}

// Our set play's taker may not play the ball again before another player has
// (the server's free kick fault): its kicks and tackles are not sent, its other
// commands are.
TEST_F(ZelBehaviorExecutionTest, OurSetPlayTakerNeitherKicksNorTacklesAgain) {
  ProbeOption* leaf = nullptr;
  std::unique_ptr<ZelBehavior> behavior = oneProbeLeaf(leaf);
  ASSERT_NE(leaf, nullptr);
  struct Row {
    ACTION_ID command;
    bool iTookIt;
    ACTION_ID sent;
  };
  // The taker's id matters together with the command: KICK and TACKLE are withheld for the taker
  // alone, while DASH and TURN pass even then.
  Row const rows[] = {{KICK, true, UNDEF_ACTION}, {TACKLE, true, UNDEF_ACTION}, {DASH, true, DASH},
                      {TURN, true, TURN},         {KICK, false, KICK},          {TACKLE, false, TACKLE}};
  for (Row const& row : rows) {
    SCOPED_TRACE("command " + std::to_string(row.command) + (row.iTookIt ? ", I took it" : ", a team mate took it"));
    leaf->command = row.command;
    Situation situation(model->situation());
    PLAYER_ID const me = Configuration::instance()->myId;
    // Picks a team mate who is surely not this player: if the own id is TEAMMATE_3, TEAMMATE_4 is
    // used. Otherwise the rows for another taker would name this player after all.
    situation.setPlayTakerId = row.iTookIt ? me : (me == TEAMMATE_3 ? TEAMMATE_4 : TEAMMATE_3);
    Action action;
    stderrOf([&] { action = behavior->execute(situation); });
    EXPECT_EQ(action.type, row.sent);
  }
}

// After a tackle the server refuses the body commands, the move to the kick-off
// position after a goal among them, until the tackle time has run out; the
// executed option's command is then not sent (neck, view and say go on). An
// unknown timer does not hold the body back.
TEST_F(ZelBehaviorExecutionTest, NoBodyCommandWhileTheTackleTimeRuns) {
  ProbeOption* leaf = nullptr;
  std::unique_ptr<ZelBehavior> behavior = oneProbeLeaf(leaf);
  ASSERT_NE(leaf, nullptr);
  struct Row {
    ACTION_ID command;
    int timer;
    ACTION_ID sent;
  };
  // A timer of 1 still blocks and 0 releases the body. UNDEF_INT has to be told apart from a
  // running timer, or a player with an unknown timer would stand still.
  Row const rows[] = {{TURN, 9, UNDEF_ACTION}, {TURN, 1, UNDEF_ACTION}, {TURN, 0, TURN},
                      {TURN, UNDEF_INT, TURN},  {MOVE, 2, UNDEF_ACTION}, {MOVE, 0, MOVE}};
  for (Row const& row : rows) {
    SCOPED_TRACE("command " + std::to_string(row.command) + ", tackle timer " + std::to_string(row.timer));
    leaf->command = row.command;
    Situation situation(model->situation());
    Player me = situation.myself();
    me.tackleTimer = row.timer;
    // The player was changed as a copy, so it has to be put back into the situation before
    // execute() can see the timer.
    situation.setPlayer(me);
    events().clear();
    Action action;
    stderrOf([&] { action = behavior->execute(situation); });
    EXPECT_EQ(action.type, row.sent);
    // The cycle number is set even when the command is dropped.
    EXPECT_EQ(action.cycle, situation.time);
    // The option itself runs in every row; what is held back is its command, not its execution.
    EXPECT_NE(std::find(events().begin(), events().end(), "exec:leaf"), events().end());
  }
}
