#ifndef KIV_BENCH_BENCHPLAYER_H
#define KIV_BENCH_BENCHPLAYER_H

#include "behavior/ZelBehavior.h"
#include "player/Timer.h"
#include "server/Effectors.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "timer/PlayerCycle.h"
#include "worldmodel/WorldModel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class BenchSight;

// One own player on the left as kiv-player builds it: the shipped formation
// (benchShippedFormation), the behaviour file its slot plays, read from a copy
// of data/behavior through the real plug-ins, and the timers' cycle
// (PlayerCycle). On top of what the file attaches, the root runs both passes of
// every analyzer it does not run already, so each cycle pays for all of them.
// Commands are registered with the world model, not sent; each sense_body
// confirms them in its counters.
class BenchPlayer {
public:
  explicit BenchPlayer(int number);
  ~BenchPlayer();
  BenchPlayer(BenchPlayer const&) = delete;
  BenchPlayer& operator=(BenchPlayer const&) = delete;

  // Empty when the behaviour file was read; else what its reader threw.
  std::string const& failure() const { return readFailure; }

  // One cycle: the next sense_body, the referee's call when there is one (e.g.
  // "free_kick_l", heard again each cycle so that the play mode holds), the
  // see of `sight`, then the deliberation, execution and the cycle's commands.
  void playCycle(BenchSight const& sight, std::string const& refereeCall = std::string());

  // Each analyzer's name and its mean wall time per cycle in microseconds (both
  // passes), as the analyzers time themselves.
  std::vector<std::pair<std::string, double>> analyzerMicros() const;

  WorldModel& worldModel() { return *model; }
  ZelBehavior& behavior() { return *engine; }

private:
  class CommandCounter : public Timer {
  public:
    CommandCounter(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel)
        : Timer(sensors, effectors, behavior, worldModel) {}
    void mainLoop() override {}
    void sendAction(Action const& action) override;
    bodyInfoStruct body;
  };

  void attachEveryAnalyzer();

  ServerCommunicator communicator;
  Sensors sensors;
  Effectors effectors;
  std::unique_ptr<WorldModel> model;
  std::unique_ptr<ZelBehavior> engine;
  std::unique_ptr<CommandCounter> timer;
  std::unique_ptr<PlayerCycle> cycle;
  std::string readFailure;
  int time;
};

#endif
