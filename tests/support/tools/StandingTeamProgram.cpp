// standing-team: eleven clients that join a match as one team, move to their
// kick-off positions and then stand (see support/StandingTeam.h).
//
//   standing-team [-h host] [-p port] [-t team]     (localhost, 6000, Standing)
//
// Ends after time_over, on SIGINT or SIGTERM (every client leaves with
// "(bye)"), or after 60 s without a message from the server. Exit status 0
// after time_over or a signal, 1 when the team could not join or the server
// fell silent, 1 for a bad argument.
#include "support/StandingTeam.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

std::atomic<bool> stopRequested{false};

void requestStop(int) { stopRequested = true; }

int usage() {
  std::cerr << "usage: standing-team [-h host] [-p port] [-t team]\n";
  return 1;
}

bool readPort(char const* text, int& port) {
  char* end = nullptr;
  long const value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "localhost";
  int port = 6000;
  std::string team = "Standing";
  int option = 0;
  while ((option = getopt(argc, argv, ":h:p:t:")) != -1) {
    switch (option) {
      case 'h': host = optarg; break;
      case 'p': if (!readPort(optarg, port)) return usage(); break;
      case 't': team = optarg; break;
      default: return usage();
    }
  }
  if (optind != argc || team.empty() || team.find_first_of("() \"") != std::string::npos) return usage();

  struct sigaction action {};
  action.sa_handler = requestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  StandingTeam standing(host, port, team);
  if (!standing.join(std::chrono::seconds(10))) {
    std::cerr << "standing-team: " << standing.problem() << "\n";
    return 1;
  }
  std::cout << "standing-team: " << team << " on side " << standing.side() << " with "
            << standing.numbers().size() << " players, ready" << std::endl;
  StandingTeam::End const end = standing.play(stopRequested, std::chrono::seconds(60));
  switch (end) {
    case StandingTeam::End::TimeOver: std::cout << "standing-team: time over" << std::endl; return 0;
    case StandingTeam::End::Stopped: std::cout << "standing-team: stopped" << std::endl; return 0;
    case StandingTeam::End::Silence: std::cerr << "standing-team: the server fell silent\n"; return 1;
    case StandingTeam::End::Failed: std::cerr << "standing-team: " << standing.problem() << "\n"; return 1;
  }
  return 1;
}
