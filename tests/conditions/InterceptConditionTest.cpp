// The intercept condition: the single-flag types, the SMART rule with its report
// lines, and PENALTY_POSSIBLE.
#include "player/Configuration.h"
#include "plugins/conditions/InterceptCondition.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// One row of pool values. Lower step counts mean a faster player, and set() copies the numbers
// into the pool as they are.
struct Counts {
  int interceptCase;
  bool possible;
  bool impossible;
  int my, t1, t2, o1;
};

// Guards the two sides in the shared configuration that the penalty test changes, and offers
// helpers to fill the pool and to catch what the condition prints.
class InterceptConditionTest : public ConditionTest {
protected:
  // The step 731 differs from the first argument so that the "Simsteps" line of the report shows
  // which of the two it prints.
  InterceptConditionTest() : situation(100, 731, PLAY_ON) {
    conf = Configuration::instance();
    savedPlaying = conf->playingSide;
    savedPenalty = conf->penaltySide;
  }
  // The configuration outlives the fixture, so both sides go back even when a test stops early at
  // a failed assertion.
  ~InterceptConditionTest() override {
    conf->playingSide = savedPlaying;
    conf->penaltySide = savedPenalty;
  }

  // Writes all the pool values that the flag types and SMART are tested with, so a row inherits
  // nothing from the one before. The second opponent gets two steps more than the first, which
  // keeps the list in ascending order.
  void set(Counts const& c) {
    pool.MyInterceptType = c.interceptCase;
    pool.InterceptPossible = c.possible;
    pool.InterceptImpossible = c.impossible;
    pool.MyInterceptSteps = c.my;
    pool.TeammateInterceptSteps[0] = c.t1;
    pool.TeammateInterceptSteps[1] = c.t2;
    pool.OpponentInterceptSteps[0] = c.o1;
    pool.OpponentInterceptSteps[1] = c.o1 + 2;
  }

  struct Outcome {
    bool result;
    std::string out;
    std::string err;
  };
  // Evaluates exactly once and returns the result with both output streams. A second evaluation
  // would print the report again and spoil the comparison.
  Outcome evaluate(Condition& condition) {
    Outcome outcome;
    testing::internal::CaptureStdout();
    // The stdout capture encloses the stderr capture, and the result is stored from inside the
    // lambda because stderrOf returns the text.
    outcome.err = stderrOf([&] { outcome.result = condition.result(situation); });
    outcome.out = testing::internal::GetCapturedStdout();
    return outcome;
  }

  // The SMART report for an opponent faster than the whole team.
  static std::string report(Counts const& c) {
    // The team's best count includes the own player: with my = 6 and t1 = 8 it is 6.
    int const ours = c.my < c.t1 ? c.my : c.t1;
    // Border and opponent-first are fixed as FALSE, so the text fits only rows whose case is
    // neither 1 nor 3. It opens with "true" even where the condition's result is false.
    return errorLine("result", std::string("true wegen positiver Moeglichkeit (statt Fall vergessen):\n") +
                                   " border/op first/impos/poss/my/our/our2nd/opp/ \n" + "FALSE/FALSE/" +
                                   (c.impossible ? "TRUE" : "FALSE") + "/" + (c.possible ? "TRUE" : "FALSE") + "/" +
                                   std::to_string(c.my) + "/" + std::to_string(ours) + "/" + std::to_string(c.t2) +
                                   "/" + std::to_string(c.o1) + "\nSimsteps\t731\nmyDiff\t" +
                                   std::to_string(c.o1 - c.my) + "\n");
  }

  Configuration* conf;
  int savedPlaying;
  int savedPenalty;
  Situation situation;
};

// Type 9 is SMART, by its place in the word list of the last test. A condition without a type
// therefore follows the SMART rule.
TEST_F(InterceptConditionTest, StartValuesAreSmartWithTwelve) {
  auto condition = make("intercept");
  EXPECT_EQ(dynamic_cast<InterceptCondition&>(*condition).type, 9);
  EXPECT_EQ(dynamic_cast<InterceptCondition&>(*condition).maxDiffForOpponentAttack, 12);
}

// Each type looks at its own input alone, and the other values in a row are chosen to point the
// other way. Ties count for the own player: FIRST holds with 4 against 4 and 4, and
// SECOND_TEAMMATE with 9 against a second mate's 9. FIRST_TEAMMATE ignores the opponent, even one
// with 0 steps.
TEST_F(InterceptConditionTest, SingleTestTypes) {
  struct Row {
    std::string type;
    Counts counts;
    bool result;
  };
  std::vector<Row> const rows = {
      {"POSSIBLE", {0, true, false, 9, 1, 2, 1}, true},
      {"POSSIBLE", {0, false, true, 1, 9, 9, 9}, false},
      {"IMPOSSIBLE", {0, false, true, 1, 9, 9, 9}, true},
      {"IMPOSSIBLE", {0, true, false, 1, 9, 9, 9}, false},
      {"BORDER", {1, false, false, 9, 1, 2, 1}, true},
      {"BORDER", {2, false, false, 9, 1, 2, 1}, false},
      {"OWN_GOAL", {2, false, false, 9, 1, 2, 1}, true},
      {"OWN_GOAL", {1, false, false, 9, 1, 2, 1}, false},
      {"RANGE", {5, false, false, 9, 1, 2, 1}, true},
      {"RANGE", {4, false, false, 9, 1, 2, 1}, false},
      {"FIRST", {0, false, false, 4, 4, 9, 4}, true},
      {"FIRST", {0, false, false, 4, 3, 9, 9}, false},
      {"FIRST", {0, false, false, 4, 9, 9, 3}, false},
      {"FIRST_TEAMMATE", {0, false, false, 4, 4, 9, 0}, true},
      {"FIRST_TEAMMATE", {0, false, false, 5, 4, 9, 0}, false},
      {"SECOND_TEAMMATE", {0, false, false, 9, 1, 9, 0}, true},
      {"SECOND_TEAMMATE", {0, false, false, 10, 1, 9, 0}, false},
      {"FIRST_OPPONENT", {3, false, false, 1, 9, 9, 9}, true},
      {"FIRST_OPPONENT", {5, false, false, 9, 1, 1, 0}, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.type + " case " + std::to_string(row.counts.interceptCase));
    set(row.counts);
    auto condition = make("intercept", {{"type", row.type}});
    Outcome const outcome = evaluate(*condition);
    EXPECT_EQ(outcome.result, row.result);
    // Only SMART reports; the single tests must leave both streams empty.
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
  }
}

// The case decides first. Border (1) asks whether the own player is the fastest of the team and
// interception is not ruled out, whatever the opponent does. Opponent first (3) limits the
// opponent's lead. In the remaining rows an opponent faster than the whole team brings the report,
// and otherwise the rank within the team decides.
TEST_F(InterceptConditionTest, SmartTable) {
  struct Row {
    std::string name;
    Parameters parameters;
    Counts counts;
    bool result;
    bool reported;    // the error line of an opponent faster than the team
    bool forgotten;   // "Fall vergessen ALT " on stdout
  };
  // For opponent first the lead must be below the limit: 5 - 2 = 3 passes with 12 but fails with
  // 3, and 20 - 8 = 12 fails where 20 - 9 = 11 passes. A limit of -12 acts like 12, since 3 would
  // not be below -12. The second of the team goes only when the fastest mate is itself slow and
  // the lag is small: 7 against 5 fails, 12 against 10 passes, 29 against 25 passes and 35 against
  // 30 fails.
  std::vector<Row> const rows = {
      {"border, impossible", {}, {1, false, true, 1, 5, 9, 9}, false, false, false},
      {"border, first of the team", {}, {1, false, false, 5, 5, 9, 0}, true, false, false},
      {"border, a mate is faster", {}, {1, true, false, 6, 5, 9, 9}, false, false, false},
      {"opponent first, 3 steps faster", {}, {3, false, true, 5, 6, 9, 2}, true, false, false},
      {"opponent first, max difference 3", {{"maxDiffForOpponentAttack", "3"}}, {3, false, true, 5, 6, 9, 2}, false,
       false, false},
      {"opponent first, max difference -12", {{"maxDiffForOpponentAttack", "-12"}}, {3, false, true, 5, 6, 9, 2},
       true, false, false},
      {"opponent first, 12 steps faster", {}, {3, false, true, 20, 30, 40, 8}, false, false, false},
      {"opponent first, 11 steps faster", {}, {3, false, true, 20, 30, 40, 9}, true, false, false},
      {"opponent first, a mate is faster", {}, {3, false, true, 5, 4, 9, 2}, false, false, false},
      {"opponent 3 faster than me", {}, {0, true, false, 6, 8, 10, 3}, false, true, true},
      {"opponent 1 faster than me", {}, {5, true, false, 6, 8, 10, 5}, true, true, false},
      {"opponent faster, impossible set", {}, {4, false, true, 6, 8, 10, 5}, true, true, false},
      {"first of the team", {}, {4, true, false, 5, 5, 9, 5}, true, false, false},
      {"slower than the second", {}, {4, true, false, 10, 5, 9, 9}, false, false, false},
      {"second, fastest mate near", {}, {4, true, false, 7, 5, 9, 9}, false, false, false},
      {"second, fastest mate far", {}, {4, true, false, 12, 10, 12, 12}, true, false, false},
      {"second, lag of 4 at most", {}, {4, true, false, 29, 25, 30, 30}, true, false, false},
      {"second, lag of 5 too much", {}, {4, true, false, 35, 30, 40, 40}, false, false, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    set(row.counts);
    auto condition = make("intercept", row.parameters);
    Outcome const outcome = evaluate(*condition);
    EXPECT_EQ(outcome.result, row.result);
    // The stdout line comes only with a rejected opponent lead, while the stderr report also
    // appears when the result is true.
    EXPECT_EQ(outcome.out, row.forgotten ? "Fall vergessen ALT \n" : "");
    EXPECT_EQ(outcome.err, row.reported ? report(row.counts) : "");
  }
}

// The report is written at every evaluation; the condition's members stay.
TEST_F(InterceptConditionTest, SmartReportsAtEveryEvaluation) {
  Counts const counts{0, true, false, 6, 8, 10, 3};
  set(counts);
  auto condition = make("intercept");
  // Two passes show that no flag inside the condition silences the second report or changes the
  // answer.
  for (int i = 0; i < 2; ++i) {
    Outcome const outcome = evaluate(*condition);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.out, "Fall vergessen ALT \n");
    EXPECT_EQ(outcome.err, report(counts));
  }
  // Compares the helper with a text written out in full, so a mistake in report() cannot hide
  // behind its own use above. The last number is 3 - 6 = -3, opponent minus own steps.
  EXPECT_EQ(report(counts), errorLine("result",
                                      "true wegen positiver Moeglichkeit (statt Fall vergessen):\n"
                                      " border/op first/impos/poss/my/our/our2nd/opp/ \n"
                                      "FALSE/FALSE/FALSE/TRUE/6/6/10/3\n"
                                      "Simsteps\t731\nmyDiff\t-3\n"));
}

// Equal side numbers require the intercept point beyond x = -32, different ones beyond x = 32.
// Both limits are strict: -32.0 fails and -32.1 passes. A point at the wrong end fails (1 and 0
// with -40), and so does a suitable point without the possible flag.
TEST_F(InterceptConditionTest, PenaltyPossibleTable) {
  struct Row {
    int playingSide;
    int penaltySide;
    bool possible;
    double x;
    bool result;
  };
  Row const rows[] = {
      {0, 0, true, -32.0, false}, {0, 0, true, -32.1, true},  {0, 0, false, -40.0, false},
      {1, 1, true, -32.1, true},  {0, 1, true, 32.0, false},  {0, 1, true, 32.1, true},
      {1, 0, true, -40.0, false}, {1, 0, false, 40.0, false},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(std::to_string(row.playingSide) + "/" + std::to_string(row.penaltySide) + " " +
                 std::to_string(row.x));
    conf->playingSide = row.playingSide;
    conf->penaltySide = row.penaltySide;
    pool.InterceptPossible = row.possible;
    // Only x varies between the rows; y stays at 3.0.
    pool.MyInterceptPoint = Vector(row.x, 3.0);
    auto condition = make("intercept", {{"type", "PENALTY_POSSIBLE"}});
    EXPECT_EQ(condition->result(situation), row.result);
  }
}

// A rejected text prints one line and leaves the stored value alone: the type is still 4 (RANGE)
// after "X" and "smart", and the difference still 5 after the misspelt name. Type words are
// case-sensitive.
TEST_F(InterceptConditionTest, ParameterTexts) {
  auto condition = make("intercept", {{"type", "RANGE"}, {"maxDiffForOpponentAttack", "5"}});
  // Refers to the same object as the pointer, so the checks below see what the later setParameter
  // calls did.
  InterceptCondition const& intercept = dynamic_cast<InterceptCondition&>(*condition);
  EXPECT_EQ(stderrOf([&] { condition->setParameter("type", "X"); }),
            errorLine("setParameter", "unknown InterceptConditionType X"));
  EXPECT_EQ(stderrOf([&] { condition->setParameter("type", "smart"); }),
            errorLine("setParameter", "unknown InterceptConditionType smart"));
  EXPECT_EQ(intercept.type, 4);
  EXPECT_EQ(stderrOf([&] { condition->setParameter("maxDiff", "3"); }),
            errorLine("setParameter", "unknown Parameter maxDiff in InterceptCondition"));
  EXPECT_EQ(intercept.maxDiffForOpponentAttack, 5);

  // The position in this list is the number expected in the type member, from 0 for POSSIBLE to 10
  // for PENALTY_POSSIBLE. Reordering the words would break the test.
  std::vector<std::string> const words = {"POSSIBLE",       "IMPOSSIBLE",      "BORDER",         "OWN_GOAL",
                                          "RANGE",          "FIRST",           "FIRST_TEAMMATE", "SECOND_TEAMMATE",
                                          "FIRST_OPPONENT", "SMART",           "PENALTY_POSSIBLE"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    auto typed = make("intercept", {{"type", words[i]}});
    EXPECT_EQ(dynamic_cast<InterceptCondition&>(*typed).type, static_cast<int>(i)) << words[i];
  }
}

}  // namespace
