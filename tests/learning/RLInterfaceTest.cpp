/*
 * Exercises the RLInterface singleton: its init, its three dribble queries and the normalising of
 * their features. Most tests first load a directory of three small skills through initFrom, then
 * query, and read back the chosen action or the State values that the query left in the slot. The
 * singleton outlives a single test, so tests that query in this process call init again rather
 * than rely on what an earlier one loaded. Where init is expected to end the process, the call
 * runs in a child, and the exit code and the printed text are matched from the parent.
 */
#include "RLInterfaceTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>

using namespace learningtest;

namespace {

// Fixture for the tests that run in the test process itself. The base class restores settings,
// LEARNING_DIR and the player number, but not the slots: these keep their last loaded value
// functions and states until the next init.
class RLInterfaceTest : public LearningSettingsTest {
protected:
  RLInterface* rl = RLInterface::instance();
};

// A death test's child joins stdout to stderr so that both streams can be matched.
// Tests that need a singleton of their own run their child as a fresh process
// ("threadsafe"); the others fork ("fast") and share the parent's directories.
class RLInterfaceDeathTest : public LearningSettingsTest {
protected:
  // EXPECT_EXIT matches only what the child writes to stderr, so descriptor 1 is made a copy of
  // descriptor 2. Both buffers are flushed first; otherwise text still waiting in them, including
  // text inherited through a fork, would come out after the switch and land in the matched output.
  static void joinStreams() {
    std::cout.flush();
    std::fflush(stdout);
    dup2(2, 1);
  }

  // Meant to run inside a death test's child, so the changed environment and the joined streams
  // never reach the parent and need no restoring. If init returned, the statement would complete
  // and EXPECT_EXIT would fail.
  static void initWithLearningDir(std::string const& dir) {
    setenv("LEARNING_DIR", dir.c_str(), 1);
    joinStreams();
    RLInterface::instance()->init();
  }
};

// ---- queries ----

TEST_F(RLInterfaceDeathTest, QueriesBeforeInitReturnNull) {
  // A forked child would inherit a singleton that earlier tests have already initialised. The
  // re-executed program starts with none, which is the condition tested here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The result travels in the exit status because the comparisons happen in the child: 0 if all
  // three queries gave null, otherwise 1, which fails the match.
  EXPECT_EXIT(
      {
        RLInterface* fresh = RLInterface::instance();
        bool const none = fresh->getDribbleStdSlowMetaAction(0.1, 0.2, 0.3, 0.1, 10.0, 0.0) == nullptr &&
                          fresh->getDribbleStdFastMetaAction(0.1, 0.2, 0.3, 0.1, 10.0, 0.0) == nullptr &&
                          fresh->getDribbleHeteroFastMetaAction(0.1, 0.2, 0.3, 0.1, 10.0, 0.0, 1.0) == nullptr;
        std::exit(none ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The three queries get the same first six features, while the small skills prefer actions 2, 0
// and 1. A query that asked another slot's value function would therefore return the wrong action.
TEST_F(RLInterfaceTest, EachQueryAsksItsOwnValueFunction) {
  ASSERT_EQ(initFrom(smallSkillsDir()), "");
  struct {
    MetaAction const* got;
    // A reference, so the checks below read the slot after all three queries have run. The
    // activeAction check thus also shows that later queries left the earlier value functions
    // alone.
    RLInterface::Slot const& slot;
    int best;
    MetaAction::metaActionType type;
    char const* label;
  } const cases[] = {
      {rl->getDribbleStdSlowMetaAction(0.3, 0.4, 0.2, 0.1, 5.0, 0.0), rl->dribbleStdSlow, 2, MetaAction::KICK_VELOCITY,
       "slow"},
      {rl->getDribbleStdFastMetaAction(0.3, 0.4, 0.2, 0.1, 5.0, 0.0), rl->dribbleStdFast, 0,
       MetaAction::KICK_POSITION_ADVANCED, "fast"},
      {rl->getDribbleHeteroFastMetaAction(0.3, 0.4, 0.2, 0.1, 5.0, 0.0, 1.0), rl->dribbleHeteroFast, 1,
       MetaAction::KICK_POSITION_ADVANCED_SCALE, "hetero"},
  };
  for (auto const& c : cases) {
    ASSERT_NE(c.got, nullptr) << c.label;
    // Compares pointers: the query must hand out the very object that the value function holds,
    // not an equal copy.
    EXPECT_EQ(c.got, c.slot.valueFunction->actions[static_cast<std::size_t>(c.best)]) << c.label;
    EXPECT_EQ(c.got->type, c.type) << c.label;
    EXPECT_EQ(c.slot.valueFunction->activeAction, c.best) << c.label;
  }
}

// The expected values amount to wrapping the angle into -180 (included) to 180 (excluded) and then
// limiting it to 20 either way. For example 190 wraps to -170 and gives -20, 350 wraps to -10 and
// stays, 179 gives 20 but 180 already counts as -180 and gives -20.
TEST(RLInterfaceCutTest, VelocityDeviationCutTable) {
  struct {
    double in;
    double cut;
  } const cases[] = {{190.0, -20.0}, {10.0, 10.0},   {-370.0, -10.0}, {DBL_MAX, 20.0}, {-360.0, 0.0},
                     {350.0, -10.0}, {179.0, 20.0},  {180.0, -20.0},  {370.0, 10.0},  {720.0, 0.0},
                     {-5.0, -5.0},   {-15.5, -15.5}, {0.0, 0.0},      {360.0, 0.0},   {3600.0 + 7.0, 7.0}};
  for (auto const& c : cases) EXPECT_DOUBLE_EQ(RLInterface::ballVelDevCut(c.in), c.cut) << c.in;
  // Checked apart from the table because NaN compares unequal even to itself, so no row could
  // express it.
  EXPECT_TRUE(std::isnan(RLInterface::ballVelDevCut(std::nan(""))));
}

// Positions 4 and 5 are the full and the cut deviation. The cut must come from the raw argument,
// not from the limited full value: -370 is stored as 0, whose cut would be 0, yet -10 is expected.
TEST_F(RLInterfaceTest, StandardQueriesWriteTheDeviationTwice) {
  ASSERT_EQ(initFrom(smallSkillsDir()), "");
  struct {
    double dev;
    double full;
    double cut;
  } const cases[] = {{190.0, 190.0, -20.0}, {10.0, 10.0, 10.0}, {-370.0, 0.0, -10.0}, {DBL_MAX, 360.0, 20.0}};
  for (auto const& c : cases) {
    rl->getDribbleStdSlowMetaAction(0.1, 0.2, 0.3, 0.1, c.dev, 0.0);
    EXPECT_DOUBLE_EQ(valueOf(rl->dribbleStdSlow, 4), c.full) << c.dev;
    EXPECT_DOUBLE_EQ(valueOf(rl->dribbleStdSlow, 5), c.cut) << c.dev;
    rl->getDribbleStdFastMetaAction(0.1, 0.2, 0.3, 0.1, c.dev, 0.0);
    EXPECT_DOUBLE_EQ(valueOf(rl->dribbleStdFast, 4), c.full) << c.dev;
    EXPECT_DOUBLE_EQ(valueOf(rl->dribbleStdFast, 5), c.cut) << c.dev;
  }
}

// The standard queries take six features but fill seven variables, since the deviation is stored
// twice; the heterogeneous query takes seven and stores each once. The limits differ between
// skills: a ball speed of 9.0 becomes 0.5 in the slow State and 1.5 in the fast one.
TEST_F(RLInterfaceTest, FeaturesFarOutsideTheirRangesAreStoredAsTheNearestEnd) {
  ASSERT_EQ(initFrom(smallSkillsDir()), "");
  double const huge = DBL_MAX;
  rl->getDribbleStdSlowMetaAction(50.0, -3.0, 9.0, huge, 10.0, -huge);
  EXPECT_EQ(valuesOf(rl->dribbleStdSlow.state), (std::vector<double>{1.085, 0.0, 0.5, 0.25, 10.0, 10.0, -0.3}));
  // The deviation 400 is limited to 360 for the full value, while its cut wraps to 40 and is then
  // limited to 20.
  rl->getDribbleStdFastMetaAction(-50.0, 3.0, 9.0, 9.0, 400.0, 1e9);
  EXPECT_EQ(valuesOf(rl->dribbleStdFast.state), (std::vector<double>{-1.085, 1.085, 1.5, 0.45, 360.0, 20.0, 0.3}));
  rl->getDribbleHeteroFastMetaAction(-7.0, 7.0, -1.0, 0.7, -20.0, 0.5, 0.0);
  EXPECT_EQ(valuesOf(rl->dribbleHeteroFast.state), (std::vector<double>{-1.0, 1.0, 0.0, 0.6, 0.0, 0.3, 0.7}));
  // The counterpart to the limits: values inside their ranges must come back exactly as given.
  rl->getDribbleHeteroFastMetaAction(0.2, 0.3, 0.4, 0.5, 123.0, -0.1, 1.1);
  EXPECT_EQ(valuesOf(rl->dribbleHeteroFast.state), (std::vector<double>{0.2, 0.3, 0.4, 0.5, 123.0, -0.1, 1.1}));
}

// Each slot is first given values of its own, so a query that wrote into a wrong State would show
// up as a changed snapshot.
TEST_F(RLInterfaceTest, EachQueryLeavesTheOtherSlotsStatesUnchanged) {
  ASSERT_EQ(initFrom(smallSkillsDir()), "");
  rl->getDribbleStdSlowMetaAction(0.1, 0.1, 0.1, 0.1, 1.0, 0.1);
  rl->getDribbleStdFastMetaAction(0.2, 0.2, 0.2, 0.2, 2.0, 0.2);
  rl->getDribbleHeteroFastMetaAction(0.3, 0.3, 0.3, 0.3, 3.0, 0.3, 1.3);
  std::vector<double> const slow = valuesOf(rl->dribbleStdSlow.state);
  std::vector<double> const fast = valuesOf(rl->dribbleStdFast.state);
  std::vector<double> const hetero = valuesOf(rl->dribbleHeteroFast.state);

  rl->getDribbleStdSlowMetaAction(-0.5, 0.9, 0.4, 0.2, 200.0, -0.2);
  EXPECT_NE(valuesOf(rl->dribbleStdSlow.state), slow);
  EXPECT_EQ(valuesOf(rl->dribbleStdFast.state), fast);
  EXPECT_EQ(valuesOf(rl->dribbleHeteroFast.state), hetero);

  rl->getDribbleStdFastMetaAction(-0.5, 0.9, 0.4, 0.2, 200.0, -0.2);
  EXPECT_NE(valuesOf(rl->dribbleStdFast.state), fast);
  EXPECT_EQ(valuesOf(rl->dribbleHeteroFast.state), hetero);

  // The slow and fast slots have been queried again since the first snapshots, so new ones are
  // needed to judge the heterogeneous query.
  std::vector<double> const slowNow = valuesOf(rl->dribbleStdSlow.state);
  std::vector<double> const fastNow = valuesOf(rl->dribbleStdFast.state);
  rl->getDribbleHeteroFastMetaAction(-0.5, 0.9, 0.4, 0.2, 200.0, -0.2, 0.9);
  EXPECT_NE(valuesOf(rl->dribbleHeteroFast.state), hetero);
  EXPECT_EQ(valuesOf(rl->dribbleStdSlow.state), slowNow);
  EXPECT_EQ(valuesOf(rl->dribbleStdFast.state), fastNow);
}

// A NaN feature stays NaN in the State and activates no tile; the answer is defined.
TEST_F(RLInterfaceTest, NotANumberFeaturesGiveADefinedAnswer) {
  ASSERT_EQ(initFrom(smallSkillsDir()), "");
  double const nan = std::numeric_limits<double>::quiet_NaN();
  // Accepts null or an action held by the given slot. Which action wins is left open; a pointer
  // from another slot or a stray one is rejected.
  auto const belongsTo = [](MetaAction const* action, RLInterface::Slot const& slot) {
    if (action == nullptr) return true;
    for (AbstractAction const* held : slot.valueFunction->actions) {
      if (held == action) return true;
    }
    return false;
  };
  MetaAction const* slow = rl->getDribbleStdSlowMetaAction(nan, nan, nan, nan, nan, nan);
  EXPECT_TRUE(belongsTo(slow, rl->dribbleStdSlow));
  EXPECT_TRUE(std::isnan(valueOf(rl->dribbleStdSlow, 0)));
  // Position 5 is the cut deviation, so NaN must also survive the wrapping and limiting.
  EXPECT_TRUE(std::isnan(valueOf(rl->dribbleStdSlow, 5)));
  EXPECT_TRUE(belongsTo(rl->getDribbleStdFastMetaAction(0.1, nan, 0.2, 0.1, nan, 0.0), rl->dribbleStdFast));
  MetaAction const* hetero = rl->getDribbleHeteroFastMetaAction(nan, 0.3, 0.2, 0.1, 4.0, 0.0, nan);
  EXPECT_TRUE(belongsTo(hetero, rl->dribbleHeteroFast));
  double const inf = std::numeric_limits<double>::infinity();
  // For infinite features only the origin of the answer is checked, not the stored values.
  EXPECT_TRUE(belongsTo(rl->getDribbleStdFastMetaAction(inf, -inf, inf, inf, inf, -inf), rl->dribbleStdFast));
  EXPECT_TRUE(belongsTo(rl->getDribbleStdSlowMetaAction(0.1, 0.1, 0.1, 0.1, -inf, 0.1), rl->dribbleStdSlow));
}

TEST_F(RLInterfaceTest, ValueFunctionsWithoutActionsAnswerNull) {
  TempDir dir;
  char const* const names[] = {"dribbleStdSlow", "dribbleStdFast", "dribbleHeteroFast"};
  for (char const* name : names) {
    auto* state = new State();
    // These nine names are the union of the seven used by the standard skills and the seven used
    // by the heterogeneous one, so the same State layout serves all three files.
    for (char const* variable : {"relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDevFull",
                                 "ballVelDevCut", "kickRangeDist", "ballVelDev", "heteroSpeedScale"}) {
      state->registerVariable(variable, 0.0, 1.0);
    }
    ActionTileCoding vf(state);
    ASSERT_FALSE(vf.save(dir.path() + "/" + name + ".vf"));
    // A header line alone means zero actions, which agrees with the value function. A differing
    // count would make init end this process, as no child is used here.
    dir.write(std::string(name) + ".ma", "# metaActionFile generated by agent\n");
  }
  ASSERT_EQ(initFrom(dir.path()), "");
  EXPECT_EQ(rl->dribbleStdSlow.valueFunction->nActions, 0);
  EXPECT_EQ(rl->getDribbleStdSlowMetaAction(0.1, 0.2, 0.3, 0.1, 10.0, 0.0), nullptr);
  EXPECT_EQ(rl->getDribbleStdFastMetaAction(0.1, 0.2, 0.3, 0.1, 10.0, 0.0), nullptr);
  EXPECT_EQ(rl->getDribbleHeteroFastMetaAction(0.1, 0.2, 0.3, 0.1, 10.0, 0.0, 1.0), nullptr);
}

// ---- init ----

TEST_F(RLInterfaceTest, InitFillsTheSlotsFromTheFilesInFileOrder) {
  ASSERT_EQ(initFrom(smallSkillsDir()), "");
  // The names stand in the order of variableIds, which is the position that valueOf expects; the
  // cast below turns that position into the State's own id.
  struct {
    RLInterface::Slot const& slot;
    char const* file;
    std::vector<char const*> variables;
  } const cases[] = {
      {rl->dribbleStdSlow,
       "dribbleStdSlow.ma",
       {"relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDevFull", "ballVelDevCut", "kickRangeDist"}},
      {rl->dribbleStdFast,
       "dribbleStdFast.ma",
       {"relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDevFull", "ballVelDevCut", "kickRangeDist"}},
      {rl->dribbleHeteroFast,
       "dribbleHeteroFast.ma",
       {"relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDev", "kickRangeDist", "heteroSpeedScale"}},
  };
  for (auto const& c : cases) {
    ASSERT_NE(c.slot.valueFunction, nullptr) << c.file;
    EXPECT_EQ(c.slot.state, c.slot.valueFunction->state) << c.file;
    for (int i = 0; i < RLInterface::VARIABLE_COUNT; ++i) {
      EXPECT_EQ(c.slot.variableIds[i], c.slot.state->getVariableId(c.variables[static_cast<std::size_t>(i)]))
          << c.file << " " << i;
      // Equality alone would also hold if both lookups had failed with the same negative id.
      EXPECT_GE(c.slot.variableIds[i], 0) << c.file << " " << i;
    }
    // The first line of a meta-action file is a header, so action i stands on line i + 1 and the
    // action count is one less than the line count.
    std::vector<std::string> const lines = splitLines(readFile(smallSkillsDir() + "/" + c.file));
    ASSERT_EQ(static_cast<int>(lines.size()) - 1, c.slot.valueFunction->nActions) << c.file;
    for (int i = 0; i < c.slot.valueFunction->nActions; ++i) {
      std::ostringstream line;
      line << *static_cast<MetaAction const*>(c.slot.valueFunction->actions[static_cast<std::size_t>(i)]);
      EXPECT_EQ(line.str(), lines[static_cast<std::size_t>(i) + 1]) << c.file;
    }
  }
}

TEST_F(RLInterfaceTest, LearningDirectoryComesFromTheEnvironmentElseFromTheSetting) {
  Configuration* conf = Configuration::instance();
  // The setting names an unusable directory, so init can only succeed if LEARNING_DIR takes
  // precedence.
  conf->learningDir = "/nonexistent/learning";
  EXPECT_EQ(initFrom(smallSkillsDir()), "");
  EXPECT_NE(rl->dribbleStdSlow.valueFunction, nullptr);

  unsetenv("LEARNING_DIR");
  conf->learningDir = smallSkillsDir();
  // initFrom would set LEARNING_DIR again, so the capture and the init call are spelled out here.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  rl->init();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Environment variable LEARNING_DIR not set! (using default)\n");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rl->dribbleHeteroFast.valueFunction->nActions, 3);
}

TEST_F(RLInterfaceDeathTest, UnloadableDefaultDirectoryEndsTheProcess) {
  // The re-executed child repeats this body from its start, including the two settings below, and
  // creates the singleton itself. That is why the creation line can be expected at the head of the
  // output; a forked child could have inherited an existing singleton.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  unsetenv("LEARNING_DIR");
  Configuration::instance()->learningDir = "../data/learning-nowhere";
  EXPECT_EXIT(
      {
        joinStreams();
        RLInterface::instance()->init();
      },
      testing::ExitedWithCode(255),
      literally(">> creating RLInterface Singleton\n") + ".*" +
          literally("Environment variable LEARNING_DIR not set! (using default)\n"
                    "EE: player(5) function(init) : cannot load valueFunction "
                    "../data/learning-nowhere/dribbleStdSlow.vf\n") +
          ".*" + literally("<< destroying RLInterface Singleton"));
}

// One way of spoiling a value function file. The function receives the bytes of a good file and
// returns what is written in its place.
struct BrokenFileCase {
  char const* label;
  std::function<std::string(std::string const&)> content;  // from the good file
};

TEST_F(RLInterfaceDeathTest, ValueFunctionsThatCannotBeLoadedEndTheProcess) {
  // The forked child uses the directory that the parent has just filled, so the path in its error
  // line is the one the parent expects.
  GTEST_FLAG_SET(death_test_style, "fast");
  std::string const good = readFile(smallSkillsDir() + "/dribbleStdFast.vf");
  // Guards the cases below: the cuts at 10 bytes, at half and before the last byte, and the swap
  // of the first 8 bytes, only make sense on a file that is clearly longer.
  ASSERT_GT(good.size(), 1000u);
  BrokenFileCase const cases[] = {
      {"empty", [](std::string const&) { return std::string(); }},
      {"cut inside the State", [](std::string const& g) { return g.substr(0, 10); }},
      {"cut at half", [](std::string const& g) { return g.substr(0, g.size() / 2); }},
      {"last byte missing", [](std::string const& g) { return g.substr(0, g.size() - 1); }},
      {"garbled header", [](std::string const& g) { return std::string(8, '\xff') + g.substr(8); }},
      {"text instead of data", [](std::string const&) { return std::string("DASH \t45\n"); }},
  };
  for (BrokenFileCase const& c : cases) {
    TempDir dir;
    // The whole set is written first and then a single file replaced, so the spoiled one is the
    // only reason for init to stop.
    writeSmallSkills(dir.path());
    writeFile(dir.path() + "/dribbleStdFast.vf", c.content(good));
    EXPECT_EXIT(initWithLearningDir(dir.path()), testing::ExitedWithCode(255),
                literally("EE: player(5) function(init) : cannot load valueFunction " + dir.path() +
                          "/dribbleStdFast.vf\n"))
        << c.label;
  }
  TempDir missing;
  writeSmallSkills(missing.path());
  std::remove((missing.path() + "/dribbleHeteroFast.vf").c_str());
  EXPECT_EXIT(initWithLearningDir(missing.path()), testing::ExitedWithCode(255),
              literally("cannot load valueFunction " + missing.path() + "/dribbleHeteroFast.vf"));
}

TEST_F(RLInterfaceDeathTest, ActionCountMismatchEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  TempDir dir;
  writeSmallSkills(dir.path());
  std::vector<std::string> lines = splitLines(readFile(dir.path() + "/dribbleStdFast.ma"));
  // Drops the last action but keeps the header, leaving two actions against the three in the value
  // function, hence (3) and (2) in the expected text.
  lines.pop_back();
  std::string shorter;
  for (std::string const& line : lines) shorter += line + "\n";
  writeFile(dir.path() + "/dribbleStdFast.ma", shorter);
  EXPECT_EXIT(initWithLearningDir(dir.path()), testing::ExitedWithCode(255),
              literally("EE: player(5) function(init) : number of actions in valueFunction " + dir.path() +
                        "/dribbleStdFast.vf(3) does not match to metaActionFile " + dir.path() +
                        "/dribbleStdFast.ma (2)\n"));

  // Without the file the failure to open it is reported first, but what ends the process is the
  // count check, now with 3 against 0.
  std::remove((dir.path() + "/dribbleStdFast.ma").c_str());
  EXPECT_EXIT(initWithLearningDir(dir.path()), testing::ExitedWithCode(255),
              literally("Can't open metaActionFile " + dir.path() + "/dribbleStdFast.ma") + ".*" +
                  literally("(3) does not match to metaActionFile " + dir.path() + "/dribbleStdFast.ma (0)"));
}

TEST_F(RLInterfaceDeathTest, EmptyValueFunctionSettingEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  struct {
    // A pointer to member lets the loop change a different setting in each round.
    std::string Configuration::*setting;
    char const* text;
  } const cases[] = {{&Configuration::vffile_dribbleStdSlow, "vffile_dribbleStdSlow not specified"},
                     {&Configuration::vffile_dribbleStdFast, "vffile_dribbleStdFast not specified"},
                     {&Configuration::vffile_dribbleHeteroFast, "vffile_dribbleHeteroFast not specified"}};
  for (auto const& c : cases) {
    // The change is made in the parent and reaches the child through the fork. It is undone at the
    // end of the round so that the next one differs from the normal settings in one place only.
    std::string const kept = Configuration::instance()->*c.setting;
    Configuration::instance()->*c.setting = "";
    EXPECT_EXIT(initWithLearningDir(smallSkillsDir()), testing::ExitedWithCode(255),
                literally(std::string("EE: player(5) function(init) : ") + c.text + "\n"));
    Configuration::instance()->*c.setting = kept;
  }
}

}  // namespace
