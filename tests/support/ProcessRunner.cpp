/*
 * Runs a child process in its own process group, collects its stdout and stderr through pipes and
 * kills it at a deadline. start() forks and learns through a third pipe whether exec worked; waits
 * with a time limit then go through pumpUntil(), which alternates between checking for the child's
 * end and draining the pipes. reap() is the one place that records how the child ended, and ended_
 * then bars further signals and waits on its pid. The destructor kills a child that is still
 * running.
 */
#include "support/ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace {

// What the child reports through the exec pipe when it cannot start.
struct StartFailure {
  int stage;  // 0 chdir, 1 exec
  int error;
};

std::string capped(std::string const& text, std::size_t limit = 8000) {
  if (text.size() <= limit) return text;
  return "[... " + std::to_string(text.size() - limit) + " bytes left out ...]" + text.substr(text.size() - limit);
}

std::string environmentName(std::string const& entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> buildEnvironment(ProcessOptions const& options) {
  std::vector<std::string> entries;
  auto replacedOrRemoved = [&](std::string const& name) {
    for (auto const& removed : options.unsetEnvironment) {
      if (removed == name) return true;
    }
    for (auto const& set : options.setEnvironment) {
      if (set.first == name) return true;
    }
    return false;
  };
  if (options.inheritEnvironment) {
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      if (!replacedOrRemoved(environmentName(*entry))) entries.emplace_back(*entry);
    }
  }
  for (auto const& set : options.setEnvironment) {
    // A name that is both set and unset stays out.
    bool removed = std::find(options.unsetEnvironment.begin(), options.unsetEnvironment.end(), set.first) !=
                   options.unsetEnvironment.end();
    if (!removed) entries.push_back(set.first + "=" + set.second);
  }
  return entries;
}

// The pointers refer into `texts`, which must outlive them unchanged; the closing null is what
// execve takes as the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void closeIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Only async-signal-safe calls from here to exec: the test program may have threads.
[[noreturn]] void becomeChild(char const* program, char* const* argv, char* const* envp, char const* workDir,
                              int devNull, int outWrite, int errWrite, int failWrite) {
  // A group of its own lets killAndReap() also reach processes that the child starts.
  setpgid(0, 0);
  dup2(devNull, STDIN_FILENO);
  dup2(outWrite, STDOUT_FILENO);
  dup2(errWrite, STDERR_FILENO);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  // Ignored signals and the signal mask would otherwise be inherited through exec. Calls that
  // fail, as for SIGKILL, change nothing.
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  StartFailure failure{0, 0};
  if (workDir != nullptr && chdir(workDir) != 0) {
    failure = {0, errno};
  } else {
    // execve returns only on failure and does no PATH search; a relative program path is resolved
    // after the chdir.
    execve(program, argv, envp);
    failure = {1, errno};
  }
  ssize_t ignored = write(failWrite, &failure, sizeof failure);
  (void)ignored;
  // Unlike exit(), _exit neither runs the test program's exit handlers nor flushes its copied
  // stdio buffers.
  _exit(127);
}

}  // namespace

std::string ProcessResult::describe() const {
  std::string text;
  if (!started) {
    text = "not started: " + startError;
  } else if (exited) {
    text = "exit status " + std::to_string(exitStatus);
  } else if (signaled) {
    text = std::string(timedOut ? "timed out, " : "") + "killed by signal " + std::to_string(signal) + " (" +
           strsignal(signal) + ")";
  } else {
    text = "still running";
  }
  return text + "\n--- stdout ---\n" + capped(out) + "\n--- stderr ---\n" + capped(err) + "\n---";
}

ProcessRunner::ProcessRunner(std::string program, std::vector<std::string> arguments, ProcessOptions options) {
  start(program, arguments, options);
}

ProcessRunner::~ProcessRunner() {
  if (pid_ > 0 && !ended_) killAndReap();
  closePipes();
  closeIfOpen(pidFd_);
}

ProcessResult ProcessRunner::run(std::string program, std::vector<std::string> arguments, ProcessOptions options,
                                 Millis timeout) {
  ProcessRunner runner(std::move(program), std::move(arguments), std::move(options));
  return runner.wait(timeout);
}

void ProcessRunner::start(std::string const& program, std::vector<std::string> const& arguments,
                          ProcessOptions const& options) {
  // The texts and pointer arrays are built before the fork, because allocating memory in the child
  // is not async-signal-safe. The program itself becomes argv[0].
  std::vector<std::string> argumentTexts{program};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environmentTexts = buildEnvironment(options);
  std::vector<char*> argv = pointersTo(argumentTexts);
  std::vector<char*> envp = pointersTo(environmentTexts);
  char const* workDir = options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();

  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  int failPipe[2] = {-1, -1};
  int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (devNull < 0 || pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0 ||
      pipe2(failPipe, O_CLOEXEC) != 0) {
    result_.startError = std::string("cannot make pipes: ") + std::strerror(errno);
    for (int fd : {devNull, outPipe[0], outPipe[1], errPipe[0], errPipe[1], failPipe[0], failPipe[1]}) {
      if (fd >= 0) close(fd);
    }
    ended_ = true;
    return;
  }

  pid_t pid = fork();
  if (pid == 0) {
    becomeChild(program.c_str(), argv.data(), envp.data(), workDir, devNull, outPipe[1], errPipe[1], failPipe[1]);
  }
  int forkError = errno;
  // If the parent kept these write ends, its reads would never see the end of a stream.
  for (int fd : {devNull, outPipe[1], errPipe[1], failPipe[1]}) close(fd);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  if (pid < 0) {
    result_.startError = std::string("fork failed: ") + std::strerror(forkError);
    close(failPipe[0]);
    closePipes();
    ended_ = true;
    return;
  }
  pid_ = pid;
  setpgid(pid_, pid_);  // also here, so that a kill of the group right after start reaches it

  // The exec pipe closes on a successful exec; a failed one writes why.
  StartFailure failure{};
  ssize_t n;
  do {
    // Blocks until the child has started the program or given up: 0 bytes mean that exec closed
    // the pipe, a full StartFailure that a step failed.
    n = read(failPipe[0], &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  close(failPipe[0]);
  if (n == static_cast<ssize_t>(sizeof failure)) {
    result_.startError = std::string(failure.stage == 0 ? "chdir " + options.workingDirectory : "exec " + program) +
                         ": " + std::strerror(failure.error);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reap(status);
    // reap() has just recorded the 127 of _exit as an exit status; with started false, describe()
    // reports startError instead.
    result_.started = false;
    readPipes(0);
    closePipes();
    return;
  }
  result_.started = true;
  // -1 on old kernels: then waits look at the child in short slices.
  pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  // readPipes() reads until EAGAIN, so a blocking descriptor would hang it while the child is
  // silent.
  fcntl(outFd_, F_SETFL, fcntl(outFd_, F_GETFL) | O_NONBLOCK);
  fcntl(errFd_, F_SETFL, fcntl(errFd_, F_GETFL) | O_NONBLOCK);
}

void ProcessRunner::reap(int status) {
  ended_ = true;
  // The pidfd of an ended child stays readable and would make later polls return at once.
  closeIfOpen(pidFd_);
  if (WIFEXITED(status)) {
    result_.exited = true;
    result_.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result_.signaled = true;
    result_.signal = WTERMSIG(status);
  }
}

bool ProcessRunner::running() {
  if (ended_ || pid_ <= 0) return false;
  int status = 0;
  pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) reap(status);
  return !ended_;
}

bool ProcessRunner::sendSignal(int signal) {
  // Once reaped, the pid may belong to another process, so running() is asked first. The signal
  // goes to the child alone, not to its group.
  if (!running()) return false;
  return kill(pid_, signal) == 0;
}

void ProcessRunner::closePipes() {
  closeIfOpen(outFd_);
  closeIfOpen(errFd_);
}

bool ProcessRunner::readPipes(int timeoutMs) {
  pollfd fds[3];
  nfds_t used = 0;
  if (outFd_ >= 0) fds[used++] = pollfd{outFd_, POLLIN, 0};
  if (errFd_ >= 0) fds[used++] = pollfd{errFd_, POLLIN, 0};
  if (pidFd_ >= 0) fds[used++] = pollfd{pidFd_, POLLIN, 0};
  if (poll(fds, used, timeoutMs) <= 0) return false;  // with nothing to watch: a wait of one slice
  bool any = false;
  char buffer[65536];
  // Both streams are tried whichever descriptor woke the poll. Pointers to the members let
  // closeIfOpen() store -1, which ends the inner loop and drops the stream from later polls.
  for (int* fd : {&outFd_, &errFd_}) {
    std::string& sink = fd == &outFd_ ? result_.out : result_.err;
    while (*fd >= 0) {
      ssize_t n = read(*fd, buffer, sizeof buffer);
      if (n > 0) {
        sink.append(buffer, static_cast<std::size_t>(n));
        any = true;
      } else if (n == 0) {
        closeIfOpen(*fd);  // end of stream
      } else if (errno != EINTR) {
        break;  // EAGAIN: drained for now
      }
    }
  }
  return any;
}

// Drains the pipes until the child ends, `done` holds or `until` passes; a child whose output
// nobody reads would block on a full pipe. The end is checked before the last read, so output
// written just before exiting is not lost.
template <typename Done>
void ProcessRunner::pumpUntil(Clock::time_point until, Done done) {
  for (;;) {
    running();
    if (ended_) {
      // All the child wrote is in the pipes now; what holds them open after it is not waited for.
      readPipes(0);
      return;
    }
    if (done()) return;
    auto left = std::chrono::duration_cast<Millis>(until - Clock::now()).count();
    if (left <= 0) return;
    // The cast drops fractions: 3.7 ms left becomes 3, and adding 1 lets the poll last past the
    // deadline instead of waking just short of it.
    int slice = static_cast<int>(left) + 1;
    if (pidFd_ < 0) slice = std::min(slice, 20);  // no pidfd: look at the child now and then
    readPipes(slice);
  }
}

bool ProcessRunner::waitForOutput(std::string const& text, Millis timeout, Stream stream) {
  std::string const& sink = stream == Stream::Out ? result_.out : result_.err;
  pumpUntil(Clock::now() + timeout, [&] { return sink.find(text) != std::string::npos; });
  // Searched once more, since the loop may have ended with the child's last output. Text that came
  // before the call counts as well.
  return sink.find(text) != std::string::npos;
}

ProcessResult const& ProcessRunner::wait(Millis timeout) {
  if (pid_ <= 0) return result_;
  pumpUntil(Clock::now() + timeout, [] { return false; });
  if (!ended_) {
    result_.timedOut = true;
    killAndReap();
  }
  closePipes();
  return result_;
}

void ProcessRunner::killAndReap() {
  kill(-pid_, SIGKILL);
  // This reaches the child even if it is not in a group of its own. It has not been reaped yet, so
  // its pid cannot have passed to another process.
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reap(status);
  readPipes(0);
}
