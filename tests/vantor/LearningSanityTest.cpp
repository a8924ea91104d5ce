/*
 * Runs whole learning tasks and checks that the results are sensible, not just the single calls.
 * Each task derives from a learner, builds its own value function and overrides the task
 * operations; controlLoop then drives them until finishEpisode clears run. The position or x held
 * by the task is the true state, and show copies it into the state variable that the value
 * function reads. It must therefore be called after every change and before the next setState.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "TempDir.h"
#include "vantor/ActionLookupTable.h"
#include "vantor/ActionTileCoding.h"
#include "vantor/Sarsa.h"
#include "vantor/Types.h"
#include "vantor/VarValuesDouble.h"
#include "vantor/VarValuesInt.h"
#include "vantor/Watkins.h"

namespace {

const int CHAIN_LENGTH = 5;

// Deterministic chain of five states: action 1 moves right, action 0 left (state 0
// stays); leaving state 4 to the right ends the episode with reward 1, every other
// transition gives 0. Episodes start in a random state.
template <class L>
class ChainTask : public L {
 public:
  int position = 0;
  int episodes;
  int finished = 0;

  // The base constructor loads the configuration first, so the assignments in the body override
  // it. Both actions must be registered before create, which sizes the table by their number.
  ChainTask(std::string const& confFile, int episodes) : L(confFile), episodes(episodes) {
    auto* state = new State();
    state->registerVariable("position", 0, CHAIN_LENGTH - 1);
    auto* table = new ActionLookupTable(state);
    table->registerAction(nullptr);
    table->registerAction(nullptr);
    table->create();
    this->valueFunction = table;
    this->alpha = 0.1;
    this->gamma = 0.9;
    this->actionSelection = Types::EPSILON_GREEDY;
    this->epsilon = 0.1;
  }
  void setInitialState() override {
    // Random starts make sure that states far from the goal are visited too, even once the policy
    // goes right from everywhere.
    position = rand() % CHAIN_LENGTH;
    show();
  }
  void takeAction() override {
    // Leaving state 4 gives position 5, which is outside the registered range and serves as the
    // end mark for observeState and calculateReward.
    position = this->valueFunction->activeAction == 1 ? position + 1 : std::max(0, position - 1);
  }
  bool observeState() override {
    show();
    return position < CHAIN_LENGTH;
  }
  double calculateReward() override { return position == CHAIN_LENGTH ? 1.0 : 0.0; }
  void finishEpisode() override {
    if (++finished >= episodes) this->run = false;
  }
  // Overwrites the current position, so call it after controlLoop has returned. setState must come
  // before the read, as it selects the table entry for s.
  double q(int s, int a) {
    position = s;
    show();
    this->valueFunction->setState();
    return this->valueFunction->getActionValue(a);
  }

 private:
  // The unchecked cast relies on the variable having been registered with integer bounds.
  void show() { static_cast<VarValuesInt*>(this->valueFunction->state->variables[0])->value = position; }
};

// Going right from s pays 1 after 4 - s further steps, so state 0 gives 0.9^4 = 0.6561. Going left
// costs one step and continues from the state reached: from state 3 that is 0.9 * 0.9^2 = 0.729.
double optimal(int s, int a) {
  if (a == 1) return std::pow(0.9, CHAIN_LENGTH - 1 - s);
  return 0.9 * std::pow(0.9, CHAIN_LENGTH - 1 - std::max(0, s - 1));
}

TEST(LearningSanity, WatkinsOverALookupTableReachesTheOptimalValues) {
  TempDir dir;
  // Transitions and rewards are deterministic, so deltas vanish at the optimum and a constant
  // alpha of 0.1 can still settle within 0.01.
  ChainTask<Watkins> task(dir.path("rl.conf"), 8000);
  task.controlLoop();
  for (int s = 0; s < CHAIN_LENGTH; ++s) {
    for (int a = 0; a < 2; ++a) EXPECT_NEAR(optimal(s, a), task.q(s, a), 0.01) << "state " << s << " action " << a;
  }
}

TEST(LearningSanity, SarsaEndsWithTheOptimalGreedyActions) {
  TempDir dir;
  ChainTask<Sarsa> task(dir.path("rl.conf"), 3000);
  task.controlLoop();
  // Sarsa's values include its own exploration and stay off the optimal ones, so the test compares
  // the order of the two actions alone.
  for (int s = 0; s < CHAIN_LENGTH; ++s) EXPECT_GT(task.q(s, 1), task.q(s, 0)) << "state " << s;
}

// Reach x >= 1 from a start in [0, 0.5] in steps of 0.1 (left stops at 0);
// every step costs 1.
class ReachTask : public Watkins {
 public:
  double x = 0.0;
  double episodeReturn = 0.0;
  std::vector<double> returns;

  explicit ReachTask(std::string const& confFile) : Watkins(confFile) {
    auto* state = new State();
    // Floating-point bounds make this a VarValuesDouble, which the cast in show depends on.
    state->registerVariable("x", 0.0, 1.0);
    auto* function = new ActionTileCoding(state);
    function->registerAction(nullptr);
    function->registerAction(nullptr);
    function->registerTiling(new ActionTilings(8, {{0, 0.02, Types::OPEN}}));
    function->setTraceStorage(Types::SPARSE);
    valueFunction = function;
    alpha = 0.1;
    // Without discounting, the return is minus the number of steps: at best -10 from x = 0 and -5
    // from x = 0.5.
    gamma = 1.0;
    lambda = 0.5;
    actionSelection = Types::EPSILON_GREEDY;
    epsilon = 0.1;
  }
  void setInitialState() override {
    x = 0.1 * (rand() % 6);
    episodeReturn = 0.0;
    show();
  }
  void takeAction() override { x = valueFunction->activeAction == 1 ? x + 0.1 : std::max(0.0, x - 0.1); }
  bool observeState() override {
    show();
    // Ten additions of 0.1 give slightly less than 1.0; without the tolerance such an episode
    // would need an extra step.
    return x < 1.0 - 1e-9;
  }
  double calculateReward() override {
    episodeReturn -= 1.0;
    return -1.0;
  }
  void finishEpisode() override {
    returns.push_back(episodeReturn);
    if (returns.size() >= 500) run = false;
  }

 private:
  void show() { static_cast<VarValuesDouble*>(valueFunction->state->variables[0])->value = x; }
};

TEST(LearningSanity, WatkinsOverTileCodingImprovesItsReturn) {
  TempDir dir;
  ReachTask task(dir.path("rl.conf"));
  task.controlLoop();
  ASSERT_EQ(500u, task.returns.size());
  // Averages over 100 episodes even out the random starts and the exploration, which would make
  // single returns hard to compare.
  double const first = std::accumulate(task.returns.begin(), task.returns.begin() + 100, 0.0) / 100;
  double const last = std::accumulate(task.returns.end() - 100, task.returns.end(), 0.0) / 100;
  EXPECT_GT(last, first);
}

}  // namespace
