#include "worldmodel/WorldModel.h"

#include "bench/BenchScene.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <random>
#include <vector>

namespace {

constexpr PLAYER_ID kMe = TEAMMATE_7;
Vector const kMyPos(-10.0, 5.0);

void setUpSettings() {
  static bool done = false;
  if (done) return;
  done = true;
  Configuration* conf = Configuration::instance();
  BenchScene::resetModel();
  conf->teamName = "Velmora";
  conf->myId = kMe;
  conf->playerNumber = 7;
  conf->numberOfOwnPlayers = 11;
  conf->numberOfOpponents = 11;
  conf->worldModelHistory = 20;
}

// A world model whose newest situation is in play with 22 players spread over the
// field, the own player at kMyPos facing along +x, and a rolling ball.
void fillModel(WorldModel& model) {
  setUpSettings();
  model.history.clear();
  model.sentActions.clear();
  model.seeDone = false;
  model.init();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(-50.0, 50.0);
  std::uniform_real_distribution<double> y(-32.0, 32.0);
  std::uniform_real_distribution<double> speed(-0.5, 0.5);
  Situation& newest = model.history.back();
  newest.playMode = PLAY_ON;
  newest.calculateInitiative();
  for (Player const& p : Situation(newest).players) {
    Player moved = p;
    moved.pos = p.id == kMe ? kMyPos : Vector(x(random), y(random));
    moved.vel = Vector(speed(random), speed(random));
    moved.faceDir = 0.0;
    moved.bodyDir = 0.0;
    newest.setPlayer(moved);
  }
  newest.setBall(Ball(Vector(-5.0, 3.0), Vector(1.0, -0.2), confidence(0, 0.1, 1.0), confidence(0, 0.1, 1.0)));
}

// Server angles of a point as the own player at kMyPos facing 0 sees it (left side).
void serverPolar(Vector const& target, double& distance, double& direction) {
  Vector const d = target - kMyPos;
  distance = std::round(d.length() * 10.0) / 10.0;
  double const own = std::atan2(d.y, d.x) * 180.0 / 3.14159265358979323846;
  direction = std::round(-own);
}

// A see message of the newest cycle: the flags in front of the player, three lines'
// worth of one line, eight players and the ball.
struct SeeMessage {
  std::vector<sensedFlagStruct> flags;
  std::vector<sensedLineStruct> lines;
  std::vector<sensedPlayerStruct> players;
  sensedBallStruct ball;
};

SeeMessage seeMessage(Situation const& newest) {
  SeeMessage see;
  for (int id = 0; id < Field::FLAG_COUNT; ++id) {
    sensedFlagStruct flag;
    serverPolar(Field::posOfPoint(id), flag.distance, flag.direction);
    if (std::fabs(flag.direction) > 45.0) continue;
    flag.id = id;
    see.flags.push_back(flag);
  }
  sensedLineStruct line;
  line.id = 3;
  line.distance = 52.5 - kMyPos.x;
  line.direction = 90.0;
  see.lines.push_back(line);
  int seen = 0;
  for (Player const& p : newest.players) {
    if (p.id == kMe || seen == 8) continue;
    sensedPlayerStruct player;
    serverPolar(p.pos, player.distance, player.direction);
    if (std::fabs(player.direction) > 45.0) continue;
    player.team = p.id >= TEAMMATE_1 ? "Velmora" : "Opp";
    player.unum = p.id >= TEAMMATE_1 ? p.id - 11 : p.id + 1;
    see.players.push_back(player);
    ++seen;
  }
  see.ball.seen = true;
  serverPolar(newest.ball.pos, see.ball.distance, see.ball.direction);
  return see;
}

bodyInfoStruct restingBody() {
  bodyInfoStruct info;
  info.stamina = 8000.0;
  info.effort = 1.0;
  info.speedAmount = 0.3;
  return info;
}

// Error lines would only measure the terminal.
struct QuietErrors {
  QuietErrors() : saved(std::cerr.rdbuf(nullptr)) {}
  ~QuietErrors() { std::cerr.rdbuf(saved); }
  std::streambuf* saved;
};

// Restarts from the filled model every 50 cycles, as the simulated reliabilities
// sink by a factor 0.9 per cycle.
void BM_WorldModelIntegrateBodyInfo(benchmark::State& state) {
  QuietErrors quiet;
  WorldModel model;
  fillModel(model);
  bodyInfoStruct const info = restingBody();
  int cycle = 1;
  for (auto _ : state) {
    if (cycle == 50) {
      state.PauseTiming();
      fillModel(model);
      cycle = 1;
      state.ResumeTiming();
    }
    model.registerSentAction(Action(DASH, model.history.back().time, 60.0));
    bodyInfoStruct confirmed = info;
    confirmed.dashCount = model.history.back().bodyInfo.dashCount + 1;
    model.integrateBodyInfo(confirmed, cycle, UniTime(cycle, 0));
    ++cycle;
    benchmark::DoNotOptimize(model.history.back().players);
  }
}

void BM_WorldModelIntegrateSeeInfo(benchmark::State& state) {
  QuietErrors quiet;
  WorldModel model;
  fillModel(model);
  model.integrateBodyInfo(restingBody(), 1, UniTime(1, 0));
  Situation const start = model.history.back();
  SeeMessage const see = seeMessage(start);
  for (auto _ : state) {
    state.PauseTiming();
    model.history.back() = start;
    model.seeDone = false;
    state.ResumeTiming();
    int const result = model.integrateSeeInfo(see.flags, see.lines, see.players, see.ball, 1, UniTime(1, 5));
    benchmark::DoNotOptimize(result);
  }
}

}  // namespace

BENCHMARK(BM_WorldModelIntegrateBodyInfo);
BENCHMARK(BM_WorldModelIntegrateSeeInfo);
