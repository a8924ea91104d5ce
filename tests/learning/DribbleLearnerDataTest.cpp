/*
 * Checks the start data of the three dribble learners: their action sets, their value functions
 * and the .vf and .ma files that hold both. The early tests inspect sets and functions built in
 * memory. The later ones read files, which generatedDir writes once and shares, or run the tool in
 * a process of its own. The last ones load the files through RLInterface. Action counts and order
 * tie the parts together, because the actions of a value function must agree with the lines of its
 * .ma file.
 */
#include "RLInterfaceTestSupport.h"

#include "support/ProcessRunner.h"
#include "vantor/ActionTilings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace learningtest;

namespace {

typedef std::vector<MetaAction const*> ActionList;

// Takes over the raw pointers of a new action list and deletes them at the end of the scope. The
// list must therefore have no other owner, and the object cannot be copied.
struct OwnedActions {
  explicit OwnedActions(ActionList const& list) {
    for (MetaAction const* action : list) actions.emplace_back(action);
  }
  std::vector<std::unique_ptr<MetaAction const>> actions;
  MetaAction const& operator[](std::size_t i) const { return *actions[i]; }
  std::size_t size() const { return actions.size(); }
};

std::string lineOf(MetaAction const& action) {
  std::ostringstream out;
  out << action;
  return out.str();
}

// The data of all three learners, made once per test program as the tool makes it.
std::string const& generatedDir() {
  // Both statics are set up on the first call, the folder before the files that go into it. Later
  // calls reuse them, so a test must not change what lies in this folder.
  static SharedTempDir dir;
  static bool const written = [] {
    // gtest allows one stdout capture at a time, so the first call to this function must not come
    // from inside another capture.
    testing::internal::CaptureStdout();
    bool ok = true;
    for (auto learner : {DribbleLearnerData::STD_SLOW, DribbleLearnerData::STD_FAST, DribbleLearnerData::HETERO_FAST}) {
      // Indexed by the learner's enum value, so the names have to stand in the order of the enum.
      char const* const names[] = {"dribbleStdSlow", "dribbleStdFast", "dribbleHeteroFast"};
      std::string const base = dir.path() + "/" + names[learner];
      // The call stands before && so that the remaining learners are still written after one has
      // failed.
      ok = DribbleLearnerData::writeNewFiles(learner, base + ".vf", base + ".ma") && ok;
    }
    testing::internal::GetCapturedStdout();
    return ok;
  }();
  // Checked on every call, not just the first, so each test that relies on the files reports a
  // failed write.
  EXPECT_TRUE(written);
  return dir.path();
}

// Same order as the tables of counts and tilings further down, which are read with the same index.
char const* const FILE_NAMES[] = {"dribbleStdSlow", "dribbleStdFast", "dribbleHeteroFast"};
DribbleLearnerData::Learner const LEARNERS[] = {DribbleLearnerData::STD_SLOW, DribbleLearnerData::STD_FAST,
                                                DribbleLearnerData::HETERO_FAST};

// ---- action sets ----

// Runs of equal types in file order.
std::vector<std::pair<MetaAction::metaActionType, int>> typeRuns(OwnedActions const& set) {
  std::vector<std::pair<MetaAction::metaActionType, int>> runs;
  for (std::size_t i = 0; i < set.size(); ++i) {
    // A change of type opens a run with count 0, and the line after counts the action itself. A
    // type that comes back later opens a second run, so the comparison fixes the order of the
    // blocks and not just the totals.
    if (runs.empty() || runs.back().first != set[i].type) runs.emplace_back(set[i].type, 0);
    ++runs.back().second;
  }
  return runs;
}

TEST(DribbleLearnerActionSetTest, SizesAndTypeBlocks) {
  typedef std::vector<std::pair<MetaAction::metaActionType, int>> Runs;
  struct {
    DribbleLearnerData::Learner learner;
    Runs runs;
  } const cases[] = {
      {DribbleLearnerData::STD_SLOW, {{MetaAction::DASH, 1}, {MetaAction::KICK_VELOCITY, 165}}},
      {DribbleLearnerData::STD_FAST,
       {{MetaAction::KICK_POSITION_ADVANCED, 269}, {MetaAction::KICK_ALIGN_ADVANCED, 84}, {MetaAction::KICK_VELOCITY, 66}}},
      {DribbleLearnerData::HETERO_FAST,
       {{MetaAction::DASH_MAX, 4},
        {MetaAction::KICK_POSITION_ADVANCED_SCALE, 1127},
        {MetaAction::KICK_ALIGN_SCALE, 140},
        {MetaAction::KICK_VELOCITY, 156}}},
  };
  for (auto const& c : cases) {
    OwnedActions const set(DribbleLearnerData::newActionSet(c.learner));
    EXPECT_EQ(typeRuns(set), c.runs) << c.learner;
  }
}

// The indices follow from the block sizes. For STD_FAST the align block starts at 269 and the
// velocity block at 269 + 84 = 353; for HETERO_FAST the blocks start at 0, 4, 4 + 1127 = 1131 and
// 1131 + 140 = 1271.
TEST(DribbleLearnerActionSetTest, SelectedEntriesInFileOrder) {
  struct {
    DribbleLearnerData::Learner learner;
    std::size_t index;  // 0-based
    char const* line;
  } const cases[] = {
      {DribbleLearnerData::STD_SLOW, 0, "DASH \t45"},
      {DribbleLearnerData::STD_SLOW, 1, "KICK_VELOCITY \t0.24 \t0"},
      {DribbleLearnerData::STD_SLOW, 2, "KICK_VELOCITY \t0.24 \t3"},
      {DribbleLearnerData::STD_SLOW, 3, "KICK_VELOCITY \t0.24 \t357"},
      {DribbleLearnerData::STD_SLOW, 15, "KICK_VELOCITY \t0.24 \t339"},
      {DribbleLearnerData::STD_SLOW, 16, "KICK_VELOCITY \t0.27 \t0"},
      {DribbleLearnerData::STD_SLOW, 165, "KICK_VELOCITY \t0.54 \t339"},
      {DribbleLearnerData::STD_FAST, 0, "KICK_POSITION_ADVANCED \t-0.3 \t0"},
      {DribbleLearnerData::STD_FAST, 14, "KICK_POSITION_ADVANCED \t-0.3 \t0.7"},
      {DribbleLearnerData::STD_FAST, 15, "KICK_POSITION_ADVANCED \t-0.25 \t0.2"},
      {DribbleLearnerData::STD_FAST, 269, "KICK_ALIGN_ADVANCED \t0.75 \t0"},
      {DribbleLearnerData::STD_FAST, 353, "KICK_VELOCITY \t0.7 \t0"},
      {DribbleLearnerData::STD_FAST, 354, "KICK_VELOCITY \t0.7 \t5"},
      {DribbleLearnerData::STD_FAST, 355, "KICK_VELOCITY \t0.7 \t355"},
      {DribbleLearnerData::STD_FAST, 418, "KICK_VELOCITY \t0.95 \t335"},
      {DribbleLearnerData::HETERO_FAST, 0, "DASH_MAX \t0.12"},
      {DribbleLearnerData::HETERO_FAST, 3, "DASH_MAX \t0.21"},
      {DribbleLearnerData::HETERO_FAST, 4, "KICK_POSITION_ADVANCED_SCALE \t-0.3 \t0"},
      {DribbleLearnerData::HETERO_FAST, 1131, "KICK_ALIGN_SCALE \t0.75 \t0.35"},
      {DribbleLearnerData::HETERO_FAST, 1270, "KICK_ALIGN_SCALE \t0.975 \t0.675"},
      {DribbleLearnerData::HETERO_FAST, 1271, "KICK_VELOCITY \t0.65 \t0"},
      {DribbleLearnerData::HETERO_FAST, 1426, "KICK_VELOCITY \t0.925 \t342"},
  };
  for (auto const& c : cases) {
    OwnedActions const set(DribbleLearnerData::newActionSet(c.learner));
    // Ends the test before an index beyond the set is used.
    ASSERT_LT(c.index, set.size());
    EXPECT_EQ(lineOf(set[c.index]), c.line) << c.learner << " " << c.index;
  }
}

// Rows and columns are running sums: the ring's edges depend on them.
TEST(DribbleLearnerActionSetTest, RingOfBallPositionsOfTheFastLearner) {
  OwnedActions const set(DribbleLearnerData::newActionSet(DribbleLearnerData::STD_FAST));
  std::vector<int> perRow;
  // No row has this x, so the first action opens a row and perRow.back() is never called on an
  // empty vector.
  double lastX = 1e9;
  for (std::size_t i = 0; i < set.size() && set[i].type == MetaAction::KICK_POSITION_ADVANCED; ++i) {
    // An exact comparison is enough, because the actions of one row carry the very same x.
    if (set[i].value1 != lastX) perRow.push_back(0);
    lastX = set[i].value1;
    ++perRow.back();
  }
  // Row x = -0.3 has y from 0 to 0.7 in steps of 0.05, 15 values. At x = -0.25 the values below
  // 0.2 fall away, since (-0.25, 0.15) is only 0.29 from the centre, which leaves 11. The 22 rows
  // add up to 269.
  EXPECT_EQ(perRow, (std::vector<int>{15, 11, 10, 9, 9, 9, 9, 9, 9, 9, 10, 11, 15, 15, 15, 15, 15, 15, 15, 15, 15, 14}));
  auto const holds = [&set](double x, double y) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      // A tolerance is needed here because the sums drift a little from round values such as 0.3.
      if (set[i].type == MetaAction::KICK_POSITION_ADVANCED && std::fabs(set[i].value1 - x) < 1e-9 &&
          std::fabs(set[i].value2 - y) < 1e-9) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(holds(-0.3, 0.0));
  EXPECT_TRUE(holds(0.3, 0.0));
  EXPECT_TRUE(holds(0.0, 0.3));
  EXPECT_TRUE(holds(-0.1, 0.3));
  // This point is about 0.29 from the centre, inside the hole of the ring, while points at 0.3
  // belong to it. The next one is about 1.03 away and lies beyond the outer edge, which is why the
  // last row has 14 entries and not 15.
  EXPECT_FALSE(holds(-0.15, 0.25));
  EXPECT_FALSE(holds(0.75, 0.7));
  double x = -0.3;
  for (int i = 0; i < 6; ++i) x += 0.05;
  // Rows one to six hold 63 actions, so index 63 is the first of row seven. The loop above repeats
  // the same six additions, and the exact comparison needs the same rounding.
  EXPECT_EQ(set[15 + 11 + 10 + 9 + 9 + 9].value1, x);  // seventh row: the running sum, not 0
}

// ---- value functions ----

struct GroupShape {
  int nTilings;
  std::vector<char const*> variables;
  std::vector<Types::TILINGS_VAR_KIND> kinds;
};

// The two standard learners share most of their layout: the fast one has wider velocity ranges and
// one more tiling in the ninth group. The hetero learner has a single ball direction, which wraps,
// and heteroSpeedScale as an extra variable. The kind is given per group and not per state
// variable, so playerVelAbs can be WRAP_AROUND in one group and OPEN in another.
TEST(DribbleLearnerValueFunctionTest, StateVariablesAndTilingGroups) {
  using V = std::vector<char const*>;
  using K = std::vector<Types::TILINGS_VAR_KIND>;
  Types::TILINGS_VAR_KIND const W = Types::WRAP_AROUND;
  Types::TILINGS_VAR_KIND const O = Types::OPEN;
  struct Range {
    char const* name;
    double min;
    double max;
  };
  struct {
    DribbleLearnerData::Learner learner;
    std::vector<Range> ranges;
    std::vector<GroupShape> groups;
  } const cases[] = {
      {DribbleLearnerData::STD_SLOW,
       {{"relBallX", -1.085, 1.085},
        {"relBallY", 0, 1.085},
        {"ballVelAbs", 0, 0.5},
        {"playerVelAbs", 0, 0.25},
        {"ballVelDevFull", 0, 360},
        {"ballVelDevCut", -20, 20},
        {"kickRangeDist", -0.3, 0.3}},
       {{3, V{"kickRangeDist"}, K{O}},
        {3, V{"ballVelDevFull"}, K{W}},
        {3, V{"kickRangeDist", "relBallX"}, K{O, O}},
        {3, V{"kickRangeDist", "relBallY", "ballVelDevFull"}, K{O, O, W}},
        {4, V{"relBallX", "relBallY"}, K{O, O}},
        {3, V{"relBallX", "ballVelDevCut"}, K{O, O}},
        {3, V{"relBallY", "ballVelDevCut"}, K{O, O}},
        {3, V{"relBallX", "relBallY", "playerVelAbs"}, K{O, O, W}},
        {3, V{"ballVelAbs", "ballVelDevCut", "playerVelAbs"}, K{O, O, O}},
        {4, V{"relBallX", "ballVelAbs"}, K{O, O}}}},
      {DribbleLearnerData::STD_FAST,
       {{"relBallX", -1.085, 1.085},
        {"relBallY", 0, 1.085},
        {"ballVelAbs", 0, 1.5},
        {"playerVelAbs", 0, 0.45},
        {"ballVelDevFull", 0, 360},
        {"ballVelDevCut", -20, 20},
        {"kickRangeDist", -0.3, 0.3}},
       {{3, V{"kickRangeDist"}, K{O}},
        {3, V{"ballVelDevFull"}, K{W}},
        {3, V{"kickRangeDist", "relBallX"}, K{O, O}},
        {3, V{"kickRangeDist", "relBallY", "ballVelDevFull"}, K{O, O, W}},
        {4, V{"relBallX", "relBallY"}, K{O, O}},
        {3, V{"relBallX", "ballVelDevCut"}, K{O, O}},
        {3, V{"relBallY", "ballVelDevCut"}, K{O, O}},
        {3, V{"relBallX", "relBallY", "playerVelAbs"}, K{O, O, W}},
        {4, V{"ballVelAbs", "ballVelDevCut", "playerVelAbs"}, K{O, O, O}},
        {4, V{"relBallX", "ballVelAbs"}, K{O, O}}}},
      {DribbleLearnerData::HETERO_FAST,
       {{"relBallX", -1.0, 1.0},
        {"relBallY", 0, 1.0},
        {"ballVelAbs", 0, 1.5},
        {"playerVelAbs", 0, 0.6},
        {"ballVelDev", 0, 360},
        {"kickRangeDist", -0.3, 0.3},
        {"heteroSpeedScale", 0.7, 1.5}},
       {{3, V{"kickRangeDist"}, K{O}},
        {3, V{"kickRangeDist", "relBallX"}, K{O, O}},
        {3, V{"kickRangeDist", "relBallY", "ballVelDev"}, K{O, O, W}},
        {4, V{"relBallX", "relBallY"}, K{O, O}},
        {4, V{"relBallX", "relBallY", "ballVelDev"}, K{O, O, W}},
        {3, V{"relBallX", "relBallY", "playerVelAbs"}, K{O, O, W}},
        {3, V{"relBallX", "heteroSpeedScale"}, K{O, O}},
        {4, V{"ballVelAbs", "playerVelAbs", "heteroSpeedScale"}, K{O, O, O}},
        {3, V{"relBallX", "playerVelAbs", "heteroSpeedScale"}, K{O, O, O}}}},
  };
  for (auto const& c : cases) {
    // Two actions are enough, because the layout of the tilings depends on the learner; the list
    // only sets nActions, here 2 for the function and for each of its groups.
    ActionList const actions = {new MetaAction(MetaAction::DASH, 45.0, 0.0),
                                new MetaAction(MetaAction::KICK_VELOCITY, 0.5, 3.0)};
    std::unique_ptr<ActionTileCoding> vf(DribbleLearnerData::newValueFunction(c.learner, actions));
    ASSERT_NE(vf->state, nullptr);
    EXPECT_EQ(vf->state->kind, 2);
    ASSERT_EQ(vf->state->variables.size(), c.ranges.size());
    for (std::size_t i = 0; i < c.ranges.size(); ++i) {
      // The cast is not checked at run time and relies on every state variable of these learners
      // being a range of doubles.
      auto const* v = static_cast<VarValuesDouble const*>(vf->state->variables[i]);
      EXPECT_EQ(v->name, c.ranges[i].name) << c.learner;
      EXPECT_EQ(v->min, c.ranges[i].min) << v->name;
      EXPECT_EQ(v->max, c.ranges[i].max) << v->name;
    }
    EXPECT_EQ(vf->nActions, 2);
    // The pointers are equal, so the value function holds the given action itself and not a copy.
    EXPECT_EQ(vf->actions[0], actions[0]);
    ASSERT_EQ(vf->tilings.size(), c.groups.size()) << c.learner;
    std::size_t g = 0;
    for (Tilings const* group : vf->tilings) {
      // g goes up here, so the messages below count the groups from 1.
      GroupShape const& want = c.groups[g++];
      EXPECT_EQ(group->nTilings, want.nTilings) << c.learner << " group " << g;
      EXPECT_EQ(static_cast<ActionTilings const*>(group)->nActions, 2);
      EXPECT_EQ(group->traceStorage, Types::SPARSE);
      ASSERT_EQ(group->vars.size(), want.variables.size()) << c.learner << " group " << g;
      for (std::size_t i = 0; i < want.variables.size(); ++i) {
        // Groups refer to variables by id. Looking the id up by name keeps the table independent
        // of how ids are given out.
        EXPECT_EQ(group->vars[i].id, vf->state->getVariableId(want.variables[i])) << c.learner << " group " << g;
        EXPECT_EQ(group->vars[i].kind, want.kinds[i]) << c.learner << " group " << g;
      }
    }
    // Minimum and maximum are both zero, so every weight is: nothing has been learned yet.
    EXPECT_EQ(vf->getMinWeight(), 0.0);
    EXPECT_EQ(vf->getMaxWeight(), 0.0);
  }
}

// ---- the generated files ----

TEST(DribbleLearnerFilesTest, MetaActionFilesHoldTheGeneratedSets) {
  std::string const& dir = generatedDir();
  struct {
    char const* file;
    std::size_t count;
    std::vector<std::pair<std::size_t, char const*>> lines;  // 1-based line numbers
  } const cases[] = {
      {"dribbleStdSlow.ma",
       166,
       {{2, "DASH \t45"}, {3, "KICK_VELOCITY \t0.24 \t0"}, {4, "KICK_VELOCITY \t0.24 \t3"},
        {5, "KICK_VELOCITY \t0.24 \t357"}}},
      {"dribbleStdFast.ma", 419, {{2, "KICK_POSITION_ADVANCED \t-0.3 \t0"}, {271, "KICK_ALIGN_ADVANCED \t0.75 \t0"}}},
      {"dribbleHeteroFast.ma",
       1427,
       {{2, "DASH_MAX \t0.12"}, {3, "DASH_MAX \t0.15"}, {4, "DASH_MAX \t0.18"}, {5, "DASH_MAX \t0.21"}}},
  };
  for (auto const& c : cases) {
    std::vector<std::string> const lines = splitLines(readFile(dir + "/" + c.file));
    // One line more than there are actions, for the header. This must hold before lines are picked
    // by number.
    ASSERT_EQ(lines.size(), c.count + 1) << c.file;
    EXPECT_EQ(lines[0], "# metaActionFile generated by agent");
    for (auto const& line : c.lines) EXPECT_EQ(lines[line.first - 1], line.second) << c.file << ":" << line.first;
  }
}

TEST(DribbleLearnerFilesTest, ValueFunctionsHoldTheReadBackActionsAndZeroWeights) {
  std::string const& dir = generatedDir();
  std::vector<int> const tilings[] = {
      {3, 3, 3, 3, 4, 3, 3, 3, 3, 4}, {3, 3, 3, 3, 4, 3, 3, 3, 4, 4}, {3, 3, 3, 4, 4, 3, 3, 4, 3}};
  int const counts[] = {166, 419, 1427};
  for (int i = 0; i < 3; ++i) {
    ActionTileCoding vf(dir + "/" + FILE_NAMES[i] + ".vf");
    // The rest of the object is looked at only if the file could be loaded.
    ASSERT_FALSE(vf.loadFailed) << FILE_NAMES[i];
    ASSERT_NE(vf.state, nullptr);
    EXPECT_EQ(vf.state->variables.size(), 7u);
    // The value function file carries its own action count, which has to equal that of the .ma
    // file for the same learner.
    EXPECT_EQ(vf.nActions, counts[i]);
    std::vector<int> shape;
    for (Tilings const* group : vf.tilings) shape.push_back(group->nTilings);
    EXPECT_EQ(shape, tilings[i]) << FILE_NAMES[i];
    EXPECT_EQ(vf.getMinWeight(), 0.0);
    EXPECT_EQ(vf.getMaxWeight(), 0.0);
  }
}

// The learner's value function receives the actions as the file gives them.
TEST(DribbleLearnerFilesTest, WrittenSetIsReadBackInSinglePrecision) {
  TempDir dir;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(DribbleLearnerData::writeNewFiles(DribbleLearnerData::STD_SLOW, dir.path() + "/s.vf",
                                                dir.path() + "/s.ma"));
  OwnedActions const read(MetaAction::readMetaActionFile(dir.path() + "/s.ma"));
  std::string const out = testing::internal::GetCapturedStdout();
  // The two load lines must come directly after the line about writing, with no other output
  // between them.
  EXPECT_NE(out.find(". wrote 166 metaActions\n. load MetaActionList from file: " + dir.path() + "/s.ma\n"
                     ". loaded 166 metaActions\n"),
            std::string::npos)
      << out;
  ASSERT_EQ(read.size(), 166u);
  // 0.24 has no exact binary form, so the float widened to double differs from the double 0.24,
  // and comparing with plain 0.24 would fail. Index 17 is the second direction of the next speed,
  // as index 0 is the dash and each speed takes 15 entries.
  EXPECT_EQ(read[1].value1, static_cast<double>(0.24f));
  EXPECT_EQ(read[17].value1, static_cast<double>(0.27f));
}

TEST(DribbleLearnerFilesTest, UnwritableDirectoryFails) {
  // The subfolder x is never made, so no file can be opened in it. The second call has a writable
  // place for the .ma file and shows that a failing .vf file is enough for a false result.
  TempDir dir;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  bool const written = DribbleLearnerData::writeNewFiles(DribbleLearnerData::STD_SLOW, dir.path() + "/x/s.vf",
                                                         dir.path() + "/x/s.ma");
  bool const vfOnlyFails = DribbleLearnerData::writeNewFiles(DribbleLearnerData::STD_SLOW, dir.path() + "/x/s.vf",
                                                             dir.path() + "/s.ma");
  // Both captures end before the checks, so that the message of a failed check is not swallowed.
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(written);
  EXPECT_FALSE(vfOnlyFails);
}

// The tool writes the six files; a second run gives the same bytes.
TEST(MakeLearningDataTest, WritesSixFilesTheSameOnEveryRun) {
  TempDir dir;
  ProcessResult const first = ProcessRunner::run(KIV_MAKE_LEARNING_DATA_PATH, {dir.path()}, {},
                                                 std::chrono::seconds(60));
  // The exit status means something only for a process that ended by itself, so exited is tested
  // first.
  ASSERT_TRUE(first.exited && first.exitStatus == 0) << first.describe();
  std::vector<std::string> contents;
  for (char const* name : FILE_NAMES) {
    for (char const* ext : {".vf", ".ma"}) {
      ASSERT_TRUE(dir.exists(std::string(name) + ext)) << name << ext;
      contents.push_back(readFile(dir.path() + "/" + name + ext));
    }
  }
  // The contents are stored per name, .vf before .ma, so index 1 is the slow learner's actions and
  // index 4 the hetero learner's value function. The tool's output must equal what the library
  // wrote inside this process.
  EXPECT_EQ(contents[1], readFile(generatedDir() + "/dribbleStdSlow.ma"));
  EXPECT_EQ(contents[4], readFile(generatedDir() + "/dribbleHeteroFast.vf"));
  ProcessResult const second = ProcessRunner::run(KIV_MAKE_LEARNING_DATA_PATH, {dir.path()}, {},
                                                  std::chrono::seconds(60));
  ASSERT_TRUE(second.exited && second.exitStatus == 0) << second.describe();
  std::size_t k = 0;
  for (char const* name : FILE_NAMES) {
    for (char const* ext : {".vf", ".ma"}) {
      // The counter depends on the same loop order as when the contents were stored. EXPECT_TRUE
      // on the comparison keeps whole files out of the failure message.
      EXPECT_TRUE(readFile(dir.path() + "/" + name + ext) == contents[k++]) << name << ext;
    }
  }
}

TEST(MakeLearningDataTest, MissingDirectoryOrArgumentGivesStatusOne) {
  TempDir dir;
  // The tool takes exactly one argument, an existing folder: here the folder is missing, no
  // argument is given, or there are two.
  std::vector<std::vector<std::string>> const arguments = {{dir.path() + "/missing"}, {}, {"a", "b"}};
  for (auto const& args : arguments) {
    ProcessResult const result = ProcessRunner::run(KIV_MAKE_LEARNING_DATA_PATH, args, {}, std::chrono::seconds(60));
    EXPECT_TRUE(result.exited && result.exitStatus == 1) << result.describe();
  }
}

// ---- the generated files in play ----

class GeneratedDataTest : public LearningSettingsTest {};

TEST_F(GeneratedDataTest, InitLoadsTheGeneratedFiles) {
  // The argument is evaluated first, so the files are complete before initFrom starts.
  std::string const err = initFrom(generatedDir());
  EXPECT_EQ(err, "");
  RLInterface* rl = RLInterface::instance();
  struct {
    // A reference to the slot inside the RLInterface object, so the table shows what init has put
    // there.
    RLInterface::Slot const& slot;
    int count;
    char const* file;
  } const cases[] = {{rl->dribbleStdSlow, 166, "dribbleStdSlow.ma"},
                     {rl->dribbleStdFast, 419, "dribbleStdFast.ma"},
                     {rl->dribbleHeteroFast, 1427, "dribbleHeteroFast.ma"}};
  for (auto const& c : cases) {
    ASSERT_NE(c.slot.valueFunction, nullptr);
    ASSERT_EQ(c.slot.valueFunction->nActions, c.count);
    std::vector<std::string> const lines = splitLines(readFile(generatedDir() + "/" + c.file));
    for (int i = 0; i < c.count; ++i) {
      auto const* action = static_cast<MetaAction const*>(c.slot.valueFunction->actions[static_cast<std::size_t>(i)]);
      ASSERT_NE(action, nullptr);
      // The values were read as floats, yet they print as in the file, because stream output
      // rounds to six significant digits by default. The + 1 skips the header.
      EXPECT_EQ(lineOf(*action), lines[static_cast<std::size_t>(i) + 1]) << c.file << " " << i;
    }
  }
  // Untrained: every action ties, so the answer is one of the actions.
  EXPECT_NE(rl->getDribbleStdSlowMetaAction(0.3, 0.4, 0.2, 0.1, 5.0, 0.0), nullptr);
  EXPECT_NE(rl->getDribbleStdFastMetaAction(0.3, 0.4, 0.2, 0.1, 5.0, 0.0), nullptr);
  EXPECT_NE(rl->getDribbleHeteroFastMetaAction(0.3, 0.4, 0.2, 0.1, 5.0, 0.0, 1.0), nullptr);
}

TEST_F(GeneratedDataTest, OneMetaActionLineShortEndsTheProcess) {
  // The fast style forks at the statement and goes on from there, so the child already has the
  // folders prepared below. The other style would run the test again from its start.
  GTEST_FLAG_SET(death_test_style, "fast");
  TempDir dir;
  for (char const* name : FILE_NAMES) {
    // Links are enough, since all files but one are used unchanged.
    ASSERT_EQ(symlink((generatedDir() + "/" + name + ".vf").c_str(), (dir.path() + "/" + name + ".vf").c_str()), 0);
    ASSERT_EQ(symlink((generatedDir() + "/" + name + ".ma").c_str(), (dir.path() + "/" + name + ".ma").c_str()), 0);
  }
  std::vector<std::string> lines = splitLines(readFile(generatedDir() + "/dribbleStdSlow.ma"));
  // Leaves 165 actions against the 166 that the value function expects.
  lines.pop_back();
  std::string shorter;
  for (std::string const& line : lines) shorter += line + "\n";
  // The link has to go first. Writing through it would shorten the shared file in generatedDir and
  // spoil it for other tests.
  std::remove((dir.path() + "/dribbleStdSlow.ma").c_str());
  writeFile(dir.path() + "/dribbleStdSlow.ma", shorter);
  // The statement runs in a child process, so neither the changed environment nor the end of the
  // process reaches the other tests. The expected text is matched as a regular expression, and
  // literally is there because the message contains parentheses and dots.
  EXPECT_EXIT(
      {
        setenv("LEARNING_DIR", dir.path().c_str(), 1);
        RLInterface::instance()->init();
      },
      testing::ExitedWithCode(255),
      literally("EE: player(5) function(init) : number of actions in valueFunction " + dir.path() +
                "/dribbleStdSlow.vf(166) does not match to metaActionFile " + dir.path() +
                "/dribbleStdSlow.ma (165)\n"));
}

}  // namespace
