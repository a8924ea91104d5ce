// The debugging-tool link: what it adds to a cycle with the link off (one
// test of the setting), and its work per cycle with the link on.
#include "bench/BenchBehavior.h"
#include "debugtool/QorInterface.h"
#include "player/Configuration.h"
#include "player/Timer.h"
#include "server/Effectors.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "timer/DebugToolSession.h"
#include "timer/PlayerCycle.h"
#include "worldmodel/Situation.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <thread>

namespace {

// Standard output is quiet while it exists (the link's progress lines).
class QuietOutput {
public:
  QuietOutput() : saved(std::cout.rdbuf(nullptr)) {}
  ~QuietOutput() { std::cout.rdbuf(saved); }

private:
  std::streambuf* saved;
};

// A timer that is only there to be driven by hand.
class HandTimer : public Timer {
public:
  HandTimer(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior, WorldModel& worldModel)
      : Timer(sensors, effectors, behavior, worldModel) {}
  void mainLoop() override {}
};

// A timer's surroundings: a server link that is never used, the bench behaviour.
struct TimerParts {
  TimerParts()
      : communicator("127.0.0.1", 6000),
        effectors(communicator),
        sensors(communicator),
        timer(sensors, effectors, *bench.behavior, *bench.model),
        cycle(timer) {}

  BenchBehavior bench;
  ServerCommunicator communicator;
  Effectors effectors;
  Sensors sensors;
  HandTimer timer;
  PlayerCycle cycle;
};

// Eleven players a side on their half, the ball at rest in the middle.
void fillWithPlayers(Situation& situation) {
  situation.players.clear();
  for (int k = 0; k < 22; ++k) {
    Player player;
    player.id = static_cast<PLAYER_ID>(k < 11 ? TEAMMATE_1 + k : OPPONENT_1 + (k - 11));
    player.pos = Vector(k < 11 ? -5.0 - 4.0 * k : 5.0 + 4.0 * (k - 11), (k % 5) * 6.0 - 12.0);
    player.vel = Vector(0.0, 0.0);
    player.bodyDir = 0.0;
    player.faceDir = 0.0;
    player.tackleTimer = 0;
    player.stamina = 8000.0;
    player.effort = 1.0;
    player.recovery = 1.0;
    situation.players.push_back(player);
  }
  situation.ball = Ball(Vector(0.0, 0.0), Vector(0.5, 0.1), confidence(0, 0.1, 1.0), confidence(0, 0.1, 1.0));
  situation.cacheValid = false;
}

void setLink(bool on, int port = 6010) {
  Configuration* conf = Configuration::instance();
  conf->qor = on;
  conf->qorhost = "127.0.0.1";
  conf->qorport = port;
}

// With the link off a cycle gains one test of the setting: the singleton is not
// made, nothing is allocated and no system call is made.
void BM_DebugToolHookOff(benchmark::State& state) {
  setLink(false);
  QuietOutput const quiet;
  TimerParts parts;
  DebugToolSession session(parts.timer, parts.cycle);
  session.open();
  for (auto _ : state) {
    session.cycleDone();
    benchmark::ClobberMemory();
  }
  session.close();
}

// One situation of 22 players into a link that is not connected (nothing
// leaves); Arg 1: the nearest-player cache is computed anew each time.
void BM_SendSituation22(benchmark::State& state) {
  setLink(true);
  QuietOutput const quiet;
  BenchBehavior bench;
  QorInterface link;
  Situation situation(10, 10, PLAY_ON);
  fillWithPlayers(situation);
  bool const estimate = state.range(0) == 1;
  for (auto _ : state) {
    if (estimate) situation.cacheValid = false;
    link.sendSituation(situation);
    benchmark::DoNotOptimize(link.buffer.get());
  }
}

// The states and activations of the 53 options, not connected.
void BM_SendOptionStates53(benchmark::State& state) {
  setLink(true);
  QuietOutput const quiet;
  BenchBehavior bench;
  QorInterface link;
  for (auto _ : state) {
    link.sendOptionTree(*bench.behavior, true);
    benchmark::DoNotOptimize(link.buffer.get());
  }
}

// A tool on a loopback socket that answers the CONNECT and then only listens.
class SilentTool {
public:
  SilentTool() : fd(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof where;
    bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where);
    getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
    port = ntohs(where.sin_port);
    answer = std::thread([this] {
      char connect[8];
      sockaddr_in player{};
      socklen_t playerLength = sizeof player;
      if (recvfrom(fd, connect, sizeof connect, 0, reinterpret_cast<sockaddr*>(&player), &playerLength) < 4) return;
      char const reply[6] = {0, 2, connect[2], connect[3], 0, 5};
      sendto(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&player), playerLength);
    });
  }
  ~SilentTool() {
    if (answer.joinable()) answer.join();
    close(fd);
  }

  int fd;
  int port = 0;
  std::thread answer;
};

// The whole work of one cycle with the link on: the tool's datagrams read
// without waiting, the situation of 22 players, the option states, three
// commands and the done request sent to a tool on this machine.
void BM_DebugToolCycle(benchmark::State& state) {
  QuietOutput const quiet;
  SilentTool tool;
  setLink(true, tool.port);
  TimerParts parts;
  fillWithPlayers(parts.bench.model->history.back());
  DebugToolSession session(parts.timer, parts.cycle);
  session.open();
  QorInterface* const link = QorInterface::instance();
  Action const dash(DASH, 10, 80.0);
  Action const neck(TURN_NECK, 10, 30.0);
  Action const say(SAY, 10, std::string("abcdefghij"));
  for (auto _ : state) {
    parts.bench.model->history.back().cacheValid = false;
    link->actions.push_back(dash);
    link->actions.push_back(neck);
    link->actions.push_back(say);
    session.cycleDone();
  }
  session.close();
  setLink(false);
}

}  // namespace

BENCHMARK(BM_DebugToolHookOff);
BENCHMARK(BM_SendSituation22)->Arg(0)->Arg(1);
BENCHMARK(BM_SendOptionStates53);
BENCHMARK(BM_DebugToolCycle)->Unit(benchmark::kMicrosecond);
