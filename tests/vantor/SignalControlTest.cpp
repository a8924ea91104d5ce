/*
 * Checks how a learner reacts to SIGUSR1, SIGUSR2, SIGTERM and SIGINT. The learner blocks them
 * while it exists, so a signal sent during an action stays pending until it is taken with
 * sigwait() after the step. Each test runs its learner in a child process, because masks, pending
 * signals and a fatal default action would otherwise affect the test program, and compares the
 * text the child returns.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "RecordingActionValueFunction.h"
#include "ScriptedLearner.h"
#include "TempDir.h"
#include "vantor/Watkins.h"

// sigwait as the library sees it: the real one, unless a test asks it to fail.
namespace {
// Non-zero makes the sigwait() below return this error number without taking a signal.
int failingSigwaitResult = 0;
}

// Defined in the test program, this symbol is found before the C library's own, so other callers
// land here. RTLD_NEXT looks up the next definition, since calling sigwait by name would recurse.
extern "C" int sigwait(const sigset_t* set, int* sig) {
  if (failingSigwaitResult != 0) {
    return failingSigwaitResult;
  }
  typedef int (*SigwaitFunction)(const sigset_t*, int*);
  static SigwaitFunction real = reinterpret_cast<SigwaitFunction>(dlsym(RTLD_NEXT, "sigwait"));
  return real(set, sig);
}

namespace {

// A Watkins learner with a recording value function that counts its signal reactions.
class SignalLearner : public ScriptedLearner<Watkins> {
 public:
  int usr1 = 0;
  int usr2 = 0;

  explicit SignalLearner(std::string const& confFile) : ScriptedLearner<Watkins>(confFile, nullptr) {
    // The single action gets its value by hand, because registering an action does not fill the
    // recording function's values.
    auto* values = new RecordingActionValueFunction(new State(), nullptr);
    values->registerAction(nullptr);
    values->values = {0.0};
    valueFunction = values;
  }
  void sigUsr1() override {
    ++usr1;
    // The count comes on top of the real reaction, which must still run for the file to be reread.
    Watkins::sigUsr1();
  }
  void sigUsr2() override {
    ++usr2;
    Watkins::sigUsr2();
  }
};

// Guards the child against hanging: SIGALRM ends it abnormally.
void limitChildTime() { alarm(20); }

std::string blockedControlSignals() {
  sigset_t mask;
  // With a null set the first argument is ignored and the call only reads the mask.
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  std::string text;
  const int signals[] = {SIGUSR1, SIGUSR2, SIGTERM, SIGINT};
  const char* const names[] = {"USR1", "USR2", "TERM", "INT"};
  for (int i = 0; i < 4; ++i) {
    if (sigismember(&mask, signals[i]) == 1) text += std::string(names[i]) + " ";
  }
  return text;
}

bool sameMask(sigset_t const& a, sigset_t const& b) {
  // Compares signal by signal, because a sigset_t may hold bits that stand for no signal.
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&a, s) != sigismember(&b, s)) return false;
  }
  return true;
}

TEST(LearnerSignals, UserSignalOneRereadsTheFileAfterTheStep) {
  TempDir dir;
  std::string const report = runInChild([&dir] {
    limitChildTime();
    SignalLearner learner(dir.path("rl.conf"));
    learner.episodeLength = 6;
    std::ostringstream seen;
    learner.onAction = [&](VANTOR& l) {
      seen << l.alpha << ' ';
      if (l.stepCount == 3) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the signal goes out. The blocked signal waits until step 3 is over, and step 4 is
        // the first to see 0.7.
        std::ofstream(dir.path("rl.conf")) << "ALPHA 0.7\n";
        kill(getpid(), SIGUSR1);
      }
    };
    learner.controlLoop();
    seen << "usr1=" << learner.usr1;
    return seen.str();
  });
  EXPECT_EQ("0.1 0.1 0.1 0.7 0.7 0.7 usr1=1", report);
}

TEST(LearnerSignals, UserSignalTwoChangesNothing) {
  TempDir dir;
  std::string const report = runInChild([&dir] {
    limitChildTime();
    std::ostringstream out;
    {
      SignalLearner learner(dir.path("rl.conf"));
      learner.episodeLength = 4;
      learner.episodesToRun = 2;
      learner.onAction = [](VANTOR& l) {
        // stepCount starts again in each episode, so two episodes send the signal twice and usr2
        // ends at 2.
        if (l.stepCount == 2) kill(getpid(), SIGUSR2);
      };
      learner.controlLoop();
      out << learner.episodeCount << ' ' << learner.stepCount << ' ' << learner.usr2 << ' ' << learner.alpha;
    }
    sigset_t pending;
    sigpending(&pending);
    out << (sigismember(&pending, SIGUSR2) == 1 ? " pending" : " taken");
    return out.str();
  });
  EXPECT_EQ("2 4 2 0.1 taken", report);
}

struct StopCase {
  const char* name;
  int signalNumber;
  std::string expected;  // episodes, steps of the last episode, finished episodes
};

// SIGTERM in step 2 still lets all 5 steps run; SIGINT stops after step 2, yet finishEpisode() is
// called in both cases.
const StopCase STOP_CASES[] = {
    {"TerminateAfterTheEpisode", SIGTERM, "1 5 1"},
    {"InterruptAfterTheStep", SIGINT, "1 2 1"},
};

class StopSignals : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignals, EndTheLoop) {
  TempDir dir;
  int const signalNumber = GetParam().signalNumber;
  std::string const report = runInChild([&dir, signalNumber] {
    limitChildTime();
    SignalLearner learner(dir.path("rl.conf"));
    learner.episodeLength = 5;
    // With 0 the script never ends the loop, which leaves that to the signal.
    learner.episodesToRun = 0;
    learner.onAction = [signalNumber](VANTOR& l) {
      if (l.stepCount == 2) kill(getpid(), signalNumber);
    };
    learner.controlLoop();
    std::ostringstream out;
    out << learner.episodeCount << ' ' << learner.stepCount << ' ' << learner.finished;
    return out.str();
  });
  EXPECT_EQ(GetParam().expected, report);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignals, ::testing::ValuesIn(STOP_CASES),
                         [](::testing::TestParamInfo<StopCase> const& info) { return std::string(info.param.name); });

TEST(LearnerSignals, MaskIsRestoredAndEarlierBlocksStay) {
  TempDir dir;
  std::string const report = runInChild([&dir] {
    limitChildTime();
    sigset_t usr2;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    // Blocked before the learner exists, so its destructor must leave this block in place and
    // release only what the learner added.
    sigprocmask(SIG_BLOCK, &usr2, nullptr);
    sigset_t before;
    sigprocmask(SIG_BLOCK, nullptr, &before);
    std::string out;
    {
      SignalLearner learner(dir.path("rl.conf"));
      out += "during: " + blockedControlSignals();
    }
    sigset_t after;
    sigprocmask(SIG_BLOCK, nullptr, &after);
    out += "| after: " + blockedControlSignals();
    out += sameMask(before, after) ? "| same" : "| changed";
    return out;
  });
  EXPECT_EQ("during: USR1 USR2 TERM INT | after: USR2 | same", report);
}

TEST(LearnerSignals, SecondLearnerLeavesTheFirstOnesBlocks) {
  TempDir dir;
  std::string const report = runInChild([&dir] {
    limitChildTime();
    std::string out;
    // Created with new so that it can be deleted between the two mask readings. The second learner
    // finds the four signals already blocked and must leave them so.
    auto* first = new SignalLearner(dir.path("a.conf"));
    {
      SignalLearner second(dir.path("b.conf"));
    }
    out += "after second: " + blockedControlSignals();
    delete first;
    out += "| after first: " + blockedControlSignals();
    return out;
  });
  EXPECT_EQ("after second: USR1 USR2 TERM INT | after first: ", report);
}

// A control signal that came after the last step is pending when the learner
// is destroyed: it is taken there instead of ending the program by its default
// action once unblocked.
TEST(LearnerSignals, ASignalAfterTheLastStepDoesNotEndTheProgramAtDestruction) {
  const int signals[] = {SIGINT, SIGTERM, SIGUSR1, SIGUSR2};
  for (int const signalNumber : signals) {
    SCOPED_TRACE(strsignal(signalNumber));
    TempDir dir;
    std::string const report = runInChild([&dir, signalNumber] {
      limitChildTime();
      std::ostringstream out;
      {
        SignalLearner learner(dir.path("rl.conf"));
        learner.episodeLength = 2;
        learner.controlLoop();
        // Being blocked, the signal only becomes pending, and no step follows to take it. Were it
        // still pending when the destructor unblocks it, its default action would end the child
        // before it could report.
        raise(signalNumber);
        sigset_t pending;
        sigpending(&pending);
        out << (sigismember(&pending, signalNumber) == 1 ? "pending" : "not pending");
      }
      sigset_t pending;
      sigpending(&pending);
      out << (sigismember(&pending, signalNumber) == 1 ? ", pending" : ", taken");
      out << ", blocked: " << blockedControlSignals();
      return out.str();
    });
    EXPECT_EQ("pending, taken, blocked: ", report);
  }
}

TEST(LearnerSignals, EachPendingSignalIsTakenOncePerCallAndOthersStayPending) {
  TempDir dir;
  std::string const report = runInChild([&dir] {
    limitChildTime();
    sigset_t hup;
    sigemptyset(&hup);
    sigaddset(&hup, SIGHUP);
    // Without this block SIGHUP would end the child. It is not one of the learner's signals, so it
    // must stay pending.
    sigprocmask(SIG_BLOCK, &hup, nullptr);
    SignalLearner learner(dir.path("rl.conf"));
    kill(getpid(), SIGUSR1);
    // A standard signal that is already pending is not queued again, so two SIGUSR1 give one
    // reaction.
    kill(getpid(), SIGUSR1);
    kill(getpid(), SIGUSR2);
    kill(getpid(), SIGHUP);
    learner.checkPendingSignals();
    std::ostringstream out;
    out << learner.usr1 << ' ' << learner.usr2;
    learner.checkPendingSignals();
    out << ' ' << learner.usr1 << ' ' << learner.usr2;
    sigset_t pending;
    sigpending(&pending);
    out << (sigismember(&pending, SIGHUP) == 1 ? " hup pending" : " hup taken");
    return out.str();
  });
  EXPECT_EQ("1 1 1 1 hup pending", report);
}

TEST(LearnerSignals, FailingSigwaitEndsTheCallAndLeavesTheSignalPending) {
  TempDir dir;
  std::string const report = runInChild([&dir] {
    limitChildTime();
    SignalLearner learner(dir.path("rl.conf"));
    kill(getpid(), SIGUSR2);
    failingSigwaitResult = EINVAL;
    // The failure must end the call: SIGUSR2 is still pending, so retrying would loop until the
    // alarm.
    learner.checkPendingSignals();
    std::ostringstream out;
    sigset_t pending;
    sigpending(&pending);
    out << learner.usr2 << (sigismember(&pending, SIGUSR2) == 1 ? " pending" : " gone");
    // Brings the real sigwait() back, so the next call takes the waiting signal and the count
    // becomes 1.
    failingSigwaitResult = 0;
    learner.checkPendingSignals();
    out << ' ' << learner.usr2;
    return out.str();
  });
  EXPECT_EQ("0 pending 1", report);
}

}  // namespace
