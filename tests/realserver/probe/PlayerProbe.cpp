// Runs one player for the real-server tests in place of kiv-player and reports
// how it ended. scripts/start-team.sh starts it (KIV_PLAYER) with the player's
// arguments; it runs the program named by KIV_PROBE_PLAYER with them.
//
// Its standard output is the player's file RUN/player-N.out (the script's);
// beside it the probe writes
//   RUN/player-N.err    the player's standard error stream,
//   RUN/player-N.probe  "pid P" once the player runs, and when it has ended
//                       "exit S" or "signal S" and "cpu USER SYSTEM" (seconds).
// SIGINT and SIGTERM are passed on to the player; the player gets SIGKILL
// when the probe dies. The probe ends with the player's status.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

volatile sig_atomic_t playerPid = 0;

void passOn(int signal) {
  if (playerPid > 0) kill(playerPid, signal);
}

// RUN/player-N from the path of the standard output, "probe-PID" when that is no ".out" file.
std::string reportBase() {
  char target[4096];
  ssize_t const n = readlink("/proc/self/fd/1", target, sizeof target - 1);
  std::string path = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
  std::string const suffix = ".out";
  if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return path.substr(0, path.size() - suffix.size());
  }
  return "probe-" + std::to_string(getpid());
}

void appendLine(std::string const& file, std::string const& line) {
  int const fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string const text = line + "\n";
  ssize_t const written = write(fd, text.data(), text.size());
  (void)written;
  close(fd);
}

double seconds(timeval const& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

}  // namespace

int main(int, char** argv) {
  char const* player = std::getenv("KIV_PROBE_PLAYER");
  if (player == nullptr || *player == '\0') {
    std::fprintf(stderr, "PlayerProbe: KIV_PROBE_PLAYER is not set\n");
    return 2;
  }
  std::string const base = reportBase();
  std::string const report = base + ".probe";
  int const errFd = open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (errFd < 0) {
    std::fprintf(stderr, "PlayerProbe: cannot open %s.err: %s\n", base.c_str(), std::strerror(errno));
    return 2;
  }

  struct sigaction forward {};
  forward.sa_handler = passOn;
  sigemptyset(&forward.sa_mask);
  sigaction(SIGINT, &forward, nullptr);
  sigaction(SIGTERM, &forward, nullptr);
  // Held back until the player's pid is known, so that none is lost.
  sigset_t stopSignals, previous;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopSignals, &previous);

  pid_t const parent = getpid();
  pid_t const child = fork();
  if (child < 0) {
    std::fprintf(stderr, "PlayerProbe: fork failed: %s\n", std::strerror(errno));
    return 2;
  }
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGINT, &byDefault, nullptr);
    sigaction(SIGTERM, &byDefault, nullptr);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    dup2(errFd, STDERR_FILENO);
    argv[0] = const_cast<char*>(player);
    execv(player, argv);
    std::fprintf(stderr, "PlayerProbe: cannot run %s: %s\n", player, std::strerror(errno));
    _exit(127);
  }
  playerPid = child;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  close(errFd);
  appendLine(report, "pid " + std::to_string(child));

  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      appendLine(report, "lost " + std::string(std::strerror(errno)));
      return 2;
    }
  }
  bool const exited = WIFEXITED(status);
  int const code = exited ? WEXITSTATUS(status) : WTERMSIG(status);
  appendLine(report, std::string(exited ? "exit " : "signal ") + std::to_string(code));
  char cpu[64];
  std::snprintf(cpu, sizeof cpu, "cpu %.6f %.6f", seconds(usage.ru_utime), seconds(usage.ru_stime));
  appendLine(report, cpu);
  return exited ? code : 128 + code;
}
