#ifndef KIV_TESTS_REALSERVER_H
#define KIV_TESTS_REALSERVER_H

#include "support/ProcessRunner.h"
#include "support/UdpClient.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The real simulation server as a test peer: one headless match (one half unless
// the match asks for more) on loopback, with its own ports, HOME and log folder.
// It kicks off when the test says so and quits by itself some time after
// time_over.
//
//   KIV_LOCATE_REAL_SERVER(where);
//   RealServer server(where.program, {true, 3000, {"server::fullstate_l=true"}}, folder);
//   ASSERT_TRUE(server.ready()) << server.startError();
//   ... teams connect to server.port(); the monitor link sees every cycle ...
//   server.waitForEnd(std::chrono::minutes(10));
class RealServer {
 public:
  struct Match {
    bool synchronous;
    int cycles;                       // this many cycles in all (a multiple of 10 per half)
    std::vector<std::string> extra;   // more "server::NAME=VALUE" options
    int halves = 1;                   // normal halves the cycles are split into
  };

  // Where the server program is: KIV_RCSSSERVER when set (a relative path is
  // tried from the working folder, then from the repository), else
  // ../shared/server/rcssserver beside the repository.
  struct Location {
    std::string program;     // empty when there is none
    std::string problem;     // why not: one line
    bool requested = false;  // KIV_RCSSSERVER was set: a missing server is a failure, not a skip
  };
  static Location locate();

  // Starts the server in 'folder' (HOME in folder/home, logs in folder/logs),
  // on a random port base from a high range; a base that is taken is replaced
  // by another. Ready once the server answers a monitor's (dispinit).
  RealServer(std::string const& program, Match const& match, std::string const& folder);
  ~RealServer();
  RealServer(RealServer const&) = delete;
  RealServer& operator=(RealServer const&) = delete;

  bool ready() const { return ready_; }
  std::string const& startError() const { return startError_; }
  int port() const { return port_; }
  std::string logFolder() const { return folder_ + "/logs"; }
  std::string commandLogPath() const { return logFolder() + "/rcssserver.rcl"; }
  std::string gameLogPath() const { return logFolder() + "/rcssserver.rcg"; }

  // The monitor connection made at the start; it receives a "(show" per cycle.
  UdpClient& monitor() { return *monitor_; }
  // Kicks off through the monitor ("(dispstart)"). The server's own kick-off
  // waits far longer: the test kicks off once every player is ready to play.
  bool kickOff();

  // Waits until the server has ended by itself (it does so some time after
  // time_over); after 'timeout' it is killed. True when it ended by itself.
  bool waitForEnd(std::chrono::milliseconds timeout);
  // Reads the server's output for at most 'timeout' or until it has ended;
  // true while it runs. Unlike waitForEnd it never kills the server.
  bool stillRunningAfter(std::chrono::milliseconds timeout);
  ProcessResult const& result() const { return process_->result(); }

 private:
  bool startOnce(std::string const& program, Match const& match, int port);
  std::vector<std::string> arguments(Match const& match, int port) const;
  bool awaitMonitorReply(std::chrono::milliseconds timeout);

  std::string folder_;
  int port_ = 0;
  int monitorPort_ = 0;  // the server's port for this monitor
  bool ready_ = false;
  std::string startError_;
  std::unique_ptr<ProcessRunner> process_;
  std::unique_ptr<UdpClient> monitor_;
};

// In a test body: `where`, the server's location; without a server the test
// fails when KIV_RCSSSERVER asked for one, else it is skipped.
#define KIV_LOCATE_REAL_SERVER(where)                      \
  RealServer::Location const where = RealServer::locate(); \
  if ((where).program.empty()) {                           \
    if ((where).requested) FAIL() << (where).problem;      \
    GTEST_SKIP() << (where).problem;                       \
  }

#endif
