// The assist analyzer: candidates, samples toward the goal, end speed, safety and shot.
#include "analyzer/AssistAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class AssistAnalyzerTest : public AnalyzerTest {
protected:
  static constexpr PLAYER_ID ME = MATE;  // #8

  void SetUp() override {
    AnalyzerTest::SetUp();
    playAs(ME);
    pool.OffsideX = 45.0;
    analyzer = make<AssistAnalyzer>();
  }

  // The own player with the ball 0.5 m ahead, the others at rest.
  Situation scene(Vector const& myPos, std::vector<Player> const& others) const {
    Situation s = situationWith(makePlayer(ME, myPos, 0.0), makeBall(myPos + Vector(0.5, 0.0), Vector(0.0, 0.0)));
    for (Player const& p : others) s.setPlayer(p);
    return s;
  }
  // #10 facing away from the goal, so that it saves no step.
  static Player forwardAt(Vector const& pos) { return makePlayer(FORWARD, pos, 180.0); }

  void presetResults() {
    pool.AssistReceiver = DEFENDER;
    pool.AssistTarget = Vector(1.0, 2.0);
    pool.AssistEndVel = 1.7;
    pool.AssistUtility = 0.3;
  }
  void expectResults(PLAYER_ID receiver, Vector const& target, double endVel, double utility,
                     std::string const& name) {
    EXPECT_EQ(pool.AssistReceiver, receiver) << name;
    if (target.isDefined()) {
      EXPECT_NEAR(pool.AssistTarget.x, target.x, 1e-6) << name;
      EXPECT_NEAR(pool.AssistTarget.y, target.y, 1e-6) << name;
    } else {
      EXPECT_FALSE(pool.AssistTarget.isDefined()) << name;
    }
    EXPECT_NEAR(pool.AssistEndVel, endVel, 1e-9) << name;
    EXPECT_DOUBLE_EQ(pool.AssistUtility, utility) << name;
  }

  // The first end speed of 2.0, 1.8, ... at which a pass of `length` arrives later
  // than the receiver, which needs `steps` + 1 for its run; 0.1 when there is none.
  static double firstLaterEndSpeed(double length, int steps) {
    int const receiverSteps = steps + 1;
    int const row = std::min(99, static_cast<int>(std::lrint(2.0 * length)));
    for (int k = 0; k < 12; ++k) {
      double const speed = 2.0 - 0.2 * k;
      int const column = std::max(0, static_cast<int>(std::lrint(20.0 * speed)));
      if (receiverSteps < TableData::ballStepsForDistEndVelTable[row][column]) return speed < 0.1 ? 0.1 : speed;
    }
    return 0.1;
  }

  std::unique_ptr<AssistAnalyzer> analyzer;
};

Vector const ME_AT(32.0, 10.0);

TEST_F(AssistAnalyzerTest, ConstructorSetsTheId) { EXPECT_EQ(analyzer->id, AnalyzerId::ASSIST); }

// 17.5 m to the aim point: six samples, every one rated 1.0, so the last one wins.
// Its end speed follows the receiver's steps for the 8.75 m run: by its stamina
// level, less one when it faces the goal.
TEST_F(AssistAnalyzerTest, ReceiverBeforeTheGoalGetsTheLastOfItsBestSamples) {
  PlayerTypes const* t = PlayerTypes::instance();
  double const high = t->highStaminaThreshold;
  double const low = t->lowStaminaThreshold;
  struct Row {
    std::string name;
    double bodyDir;
    double stamina;
    int steps;
  };
  Row const rows[] = {
      {"rested, facing away", 180.0, high + 1.0, t->getMinStepsForDist(0, 8.75)},
      {"rested, facing the goal", 10.0, high + 1.0, t->getMinStepsForDist(0, 8.75) - 1},
      {"middle stamina", 180.0, (high + low) / 2.0, t->getAverageStepsForDist(0, 8.75)},
      {"tired", 180.0, low - 1.0, t->getMaxStepsForDist(0, 8.75)},
  };
  Vector const target(43.75, 0.0);
  for (Row const& row : rows) {
    Player forward = makePlayer(FORWARD, Vector(35.0, 0.0), row.bodyDir, Vector(0.0, 0.0), row.stamina);
    analyzer->deliberatorAnalyze(scene(ME_AT, {forward}));
    expectResults(FORWARD, target, firstLaterEndSpeed(target.distanceTo(ME_AT), row.steps), 1.0, row.name);
  }
}

TEST_F(AssistAnalyzerTest, SamplesReachHalfWayToTheAimPoint) {
  struct Row {
    std::string name;
    double offsideX;
    Vector receiver;
    Vector target;
    double tolerance;  // the polar vector comes from the angle tables
  };
  Row const rows[] = {
      // 6 m from its aim: four samples, 1 m apart.
      {"near the goal", 50.0, Vector(46.5, 0.0), Vector(49.5, 0.0), 1e-6},
      // Beside the posts: aimed 0.5 m inside the upper post.
      {"beside the goal", 45.0, Vector(40.0, 12.0), Vector(46.25, 9.255), 1e-4},
  };
  for (Row const& row : rows) {
    pool.OffsideX = row.offsideX;
    analyzer->deliberatorAnalyze(scene(ME_AT, {forwardAt(row.receiver)}));
    EXPECT_EQ(pool.AssistReceiver, FORWARD) << row.name;
    EXPECT_NEAR(pool.AssistTarget.x, row.target.x, row.tolerance) << row.name;
    EXPECT_NEAR(pool.AssistTarget.y, row.target.y, row.tolerance) << row.name;
  }
}

TEST_F(AssistAnalyzerTest, PassOntoTheOwnFeetArrivesWithTheLeastEndSpeed) {
  // #10 runs 12.25 m toward the goal to where the own player stands.
  analyzer->deliberatorAnalyze(scene(Vector(40.25, 0.1), {forwardAt(Vector(28.0, 0.0))}));
  expectResults(FORWARD, Vector(40.25, 0.0), 0.1, 1.0, "pass of 0.1 m");
}

TEST_F(AssistAnalyzerTest, NothingFoundLeavesTheTargetAtTheOrigin) {
  Player goalie = forwardAt(Vector(35.0, 0.0));
  goalie.goalie = true;
  Player unsure = forwardAt(Vector(35.0, 0.0));
  unsure.posConf.reliability = 0.69;
  struct Row {
    std::string name;
    Vector myPos;
    double offsideX;
    Player candidate;
  };
  Row const rows[] = {
      {"own player on x = 30", Vector(30.0, 10.0), 45.0, forwardAt(Vector(35.0, 0.0))},
      {"receiver beyond the offside line", ME_AT, 0.0, forwardAt(Vector(35.0, 0.0))},
      {"receiver within 2 m of the offside line", ME_AT, 36.9, forwardAt(Vector(35.0, 0.0))},
      {"goalie", ME_AT, 45.0, goalie},
      {"receiver position unsure", ME_AT, 45.0, unsure},
      {"receiver more than 30 m away", Vector(42.0, -20.0), 45.0, forwardAt(Vector(35.0, 10.5))},
      {"receiver more than 25 m from the goal", ME_AT, 45.0, forwardAt(Vector(30.0, 12.0))},
      {"opponent", ME_AT, 45.0, makePlayer(OPP, Vector(35.0, 0.0), 180.0)},
  };
  for (Row const& row : rows) {
    pool.OffsideX = row.offsideX;
    presetResults();
    analyzer->deliberatorAnalyze(scene(row.myPos, {row.candidate}));
    expectResults(UNDEF_PLAYER, Vector(0.0, 0.0), 0.6, 0.0, row.name);
  }
}

TEST_F(AssistAnalyzerTest, BallAtThreeMetresResetsAndTheExecutorDoesNothing) {
  Situation s = scene(ME_AT, {forwardAt(Vector(35.0, 0.0))});
  s.setBall(makeBall(ME_AT + Vector(0.0, 3.0), Vector(0.0, 0.0)));
  presetResults();
  analyzer->deliberatorAnalyze(s);
  expectResults(UNDEF_PLAYER, Vector(), 0.6, 0.0, "ball 3 m away");

  presetResults();
  analyzer->executorAnalyze(scene(ME_AT, {forwardAt(Vector(35.0, 0.0))}));
  expectResults(DEFENDER, Vector(1.0, 2.0), 1.7, 0.3, "executor");
}

TEST_F(AssistAnalyzerTest, OnlyOpponentsWithin40MetresEnterThePass) {
  analyzer->deliberatorAnalyze(scene(ME_AT, {forwardAt(Vector(35.0, 0.0))}));
  PLAYER_ID const receiver = pool.AssistReceiver;
  Vector const target = pool.AssistTarget;
  double const endVel = pool.AssistEndVel;
  double const utility = pool.AssistUtility;

  // 41 m behind the own player: left out.
  analyzer->deliberatorAnalyze(
      scene(ME_AT, {forwardAt(Vector(35.0, 0.0)), makePlayer(OPP, ME_AT - Vector(41.0, 0.0), 0.0)}));
  expectResults(receiver, target, endVel, utility, "opponent 41 m away");

  // On the far samples: an earlier one wins.
  analyzer->deliberatorAnalyze(
      scene(ME_AT, {forwardAt(Vector(35.0, 0.0)), makePlayer(OPP, Vector(43.0, 0.5), 180.0)}));
  EXPECT_EQ(pool.AssistReceiver, FORWARD);
  EXPECT_LT(pool.AssistTarget.x, 43.0);
}

}  // namespace
