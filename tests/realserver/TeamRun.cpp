/*
 * Starts a team through the start script and follows it by the files its players leave in the run
 * folder. The constructor prepares the folder and the environment and hands the script to a
 * ProcessRunner; the waiting methods then look for known lines in the players' output and error
 * files. players() joins output, errors and probe report into one record per slot.
 * killLeftPlayers() uses those records to end players still running once the script has been
 * waited for.
 */
#include "tests/realserver/TeamRun.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string const SCRIPT = std::string(KIV_SOURCE_DIR) + "/scripts/start-team.sh";

std::string fileText(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string const INIT_REPLY = "<< Effectors::connect: <-- (init ";

// Reads side and number behind the first init reply: "(init l 7" gives 'l' and 7. Both must parse,
// otherwise the player keeps '?' and 0.
void readInitReply(TeamRun::Player& player) {
  std::size_t const at = player.output.find(INIT_REPLY);
  if (at == std::string::npos) return;
  char side = '?';
  int number = 0;
  if (std::sscanf(player.output.c_str() + at + INIT_REPLY.size(), "%c %d", &side, &number) == 2) {
    player.side = side;
    player.uniformNumber = number;
  }
}

// Reads the report word by word, so one that is still incomplete simply leaves the later fields at
// their defaults. "pid 4711", "exit 0", "cpu 1.5 0.25" on three lines give pid 4711, ended and
// exited true, status 0 and cpuSeconds 1.75.
void readProbeReport(TeamRun::Player& player, std::string const& report) {
  std::istringstream lines(report);
  std::string word;
  while (lines >> word) {
    if (word == "pid") {
      lines >> player.pid;
    } else if (word == "exit" || word == "signal") {
      player.ended = true;
      player.exited = word == "exit";
      lines >> player.status;
    } else if (word == "cpu") {
      double user = 0.0;
      double system = 0.0;
      lines >> user >> system;
      player.cpuSeconds = user + system;
    }
  }
}

// Twenty-two sanitized players share the machine: a small quarantine of freed
// memory keeps each one's memory and page faults in bounds (use after free is
// still caught while the memory waits in it); the rest as the test was given.
std::string playerAsanOptions() {
  char const* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr ? given : "";
  // The colon separates options; with none given the text must not begin with one.
  if (!options.empty()) options += ":";
  return options + "quarantine_size_mb=16";
}

}  // namespace

TeamRun::TeamRun(std::string const& team, int port, std::string const& folder, std::string const& home,
                 std::string const& playerConf, bool withCoach)
    : folder_(folder) {
  mkdir(folder_.c_str(), 0700);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // script is started below.
  std::ofstream(folder_ + "/player.conf") << playerConf;
  std::vector<std::pair<std::string, std::string>> environment = data_.environment();
  // The script takes the probe for the player; the probe finds the real program in
  // KIV_PROBE_PLAYER.
  environment.push_back({"KIV_PLAYER", KIV_PLAYER_PROBE_PATH});
  environment.push_back({"KIV_PROBE_PLAYER", KIV_PLAYER_PATH});
  environment.push_back({"KIV_RUN_DIR", folder_});
  environment.push_back({"HOME", home});
  environment.push_back({"ASAN_OPTIONS", playerAsanOptions()});
  if (withCoach) environment.push_back({"KIV_COACH", KIV_COACH_PATH});
  script_ = std::make_unique<ProcessRunner>(
      SCRIPT, std::vector<std::string>{"-h", "127.0.0.1", "-p", std::to_string(port), "-t", team},
      ProcessOptions(folder_, environment, {"KIV_BUILD_DIR"}));
}

TeamRun::~TeamRun() {
  script_->wait(std::chrono::milliseconds(0));
  killLeftPlayers();
}

bool TeamRun::awaitFirstPlayerOnField(std::chrono::milliseconds timeout) {
  auto const end = std::chrono::steady_clock::now() + timeout;
  // Also gives up when the script has ended, so false does not always mean that the timeout
  // passed.
  while (std::chrono::steady_clock::now() < end && script_->running()) {
    if (fileText(folder_ + "/player-1.out").find(INIT_REPLY) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A snapshot without waiting. A missing file reads as empty and gives false, and " successful"
// counts only behind the parsing message, so an earlier success of something else is not taken for
// it.
bool TeamRun::allPlayersReady() const {
  for (int slot = 1; slot <= 11; ++slot) {
    std::string const output = fileText(folder_ + "/player-" + std::to_string(slot) + ".out");
    std::size_t const behavior = output.find("\nParsing behavior in ");
    if (behavior == std::string::npos || output.find(" successful", behavior) == std::string::npos) return false;
  }
  return true;
}

bool TeamRun::allPlayersInSynchCycle() const {
  for (int slot = 1; slot <= 11; ++slot) {
    std::string const errors = fileText(folder_ + "/player-" + std::to_string(slot) + ".err");
    if (errors.find("Receipt for synch_see -> OK") == std::string::npos) return false;
  }
  return true;
}

// A negative id addresses the process group. The check for a positive pid matters because kill(0,
// ...) would signal the caller's own group.
bool TeamRun::interrupt() { return script_->pid() > 0 && kill(-script_->pid(), SIGINT) == 0; }

ProcessResult const& TeamRun::waitForEnd(std::chrono::milliseconds timeout) {
  ProcessResult const& result = script_->wait(timeout);
  killLeftPlayers();
  return result;
}

// Gives eleven records in slot order, even for players that never started, and reads the files
// anew on each call.
std::vector<TeamRun::Player> TeamRun::players() const {
  std::vector<Player> players;
  for (int slot = 1; slot <= 11; ++slot) {
    std::string const base = folder_ + "/player-" + std::to_string(slot);
    Player player;
    player.slot = slot;
    player.output = fileText(base + ".out");
    player.errors = fileText(base + ".err");
    readInitReply(player);
    readProbeReport(player, fileText(base + ".probe"));
    players.push_back(player);
  }
  return players;
}

// A player that outlived its script (killed with SIGKILL, its probe with it)
// is ended by its own id, as long as that id is still in the script's group.
void TeamRun::killLeftPlayers() {
  for (Player const& player : players()) {
    // A process id can be reused once its owner is gone, so the group is compared before the kill.
    // For an id that no longer exists getpgid() returns -1, which does not match the script's pid.
    if (player.pid > 0 && !player.ended && getpgid(player.pid) == script_->pid()) kill(player.pid, SIGKILL);
  }
}
