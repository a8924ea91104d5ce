/*
 * Ties the stop signals to a timer's lifetime and passes actions on to the effectors. The
 * constructor installs one handler for SIGINT and SIGTERM and keeps the earlier actions, which the
 * destructor puts back. The handler does nothing but clear a static flag shared by all timers, so
 * a stop request outlives the timer that received it.
 */
#include "player/Timer.h"

#include "server/Action.h"
#include "server/Effectors.h"
#include "worldmodel/WorldModel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

// Written by the signal handler, so it must be free of locks.
static_assert(std::atomic<bool>::is_always_lock_free, "the loop flag must be lock-free");
std::atomic<bool> Timer::continueLoop(true);

namespace {

void failSigaction() {
  // Copied before any output, because writing to the stream may itself change errno.
  int const error = errno;
  std::cerr << "Error sigaction --> errno = " << error << " - " << std::strerror(error) << std::endl;
  std::exit(-1);
}

}  // namespace

Timer::Timer(Sensors& sensorsRef, Effectors& effectorsRef, ZelBehavior& behaviorRef, WorldModel& worldModelRef)
    : sensors(sensorsRef),
      effectors(effectorsRef),
      behavior(behaviorRef),
      worldModel(worldModelRef),
      oldSigIntAction(),
      oldSigTermAction(),
      sendUndefActions(true) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = &Timer::stopSignalHandler;
  sigemptyset(&action.sa_mask);
  // Without SA_RESTART a blocking system call may return with EINTR, so a waiting loop gets to see
  // the cleared flag.
  action.sa_flags = 0;
  if (sigaction(SIGINT, &action, &oldSigIntAction) != 0) failSigaction();
  if (sigaction(SIGTERM, &action, &oldSigTermAction) != 0) failSigaction();
}

Timer::~Timer() {
  if (sigaction(SIGTERM, &oldSigTermAction, nullptr) != 0) failSigaction();
  if (sigaction(SIGINT, &oldSigIntAction, nullptr) != 0) failSigaction();
}

int Timer::interrupt() { return 0; }

void Timer::sendAction(Action const& action) {
  if (!sendUndefActions && action.type == UNDEF_ACTION) return;
  // An action whose command was not sent must stay out of the world model.
  if (effectors.sendCommand(action)) worldModel.registerSentAction(action);
}

void Timer::stopSignalHandler(int) { continueLoop = false; }
