/*
 * Measures the CPU time of other processes between two monitor messages, on a thread that runs
 * from construction to stop(). At each show message findPlayers first adds newly reported
 * processes and sample then reads the known clocks. The clocks, players and cycle count are
 * written by that thread without a lock, so they are to be read after stop(); the play mode is
 * atomic and can be read meanwhile.
 */
#include "support/CycleCpuSampler.h"

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <set>

namespace {

// Monitor play modes that are no game: null, before_kick_off, time_over.
bool isGameMode(int mode) { return mode > 2; }

// "(show 120 (pm 3) ..." gives the mode 3; -1 for other messages.
int showPlayMode(std::string const& message) {
  int cycle = 0;
  int mode = -1;
  if (std::sscanf(message.c_str(), "(show %d (pm %d)", &cycle, &mode) != 2) return -1;
  return mode;
}

std::vector<std::string> probeReports(std::string const& folder) {
  std::vector<std::string> reports;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return reports;
  std::string const suffix = ".probe";
  while (dirent const* entry = readdir(dir)) {
    std::string const name = entry->d_name;
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      reports.push_back(folder + "/" + name.substr(0, name.size() - suffix.size()));
    }
  }
  closedir(dir);
  return reports;
}

}  // namespace

// thread_ is the last member declared and so is initialised last; everything run() uses exists
// when the thread starts.
CycleCpuSampler::CycleCpuSampler(UdpClient& monitor, std::vector<std::string> runFolders)
    : monitor_(monitor), runFolders_(std::move(runFolders)), thread_([this] { run(); }) {}

CycleCpuSampler::~CycleCpuSampler() { stop(); }

void CycleCpuSampler::stop() {
  // The thread sees the flag only between two receive calls, so the join can last for one receive
  // wait. The joinable test lets the destructor call this again after an explicit stop().
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void CycleCpuSampler::run() {
  int previousMode = -1;
  while (!stopping_) {
    auto const message = monitor_.receive(std::chrono::milliseconds(100));
    if (!message || message->address != "127.0.0.1") continue;
    int const mode = showPlayMode(message->bytes);
    if (mode < 0) continue;
    findPlayers();
    // The cycle that ended with this show was played in the mode of the show before.
    sample(isGameMode(previousMode));
    previousMode = mode;
    playMode_ = mode;
  }
}

void CycleCpuSampler::findPlayers() {
  std::set<std::string> known;
  for (Clock const& clock : clocks_) known.insert(clock.base);
  for (std::string const& folder : runFolders_) {
    for (std::string const& base : probeReports(folder)) {
      if (known.count(base) != 0) continue;
      std::ifstream report(base + ".probe");
      long pid = 0;
      std::string word;
      // An incomplete report is not remembered as known, so it is tried again at the next show.
      if (!(report >> word >> pid) || word != "pid" || pid <= 0) continue;
      Clock clock{base, 0};
      if (clock_getcpuclockid(static_cast<pid_t>(pid), &clock.id) != 0) continue;
      clocks_.push_back(clock);
      players_[base].pid = static_cast<pid_t>(pid);
    }
  }
}

void CycleCpuSampler::sample(bool countCycle) {
  if (countCycle) ++gameCycles_;
  for (Clock& clock : clocks_) {
    if (!clock.alive) continue;
    timespec now{};
    if (clock_gettime(clock.id, &now) != 0) {
      clock.alive = false;
      continue;
    }
    double const millis = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    // A clock's first reading only sets the base. Readings of 500.0 and then 500.4 ms give a cycle
    // of 0.4 ms. The base also moves in cycles that do not count, which keeps their time out of
    // the next counted one.
    if (countCycle && clock.lastMillis >= 0.0) players_[clock.base].cycleMillis.push_back(millis - clock.lastMillis);
    clock.lastMillis = millis;
  }
}

double CycleCpuSampler::mean(std::vector<double> const& values) {
  if (values.empty()) return 0.0;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double CycleCpuSampler::percentile99(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // With 150 values 148.5 is rounded up to rank 149, which is index 148 of the sorted list.
  std::size_t const rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}
