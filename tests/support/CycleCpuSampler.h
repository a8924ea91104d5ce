#ifndef KIV_TESTS_CYCLECPUSAMPLER_H
#define KIV_TESTS_CYCLECPUSAMPLER_H

#include "support/UdpClient.h"

#include <sys/types.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

// The CPU time each player spends per cycle of a real match. The server sends
// its monitor one "(show CYCLE (pm MODE) ...)" per cycle, after all clients
// have finished the cycle before; at each show the sampler reads every
// player's CPU clock (user and system time together). The difference between
// two shows is that player's CPU time of one cycle; cycles from kick-off to
// time_over are kept. Players are found through their probe reports
// ("pid P" in RUN/player-N.probe, see probe/PlayerProbe.cpp).
//
//   CycleCpuSampler sampler(server.monitor(), {left.folder(), right.folder()});
//   ... the match ...
//   sampler.stop();
//   for (auto const& player : sampler.players()) ... player.second.cycleMillis ...
class CycleCpuSampler {
 public:
  struct PlayerCpu {
    pid_t pid = 0;
    std::vector<double> cycleMillis;  // one entry per game cycle it lived through
  };

  CycleCpuSampler(UdpClient& monitor, std::vector<std::string> runFolders);
  ~CycleCpuSampler();
  CycleCpuSampler(CycleCpuSampler const&) = delete;
  CycleCpuSampler& operator=(CycleCpuSampler const&) = delete;

  void stop();
  // After stop(): by probe report base (RUN/player-N).
  std::map<std::string, PlayerCpu> const& players() const { return players_; }
  int gameCycles() const { return gameCycles_; }
  // The play mode of the newest show (the monitor's number), -1 before the first.
  int playMode() const { return playMode_; }

  // Mean and 99th percentile (nearest rank) of a list of times; 0 for none.
  static double mean(std::vector<double> const& values);
  static double percentile99(std::vector<double> values);

 private:
  struct Clock {
    std::string base;
    clockid_t id;
    double lastMillis = -1.0;
    bool alive = true;
  };

  void run();
  void findPlayers();
  void sample(bool countCycle);

  UdpClient& monitor_;
  std::vector<std::string> runFolders_;
  std::atomic<bool> stopping_{false};
  std::vector<Clock> clocks_;
  std::map<std::string, PlayerCpu> players_;
  int gameCycles_ = 0;
  std::atomic<int> playMode_{-1};
  std::thread thread_;
};

#endif
