// The direct-pass analyzer: candidates, threat walks, value, safety and the posted pass.
#include "analyzer/DirectPassAnalyzer.h"
#include "analyzer/ScoreGoalAnalyzer.h"
#include "tests/analyzer/AnalyzerTestSupport.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how the direct-pass analyzer picks a receiver and rates the pass to it. Most tests build
// a situation around the own player, run the deliberator pass and read receiver, target and
// utility from the pool; others call value(), safety() and dirValue() directly to pin one factor.
// The analyzer is created once in SetUp() and used for several situations within a test, so a run
// must not depend on the one before it. Offside lines are set in the pool before a run wherever
// they decide who may receive.
class DirectPassAnalyzerTest : public AnalyzerTest {
protected:
  // The own player takes MATE's id, which leaves DEFENDER and FORWARD free to stand as receivers.
  static constexpr PLAYER_ID ME = MATE;  // #8
  static constexpr PLAYER_ID MATE3 = static_cast<PLAYER_ID>(14);  // #3

  void SetUp() override {
    AnalyzerTest::SetUp();
    playAs(ME);
    analyzer = make<DirectPassAnalyzer>();
  }

  // The own player with the ball beside it, the others at rest.
  Situation scene(PLAY_MODE mode, Vector const& myPos, Vector const& ball, std::vector<Player> const& others) const {
    Situation s = situationWith(makePlayer(ME, myPos, 0.0), makeBall(ball, Vector(0.0, 0.0)), mode);
    // The players are added after the own player and the ball, in the order given; one test swaps
    // that order to show that it does not decide the choice.
    for (Player const& p : others) s.setPlayer(p);
    return s;
  }
  // Works on its own copy, so a test can use the same player once sure and once unsure.
  static Player withPosReliability(Player p, double reliability) {
    p.posConf.reliability = reliability;
    return p;
  }
  static Player opponentGoalie(Vector const& pos) {
    Player p = makePlayer(OPP2, pos, 0.0);
    p.goalie = true;
    return p;
  }
  // The own kick-in on the lower touch line.
  Situation kickIn(std::vector<Player> const& others) const {
    return scene(KICK_IN_L, Vector(10.0, -33.5), Vector(10.0, -34.0), others);
  }
  // The posted target is held to 1e-9, while the utility gets 1e-6 because expected values are
  // written as short decimals.
  void expectPass(PLAYER_ID receiver, Vector const& target, double utility, std::string const& name) {
    EXPECT_EQ(pool.DirectPassReceiver, receiver) << name;
    EXPECT_NEAR(pool.DirectPassTarget.x, target.x, 1e-9) << name;
    EXPECT_NEAR(pool.DirectPassTarget.y, target.y, 1e-9) << name;
    EXPECT_NEAR(pool.DirectPassUtility, utility, 1e-6) << name;
  }
  // A refused or empty search must reset all three results together; a receiver left over beside a
  // zero utility would count as a failure.
  void expectNoPass(std::string const& name) {
    EXPECT_EQ(pool.DirectPassReceiver, UNDEF_PLAYER) << name;
    EXPECT_FALSE(pool.DirectPassTarget.isDefined()) << name;
    EXPECT_EQ(pool.DirectPassUtility, 0.0) << name;
  }
  // Stores a plausible pass, so that expectNoPass() can tell a reset from a pool nobody wrote to.
  void presetResults() {
    pool.DirectPassReceiver = DEFENDER;
    pool.DirectPassTarget = Vector(1.0, 2.0);
    pool.DirectPassUtility = 0.5;
  }

  std::unique_ptr<DirectPassAnalyzer> analyzer;
};

TEST_F(DirectPassAnalyzerTest, ConstructorSetsIdAndCone) {
  EXPECT_EQ(analyzer->id, AnalyzerId::DIRECT_PASS);
  EXPECT_EQ(analyzer->opponentConeAngle, 40.0);
}

// The limit is exclusive and holds for both passes. Two situations have the ball exactly 3 m away,
// one along x and one along y, and a third has no ball position at all. The situation they derive
// from has the ball 0.5 m off.
TEST_F(DirectPassAnalyzerTest, BallAtThreeMetresResetsBothPasses) {
  std::vector<Player> const mates{makePlayer(FORWARD, Vector(20.0, -20.0), 0.0)};
  Situation const far = kickIn(mates);
  Situation const farther = scene(KICK_IN_L, Vector(10.0, -33.5), Vector(10.0, -30.5), mates);
  Situation const unknownBall = scene(KICK_IN_L, Vector(10.0, -33.5), Vector(), mates);
  Situation ballAt3 = far;  // 3 m beside the own player
  ballAt3.setBall(makeBall(Vector(13.0, -33.5), Vector(0.0, 0.0)));
  for (Situation const* s : std::vector<Situation const*>{&ballAt3, &farther, &unknownBall}) {
    presetResults();
    analyzer->deliberatorAnalyze(*s);
    expectNoPass("deliberator");
    // Set again because the deliberator pass has just cleared the pool, which would hide an
    // executor pass that resets nothing.
    presetResults();
    analyzer->executorAnalyze(*s);
    expectNoPass("executor");
  }
  Situation nearer = far;
  nearer.setBall(makeBall(Vector(12.99, -33.5), Vector(0.0, 0.0)));
  // At 2.99 m the executor pass has to find the forward, so it runs a search of its own and does
  // not just clear the results.
  analyzer->executorAnalyze(nearer);
  EXPECT_EQ(pool.DirectPassReceiver, FORWARD);
}

TEST_F(DirectPassAnalyzerTest, IndirectFreeKickValuesOnlyTheAttackersChance) {
  pool.OffsideX = 45.0;
  Situation const s = scene(INDIRECT_FREE_KICK_L, Vector(30.0, 10.0), Vector(30.5, 10.0),
                            {makePlayer(FORWARD, Vector(40.0, 0.0), 0.0), makePlayer(DEFENDER, Vector(20.0, 20.0), 0.0)});
  analyzer->deliberatorAnalyze(s);
  expectPass(FORWARD, Vector(40.0, 0.0), 0.9875, "indirect free kick");
  // Asks for the defender's value directly, since the posted pass only tells that the forward was
  // better, not that the defender was worth nothing even at full reliability.
  EXPECT_EQ(analyzer->value(s, Vector(30.0, 10.0), Vector(20.0, 20.0), DEFENDER, 1.0), 0.0);
}

// The forward on the wing is worth 1.0 and wins over the defender's 0.75. At reliability 0.6 its
// value is halved to 0.5, so the pass goes to the defender instead.
TEST_F(DirectPassAnalyzerTest, KickInPrefersTheWingAndHalvesAnUnsureReceiver) {
  pool.OffsideX = 0.0;  // beyond the line, yet kick-in receivers stay
  Player const forward = makePlayer(FORWARD, Vector(20.0, -20.0), 0.0);
  Player const defender = makePlayer(DEFENDER, Vector(-5.0, -25.0), 0.0);
  analyzer->deliberatorAnalyze(kickIn({forward, defender}));
  expectPass(FORWARD, Vector(20.0, -20.0), 1.0, "sure wing receiver");
  analyzer->deliberatorAnalyze(kickIn({withPosReliability(forward, 0.6), defender}));
  expectPass(DEFENDER, Vector(-5.0, -25.0), 0.75, "wing receiver at reliability 0.6");
}

TEST_F(DirectPassAnalyzerTest, TeamMatesBeyondTheOffsideLineAreNoCandidates) {
  pool.OffsideX = 0.0;
  struct Row {
    double x;
    PLAYER_ID expected;
  };
  Row const rows[] = {{0.0, DEFENDER}, {0.1, UNDEF_PLAYER}};
  for (Row const& row : rows) {
    Situation const s = scene(PLAY_ON, Vector(-10.0, 0.0), Vector(-9.5, 0.0),
                              {makePlayer(DEFENDER, Vector(row.x, 10.0), 0.0)});
    analyzer->deliberatorAnalyze(s);
    EXPECT_EQ(pool.DirectPassReceiver, row.expected) << row.x;
  }
}

TEST_F(DirectPassAnalyzerTest, GoaliesAndOpponentsAreNoCandidates) {
  // Puts the line at the far goal line, so offside cannot be the reason why these players are left
  // out.
  pool.OffsideX = 52.5;
  Player goalie = makePlayer(GOALIE, Vector(-20.0, 0.0), 0.0);
  goalie.goalie = true;
  analyzer->deliberatorAnalyze(scene(PLAY_ON, Vector(-10.0, 0.0), Vector(-9.5, 0.0),
                                     {goalie, makePlayer(OPP, Vector(0.0, 10.0), 0.0)}));
  expectNoPass("goalie and opponent");
}

// Ties need a fixed rule, or the chosen receiver would change with the order in which players are
// stored. Both orders are run, and 120.6° wins over 150.5° each time.
TEST_F(DirectPassAnalyzerTest, EqualUtilitiesGoToTheSmallerDirection) {
  // #2 at 150.5°, #3 at 120.6° from the own player: both 0.75 in the own kick-in.
  Player const two = makePlayer(DEFENDER, Vector(-5.0, -25.0), 0.0);
  Player const three = makePlayer(MATE3, Vector(2.0, -20.0), 0.0);
  for (auto const& order : {std::vector<Player>{two, three}, std::vector<Player>{three, two}}) {
    analyzer->deliberatorAnalyze(kickIn(order));
    expectPass(MATE3, Vector(2.0, -20.0), 0.75, "order " + std::to_string(order.front().id));
  }
}

// A pass toward the touch line, whose safety is below 1 for its border factor alone:
// only an opponent within 40° of the pass makes the candidate take it.
TEST_F(DirectPassAnalyzerTest, OnlyAnOpponentInTheConeCostsThePassItsSafety) {
  pool.OffsideX = 0.0;
  Vector const me(0.0, 25.0);
  Vector const receiver(-6.0, 32.5);  // at 128.7° from the own player
  struct Row {
    std::string name;
    double offPass;
    double distance;
    bool threatens;
  };
  // With a cone of 40° to either side, offsets of 30 and -30 count and 60 and 90 do not. Distance
  // plays no part in these rows, as opponents at 10 m fall on both sides of the rule.
  Row const rows[] = {
      {"30° beside the pass", 30.0, 10.0, true},
      {"30° on the other side", -30.0, 5.0, true},
      {"60° beside the pass", 60.0, 10.0, false},
      {"90° beside the pass", 90.0, 10.0, false},
  };
  for (Row const& row : rows) {
    Situation const s = scene(PLAY_ON, me, Vector(0.3, 25.0),
                              {makePlayer(DEFENDER, receiver, 0.0),
                               makePlayer(OPP, me + SkillGeometry::polar(row.distance, 128.7 + row.offPass), 0.0)});
    analyzer->deliberatorAnalyze(s);
    double const value = analyzer->value(s, me, receiver, DEFENDER, 1.0);
    // The null iterators stand for no threatening opponent on either side, so the result holds the
    // border factor that the candidate would be multiplied by.
    double const passSafety = analyzer->safety(s, me, receiver, DirectPassAnalyzer::PlayerNullConstIterator,
                                               DirectPassAnalyzer::PlayerNullConstIterator);
    EXPECT_GT(value, 0.0) << row.name;
    // Keeps the safety clearly below 1; otherwise the value with and without it would be equal and
    // the rows could not be told apart.
    EXPECT_LT(passSafety, 0.7) << row.name;
    EXPECT_EQ(pool.DirectPassReceiver, DEFENDER) << row.name;
    EXPECT_DOUBLE_EQ(pool.DirectPassUtility, row.threatens ? value * passSafety : value) << row.name;
  }
}

// In the first cycles of play-on a pass leads a moving receiver by one or two of its
// velocities; the posted point is its position, moved on by one velocity when sure.
TEST_F(DirectPassAnalyzerTest, FreshPlayOnLeadsTheReceiver) {
  pool.OffsideX = 0.0;
  struct Row {
    std::string name;
    bool fresh;
    int seenCyclesAgo;
    double velReliability;
    double lengthFactor;  // of the led pass, 30 m without the lead
    Vector posted;
  };
  Row const rows[] = {
      {"later in play-on", false, 0, 0.9, 1.0, Vector(-31.0, 0.0)},
      {"fresh, seen now", true, 0, 0.9, 0.9, Vector(-31.0, 0.0)},
      {"fresh, seen 5 cycles ago", true, 5, 0.85, 0.8, Vector(-30.0, 0.0)},
      {"fresh, unsure velocity", true, 0, 0.79, 1.0, Vector(-30.0, 0.0)},
  };
  double notLed = 0.0;
  for (Row const& row : rows) {
    Player mate = makePlayer(DEFENDER, Vector(-30.0, 0.0), 0.0, Vector(-1.0, 0.0));
    mate.posConf.time = TIME - row.seenCyclesAgo;
    mate.velConf.reliability = row.velReliability;
    Situation s = scene(PLAY_ON, Vector(0.0, 0.0), Vector(0.5, 0.0), {mate});
    // One step after the change of play mode still counts as fresh, two steps do not.
    s.lastPlayModeChange = row.fresh ? s.simStep - 1 : s.simStep - 2;
    analyzer->deliberatorAnalyze(s);
    // The first row supplies the reference for the rest, so the row without a lead has to stay at
    // the top of the table.
    if (notLed == 0.0) notLed = pool.DirectPassUtility;
    EXPECT_GT(notLed, 0.0);
    EXPECT_NEAR(pool.DirectPassUtility, notLed * row.lengthFactor, 1e-9) << row.name;
    EXPECT_EQ(pool.DirectPassTarget, row.posted) << row.name;
  }
}

// The value is 0 at 2 m and at 40 m, full at 20 m and half of that at 4 m and 35 m. Full means
// 0.75 here, what this kick-in grants the defender.
TEST_F(DirectPassAnalyzerTest, ValueFollowsThePassLength) {
  Situation const s = kickIn({makePlayer(DEFENDER, Vector(-5.0, -25.0), 0.0)});
  Vector const from(10.0, -33.5);
  struct Row {
    double length;
    double value;
  };
  Row const rows[] = {{2.0, 0.0}, {4.0, 0.375}, {20.0, 0.75}, {35.0, 0.375}, {40.0, 0.0}};
  for (Row const& row : rows) {
    Vector const to(from.x - row.length, from.y);
    EXPECT_NEAR(analyzer->value(s, from, to, DEFENDER, 0.85), row.value, 1e-9) << row.length;
  }
  // An undefined target is worth nothing. For the 20 m pass, reliability 0.6 halves 0.75 to 0.375
  // and 0.49 brings it down to 0, whereas the 0.85 used in the table costs nothing.
  EXPECT_EQ(analyzer->value(s, from, Vector(), DEFENDER, 1.0), 0.0);
  EXPECT_NEAR(analyzer->value(s, from, Vector(-10.0, -33.5), DEFENDER, 0.6), 0.375, 1e-9);
  EXPECT_EQ(analyzer->value(s, from, Vector(-10.0, -33.5), DEFENDER, 0.49), 0.0);
}

// In play, a sure receiver from whose position a shot scores at least half the time
// is worth a full pass.
TEST_F(DirectPassAnalyzerTest, SureReceiverWithAGoodChanceIsWorthAll) {
  pool.OffsideX = 52.5;
  Vector const from(30.0, 10.0);
  Situation const s = scene(PLAY_ON, from, Vector(30.5, 10.0), {makePlayer(DEFENDER, Vector(42.0, 0.0), 0.0)});
  struct Row {
    std::string name;
    Vector to;
    double reliability;
    bool full;
  };
  Row const rows[] = {
      {"near the goal, sure", Vector(42.0, 0.0), 1.0, true},
      {"near the goal, at 0.89", Vector(42.0, 0.0), 0.89, true},
      {"near the goal, at 0.85", Vector(42.0, 0.0), 0.85, false},
      // Too far for any shot: even the best hit chance stays below 0.5.
      {"at midfield, sure", Vector(5.0, 0.0), 1.0, false},
  };
  // Checks the premise of the midfield row: should the hit chance there reach one half, that row
  // would no longer test what it says.
  EXPECT_LT(ScoreGoalAnalyzer::bestHitGoalProb(Vector(5.0, 0.0), Field::posOfPoint(17), Field::posOfPoint(18), 20),
            0.5);
  for (Row const& row : rows) {
    double const v = analyzer->value(s, from, row.to, DEFENDER, row.reliability);
    if (row.full)
      EXPECT_EQ(v, 1.0) << row.name;
    else
      EXPECT_LT(v, 1.0) << row.name;
  }
}

// Between 30° and 120° the value drops by 0.2301 for every 30°. The same slope would give about
// 1.07 at 0° and slightly less than 0 at 140°, so the first and last rows show the limits 1 and 0.
TEST_F(DirectPassAnalyzerTest, DirectionValueFallsWithTheDeviation) {
  struct Row {
    double deviation;
    double value;
  };
  Row const rows[] = {{0.0, 1.0}, {30.0, 0.8401}, {60.0, 0.61}, {90.0, 0.3799}, {120.0, 0.1499}, {140.0, 0.0}};
  for (Row const& row : rows) {
    EXPECT_NEAR(DirectPassAnalyzer::dirValue(100.0 + row.deviation, 100.0), row.value, 0.001) << row.deviation;
    // The larger deviations make the first argument negative, for example -40 for 140°, so
    // directions outside 0 to 360 must be handled too.
    EXPECT_NEAR(DirectPassAnalyzer::dirValue(100.0 - row.deviation, 100.0), row.value, 0.001) << -row.deviation;
  }
  // Across 0°: 350° and 20° are 30° apart.
  EXPECT_NEAR(DirectPassAnalyzer::dirValue(350.0, 20.0), 0.8401, 0.001);
  // An undefined direction on either side gives 0, the same as a pass the wrong way.
  EXPECT_EQ(DirectPassAnalyzer::dirValue(UNDEF_DOUBLE, 0.0), 0.0);
  EXPECT_EQ(DirectPassAnalyzer::dirValue(0.0, UNDEF_DOUBLE), 0.0);
}

// The distance to the border is taken along the pass, not straight to the nearest line. For the
// first two targets about 3.0 m and 1.2 m are left before the touch line. The target at (10, 30)
// is 4 m from that line, but the pass runs parallel to it and has 42.5 m to go, so nothing is
// taken off.
TEST_F(DirectPassAnalyzerTest, SafetyShrinksNearTheBorder) {
  Situation const s = scene(PLAY_ON, Vector(0.0, 30.0), Vector(0.3, 30.0), {});
  auto const safety = [&](Vector const& to) {
    return analyzer->safety(s, Vector(0.0, 30.0), to, DirectPassAnalyzer::PlayerNullConstIterator,
                            DirectPassAnalyzer::PlayerNullConstIterator);
  };
  EXPECT_NEAR(safety(Vector(1.0, 31.5)), 0.801, 0.002);
  EXPECT_NEAR(safety(Vector(2.0, 33.0)), 0.5, 1e-9);
  // Far from the border along the pass: only the race counts, and nobody runs.
  EXPECT_DOUBLE_EQ(safety(Vector(10.0, 30.0)), 1.0);
}

// An opponent near the target brings the safety to 0 only when the own side takes the goal kick.
// The same opponent as goalie, or in the opponents' goal kick, leaves it above 0, and one without
// a position leaves it at 1.
TEST_F(DirectPassAnalyzerTest, OwnGoalKickIsLostToAFasterOpponent) {
  Vector const from(-47.0, 5.0);
  Vector const to(-35.0, 15.0);
  struct Row {
    std::string name;
    Player opponent;
    PLAY_MODE mode;
    double safety;
  };
  // A safety of -1.0 marks rows in which the result merely has to be positive.
  Row const rows[] = {
      {"opponent 2 m from the target", makePlayer(OPP, Vector(-35.0, 17.0), 0.0), GOAL_KICK_L, 0.0},
      {"opponent at an unknown place", makePlayer(OPP, Vector(), 0.0), GOAL_KICK_L, 1.0},
      {"goalie 2 m from the target", opponentGoalie(Vector(-35.0, 17.0)), GOAL_KICK_L, -1.0},
      {"opponents' goal kick", makePlayer(OPP, Vector(-35.0, 17.0), 0.0), GOAL_KICK_R, -1.0},
  };
  for (Row const& row : rows) {
    Situation const s = scene(row.mode, from, Vector(-47.0, 5.3), {row.opponent});
    // No threatening opponents are handed over, so the zero comes from safety() looking through
    // the players of the situation itself.
    double const result = analyzer->safety(s, from, to, DirectPassAnalyzer::PlayerNullConstIterator,
                                           DirectPassAnalyzer::PlayerNullConstIterator);
    if (row.safety >= 0.0)
      EXPECT_DOUBLE_EQ(result, row.safety) << row.name;
    else
      EXPECT_GT(result, 0.0) << row.name;
  }
}

}  // namespace
