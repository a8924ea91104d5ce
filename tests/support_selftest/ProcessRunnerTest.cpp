/*
 * Starts real system programs and checks what ProcessRunner reports about their start, end, output
 * and environment, then checks the TempDir that supplies their files. The static run takes a
 * program to a finished ProcessResult in one call. Tests that act on a live program construct a
 * ProcessRunner, which starts it, and then signal it, wait for its output or let it go out of
 * scope. The paths named nonexistent must stay absent, because the expected errors depend on it.
 */
#include "support/ProcessRunner.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Resolves symbolic links, and falls back to the path as given when realpath fails. Both branches
// become a std::string, so the result does not point into the local buffer.
std::string realPath(std::string const& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

}  // namespace

TEST(ProcessRunner, ReportsExitStatus) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    int status;
  };
  // GNU ls exits with 2 when it cannot access a path named on its command line. That third value
  // shows that the status itself is passed on, not just success or failure.
  const Case cases[] = {
      {"/bin/true", {}, 0},
      {"/bin/false", {}, 1},
      {"/bin/ls", {"/nonexistent-kivtest-path"}, 2},
  };
  for (auto const& c : cases) {
    ProcessResult result = ProcessRunner::run(c.program, c.arguments, {}, 10s);
    EXPECT_TRUE(result.started) << c.program;
    EXPECT_TRUE(result.exited) << c.program << ": " << result.describe();
    EXPECT_FALSE(result.signaled) << c.program;
    EXPECT_FALSE(result.timedOut) << c.program;
    EXPECT_EQ(result.exitStatus, c.status) << c.program;
  }
}

TEST(ProcessRunner, ReportsAProgramThatCannotStart) {
  struct Case {
    std::string program;
    ProcessOptions options;
    std::string error;
  };
  // The error is made of the failed call, its path and the system's text. A directory cannot be
  // executed, hence the denial for /tmp. In the last case the program exists, so the error has to
  // name the chdir and its directory, not the program.
  const Case cases[] = {
      {"/nonexistent/kivtest-program", {}, "exec /nonexistent/kivtest-program: No such file or directory"},
      {"/tmp", {}, "exec /tmp: Permission denied"},
      {"/bin/true", {"/nonexistent-kivtest-dir"}, "chdir /nonexistent-kivtest-dir: No such file or directory"},
  };
  for (auto const& c : cases) {
    ProcessResult result = ProcessRunner::run(c.program, {}, c.options, 10s);
    EXPECT_FALSE(result.started) << c.program;
    EXPECT_EQ(result.startError, c.error);
    EXPECT_FALSE(result.timedOut);
    EXPECT_NE(result.describe().find(c.error), std::string::npos) << result.describe();
  }
}

TEST(ProcessRunner, PassesArgumentsUnchangedWithoutAShell) {
  // printf reuses its format until the arguments run out, so each of the six after the format
  // comes back followed by a bar. The empty one adds a bare bar, which makes the double bar at the
  // end. A shell would expand $HOME and the star, cut at the semicolon and strip the quotes.
  std::vector<std::string> arguments = {"%s|", "a b", "$HOME", "*", "x;y", "'q'", ""};
  ProcessResult result = ProcessRunner::run("/usr/bin/printf", arguments, {}, 10s);
  EXPECT_EQ(result.exitStatus, 0) << result.describe();
  EXPECT_EQ(result.out, "a b|$HOME|*|x;y|'q'||");
  EXPECT_EQ(result.err, "");
}

TEST(ProcessRunner, CapturesStdoutAndStderrApart) {
  ProcessResult result =
      ProcessRunner::run("/bin/ls", {"-d", "/", "/nonexistent-kivtest-path"}, {}, 10s);
  EXPECT_EQ(result.exitStatus, 2) << result.describe();
  EXPECT_EQ(result.out, "/\n");
  EXPECT_NE(result.err.find("/nonexistent-kivtest-path"), std::string::npos) << result.err;
  // The first newline is also the last character, so there is exactly one line. An empty text
  // would pass here too, as npos equals size() - 1 for size 0; the check before rules that out.
  EXPECT_EQ(result.err.find("\n"), result.err.size() - 1) << "one line: " << result.err;
}

TEST(ProcessRunner, ReadsLargeOutputOnBothStreamsWithoutBlocking) {
  TempDir dir;
  std::string big;
  // Stops at the first size of a million bytes or more, so printing the file twice puts about 2 MB
  // on stdout.
  for (int i = 0; big.size() < 1000000; ++i) big += "line " + std::to_string(i) + "\n";
  dir.write("big.txt", big);
  std::vector<std::string> arguments = {"-d", "big.txt"};
  for (int i = 0; i < 4000; ++i) arguments.push_back("missing-" + std::to_string(i));  // one stderr line each
  // cat goes on after the missing file, so the second copy must still arrive although the exit
  // status is 1.
  ProcessResult result = ProcessRunner::run("/bin/cat", {"big.txt", "missing", "big.txt"}, {dir.path()}, 30s);
  EXPECT_EQ(result.exitStatus, 1) << result.describe();
  EXPECT_EQ(result.out, big + big);
  EXPECT_NE(result.err.find("missing"), std::string::npos);

  // Here stderr is the full stream and stdout has one line. A runner that read stdout to its end
  // first would hang, since ls blocks on a full stderr pipe and never closes stdout.
  ProcessResult listing = ProcessRunner::run("/bin/ls", arguments, {dir.path()}, 30s);
  EXPECT_EQ(listing.exitStatus, 2) << listing.describe();
  EXPECT_EQ(listing.out, "big.txt\n");
  EXPECT_GT(listing.err.size(), 65536u) << "more than a pipe holds";
  EXPECT_NE(listing.err.find("missing-3999"), std::string::npos);
}

TEST(ProcessRunner, StartsInTheWorkingDirectory) {
  TempDir dir;
  dir.write("player.conf", "teamName Velmora\n");
  // pwd -P prints the path without symbolic links, so the expected path is resolved as well; the
  // two would differ where the temporary directory lies behind a link.
  ProcessResult pwd = ProcessRunner::run("/bin/pwd", {"-P"}, {dir.path()}, 10s);
  EXPECT_EQ(pwd.out, realPath(dir.path()) + "\n") << pwd.describe();
  ProcessResult cat = ProcessRunner::run("/bin/cat", {"player.conf"}, {dir.path()}, 10s);
  EXPECT_EQ(cat.out, "teamName Velmora\n") << cat.describe();
}

TEST(ProcessRunner, BuildsTheEnvironment) {
  // Set in the test process itself, so that children have a known variable to inherit, lose or see
  // replaced.
  setenv("KIVTEST_INHERITED", "yes", 1);
  struct Case {
    ProcessOptions options;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The options are, in order, the working directory, the variables to set, the names to remove
  // and whether to inherit. The last case both sets and removes LEARNING_DIR: the removal must
  // win.
  const Case cases[] = {
      {{"", {{"A", "1"}, {"B", "x y"}}, {}, false}, {"A=1\n", "B=x y\n"}, {"KIVTEST_INHERITED="}},
      {{}, {"KIVTEST_INHERITED=yes\n"}, {}},
      {{"", {}, {"KIVTEST_INHERITED"}}, {}, {"KIVTEST_INHERITED="}},
      {{"", {{"KIVTEST_INHERITED", "replaced"}}}, {"KIVTEST_INHERITED=replaced\n"}, {"KIVTEST_INHERITED=yes"}},
      {{"", {{"LEARNING_DIR", "/x"}}, {"LEARNING_DIR"}}, {}, {"LEARNING_DIR="}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto const& c = cases[i];
    ProcessResult result = ProcessRunner::run("/usr/bin/env", {}, c.options, 10s);
    ASSERT_EQ(result.exitStatus, 0) << result.describe();
    // The leading newline lets every search start at a line start, the first line included.
    // Without it, A=1 would also be found inside a line such as DATA=1.
    std::string environment = "\n" + result.out;
    for (auto const& entry : c.present) {
      EXPECT_NE(environment.find("\n" + entry), std::string::npos) << "case " << i << ": " << entry;
    }
    for (auto const& entry : c.absent) {
      EXPECT_EQ(environment.find("\n" + entry), std::string::npos) << "case " << i << ": " << entry;
    }
  }
  // The table only looks for single entries; this compares the whole output, so a variable added
  // by the runner would show.
  ProcessResult exact = ProcessRunner::run("/usr/bin/env", {}, {"", {{"A", "1"}, {"B", "x y"}}, {}, false}, 10s);
  EXPECT_EQ(exact.out, "A=1\nB=x y\n");
  unsetenv("KIVTEST_INHERITED");
}

TEST(ProcessRunner, SignalEndsTheProgram) {
  ProcessRunner sleeper("/bin/sleep", {"30"});
  ASSERT_TRUE(sleeper.started());
  EXPECT_TRUE(sleeper.running());
  EXPECT_TRUE(sleeper.sendSignal(SIGTERM));
  // The wait is shorter than the 30 seconds of sleep, so a natural end cannot come in place of the
  // signal's.
  ProcessResult const& result = sleeper.wait(10s);
  EXPECT_TRUE(result.signaled) << result.describe();
  EXPECT_EQ(result.signal, SIGTERM);
  EXPECT_FALSE(result.timedOut);
  EXPECT_FALSE(result.exited);
  EXPECT_FALSE(sleeper.running());
  EXPECT_FALSE(sleeper.sendSignal(SIGTERM)) << "no signal to an ended program";
}

TEST(ProcessRunner, KillsAProgramPastItsDeadline) {
  // The program outlasts the limit by far, so the runner has to end it. The result then carries
  // both facts: the deadline passed, and SIGKILL was the signal that ended the program.
  ProcessResult result = ProcessRunner::run("/bin/sleep", {"30"}, {}, 100ms);
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.timedOut);
  EXPECT_TRUE(result.signaled);
  EXPECT_EQ(result.signal, SIGKILL);
  EXPECT_NE(result.describe().find("timed out"), std::string::npos) << result.describe();
}

TEST(ProcessRunner, WaitsForOutputOfARunningProgram) {
  TempDir dir;
  dir.write("log.txt", "banner\nready\n");
  ProcessRunner tail("/usr/bin/tail", {"-f", "log.txt"}, {dir.path()});
  EXPECT_TRUE(tail.waitForOutput("ready\n", 10s)) << tail.out();
  EXPECT_TRUE(tail.running()) << "tail -f goes on";
  // Running out of time here ends just the wait; the program must survive it, unlike with the
  // deadline of run.
  EXPECT_FALSE(tail.waitForOutput("never written", 50ms));
  EXPECT_TRUE(tail.running());

  ProcessRunner ls("/bin/ls", {"/nonexistent-kivtest-path"});
  EXPECT_TRUE(ls.waitForOutput("nonexistent-kivtest-path", 10s, ProcessRunner::Stream::Err)) << ls.err();
  EXPECT_FALSE(ls.waitForOutput("never written", 10s)) << "an ended program ends the wait";
  EXPECT_EQ(ls.wait(10s).exitStatus, 2);
}

TEST(ProcessRunner, DestructorKillsAndReapsARunningProgram) {
  // Declared outside the block so that the number outlives the runner.
  pid_t pid;
  {
    ProcessRunner sleeper("/bin/sleep", {"30"});
    ASSERT_TRUE(sleeper.running());
    pid = sleeper.pid();
  }
  // Signal 0 delivers nothing and only checks that the process exists. It still succeeds for a
  // zombie, so a failure shows that the child was reaped and not merely killed.
  EXPECT_NE(kill(pid, 0), 0) << "gone, not even a zombie";
}

TEST(TempDir, WritesReadsAndRemovesItsFiles) {
  std::string path;
  {
    TempDir dir;
    path = dir.path();
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The parent directories do not exist yet, so write has to create them; it returns the full
    // path.
    EXPECT_EQ(dir.write("data/formations/4-4-2.conf", "a\nb\n"), path + "/data/formations/4-4-2.conf");
    EXPECT_EQ(dir.read("data/formations/4-4-2.conf"), "a\nb\n");
    dir.write("player.conf", "x");
    // The second write replaces the content instead of appending. The file is then empty but still
    // exists.
    dir.write("player.conf", "");
    EXPECT_TRUE(dir.exists("player.conf"));
    EXPECT_EQ(dir.read("player.conf"), "");
    EXPECT_FALSE(dir.exists("other.conf"));
    TempDir second;
    EXPECT_NE(second.path(), path);
  }
  // The directory held nested folders and files, so its removal has to be recursive for stat to
  // fail.
  struct stat info {};
  EXPECT_NE(stat(path.c_str(), &info), 0) << path << " is still there";
}
