/*
 * Runs a learner episode by episode and keeps its parameters in a text file of key and value
 * lines. The constructor blocks the control signals and then loads the file; the loop polls for
 * those signals after each step, so they take effect between steps, and stopAfterEpisode and
 * stopNow carry the stop requests to the loop. The helpers at the end are building blocks for
 * derived learners: startEpisode comes first, and within a step decayTracesOrStoreState has to
 * precede actAndObserve, which moves the value function on to the next state.
 */
#include "vantor/VANTOR.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "vantor/Types.h"
#include "vantor/ValueFunction.h"

namespace {

// Longest value text taken from a configuration line.
const std::size_t MAX_LINE_TEXT = 511;

const int CONTROL_SIGNALS[] = {SIGUSR1, SIGUSR2, SIGTERM, SIGINT};

// Takes what is pending of `signals` without waiting. Each can be pending only
// once, so a few rounds take them all; one that comes later is not waited for.
void takePendingSignals(sigset_t const& signals) {
  timespec const noWait{0, 0};
  // With four signals this makes 16 rounds, and an interrupted wait uses one up too, so a sender
  // that keeps signalling cannot hold the caller here.
  int const rounds = 4 * static_cast<int>(sizeof CONTROL_SIGNALS / sizeof CONTROL_SIGNALS[0]);
  for (int round = 0; round < rounds; ++round) {
    if (sigtimedwait(&signals, nullptr, &noWait) < 0 && errno != EINTR) return;
  }
}

// Reads the rest of the line and its newline; keeps at most `limit` characters.
std::string readLineLimited(std::istream& in, std::size_t limit) {
  std::string text;
  std::istream::int_type c;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    if (c == '\n') {
      break;
    }
    // Characters past the limit are still consumed, so the next read starts on a new line; a limit
    // of 0 skips the line.
    if (text.size() < limit) {
      text.push_back(static_cast<char>(c));
    }
  }
  return text;
}

bool isIgnoredLineStart(std::istream::int_type c) {
  return c == '#' || c == ' ' || c == '\t';
}

double* numericMember(VANTOR& learner, std::string const& key) {
  if (key == "ALPHA") return &learner.alpha;
  if (key == "LAMBDA") return &learner.lambda;
  if (key == "GAMMA") return &learner.gamma;
  if (key == "EPSILON") return &learner.epsilon;
  if (key == "TEMPERATURE") return &learner.temperature;
  if (key == "TRACE_VALUE") return &learner.traceValue;
  return nullptr;
}

// An unknown word leaves the setting as it was.
void setActionSelection(VANTOR& learner, std::string const& word) {
  if (word == "GREEDY") {
    learner.actionSelection = Types::GREEDY;
  } else if (word == "EPSILON_GREEDY") {
    learner.actionSelection = Types::EPSILON_GREEDY;
  } else if (word == "SOFTMAX") {
    learner.actionSelection = Types::SOFTMAX;
  }
}

void setTraces(VANTOR& learner, std::string const& word) {
  if (word == "REPLACING") {
    learner.traces = Types::REPLACING;
  } else if (word == "ACCUMULATING") {
    learner.traces = Types::ACCUMULATING;
  } else if (word == "NONE") {
    learner.traces = Types::NONE;
  }
}

void applySetting(VANTOR& learner, std::string const& key, std::string const& value) {
  if (double* member = numericMember(learner, key)) {
    *member = std::strtod(value.c_str(), nullptr);
  } else if (key == "ACTION_SELECTION") {
    setActionSelection(learner, value);
  } else if (key == "TRACES") {
    setTraces(learner, value);
  }
}

char const* actionSelectionWord(int actionSelection) {
  if (actionSelection == Types::GREEDY) return "GREEDY";
  if (actionSelection == Types::EPSILON_GREEDY) return "EPSILON_GREEDY";
  return "SOFTMAX";
}

char const* tracesWord(int traces) {
  if (traces == Types::REPLACING) return "REPLACING";
  if (traces == Types::ACCUMULATING) return "ACCUMULATING";
  return "NONE";
}

}  // namespace

// The defaults stand before loadConf runs, so a key absent from the file keeps its value from
// here.
VANTOR::VANTOR(std::string const& confFile)
    : alpha(0.1),
      lambda(0.5),
      gamma(0.9),
      epsilon(0.1),
      traces(Types::REPLACING),
      traceValue(1.0),
      actionSelection(Types::GREEDY),
      temperature(0.5),
      run(true),
      inEpisode(true),
      stopAfterEpisode(false),
      stopNow(false),
      episodeCount(0),
      stepCount(0),
      currentValue(0.0),
      confFile(confFile) {
  sigemptyset(&oldSignalMask);
  sigemptyset(&signalMask);
  sigemptyset(&pendingSignals);
  srand(1);
  // Virtual calls in a constructor reach the versions of this class, not the overrides of a
  // derived learner.
  installSignalHandler();
  loadConf();
}

VANTOR::~VANTOR() { removeSignalHandler(); }

void VANTOR::controlLoop() {
  if (!checkValueFunction()) {
    return;
  }
  while (run) {
    if (stopAfterEpisode || stopNow) {
      return;
    }
    initEpisode();
    inEpisode = true;
    // inEpisode is tested after the step, so an episode gets a step before it can end. Signals are
    // polled before that test so that a stop request from the last step counts before the next
    // episode starts.
    while (!stopNow) {
      step();
      checkPendingSignals();
      if (!inEpisode) {
        break;
      }
    }
    // Also reached when stopNow cuts an episode short.
    finishEpisode();
  }
}

void VANTOR::saveConf() const {
  std::ofstream out(confFile.c_str(), std::ios::out | std::ios::trunc);
  if (!out) {
    return;
  }
  out << "ALPHA " << alpha << '\n'
      << "LAMBDA " << lambda << '\n'
      << "GAMMA " << gamma << '\n'
      << "ACTION_SELECTION " << actionSelectionWord(actionSelection) << '\n'
      << "EPSILON " << epsilon << '\n'
      << "TEMPERATURE " << temperature << '\n'
      << "TRACES " << tracesWord(traces) << '\n'
      << "TRACE_VALUE " << traceValue << '\n';
}

void VANTOR::loadConf() {
  std::ifstream in(confFile.c_str());
  if (!in) {
    // When the file cannot be opened for reading, the current values are written out as a new one,
    // if possible.
    saveConf();
    return;
  }
  while (in.good() && in.peek() != std::istream::traits_type::eof()) {
    if (isIgnoredLineStart(in.peek())) {
      readLineLimited(in, 0);
      continue;
    }
    std::string key;
    in >> key;
    in.get();
    std::string const value = readLineLimited(in, MAX_LINE_TEXT);
    applySetting(*this, key, value);
  }
}

void VANTOR::finishEpisode() {}

// Where RAND_MAX is 2147483647 the draw lies in [0, 1), so an epsilon of 0 never explores and an
// epsilon of 1 does so on every call.
bool VANTOR::randomAction() const { return epsilon > rand() * (1.0 / 2147483648.0); }

// No handler is set: blocked signals stay pending until checkPendingSignals collects them, and the
// previous mask is kept for removeSignalHandler.
void VANTOR::installSignalHandler() {
  sigemptyset(&oldSignalMask);
  sigemptyset(&signalMask);
  for (int signalNumber : CONTROL_SIGNALS) {
    sigaddset(&signalMask, signalNumber);
  }
  sigprocmask(SIG_BLOCK, &signalMask, &oldSignalMask);
  sigemptyset(&pendingSignals);
}

void VANTOR::removeSignalHandler() {
  for (int signalNumber : CONTROL_SIGNALS) {
    // A signal that was blocked before installSignalHandler ran leaves the set, so it is neither
    // consumed nor unblocked here.
    if (sigismember(&oldSignalMask, signalNumber) == 1) {
      sigdelset(&signalMask, signalNumber);
    }
  }
  // One that came after the last step would be delivered on unblocking, with
  // whatever action the program has then (by default ending it).
  takePendingSignals(signalMask);
  sigprocmask(SIG_UNBLOCK, &signalMask, nullptr);
}

void VANTOR::checkPendingSignals() {
  sigset_t pending;
  sigemptyset(&pendingSignals);
  if (sigpending(&pending) != 0) {
    return;
  }
  for (int signalNumber : CONTROL_SIGNALS) {
    if (sigismember(&pending, signalNumber) == 1) {
      sigaddset(&pendingSignals, signalNumber);
    }
  }
  for (int signalNumber : CONTROL_SIGNALS) {
    // sigwait may return any member of the set, so this repeats until the signal of this turn is
    // gone. With SIGUSR1 and SIGTERM pending, the first turn may handle SIGTERM before SIGUSR1,
    // and the SIGTERM turn then finds nothing to do.
    while (sigismember(&pendingSignals, signalNumber) == 1) {
      int taken = 0;
      int const result = sigwait(&pendingSignals, &taken);
      if (result == EINTR) {
        continue;
      }
      if (result != 0 || sigismember(&pendingSignals, taken) != 1) {
        return;  // what is still pending is taken by the next call
      }
      dispatchSignal(taken);
      // Without this removal the next sigwait would block for a signal that is no longer pending.
      sigdelset(&pendingSignals, taken);
    }
  }
}

void VANTOR::dispatchSignal(int signalNumber) {
  switch (signalNumber) {
    case SIGINT:
      sigInt();
      break;
    case SIGUSR1:
      sigUsr1();
      break;
    case SIGUSR2:
      sigUsr2();
      break;
    case SIGTERM:
      sigTerm();
      break;
    default:
      break;
  }
}

void VANTOR::sigUsr1() { loadConf(); }

void VANTOR::sigUsr2() {}

void VANTOR::sigTerm() { stopAfterEpisode = true; }

void VANTOR::sigInt() { stopNow = true; }

void VANTOR::markVisitedEntry(ValueFunction* valueFunction) const {
  if (traces == Types::REPLACING) {
    valueFunction->replacingTraces(traceValue);
  } else if (traces == Types::ACCUMULATING) {
    valueFunction->accumulatingTraces(traceValue);
  }
}

void VANTOR::startEpisode(ValueFunction* valueFunction) {
  ++episodeCount;
  stepCount = 0;
  if (traces != Types::NONE) {
    valueFunction->initEligibilityTraces();
  }
  if (valueFunction->storeEpisode) {
    valueFunction->initEpisodeStateHistory();
  }
  setInitialState();
  // Comes after setInitialState, so that the value function is set from the start state.
  valueFunction->setState();
}

void VANTOR::decayTracesOrStoreState(ValueFunction* valueFunction) const {
  if (traces != Types::NONE) {
    // Decay goes first so that the entry marked now is not decayed in the same step.
    valueFunction->updateEligibilityTraces(gamma, lambda);
    markVisitedEntry(valueFunction);
  } else {
    valueFunction->storeState();
  }
}

void VANTOR::actAndObserve(ValueFunction* valueFunction) {
  takeAction();
  inEpisode = observeState();
  valueFunction->setState();
}
