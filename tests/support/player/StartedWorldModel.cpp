/*
 * Starts one static world model on first use, borrowing the shared Configuration for an identity
 * while init runs.
 */
#include "support/player/StartedWorldModel.h"

#include "player/Configuration.h"

#include <gtest/gtest.h>

#include <cstdlib>

WorldModel& startedWorldModel() {
  static WorldModel model;
  // An empty history marks a model not yet started; once it has entries, calls leave the
  // Configuration alone.
  if (model.history.empty()) {
    Configuration* const conf = Configuration::instance();
    PLAYER_ID const savedId = conf->myId;
    int const savedSide = conf->playingSide;
    int const savedNumber = conf->playerNumber;
    conf->myId = TEAMMATE_7;
    conf->playingSide = 0;
    conf->playerNumber = 7;
    bool const started = model.init();
    conf->myId = savedId;
    conf->playingSide = savedSide;
    conf->playerNumber = savedNumber;
    if (!started) {
      ADD_FAILURE() << "the world model did not start";
      std::abort();
    }
  }
  return model;
}
