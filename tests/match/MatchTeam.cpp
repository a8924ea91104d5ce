#include "tests/match/MatchTeam.h"

#include <memory>

MatchTeam::MatchTeam() { work.write("player.conf", ""); }

MatchTeam::~MatchTeam() {
  for (std::unique_ptr<ProcessRunner>& player : players) {
    if (player->running()) player->sendSignal(SIGINT);
  }
  for (std::unique_ptr<ProcessRunner>& player : players) player->wait(std::chrono::seconds(10));
}

ProcessRunner& MatchTeam::start(bool goalie, std::vector<std::string> const& moreArguments) {
  std::vector<std::string> arguments{"-h", "127.0.0.1", "-p", std::to_string(server.port()), "-t", "Velmora",
                                     "-f", "default.xml", "--useFullState"};
  if (goalie) arguments.push_back("-g");
  arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
  players.push_back(std::make_unique<ProcessRunner>(KIV_PLAYER_PATH, arguments,
                                                    ProcessOptions(work.path(), data.environment())));
  return *players.back();
}

MatchServer::Seating seatsInArrivalOrder(char side) {
  auto next = std::make_shared<int>(2);
  return [side, next](std::string const& init) {
    if (init.find("(goalie)") != std::string::npos) return std::make_pair(side, 1);
    return std::make_pair(side, (*next)++);
  };
}
