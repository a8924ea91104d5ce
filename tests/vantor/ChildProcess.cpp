/*
 * Forks a child that runs the body and writes its text into a pipe; the parent reads to the end
 * before it waits, so a long report cannot block both.
 */
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

std::string runInChild(std::function<std::string()> const& body) {
  int fds[2];
  if (pipe(fds) != 0) {
    return "no pipe";
  }
  pid_t const child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return "no fork";
  }
  if (child == 0) {
    close(fds[0]);
    std::string const report = body();
    std::size_t done = 0;
    while (done < report.size()) {
      ssize_t const n = write(fds[1], report.data() + done, report.size() - done);
      if (n <= 0) {
        _exit(2);
      }
      done += static_cast<std::size_t>(n);
    }
    close(fds[1]);
    // Skips the exit handlers and buffered output inherited from the parent.
    _exit(0);
  }
  // With this end open in the parent, read() would not see the end.
  close(fds[1]);
  std::string report;
  char buffer[4096];
  for (;;) {
    ssize_t const n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      report.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "abnormal end";
  }
  return report;
}
