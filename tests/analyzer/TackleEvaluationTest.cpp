// The tackle evaluation of the game-play analyzer: the two tackle probabilities and
// the choice of the tackle direction from 36 tries on copies of the situation.
#include "analyzer/FieldBorderRay.h"
#include "analyzer/GamePlayAnalyzer.h"
#include "support/ErrorOutput.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Skill.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// 1 - 0.5^6: the ball at half the tackle distance straight ahead.
double const HALF_REACH_PROB = 0.984375;

// The direction search in its straightforward form, kept as the reference for
// the faster one: a fresh copy per direction and the full estimate of the steps
// to the ball wherever one is asked for. Returns the chosen angle (-180 to 170).
double referenceTackleAngle(GamePlayAnalyzer const& analyzer, Situation const& situation, PLAYER_ID me,
                            double previousAngle) {
  Player const& self = situation.playerWithId(me);
  if (!(GamePlayAnalyzer::tackleProbability(self, situation.ball.pos, self.bodyDir) > 0.001))
    return SkillGeometry::angle180(previousAngle);
  double best = -10.0;
  double bestDir = 0.0;
  for (int k = 0; k < 36; ++k) {
    double const direction = 10.0 * k;
    Situation trial(situation);
    Vector const start = trial.ball.pos;
    Skill::simpleTackle(trial, me, direction);
    Vector const after = trial.ball.pos;
    Player const& mate = trial.nearestPlayer(OWN_TEAM);
    Player const& rival = trial.nearestOpponentRestingBall();
    PlayerTypes const* types = PlayerTypes::instance();
    double const mateRoom = after.distanceTo(mate.pos) - types->paramOfPlayer(PlayerTypes::KICKABLE_AREA, mate.id);
    double const rivalRoom = after.distanceTo(rival.pos) - types->paramOfPlayer(PlayerTypes::KICKABLE_AREA, rival.id);
    if (!(mateRoom >= 0.2 && rivalRoom >= 0.2)) continue;
    double const margin = std::max(0.0, std::min(1.0, 0.5 * std::min(rivalRoom, mateRoom)));
    double value = 0.0;
    Vector const* flags = Field::theFlagPositions;
    Vector const border = FieldBorderRay::borderPoint(start, SkillGeometry::direction(trial.ball.vel));
    double const band = self.pos.x >= -30.0 ? std::fabs(flags[6].y) : std::fabs(flags[15].y) + 2.0;
    if (border.x < -50.0 && std::fabs(border.y) < band) {
      value = GamePlayAnalyzer::INTO_OWN_GOAL_VALUE;
    } else if (self.pos.x >= -30.0) {
      trial.simulate(3, UNDEF_PLAYER);
      if (border.x > 50.0 && std::fabs(border.y) < std::fabs(flags[17].y) && start.x > 40.0) {
        value = std::max(0.0, (10.0 - (flags[13].x - trial.ball.pos.x)) * 0.1);
      } else {
        trial.estimateStepsToBall();
        value = std::max(0.0, std::min(1.0, 0.1 * trial.steps[Situation::NEAREST_OPPONENT]));
      }
    } else {
      // The defending side's value does not use the estimate: the analyzer's own.
      value = analyzer.tackleDirectionValue(trial, start, self.pos.x);
    }
    double const v = value == GamePlayAnalyzer::INTO_OWN_GOAL_VALUE ? value : margin * value;
    if (v > best) {
      best = v;
      bestDir = direction;
    }
  }
  return SkillGeometry::angle180(bestDir);
}

class TackleEvaluationTest : public AnalyzerTest {
protected:
  // The own forward at `me` with its body along `body` and the ball at `ball`, at rest.
  Situation scene(Vector const& me, double body, Vector const& ball) const {
    return situationWith(makePlayer(FORWARD, me, body), makeBall(ball, Vector(0.0, 0.0)));
  }

  void evaluate(Situation const& s) { make<GamePlayAnalyzer>()->calculateTackleData(s); }

  // The situation one cycle after the own player's tackle in `direction`.
  static Situation tackled(Situation const& s, double direction) {
    Situation trial(s);
    Skill::simpleTackle(trial, FORWARD, direction);
    return trial;
  }
};

TEST_F(TackleEvaluationTest, ProbabilityFromTheBallInThePlayersFrame) {
  struct Row {
    char const* name;
    Vector ball;  // the player at the origin, front along +x
    double backDist;
    double width;
    int tackleTimer;
    double prob;
  };
  Row const rows[] = {
      {"half the reach ahead", Vector(1.0, 0.0), 0.0, 1.25, 0, HALF_REACH_PROB},
      {"at the reach", Vector(2.0, 0.0), 0.0, 1.25, 0, 0.0},
      {"half the width to the left", Vector(0.0, 0.625), 0.0, 1.25, 0, HALF_REACH_PROB},
      {"behind, no back reach", Vector(-0.5, 0.0), 0.0, 1.25, 0, 0.0},
      {"behind, back reach 1", Vector(-0.5, 0.0), 1.0, 1.25, 0, HALF_REACH_PROB},
      // Components of 0 add nothing, also over a zero reach or width.
      {"on the player", Vector(0.0, 0.0), 0.0, 1.25, 0, 1.0},
      {"ahead with no width", Vector(1.0, 0.0), 0.0, 0.0, 0, HALF_REACH_PROB},
      {"beside with no width", Vector(1.0, 0.1), 0.0, 0.0, 0, 0.0},
      {"own tackle still holds", Vector(1.0, 0.0), 0.0, 1.25, 1, 0.0},
  };
  for (Row const& row : rows) {
    conf->tackle_back_dist = row.backDist;
    conf->tackle_width = row.width;
    Player p = makePlayer(FORWARD, Vector(0.0, 0.0), 0.0);
    p.tackleTimer = row.tackleTimer;
    double const prob = GamePlayAnalyzer::tackleProbability(p, row.ball, 0.0);
    EXPECT_FALSE(std::isnan(prob)) << row.name;
    EXPECT_NEAR(prob, row.prob, 1e-12) << row.name;
  }
  // The front turns the frame: the ball 1 m to the left is ahead of a player facing 90.
  EXPECT_NEAR(GamePlayAnalyzer::tackleProbability(makePlayer(FORWARD, Vector(3.0, 3.0), 0.0), Vector(3.0, 4.0), 90.0),
              HALF_REACH_PROB, 1e-9);
  EXPECT_EQ(GamePlayAnalyzer::tackleProbability(Situation::theUndefPlayer, Vector(0.0, 0.0), 0.0), 0.0);
  EXPECT_EQ(GamePlayAnalyzer::tackleProbability(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0), Vector(), 0.0), 0.0);
  EXPECT_EQ(GamePlayAnalyzer::tackleProbability(makePlayer(FORWARD, Vector(0.0, 0.0), 0.0), Vector(1.0, 0.0),
                                                UNDEF_DOUBLE),
            0.0);
}

TEST_F(TackleEvaluationTest, OwnProbabilityIsTheUtilityAndTheAngleAMultipleOf10) {
  evaluate(scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0)));
  EXPECT_DOUBLE_EQ(pool.MyTackleProb, HALF_REACH_PROB);
  EXPECT_EQ(pool.TackleUtility, pool.MyTackleProb);
  EXPECT_EQ(pool.OpponentTackleProb, 0.0);
  EXPECT_EQ(std::fmod(pool.TackleAngle + 360.0, 10.0), 0.0);

  // The ball on the own position: both terms 0 with the recorded back reach of 0.
  evaluate(scene(Vector(5.0, 5.0), 30.0, Vector(5.0, 5.0)));
  EXPECT_EQ(pool.MyTackleProb, 1.0);
  // The ball behind: no back reach.
  evaluate(scene(Vector(5.0, 5.0), 0.0, Vector(4.5, 5.0)));
  EXPECT_EQ(pool.MyTackleProb, 0.0);
  EXPECT_EQ(pool.TackleUtility, 0.0);
}

TEST_F(TackleEvaluationTest, WithoutAChanceOnlyTheOldAngleIsNormalised) {
  Situation s = scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0));
  Player me = s.playerWithId(FORWARD);
  me.tackleTimer = 1;
  s.setPlayer(me);
  pool.TackleAngle = 270.0;
  evaluate(s);
  EXPECT_EQ(pool.MyTackleProb, 0.0);
  EXPECT_EQ(pool.TackleUtility, 0.0);
  EXPECT_EQ(pool.TackleAngle, -90.0);
}

TEST_F(TackleEvaluationTest, OpponentFacesTheBallUnlessItsBodyIsKnownWell) {
  struct Row {
    char const* name;
    double body;
    double bodyReliability;
    double prob;
  };
  Row const rows[] = {
      {"facing the ball", 180.0, 1.0, HALF_REACH_PROB},
      {"known to face away", 0.0, 0.71, 0.0},
      {"facing away, not known well", 0.0, 0.7, HALF_REACH_PROB},
  };
  for (Row const& row : rows) {
    Situation s = scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0));
    Player opponent = makePlayer(OPP, Vector(2.0, 0.0), row.body);
    opponent.bodyDirConf.reliability = row.bodyReliability;
    s.setPlayer(opponent);
    // A second opponent farther from the ball takes no part.
    s.setPlayer(makePlayer(OPP2, Vector(8.0, 0.0), 180.0));
    evaluate(s);
    EXPECT_NEAR(pool.OpponentTackleProb, row.prob, 1e-9) << row.name;
  }
}

// Behind an opponent who can kick the ball the own tackle counts as no chance:
// the server calls it a foul. In front of it, beside it, or with the ball out
// of its reach the chance stays the tackle's own.
TEST_F(TackleEvaluationTest, NoTackleFromBehindTheBallHolder) {
  struct Row {
    char const* name;
    Vector opponent;
    double body;
    double bodyReliability;
    double prob;
  };
  Row const rows[] = {
      {"behind it", Vector(1.8, 0.0), 0.0, 1.0, 0.0},
      {"behind it, 100 degrees off its front", Vector(1.8, 0.0), -80.0, 1.0, 0.0},
      {"in front of it", Vector(1.8, 0.0), 180.0, 1.0, HALF_REACH_PROB},
      {"beside it, 80 degrees off its front", Vector(1.8, 0.0), 100.0, 1.0, HALF_REACH_PROB},
      {"its body not known well: it faces the ball", Vector(1.8, 0.0), 0.0, 0.7, HALF_REACH_PROB},
      {"the ball out of its reach", Vector(2.5, 0.0), 0.0, 1.0, HALF_REACH_PROB},
  };
  for (Row const& row : rows) {
    Situation s = scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0));
    Player opponent = makePlayer(OPP, row.opponent, row.body);
    opponent.bodyDirConf.reliability = row.bodyReliability;
    s.setPlayer(opponent);
    evaluate(s);
    EXPECT_NEAR(pool.MyTackleProb, row.prob, 1e-9) << row.name;
    EXPECT_EQ(pool.TackleUtility, pool.MyTackleProb) << row.name;
  }
}

TEST_F(TackleEvaluationTest, WithoutAnyOpponentTheirChanceIsZeroAndNothingIsReported) {
  std::string const errors = stderrOf([&] { evaluate(scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0))); });
  EXPECT_EQ(errors, "");
  EXPECT_EQ(pool.OpponentTackleProb, 0.0);
}

TEST_F(TackleEvaluationTest, TheAngleAlwaysLiesIn180To170InStepsOf10) {
  std::mt19937 random(29);
  std::uniform_real_distribution<double> x(-50.0, 50.0);
  std::uniform_real_distribution<double> y(-32.0, 32.0);
  std::uniform_real_distribution<double> angle(0.0, 360.0);
  std::uniform_real_distribution<double> near(-4.0, 4.0);
  for (int round = 0; round < 40; ++round) {
    Vector const me(x(random), y(random));
    double const body = angle(random);
    Situation s = scene(me, body, me + SkillGeometry::polar(0.3 + 1.2 * (round % 3) / 2.0, body + near(random) * 5.0));
    for (int k = 0; k < 6; ++k) {
      s.setPlayer(makePlayer(static_cast<PLAYER_ID>(k), me + Vector(near(random), near(random)), angle(random)));
      s.setPlayer(makePlayer(static_cast<PLAYER_ID>(13 + k), me + Vector(3.0 * near(random), near(random)), 0.0));
    }
    std::string const errors = stderrOf([&] { evaluate(s); });
    std::string const name = "round " + std::to_string(round);
    EXPECT_EQ(errors, "") << name;
    EXPECT_GE(pool.TackleAngle, -180.0) << name;
    EXPECT_LE(pool.TackleAngle, 170.0) << name;
    EXPECT_EQ(std::fmod(pool.TackleAngle + 360.0, 10.0), 0.0) << name << ": " << pool.TackleAngle;
    EXPECT_FALSE(std::isnan(pool.MyTackleProb) || std::isnan(pool.OpponentTackleProb)) << name;
  }
}

TEST_F(TackleEvaluationTest, TheFirstOfTheBestDirectionsIsTaken) {
  // Nobody to get the ball: every try that leaves it out of reach is worth the most
  // (1), and the first of them, straight on, is kept.
  pool.TackleAngle = 120.0;
  evaluate(scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0)));
  EXPECT_EQ(pool.TackleAngle, 0.0);
  // An opponent on that line gets to the ball soon: another direction is better.
  Situation s = scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0));
  s.setPlayer(makePlayer(OPP, Vector(12.0, 0.0), 180.0));
  evaluate(s);
  EXPECT_NE(pool.TackleAngle, 0.0);
}

TEST_F(TackleEvaluationTest, WhenNoTackleGetsTheBallOutOfReachTheAngleIs0) {
  // Without tackle power the ball stays at the own player's feet in every try.
  conf->max_tackle_power = 0.0;
  conf->max_back_tackle_power = 0.0;
  pool.TackleAngle = 90.0;
  evaluate(scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0)));
  EXPECT_GT(pool.MyTackleProb, 0.9);
  EXPECT_EQ(pool.TackleAngle, 0.0);
}

// A player chasing a dribbler towards the own goal from midfield (as in a real match,
// where such a tackle rolled on to the own goalie and its catch was called a back pass):
// the tackle goes beside the own penalty area, not into it.
TEST_F(TackleEvaluationTest, AChaserFromMidfieldTacklesBesideTheOwnPenaltyArea) {
  Situation s = scene(Vector(-25.5, 23.0), -166.0, Vector(-26.3, 22.3));
  s.setPlayer(makePlayer(OPP, Vector(-26.2, 23.3), -90.0));
  evaluate(s);
  ASSERT_GT(pool.MyTackleProb, 0.6);
  Situation const trial = tackled(s, pool.TackleAngle);
  Vector const border = FieldBorderRay::borderPoint(Vector(-26.3, 22.3), SkillGeometry::direction(trial.ball.vel));
  bool const towardsTheArea = border.x < -50.0 && std::fabs(border.y) < std::fabs(Field::theFlagPositions[6].y);
  EXPECT_FALSE(towardsTheArea) << "tackle angle " << pool.TackleAngle << ", ball to " << border;
}

TEST_F(TackleEvaluationTest, DirectionValues) {
  auto analyzer = make<GamePlayAnalyzer>();
  struct Row {
    char const* name;
    Vector me;
    double body;
    double direction;  // of the tackle, relative to the body
    double low;
    double high;
  };
  Row const rows[] = {
      // Defending (below x = -30): into or close by the own goal is the worst of all.
      {"into the own goal", Vector(-45.0, 0.0), 180.0, 0.0, GamePlayAnalyzer::INTO_OWN_GOAL_VALUE,
       GamePlayAnalyzer::INTO_OWN_GOAL_VALUE},
      {"within 2 m of the post's y", Vector(-45.0, 8.5), 180.0, 0.0, GamePlayAnalyzer::INTO_OWN_GOAL_VALUE,
       GamePlayAnalyzer::INTO_OWN_GOAL_VALUE},
      {"beyond that, towards the goal line", Vector(-45.0, 9.5), 180.0, 0.0, -1.0, -1e-9},
      {"10 m or more away from the goal mouth", Vector(-45.0, 0.0), 0.0, 0.0, 1.0, 1.0},
      {"a weaker tackle sideways, up the field", Vector(-45.0, 0.0), 90.0, -90.0, 0.5, 0.99},
      // Attacking: close in front of their goal, between the posts: beyond 1, not capped.
      {"between their posts from close range", Vector(44.0, 0.0), 0.0, 0.0, 1.0, 2.0},
      // Otherwise the steps of the opponents' fastest player (none here: 1).
      {"open field, nobody to get it", Vector(0.0, 0.0), 0.0, 0.0, 1.0, 1.0},
      // Beyond the own third too, a ball heading into the own goal is the worst of all,
      // although nobody is there to get it.
      {"into the own goal from midfield", Vector(-25.0, 0.0), 180.0, 0.0, GamePlayAnalyzer::INTO_OWN_GOAL_VALUE,
       GamePlayAnalyzer::INTO_OWN_GOAL_VALUE},
      {"into the own goal from their half", Vector(20.0, -3.0), 180.0, 0.0, GamePlayAnalyzer::INTO_OWN_GOAL_VALUE,
       GamePlayAnalyzer::INTO_OWN_GOAL_VALUE},
      // From midfield a ball towards the own penalty area rolls on to the own goalie, whose
      // catch is a back pass; one beside the area does not.
      {"towards the own penalty area from midfield", Vector(-25.0, 15.0), 180.0, 0.0,
       GamePlayAnalyzer::INTO_OWN_GOAL_VALUE, GamePlayAnalyzer::INTO_OWN_GOAL_VALUE},
      {"beside the own penalty area from midfield", Vector(-25.0, 22.0), 180.0, 0.0, 1.0, 1.0},
  };
  for (Row const& row : rows) {
    Vector const ball = row.me + SkillGeometry::polar(1.0, row.body);
    Situation trial = tackled(scene(row.me, row.body, ball), row.direction);
    double const value = analyzer->tackleDirectionValue(trial, ball, row.me.x);
    EXPECT_GE(value, row.low) << row.name;
    EXPECT_LE(value, row.high) << row.name;
  }
  // An opponent close to the tackled ball takes few steps: worth little.
  Situation s = scene(Vector(0.0, 0.0), 0.0, Vector(1.0, 0.0));
  s.setPlayer(makePlayer(OPP, Vector(14.0, 0.0), 180.0));
  Situation trial = tackled(s, 0.0);
  EXPECT_LT(analyzer->tackleDirectionValue(trial, Vector(1.0, 0.0), 0.0), 0.5);
}

TEST_F(TackleEvaluationTest, TheSearchChoosesAsItsStraightforwardFormOnRandomScenes) {
  std::mt19937 random(41);
  std::uniform_real_distribution<double> x(-52.0, 52.0);
  std::uniform_real_distribution<double> y(-33.0, 33.0);
  std::uniform_real_distribution<double> angle(0.0, 360.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> near(-15.0, 15.0);
  auto analyzer = make<GamePlayAnalyzer>();
  int searched = 0;
  for (int round = 0; round < 300; ++round) {
    Vector const me(x(random), y(random));
    double const body = angle(random);
    Vector const ball = me + SkillGeometry::polar(2.0 * unit(random), body + 60.0 * (unit(random) - 0.5));
    Vector const ballVel = unit(random) < 0.5 ? Vector(0.0, 0.0) : SkillGeometry::polar(1.5 * unit(random), angle(random));
    Situation s = situationWith(makePlayer(FORWARD, me, body), makeBall(ball, ballVel));
    // Up to 21 others, near the ball or anywhere, now and then running.
    int const others = static_cast<int>(22 * unit(random));
    for (int k = 0; k < others; ++k) {
      PLAYER_ID const id = static_cast<PLAYER_ID>(k < 11 ? k : k + 1);
      if (id == FORWARD) continue;
      Vector const pos = unit(random) < 0.6 ? ball + Vector(near(random), near(random)) : Vector(x(random), y(random));
      Vector const vel = unit(random) < 0.5 ? Vector(0.0, 0.0) : SkillGeometry::polar(0.8 * unit(random), angle(random));
      s.setPlayer(makePlayer(id, pos, angle(random), vel, 2000.0 + 6000.0 * unit(random)));
    }
    double const previous = angle(random);
    pool.TackleAngle = previous;
    std::string const errors = stderrOf([&] { analyzer->calculateTackleData(s); });
    double const expected = referenceTackleAngle(*analyzer, s, FORWARD, previous);
    searched += pool.MyTackleProb > 0.001;
    EXPECT_EQ(errors, "") << "round " << round;
    ASSERT_EQ(pool.TackleAngle, expected) << "round " << round;
  }
  // Most rounds searched all directions.
  EXPECT_GT(searched, 150);
}

// The executor pass of a cycle takes the deliberator pass's search on the same
// situation; anything the search reads that differs searches again.
TEST_F(TackleEvaluationTest, ASecondCallSearchesAgainUnlessNothingItReadsChanged) {
  std::mt19937 random(43);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> near(-6.0, 6.0);
  std::uniform_real_distribution<double> angle(0.0, 360.0);
  auto analyzer = make<GamePlayAnalyzer>();
  for (int round = 0; round < 60; ++round) {
    Vector const me(20.0 * (unit(random) - 0.5), 20.0 * (unit(random) - 0.5));
    double const body = angle(random);
    Situation s = scene(me, body, me + SkillGeometry::polar(0.3 + unit(random), body));
    for (int k = 0; k < 8; ++k) {
      s.setPlayer(makePlayer(static_cast<PLAYER_ID>(k), me + Vector(near(random), near(random)), angle(random)));
      s.setPlayer(makePlayer(static_cast<PLAYER_ID>(13 + k), me + Vector(near(random), near(random)), angle(random)));
    }
    std::string const name = "round " + std::to_string(round);
    analyzer->calculateTackleData(s);
    // The same situation, a copy of it, as the executor pass has it.
    Situation const same(s);
    analyzer->calculateTackleData(same);
    ASSERT_EQ(pool.TackleAngle, referenceTackleAngle(*analyzer, same, FORWARD, 0.0)) << name;
    // A team mate moved, the ball rolls: the search runs on what changed.
    Situation moved(s);
    Player mate = moved.playerWithId(static_cast<PLAYER_ID>(13 + round % 8));
    mate.pos = mate.pos + Vector(near(random), near(random));
    moved.setPlayer(mate);
    analyzer->calculateTackleData(moved);
    ASSERT_EQ(pool.TackleAngle, referenceTackleAngle(*analyzer, moved, FORWARD, 0.0)) << name << " moved mate";
    Situation rolling(moved);
    rolling.setBall(makeBall(rolling.ball.pos, SkillGeometry::polar(0.5, angle(random))));
    analyzer->calculateTackleData(rolling);
    ASSERT_EQ(pool.TackleAngle, referenceTackleAngle(*analyzer, rolling, FORWARD, 0.0)) << name << " rolling ball";
    // A substitution gives an opponent another player type, one with a wide kickable area.
    types->params[PlayerTypes::KICKABLE_MARGIN][2] = 1.5;
    types->calculateDependentParameters(2);
    types->typeOfSlot[round % 11] = 2;
    analyzer->calculateTackleData(rolling);
    ASSERT_EQ(pool.TackleAngle, referenceTackleAngle(*analyzer, rolling, FORWARD, 0.0)) << name << " new type";
    types->typeOfSlot[round % 11] = 0;
  }
}

}  // namespace
