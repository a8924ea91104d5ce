#include "tests/realserver/RealMatch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

namespace {

using Millis = std::chrono::milliseconds;

Millis remaining(std::chrono::steady_clock::time_point end, Millis least) {
  auto const rest = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now());
  return std::max(rest, least);
}

// Both teams have every player ready, at most until 'end'.
bool awaitReadyTeams(TeamRun const& left, TeamRun const& right, std::chrono::steady_clock::time_point end) {
  while (std::chrono::steady_clock::now() < end) {
    if (left.allPlayersReady() && right.allPlayersReady()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// In synchronous mode the server does not wait for the first answer of a
// player that has just asked for synch_see: a kick-off in that cycle would meet
// the late answer and the next one together. So the kick-off waits for every
// player's receipt, for a while: a player with full state on may print none.
void awaitSynchCycles(TeamRun const& left, TeamRun const& right, std::chrono::steady_clock::time_point end) {
  auto const bound = std::min(end, std::chrono::steady_clock::now() + std::chrono::seconds(20));
  while (std::chrono::steady_clock::now() < bound) {
    if (left.allPlayersInSynchCycle() && right.allPlayersInSynchCycle()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

// With KIV_REALSERVER_KEEP set to a folder, the match's folder (logs, player
// output, error lines) is copied below it for a look after the test.
void RealMatch::keepCopy() const {
  char const* keep = std::getenv("KIV_REALSERVER_KEEP");
  if (keep == nullptr || *keep == '\0') return;
  namespace fs = std::filesystem;
  fs::path const target = fs::path(keep) / fs::path(folder_.path()).filename();
  std::error_code error;
  fs::copy(folder_.path(), target, fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
  std::cout << "match folder kept in " << target.string() << (error ? " (incomplete: " + error.message() + ")" : "")
            << "\n";
}

RealMatch::RealMatch(std::string const& serverProgram, Setup const& setup)
    : serverProgram_(serverProgram), setup_(setup) {}

bool RealMatch::play(Millis deadline) {
  auto const end = std::chrono::steady_clock::now() + deadline;
  std::string const root = folder_.path();
  std::string const home = root + "/home";
  RealServer server(serverProgram_, setup_.server, root);
  if (!server.ready()) {
    problem_ = "the server did not start: " + server.startError();
    return false;
  }
  std::unique_ptr<CycleCpuSampler> sampler;
  if (setup_.sampleCpu) {
    sampler = std::make_unique<CycleCpuSampler>(server.monitor(), std::vector<std::string>{root + "/left", root + "/right"});
  }
  {
    // The first team to send an init gets the left side.
    TeamRun leftTeam(left_.team, server.port(), root + "/left", home, setup_.leftPlayerConf);
    if (!leftTeam.awaitFirstPlayerOnField(std::chrono::seconds(60))) {
      problem_ = "the left team's goalie did not enter the field";
    }
    TeamRun rightTeam(right_.team, server.port(), root + "/right", home);
    auto const readyEnd = std::min(end, std::chrono::steady_clock::now() + std::chrono::minutes(5));
    if (problem_.empty() && !awaitReadyTeams(leftTeam, rightTeam, readyEnd)) {
      problem_ = "not every player was ready to play within the deadline";
    }
    if (problem_.empty() && setup_.server.synchronous) awaitSynchCycles(leftTeam, rightTeam, readyEnd);
    if (problem_.empty() && !server.kickOff()) problem_ = "the kick-off could not be sent";
    if (problem_.empty() && !server.waitForEnd(remaining(end, Millis(0)))) {
      problem_ = "the server did not end the match within the deadline";
    }
    // After the match the players end by themselves; else they are stopped at once.
    Millis const grace = problem_.empty() ? remaining(end, std::chrono::seconds(30)) : Millis(0);
    left_.script = leftTeam.waitForEnd(grace);
    right_.script = rightTeam.waitForEnd(grace);
    left_.players = leftTeam.players();
    right_.players = rightTeam.players();
  }
  if (sampler) {
    sampler->stop();
    for (auto const& player : sampler->players()) cpu_[player.first.substr(root.size() + 1)] = player.second;
  }
  server.waitForEnd(Millis(0));
  server_ = server.result();
  log_ = ServerCommandLog::read(server.commandLogPath());
  keepCopy();
  return problem_.empty();
}
