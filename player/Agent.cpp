#include "player/Agent.h"

#include "common/UniTime.h"
#include "player/Configuration.h"
#include "server/Action.h"
#include "server/Effectors.h"
#include "server/ServerCommunicator.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

Agent::Agent()
    : communicator(nullptr),
      effectors(nullptr),
      sensors(nullptr),
      behavior(nullptr),
      formation(nullptr),
      timer(nullptr),
      worldModel(nullptr),
      startUpStopped(false) {
  timespec now{};
  clock_gettime(UniTime::KIV_CLOCK, &now);
  std::srand(static_cast<unsigned int>(now.tv_nsec));

  // An error thrown here skips the destructor: release what exists, then pass it on.
  try {
    Configuration* config = Configuration::instance();
    communicator = new ServerCommunicator(config->serverName, config->port);
    communicator->setSocketNonBlock(true);
    effectors = new Effectors(*communicator);
    enterField();
    effectors->sendCommand(Action(CLANG, 0, config->clangMinVersion, config->clangMaxVersion));
    // The wait for the server's parameters and the other components follow here.
  } catch (...) {
    deleteComponents();
    throw;
  }
}

void Agent::enterField() {
  Configuration* config = Configuration::instance();
  Effectors::initReplyStruct const reply = effectors->initPlayer(
      config->connectTimeout, config->teamName, config->protocolVersion, config->isGoalie);
  config->playingSide = reply.side;
  config->myId = reply.id;
  config->startPlayMode = reply.playMode;
  config->playerNumber = static_cast<int>(reply.id) - 11;

  // Only the own team's complete messages are heard.
  effectors->sendCommand(Action(EAR, 0, false, OPPONENT_TEAM, false));
  effectors->sendCommand(Action(EAR, 0, false, OPPONENT_TEAM, true));
  effectors->sendCommand(Action(EAR, 0, false, OWN_TEAM, false));
  effectors->sendCommand(Action(EAR, 0, true, OWN_TEAM, true));
}

Agent::~Agent() {
  std::cout << ">> destructing agent:" << std::endl;
  std::cout << "    leaving field --> ";
  std::cout << (leaveField() ? "okay" : "failed") << std::endl;
  std::cout << "    deleting objects" << std::endl;
  deleteComponents();
  std::cout << "    memory freed" << std::endl;
  std::cout << "<< agent desctucted" << std::endl;
}

void Agent::run() {
  // Without a timer there is no cycle to run.
  if (timer == nullptr) return;
}

bool Agent::leaveField() {
  if (effectors == nullptr) return false;
  return effectors->leaveField();
}

// Order: communicator, effectors, sensors, behaviour, formation, timer, world model.
// The Effectors only hold a reference to the communicator and never touch it when deleted.
void Agent::deleteComponents() {
  delete communicator;
  communicator = nullptr;
  delete effectors;
  effectors = nullptr;
  sensors = nullptr;
  behavior = nullptr;
  formation = nullptr;
  timer = nullptr;
  worldModel = nullptr;
}
