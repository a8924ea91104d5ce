#ifndef KIV_VANTOR_VANTOR_H
#define KIV_VANTOR_VANTOR_H

#include <csignal>
#include <string>

class ValueFunction;

// Base of every learner: learning parameters, their configuration file, the
// episode loop and the control signals taken between steps.
class VANTOR {
 public:
  double alpha;
  double lambda;
  double gamma;
  double epsilon;
  int traces;
  double traceValue;
  int actionSelection;
  double temperature;
  bool run;
  bool inEpisode;
  bool stopAfterEpisode;
  bool stopNow;
  int episodeCount;
  int stepCount;
  double currentValue;
  std::string confFile;
  sigset_t oldSignalMask;
  sigset_t signalMask;
  sigset_t pendingSignals;

  explicit VANTOR(std::string const& confFile);
  virtual ~VANTOR();

  virtual void controlLoop();
  virtual void saveConf() const;
  virtual void loadConf();
  virtual void initEpisode() = 0;
  virtual void step() = 0;
  virtual void finishEpisode();
  virtual void setInitialState() = 0;
  virtual void takeAction() = 0;
  virtual bool observeState() = 0;
  virtual double calculateReward() = 0;
  virtual bool checkValueFunction() const = 0;
  virtual bool randomAction() const;
  virtual void installSignalHandler();
  // Takes the pending control signals it blocked, then unblocks them.
  virtual void removeSignalHandler();
  virtual void checkPendingSignals();
  virtual void sigUsr1();
  virtual void sigUsr2();
  virtual void sigTerm();
  virtual void sigInt();

 protected:
  // Marks the entries just visited according to `traces`.
  void markVisitedEntry(ValueFunction* valueFunction) const;
  // Episode start common to the learners: counters, traces, history, start state.
  void startEpisode(ValueFunction* valueFunction);
  // Decays and marks the traces, or remembers the current entry without traces.
  void decayTracesOrStoreState(ValueFunction* valueFunction) const;
  // Takes the action, observes the result and hands it to the value function.
  void actAndObserve(ValueFunction* valueFunction);

 private:
  void dispatchSignal(int signalNumber);
};

#endif
