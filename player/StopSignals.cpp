/*
 * Keeps the first stop signal in one atomic integer, 0 meaning none, which the signal action
 * writes and ordinary code polls.
 */
#include "player/StopSignals.h"

#include <signal.h>

#include <cstring>

// Written by the signal action, so it must be free of locks.
static_assert(std::atomic<int>::is_always_lock_free, "the stop record must be lock-free");
std::atomic<int> StopSignals::first(0);

bool StopSignals::install() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = &StopSignals::record;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

bool StopSignals::arrived() { return first.load() != 0; }

std::string StopSignals::firstName() {
  switch (first.load()) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "";
  }
}

void StopSignals::record(int signal) {
  int none = 0;
  // The exchange succeeds only while the record is 0, so a SIGTERM after a SIGINT leaves SIGINT in
  // place.
  first.compare_exchange_strong(none, signal);
}
