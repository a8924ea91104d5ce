/*
 * Runs the players and coach of one team as child processes for the match tests. Players share a
 * work folder and the port of `server`; the coach has its own folder and server. Tests start the
 * programs, then drive them through `match`.
 */
#include "tests/match/MatchTeam.h"

#include <memory>

MatchTeam::MatchTeam() { work.write("player.conf", ""); }

MatchTeam::~MatchTeam() {
  // All running programs are signalled before the first wait, so their shutdowns overlap; the
  // waits come before the members holding their folders are destroyed.
  for (std::unique_ptr<ProcessRunner>& player : players) {
    if (player->running()) player->sendSignal(SIGINT);
  }
  if (coach && coach->running()) coach->sendSignal(SIGINT);
  for (std::unique_ptr<ProcessRunner>& player : players) player->wait(std::chrono::seconds(10));
  if (coach) coach->wait(std::chrono::seconds(10));
}

ProcessRunner& MatchTeam::start(bool goalie, std::vector<std::string> const& moreArguments,
                                std::string const& formation) {
  std::vector<std::string> arguments{"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-t", "Velmora",
                                     "-f", formation, "--useFullState"};
  if (goalie) arguments.push_back("-g");
  arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
  players.push_back(std::make_unique<ProcessRunner>(KIV_PLAYER_PATH, arguments,
                                                    ProcessOptions(work.path(), data.environment())));
  // The reference outlives later starts: a growing vector moves only the pointers.
  return *players.back();
}

ProcessRunner& MatchTeam::startCoach(std::vector<std::string> const& options) {
  coachServer.requireNul = false;  // its change_player_type commands end in two
  match.attachCoach(coachServer);
  // The players take long to start here; the coach waits for the server as long as they may.
  coachWork.write("coach.conf",
                  "olcoach_port " + std::to_string(coachServer.port()) + "\ncommunicationTimeout 120\n");
  std::vector<std::string> arguments{"-team", "Velmora", "-host", "127.0.0.1"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  coach = std::make_unique<ProcessRunner>(KIV_COACH_PATH, arguments, ProcessOptions(coachWork.path()));
  return *coach;
}

MatchServer::Seating seatsInArrivalOrder(char side) {
  // Shared, so copies of the returned function continue one count: a field player, the goalie,
  // then another field player get 2, 1, 3.
  auto next = std::make_shared<int>(2);
  return [side, next](std::string const& init) {
    if (init.find("(goalie)") != std::string::npos) return std::make_pair(side, 1);
    return std::make_pair(side, (*next)++);
  };
}
