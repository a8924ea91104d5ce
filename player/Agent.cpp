#include "player/Agent.h"

#include "common/UniTime.h"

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
  // The server link, the handshake and the components are built here once they exist.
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
  // No Effectors are built yet, so no "(bye)" can be sent.
  return false;
}

// Order: communicator, effectors, sensors, behaviour, formation, timer, world model.
// No component is built yet, so every pointer is still null.
void Agent::deleteComponents() {
  communicator = nullptr;
  effectors = nullptr;
  sensors = nullptr;
  behavior = nullptr;
  formation = nullptr;
  timer = nullptr;
  worldModel = nullptr;
}
