#ifndef KIV_TESTS_LEARNING_LEARNINGTIMERRIG_H
#define KIV_TESTS_LEARNING_LEARNINGTIMERRIG_H

#include "player/Configuration.h"
#include "plugins/learning/DribbleLearningTimer.h"
#include "support/FakeServer.h"
#include "support/TempDir.h"
#include "support/player/DefaultServerSettings.h"
#include "support/player/MatchServer.h"
#include "support/player/TimerRig.h"

#include <memory>
#include <string>
#include <vector>

// A learning timer in this process: the timer rig of player 2 on the left
// side against a fake synchronous server that grants full state, with
// useFullState on and LEARNING_DIR an empty temporary folder (with the
// learner configuration file rl.conf). The learner senses one cycle when it
// is made: makeLearner sends it first. Every setting it changes is put back.
class LearningTimerRig {
public:
  LearningTimerRig();
  ~LearningTimerRig();

  // Writes the meta-action file `name` in the learning folder: the header and
  // one action per line.
  void writeActions(std::string const& name, std::vector<std::string> const& lines) const;
  // The learner, made with newMA and newVF as given after one cycle of `state`.
  template <class Learner>
  std::unique_ptr<Learner> makeLearner(bool newMA, bool newVF, FieldState const& state = ballAhead(0.5));

  // One cycle: sense_body, the full state and "(think)".
  void sendCycle(FieldState const& state);
  // Player 2 at the centre facing along +x, the ball that far ahead of it, both at rest.
  static FieldState ballAhead(double distance);
  // What the learner sent since it was made.
  std::vector<std::string> sentTexts();

  WorldModel& worldModel() { return *rig->worldModel; }
  std::string path(std::string const& name) const { return dir.path() + "/" + name; }

  DefaultServerSettings settings;
  FakeServer server;
  TempDir dir;
  std::unique_ptr<TimerRig> rig;
  CommandCounts counts;
  int time = 0;

private:
  std::size_t firstSent = 0;
  std::size_t counted = 0;
  bool hadLearningDir = false;
  std::string oldLearningDir;
  bool oldNewMA, oldNewVF, oldSynchMode, oldFullStateL, oldFullStateR;
  int oldTEpisodes;
};

template <class Learner>
std::unique_ptr<Learner> LearningTimerRig::makeLearner(bool newMA, bool newVF, FieldState const& state) {
  Configuration* conf = Configuration::instance();
  conf->newMA = newMA;
  conf->newVF = newVF;
  sendCycle(state);
  auto learner = std::make_unique<Learner>(path("rl.conf"), *rig->sensors, *rig->effectors, *rig->behavior,
                                           *rig->worldModel);
  server.drain();
  firstSent = server.received().size();
  return learner;
}

#endif
