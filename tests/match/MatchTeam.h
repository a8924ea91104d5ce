#ifndef KIV_TESTS_MATCH_MATCHTEAM_H
#define KIV_TESTS_MATCH_MATCHTEAM_H

#include "support/FakeServer.h"
#include "support/ProcessRunner.h"
#include "support/TempDir.h"
#include "support/player/MatchServer.h"
#include "tests/match/ShippedTeamData.h"

#include <memory>
#include <string>
#include <vector>

// Players of the team under test as kiv-player processes on a copy of the
// shipped data, connected to a MatchServer in synchronous mode with full state;
// the team's online coach, when started, on a server of its own.
class MatchTeam {
public:
  MatchTeam();
  ~MatchTeam();

  // Starts one player ("-g" for the goalie, then any further arguments, such as
  // "-b" with a behaviour file of `data`) on a formation file; returns its process.
  ProcessRunner& start(bool goalie, std::vector<std::string> const& moreArguments = {},
                       std::string const& formation = "default.xml");
  // Starts the coach program in a folder of its own, its coach.conf naming coachServer's port.
  ProcessRunner& startCoach(std::vector<std::string> const& options = {});

  FakeServer server;
  MatchServer match{server};
  ShippedTeamData data;
  TempDir work;
  std::vector<std::unique_ptr<ProcessRunner>> players;
  FakeServer coachServer;
  TempDir coachWork;
  std::unique_ptr<ProcessRunner> coach;
};

// The seat of a player by its init: the goalie is number 1, the others get
// the numbers 2, 3, ... in arrival order; all on `side`.
MatchServer::Seating seatsInArrivalOrder(char side);

#endif
