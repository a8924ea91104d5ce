/*
 * Checks how a learner takes its settings from a configuration file and writes them back. A
 * TestLearner is built on a path inside a temporary directory, its public fields are copied into a
 * Settings value, and that copy is compared with expected values; some tests also compare the
 * file's bytes. A default-constructed Settings stands for the learner's defaults, so each parsing
 * case states just its differences from them. Reading happens during construction, so a file must
 * be in place before the learner is built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScriptedLearner.h"
#include "TempDir.h"
#include "vantor/Types.h"
#include "vantor/Watkins.h"

namespace {

// The initialisers are the expected learner defaults and have to agree with DEFAULT_FILE; a
// changed default needs both edited.
struct Settings {
  double alpha = 0.1;
  double lambda = 0.5;
  double gamma = 0.9;
  double epsilon = 0.1;
  int traces = Types::REPLACING;
  double traceValue = 1.0;
  int actionSelection = Types::GREEDY;
  double temperature = 0.5;
};

Settings settingsOf(VANTOR const& learner) {
  Settings s;
  s.alpha = learner.alpha;
  s.lambda = learner.lambda;
  s.gamma = learner.gamma;
  s.epsilon = learner.epsilon;
  s.traces = learner.traces;
  s.traceValue = learner.traceValue;
  s.actionSelection = learner.actionSelection;
  s.temperature = learner.temperature;
  return s;
}

// EXPECT instead of ASSERT lets one run report every differing field rather than stop at the
// first.
void expectSettings(Settings const& expected, Settings const& actual) {
  EXPECT_DOUBLE_EQ(expected.alpha, actual.alpha);
  EXPECT_DOUBLE_EQ(expected.lambda, actual.lambda);
  EXPECT_DOUBLE_EQ(expected.gamma, actual.gamma);
  EXPECT_DOUBLE_EQ(expected.epsilon, actual.epsilon);
  EXPECT_EQ(expected.traces, actual.traces);
  EXPECT_DOUBLE_EQ(expected.traceValue, actual.traceValue);
  EXPECT_EQ(expected.actionSelection, actual.actionSelection);
  EXPECT_DOUBLE_EQ(expected.temperature, actual.temperature);
}

typedef ScriptedLearner<Watkins> TestLearner;

// Compared byte for byte, so key order and number format count: a traceValue of 1.0 appears as 1,
// without a decimal point.
const char* const DEFAULT_FILE =
    "ALPHA 0.1\nLAMBDA 0.5\nGAMMA 0.9\nACTION_SELECTION GREEDY\nEPSILON 0.1\n"
    "TEMPERATURE 0.5\nTRACES REPLACING\nTRACE_VALUE 1\n";

TEST(LearnerConfiguration, MissingFileIsCreatedWithTheDefaults) {
  TempDir dir;
  {
    TestLearner learner(dir.path("rl.conf"), nullptr);
    expectSettings(Settings(), settingsOf(learner));
  }
  EXPECT_EQ(DEFAULT_FILE, dir.read("rl.conf"));
}

TEST(LearnerConfiguration, ConstructionReseedsTheRandomGenerator) {
  srand(1);
  int const first = rand();
  int const second = rand();
  int const third = rand();
  // Moves the generator away from the srand(1) sequence, so the matches below can only come from
  // construction reseeding it and drawing nothing afterwards.
  srand(4711);
  rand();
  TempDir dir;
  TestLearner learner(dir.path("rl.conf"), nullptr);
  EXPECT_EQ(first, rand());
  EXPECT_EQ(second, rand());
  EXPECT_EQ(third, rand());
}

TEST(LearnerConfiguration, UnwritableFileLeavesTheDefaults) {
  TempDir dir;
  // The parent directory does not exist, so the file can be neither read nor created.
  TestLearner learner(dir.path("no-such-dir/rl.conf"), nullptr);
  expectSettings(Settings(), settingsOf(learner));
}

struct ConfCase {
  const char* name;
  std::string text;
  void (*expect)(Settings&);
};

std::string longValueLine() {
  // The value text is cut after 511 characters; what follows must not be read as a key line.
  std::string line = "TEMPERATURE 0.25";
  // "TEMPERATURE " takes 12 characters, so padding to 523 puts the ALPHA text right behind the 511
  // kept ones. If the rest were parsed as a new line, alpha would become 0.9 instead of staying at
  // 0.1.
  line.resize(12 + 511, ' ');
  line += "ALPHA 0.9 ";
  line.resize(2000, 'x');
  return line + "\nGAMMA 0.7\n";
}

std::string longCommentLine() {
  std::string line = "#";
  // The comment runs far past 511 characters, so a reader working in pieces must still skip to the
  // newline before it looks for LAMBDA.
  line.resize(600, '#');
  line += " ALPHA 0.9";
  line.resize(2000, 'y');
  return line + "\nLAMBDA 0.3\n";
}

// Each lambda edits a default Settings into the expected result; an empty one means the text
// changes nothing. A word must match exactly: "GREEDY " with its trailing space is ignored, so the
// SOFTMAX from the line before stays. Numbers are more lenient: "2.5 per step" gives 2.5, and
// "abc" gives 0.0 rather than the default.
const ConfCase CONF_CASES[] = {
    {"TrailingSpaceAfterWord", "ACTION_SELECTION SOFTMAX\nACTION_SELECTION GREEDY \n",
     [](Settings& s) { s.actionSelection = Types::SOFTMAX; }},
    {"TwoSpacesBeforeNumber", "ALPHA  0.3\n", [](Settings& s) { s.alpha = 0.3; }},
    {"LeadingSpaceFirstLine", " ALPHA 0.7\n", [](Settings&) {}},
    {"LeadingSpaceAfterEmptyLine", "GAMMA 0.2\n\n ALPHA 0.7\n",
     [](Settings& s) {
       s.gamma = 0.2;
       // The same indented ALPHA line is ignored at the start of a file but read after an empty
       // line; the two cases pin down both behaviours.
       s.alpha = 0.7;
     }},
    {"CommentLine", "#ALPHA 0.9\n", [](Settings&) {}},
    {"TabLedLine", "\tALPHA 0.9\nLAMBDA 0.25\n", [](Settings& s) { s.lambda = 0.25; }},
    {"LowerCaseWord", "TRACES accumulating\n", [](Settings&) {}},
    {"UnknownKey", "FOO 1\n", [](Settings&) {}},
    {"LowerCaseKey", "alpha 0.3\n", [](Settings&) {}},
    {"NoNumber", "EPSILON abc\n", [](Settings& s) { s.epsilon = 0.0; }},
    {"TextAfterNumber", "TRACE_VALUE 2.5 per step\n", [](Settings& s) { s.traceValue = 2.5; }},
    {"AllWords", "ACTION_SELECTION EPSILON_GREEDY\nTRACES ACCUMULATING\nTEMPERATURE 2\n",
     [](Settings& s) {
       s.actionSelection = Types::EPSILON_GREEDY;
       s.traces = Types::ACCUMULATING;
       s.temperature = 2.0;
     }},
    {"TracesNone", "TRACES NONE\nACTION_SELECTION SOFTMAX\n",
     [](Settings& s) {
       s.traces = Types::NONE;
       s.actionSelection = Types::SOFTMAX;
     }},
    {"LastLineWithoutNewline", "GAMMA 0.4", [](Settings& s) { s.gamma = 0.4; }},
    {"OverlongValueLine", longValueLine(),
     [](Settings& s) {
       s.temperature = 0.25;
       s.gamma = 0.7;
     }},
    {"OverlongCommentLine", longCommentLine(), [](Settings& s) { s.lambda = 0.3; }},
    {"EmptyFile", "", [](Settings&) {}},
    {"OnlyBlankLines", "\n\n\n", [](Settings&) {}},
};

class ConfParsing : public ::testing::TestWithParam<ConfCase> {};

TEST_P(ConfParsing, ReadsTheKnownKeysOnly) {
  TempDir dir;
  dir.write("rl.conf", GetParam().text);
  TestLearner learner(dir.path("rl.conf"), nullptr);
  // Starts from the defaults, so a key that was wrongly accepted shows up as a difference as well.
  Settings expected;
  GetParam().expect(expected);
  expectSettings(expected, settingsOf(learner));
  EXPECT_EQ(GetParam().text, dir.read("rl.conf")) << "an existing file is not rewritten";
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfParsing, ::testing::ValuesIn(CONF_CASES),
                         [](::testing::TestParamInfo<ConfCase> const& info) { return std::string(info.param.name); });

TEST(LearnerConfiguration, SavedValuesAreReadBack) {
  TempDir dir;
  Settings written;
  {
    // The inner scope destroys the writing learner first, so the reader can get the values from
    // the file alone.
    TestLearner learner(dir.path("rl.conf"), nullptr);
    learner.alpha = 0.125;
    learner.lambda = 0.75;
    learner.gamma = 0.99;
    learner.epsilon = 0.05;
    learner.traces = Types::ACCUMULATING;
    learner.traceValue = 0.5;
    learner.actionSelection = Types::EPSILON_GREEDY;
    learner.temperature = 3.0;
    learner.saveConf();
    // Every value differs from its default, so a key that was not saved or not read back cannot go
    // unnoticed.
    written = settingsOf(learner);
  }
  TestLearner reader(dir.path("rl.conf"), nullptr);
  expectSettings(written, settingsOf(reader));
}

TEST(LearnerConfiguration, UnknownSettingValuesAreWrittenAsTheLastWord) {
  TempDir dir;
  TestLearner learner(dir.path("rl.conf"), nullptr);
  // 7 and 9 stand for values outside the known settings; they come out as SOFTMAX and NONE.
  learner.actionSelection = 7;
  learner.traces = 9;
  // Shows the six significant digits of the output: 1234567 is written as 1.23457e+06, so longer
  // values lose precision in the file.
  learner.alpha = 1234567.0;
  learner.saveConf();
  EXPECT_EQ(
      "ALPHA 1.23457e+06\nLAMBDA 0.5\nGAMMA 0.9\nACTION_SELECTION SOFTMAX\nEPSILON 0.1\n"
      "TEMPERATURE 0.5\nTRACES NONE\nTRACE_VALUE 1\n",
      dir.read("rl.conf"));
}

TEST(LearnerConfiguration, ExplorationTestFollowsEpsilon) {
  TempDir dir;
  TestLearner learner(dir.path("rl.conf"), nullptr);
  struct {
    double epsilon;
    bool always;
  } const cases[] = {{0.0, false}, {1.0, true}};
  // The ends of the range must be exact: with 0.0 no draw may explore, with 1.0 every draw must,
  // including draws at the generator's extremes.
  for (auto const& c : cases) {
    learner.epsilon = c.epsilon;
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(c.always, learner.randomAction()) << "epsilon " << c.epsilon;
    }
  }
  learner.epsilon = 0.25;
  int hits = 0;
  for (int i = 0; i < 10000; ++i) {
    hits += learner.randomAction() ? 1 : 0;
  }
  // For 10000 independent draws the standard deviation is about 0.0043, so 0.02 leaves more than
  // four of them as margin.
  EXPECT_NEAR(0.25, hits / 10000.0, 0.02);
}

}  // namespace
