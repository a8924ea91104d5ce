#ifndef KIV_TESTS_PLAYER_TIMERRIG_H
#define KIV_TESTS_PLAYER_TIMERRIG_H

#include "behavior/ZelBehavior.h"
#include "formation/Formation.h"
#include "player/Timer.h"
#include "server/Effectors.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "support/CommandText.h"
#include "support/FakeServer.h"
#include "support/TeamDataDir.h"
#include "support/TempDir.h"
#include "worldmodel/WorldModel.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Everything a timer works on, built in this process as the Agent builds it:
// a link to the fake server (commands go to its Main socket), Sensors that
// have read the recorded start-up parameters of normal/player-field.txt, the
// world model of player 2 on the left side, the team's formation and a
// behaviour engine on a small behaviour file. While the rig exists the working
// folder is a temporary one (workDir), where a timer writes its files.
class TimerRig {
public:
  // `options`: the children of the behaviour's root choice. `adjust` runs
  // after the recorded parameters were read, before the world model is built.
  explicit TimerRig(FakeServer& server, std::string const& options = probeOptions(),
                    std::function<void()> const& adjust = {});
  ~TimerRig();

  // One option that dashes every cycle, turns the neck to the ball and says
  // where the ball is.
  static std::string probeOptions();

  TempDir workDir;
  TeamDataDir data;
  std::unique_ptr<ServerCommunicator> communicator;
  std::unique_ptr<Effectors> effectors;
  std::unique_ptr<Sensors> sensors;
  std::unique_ptr<WorldModel> worldModel;
  std::unique_ptr<Formation> formation;
  std::unique_ptr<ZelBehavior> behavior;

private:
  std::string previousWorkDir;
};

// Runs a timer's main loop on a thread of its own.
class LoopThread {
public:
  explicit LoopThread(Timer& timer);
  ~LoopThread();
  // Waits until the loop has returned; after `deadline` the loop is asked to
  // stop (it ends within the server-silence limit) and false is returned.
  bool join(std::chrono::milliseconds deadline);

private:
  std::promise<void> ended;
  std::future<void> endedFuture;
  std::thread thread;
};

// The start-up messages (server_param, player_param, player_type) of a recording.
std::vector<std::string> recordedParameters(std::string const& fixture);

// The server's datagrams of the synchronous recording (synch/player-field.txt) after
// the init reply, up to the first "(think)" after the referee's time_over.
std::vector<std::string> synchSessionUntilTimeOver();

// How often the text occurs.
std::size_t countOf(std::vector<std::string> const& texts, std::string const& text);

// The commands of one cycle: at most one body command, first; at most one each
// of turn_neck, change_view, say, pointto and attentionto; nothing else; every
// say text 10 characters of the say alphabet.
testing::AssertionResult validCycleCommands(std::vector<std::string> const& commands);

#endif
