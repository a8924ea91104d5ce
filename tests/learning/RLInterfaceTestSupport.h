#ifndef KIV_TESTS_LEARNING_RLINTERFACETESTSUPPORT_H
#define KIV_TESTS_LEARNING_RLINTERFACETESTSUPPORT_H

#include "plugins/learning/DribbleLearnerData.h"
#include "plugins/learning/MetaAction.h"
#include "plugins/learning/RLInterface.h"

#include "LearningTestSupport.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "support/TempDir.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/State.h"
#include "vantor/VarValuesDouble.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace learningtest {

// Regular expression that matches the text literally.
inline std::string literally(std::string const& text) {
  std::string result;
  for (char c : text) {
    if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos) result += '\\';
    result += c;
  }
  return result;
}

inline std::vector<double> valuesOf(State const* state) {
  std::vector<double> values;
  if (state == nullptr) return values;
  for (VarValues const* variable : state->variables) {
    values.push_back(static_cast<VarValuesDouble const*>(variable)->value);
  }
  return values;
}

inline double valueOf(RLInterface::Slot const& slot, int position) {
  int const id = slot.variableIds[position];
  return static_cast<VarValuesDouble const*>(slot.state->variables[static_cast<std::size_t>(id)])->value;
}

// A learner's value function over three given actions, of which `best` has the
// highest value everywhere, saved with its meta-action file as <dir>/<name>.vf/.ma.
inline void writeSmallSkill(std::string const& dir, DribbleLearnerData::Learner learner, std::string const& name,
                            std::vector<MetaAction const*> const& actions, int best) {
  std::unique_ptr<ActionTileCoding> vf(DribbleLearnerData::newValueFunction(learner, actions));
  vf->setActionValue(best, 1.0);
  testing::internal::CaptureStdout();
  MetaAction::writeMetaActionFile(dir + "/" + name + ".ma", vf.get());
  testing::internal::GetCapturedStdout();
  ASSERT_FALSE(vf->save(dir + "/" + name + ".vf"));
}

// The three skills with three actions each: the slow one prefers its action 2,
// the fast one its action 0, the heterogeneous one its action 1.
inline void writeSmallSkills(std::string const& dir) {
  writeSmallSkill(dir, DribbleLearnerData::STD_SLOW, "dribbleStdSlow",
                  {new MetaAction(MetaAction::DASH, 45.0, 0.0), new MetaAction(MetaAction::KICK_VELOCITY, 0.24, 0.0),
                   new MetaAction(MetaAction::KICK_VELOCITY, 0.24, 3.0)},
                  2);
  writeSmallSkill(dir, DribbleLearnerData::STD_FAST, "dribbleStdFast",
                  {new MetaAction(MetaAction::KICK_POSITION_ADVANCED, -0.3, 0.0),
                   new MetaAction(MetaAction::KICK_ALIGN_ADVANCED, 0.75, 0.0),
                   new MetaAction(MetaAction::KICK_VELOCITY, 0.7, 5.0)},
                  0);
  writeSmallSkill(dir, DribbleLearnerData::HETERO_FAST, "dribbleHeteroFast",
                  {new MetaAction(MetaAction::DASH_MAX, 0.12, 0.0),
                   new MetaAction(MetaAction::KICK_POSITION_ADVANCED_SCALE, 0.5, 0.25),
                   new MetaAction(MetaAction::KICK_ALIGN_SCALE, 0.8, 0.4)},
                  1);
}

// A temporary directory shared by the tests of one program. A forked child (a
// death test) leaves it to the parent when it exits.
class SharedTempDir {
public:
  SharedTempDir() : owner(getpid()), dir(new TempDir()) {}
  ~SharedTempDir() {
    if (getpid() == owner) delete dir;
  }
  std::string const& path() const { return dir->path(); }

private:
  pid_t owner;
  TempDir* dir;
};

// The three small skills, written once per test program.
inline std::string const& smallSkillsDir() {
  static SharedTempDir dir;
  static bool const written = (writeSmallSkills(dir.path()), true);
  (void)written;
  return dir.path();
}

// Keeps the learning settings, LEARNING_DIR and the error lines' player number of a test.
class LearningSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Configuration* conf = Configuration::instance();
    saved = {conf->learningDir,          conf->vffile_dribbleStdSlow,    conf->mafile_dribbleStdSlow,
             conf->vffile_dribbleStdFast, conf->mafile_dribbleStdFast,    conf->vffile_dribbleHeteroFast,
             conf->mafile_dribbleHeteroFast};
    char const* dir = std::getenv("LEARNING_DIR");
    hadLearningDir = dir != nullptr;
    if (hadLearningDir) savedLearningDir = dir;
    savedNumber = Log::instance()->playerNumber;
    Log::instance()->playerNumber = 5;
  }

  void TearDown() override {
    Configuration* conf = Configuration::instance();
    conf->learningDir = saved[0];
    conf->vffile_dribbleStdSlow = saved[1];
    conf->mafile_dribbleStdSlow = saved[2];
    conf->vffile_dribbleStdFast = saved[3];
    conf->mafile_dribbleStdFast = saved[4];
    conf->vffile_dribbleHeteroFast = saved[5];
    conf->mafile_dribbleHeteroFast = saved[6];
    if (hadLearningDir) {
      setenv("LEARNING_DIR", savedLearningDir.c_str(), 1);
    } else {
      unsetenv("LEARNING_DIR");
    }
    Log::instance()->playerNumber = savedNumber;
  }

  // init with LEARNING_DIR = dir; returns what it wrote to stderr.
  static std::string initFrom(std::string const& dir) {
    setenv("LEARNING_DIR", dir.c_str(), 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RLInterface::instance()->init();
    std::string const err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return err;
  }

  std::vector<std::string> saved;
  bool hadLearningDir = false;
  std::string savedLearningDir;
  int savedNumber = 0;
};

}  // namespace learningtest

#endif
