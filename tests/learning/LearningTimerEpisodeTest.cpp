// The episode hooks of the learning timers: state variables, the step's
// command, the observation, the reward and the end of an episode.
#include "LearningTestSupport.h"
#include "tests/learning/LearningTimerRig.h"

#include "plugins/learning/LearnDribblingHeteroFast.h"
#include "plugins/learning/LearnDribblingStdFast.h"
#include "plugins/learning/LearnDribblingStdSlow.h"
#include "vantor/State.h"
#include "vantor/VarValuesDouble.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Skill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The index is the learner's own numbering, which variableIds translates into a slot of the shared
// state. The cast is unchecked, so the slot must hold a VarValuesDouble.
double variable(DribbleLearningTimer const& learner, int index) {
  auto const* value = static_cast<VarValuesDouble const*>(
      learner.rlState->variables[static_cast<std::size_t>(learner.variableIds[index])]);
  return value->value;
}

double ownKickableArea() {
  return PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, Configuration::instance()->myId);
}

// The ball at `pos` with `vel` in a situation whose own player stands at the
// centre facing along +x.
void putBall(Situation& situation, Vector const& pos, Vector const& vel = Vector(0.0, 0.0)) {
  // The stamp follows the situation's own time, because the rig's situations move on with each
  // cycle sent.
  confidence const sure(situation.time, 0.0, 1.0);
  situation.setBall(Ball(pos, vel, sure, sure));
}

// The same ball in the newest situation and in the ground truth.
void putBallEverywhere(WorldModel& worldModel, Vector const& pos, Vector const& vel = Vector(0.0, 0.0)) {
  // Both copies matter: calculateReward ends an episode when the ground truth alone has lost the
  // ball, so a test that moves just one copy sets up a different case.
  putBall(worldModel.history.back(), pos, vel);
  putBall(worldModel.groundTruth, pos, vel);
}

class LearningEpisodeTest : public ::testing::Test {
protected:
  // A learner of that kind on a new value function over the given actions.
  template <class Learner>
  std::unique_ptr<Learner> learnerWith(std::string const& maName, std::vector<std::string> const& actions) {
    // The action file has to exist before the learner is made, since newMA is false and the
    // learner takes its actions from the folder; newVF is true, so the values start afresh.
    rig.writeActions(maName, actions);
    // Whatever the constructor prints is thrown away. The capture must still be ended, as
    // googletest allows one stdout capture at a time.
    testing::internal::CaptureStdout();
    std::unique_ptr<Learner> learner = rig.makeLearner<Learner>(false, true);
    testing::internal::GetCapturedStdout();
    return learner;
  }

  // One step's command with the action of that index.
  static void take(DribbleLearningTimer& learner, int index) {
    // Setting activeAction directly bypasses the learner's own choice of action, which makes the
    // step repeatable. The step is counted before the command, so a stepCount of 34 becomes the
    // 35th step.
    learner.valueFunction->activeAction = index;
    ++learner.stepCount;
    learner.takeAction();
  }

  // A learner holds on to the sensors, effectors and world model passed to it from here. Tests
  // keep it in a local variable, so it is destroyed before the rig.
  LearningTimerRig rig;
};

// ---------------------------------------------------------------- state variables

TEST_F(LearningEpisodeTest, StandardVariablesMirrorTheBallOntoThePositiveSide) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45"});
  // devFull is the velocity's direction in 0 to 360, devCut the same angle limited to -20 to 20,
  // both after mirroring. With the ball at y = -0.4 a velocity at 30 degrees turns into -30, hence
  // 330 and -20; with the ball at y = 0.4 it stays 30 and is cut to 20. An undefined velocity
  // gives 360 and 20, with the speed at its upper limit of 0.5.
  struct Case {
    Vector pos;
    Vector vel;
    double relBallX, relBallY, ballVelAbs, devFull, devCut;
  } const cases[] = {
      {Vector(0.5, 0.0), Vector(0.0, 0.0), 0.5, 0.0, 0.0, 0.0, 0.0},
      {Vector(0.3, 0.4), Vector(0.2 * std::cos(M_PI / 6), 0.2 * std::sin(M_PI / 6)), 0.3, 0.4, 0.2, 30.0, 20.0},
      {Vector(0.3, -0.4), Vector(0.2 * std::cos(M_PI / 6), 0.2 * std::sin(M_PI / 6)), 0.3, 0.4, 0.2, 330.0, -20.0},
      {Vector(0.3, -0.4), Vector(0.0, -0.1), 0.3, 0.4, 0.1, 90.0, 20.0},
      {Vector(0.3, 0.4), Vector(0.01, -0.001), 0.3, 0.4, std::hypot(0.01, 0.001), 360.0 - 5.710593, -5.710593},
      // Clamped into the ranges.
      {Vector(2.0, -3.0), Vector(0.9, 0.0), 1.085, 1.085, 0.5, 0.0, 0.0},
      // An undefined velocity is the undefined deviation on either side.
      {Vector(0.3, -0.4), Vector(), 0.3, 0.4, 0.5, 360.0, 20.0},
      {Vector(0.3, 0.4), Vector(), 0.3, 0.4, 0.5, 360.0, 20.0},
  };
  for (Case const& c : cases) {
    // This is a copy, so the cases leave the rig's history as it was.
    Situation situation = rig.worldModel().history.back();
    putBall(situation, c.pos, c.vel);
    learner->computeVariables(situation);
    EXPECT_NEAR(variable(*learner, 0), c.relBallX, 1e-4) << c.pos;
    EXPECT_NEAR(variable(*learner, 1), c.relBallY, 1e-4) << c.pos;
    EXPECT_NEAR(variable(*learner, 2), c.ballVelAbs, 1e-4) << c.pos;
    // Index 3 has no column in the table because it is 0 in each case.
    EXPECT_NEAR(variable(*learner, 3), 0.0, 1e-9) << c.pos;
    EXPECT_NEAR(variable(*learner, 4), c.devFull, 1e-2) << c.pos << " " << c.vel;
    EXPECT_NEAR(variable(*learner, 5), c.devCut, 1e-2) << c.pos << " " << c.vel;
  }
}

// kickRangeDist: the ball's distance one cycle after a dash of the learner's
// power, less the standard kickable area.
TEST_F(LearningEpisodeTest, KickRangeDistanceFollowsTheLearnersSimulatedDash) {
  auto slow = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45"});
  Situation situation = rig.worldModel().history.back();
  putBall(situation, Vector(1.3, 0.0));
  slow->computeVariables(situation);
  double const afterDash45 = DribbleLearningTimer::relativeBallAfterDash(situation, 45.0);
  // A dash of 45 brings the player 0.27 nearer, so 1.3 becomes 1.03 and the variable 1.03 - 1.085
  // = -0.055. For the fast learner's dash of 100 below, 1.6 becomes 1.0 and the variable -0.085.
  EXPECT_NEAR(afterDash45, 1.3 - 45.0 * 0.006, 1e-9);
  EXPECT_NEAR(variable(*slow, 6), afterDash45 - 1.085, 1e-9);
  // The first learner goes before the second is made, so that one learner at a time works on the
  // rig. The copied situation stays usable for both.
  slow.reset();

  auto fast = learnerWith<LearnDribblingStdFast>("dribbleStdFast.ma", {"DASH \t100"});
  putBall(situation, Vector(1.6, 0.0));
  fast->computeVariables(situation);
  double const afterDash100 = DribbleLearningTimer::relativeBallAfterDash(situation, 100.0);
  EXPECT_NEAR(afterDash100, 1.6 - 100.0 * 0.006, 1e-9);
  EXPECT_NEAR(variable(*fast, 6), afterDash100 - 1.085, 1e-9);
  // The fast learner's ranges are wider.
  putBall(situation, Vector(0.8, 0.0), Vector(1.2, 0.0));
  fast->computeVariables(situation);
  // The slow learner would have cut this speed to 0.5.
  EXPECT_NEAR(variable(*fast, 2), 1.2, 1e-9);
}

// Positions are divided by the kickable area, while the speed is not. This learner has no cut
// deviation at index 5; the kick range distance sits there instead, and it is measured with the
// full dash power and the player type's own area.
TEST_F(LearningEpisodeTest, HeterogeneousVariablesAreInKickableAreasOfTheType) {
  auto learner = learnerWith<LearnDribblingHeteroFast>("dribbleHeteroFast.ma", {"DASH_MAX \t0.12"});
  double const area = ownKickableArea();
  Situation situation = rig.worldModel().history.back();
  putBall(situation, Vector(0.6, -0.3), Vector(0.2 * std::cos(M_PI / 6), 0.2 * std::sin(M_PI / 6)));
  learner->computeVariables(situation);
  EXPECT_NEAR(variable(*learner, 0), 0.6 / area, 1e-4);
  EXPECT_NEAR(variable(*learner, 1), 0.3 / area, 1e-4);
  EXPECT_NEAR(variable(*learner, 2), 0.2, 1e-4);
  EXPECT_NEAR(variable(*learner, 4), 330.0, 1e-2);
  // The ball is still deep inside the area after the dash, so the difference is held at the lower
  // limit of -0.3. The next position, 1.6 ahead, gives a value above that limit and so shows the
  // unclamped formula.
  EXPECT_NEAR(variable(*learner, 5), -0.3, 1e-9);
  putBall(situation, Vector(1.6, 0.0));
  learner->computeVariables(situation);
  double const full = Skill::dashPowerForSend(situation.myself(), 100.0);
  EXPECT_EQ(full, 100.0);
  EXPECT_NEAR(variable(*learner, 5), DribbleLearningTimer::relativeBallAfterDash(situation, full) - area, 1e-9);
  EXPECT_GT(variable(*learner, 5), -0.3);
  // The own player is of type 0.
  EXPECT_EQ(variable(*learner, 6), 1.0);
  EXPECT_EQ(LearnDribblingHeteroFast::speedScale(0), 1.0);

  putBall(situation, Vector(0.6, -0.3), Vector());
  learner->computeVariables(situation);
  EXPECT_EQ(variable(*learner, 4), 360.0);
}

// ---------------------------------------------------------------- the step's command

TEST_F(LearningEpisodeTest, StepSendsTheMetaActionsCommandOrOnlyDone) {
  // The distances 1.085 and 1.095 enclose the reach limit: the first still allows a kick, the
  // second leaves the step without a command. A plain dash is sent at 1.3 as well, since it needs
  // no ball.
  struct Case {
    double ballAhead;
    int action;  // DASH 45, KICK_VELOCITY 0.3 0, DASH_MAX 0.15
    char const* kind;  // of the command before "(done)"; empty: none
    int dashes, kicks;
  } const cases[] = {
      {0.5, 0, "dash", 1, 0},   {1.3, 0, "dash", 1, 0},    {0.5, 1, "kick", 0, 1},
      {1.085, 1, "kick", 0, 1}, {1.095, 1, "", 0, 0},      {1.2, 1, "", 0, 0},
      // The slow learner takes DASH_MAX as a kick: tested for reach, counted as a kick.
      {0.5, 2, "dash", 0, 1},   {1.2, 2, "", 0, 0},
  };
  auto learner =
      learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45", "KICK_VELOCITY \t0.3 \t0", "DASH_MAX \t0.15"});
  for (Case const& c : cases) {
    // The learner is shared by all cases, so its counters are cleared here and the expected counts
    // hold for a single step.
    learner->dashCount = learner->kickCount = learner->dashRow = learner->kickRow = 0;
    learner->actionUses.assign(3, 0);
    putBallEverywhere(rig.worldModel(), Vector(c.ballAhead, 0.0));
    // The rig returns everything sent since the learner was made; the texts beyond this count
    // belong to the current step.
    std::size_t const before = rig.sentTexts().size();
    take(*learner, c.action);
    std::vector<std::string> const sent = rig.sentTexts();
    std::vector<std::string> const step(sent.begin() + static_cast<long>(before), sent.end());
    ASSERT_FALSE(step.empty());
    EXPECT_EQ(step.back(), "(done)");
    // A kick out of reach is dropped, yet the step still sends "(done)" and still counts as a use
    // of the chosen action.
    if (*c.kind == '\0') {
      EXPECT_EQ(step.size(), 1u) << c.ballAhead << " " << c.action;
      EXPECT_EQ(learner->currentAction->type, UNDEF_ACTION);
    } else {
      ASSERT_EQ(step.size(), 2u) << c.ballAhead << " " << c.action;
      EXPECT_EQ(commandKind(step[0]), c.kind);
    }
    EXPECT_EQ(learner->dashCount, c.dashes) << c.ballAhead << " " << c.action;
    EXPECT_EQ(learner->kickCount, c.kicks) << c.ballAhead << " " << c.action;
    EXPECT_EQ(learner->actionUses[static_cast<std::size_t>(c.action)], 1);
  }
  EXPECT_EQ(learner->currentAction->type, UNDEF_ACTION);
}

TEST_F(LearningEpisodeTest, ForecastsCountDashesAndKicksThatLeaveTheBallBehind) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45", "KICK_VELOCITY \t0.54 \t0"});
  // The counters add up over the test. From 0.35 a dash of 45 leaves the ball 0.08 ahead, which is
  // in reach; from -0.9 it leaves the ball 1.17 behind, beyond 1.085, and the forecast counts it.
  putBallEverywhere(rig.worldModel(), Vector(0.35, 0.0));
  take(*learner, 0);
  EXPECT_EQ(learner->simOutDash, 0);
  putBallEverywhere(rig.worldModel(), Vector(-0.9, 0.0));
  take(*learner, 0);
  EXPECT_EQ(learner->simOutDash, 1);
  putBallEverywhere(rig.worldModel(), Vector(0.3, 0.0));
  take(*learner, 1);
  EXPECT_EQ(learner->simOutKick, 0);
  // Moved 0.54 further, the ball ends at 1.14 and is out of reach, whereas from 0.3 it ended at
  // 0.84.
  putBallEverywhere(rig.worldModel(), Vector(0.6, 0.0));
  take(*learner, 1);
  EXPECT_EQ(learner->simOutKick, 1);
}

TEST_F(LearningEpisodeTest, FastLearnersTakeDashMaxAsADashWhateverTheBall) {
  auto fast = learnerWith<LearnDribblingStdFast>("dribbleStdFast.ma", {"DASH_MAX \t0.15", "KICK_VELOCITY \t0.7 \t0"});
  // At 3.0 no kick is possible, so a learner that tested DASH_MAX for reach, as the slow one does,
  // would send no command here.
  putBallEverywhere(rig.worldModel(), Vector(3.0, 0.0));
  take(*fast, 0);
  EXPECT_EQ(fast->dashCount, 1);
  EXPECT_EQ(fast->dashRow, 1);
  EXPECT_EQ(fast->currentAction->type, DASH);
}

// The heterogeneous learner kicks only with the ball 0.05 inside its kickable area.
TEST_F(LearningEpisodeTest, HeterogeneousKickNeedsTheBallWellInsideTheKickableArea) {
  auto learner = learnerWith<LearnDribblingHeteroFast>("dribbleHeteroFast.ma",
                                                       {"DASH_MAX \t0.12", "KICK_VELOCITY \t0.65 \t0"});
  // The learner normally gets this value in setInitialState, which this test does not call, so it
  // is set by hand before the first action.
  learner->kickableArea = ownKickableArea();
  putBallEverywhere(rig.worldModel(), Vector(ownKickableArea() - 0.06, 0.0));
  take(*learner, 1);
  EXPECT_EQ(learner->currentAction->type, KICK);
  EXPECT_EQ(learner->kickCount, 1);

  putBallEverywhere(rig.worldModel(), Vector(ownKickableArea() - 0.04, 0.0));
  take(*learner, 1);
  EXPECT_EQ(learner->currentAction->type, UNDEF_ACTION);
  // The refused kick also ends the run of kicks, while kickCount keeps the one that was really
  // sent.
  EXPECT_EQ(learner->kickRow, 0);
  // calculateReward signals the end of an episode by clearing this flag, so it must be true
  // beforehand for the check to mean anything.
  learner->inEpisode = true;
  EXPECT_EQ(learner->calculateReward(), -40.0);
  EXPECT_FALSE(learner->inEpisode);
  EXPECT_EQ(learner->emptyCount, 1);
  EXPECT_EQ(learner->kickCount, 1);
}

// ---------------------------------------------------------------- rewards

struct RewardStep {
  int action;        // index taken
  bool collision;    // the newest situation reports one
  double reward;
};

// Runs steps with the ball kept kickable; the rewards in order.
std::vector<double> rewardsOf(DribbleLearningTimer& learner, WorldModel& worldModel,
                              std::vector<RewardStep> const& steps) {
  // The order matters: the action is taken first, then the collision is reported, then the reward
  // is read. The step count keeps growing over several calls on one learner, so their steps
  // together must stay below the episode limit, 35 for the slow learner.
  std::vector<double> rewards;
  for (RewardStep const& step : steps) {
    learner.valueFunction->activeAction = step.action;
    ++learner.stepCount;
    learner.takeAction();
    // No new situation arrives between steps, so the flag is written each time; otherwise one
    // collision would carry over to the next step.
    worldModel.history.back().ballCollision = step.collision;
    learner.inEpisode = true;
    rewards.push_back(learner.calculateReward());
    EXPECT_TRUE(learner.inEpisode);
  }
  return rewards;
}

std::vector<double> expectedRewards(std::vector<RewardStep> const& steps) {
  std::vector<double> rewards;
  for (RewardStep const& step : steps) rewards.push_back(step.reward);
  return rewards;
}

TEST_F(LearningEpisodeTest, SlowLearnerRewardsDashRunsAndPunishesKickRuns) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45", "KICK_VELOCITY \t0.3 \t0"});
  putBallEverywhere(rig.worldModel(), Vector(0.5, 0.0));
  // The nth dash in a row earns 4.5 * n, up to n = 6: the sixth and the seventh both earn 27,
  // though the run itself goes on to 7.
  std::vector<RewardStep> const dashes = {{0, false, 4.5},  {0, false, 9.0},  {0, false, 13.5}, {0, false, 18.0},
                                          {0, false, 22.5}, {0, false, 27.0}, {0, false, 27.0}};
  EXPECT_EQ(rewardsOf(*learner, rig.worldModel(), dashes), expectedRewards(dashes));
  EXPECT_EQ(learner->maxDashRow, 7);

  // Without this reset the next dash would continue the run of seven and earn 27 instead of 4.5.
  learner->dashRow = 0;
  learner->dashRowSum = learner->dashRows = 0;
  // The nth kick in a row costs 9 * n * n, so 9, 36 and 81. A run enters the sums when the other
  // kind of action closes it: two dashes at the first kick, three kicks at the last dash. That
  // last dash is still an open run and is not in dashRowSum.
  std::vector<RewardStep> const mixed = {{0, false, 4.5}, {0, false, 9.0}, {1, false, -9.0}, {1, false, -36.0},
                                         {1, false, -81.0}, {0, false, 4.5}};
  EXPECT_EQ(rewardsOf(*learner, rig.worldModel(), mixed), expectedRewards(mixed));
  EXPECT_EQ(learner->dashRowSum, 2);
  EXPECT_EQ(learner->dashRows, 1);
  EXPECT_EQ(learner->kickRowSum, 3);
  EXPECT_EQ(learner->kickRows, 1);

  // A collision in the fourth dash of a run.
  learner->dashRow = 0;
  learner->dashRowSum = learner->dashRows = learner->collisionCount = 0;
  // The collision replaces the 18 that a fourth dash would earn and closes the run. The run is
  // entered with length 3, without the colliding dash, and the next dash starts again at 4.5.
  std::vector<RewardStep> const collision = {{0, false, 4.5}, {0, false, 9.0}, {0, false, 13.5}, {0, true, -150.0},
                                             {0, false, 4.5}};
  EXPECT_EQ(rewardsOf(*learner, rig.worldModel(), collision), expectedRewards(collision));
  EXPECT_EQ(learner->dashRowSum, 3);
  EXPECT_EQ(learner->dashRows, 1);
  EXPECT_EQ(learner->collisionCount, 1);
}

TEST_F(LearningEpisodeTest, FastLearnerRewardsOnlyStrongDashes) {
  auto learner = learnerWith<LearnDribblingStdFast>(
      "dribbleStdFast.ma", {"DASH \t100", "DASH \t80", "KICK_VELOCITY \t0.7 \t0", "DASH_MAX \t0.15"});
  putBallEverywhere(rig.worldModel(), Vector(0.5, 0.0));
  // Strong dashes earn 3.7 * n up to n = 4, dashes of 80 earn nothing, and the nth kick in a row
  // costs 8 * n * n, so 8 and 32.
  std::vector<RewardStep> const steps = {{0, false, 3.7},  {0, false, 7.4},   {0, false, 11.1}, {0, false, 14.8},
                                         {0, false, 14.8}, {1, false, 0.0},   {1, false, 0.0},  {2, false, -8.0},
                                         {2, false, -32.0}, {0, true, -100.0}};
  std::vector<double> const rewards = rewardsOf(*learner, rig.worldModel(), steps);
  ASSERT_EQ(rewards.size(), steps.size());
  // Multiples of 3.7 are not exact in binary, so these rewards are compared with a tolerance,
  // unlike the multiples of 4.5 and 5 in the other reward tests.
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(rewards[i], steps[i].reward, 1e-9) << i;
  // The weak dashes still lengthened the run that the kick closed.
  EXPECT_EQ(learner->dashRowSum, 7);
  // Five dashes of 100, two of 80 and the colliding one make 8. The colliding dash counts here
  // although it adds nothing to the run sum of 5 + 2.
  EXPECT_EQ(learner->dashCount, 8);
  take(*learner, 3);
  EXPECT_EQ(learner->dashCount, 9);
}

TEST_F(LearningEpisodeTest, HeterogeneousLearnerRewardsDashesOfAtLeast85PerCentOfTheFullPower) {
  auto learner = learnerWith<LearnDribblingHeteroFast>(
      "dribbleHeteroFast.ma", {"DASH \t100", "DASH \t84", "DASH \t85", "KICK_VELOCITY \t0.65 \t0"});
  learner->kickableArea = ownKickableArea();
  putBallEverywhere(rig.worldModel(), Vector(0.5, 0.0));
  // A dash of 84 earns nothing but still opens the run, so the dash of 85 after it is the second
  // and earns 5 * 2 = 10. The reward stops growing at n = 5 with 25, and the nth kick costs 9.5 *
  // n * n, so 9.5 and 38.
  std::vector<RewardStep> const steps = {{1, false, 0.0},  {2, false, 10.0}, {0, false, 15.0}, {0, false, 20.0},
                                         {0, false, 25.0}, {0, false, 25.0}, {3, false, -9.5}, {3, false, -38.0},
                                         {0, true, -100.0}};
  EXPECT_EQ(rewardsOf(*learner, rig.worldModel(), steps), expectedRewards(steps));
}

TEST_F(LearningEpisodeTest, LostBallEmptyActionAndStepLimitEndTheEpisode) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45", "KICK_VELOCITY \t0.3 \t0"});
  WorldModel& worldModel = rig.worldModel();

  // A kick chosen with the ball 1.2 away.
  putBallEverywhere(worldModel, Vector(1.2, 0.0));
  take(*learner, 1);
  learner->inEpisode = true;
  EXPECT_EQ(learner->calculateReward(), -400.0);
  EXPECT_FALSE(learner->inEpisode);
  EXPECT_EQ(learner->emptyCount, 1);
  EXPECT_EQ(learner->kickCount, 0);

  // The ground truth has lost the ball, the newest situation not.
  putBallEverywhere(worldModel, Vector(0.5, 0.0));
  take(*learner, 0);
  // The ground truth is changed after the command was sent, so the action itself is valid and only
  // the true position of the ball ends the episode.
  putBall(worldModel.groundTruth, Vector(1.5, 0.0));
  learner->inEpisode = true;
  EXPECT_EQ(learner->calculateReward(), -400.0);
  EXPECT_FALSE(learner->inEpisode);

  // The 35th step keeps its reward and ends the episode.
  putBallEverywhere(worldModel, Vector(0.5, 0.0));
  // The dash above left a run open; clearing it makes this dash the first of a run, worth 4.5.
  learner->dashRow = 0;
  learner->stepCount = 34;
  take(*learner, 0);
  learner->inEpisode = true;
  EXPECT_EQ(learner->calculateReward(), 4.5);
  EXPECT_FALSE(learner->inEpisode);
}

// ---------------------------------------------------------------- episode start and observation

TEST_F(LearningEpisodeTest, EpisodeStartsWithAMoveAndTheGroundTruthInTheHistory) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45"});
  int const moveTime = rig.worldModel().groundTruth.time;
  FieldState state = LearningTimerRig::ballAhead(0.7);
  // The cycle is sent ahead because setInitialState senses one after its move, and nothing else
  // would send it in this single-threaded test.
  rig.sendCycle(state);
  // Cleared so that the true value checked below can only come from setInitialState.
  rig.worldModel().seeDone = false;
  learner->setInitialState();
  std::vector<std::string> const sent = rig.sentTexts();
  // The second coordinate is a negative zero, which prints as "-0"; the comparison is on the exact
  // text.
  EXPECT_EQ(sent, (std::vector<std::string>{"(move 0 -0)", "(done)"}));
  EXPECT_EQ(rig.worldModel().situation().time, rig.time);
  EXPECT_EQ(rig.worldModel().groundTruth.time, rig.time);
  EXPECT_GT(rig.time, moveTime);
  EXPECT_TRUE(rig.worldModel().seeDone);
  EXPECT_TRUE(learner->thinkReceived());
  EXPECT_NEAR(variable(*learner, 0), 0.7, 1e-6);
}

TEST_F(LearningEpisodeTest, HeterogeneousEpisodesStartTwentyMetresFromTheCentre) {
  auto learner = learnerWith<LearnDribblingHeteroFast>("dribbleHeteroFast.ma", {"DASH_MAX \t0.12"});
  // Multiples of 100 start at -20 and the others at 20; the values cover both sides of a multiple
  // and a second multiple.
  for (int episode : {99, 100, 101, 200}) {
    learner->episodeCount = episode;
    // Zeroed in each round, so the check at the end shows that every episode start reads the area
    // again.
    learner->kickableArea = 0.0;
    rig.sendCycle(LearningTimerRig::ballAhead(0.5));
    learner->setInitialState();
    std::vector<std::string> const sent = rig.sentTexts();
    ASSERT_GE(sent.size(), 2u);
    // Texts of earlier rounds remain in the list, so the move is looked up from the end, just
    // before the closing "(done)".
    EXPECT_EQ(sent[sent.size() - 2], episode % 100 == 0 ? "(move -20 -0)" : "(move 20 -0)") << episode;
    EXPECT_EQ(learner->kickableArea, ownKickableArea());
  }
}

TEST_F(LearningEpisodeTest, ObservationEndsTheEpisodeWhenTheBallIsOutOfReach) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45", "KICK_VELOCITY \t0.3 \t0"});
  struct Case {
    double ballAhead;
    bool kept;
  } const cases[] = {{0.5, true}, {1.0, true}, {1.2, false}, {5.0, false}};
  int failures = 0;
  for (Case const& c : cases) {
    // The ball is put back in reach before each kick, so that the kick is really taken and a loss
    // is booked on action 1. The cycle sent afterwards then brings the distance under test.
    putBallEverywhere(rig.worldModel(), Vector(0.5, 0.0));
    take(*learner, 1);
    rig.sendCycle(LearningTimerRig::ballAhead(c.ballAhead));
    EXPECT_EQ(learner->observeState(), c.kept) << c.ballAhead;
    failures += c.kept ? 0 : 1;
    EXPECT_EQ(learner->actionFailures[1], failures);
    // The variables are computed for a lost ball too, with 1.2 and 5.0 both held at 1.085.
    EXPECT_NEAR(variable(*learner, 0), std::min(c.ballAhead, 1.085), 1e-6);
  }
  EXPECT_FALSE(learner->stopNow);
}

// A sense that ends without "(think)" (SIGINT before the learner, the
// server's silence) stops the learner as SIGINT does.
TEST_F(LearningEpisodeTest, SenseWithoutThinkStopsTheLearner) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45"});
  // The flag is static and outlives the test, so it is set back at the end. The EXPECT checks do
  // not return early, so that line is reached even when one fails.
  Timer::continueLoop = false;
  EXPECT_FALSE(learner->observeState());
  EXPECT_TRUE(learner->stopNow);
  Timer::continueLoop = true;
}

// ---------------------------------------------------------------- end of an episode

TEST(LearningDistanceEntryTest, RoundsHalvesToEvenAndBoundsTheEntry) {
  // Halves go to the even neighbour, so 0.5 gives 0 while 1.5 gives 2. Converting a double outside
  // the range of int, or NaN, is undefined in C++, so such values must be bounded before the
  // conversion; NaN and the undefined distance land in the last entry, 40.
  struct Case {
    double distance;
    int entry;
  } const cases[] = {
      {0.0, 0},         {0.4, 0},     {0.5, 0},           {1.5, 2},        {2.5, 2},
      {3.49, 3},        {39.4, 39},   {39.5, 40},         {39.6, 40},      {40.49, 40},
      {40.5, 40},       {1e300, 40},  {-3.0, 0},          {-1e300, 0},     {UNDEF_DOUBLE, 40},
      {INFINITY, 40},   {-INFINITY, 40}, {NAN, 40},
  };
  for (auto const& c : cases) EXPECT_EQ(DribbleLearningTimer::distanceEntry(c.distance), c.entry) << c.distance;
}

TEST_F(LearningEpisodeTest, FinishedEpisodesAreCountedAndReportedEveryHundred) {
  auto learner = learnerWith<LearnDribblingStdSlow>("dribbleStdSlow.ma", {"DASH \t45", "KICK_VELOCITY \t0.3 \t0"});
  Situation& truth = rig.worldModel().groundTruth;
  // This is a copy: a changed position takes effect only through setPlayer.
  Player me = truth.myself();

  me.pos = Vector(3.0, 4.0);
  truth.setPlayer(me);
  learner->episodeCount = 99;
  learner->stepCount = 35;
  learner->dashRow = 3;
  testing::internal::CaptureStderr();
  // The player at (3, 4) is 5 from the centre, which gives histogram entry 5. Finishing also
  // closes the open run of three dashes, and with episode 99 nothing is printed.
  learner->finishEpisode();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(learner->episodeLengthHistogram[35], 1);
  EXPECT_EQ(learner->distanceHistogram[5], 1);
  EXPECT_EQ(learner->dashRowSum, 3);
  EXPECT_EQ(learner->dashRows, 1);
  EXPECT_EQ(learner->dashRow, 0);
  EXPECT_EQ(learner->totalSteps, 35);
  EXPECT_EQ(learner->distanceSum, 5.0);

  // An undefined position gives an undefined distance: it is entered at 40 and becomes the
  // maximum, while the minimum stays at 5 from the first episode.
  me.pos = Vector();
  truth.setPlayer(me);
  learner->episodeCount = 100;
  learner->stepCount = 2;
  learner->kickRow = 2;
  testing::internal::CaptureStderr();
  learner->finishEpisode();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "episodes = 100\n");
  EXPECT_EQ(learner->distanceHistogram[40], 1);
  EXPECT_EQ(learner->kickRowSum, 2);
  EXPECT_EQ(learner->minDistance, 5.0);
  EXPECT_EQ(learner->maxDistance, UNDEF_DOUBLE);
  // finishEpisode reads the episode number but does not advance it.
  EXPECT_EQ(learner->episodeCount, 100);
}

}  // namespace
