#ifndef KIV_TESTS_PROCESSRUNNER_H
#define KIV_TESTS_PROCESSRUNNER_H

#include <sys/types.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

// How a program is started: working directory and environment. The program
// is never run through a shell.
//   ProcessOptions{dir.path(), {{"LEARNING_DIR", "/x"}}, {"HOME"}}
struct ProcessOptions {
  ProcessOptions(std::string workingDirectory = "",
                 std::vector<std::pair<std::string, std::string>> setEnvironment = {},
                 std::vector<std::string> unsetEnvironment = {}, bool inheritEnvironment = true)
      : workingDirectory(std::move(workingDirectory)),
        setEnvironment(std::move(setEnvironment)),
        unsetEnvironment(std::move(unsetEnvironment)),
        inheritEnvironment(inheritEnvironment) {}
  std::string workingDirectory;                                       // empty: the test's own
  std::vector<std::pair<std::string, std::string>> setEnvironment;  // added or replaced
  std::vector<std::string> unsetEnvironment;                          // removed
  bool inheritEnvironment;                                            // start from the test's environment
};

// How a program ended, with everything it wrote.
struct ProcessResult {
  bool started = false;      // exec succeeded
  std::string startError;    // why not
  bool exited = false;       // normal end: exitStatus holds the status
  int exitStatus = -1;
  bool signaled = false;     // ended by a signal: signal holds its number
  int signal = 0;
  bool timedOut = false;     // the deadline passed and the program was killed
  std::string out;           // stdout
  std::string err;           // stderr
  std::string describe() const;  // for failure messages: status and both streams
};

// Starts a program by fork/exec with an argument vector; stdin is /dev/null,
// stdout and stderr are captured through pipes that are read whenever the
// runner waits, so the child never blocks on a full pipe.
//
//   ProcessRunner player(KIV_PLAYER_PATH, {"-p", std::to_string(server.port())},
//                        {dir.path(), {{"LEARNING_DIR", "/x"}}});
//   ASSERT_TRUE(player.waitForOutput(">> Effectors::connect", std::chrono::seconds(5)));
//   player.sendSignal(SIGINT);
//   ProcessResult result = player.wait(std::chrono::seconds(10));
//   EXPECT_EQ(result.exitStatus, 0) << result.describe();
//
// The child gets a process group of its own; a child still running when the
// runner is destroyed is killed (SIGKILL to the group) and reaped.
class ProcessRunner {
 public:
  using Clock = std::chrono::steady_clock;
  using Millis = std::chrono::milliseconds;
  enum class Stream { Out, Err };

  // 'program' is a path (no PATH search); 'arguments' exclude argv[0],
  // which is 'program'.
  ProcessRunner(std::string program, std::vector<std::string> arguments, ProcessOptions options = {});
  ~ProcessRunner();
  ProcessRunner(ProcessRunner const&) = delete;
  ProcessRunner& operator=(ProcessRunner const&) = delete;

  // Starts, waits at most 'timeout' and returns the result.
  static ProcessResult run(std::string program, std::vector<std::string> arguments, ProcessOptions options,
                           Millis timeout);

  bool started() const { return result_.started; }
  pid_t pid() const { return pid_; }
  bool running();  // reaps the child when it has ended

  bool sendSignal(int signal);
  // Reads output until 'text' has appeared on the stream, the child has ended
  // (and all it wrote was read) or 'timeout' passed.
  bool waitForOutput(std::string const& text, Millis timeout, Stream stream = Stream::Out);
  // Waits until the child has ended; after 'timeout' it is killed and the
  // result says timedOut. The result stays available through result().
  ProcessResult const& wait(Millis timeout);
  ProcessResult const& result() const { return result_; }

  std::string const& out() const { return result_.out; }  // captured so far
  std::string const& err() const { return result_.err; }

 private:
  void start(std::string const& program, std::vector<std::string> const& arguments, ProcessOptions const& options);
  // Reads the pipes and checks for the end until 'until' or until 'done' says stop.
  template <typename Done>
  void pumpUntil(Clock::time_point until, Done done);
  bool readPipes(int timeoutMs);
  void reap(int status);
  void killAndReap();
  void closePipes();

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  int pidFd_ = -1;
  bool ended_ = false;
  ProcessResult result_;
};

// Waits at most `deadline` for work done on another thread while reading the
// program's output, so that the program never blocks on a full pipe; returns
// what the work gave.
template <typename T>
T whilePumping(ProcessRunner& program, std::future<T>& work, ProcessRunner::Millis deadline) {
  ProcessRunner::Clock::time_point const end = ProcessRunner::Clock::now() + deadline;
  while (work.wait_for(ProcessRunner::Millis(10)) != std::future_status::ready &&
         ProcessRunner::Clock::now() < end) {
    program.waitForOutput(std::string(1, '\x01'), ProcessRunner::Millis(40));
  }
  return work.get();
}

#endif
