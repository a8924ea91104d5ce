// bench-server: the real simulation server for one measured synchronous
// match (bench/match.sh), with a monitor that kicks off on request and
// samples every player's CPU time per cycle.
//
//   bench-server -d FOLDER -c CYCLES [-r RUN-FOLDER]...
//
// Starts the server (KIV_RCSSSERVER or ../shared/server/rcssserver beside the
// repository) for CYCLES cycles in two halves (it kicks off the second half
// too, which starts with fresh stamina) in synchronous mode, with HOME in
// FOLDER/home, its logs in FOLDER/logs and a random high port base; writes the
// port to FOLDER/port once the server answers. SIGUSR1 kicks off. The players
// are found through the probe reports (RUN-FOLDER/player-N.probe). When the
// server has ended by itself, the CPU times per cycle go to FOLDER/cpu.txt
// (support/CycleCpuRecord.h), named "RUN/player-N" by the run folder's last
// part. SIGINT or SIGTERM ends the server and the program at once.
// Exit status: 0 after a match, 1 when the server did not start or was
// stopped, 1 for a bad argument.
#include "support/CycleCpuRecord.h"
#include "support/CycleCpuSampler.h"
#include "support/RealServer.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The monitor's number of before_kick_off.
int const beforeKickOff = 1;

volatile std::sig_atomic_t kickOffRequested = 0;
volatile std::sig_atomic_t stopRequested = 0;

void requestKickOff(int) { kickOffRequested = 1; }
void requestStop(int) { stopRequested = 1; }

int usage() {
  std::cerr << "usage: bench-server -d folder -c cycles [-r run-folder]...\n";
  return 1;
}

// Written under a temporary name and renamed, so a reader sees all or nothing.
bool writeFile(std::string const& path, std::string const& text) {
  std::string const temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string lastPart(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::size_t const slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void handleSignals() {
  struct sigaction action {};
  action.sa_handler = requestKickOff;
  sigaction(SIGUSR1, &action, nullptr);
  action.sa_handler = requestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// "RUN/player-N" keys of the sampler as "lastPart(RUN)/player-N".
CycleCpuRecord::Players namedByRun(std::map<std::string, CycleCpuSampler::PlayerCpu> const& sampled) {
  CycleCpuRecord::Players players;
  for (auto const& player : sampled) {
    std::size_t const slash = player.first.find_last_of('/');
    std::string const folder = slash == std::string::npos ? "" : player.first.substr(0, slash);
    players[lastPart(folder) + "/" + lastPart(player.first)] = player.second.cycleMillis;
  }
  return players;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  int cycles = 0;
  std::vector<std::string> runFolders;
  int option = 0;
  while ((option = getopt(argc, argv, ":d:c:r:")) != -1) {
    switch (option) {
      case 'd': folder = optarg; break;
      case 'c': cycles = std::atoi(optarg); break;
      case 'r': runFolders.push_back(optarg); break;
      default: return usage();
    }
  }
  if (optind != argc || folder.empty() || cycles < 20 || cycles % 20 != 0) return usage();
  handleSignals();

  RealServer::Location const where = RealServer::locate();
  if (where.program.empty()) {
    std::cerr << "bench-server: " << where.problem << "\n";
    return 1;
  }
  RealServer server(where.program, {true, cycles, {}, 2}, folder);
  if (!server.ready()) {
    std::cerr << "bench-server: the server did not start: " << server.startError() << "\n";
    return 1;
  }
  CycleCpuSampler sampler(server.monitor(), runFolders);
  if (!writeFile(folder + "/port", std::to_string(server.port()) + "\n")) {
    std::cerr << "bench-server: cannot write " << folder << "/port\n";
    return 1;
  }
  bool kickedOff = false;
  bool played = false;
  bool secondHalf = false;
  while (!stopRequested && server.stillRunningAfter(std::chrono::milliseconds(100))) {
    if (kickOffRequested && !kickedOff) {
      kickedOff = server.kickOff();
      std::cout << (kickedOff ? "bench-server: kick-off" : "bench-server: the kick-off could not be sent")
                << std::endl;
    }
    // At half time the server waits before_kick_off as long as before the first.
    if (kickedOff && !played) played = sampler.playMode() > beforeKickOff;
    if (played && !secondHalf && sampler.playMode() == beforeKickOff) {
      secondHalf = server.kickOff();
      std::cout << (secondHalf ? "bench-server: second half" : "bench-server: the kick-off could not be sent")
                << std::endl;
    }
  }
  sampler.stop();
  if (stopRequested) return 1;
  server.waitForEnd(std::chrono::milliseconds(0));
  if (!writeFile(folder + "/cpu.txt", CycleCpuRecord::text(namedByRun(sampler.players())))) {
    std::cerr << "bench-server: cannot write " << folder << "/cpu.txt\n";
    return 1;
  }
  std::cout << "bench-server: the match has ended after " << sampler.gameCycles() << " game cycles" << std::endl;
  return 0;
}
