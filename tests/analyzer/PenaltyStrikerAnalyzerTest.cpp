#include "analyzer/PenaltyStrikerAnalyzer.h"
#include "support/ErrorOutput.h"
#include "support/FixturePath.h"
#include "support/player/ShippedFormation.h"
#include "tests/analyzer/PenaltyTestSupport.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

PLAYER_ID const ME = TEAMMATE_2;  // 13, the first taker of a standard team
PLAYER_ID const OPPONENT_GOALIE = OPPONENT_1;
std::string const ORDER = "2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 1 , ";
double const EPS = 1e-9;

bool finite(Vector const& v) { return v.isDefined() && std::isfinite(v.x) && std::isfinite(v.y); }

std::string executorLines(int id) {
  return "---------------------ExecutorId-------------------------" + std::to_string(id) +
         "\nNext Penalty-Striker is : " + std::to_string(id - 11) + "\n";
}

// The own side and the shoot-out's side left unless a test says otherwise; the
// own player is #2. The process-wide values start as in a new process.
class PenaltyStrikerAnalyzerTest : public PenaltyAnalyzerTest {
protected:
  void SetUp() override {
    setUpAs(ME);
    resetStatics();
    analyzer = newAnalyzer(pool);
  }
  void TearDown() override { resetStatics(); }

  static void resetStatics() {
    PenaltyStrikerAnalyzer::orderBuilt = false;
    PenaltyStrikerAnalyzer::readyCycles = 0;
    PenaltyStrikerAnalyzer::takenCycles = 0;
  }
  std::unique_ptr<PenaltyStrikerAnalyzer> newAnalyzer(AnalyzerPool& p) {
    return std::unique_ptr<PenaltyStrikerAnalyzer>(new PenaltyStrikerAnalyzer(p, shippedFormation(), worldModel));
  }

  // The whole own team (#1 the goalie) in the centre circle, the ball on the centre mark.
  static Situation team(PLAY_MODE mode) {
    Situation s = withBall(mode, Vector(0.0, 0.0));
    for (int id = TEAMMATE_1; id <= TEAMMATE_11; ++id) {
      s.players.push_back(player(static_cast<PLAYER_ID>(id), Vector(-2.0 - (id - 12) * 0.5, 3.0), id == TEAMMATE_1));
    }
    return s;
  }
  // The taker (the own player unless given), the ball and, when given, the opponents' goalie.
  static Situation kick(PLAY_MODE mode, Vector const& taker, Vector const& ball, Vector const& goalie = Vector(),
                        PLAYER_ID takerId = ME) {
    Situation s = withBall(mode, ball);
    s.players.push_back(player(takerId, taker));
    if (goalie.isDefined()) s.players.push_back(player(OPPONENT_GOALIE, goalie, true));
    return s;
  }
  // One deliberator pass; returns what it printed.
  std::string pass(Situation const& s) { return pass(*analyzer, s); }
  static std::string pass(PenaltyStrikerAnalyzer& a, Situation const& s) {
    testing::internal::CaptureStdout();
    a.deliberatorAnalyze(s);
    return testing::internal::GetCapturedStdout();
  }
  // The own player takes the kick.
  void makeMeTaker() {
    pool.PenaltyExecutor = ME;
    analyzer->layOnFound = false;
    analyzer->dribbleChosen = false;
  }

  std::unique_ptr<PenaltyStrikerAnalyzer> analyzer;
};

// ---- Taker order ----

TEST_F(PenaltyStrikerAnalyzerTest, TakersFollowTheOrderOncePerOwnSetUp) {
  EXPECT_EQ(pool.PenaltyExecutor, UNKNOWN_TEAMMATE);
  EXPECT_EQ(pass(team(PENALTY_SETUP_L)), ORDER + executorLines(13));
  EXPECT_TRUE(PenaltyStrikerAnalyzer::orderBuilt);
  EXPECT_EQ(pool.PenaltyExecutor, 13);
  EXPECT_EQ(analyzer->takerIndex, 0);
  EXPECT_FALSE(analyzer->nextTakerPending);
  // More set-up cycles change nothing.
  EXPECT_EQ(pass(team(PENALTY_SETUP_L)), "");
  EXPECT_EQ(pool.PenaltyExecutor, 13);

  // Each set-up after a ready phase calls the next taker; the goalie is last, then it starts again.
  int const expected[] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 12, 13, 14};
  for (int id : expected) {
    EXPECT_EQ(pass(team(PENALTY_READY_L)), "");
    EXPECT_TRUE(analyzer->nextTakerPending);
    EXPECT_EQ(pass(team(PENALTY_SETUP_L)), executorLines(id));
    EXPECT_EQ(pool.PenaltyExecutor, id);
  }
  EXPECT_EQ(analyzer->takerOrder.size(), 11u);
}

TEST_F(PenaltyStrikerAnalyzerTest, OpponentsPhasesLeaveTakerAndPendingFlag) {
  pass(team(PENALTY_SETUP_L));
  // The opponents' ready phase does not call the next taker either.
  EXPECT_EQ(pass(team(PENALTY_READY_R)), "");
  EXPECT_FALSE(analyzer->nextTakerPending);
  EXPECT_EQ(pass(team(PENALTY_SETUP_R)), "");
  EXPECT_EQ(pool.PenaltyExecutor, 13);
  pass(team(PENALTY_READY_L));
  EXPECT_EQ(pass(team(PENALTY_SETUP_R)), "");
  EXPECT_EQ(pool.PenaltyExecutor, 13);
  EXPECT_TRUE(analyzer->nextTakerPending);
  EXPECT_EQ(pass(team(PENALTY_SETUP_L)), executorLines(14));
}

TEST_F(PenaltyStrikerAnalyzerTest, PlayingRightTheOwnKicksAreTheRightOnes) {
  conf->playingSide = 1;
  conf->penaltySide = 1;
  EXPECT_EQ(pass(team(PENALTY_SETUP_L)), ORDER);
  EXPECT_EQ(pool.PenaltyExecutor, UNKNOWN_TEAMMATE);
  EXPECT_EQ(pass(team(PENALTY_SETUP_R)), executorLines(13));
}

TEST_F(PenaltyStrikerAnalyzerTest, OutsideTheShootOutNothingHappens) {
  EXPECT_EQ(pass(team(PLAY_ON)), "");
  EXPECT_EQ(pass(team(PENALTY_KICK_L)), "");
  EXPECT_FALSE(PenaltyStrikerAnalyzer::orderBuilt);
  EXPECT_TRUE(analyzer->takerOrder.empty());
}

// The reach score of every recorded heterogeneous type: a better type than the
// standard one kicks first, a goalie kicks last whatever its type.
TEST_F(PenaltyStrikerAnalyzerTest, BetterTypesKickFirstAndGoaliesLast) {
  PlayerTypes* types = PlayerTypes::instance();
  std::ifstream in(fixturePath("synch/player-field.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("< (player_type ", 0) == 0) {
      ASSERT_TRUE(types->parsePlayerTypeMessage(line.substr(2)));
    }
  }
  auto const reach = [types](int type) {
    return types->params[PlayerTypes::KICKABLE_MARGIN][type] + types->getMaxDistAfterSteps(type, 15, 0.0);
  };
  int best = 0;
  int worse = -1;
  for (int type = 1; type < PlayerTypes::TYPE_COUNT; ++type) {
    if (reach(type) > reach(best)) best = type;
    if (reach(type) < reach(0) && worse < 0) worse = type;
  }
  ASSERT_GT(best, 0);
  ASSERT_GT(worse, 0);
  types->typeOfSlot[20 - 12] = best;   // #9
  types->typeOfSlot[13 - 12] = worse;  // #2
  types->typeOfSlot[12 - 12] = best;   // the goalie
  EXPECT_GT(PenaltyStrikerAnalyzer::PenaltyCMP::score(player(static_cast<PLAYER_ID>(20), Vector(0.0, 0.0))), 0.0);
  EXPECT_EQ(PenaltyStrikerAnalyzer::PenaltyCMP::score(player(static_cast<PLAYER_ID>(14), Vector(0.0, 0.0))), 0.0);

  EXPECT_EQ(pass(team(PENALTY_SETUP_L)), "9 , 3 , 4 , 5 , 6 , 7 , 8 , 10 , 11 , 2 , 1 , " + executorLines(20));
}

TEST_F(PenaltyStrikerAnalyzerTest, KickOrderComparison) {
  struct Row {
    Player a;
    Player b;
    bool aFirst;
  } const rows[] = {
      {player(TEAMMATE_2, Vector()), player(TEAMMATE_3, Vector()), true},
      {player(TEAMMATE_3, Vector()), player(TEAMMATE_2, Vector()), false},
      {player(TEAMMATE_2, Vector()), player(TEAMMATE_2, Vector()), false},
      {player(TEAMMATE_1, Vector(), true), player(TEAMMATE_11, Vector()), false},
      {player(TEAMMATE_11, Vector()), player(TEAMMATE_1, Vector(), true), true},
      // Unknown numbers count as the standard type; the number decides.
      {player(UNKNOWN_TEAMMATE, Vector()), player(TEAMMATE_11, Vector()), false},
  };
  PenaltyStrikerAnalyzer::PenaltyCMP const cmp;
  for (Row const& row : rows) EXPECT_EQ(cmp(row.a, row.b), row.aFirst) << row.a.id << " " << row.b.id;
}

// Mend: an order without team mates must not divide by its size.
TEST_F(PenaltyStrikerAnalyzerTest, SetUpWithoutOrderChoosesNobody) {
  Situation noMates(100, 100, PENALTY_SETUP_L);
  noMates.players.push_back(player(OPPONENT_GOALIE, Vector(-50.0, 0.0), true));
  EXPECT_EQ(pass(noMates), "");
  EXPECT_EQ(pool.PenaltyExecutor, UNKNOWN_TEAMMATE);
  EXPECT_EQ(analyzer->takerIndex, -1);
  EXPECT_TRUE(analyzer->nextTakerPending);
  EXPECT_FALSE(PenaltyStrikerAnalyzer::orderBuilt);
  // The next situation with team mates builds the order.
  EXPECT_EQ(pass(team(PENALTY_SETUP_L)), ORDER + executorLines(13));
}

// Mend: the order belongs to the instance, the flag to the process; a second
// analyzer (a behaviour read again) builds its own order without printing it.
TEST_F(PenaltyStrikerAnalyzerTest, SecondInstanceBuildsItsOwnOrder) {
  pass(team(PENALTY_SETUP_L));
  AnalyzerPool secondPool;
  std::unique_ptr<PenaltyStrikerAnalyzer> second = newAnalyzer(secondPool);
  EXPECT_EQ(pass(*second, team(PENALTY_SETUP_L)), executorLines(13));
  EXPECT_EQ(second->takerOrder, analyzer->takerOrder);
  EXPECT_EQ(secondPool.PenaltyExecutor, 13);
}

// ---- Decisions and set positions ----

TEST_F(PenaltyStrikerAnalyzerTest, TakenPassesTurnLayOnIntoDribbleAndRiskShot) {
  pass(team(PENALTY_SETUP_L));
  ASSERT_EQ(pool.PenaltyExecutor, ME);
  struct Row {
    int passes;
    double scoreProb;
    double layOn;
    double dribble;
    double risk;
  } const rows[] = {
      {1, 0.9, 1.0, 0.0, 0.0},    {100, 0.9, 1.0, 0.0, 0.0},  {101, 0.9, 0.0, 1.0, 0.0},
      {195, 0.9, 0.0, 1.0, 0.0},  {196, 0.21, 0.0, 1.0, 1.0}, {196, 0.2, 0.0, 1.0, 0.0},
  };
  // The goalie is far from the taker: no short lay-on overwrites the decisions.
  Situation const s = kick(PENALTY_TAKEN_L, Vector(-20.0, 0.0), Vector(-19.5, 0.0), Vector(-50.0, 0.0));
  for (Row const& row : rows) {
    PenaltyStrikerAnalyzer::takenCycles = row.passes - 1;
    pool.PenaltyScoreGoalProb = row.scoreProb;
    pass(s);
    EXPECT_EQ(PenaltyStrikerAnalyzer::takenCycles, row.passes);
    EXPECT_EQ(pool.PenaltyChoiceDecisionLayOn, row.layOn) << row.passes;
    EXPECT_EQ(pool.PenaltyChoiceDecisionDribble, row.dribble) << row.passes;
    EXPECT_EQ(analyzer->dribbleChosen, row.dribble == 1.0) << row.passes;
    EXPECT_EQ(pool.PenaltyRiskShootDecision, row.risk) << row.passes << " " << row.scoreProb;
    EXPECT_EQ(pool.PenaltyChoiceDecisionSectorAnalyze, 0.0);
    EXPECT_EQ(PenaltyStrikerAnalyzer::readyCycles, 0);
  }
}

TEST_F(PenaltyStrikerAnalyzerTest, ReadyPassesAllowTheReadyShotFor45Passes) {
  pass(team(PENALTY_SETUP_L));
  EXPECT_EQ(PenaltyStrikerAnalyzer::takenCycles, 0);
  for (int n = 1; n <= 47; ++n) {
    pass(team(PENALTY_READY_L));
    EXPECT_EQ(PenaltyStrikerAnalyzer::readyCycles, n);
    EXPECT_EQ(pool.PenaltyReadyDecision, n <= 45 ? 1.0 : 0.0) << n;
  }
  // A taken pass starts the count again, a set-up the taken count (the
  // opponents' set-up too: the counters count in both sides' modes).
  pass(kick(PENALTY_TAKEN_L, Vector(-20.0, 0.0), Vector(-19.5, 0.0)));
  EXPECT_EQ(PenaltyStrikerAnalyzer::readyCycles, 0);
  EXPECT_EQ(PenaltyStrikerAnalyzer::takenCycles, 1);
  pass(team(PENALTY_SETUP_R));
  EXPECT_EQ(pool.PenaltyExecutor, ME);
  EXPECT_EQ(PenaltyStrikerAnalyzer::takenCycles, 0);
}

TEST_F(PenaltyStrikerAnalyzerTest, SetPositionsOfTheTaker) {
  struct Row {
    int penaltySide;
    Vector taker;
    Vector goalie;  // undefined: no opponent goalie known
    Vector dribbleDir;
    Vector dribbleDir2;
  } const rows[] = {
      {0, Vector(-20.0, 0.0), Vector(), Vector(-52.5, -2.0), Vector(-32.5, 0.0)},
      {0, Vector(-20.0, 0.0), Vector(-48.0, 3.0), Vector(-52.5, 1.0), Vector(-32.5, 0.0)},
      {0, Vector(-40.0, 0.0), Vector(-48.0, 3.0), Vector(-52.5, 1.0), Vector(-32.5, 7.0)},
      {0, Vector(-40.0, 0.0), Vector(-48.0, -3.0), Vector(-52.5, -1.0), Vector(-32.5, -7.0)},
      {0, Vector(-36.0, 0.0), Vector(), Vector(-52.5, -2.0), Vector(-32.5, 4.0)},
      {1, Vector(40.0, 0.0), Vector(48.0, -0.5), Vector(52.5, 1.5), Vector(32.5, -4.5)},
  };
  for (Row const& row : rows) {
    conf->penaltySide = row.penaltySide;
    double const sgn = row.penaltySide == 0 ? -1.0 : 1.0;
    makeMeTaker();
    pass(kick(PENALTY_READY_L, row.taker, row.taker + Vector(sgn * 0.5, 0.0), row.goalie));
    EXPECT_EQ(pool.PenaltyKickTarget, Vector(sgn * 52.5, 0.0));
    EXPECT_EQ(pool.PenaltyTakenPosition, Vector(sgn * 9.1, 0.0));
    EXPECT_EQ(pool.PenaltyReadyShotPosition, Vector(sgn * 20.0, 0.0));
    EXPECT_EQ(pool.PenaltyDribbleDir, row.dribbleDir) << row.taker << row.goalie;
    EXPECT_EQ(pool.PenaltyDribbleDir2, row.dribbleDir2) << row.taker << row.goalie;
  }
}

// The order and the taker are every player's; decisions and positions only the taker's.
TEST_F(PenaltyStrikerAnalyzerTest, OtherPlayersKeepTheTakerButGetNoDecisions) {
  conf->myId = TEAMMATE_5;
  pass(team(PENALTY_SETUP_L));
  EXPECT_EQ(pool.PenaltyExecutor, 13);
  pool.PenaltyChoiceDecisionLayOn = 0.5;
  pool.PenaltyChoiceDecisionDribble = 0.5;
  pool.PenaltyRiskShootDecision = 0.5;
  pool.PenaltyReadyDecision = 0.5;
  for (PLAY_MODE mode : {PENALTY_READY_L, PENALTY_TAKEN_L}) pass(team(mode));
  EXPECT_EQ(PenaltyStrikerAnalyzer::readyCycles, 0);
  EXPECT_EQ(PenaltyStrikerAnalyzer::takenCycles, 0);
  EXPECT_EQ(pool.PenaltyChoiceDecisionLayOn, 0.5);
  EXPECT_EQ(pool.PenaltyChoiceDecisionDribble, 0.5);
  EXPECT_EQ(pool.PenaltyRiskShootDecision, 0.5);
  EXPECT_EQ(pool.PenaltyReadyDecision, 0.5);
  EXPECT_FALSE(pool.PenaltyKickTarget.isDefined());
  EXPECT_FALSE(pool.PenaltyTakenPosition.isDefined());
  EXPECT_FALSE(pool.PenaltyDribbleDir.isDefined());
  EXPECT_FALSE(pool.PenaltyLayOnTarget.isDefined());
  EXPECT_FALSE(pool.PenaltyDribbleTargetSolo.isDefined());
  // The backwards target is everybody's.
  EXPECT_TRUE(pool.PenaltyDribbleTargetBack.isDefined());
}

// ---- Targets of the running kick ----

TEST_F(PenaltyStrikerAnalyzerTest, TargetsOnlyInTheOwnTakenPhase) {
  makeMeTaker();
  for (PLAY_MODE mode : {PENALTY_READY_L, PENALTY_TAKEN_R, PENALTY_MISS_L}) {
    pass(kick(mode, Vector(-40.0, 0.0), Vector(-40.5, 0.0), Vector(-48.0, 0.0)));
    EXPECT_FALSE(pool.PenaltyDribbleTargetBack.isDefined()) << mode;
    EXPECT_FALSE(pool.PenaltyLayOnTarget.isDefined()) << mode;
  }
  pass(kick(PENALTY_TAKEN_L, Vector(-40.0, 0.0), Vector(-40.5, 0.0), Vector(-48.0, 0.0)));
  EXPECT_EQ(pool.PenaltyDribbleTargetBack, Vector(-38.0, 0.0));
  // The first taken pass lays on: the long lay-on, the short one finding nothing.
  EXPECT_EQ(pool.PenaltyLayOnTarget.x, -47.5);
}

TEST_F(PenaltyStrikerAnalyzerTest, ShortLayOnAttempts) {
  struct Row {
    char const* what;
    Vector taker;
    Vector goalie;  // undefined: no goalie known
    bool found;
    Vector target;  // undefined: the target is not written
    int takerSteps;
    double layOn;
    double dribble;
  } const rows[] = {
      // A qualifies in all three attempts: the last one (s = 9) is laid on, on A (mend).
      {"every attempt", Vector(-43.0, -2.0), Vector(-48.0, 3.0), true, Vector(-46.5, -9.0), 9, 1.0, 0.0},
      // Only B qualifies, at s = 7: laid on B (mend); then the attempts fail: the lay-on falls.
      {"qualifying, then failing", Vector(-47.0, -7.0), Vector(-48.0, -8.0), false, Vector(-46.5, -7.0), 0, 0.0,
       0.5},
      {"taker too far", Vector(-39.0, -2.0), Vector(-48.0, 3.0), false, Vector(), 0, 0.5, 0.5},
      {"no goalie known", Vector(-47.0, -2.0), Vector(), false, Vector(), 0, 0.5, 0.5},
  };
  for (Row const& row : rows) {
    makeMeTaker();
    pool.PenaltyLayOnTarget = Vector();
    pool.PenaltyLayOnSpeed = -1.0;
    pool.PenaltyChoiceDecisionLayOn = 0.5;
    pool.PenaltyChoiceDecisionDribble = 0.5;
    Vector const ball = row.taker + Vector(-0.5, 0.0);
    analyzer->calculateTargetPenaltyShort(kick(PENALTY_TAKEN_L, row.taker, ball, row.goalie));
    EXPECT_EQ(analyzer->layOnFound, row.found) << row.what;
    EXPECT_EQ(pool.PenaltyLayOnTarget, row.target) << row.what;
    double const speed =
        row.target.isDefined() ? PenaltyStrikerAnalyzer::arrivalSpeed(row.target, row.takerSteps, ball) : -1.0;
    EXPECT_EQ(pool.PenaltyLayOnSpeed, speed) << row.what;
    EXPECT_EQ(pool.PenaltyChoiceDecisionLayOn, row.layOn) << row.what;
    EXPECT_EQ(pool.PenaltyChoiceDecisionDribble, row.dribble) << row.what;
  }
}

TEST_F(PenaltyStrikerAnalyzerTest, ArrivalSpeedUsesTheTablesAndTheFixedFactor) {
  Vector const b(0.0, 0.0);
  double const u = 10.0 / TableData::ballDecayPartialSumTable[10];
  int const k = TableData::ballStepsForDistStartVelTable[20][std::lrint(20.0 * u)];
  EXPECT_NEAR(PenaltyStrikerAnalyzer::arrivalSpeed(Vector(10.0, 0.0), 10, b), u * std::pow(0.94, k), EPS);
  // Cycles below 0 and above 99 read the first and last sums.
  EXPECT_EQ(PenaltyStrikerAnalyzer::arrivalSpeed(Vector(3.0, 0.0), -1, b),
            PenaltyStrikerAnalyzer::arrivalSpeed(Vector(3.0, 0.0), 0, b));
  EXPECT_EQ(PenaltyStrikerAnalyzer::arrivalSpeed(Vector(3.0, 0.0), 500, b),
            PenaltyStrikerAnalyzer::arrivalSpeed(Vector(3.0, 0.0), 99, b));
  // 100 m and more read the last row, fast balls the last column.
  double const far = PenaltyStrikerAnalyzer::arrivalSpeed(Vector(150.0, 0.0), 0, b);
  EXPECT_NEAR(far, 150.0 * std::pow(0.94, TableData::ballStepsForDistStartVelTable[99][55]), 1e-6);
  EXPECT_EQ(PenaltyStrikerAnalyzer::arrivalSpeed(b, 5, b), 0.0);
}

TEST_F(PenaltyStrikerAnalyzerTest, LongLayOnPassesTheGoalie) {
  struct Row {
    int penaltySide;
    Vector goalie;  // undefined: no goalie known
    Vector ball;
    Vector target;
  } const rows[] = {
      // Less than 10 m out: 5 m before the goal line, on the line from the ball past the goalie's side.
      {0, Vector(-48.0, 0.0), Vector(-39.7, 0.0), Vector(-47.5, -3.2 * 7.8 / 8.3)},
      {0, Vector(-42.5, 0.0), Vector(-35.0, 0.0), Vector(-47.5, -3.2 * 12.5 / 7.5)},
      // Farther out: 5 m nearer the goal line than the goalie.
      {0, Vector(-40.0, 2.0), Vector(-35.0, 0.0), Vector(-45.0, -1.2 * 10.0 / 5.0)},
      {0, Vector(-48.0, -1.0), Vector(-39.0, 0.0), Vector(-47.5, 2.2 * 8.5 / 9.0)},
      {1, Vector(48.0, 0.0), Vector(40.0, 0.0), Vector(47.5, -3.0)},
      // No goalie known: aimed past the goal's centre.
      {0, Vector(), Vector(-30.0, 0.0), Vector(-47.5, -3.2 * 17.5 / 22.5)},
  };
  for (Row const& row : rows) {
    conf->penaltySide = row.penaltySide;
    makeMeTaker();
    Situation const s = kick(PENALTY_TAKEN_L, row.ball + Vector(0.5, 0.0), row.ball, row.goalie);
    analyzer->calculateTargetPenaltyLong(s);
    EXPECT_NEAR(pool.PenaltyLayOnTarget.x, row.target.x, EPS) << row.goalie;
    EXPECT_NEAR(pool.PenaltyLayOnTarget.y, row.target.y, 0.01) << row.goalie;
    Vector const target = pool.PenaltyLayOnTarget;
    int const steps = PlayerTypes::instance()->getMinStepsForDist(0, target.distanceTo(row.ball + Vector(0.5, 0.0)));
    EXPECT_EQ(pool.PenaltyLayOnSpeed, PenaltyStrikerAnalyzer::arrivalSpeed(target, steps - 1, row.ball));
  }
}

TEST_F(PenaltyStrikerAnalyzerTest, LongLayOnOnlyWithoutShortLayOnAndDribble) {
  Situation const s = kick(PENALTY_TAKEN_L, Vector(-39.5, 0.0), Vector(-40.0, 0.0), Vector(-48.0, 0.0));
  for (int row = 0; row < 2; ++row) {
    makeMeTaker();
    analyzer->layOnFound = row == 0;
    analyzer->dribbleChosen = row == 1;
    pool.PenaltyLayOnTarget = Vector();
    analyzer->calculateTargetPenaltyLong(s);
    EXPECT_FALSE(pool.PenaltyLayOnTarget.isDefined()) << row;
  }
}

// Mend: a ball level with the goalie in x aims along the goal line.
TEST_F(PenaltyStrikerAnalyzerTest, LongLayOnFromLevelWithTheGoalieStaysOnTheField) {
  makeMeTaker();
  for (Vector const& ball : {Vector(-48.0, 10.0), Vector(-48.0, -10.0)}) {
    analyzer->calculateTargetPenaltyLong(kick(PENALTY_TAKEN_L, ball + Vector(0.5, 0.0), ball, Vector(-48.0, 0.0)));
    EXPECT_TRUE(finite(pool.PenaltyLayOnTarget)) << pool.PenaltyLayOnTarget;
    EXPECT_LE(std::fabs(pool.PenaltyLayOnTarget.y), 34.0);
    EXPECT_TRUE(std::isfinite(pool.PenaltyLayOnSpeed));
  }
  EXPECT_EQ(pool.PenaltyLayOnTarget.y, 34.0);
}

TEST_F(PenaltyStrikerAnalyzerTest, DribbleTargetBesideTheGoalie) {
  struct Row {
    int penaltySide;
    Vector taker;
    Vector goalie;
    Vector target;
  } const rows[] = {
      {0, Vector(-40.0, 0.0), Vector(-48.0, 0.0), Vector(-45.0, 5.0)},
      {0, Vector(-40.0, 0.0), Vector(-48.0, 2.0), Vector(-45.0, -5.0)},
      {0, Vector(-40.0, 0.0), Vector(-48.0, -2.0), Vector(-45.0, 5.0)},
      {0, Vector(-43.0, 0.0), Vector(-48.0, 0.0), Vector(-44.0, 5.0)},
      {1, Vector(40.0, 0.0), Vector(48.0, 0.0), Vector(45.0, 5.0)},
      {1, Vector(43.0, 0.0), Vector(48.0, 1.0), Vector(44.0, -5.0)},
  };
  for (Row const& row : rows) {
    conf->penaltySide = row.penaltySide;
    makeMeTaker();
    analyzer->dribbleChosen = true;
    analyzer->calculateTargetPenaltyDribble(kick(PENALTY_TAKEN_L, row.taker, row.taker, row.goalie));
    EXPECT_EQ(pool.PenaltyDribbleTargetSolo, row.target) << row.taker << row.goalie;
  }
  analyzer->dribbleChosen = false;
  pool.PenaltyDribbleTargetSolo = Vector();
  analyzer->calculateTargetPenaltyDribble(kick(PENALTY_TAKEN_L, Vector(-40.0, 0.0), Vector(-40.0, 0.0)));
  EXPECT_FALSE(pool.PenaltyDribbleTargetSolo.isDefined());
}

TEST_F(PenaltyStrikerAnalyzerTest, BackwardsTargetIsEverybodys) {
  pool.PenaltyExecutor = TEAMMATE_7;
  conf->myId = ME;
  Situation s = kick(PENALTY_TAKEN_L, Vector(-40.0, 3.0), Vector(-40.0, 3.0), Vector(-48.0, 0.0), TEAMMATE_7);
  s.players.push_back(player(ME, Vector(0.0, 0.0)));
  analyzer->calculateBackwardsTarget(s);
  EXPECT_EQ(pool.PenaltyDribbleTargetBack, Vector(-38.0, 3.0));
  conf->penaltySide = 1;
  analyzer->calculateBackwardsTarget(kick(PENALTY_TAKEN_L, Vector(40.0, -3.0), Vector(40.0, -3.0), Vector(48.0, 0.0),
                                          TEAMMATE_7));
  EXPECT_EQ(pool.PenaltyDribbleTargetBack, Vector(38.0, -3.0));
  // No goalie known: from the goal's centre.
  analyzer->calculateBackwardsTarget(
      kick(PENALTY_TAKEN_L, Vector(40.0, 1.0), Vector(40.0, 1.0), Vector(), TEAMMATE_7));
  EXPECT_EQ(pool.PenaltyDribbleTargetBack, Vector(42.5, 1.0));
}

// Mend: without the taker or the ball the targets stay as they were.
TEST_F(PenaltyStrikerAnalyzerTest, UnknownTakerOrBallLeavesTheTargets) {
  makeMeTaker();
  analyzer->dribbleChosen = false;
  Situation noBall = kick(PENALTY_TAKEN_L, Vector(-47.0, -7.0), Vector(), Vector(-48.0, -8.0));
  analyzer->calculateTargetPenaltyShort(noBall);
  analyzer->calculateTargetPenaltyLong(noBall);
  EXPECT_FALSE(pool.PenaltyLayOnTarget.isDefined());

  // The taker is not in the situation: its error line, nothing written.
  Situation noTaker = kick(PENALTY_TAKEN_L, Vector(-40.0, 0.0), Vector(-40.0, 0.0), Vector(-48.0, 0.0), TEAMMATE_7);
  analyzer->dribbleChosen = true;
  std::string const err = stderrOf([&] {
    analyzer->calculateBackwardsTarget(noTaker);
    analyzer->calculateTargetPenaltyDribble(noTaker);
  });
  EXPECT_NE(err.find("No player with id = 13"), std::string::npos) << err;
  EXPECT_FALSE(pool.PenaltyDribbleTargetBack.isDefined());
  EXPECT_FALSE(pool.PenaltyDribbleTargetSolo.isDefined());
}

// A taken pass without the ball, the dribble chosen and taker and goalie known:
// the backwards and dribble targets keep what they held before.
TEST_F(PenaltyStrikerAnalyzerTest, UnknownBallInTheTakenPassLeavesDribbleAndBackwardsTargets) {
  PLAYER_ID const taker = TEAMMATE_3;
  conf->myId = taker;
  Vector const takerPos(-44.0, 5.0);
  Vector const goaliePos(-48.0, -1.0);
  pass(kick(PENALTY_SETUP_L, takerPos, Vector(-41.0, 0.0), goaliePos, taker));
  ASSERT_EQ(pool.PenaltyExecutor, taker);
  PenaltyStrikerAnalyzer::takenCycles = 100;
  Vector const earlierBack(-30.0, 1.0);
  Vector const earlierSolo(-40.0, -2.0);
  pool.PenaltyDribbleTargetBack = earlierBack;
  pool.PenaltyDribbleTargetSolo = earlierSolo;

  pass(kick(PENALTY_TAKEN_L, takerPos, Vector(), goaliePos, taker));
  ASSERT_TRUE(analyzer->dribbleChosen);
  EXPECT_EQ(pool.PenaltyDribbleTargetBack, earlierBack);
  EXPECT_EQ(pool.PenaltyDribbleTargetSolo, earlierSolo);

  // With the ball the same pass writes both.
  pass(kick(PENALTY_TAKEN_L, takerPos, takerPos, goaliePos, taker));
  EXPECT_EQ(pool.PenaltyDribbleTargetBack, Vector(-38.0, 5.0));
  EXPECT_EQ(pool.PenaltyDribbleTargetSolo, Vector(-45.0, 5.0));
}

}  // namespace
