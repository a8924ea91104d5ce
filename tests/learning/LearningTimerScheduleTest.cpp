// Every 10,000 episodes of a learning timer: the report, the schedule of its
// learning parameters, the pruning of its action set and the save of its
// value function.
#include "LearningTestSupport.h"
#include "tests/learning/LearningTimerRig.h"

#include "plugins/learning/LearnDribblingHeteroFast.h"
#include "plugins/learning/LearnDribblingStdFast.h"
#include "plugins/learning/LearnDribblingStdSlow.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/Types.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using learningtest::splitLines;

namespace {

// A learner that records its pruning thresholds instead of pruning.
template <class Learner>
class PruningProbe : public Learner {
public:
  using Learner::Learner;
  // Called by the schedule through the base class: the threshold is noted while the action set and
  // its file stay untouched, so one learner can run through a whole schedule.
  void removeUnusedActions(int threshold) override { thresholds.push_back(threshold); }
  std::vector<int> thresholds;
};

// Action i of a learner is line i of this list: the dash at 0, then kicks told apart by their
// angle of 3 * i. actionLines(3) gives the dash and kicks at 3 and 6, so a file read back shows
// which actions are left and in what order.
std::vector<std::string> actionLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back(i == 0 ? "DASH \t45" : "KICK_VELOCITY \t0.3 \t" + std::to_string(3 * i));
  }
  return lines;
}

// Sorted because readdir promises no order and the result is compared as a whole list. A folder
// that cannot be opened gives the same empty list as an empty one.
std::vector<std::string> folderEntries(std::string const& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string const name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Copies the weights, one list per tiling group, so a snapshot taken before a save can be compared
// with a function loaded later. A value function that is not an ActionTileCoding gives an empty
// list.
std::vector<std::vector<double>> weightsOf(ActionValueFunction const* valueFunction) {
  std::vector<std::vector<double>> weights;
  auto const* tileCoding = dynamic_cast<ActionTileCoding const*>(valueFunction);
  if (tileCoding == nullptr) return weights;
  for (Tilings const* group : tileCoding->tilings) weights.push_back(group->weights);
  return weights;
}

// Tests keep their learner in a local variable, which is destroyed before the fixture and its rig.
// That order matters because a learner may still write into the rig's folder from its destructor.
class LearningScheduleTest : public ::testing::Test {
protected:
  template <class Learner>
  std::unique_ptr<Learner> learnerWith(std::string const& maName, std::vector<std::string> const& actions) {
    // The action file must be there first: with the flags false and true the learner reads its
    // actions from it and builds a fresh value function on them.
    rig.writeActions(maName, actions);
    testing::internal::CaptureStdout();
    std::unique_ptr<Learner> learner = rig.makeLearner<Learner>(false, true);
    testing::internal::GetCapturedStdout();
    return learner;
  }

  LearningTimerRig rig;
};

// ---------------------------------------------------------------- schedule

struct Setting {
  // Thousands of episodes, as in tEpisodes: 20 is reported as 20000 episodes.
  int t;
  double alpha;
  double epsilon;
  int selection;
  std::vector<int> thresholds;  // all so far
};

// Calls the schedule at t = from, from + 10, ..., to, starting with
// epsilon-greedy selection and rates of 0.7; the settings after each call.
template <class Learner>
std::vector<Setting> walk(PruningProbe<Learner>& learner, int from, int to) {
  // None of the expected stages sets a rate of 0.7, so a 0.7 in a result means that the schedule
  // left the rate alone.
  learner.alpha = 0.7;
  learner.epsilon = 0.7;
  learner.actionSelection = Types::EPSILON_GREEDY;
  std::vector<Setting> settings;
  // State carries over from call to call, as the selection toggles and the threshold rises, so a
  // result depends on the whole walk and not on t alone.
  for (int t = from; t <= to; t += 10) {
    learner.tEpisodes = t;
    learner.setLearningParams();
    // The threshold list is copied with its whole history; a table row therefore also checks the
    // calls between it and the row before.
    settings.push_back({t, learner.alpha, learner.epsilon, learner.actionSelection, learner.thresholds});
  }
  return settings;
}

Setting at(std::vector<Setting> const& settings, int t) {
  for (Setting const& setting : settings) {
    if (setting.t == t) return setting;
  }
  ADD_FAILURE() << "no call at " << t;
  return Setting{};
}

void expectSetting(std::vector<Setting> const& settings, Setting const& expected) {
  Setting const actual = at(settings, expected.t);
  EXPECT_EQ(actual.alpha, expected.alpha) << "t = " << expected.t;
  EXPECT_EQ(actual.epsilon, expected.epsilon) << "t = " << expected.t;
  EXPECT_EQ(actual.selection, expected.selection) << "t = " << expected.t;
  EXPECT_EQ(actual.thresholds, expected.thresholds) << "t = " << expected.t;
}

int const G = Types::GREEDY;
int const E = Types::EPSILON_GREEDY;

TEST_F(LearningScheduleTest, SlowLearnerStages) {
  auto learner = learnerWith<PruningProbe<LearnDribblingStdSlow>>("dribbleStdSlow.ma", actionLines(2));
  // The calls at 20 to 70 prune with 0, six times. From 80 they alternate: 80 goes greedy without
  // pruning, 90 returns to epsilon-greedy and prunes with 10. From 150 the threshold rises after
  // use, so the prunes at 150, 170, 190 and on to 270 take 10, 15, 20 up to 40, and 290 stays at
  // 40. The call at 300 prunes with 70 and selects greedily.
  std::vector<Setting> const s = walk(*learner, 0, 310);
  for (Setting const& expected : std::vector<Setting>{
           {0, 0.7, 0.7, E, {}},
           {10, 0.7, 0.7, E, {}},
           {20, 0.1, 0.1, E, {0}},
           {40, 0.1, 0.05, E, {0, 0, 0}},
           {60, 0.05, 0.05, E, {0, 0, 0, 0, 0}},
           {70, 0.05, 0.05, E, {0, 0, 0, 0, 0, 0}},
           {80, 0.01, 0.05, G, {0, 0, 0, 0, 0, 0}},
           {90, 0.01, 0.05, E, {0, 0, 0, 0, 0, 0, 10}},
           {130, 0.01, 0.05, E, {0, 0, 0, 0, 0, 0, 10, 10, 10}},
           {140, 0.005, 0.05, G, {0, 0, 0, 0, 0, 0, 10, 10, 10}},
           {150, 0.005, 0.05, E, {0, 0, 0, 0, 0, 0, 10, 10, 10, 10}},
           {290, 0.005, 0.05, E, {0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 15, 20, 25, 30, 35, 40, 40}},
           {300, 0.0005, 0.05, G, {0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 15, 20, 25, 30, 35, 40, 40, 70}},
       }) {
    expectSetting(s, expected);
  }
}

TEST_F(LearningScheduleTest, FastLearnerStages) {
  auto learner = learnerWith<PruningProbe<LearnDribblingStdFast>>("dribbleStdFast.ma", actionLines(2));
  // The same rhythm as the slow learner's, with thresholds from 100 in steps of 10. Seven raised
  // prunes fit between 170 and 290, so the walk gets to 170 before the call at 300 prunes with
  // 300.
  std::vector<Setting> const s = walk(*learner, 10, 510);
  for (Setting const& expected : std::vector<Setting>{
           {10, 0.7, 0.7, E, {}},
           {20, 0.1, 0.1, E, {0}},
           {80, 0.01, 0.05, G, {0, 0, 0, 0, 0, 0}},
           {90, 0.01, 0.05, E, {0, 0, 0, 0, 0, 0, 100}},
           {150, 0.005, 0.05, E, {0, 0, 0, 0, 0, 0, 100, 100, 100, 100}},
           {170, 0.005, 0.05, E, {0, 0, 0, 0, 0, 0, 100, 100, 100, 100, 110}},
           {300, 0.001, 0.05, G, {0, 0, 0, 0, 0, 0, 100, 100, 100, 100, 110, 120, 130, 140, 150, 160, 170, 300}},
       }) {
    expectSetting(s, expected);
  }
  Setting const last = at(s, 500);
  EXPECT_EQ(last.alpha, 0.0005);
  EXPECT_EQ(last.selection, G);
  EXPECT_EQ(last.thresholds.back(), 500);
  // Up to 490 the last threshold is still 300, so the 500 belongs to the call at t = 500.
  EXPECT_EQ(at(s, 490).thresholds.back(), 300);
}

TEST_F(LearningScheduleTest, HeterogeneousLearnerStages) {
  auto learner = learnerWith<PruningProbe<LearnDribblingHeteroFast>>("dribbleHeteroFast.ma", actionLines(2));
  // The stages begin later here: the first prune comes at 30 instead of 20, the first greedy call
  // at 90 instead of 80. Toggling then prunes at 100, 120 and 140, and the threshold rises by 1
  // after the prune at 120.
  std::vector<Setting> const s = walk(*learner, 0, 510);
  for (Setting const& expected : std::vector<Setting>{
           {20, 0.7, 0.7, E, {}},
           {30, 0.1, 0.1, E, {0}},
           {50, 0.1, 0.05, E, {0, 0, 0}},
           {70, 0.05, 0.05, E, {0, 0, 0, 0, 0}},
           {90, 0.01, 0.05, G, {0, 0, 0, 0, 0, 0}},
           {100, 0.01, 0.05, E, {0, 0, 0, 0, 0, 0, 10}},
           {110, 0.01, 0.05, G, {0, 0, 0, 0, 0, 0, 10}},
           {120, 0.005, 0.05, E, {0, 0, 0, 0, 0, 0, 10, 10}},
           {130, 0.005, 0.05, G, {0, 0, 0, 0, 0, 0, 10, 10}},
           {140, 0.005, 0.05, E, {0, 0, 0, 0, 0, 0, 10, 10, 11}},
       }) {
    expectSetting(s, expected);
  }
  EXPECT_EQ(at(s, 300).alpha, 0.001);
  // Raised by 1 a prune, the threshold would be 19 at t = 300 (11 at 140, 12 at 160 and so on), so
  // 40 shows that this call uses a value of its own.
  EXPECT_EQ(at(s, 300).thresholds.back(), 40);
  EXPECT_EQ(at(s, 510).alpha, 0.0005);
  EXPECT_EQ(at(s, 510).thresholds.back(), 50);
}

// In the toggling stage every second call prunes; the threshold follows
// pruneThreshold up to the stage's cap.
TEST_F(LearningScheduleTest, PruningThresholdsRiseToTheCapOfTheLateToggleStage) {
  auto slow = learnerWith<PruningProbe<LearnDribblingStdSlow>>("dribbleStdSlow.ma", actionLines(2));
  // Holding t fixed keeps the learner in one stage until the cap is reached. Starting greedy makes
  // the first call a pruning one, and each pair of calls then gives one threshold: 9 prunes take
  // 18 calls.
  auto thresholdsAt = [](auto& learner, int t, int prunes) {
    learner.tEpisodes = t;
    learner.actionSelection = Types::GREEDY;
    for (int call = 0; call < 2 * prunes; ++call) learner.setLearningParams();
    return learner.thresholds;
  };
  // Seven values lead from 10 to 40 in steps of 5; the two further prunes must repeat 40.
  EXPECT_EQ(thresholdsAt(*slow, 140, 9), (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 40, 40}));
  slow.reset();
  auto fast = learnerWith<PruningProbe<LearnDribblingStdFast>>("dribbleStdFast.ma", actionLines(2));
  // Eleven values from 100 to 200, then two repeats. The walk of the fast learner left this stage
  // at 170, below the cap.
  EXPECT_EQ(thresholdsAt(*fast, 290, 13),
            (std::vector<int>{100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 200, 200}));
  fast.reset();
  auto hetero = learnerWith<PruningProbe<LearnDribblingHeteroFast>>("dribbleHeteroFast.ma", actionLines(2));
  std::vector<int> expected;
  for (int threshold = 10; threshold <= 30; ++threshold) expected.push_back(threshold);
  expected.push_back(30);
  EXPECT_EQ(thresholdsAt(*hetero, 120, 22), expected);
}

TEST_F(LearningScheduleTest, ScheduleOffTheTenThousandsNeverPrunesOrToggles) {
  auto learner = learnerWith<PruningProbe<LearnDribblingStdSlow>>("dribbleStdSlow.ma", actionLines(2));
  // t runs 25, 35 and on to 295. The rates follow the range that t falls in and are set here too,
  // whereas pruning and toggling need t to be a multiple of 10.
  std::vector<Setting> const s = walk(*learner, 25, 295);
  for (Setting const& setting : s) {
    EXPECT_TRUE(setting.thresholds.empty()) << setting.t;
    EXPECT_EQ(setting.selection, E) << setting.t;
  }
  EXPECT_EQ(at(s, 25).alpha, 0.1);
  EXPECT_EQ(at(s, 45).epsilon, 0.05);
  EXPECT_EQ(at(s, 145).alpha, 0.005);
}

// ---------------------------------------------------------------- pruning

TEST_F(LearningScheduleTest, PruningRemovesRarelySuccessfulActionsFromTheLastDown) {
  std::vector<std::string> const lines = actionLines(7);
  struct Case {
    bool hetero;
    char const* maName;
    std::string out;
  };
  std::string const a2 = lines[2], a5 = lines[5];
  Case const cases[] = {
      {false, "dribbleStdSlow.ma",
       "Removing Actions (threshold: 0)\n    - remove " + a5 + "\n    - remove " + a2 +
           "\nRemoved 2 actions  /  5 actions left.\n"},
      {true, "dribbleHeteroFast.ma",
       "before remove actions: 7\nremove Action: " + a5 + "\nremove Action: " + a2 + "\nafter remove actions: 5\n"},
  };
  for (Case const& c : cases) {
    std::unique_ptr<DribbleLearningTimer> learner;
    if (c.hetero) {
      learner = learnerWith<LearnDribblingHeteroFast>(c.maName, lines);
    } else {
      learner = learnerWith<LearnDribblingStdSlow>(c.maName, lines);
    }
    // Action 0 never taken stays; 2 never taken and 5 always failing go.
    learner->actionUses = {0, 3, 0, 1, 4, 2, 1};
    // Uses minus failures gives 0, 1, 0, 1, 1, 0, 1 successes. With threshold 0 the actions
    // without a success go, except action 0. Working from the last index down keeps the lower
    // indices valid while actions are taken out.
    learner->actionFailures = {0, 2, 0, 0, 3, 2, 0};
    testing::internal::CaptureStdout();
    learner->removeUnusedActions(0);
    std::string const out = testing::internal::GetCapturedStdout();
    std::string const maPath = rig.path(c.maName);
    EXPECT_EQ(out, c.out + ". write ActionList to file: " + maPath + "\n. wrote 5 metaActions\n");
    EXPECT_EQ(learner->actionCount, 5u);
    EXPECT_EQ(learner->valueFunction->nActions, 5);
    std::vector<std::string> const file = splitLines(rig.dir.read(c.maName));
    EXPECT_EQ(file, (std::vector<std::string>{"# metaActionFile generated by agent", lines[0], lines[1], lines[3],
                                              lines[4], lines[6]}));
    testing::internal::CaptureStdout();
    learner.reset();
    testing::internal::GetCapturedStdout();
  }
}

TEST_F(LearningScheduleTest, HeterogeneousLearnerRewritesItsActionsWhenDeleted) {
  auto learner = learnerWith<LearnDribblingHeteroFast>("dribbleHeteroFast.ma", actionLines(3));
  // The pointer has to be fetched before the action is unregistered, because slot 1 no longer
  // leads to it afterwards; the test then deletes the action itself.
  AbstractAction const* removed = learner->valueFunction->actions[1];
  learner->valueFunction->unregisterAction(1);
  delete removed;
  testing::internal::CaptureStdout();
  learner.reset();
  std::string const out = testing::internal::GetCapturedStdout();
  // Two actions are written although the learner itself was not told of the removal, so the
  // destructor goes by what the value function holds at that moment.
  EXPECT_NE(out.find(". wrote 2 metaActions\n"), std::string::npos) << out;
  std::vector<std::string> const lines = actionLines(3);
  EXPECT_EQ(splitLines(rig.dir.read("dribbleHeteroFast.ma")),
            (std::vector<std::string>{"# metaActionFile generated by agent", lines[0], lines[2]}));
}

// ---------------------------------------------------------------- report

TEST_F(LearningScheduleTest, ReportOfTheSlowLearnerWordForWord) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", actionLines(3));
  // The averages divide by these 4 episodes: 10 steps give 2.5 and a distance sum of 9.0 gives
  // 2.25. Row averages divide by the number of rows: 4 / 2 = 2 for dashes and 3 / 0 = inf for
  // kicks.
  learner->episodeCount = 4;
  learner->tEpisodes = 20;
  learner->actionSelection = Types::EPSILON_GREEDY;
  learner->alpha = 0.1;
  learner->epsilon = 0.05;
  learner->dashCount = 5;
  learner->dashRowSum = 4;
  learner->dashRows = 2;
  learner->kickCount = 3;
  learner->kickRowSum = 3;
  learner->kickRows = 0;
  learner->emptyCount = 1;
  learner->collisionCount = 2;
  learner->totalSteps = 10;
  learner->minDistance = 1.5;
  learner->distanceSum = 9.0;
  learner->maxDistance = 3.5;
  learner->maxDashRow = 3;
  learner->maxKickRow = 1;
  // The rankings print uses with the failures in brackets. Uses of 2, 0 and 5 put action 1 first
  // among the least used and action 2 first among the most used, so neither list follows the index
  // order.
  learner->actionUses = {2, 0, 5};
  learner->actionFailures = {1, 0, 2};
  learner->simOutDash = 1;
  learner->simOutKick = 2;
  learner->episodeLengthHistogram[35] = 3;
  learner->episodeLengthHistogram[1] = 1;
  // Index 9 is the tenth bin, after which the report puts a bar instead of a dash; 15 is the last
  // bin shown for this learner.
  learner->distanceHistogram[9] = 2;
  learner->distanceHistogram[15] = 1;
  learner->distanceHistogram[16] = 7;  // counted, not shown

  testing::internal::CaptureStdout();
  learner->printStatistics();
  std::string const out = testing::internal::GetCapturedStdout();
  std::string const a0 = "DASH \t45", a1 = "KICK_VELOCITY \t0.3 \t3", a2 = "KICK_VELOCITY \t0.3 \t6";
  std::string lengths;
  for (int i = 0; i <= 35; ++i) lengths += std::string(i == 1 ? "1" : i == 35 ? "3" : "0") + " - ";
  std::string const expected =
      "\n*** LEARNING STATISTICS ***\n"
      " Episodes = 20000\n"
      " ActionSelection: EPSILON_GREEDY  Alpha: 0.1  Epsilon: 0.05\n"
      " Actions: 3\n"
      "   Dashes = 5 (rowSum = 4)   Kicks = 3 (rowSum = 3)\n"
      "   Empties = 1   Collisions = 2\n"
      "   -->  AVG Steps = 2.5 / 35   -->  Dist (min/avg/max)  = 1.5 / 2.25 / 3.5\n"
      "   -->  AVG Row (dash/kick) = 2 / inf   -->  MAX Row (dash/kick) = 3 / 1\n"
      "   -->  Weights (min/avg/|avg|/max) = 0 / 0 / 0 / 0\n"
      "   Am wenigsten genutzt (0 = 1): \n"
      "    1 - 0  (0) \t- Action: = " + a1 + "\n"
      "    2 - 2  (1) \t- Action: = " + a0 + "\n"
      "    3 - 5  (2) \t- Action: = " + a2 + "\n"
      "   Am haeufigsten genutzt: \n"
      "    1 - 5  (2) \t- Action: = " + a2 + "\n"
      "    2 - 2  (1) \t- Action: = " + a0 + "\n"
      "    3 - 0  (0) \t- Action: = " + a1 + "\n"
      "\nSim Out dash = 1  kick = 2\n"
      "  Distribution of real EpisodeLength\n   " + lengths + "\n\n"
      "  Distribution of reached distances\n   0 - 0 - 0 - 0 - 0 - 0 - 0 - 0 - 0 - 2 | 0 - 0 - 0 - 0 - 0 - 1 - \n";
  EXPECT_EQ(out, expected);

  // No runs at all: "nan", never "-nan".
  learner->dashRowSum = learner->dashRows = 0;
  // 0.0 / 0.0 can come out with its sign bit set and would then print as "-nan". The text searched
  // for has "= " right before nan, so a signed one does not match.
  testing::internal::CaptureStdout();
  learner->printStatistics();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("AVG Row (dash/kick) = nan / inf"), std::string::npos);
}

// How many actions each ranking lists: at most 20 least used and 20 (slow)
// or 15 (fast) most used.
TEST_F(LearningScheduleTest, RankingListsAreLimited) {
  struct Case {
    int learner;  // 0 slow, 1 fast, 2 hetero
    int actions;
    std::size_t least, most;
  } const cases[] = {{0, 12, 12, 12}, {0, 166, 20, 20}, {1, 30, 20, 15}, {1, 12, 12, 12}, {2, 30, 20, 15}};
  for (Case const& c : cases) {
    std::unique_ptr<DribbleLearningTimer> learner;
    if (c.learner == 0) learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", actionLines(c.actions));
    if (c.learner == 1) learner = learnerWith<LearnDribblingStdFast>("dribbleStdFast.ma", actionLines(c.actions));
    if (c.learner == 2) {
      learner = learnerWith<LearnDribblingHeteroFast>("dribbleHeteroFast.ma", actionLines(c.actions));
    }
    learner->episodeCount = 10000;
    testing::internal::CaptureStdout();
    learner->printStatistics();
    std::string const out = testing::internal::GetCapturedStdout();
    // The least used actions stand before this heading and the most used after it, so cutting the
    // report here lets one line counter serve both.
    std::size_t const most = out.find("   Am haeufigsten genutzt: \n");
    ASSERT_NE(most, std::string::npos);
    auto countLines = [](std::string const& part) {
      std::size_t count = 0;
      for (std::size_t at = part.find(" \t- Action: = "); at != std::string::npos;
           at = part.find(" \t- Action: = ", at + 1)) {
        ++count;
      }
      return count;
    };
    EXPECT_EQ(countLines(out.substr(0, most)), c.least) << c.learner << " " << c.actions;
    EXPECT_EQ(countLines(out.substr(most)), c.most) << c.learner << " " << c.actions;
    bool const forecasts = c.learner != 2;
    EXPECT_EQ(out.find("Sim Out dash = ") != std::string::npos, forecasts);
    std::string const distances = out.substr(out.find("  Distribution of reached distances\n   "));
    std::size_t const shown = c.learner == 0 ? 16 : c.learner == 1 ? 32 : 41;
    // The distribution ends the report and has one separator, dash or bar, behind each bin, so
    // counting separators counts bins: 10 + 6 = 16 for the slow learner.
    EXPECT_EQ(std::count(distances.begin(), distances.end(), '|') + std::count(distances.begin(), distances.end(), '-'),
              static_cast<long>(shown))
        << distances;
    testing::internal::CaptureStdout();
    learner.reset();
    testing::internal::GetCapturedStdout();
  }
}

// ---------------------------------------------------------------- every 10,000 episodes

TEST_F(LearningScheduleTest, TenThousandthEpisodeReportsSchedulesResetsAndSaves) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", actionLines(3));
  auto* tileCoding = dynamic_cast<ActionTileCoding*>(learner->valueFunction);
  ASSERT_NE(tileCoding, nullptr);
  // setActionValue works on the state set last, so the variables are computed from the situation
  // first and setState follows. A positive and a negative value leave weights of both signs, which
  // gives the comparison with the saved file something to tell apart.
  learner->computeVariables(rig.worldModel().situation());
  tileCoding->setState();
  tileCoding->setActionValue(1, 12.5);
  tileCoding->setActionValue(2, -3.0);
  EXPECT_GT(tileCoding->getMaxWeight(), 0.0);
  EXPECT_LT(tileCoding->getMinWeight(), 0.0);
  // Taken before the episode ends. The loaded weights must equal these exactly, so saving may not
  // round them.
  std::vector<std::vector<double>> const weights = weightsOf(tileCoding);

  // Puts the learner straight at the count where finishEpisode does its periodic work; the
  // counters below start above zero so that their reset can be seen.
  learner->episodeCount = 10000;
  learner->stepCount = 7;
  learner->dashCount = 4;
  learner->actionUses = {5, 1, 1};
  learner->actionFailures = {0, 1, 1};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  learner->finishEpisode();
  std::string const out = testing::internal::GetCapturedStdout();
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "episodes = 10000\nsaving ... okay\n");
  // rfind with position 0 tests that the output starts with this text. The report takes its
  // episode number from tEpisodes, so tEpisodes goes up before the report is printed.
  EXPECT_EQ(out.rfind("\n*** LEARNING STATISTICS ***\n Episodes = 10000\n", 0), 0u) << out;
  EXPECT_EQ(learner->tEpisodes, 10);
  EXPECT_EQ(learner->episodeCount, 0);
  EXPECT_EQ(learner->dashCount, 0);
  EXPECT_EQ(learner->totalSteps, 0);
  EXPECT_EQ(learner->episodeLengthHistogram[7], 0);
  EXPECT_EQ(learner->actionUses, std::vector<int>(3, 0));
  EXPECT_EQ(learner->minDistance, UNDEF_DOUBLE);

  // The exact list also shows that no temporary file stays behind.
  EXPECT_EQ(folderEntries(rig.dir.path()),
            (std::vector<std::string>{"dribbleStdSlow.ma", "dribbleStdSlow.vf", "rl.conf"}));
  ActionTileCoding const loaded(rig.path("dribbleStdSlow.vf"));
  EXPECT_FALSE(loaded.loadFailed);
  EXPECT_EQ(loaded.nActions, 3);
  EXPECT_EQ(weightsOf(&loaded), weights);
}

// A save that fails leaves the last good value function as it was.
TEST_F(LearningScheduleTest, FailedSaveKeepsThePreviousValueFunction) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", actionLines(3));
  learner->episodeCount = 10000;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  learner->finishEpisode();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "episodes = 10000\nsaving ... okay\n");
  std::string const previous = rig.dir.read("dribbleStdSlow.vf");
  ASSERT_FALSE(previous.empty());

  // The temporary file's name is taken by a folder that is not empty.
  std::string const blocker = "dribbleStdSlow.vf.tmp." + std::to_string(getpid());
  // Writing the file inside creates the folder. It must not be empty, as an empty one could simply
  // be removed to make room.
  rig.dir.write(blocker + "/keep", "x");
  auto* tileCoding = dynamic_cast<ActionTileCoding*>(learner->valueFunction);
  learner->computeVariables(rig.worldModel().situation());
  tileCoding->setState();
  // Changes the weights, so that a file written after all would differ from the previous one.
  tileCoding->setActionValue(0, 99.0);
  // The first finishEpisode set the count back to 0, so it is raised again to start a second save.
  learner->episodeCount = 10000;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  learner->finishEpisode();
  testing::internal::GetCapturedStdout();
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "episodes = 10000\nsaving ... failed\n");
  EXPECT_EQ(rig.dir.read("dribbleStdSlow.vf"), previous);
  EXPECT_TRUE(rig.dir.exists(blocker + "/keep"));
}

}  // namespace
