#ifndef KIV_TESTS_REALSERVER_REALMATCH_H
#define KIV_TESTS_REALSERVER_REALMATCH_H

#include "support/ProcessRunner.h"
#include "support/TempDir.h"
#include "support/CycleCpuSampler.h"
#include "support/RealServer.h"
#include "tests/realserver/ServerCommandLog.h"
#include "tests/realserver/TeamRun.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

// One whole match against the real server: the team as "Velmora" on the left
// against itself as "Rival" on the right, both through scripts/start-team.sh,
// everything in one temporary folder; every process is ended when the match
// object goes.
//
//   RealMatch::Setup setup{{true, 3000, {}}};
//   RealMatch match(program, setup);
//   ASSERT_TRUE(match.play(std::chrono::minutes(20))) << match.problem();
//   ... match.log(), match.left(), match.right(), match.cpu() ...
class RealMatch {
 public:
  struct Setup {
    RealServer::Match server;
    std::string leftPlayerConf;   // player.conf of the left team's players
    bool sampleCpu = false;       // the CPU time per cycle of every player
  };
  struct Side {
    std::string team;
    char side;
    std::vector<TeamRun::Player> players;
    ProcessResult script;
  };

  RealMatch(std::string const& serverProgram, Setup const& setup);

  // Starts the server and both teams and waits for the end of the match, at
  // most 'deadline'. False, with problem() saying why, when the match did not
  // start or end by itself.
  bool play(std::chrono::milliseconds deadline);
  std::string const& problem() const { return problem_; }

  ServerCommandLog const& log() const { return log_; }
  Side const& left() const { return left_; }
  Side const& right() const { return right_; }
  // By run folder and slot ("left/player-3"); empty without sampleCpu.
  std::map<std::string, CycleCpuSampler::PlayerCpu> const& cpu() const { return cpu_; }
  std::string const& folder() const { return folder_.path(); }
  ProcessResult const& server() const { return server_; }

 private:
  void keepCopy() const;

  std::string serverProgram_;
  Setup setup_;
  TempDir folder_;
  std::string problem_;
  ServerCommandLog log_;
  Side left_{"Velmora", 'l', {}, {}};
  Side right_{"Rival", 'r', {}, {}};
  std::map<std::string, CycleCpuSampler::PlayerCpu> cpu_;
  ProcessResult server_;
};

#endif
