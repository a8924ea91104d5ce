/*
 * Finds a simulation server program and runs it as a child process for one match, on three
 * consecutive ports above a random base. The constructor repeats startOnce until a monitor
 * datagram is answered, an attempt fails for another reason than a taken port, or eight bases were
 * tried. Each attempt replaces both the process and the monitor socket. The port a reply comes
 * from is kept, because the kick-off has to be sent there and not to the port first addressed.
 */
#include "support/RealServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

namespace {

// stat follows links, so a link to a program counts. The regular-file test is needed because a
// directory can have execute permission too.
bool isProgram(std::string const& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The server is started with another working directory, where a relative path could name something
// else. A path that cannot be resolved is returned as it came.
std::string absolute(std::string const& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string const result = resolved;
  std::free(resolved);
  return result;
}

// Below the usual range of ephemeral ports, so that no client socket holds them.
int randomPortBase() {
  // Seeded once per process, so repeated attempts draw on from one sequence. The highest base,
  // 32700, puts the last port at 32702, still below 32768, where Linux by default starts its
  // ephemeral range.
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(20000, 32700)(generator);
}

std::string option(std::string const& name, std::string const& value) { return "server::" + name + "=" + value; }

}  // namespace

RealServer::Location RealServer::locate() {
  Location location;
  std::string const beside = std::string(KIV_SOURCE_DIR) + "/../shared/server/rcssserver";
  char const* given = std::getenv("KIV_RCSSSERVER");
  // An empty variable counts as unset. A set one settles the search: if it names no program, the
  // server beside the repository is not tried, and the result carries a problem instead.
  if (given != nullptr && *given != '\0') {
    location.requested = true;
    std::string const path = given;
    std::vector<std::string> candidates{path};
    if (path[0] != '/') candidates.push_back(std::string(KIV_SOURCE_DIR) + "/" + path);
    for (std::string const& candidate : candidates) {
      if (isProgram(candidate)) {
        location.program = absolute(candidate);
        return location;
      }
    }
    location.problem = "KIV_RCSSSERVER=" + path + " names no executable simulation server";
    return location;
  }
  if (isProgram(beside)) {
    location.program = absolute(beside);
    return location;
  }
  location.problem =
      "no simulation server: set KIV_RCSSSERVER to its path or put it at ../shared/server/rcssserver "
      "beside the repository";
  return location;
}

// The folder itself must exist, since mkdir makes one level only.
RealServer::RealServer(std::string const& program, Match const& match, std::string const& folder)
    : folder_(folder) {
  mkdir((folder_ + "/home").c_str(), 0700);
  mkdir(logFolder().c_str(), 0700);
  for (int attempt = 0; attempt < 8 && !ready_; ++attempt) {
    if (!startOnce(program, match, randomPortBase())) return;
  }
  // An early return has left its own reason in startError_; this one is for a loop in which every
  // base was taken.
  if (!ready_ && startError_.empty()) startError_ = "no free port base found in 8 attempts";
}

// With a wait of zero, a server that is still running is killed and reaped at once.
RealServer::~RealServer() {
  if (process_) process_->wait(std::chrono::milliseconds(0));
}

std::vector<std::string> RealServer::arguments(Match const& match, int port) const {
  std::string const logs = logFolder();
  // The half length is given in tens of cycles: 6000 cycles in 2 halves give 6000 / 2 / 10 = 300.
  // The division drops remainders, and halves must not be 0. Fixed, undated log names are what
  // gameLogPath and commandLogPath count on.
  std::vector<std::string> list{
      option("port", std::to_string(port)),
      option("coach_port", std::to_string(port + 1)),
      option("olcoach_port", std::to_string(port + 2)),
      option("synch_mode", match.synchronous ? "true" : "false"),
      option("auto_mode", "true"),
      option("kick_off_wait", "100000"),
      option("connect_wait", "100000"),
      option("half_time", std::to_string(match.cycles / match.halves / 10)),
      option("nr_normal_halfs", std::to_string(match.halves)),
      option("nr_extra_halfs", "0"),
      option("penalty_shoot_outs", "false"),
      option("game_over_wait", "10"),
      option("game_log_dir", logs),
      option("text_log_dir", logs),
      option("game_log_fixed", "true"),
      option("text_log_fixed", "true"),
      option("game_log_dated", "false"),
      option("text_log_dated", "false"),
  };
  list.insert(list.end(), match.extra.begin(), match.extra.end());
  return list;
}

// False when the server cannot be started at all; true when it is ready or its
// ports were taken (then another base is tried).
bool RealServer::startOnce(std::string const& program, Match const& match, int port) {
  monitor_.reset();
  process_ = std::make_unique<ProcessRunner>(program, arguments(match, port),
                                             ProcessOptions(folder_, {{"HOME", folder_ + "/home"}}));
  // Another port would not help a program that cannot be executed, so this ends the attempts.
  if (!process_->started()) {
    startError_ = process_->result().startError;
    return false;
  }
  monitor_ = std::make_unique<UdpClient>();
  port_ = port;
  if (awaitMonitorReply(std::chrono::seconds(30))) {
    ready_ = true;
    return true;
  }
  // Waiting for the end first makes the captured output complete before it is searched. A server
  // that is alive but silent is killed after these 5 seconds.
  ProcessResult const& ended = process_->wait(std::chrono::seconds(5));
  if ((ended.out + ended.err).find("Address already in use") != std::string::npos) return true;
  startError_ = "the server did not answer a monitor on port " + std::to_string(port) + ": " + ended.describe();
  return false;
}

bool RealServer::awaitMonitorReply(std::chrono::milliseconds timeout) {
  auto const end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end && process_->running()) {
    // Sent again only after a silence, so that the server registers one monitor.
    monitor_->sendText("(dispinit version 5)", port_);
    // The first receive waits for an answer, the later ones only empty the queue, so a datagram
    // from a foreign address does not hide the reply behind it.
    for (auto reply = monitor_->receive(std::chrono::milliseconds(500)); reply;
         reply = monitor_->receive(std::chrono::milliseconds(0))) {
      if (reply->address == "127.0.0.1") {
        monitorPort_ = reply->port;
        return true;
      }
    }
  }
  return false;
}

// True means that the datagram was sent, not that the match has begun.
bool RealServer::kickOff() { return monitorPort_ != 0 && monitor_->sendText("(dispstart)", monitorPort_); }

bool RealServer::stillRunningAfter(std::chrono::milliseconds timeout) {
  // The server never writes a NUL: this reads its output until the time is up.
  process_->waitForOutput(std::string(1, '\0'), timeout);
  return process_->running();
}

// A server ended by a signal gives false as well; the exit status is not looked at.
bool RealServer::waitForEnd(std::chrono::milliseconds timeout) {
  ProcessResult const& ended = process_->wait(timeout);
  return !ended.timedOut && ended.exited;
}
