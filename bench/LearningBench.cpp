#include "bench/BenchScene.h"
#include "player/Configuration.h"
#include "plugins/learning/DribbleLearnerData.h"
#include "plugins/learning/DribbleLearningTimer.h"
#include "plugins/learning/LearnDribblingHeteroFast.h"
#include "plugins/learning/RLInterface.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/State.h"
#include "worldmodel/Situation.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

char const* const NAMES[] = {"dribbleStdSlow", "dribbleStdFast", "dribbleHeteroFast"};

// Runs a piece of code with the standard output thrown away (the file readers talk).
template <typename Code>
void quietly(Code code) {
  std::fflush(stdout);
  int const saved = dup(1);
  FILE* sink = std::fopen("/dev/null", "w");
  if (sink != nullptr) dup2(fileno(sink), 1);
  code();
  std::fflush(stdout);
  if (saved >= 0) {
    dup2(saved, 1);
    close(saved);
  }
  if (sink != nullptr) std::fclose(sink);
}

// The untrained data of the three learners in a directory of its own.
class GeneratedData {
public:
  GeneratedData() {
    char pattern[] = "/tmp/kivbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    dir = pattern;
    quietly([this] {
      for (int i = 0; i < 3; ++i) {
        std::string const base = dir + "/" + NAMES[i];
        DribbleLearnerData::writeNewFiles(static_cast<DribbleLearnerData::Learner>(i), base + ".vf", base + ".ma");
      }
    });
  }
  ~GeneratedData() {
    for (char const* name : NAMES) {
      std::remove((dir + "/" + name + ".vf").c_str());
      std::remove((dir + "/" + name + ".ma").c_str());
    }
    rmdir(dir.c_str());
  }
  std::string dir;
};

GeneratedData& data() {
  static GeneratedData theData;
  return theData;
}

// What every player does at start-up: load the three value functions (about 70 MB).
void BM_RLInterfaceInit(benchmark::State& state) {
  setenv("LEARNING_DIR", data().dir.c_str(), 1);
  for (auto _ : state) {
    quietly([] { RLInterface::instance()->init(); });
  }
}
BENCHMARK(BM_RLInterfaceInit)->Unit(benchmark::kMillisecond);

// The learned dribble's per-cycle question to the heterogeneous skill (1427 actions).
void BM_RLInterfaceHeteroQuery(benchmark::State& state) {
  setenv("LEARNING_DIR", data().dir.c_str(), 1);
  quietly([] { RLInterface::instance()->init(); });
  srand(1);
  for (auto _ : state) {
    double const x = rand() / 2147483648.0;
    benchmark::DoNotOptimize(RLInterface::instance()->getDribbleHeteroFastMetaAction(
        x - 0.5, x, 0.8 * x, 0.4 * x, 360.0 * x, 0.2 - 0.4 * x, 0.8 + 0.5 * x));
  }
}
BENCHMARK(BM_RLInterfaceHeteroQuery);

// ---- one step of a learning timer, without the server ----

PLAYER_ID const kLearner = static_cast<PLAYER_ID>(13);

void prepareLearnerModel() {
  Configuration* conf = Configuration::instance();
  static bool done = false;
  if (!done) {
    done = true;
    BenchScene::resetModel();
  }
  conf->playingSide = 0;
  conf->myId = kLearner;
}

// The learner alone with the ball, as in a learning run.
Situation learningSituation(double ballX, double ballY, double ballSpeed) {
  confidence const sure(100, 0.0, 1.0);
  Situation s(100, 100, PLAY_ON);
  s.setPlayer(Player(kLearner, Vector(0.0, 0.0), Vector(0.2, 0.0), 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0,
                     VIEW_NORMAL, VIEW_HIGH, 8000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure,
                     false, false));
  s.setBall(Ball(Vector(ballX, ballY), Vector(ballSpeed, 0.02), sure, sure));
  return s;
}

// Per step, what the learner computes between the server's think and its
// done: the traces, the chosen meta-action's command and forecast, the
// features of the next situation in the State, the greedy choice and the
// Q(lambda) update. Traces start afresh every 35 steps, as episodes do.
void BM_LearningStep(benchmark::State& state) {
  prepareLearnerModel();
  auto const learner = static_cast<DribbleLearnerData::Learner>(state.range(0));
  bool const hetero = learner == DribbleLearnerData::HETERO_FAST;
  double const simulatedDash = learner == DribbleLearnerData::STD_SLOW ? 45.0 : 100.0;
  std::vector<MetaAction const*> const actions = DribbleLearnerData::newActionSet(learner);
  std::unique_ptr<ActionTileCoding> valueFunction(DribbleLearnerData::newValueFunction(learner, actions));
  State* rlState = valueFunction->state;

  std::mt19937 random(5);
  std::uniform_real_distribution<double> ballX(-0.6, 0.9);
  std::uniform_real_distribution<double> ballY(-0.7, 0.7);
  std::uniform_real_distribution<double> speed(0.0, 0.8);
  std::vector<Situation> situations;
  for (int i = 0; i < 64; ++i) situations.push_back(learningSituation(ballX(random), ballY(random), speed(random)));

  valueFunction->setState();
  double currentValue = valueFunction->setGreedyActionIndex();
  long step = 0;
  for (auto _ : state) {
    Situation const& now = situations[static_cast<std::size_t>(step % 64)];
    Situation const& next = situations[static_cast<std::size_t>((step + 1) % 64)];
    if (step % 35 == 0) valueFunction->initEligibilityTraces();
    valueFunction->updateEligibilityTraces(0.9, 0.5);
    valueFunction->replacingTraces(1.0);

    auto const* action = static_cast<MetaAction const*>(actions[static_cast<std::size_t>(valueFunction->activeAction)]);
    Action const command = action->calculateAction(now);
    if (!hetero) {
      double const after = command.type == KICK ? DribbleLearningTimer::relativeBallAfterKick(now, command)
                                                : DribbleLearningTimer::relativeBallAfterDash(now, simulatedDash);
      benchmark::DoNotOptimize(after);
    }

    DribbleLearningTimer::Features features;
    if (hetero) {
      LearnDribblingHeteroFast::heteroFeatures(next, features);
    } else {
      DribbleLearningTimer::standardFeatures(next, simulatedDash, features);
    }
    // The variables were registered in the order of the features: ids 0 to 6.
    for (int i = 0; i < DribbleLearningTimer::VARIABLE_COUNT; ++i) RLInterface::setClampedValue(rlState, i, features[i]);
    valueFunction->setState();

    double const reward = command.type == KICK ? -9.0 : 4.5;
    double delta = reward - currentValue;
    currentValue = valueFunction->setGreedyActionIndex();
    delta += 0.9 * currentValue;
    valueFunction->updateWeights(0.1, delta);
    currentValue = valueFunction->getActionValue(valueFunction->activeAction);
    ++step;
  }
  state.SetLabel(std::to_string(actions.size()) + " actions");
}
BENCHMARK(BM_LearningStep)
    ->Arg(DribbleLearnerData::STD_SLOW)
    ->Arg(DribbleLearnerData::STD_FAST)
    ->Arg(DribbleLearnerData::HETERO_FAST)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
