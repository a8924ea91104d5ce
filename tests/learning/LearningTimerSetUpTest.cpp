// Making the three learning timers: registration, the server check of their
// creators, the generated or loaded action set and value function.
#include "LearningTestSupport.h"
#include "tests/learning/LearningTimerRig.h"

#include "plugins/learning/DribbleLearnerData.h"
#include "plugins/learning/LearnDribblingHeteroFast.h"
#include "plugins/learning/LearnDribblingStdFast.h"
#include "plugins/learning/LearnDribblingStdSlow.h"
#include "timer/TimerFactory.h"
#include "vantor/ActionTileCoding.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

using learningtest::splitLines;

namespace {

// Left in the order readdir gives, since the tests here use just the number of entries or whether
// there are any. A folder that cannot be opened counts as empty.
std::vector<std::string> folderEntries(std::string const& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string const name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// One count per tiling group, in the order the value function holds them. Another kind of value
// function gives an empty list, which matches none of the expected ones.
std::vector<int> tilingsPerGroup(DribbleLearningTimer const& learner) {
  std::vector<int> counts;
  auto const* tileCoding = dynamic_cast<ActionTileCoding const*>(learner.valueFunction);
  if (tileCoding == nullptr) return counts;
  for (Tilings const* group : tileCoding->tilings) counts.push_back(group->nTilings);
  return counts;
}

TEST(LearningTimerRegistrationTest, TheFactoryKnowsTheThreeLearnersOnlyOnce) {
  for (char const* name : {"LearnDribblingStdSlow", "LearnDribblingStdFast", "LearnDribblingHeteroFast"}) {
    // Taken already: by the plug-in's own registration before main.
    EXPECT_FALSE(TimerFactory::instance()->registerTimer(name, createLearnDribblingStdSlow)) << name;
  }
}

// Without synchronous mode or the own side's full state the creators build
// nothing: no learner, no configuration file, one error line.
TEST(LearningTimerRegistrationTest, CreatorsRefuseAServerWithoutSynchronousModeOrFullState) {
  // Each case switches off one thing the own side needs. Side 0 depends on fullstate_l and side 1
  // on fullstate_r; in the last case the other side's full state is on and does not help.
  struct Case {
    char const* name;
    int side;
    bool synchMode, fullStateL, fullStateR;
    char const* line;
  } const cases[] = {
      {"LearnDribblingStdSlow", 0, false, true, true,
       "EE: player(2) function(LearnDribblingStdSlow) : learning needs a server with synch_mode and fullstate_l on\n"},
      {"LearnDribblingStdFast", 0, true, false, true,
       "EE: player(2) function(LearnDribblingStdFast) : learning needs a server with synch_mode and fullstate_l on\n"},
      {"LearnDribblingHeteroFast", 1, true, true, false,
       "EE: player(2) function(LearnDribblingHeteroFast) : learning needs a server with synch_mode and fullstate_r "
       "on\n"},
  };
  for (Case const& c : cases) {
    LearningTimerRig rig;
    Configuration* conf = Configuration::instance();
    // Configuration is a singleton shared by the cases, so each case sets all four values and
    // inherits none of them from the one before.
    conf->playingSide = c.side;
    conf->synch_mode = c.synchMode;
    conf->fullstate_l = c.fullStateL;
    conf->fullstate_r = c.fullStateR;
    testing::internal::CaptureStderr();
    Timer* timer = TimerFactory::instance()->createTimer(c.name, *rig.rig->sensors, *rig.rig->effectors,
                                                         *rig.rig->behavior, *rig.rig->worldModel,
                                                         rig.path("rl-dribble.conf"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(timer, nullptr) << c.name;
    // Null when the test passes, and deleting null does nothing; a learner built against
    // expectation is freed before its rig goes.
    delete timer;
    EXPECT_TRUE(folderEntries(rig.dir.path()).empty()) << c.name;
  }
}

// newMA and newVF: the generated set goes to the meta-action file and the
// value function is built on what is read back; nothing is saved yet.
TEST(LearningTimerSetUpTest, NewActionSetAndNewValueFunction) {
  struct Case {
    DribbleLearnerData::Learner learner;
    std::string maName;
    std::size_t actions;
    // One entry per tiling group: ten for the standard learners, nine for the heterogeneous one.
    std::vector<int> tilings;
  } const cases[] = {
      {DribbleLearnerData::STD_SLOW, "dribbleStdSlow.ma", 166, {3, 3, 3, 3, 4, 3, 3, 3, 3, 4}},
      {DribbleLearnerData::STD_FAST, "dribbleStdFast.ma", 419, {3, 3, 3, 3, 4, 3, 3, 3, 4, 4}},
      {DribbleLearnerData::HETERO_FAST, "dribbleHeteroFast.ma", 1427, {3, 3, 3, 4, 4, 3, 3, 4, 3}},
  };
  for (Case const& c : cases) {
    LearningTimerRig rig;
    std::string const maPath = rig.path(c.maName);
    testing::internal::CaptureStdout();
    std::unique_ptr<DribbleLearningTimer> learner;
    if (c.learner == DribbleLearnerData::STD_SLOW) learner = rig.makeLearner<LearnDribblingStdSlow>(true, true);
    if (c.learner == DribbleLearnerData::STD_FAST) learner = rig.makeLearner<LearnDribblingStdFast>(true, true);
    if (c.learner == DribbleLearnerData::HETERO_FAST) {
      learner = rig.makeLearner<LearnDribblingHeteroFast>(true, true);
    }
    std::string const out = testing::internal::GetCapturedStdout();
    std::string const count = std::to_string(c.actions);
    // Searched for as one piece, the text also fixes the order: the set is written, then read
    // back, and the number of actions is reported after that.
    EXPECT_NE(out.find(". write ActionList to file: " + maPath + "\n. wrote " + count +
                       " metaActions\n. load MetaActionList from file: " + maPath + "\n. loaded " + count +
                       " metaActions\nnumber of actions = " + count + "\n"),
              std::string::npos)
        << out;

    std::vector<std::string> const lines = splitLines(rig.dir.read(c.maName));
    // The header line adds one. The test stops on a mismatch because the loop below reads lines[i
    // + 1] without a range check of its own.
    ASSERT_EQ(lines.size(), c.actions + 1);
    // A second call has to produce the same actions in the same order as the learner's own. These
    // objects belong to the test, which deletes them one by one after comparing their text with
    // the file.
    std::vector<MetaAction const*> const generated = DribbleLearnerData::newActionSet(c.learner);
    for (std::size_t i = 0; i < generated.size(); ++i) {
      std::ostringstream line;
      line << *generated[i];
      EXPECT_EQ(lines[i + 1], line.str()) << i;
      delete generated[i];
    }
    EXPECT_EQ(learner->actionCount, c.actions);
    EXPECT_EQ(learner->valueFunction->nActions, static_cast<int>(c.actions));
    EXPECT_EQ(learner->actionUses.size(), c.actions);
    EXPECT_EQ(tilingsPerGroup(*learner), c.tilings);
    for (int id : learner->variableIds) EXPECT_GE(id, 0);
    // The learner configuration file is written with the defaults; no value function yet.
    EXPECT_TRUE(rig.dir.exists("rl.conf"));
    // The configuration file and the action file; a saved value function would make three.
    EXPECT_EQ(folderEntries(rig.dir.path()).size(), 2u);
    learner.reset();
  }
}

// Without newVF the value function comes from its file, and its actions from
// the meta-action file by slot; the statistics and the schedule start afresh.
TEST(LearningTimerSetUpTest, LoadedValueFunctionTakesTheActionsByIndex) {
  LearningTimerRig rig;
  std::vector<std::string> const lines = {"DASH \t45", "KICK_VELOCITY \t0.3 \t0", "KICK_VELOCITY \t0.3 \t357"};
  rig.writeActions("dribbleStdSlow.ma", lines);
  std::vector<MetaAction const*> const actions = MetaAction::readMetaActionFile(rig.path("dribbleStdSlow.ma"));
  // The function to be loaded is built on the same three actions that stand in the file, so that
  // its weights and the actions match slot by slot.
  ActionTileCoding* saved = DribbleLearnerData::newValueFunction(DribbleLearnerData::STD_SLOW, actions);
  // save returns true on failure, hence ASSERT_FALSE. The learner below needs this file to load
  // its value function.
  ASSERT_FALSE(saved->save(rig.path("dribbleStdSlow.vf")));
  delete saved;

  // Set before the learner is made, because it takes its starting point from the configuration;
  // 140 stands for 140,000 episodes.
  Configuration::instance()->tEpisodes = 140;
  testing::internal::CaptureStdout();
  std::unique_ptr<LearnDribblingStdSlow> learner = rig.makeLearner<LearnDribblingStdSlow>(false, false);
  std::string const out = testing::internal::GetCapturedStdout();
  // ACTIONS is printed before the action file is read: the count comes with the value function,
  // and the actions themselves follow.
  EXPECT_NE(out.find("ACTIONS = 3\n. load MetaActionList from file: " + rig.path("dribbleStdSlow.ma") +
                     "\n. loaded 3 metaActions\n"),
            std::string::npos)
      << out;
  EXPECT_TRUE(learner->valueFunction->storeEpisode);
  ASSERT_EQ(learner->actionCount, 3u);
  // Slot i must hold line i, since learned weights are tied to slot numbers; in another order an
  // action would get the values of a different one.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto const* action = dynamic_cast<MetaAction const*>(learner->valueFunction->actions[i]);
    ASSERT_NE(action, nullptr);
    std::ostringstream text;
    text << *action;
    EXPECT_EQ(text.str(), lines[i]);
  }
  EXPECT_EQ(learner->tEpisodes, 140);
  EXPECT_EQ(learner->pruneThreshold, 10);
  EXPECT_EQ(learner->maxDistance, -UNDEF_DOUBLE);
  EXPECT_EQ(learner->minDistance, UNDEF_DOUBLE);
  EXPECT_EQ(learner->actionUses, std::vector<int>(3, 0));
}

TEST(LearningTimerSetUpTest, StartValuesOfTheFastLearners) {
  LearningTimerRig rig;
  rig.writeActions("dribbleStdFast.ma", {"KICK_VELOCITY \t0.7 \t0"});
  testing::internal::CaptureStdout();
  std::unique_ptr<LearnDribblingStdFast> fast = rig.makeLearner<LearnDribblingStdFast>(false, true);
  testing::internal::GetCapturedStdout();
  // 100 here against 10 for the slow learner: the first threshold that each uses in the toggling
  // stage of its schedule.
  EXPECT_EQ(fast->pruneThreshold, 100);
  EXPECT_EQ(fast->kickRowFactor, -8.0);
  EXPECT_EQ(fast->dashRowFactor, 3.7);
  EXPECT_EQ(fast->collisionReward, -100.0);
  EXPECT_EQ(fast->maxSteps, 35);
  EXPECT_EQ(fast->maFile, rig.path("dribbleStdFast.ma"));
  EXPECT_EQ(fast->vfFile, rig.path("dribbleStdFast.vf"));
}

}  // namespace
