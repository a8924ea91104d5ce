#ifndef KIV_TESTS_REALSERVER_TEAMRUN_H
#define KIV_TESTS_REALSERVER_TEAMRUN_H

#include "support/ProcessRunner.h"
#include "support/TeamDataDir.h"

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// One team started by scripts/start-team.sh against a real server, in a run
// folder of its own (KIV_RUN_DIR) on its own copy of the team's data. Every
// player runs under the probe (probe/PlayerProbe.cpp), which keeps the
// player's error lines, exit status and CPU time beside its output.
//
//   TeamRun team("Velmora", server.port(), folder + "/left", home);
//   ASSERT_TRUE(team.awaitFirstPlayerOnField(std::chrono::seconds(60)));
//   ... the match ...
//   team.waitForEnd(std::chrono::seconds(60));
//   for (TeamRun::Player const& player : team.players()) ...
class TeamRun {
 public:
  struct Player {
    int slot = 0;              // N of player-N.out: 1 the goalie, then in start order
    char side = '?';           // 'l' or 'r' from the init reply; '?' when it never entered
    int uniformNumber = 0;     // from the init reply
    std::string output;        // standard output
    std::string errors;        // standard error
    pid_t pid = 0;             // 0 when the probe never ran it
    bool ended = false;        // the probe saw it end
    bool exited = false;       // ... with an exit status (else by a signal)
    int status = 0;            // exit status or signal
    double cpuSeconds = 0.0;   // user and system time of its whole life
  };

  // 'playerConf': lines of the players' player.conf (empty by default).
  // 'withCoach': the script starts the online coach after the players (its
  // output in folder/coach.out); without it the script finds no coach program.
  TeamRun(std::string const& team, int port, std::string const& folder, std::string const& home,
          std::string const& playerConf = "", bool withCoach = false);
  ~TeamRun();
  TeamRun(TeamRun const&) = delete;
  TeamRun& operator=(TeamRun const&) = delete;

  std::string const& folder() const { return folder_; }
  bool started() const { return script_->started(); }
  // The goalie, started first, has its init reply: the team's side is taken.
  bool awaitFirstPlayerOnField(std::chrono::milliseconds timeout);
  // Every player has read its behaviour: its timer runs from now on.
  bool allPlayersReady() const;
  // Every player has its synch_see confirmed: it answers the server's thinks.
  bool allPlayersInSynchCycle() const;
  // Ctrl-C as a terminal sends it: SIGINT to the script's whole process group.
  bool interrupt();
  // Waits for the script, which ends when all its players have ended.
  ProcessResult const& waitForEnd(std::chrono::milliseconds timeout);
  std::vector<Player> players() const;

 private:
  void killLeftPlayers();

  std::string folder_;
  TeamDataDir data_;
  std::unique_ptr<ProcessRunner> script_;
};

#endif
