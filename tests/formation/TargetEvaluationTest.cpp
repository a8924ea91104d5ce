/*
 * Checks the point that VectorTarget::getValue returns for its target ids. A value can come from
 * an analyzer result in the pool, from a table or strategic set of the formation, or from players
 * and ball in the situation, and some values then pass through adjustTarget. The fixture owns its
 * own pool, formation and situation, so a test fills them with telltale values, evaluates an id
 * through value() and compares the outcome with a literal, a helper or a direct call of the
 * formation. The values must be in place before value() runs, because a target is built and
 * evaluated anew on each call. Shared Configuration fields are saved in SetUp and put back in
 * TearDown.
 */
#include "formation/VectorTarget.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "formation/FormationTestSupport.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

typedef VectorTargetId Id;

PLAYER_ID const ME = TEAMMATE_7;  // slot 6
int const MY_SLOT = 6;
double const PI = 3.141592653589793;

double radians(double degrees) { return degrees * PI / 180.0; }
double degrees(double radians) { return radians * 180.0 / PI; }
Vector polar(double length, double direction) {
  return Vector(length * std::cos(radians(direction)), length * std::sin(radians(direction)));
}
double directionOf(Vector const& v) { return degrees(std::atan2(v.y, v.x)); }
// The remainder folds the difference into -180 to 180 before the sign is dropped: 350 and 10 give
// 340, then -20, then 20.
double angleBetween(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

std::string text(Vector const& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// Copies both arguments first, so an expression such as value(id) is evaluated once although both
// coordinates and the messages use it. The do-while makes the macro a single statement, which
// keeps it usable in an unbraced if or loop.
#define EXPECT_POINT(actual, expected, tolerance)                               \
  do {                                                                          \
    Vector const a_ = (actual);                                                 \
    Vector const e_ = (expected);                                               \
    EXPECT_NEAR(a_.x, e_.x, tolerance) << text(a_) << " expected " << text(e_); \
    EXPECT_NEAR(a_.y, e_.y, tolerance) << text(a_) << " expected " << text(e_); \
  } while (false)

// A formation strategic set whose point for the own slot is ref + (0, offsetY), or
// `fixed` when `followRef` is false, within wide limits.
void setStrategicSlot(Formation::strategicPositioningStruct& set, bool followRef,
                      Vector const& fixed, double offsetY) {
  int const i = MY_SLOT;
  // Attraction 1 with pivot 0 passes the reference point through and the base adds the offset.
  // With attraction 0 just the base remains, which makes the point independent of the reference.
  set.attractXX[i] = followRef ? 1.0 : 0.0;
  set.attractYY[i] = followRef ? 1.0 : 0.0;
  set.attractXY[i] = set.attractYX[i] = 0.0;
  set.pivotX[i] = set.pivotY[i] = 0.0;
  set.baseX[i] = followRef ? 0.0 : fixed.x;
  set.baseY[i] = followRef ? offsetY : fixed.y;
  // The limits reach beyond the field's half sizes of 52.5 and 34, and the 200 m distances below
  // exceed its length, so neither cuts a point that a test sets.
  set.minX[i] = -60.0;
  set.maxX[i] = 60.0;
  set.minY[i] = -40.0;
  set.maxY[i] = 40.0;
  set.maxXDistAhead[i] = set.maxXDistBehind[i] = 200.0;
  set.maxYDistAbove[i] = set.maxYDistBelow[i] = 200.0;
}

class TargetEvaluationTest : public ::testing::Test {
protected:
  void SetUp() override {
    useTestPlayerNumber();
    Math::instance();
    conf = Configuration::instance();
    // Read before the assignments below, since the configuration instance outlives the test and
    // TearDown needs the old values.
    saved = {conf->myId, conf->playingSide, conf->offside_kick_margin, conf->worldModelHistory};
    conf->myId = ME;
    conf->playingSide = 0;
    conf->offside_kick_margin = 9.15;
    // Set before model.init(), so the model starts with this history length.
    conf->worldModelHistory = 3;
    PlayerTypes* const types = PlayerTypes::instance();
    // Puts all slots on player type 0. The tests take sizes, decay and kickable area from column 0
    // of the parameter table, which fits the players just because of this line.
    std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 0);
    types->init();
    // A failed assertion here makes GoogleTest skip the test body but still run TearDown, so the
    // configuration is restored in that case too.
    ASSERT_TRUE(model.init());
    // Works on a copy, so a test can change players, ball and mode while the model keeps its start
    // situation for the tests that take it again.
    s = model.situation();
    placeMe(Vector(-20, 0));
    setBall(Vector(0, 0));
  }
  void TearDown() override {
    conf->myId = saved.myId;
    conf->playingSide = saved.side;
    conf->offside_kick_margin = saved.margin;
    conf->worldModelHistory = saved.history;
  }

  static Player player(PLAYER_ID id, Vector const& pos, Vector const& vel = Vector(0, 0)) {
    confidence const sure(10, 0.1, 1.0);
    return Player(id, pos, vel, 0.0, 0.0, pointToStruct(), UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                  8000.0, 1.0, 1.0, false, sure, sure, sure, sure, sure, sure, sure, sure, true,
                  true);
  }

  void placeMe(Vector const& pos) {
    // Starts from the stored player and changes the position alone, so the remaining fields keep
    // their start values.
    Player me = s.playerWithId(ME);
    me.pos = pos;
    s.setPlayer(me);
  }
  void setBall(Vector const& pos, Vector const& vel = Vector(0, 0)) {
    // Stamped with the situation's own time, so the ball counts as seen in this cycle whatever the
    // start time is.
    s.setBall(Ball(pos, vel, confidence(s.time, 0.1, 1.0), confidence(s.time, 0.1, 1.0)));
  }
  // Only the own player stays.
  void clearOthers() {
    // The copy has to be taken before the list is cleared, or there would be no own player left to
    // put back.
    Player const me = s.playerWithId(ME);
    s.players.clear();
    s.setPlayer(me);
  }

  Vector value(int id) { return value(id, formation); }
  Vector value(int id, Formation const& f) {
    // Ids travel as plain int so that case tables can hold them and numbers without an enumerator,
    // such as 87, can be tried. The marking fields of the new target keep their defaults.
    VectorTarget const t(pool, f, static_cast<Id::TargetIdEnum>(id));
    return t.getValue(s);
  }
  Vector adjusted(Vector const& p) {
    // Applies the correction alone to a point, for building expected values. It reads the current
    // mode, ball and own position, so call it after these are set.
    return VectorTarget(pool, formation, Id::HOME_POSITION).adjustTarget(p, s);
  }

  Configuration* conf = nullptr;
  struct {
    PLAYER_ID myId;
    int side;
    double margin;
    int history;
  } saved{};
  WorldModel model;
  Situation s{0, 0, PLAY_ON};
  AnalyzerPool pool;
  // A copy of the shipped formation; tests overwrite tables, sets and roles in it without touching
  // the shared one.
  Formation formation = shippedFormation();
};

// Every vector result of the pool 5 m from the ball at the origin, each in its own
// direction, so a target that reads the wrong result shows.
void fillAnalyzerResults(AnalyzerPool& pool) {
  int k = 0;
  // The 43 results get directions from 100 to 247 degrees in steps of 3.5. They all have a
  // negative x, on the side where the own player stands, so the ball doesn't block the way. The
  // step is far larger than the 1e-3 degrees allowed when directions are compared.
  auto next = [&k]() { return polar(5.0, 100.0 + 3.5 * k++); };
  Vector* const results[] = {&pool.AssistTarget,
                             &pool.OffsideBreakThroughPosition,
                             &pool.OffensiveOpenPosition,
                             &pool.DefensiveOpenPosition,
                             &pool.GoalSupportOpenPosition,
                             &pool.OffsideBreakThroughOpenPosition,
                             &pool.BreakThroughPassTarget,
                             &pool.ClearBallTarget,
                             &pool.DirectPassTarget,
                             &pool.BackwardsDribbleTarget,
                             &pool.ObstructionPosition,
                             &pool.GoaliePositionTarget,
                             &pool.MyInterceptPoint,
                             &pool.GoalieInterceptPoint,
                             &pool.TeammateInterceptPoints[0],
                             &pool.TeammateInterceptPoints[1],
                             &pool.OpponentInterceptPoints[0],
                             &pool.OpponentInterceptPoints[1],
                             &pool.NextPassPosition,
                             &pool.LeadingPassTarget,
                             &pool.DynamicMarkOpponentPos,
                             &pool.DoubleMarkOpponentPos,
                             &pool.StandardMarkOpponentPos,
                             &pool.OutPlayDribblePath,
                             &pool.OutPlayLayOnTarget,
                             &pool.FreeSpaceDribbleDir,
                             &pool.FreeSpaceLayOnTarget,
                             &pool.LayOnSideTarget,
                             &pool.GoaliePenaltyDefensePosition,
                             &pool.GoaliePenaltyBodyDirPoint,
                             &pool.GoaliePenaltyBehindGoalLinePosition,
                             &pool.PenaltyTakenPosition,
                             &pool.PenaltyReadyShotPosition,
                             &pool.PenaltyDribbleDir,
                             &pool.PenaltyDribbleDir2,
                             &pool.PenaltyLayOnTarget,
                             &pool.PenaltyKickTarget,
                             &pool.PenaltyDribbleTargetSolo,
                             &pool.PenaltyDribbleTargetBack,
                             &pool.ScoreGoalTarget,
                             &pool.PenaltyScoreGoalTarget,
                             &pool.GoalKickAttackPosition,
                             &pool.BeforeOpponentIndirectFreeKickPosition};
  for (Vector* result : results) *result = next();
}

// The own slot of every position table 5 m from the ball, each in its own direction.
void fillFormationTables(Formation& formation) {
  int k = 0;
  // The 13 tables get directions from 95 to 251 degrees, again on the own player's side of the
  // ball.
  auto next = [&k]() { return polar(5.0, 95.0 + 13.0 * k++); };
  // Holds pointers to whole tables rather than to their first elements, so the tables can differ
  // in content but must all have SLOTS entries.
  Vector(*const tables[])[Formation::SLOTS] = {&formation.kickOffPositionsOurInitiative,
                                               &formation.kickOffPositionsOpponentInitiative,
                                               &formation.leftCornerPositionsOurInitiative,
                                               &formation.rightCornerPositionsOurInitiative,
                                               &formation.leftCornerPositionsOpponentInitiative,
                                               &formation.rightCornerPositionsOpponentInitiative,
                                               &formation.goalKickAfterCatchPositionsOurInitiative,
                                               &formation.goalKickAfterCatchPositionsOurInitiativeBefore,
                                               &formation.goalKickAfterCatchPositionsOpponentInitiative,
                                               &formation.goalKickAfterGoalOutPositionsOurInitiative,
                                               &formation.goalKickAfterGoalOutPositionsOurInitiativeBefore,
                                               &formation.goalKickAfterGoalOutPositionsOpponentInitiative,
                                               &formation.homePositions};
  for (auto table : tables) (*table)[MY_SLOT] = next();
}

struct SourceCase {
  int id;
  Vector source;  // the pool result or table point the target stands for
};

// The point at the opponents' free kick: moved from the ball at the origin to 10.15 m
// in the same direction.
void expectKeptFromTheFreeKick(Vector const& result, Vector const& source) {
  // 10.15 is the configured margin of 9.15 plus 1. The sources are 5 m from the ball, so a value
  // that skipped the correction would fail here.
  EXPECT_NEAR(result.length(), 10.15, 1e-6) << text(result);
  EXPECT_NEAR(angleBetween(directionOf(result), directionOf(source)), 0.0, 1e-3) << text(result);
}

// Analyzer results that the targets hand on as they stand, even inside the circle
// around the opponents' free kick.
TEST_F(TargetEvaluationTest, AnalyzerResultsHandedOnAsTheyStand) {
  s.setPlayMode(FREE_KICK_R);
  // Without the opponents' initiative nothing would be corrected, and the test would pass without
  // showing that these targets leave the correction out.
  ASSERT_EQ(s.initiative, OPPONENT_TEAM);
  fillAnalyzerResults(pool);
  SourceCase const cases[] = {
      {Id::GOAL_KICK_ATTACK_POSITION, pool.GoalKickAttackPosition},
      {Id::BEFORE_OPPONENT_INDIRECT_FREEKICK_POSITION, pool.BeforeOpponentIndirectFreeKickPosition},
      {Id::SCORE_GOAL, pool.ScoreGoalTarget},
      {Id::PENALTY_SCORE_GOAL, pool.PenaltyScoreGoalTarget},
      {Id::INTERCEPT, pool.MyInterceptPoint},
      {Id::GOALIE_INTERCEPT, pool.GoalieInterceptPoint},
      {Id::GOALIE_PENALTY_POSITION_DEFENSE, pool.GoaliePenaltyDefensePosition},
      {Id::GOALIE_PENALTY_BODY_DIR, pool.GoaliePenaltyBodyDirPoint},
      {Id::GOALIE_PENALTY_POSITION_BEHIND_GOALLINE, pool.GoaliePenaltyBehindGoalLinePosition},
      {Id::PENALTY_TAKEN_POSITION, pool.PenaltyTakenPosition},
      {Id::PENALTY_READY_SHOT, pool.PenaltyReadyShotPosition},
      {Id::PENALTY_DRIBBLE_DIR, pool.PenaltyDribbleDir},
      {Id::PENALTY_DRIBBLE_DIR2, pool.PenaltyDribbleDir2},
      {Id::PENALTY_LAYON_TARGET, pool.PenaltyLayOnTarget},
      {Id::PENALTY_KICK_TARGET, pool.PenaltyKickTarget},
      {Id::PENALTY_DRIBBLE_TARGET_SOLO, pool.PenaltyDribbleTargetSolo},
      {Id::PENALTY_DRIBBLE_TARGET_BACK, pool.PenaltyDribbleTargetBack},
      {Id::ASSIST, pool.AssistTarget},
      {Id::LEADING_PASS, pool.LeadingPassTarget},
      {Id::CLEAR_BALL, pool.ClearBallTarget},
      // Both partner targets follow the dynamic block, not the double one.
      {Id::MARK_PARTNER_DOUBLE, pool.DynamicMarkOpponentPos},
      {Id::MARK_PARTNER, pool.DynamicMarkOpponentPos},
      {Id::NEXT_PASS_POSITION, pool.NextPassPosition},
      {Id::OUT_PLAY_DRIBBLE_PATH, pool.OutPlayDribblePath},
      {Id::OUT_PLAY_LAY_ON_TARGET, pool.OutPlayLayOnTarget},
      {Id::FREESPACE_DRIBBLE_DIR, pool.FreeSpaceDribbleDir},
      {Id::FREESPACE_LAY_ON_TARGET, pool.FreeSpaceLayOnTarget},
      {Id::BACKWARDS_DRIBBLE_TARGET, pool.BackwardsDribbleTarget},
      {Id::BREAK_THROUGH_PASS_TARGET, pool.BreakThroughPassTarget},
      {Id::LAY_ON_SIDE_TARGET, pool.LayOnSideTarget},
  };
  // Compared exactly: the points lie 5 m from the ball, so the correction would have moved each of
  // them to 10.15 m.
  for (SourceCase const& c : cases) EXPECT_EQ(value(c.id), c.source) << "id " << c.id;
}

// Positioning results and the goalie's place keep the distance of the opponents' free kick.
TEST_F(TargetEvaluationTest, PositioningResultsKeptFromTheOpponentsFreeKick) {
  s.setPlayMode(FREE_KICK_R);
  // The same pool and mode as in the test before, with the opposite outcome. The defensive open
  // position, for instance, goes from 5 m to 10.15 m at an unchanged 110.5 degrees.
  fillAnalyzerResults(pool);
  SourceCase const cases[] = {
      {Id::DEFENSIVE_OPEN_POSITIONING, pool.DefensiveOpenPosition},
      {Id::OFFENSIVE_OPEN_POSITIONING, pool.OffensiveOpenPosition},
      {Id::GOAL_SUPPORT_OPEN_POSITIONING, pool.GoalSupportOpenPosition},
      {Id::GOALIE_POSITION, pool.GoaliePositionTarget},
      {Id::OFFSIDE_BREAK_TROUGH_POSITION, pool.OffsideBreakThroughPosition},
      {Id::OFFSIDE_BREAK_TROUGH_OPEN_POSITION, pool.OffsideBreakThroughOpenPosition},
  };
  for (SourceCase const& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    expectKeptFromTheFreeKick(value(c.id), c.source);
  }
}

// The own slot's point of a position table; the home position and the places at the
// opponents' goal kicks keep the distance of the opponents' free kick.
TEST_F(TargetEvaluationTest, FormationTablesGiveTheOwnSlotsPoint) {
  s.setPlayMode(FREE_KICK_R);
  // Must come before the case tables, which copy the points out of the formation.
  fillFormationTables(formation);
  SourceCase const asTheyStand[] = {
      {Id::OUR_KICK_OFF_POSITION, formation.kickOffPositionsOurInitiative[MY_SLOT]},
      {Id::OPPONENT_KICK_OFF_POSITION, formation.kickOffPositionsOpponentInitiative[MY_SLOT]},
      {Id::OUR_GOAL_KICK_AFTER_CATCH_POSITION_BEFORE,
       formation.goalKickAfterCatchPositionsOurInitiativeBefore[MY_SLOT]},
      {Id::OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION,
       formation.goalKickAfterGoalOutPositionsOurInitiative[MY_SLOT]},
      {Id::OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION_BEFORE,
       formation.goalKickAfterGoalOutPositionsOurInitiativeBefore[MY_SLOT]},
  };
  for (SourceCase const& c : asTheyStand) EXPECT_EQ(value(c.id), c.source) << "id " << c.id;
  SourceCase const kept[] = {
      {Id::HOME_POSITION, formation.homePositions[MY_SLOT]},
      {Id::OPPONENT_GOAL_KICK_AFTER_CATCH_POSITION,
       formation.goalKickAfterCatchPositionsOpponentInitiative[MY_SLOT]},
      {Id::OPPONENT_GOAL_KICK_AFTER_GOAL_OUT_POSITION,
       formation.goalKickAfterGoalOutPositionsOpponentInitiative[MY_SLOT]},
  };
  for (SourceCase const& c : kept) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    expectKeptFromTheFreeKick(value(c.id), c.source);
  }
}

// Without results (a fresh pool) the targets of analyzer results are undefined too,
// also where the free kick's correction would apply.
TEST_F(TargetEvaluationTest, UndefinedAnalyzerResultsAreHandedOnAsTheyStand) {
  s.setPlayMode(FREE_KICK_R);
  // The last three ids are ones that are normally corrected, so they show that the correction lets
  // an undefined point through; the others skip it anyway.
  int const ids[] = {Id::SCORE_GOAL,
                     Id::INTERCEPT,
                     Id::PENALTY_DRIBBLE_TARGET_BACK,
                     Id::MARK_PARTNER,
                     Id::LAY_ON_SIDE_TARGET,
                     Id::DEFENSIVE_OPEN_POSITIONING,
                     Id::GOALIE_POSITION,
                     Id::OFFSIDE_BREAK_TROUGH_OPEN_POSITION};
  for (int id : ids) EXPECT_FALSE(value(id).isDefined()) << id;
}

// Checks for each strategic target which set it reads, which reference point and x limit it passes
// on, and whether the result is corrected. The expected point comes from the same formation
// function, called with the arguments listed in the case.
TEST_F(TargetEvaluationTest, StrategicRowsWithTheirReferenceLimitAndAdjustment) {
  s.setPlayMode(FREE_KICK_R);
  Formation::strategicPositioningStruct* const sets[] = {
      &formation.defensiveSP,
      &formation.defensiveMajoritySP,
      &formation.offensiveSP,
      &formation.goalSupportPositioningSP,
      &formation.penaltyAreaPositioningSP,
      &formation.kickInPositioningOurSP,
      &formation.kickInPositioningOppOwnHalfSP,
      &formation.kickInPositioningOppOppHalfSP,
      &formation.freekickPositioningOurSP,
      &formation.freekickPositioningOppSP,
      &formation.indirectFreekickPositioningOurSP,
      &formation.indirectFreekickPositioningOppSP};
  // Each set gives ref + (0, 0.2 * (type + 1)), so a wrong set shows.
  for (int type = 0; type < 12; ++type)
    setStrategicSlot(*sets[type], true, Vector(), 0.2 * (type + 1));
  // Differs from the ball at (0, 0), so a row that takes the wrong reference gives another point.
  // It is also just 5 m from the ball, close enough to be corrected.
  pool.NextPassPosition = Vector(-3, 4);
  // Far beyond the field, so it cuts nothing, while the progressive line below pulls x from -3
  // back to -4. Mixing up the two limits therefore changes the result.
  pool.OffsideX = 100.0;
  pool.ProgressiveOffsideX = -4.0 + formation.offsideMargin;  // limits x to -4
  double const offsideLine = s.offsideLineX(OPPONENT_TEAM);
  Vector const ball = s.ball.pos;

  // Used as an index into the limits array in the loop, so both must keep the same order.
  enum Limit { OFFSIDE_LINE, GOAL_LINE, OFFSIDE_X, PROGRESSIVE_OFFSIDE_X };
  struct Case {
    int id;
    Formation::strategicPositionTypeEnum type;
    bool fromBall;  // else from the next pass position
    Limit limit;
    bool keep;
    bool adjusted;
  };
  Case const cases[] = {
      {Id::OPPONENT_KICK_IN_POSITION_OWN_HALF, Formation::KICK_IN_POSITIONING_OPP_OWN_HALF_SP, true,
       OFFSIDE_LINE, false, true},
      {Id::OPPONENT_KICK_IN_POSITION_OPP_HALF, Formation::KICK_IN_POSITIONING_OPP_OPP_HALF_SP, true,
       OFFSIDE_LINE, false, true},
      {Id::OUR_KICK_IN_POSITION, Formation::KICK_IN_POSITIONING_OUR_SP, true, GOAL_LINE, false,
       false},
      {Id::DEFENSIVE_POSITIONING, Formation::DEFENSIVE_SP, false, PROGRESSIVE_OFFSIDE_X, false,
       true},
      {Id::DEFENSIVE_MAJORITY_POSITIONING, Formation::DEFENSIVE_MAJORITY_SP, false,
       PROGRESSIVE_OFFSIDE_X, false, true},
      {Id::OFFENSIVE_POSITIONING, Formation::OFFENSIVE_SP, false, PROGRESSIVE_OFFSIDE_X, true,
       true},
      {Id::PENALTY_AREA_POSITIONING, Formation::PENALTY_AREA_POSITIONING_SP, false, OFFSIDE_X, true,
       true},
      {Id::GOAL_SUPPORT_POSITIONING, Formation::GOAL_SUPPORT_POSITIONING_SP, false,
       PROGRESSIVE_OFFSIDE_X, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    double const limits[] = {offsideLine, 52.5, pool.OffsideX, pool.ProgressiveOffsideX};
    // The keep flag and the limit are handed over as the case lists them; which id belongs to
    // which combination is the thing under test.
    Vector const raw = formation.getStrategicPosition(ME, c.fromBall ? ball : pool.NextPassPosition,
                                                      limits[c.limit], c.keep, c.type);
    Vector const expected = c.adjusted ? adjusted(raw) : raw;
    // Makes sure that the correction really moves this point by more than 1 m; otherwise a target
    // that forgot it would pass as well.
    if (c.adjusted) { EXPECT_GT((expected - raw).length(), 1.0); }
    EXPECT_POINT(value(c.id), expected, 1e-9);
  }
  // The free kick of the other team: the set's point unless beyond the offside line.
  Vector const s24 =
      formation.getStrategicPosition(ME, ball, 52.5, false, Formation::FREEKICK_POSITIONING_OPP_SP);
  // The set is the tenth in the list and gives ball + (0, 2), so x is 0. The check confirms that
  // this is the case in front of the line, where the set's point is used.
  ASSERT_LT(s24.x, offsideLine);
  EXPECT_POINT(value(Id::OPPONENT_FREEKICK_POSITIONING), adjusted(s24), 1e-9);
  // Now the point lies 1 m beyond the offside line. The target then takes x from 5 m behind the
  // ball, here -5, and keeps the set's y of 20.
  setStrategicSlot(formation.freekickPositioningOppSP, false, Vector(offsideLine + 1.0, 20), 0.0);
  EXPECT_POINT(value(Id::OPPONENT_FREEKICK_POSITIONING), adjusted(Vector(ball.x - 5.0, 20)), 1e-9);
}

TEST_F(TargetEvaluationTest, SetPlayTablesChosenByTheBallsSide) {
  s.setPlayMode(FREE_KICK_R);
  Vector const leftOur(-5, 1);
  Vector const rightOur(-5, -1);
  Vector const leftOpp(-4, 3);
  Vector const rightOpp(-4, -3);
  formation.leftCornerPositionsOurInitiative[MY_SLOT] = leftOur;
  formation.rightCornerPositionsOurInitiative[MY_SLOT] = rightOur;
  formation.leftCornerPositionsOpponentInitiative[MY_SLOT] = leftOpp;
  formation.rightCornerPositionsOpponentInitiative[MY_SLOT] = rightOpp;
  struct Case {
    double ballY;
    Vector our;
    Vector opponent;  // before the adjustment
  };
  // For our corner the left table is used when the ball's y is above 0, for the opponents' corner
  // when it is below 0, because their left is our right. A y of exactly 0 gives the right table in
  // both cases.
  Case const cases[] = {
      {0.0, rightOur, rightOpp}, {0.5, leftOur, rightOpp}, {-0.5, rightOur, leftOpp}};
  for (Case const& c : cases) {
    setBall(Vector(0, c.ballY));
    EXPECT_EQ(value(Id::OUR_CORNER_KICK_POSITION), c.our) << c.ballY;
    // The expected point is computed inside the loop because the correction depends on the ball
    // that was just moved.
    EXPECT_POINT(value(Id::OPPONENT_CORNER_KICK_POSITION), adjusted(c.opponent), 1e-9);
    // Shows that the table point is near enough to the ball to be moved, so the comparison above
    // can tell a corrected value from a plain one.
    EXPECT_NE(adjusted(c.opponent), c.opponent);
  }
  EXPECT_EQ(value(Id::PENALTY_SETUP_POSITION), formation.getPenaltySetupPosition(ME));
}

TEST_F(TargetEvaluationTest, BehindTheBall) {
  // The close variant stands one ball size plus one player size from the ball's centre; the far
  // one always uses 3 m.
  double const near =
      conf->ball_size + PlayerTypes::instance()->params[PlayerTypes::PLAYER_SIZE][0];
  struct Case {
    Vector ball;
    double direction;
  };
  // In the middle the point lies on the line from (41, 0) through the ball. Near the touch line
  // that gives way to a fixed direction: for the ball at (10, 31) the line would give 135 degrees,
  // but 90 is expected. With the ball also near the goal line it is 45 degrees, where the line
  // would give about 74.
  Case const cases[] = {
      {Vector(0, 0), 180.0},                             // away from (41, 0)
      {Vector(50, 0), 0.0},                              // beyond (41, 0): further on
      {Vector(10, 31), 90.0},                            // towards the touch line
      {Vector(20, -32), -90.0}, {Vector(50, 31), 45.0},  // and towards the goal line
      {Vector(51, -31), -45.0},
  };
  for (Case const& c : cases) {
    setBall(c.ball);
    EXPECT_POINT(value(Id::BEHIND_BALL), c.ball + polar(near, c.direction), 1e-6);
    EXPECT_POINT(value(Id::FAR_BEHIND_BALL), c.ball + polar(3.0, c.direction), 1e-6);
  }
  setBall(Vector(0, 0));
  Vector const behind = value(Id::BEHIND_BALL);
  EXPECT_LT(behind.x, 0.0);
  // The tolerance is needed because sin(180 degrees) computed from a rounded pi is not exactly 0.
  EXPECT_NEAR(behind.y, 0.0, 1e-12);
}

TEST_F(TargetEvaluationTest, IndirectFreeKicks) {
  // Leaves the own player alone on the field, so that the expected points depend on the ball, the
  // own position and the set and not on the start positions of others.
  clearOthers();
  struct Case {
    std::string what;
    int id;
    Vector set;
    Vector ball;
    Vector me;
    Vector expected;
  };
  // For our kick the y moves away from the ball's when the own player is within about 20 m: a set
  // point below goes to 5.1 m beneath the ball, one above to 5 m over it. An x in front of the
  // ball becomes ball.x - 1. For theirs a near point is pushed 7 m further along the line from the
  // ball: (-20, 3) lies (-4, -3) from the ball, and 7 m of that direction add (-5.6, -4.2).
  Case const cases[] = {
      {"ours, beside the ball at 20 m", Id::OUR_INDIRECT_FREEKICK_POSITION, Vector(-10, 0),
       Vector(5, 2), Vector(-15, 2), Vector(-10, 2 - 5.1)},
      {"ours, above", Id::OUR_INDIRECT_FREEKICK_POSITION, Vector(-10, 3), Vector(5, 2),
       Vector(-15, 2), Vector(-10, 7)},
      {"ours, farther than 20.1 m", Id::OUR_INDIRECT_FREEKICK_POSITION, Vector(-10, 3),
       Vector(5, 2), Vector(-15.2, 2), Vector(-10, 3)},
      {"ours, not behind the ball", Id::OUR_INDIRECT_FREEKICK_POSITION, Vector(-10, 3),
       Vector(-12, 2), Vector(-40, 2), Vector(-13, 3)},
      {"theirs, near the ball", Id::OPPONENT_INDIRECT_FREEKICK_POSITION, Vector(-20, 3),
       Vector(-16, 6), Vector(-40, 2), Vector(-20 - 5.6, 3 - 4.2)},
      {"theirs, in front of the own goal", Id::OPPONENT_INDIRECT_FREEKICK_POSITION, Vector(-49, 2),
       Vector(-30, 0), Vector(-40, 2), Vector(-49, 9.5)},
      {"theirs, on the goal's middle", Id::OPPONENT_INDIRECT_FREEKICK_POSITION, Vector(-49, 0),
       Vector(-30, 0), Vector(-40, 2), Vector(-49, -9.5)},
      {"theirs, pushed into the goal area", Id::OPPONENT_INDIRECT_FREEKICK_POSITION, Vector(-45, 0),
       Vector(-41, 0), Vector(-40, 2), Vector(-52, -9.5)},
      // On the ball itself there is no line from the ball: 7 m towards the own goal.
      {"theirs, on the ball", Id::OPPONENT_INDIRECT_FREEKICK_POSITION, Vector(-20, 1),
       Vector(-20, 1), Vector(-40, 2), Vector(-27, 1)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sets receive the same point, so the id alone decides which one is read and the case
    // needs no flag for the side.
    setStrategicSlot(formation.indirectFreekickPositioningOurSP, false, c.set, 0.0);
    setStrategicSlot(formation.indirectFreekickPositioningOppSP, false, c.set, 0.0);
    setBall(c.ball);
    placeMe(c.me);
    Vector const result = value(c.id);
    // Fails early on a division by zero length, which is what the case with the ball on the set
    // point provokes.
    ASSERT_TRUE(std::isfinite(result.x) && std::isfinite(result.y));
    EXPECT_POINT(result, c.expected, 1e-9);
    if (c.id == Id::OPPONENT_INDIRECT_FREEKICK_POSITION) {
      // The area in front of the own goal has to stay empty; its edge at |y| = 9.5 is allowed. The
      // push away from the ball comes first: (-45, 0) becomes (-52, 0), lands in the area and is
      // then moved to y = -9.5.
      EXPECT_FALSE(result.x > -52.5 && result.x < -47.0 && std::fabs(result.y) < 9.5);
    }
  }
}

// The target leads a receiver who runs: his place after one cycle plus a few metres along his
// velocity. The lead is 2 m when he was seen this cycle and lies between 1 and 3 m in the cases
// for older or future sightings.
TEST_F(TargetEvaluationTest, DirectPassLeadsAMovingReceiverInPlayOn) {
  Vector const pos(10, 5);
  Vector const vel(0.3, 0.4);  // speed 0.5
  // The fallback when the receiver is missing, has no known number or is an opponent. It is far
  // from the receiver's place, so the two sources can't be confused.
  pool.DirectPassTarget = Vector(1, 2);
  struct Case {
    std::string what;
    PLAY_MODE mode;
    PLAYER_ID receiver;
    double reliability;
    Vector vel;
    int seenCyclesAgo;
    Vector expected;
  };
  Vector const ahead = pos + vel;
  // With velocity (0.3, 0.4) the receiver is at (10.3, 5.4) after a cycle, and 2 m along (0.6,
  // 0.8) give (11.5, 7). The lead needs a reliability of 0.8, as 0.79 already gives the plain
  // position, and a speed of 0.2 is too slow.
  Case const cases[] = {
      {"outside play on", FREE_KICK_L, TEAMMATE_3, 0.8, vel, 0, pos},
      {"seen this cycle", PLAY_ON, TEAMMATE_3, 0.8, vel, 0, ahead + polar(2, directionOf(vel))},
      {"seen long ago", PLAY_ON, TEAMMATE_3, 0.8, vel, 5, ahead + polar(3, directionOf(vel))},
      {"seen in the future", PLAY_ON, TEAMMATE_3, 0.8, vel, -4, ahead + polar(1, directionOf(vel))},
      {"velocity unsure", PLAY_ON, TEAMMATE_3, 0.79, vel, 0, pos},
      {"too slow", PLAY_ON, TEAMMATE_3, 0.9, Vector(0.2, 0), 0, pos},
      {"no known teammate", PLAY_ON, UNKNOWN_TEAMMATE, 0.8, vel, 0, Vector(1, 2)},
      {"no receiver", PLAY_ON, UNDEF_PLAYER, 0.8, vel, 0, Vector(1, 2)},
      {"an opponent", PLAY_ON, OPPONENT_3, 0.8, vel, 0, Vector(1, 2)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    s.setPlayMode(c.mode);
    Player receiver = player(TEAMMATE_3, pos, c.vel);
    // The helper gives all confidences the same values, so the two that matter here are set
    // afterwards. A negative seenCyclesAgo puts the sighting after the current time.
    receiver.velConf.reliability = c.reliability;
    receiver.posConf.time = s.time - c.seenCyclesAgo;
    s.setPlayer(receiver);
    pool.DirectPassReceiver = c.receiver;
    // The direction of the velocity comes from the arc tangent table.
    EXPECT_POINT(value(Id::DIRECT_PASS), c.expected, 1e-4);
  }
}

// A marking point starts from the opponent's place one cycle ahead and may be shifted by a length
// towards the ball, the goal, the next pass or the bisector. The cases vary the block, the known
// opponent, the kind of shift and the length.
TEST_F(TargetEvaluationTest, MarkingPoint) {
  s.setPlayMode(PLAY_ON);
  placeMe(Vector(-20, 10));
  Vector const ball(10, 8);
  setBall(ball);
  pool.DynamicMarkOpponent = UNDEF_PLAYER;
  pool.DynamicMarkOpponentPos = Vector(-10, 0);
  pool.DynamicMarkOpponentVel = Vector(0.5, 0.5);
  pool.DoubleMarkOpponent = UNDEF_PLAYER;
  pool.DoubleMarkOpponentPos = Vector(-12, 2);
  pool.DoubleMarkOpponentVel = Vector(0, 0);
  pool.StandardMarkOpponent = UNDEF_PLAYER;
  pool.StandardMarkOpponentPos = Vector(-14, 4);
  pool.StandardMarkOpponentVel = Vector(1, 0);
  // Four different lengths, so a shift that uses the length of another kind ends at the wrong
  // distance.
  pool.MarkBallLength = 2.0;
  pool.MarkGoalLength = 3.0;
  pool.MarkPassLength = 4.0;
  pool.MarkBisectorLength = 5.0;
  pool.NextPassPosition = Vector(-10, 20);
  Player fast = player(OPPONENT_5, Vector(-8, -6), Vector(0.4, 0));
  // On this side of the threshold the velocity is divided by the decay, giving the speed before it
  // decayed; with the 0.85 of the next player it is used unchanged.
  fast.velConf.reliability = 0.9;
  s.setPlayer(fast);
  Player slow = player(OPPONENT_6, Vector(-6, -8), Vector(0.4, 0));
  slow.velConf.reliability = 0.85;
  s.setPlayer(slow);
  double const decay = PlayerTypes::instance()->params[PlayerTypes::PLAYER_DECAY][0];

  Vector const block(-10, 0);
  Vector const p(-9.5, 0.5);  // the dynamic block's point after a cycle
  Vector const goal(-52.5, 0);
  // Offsets point from the block's position, not from where it moves.
  double const toBall = directionOf(ball - block);
  double const toGoal = directionOf(goal - block);
  struct Case {
    std::string what;
    int allocation;
    PLAYER_ID opponent;
    int type;
    double length;
    Vector expected;
  };
  // Half of the signed smaller angle is added to the goal's direction. The ball lies at 21.8
  // degrees and the goal at 180, the difference is -158.2, and so the bisector points to 100.9
  // degrees.
  double const bisector = toGoal + std::remainder(toBall - toGoal, 360.0) / 2.0;
  // Allocation 0, 1 and 2 choose the dynamic, double and standard block; type 1 adds no shift. A
  // negative length, be it -99.9 or -1, means the pool's length for that kind, whereas 0 is a
  // length of its own and leaves the point where it is. For a known opponent such as OPPONENT_5
  // the position comes from the situation and not from the pool.
  Case const cases[] = {
      {"block of nobody, opponent", 0, UNDEF_PLAYER, 1, -99.9, p},
      {"double block", 1, UNDEF_PLAYER, 1, -99.9, Vector(-12, 2)},
      {"standard block", 2, UNDEF_PLAYER, 1, -99.9, Vector(-13, 4)},
      {"unknown number: no velocity", 0, UNKNOWN_OPPONENT, 1, -99.9, Vector(-10, 0)},
      {"a sure velocity per decay", 0, OPPONENT_5, 1, -99.9, Vector(-8 + 0.4 / decay, -6)},
      {"a velocity as it is", 0, OPPONENT_6, 1, -99.9, Vector(-5.6, -8)},
      {"towards the ball", 0, UNDEF_PLAYER, 0, -99.9, p + polar(2, toBall)},
      {"length 0", 0, UNDEF_PLAYER, 0, 0.0, p},
      {"own length", 0, UNDEF_PLAYER, 2, 1.0, p + polar(1, toGoal)},
      {"towards the goal", 0, UNDEF_PLAYER, 2, -1.0, p + polar(3, toGoal)},
      {"towards the next pass", 0, UNDEF_PLAYER, 3, -99.9,
       p + polar(4, directionOf(Vector(-10, 20) - block))},
      {"towards an opponent's ball", 0, OPPONENT_6, 0, 1.0,
       Vector(-5.6, -8) + polar(1, directionOf(ball - Vector(-6, -8)))},
      {"bisector", 0, UNDEF_PLAYER, 4, -99.9, p + polar(5, bisector)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Just the dynamic block changes its opponent; the double and the standard one stay undefined
    // and fall back to the position and velocity in the pool.
    pool.DynamicMarkOpponent = c.opponent;
    VectorTarget mark(pool, formation, Id::MARK);
    mark.markAllocation = c.allocation;
    mark.markType = c.type;
    mark.markLength = c.length;
    EXPECT_POINT(mark.getValue(s), c.expected, 1e-6);
  }
}

// Marking settings that getValue doesn't handle are reported on stderr and have a fixed outcome: a
// bad allocation gives the own position, a bad type an undefined point.
TEST_F(TargetEvaluationTest, MarkingRulesWithoutAnEntry) {
  s.setPlayMode(PLAY_ON);
  placeMe(Vector(-20, 10));
  pool.DynamicMarkOpponentPos = Vector(-10, 0);
  pool.DynamicMarkOpponentVel = Vector(0, 0);
  VectorTarget mark(pool, formation, Id::MARK);
  mark.markAllocation = VectorTarget::AUTO;
  mark.markType = VectorTarget::OPPONENT;
  ::testing::internal::CaptureStderr();
  Vector const own = mark.getValue(s);
  // Ends the first capture before the second one starts, since GoogleTest allows one stderr
  // capture at a time.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            errorLine("getValue", "unknown MarkAllocationType 3"));
  EXPECT_EQ(own, Vector(-20, 10));

  // Back to an allocation that works, so the message can come from nothing but the type.
  mark.markAllocation = VectorTarget::DYNAMIC;
  mark.markType = 7;
  ::testing::internal::CaptureStderr();
  Vector const none = mark.getValue(s);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), errorLine("getValue", "unknown MarkType7"));
  EXPECT_FALSE(none.isDefined());
}

// With a reliable velocity the target is the opponent's place two cycles ahead, (-3, 4) + 2 *
// (0.5, 0.25) = (-2, 4.5). Otherwise it is 1 m from him towards the ball's next place.
TEST_F(TargetEvaluationTest, ObstructionOfAKnownOpponent) {
  setBall(Vector(0, 0), Vector(1, 0));
  pool.ObstructionPosition = Vector(7, 7);
  Player sure = player(OPPONENT_2, Vector(-3, 4), Vector(0.5, 0.25));
  sure.velConf.reliability = 0.9;
  Player unsure = player(OPPONENT_3, Vector(-3, 4), Vector(0.5, 0.25));
  // Just below the 0.9 of the other player, which marks the threshold: the two differ in nothing
  // else but their number.
  unsure.velConf.reliability = 0.89;
  s.setPlayer(sure);
  s.setPlayer(unsure);
  struct Case {
    PLAYER_ID opponent;
    Vector expected;
  };
  // The ball moves to (1, 0) in a cycle, so from (-3, 4) the direction is (4, -4). The last three
  // are not opponents with a known number and get the position stored in the pool.
  Case const cases[] = {
      {OPPONENT_2, Vector(-2, 4.5)},
      {OPPONENT_3, Vector(-3, 4) + polar(1, directionOf(Vector(4, -4)))},
      {UNKNOWN_OPPONENT, Vector(7, 7)},
      {TEAMMATE_2, Vector(7, 7)},
      {UNDEF_PLAYER, Vector(7, 7)},
  };
  for (Case const& c : cases) {
    pool.ObstructionOpponent = c.opponent;
    EXPECT_POINT(value(Id::OBSTRUCTION), c.expected, 1e-6);
  }
}

TEST_F(TargetEvaluationTest, CheeringByTheOwnScore) {
  s.simStep = 40;
  s.lastPlayModeChange = 25;
  // The cycles since the mode last changed, 40 - 25; the cheering formulas take this and not the
  // absolute time.
  int const t = 15;
  struct Case {
    int score;
    Vector expected;
  };
  // The formula repeats after three goals: scores 1 and 4 share one, and 0 uses the same as 3.
  Case const cases[] = {{1, formation.getCheeringPosition1(ME, t)},
                        {2, formation.getCheeringPosition3(ME, t)},
                        {3, formation.getCheeringPosition4(ME, t)},
                        {4, formation.getCheeringPosition1(ME, t)},
                        {0, formation.getCheeringPosition4(ME, t)}};
  for (Case const& c : cases) {
    s.setScore(OWN_TEAM, c.score);
    EXPECT_EQ(value(Id::CHEERING_HAPPY), c.expected) << c.score;
    // Checked inside the loop to show that the angry variant doesn't depend on the score.
    EXPECT_EQ(value(Id::CHEERING_ANGRY), formation.getCheeringPosition10(ME, t)) << c.score;
  }
  // The three formulas differ here, so a swapped score shows.
  EXPECT_NE(formation.getCheeringPosition1(ME, t), formation.getCheeringPosition3(ME, t));
  EXPECT_NE(formation.getCheeringPosition3(ME, t), formation.getCheeringPosition4(ME, t));
}

TEST_F(TargetEvaluationTest, SpecialPlayersAndTheOpponentsGoalie) {
  s.setPlayer(player(TEAMMATE_3, Vector(10, 5)));
  struct Case {
    int id;
    // A pointer to the formation field that names the special player, so one loop can set a
    // different field for each id.
    PLAYER_ID Formation::*member;
    Vector fallback;
    Vector shift;
  };
  // The fallback is the end of the halfway line on that player's side, y = 34 or -34. It is used
  // without the 2 m shift of the advanced variants, which counts just for a known teammate.
  Case const cases[] = {
      {Id::LEFT_FORWARD, &Formation::leftForwardId, Vector(0, 34), Vector(0, 0)},
      {Id::RIGHT_FORWARD, &Formation::rightForwardId, Vector(0, -34), Vector(0, 0)},
      {Id::LEFT_WING_MIDFIELDER, &Formation::leftWingMidfielderId, Vector(0, 34), Vector(0, 0)},
      {Id::LEFT_WING_MIDFIELDER_ADVANCED, &Formation::leftWingMidfielderId, Vector(0, 34),
       Vector(2, 0)},
      {Id::RIGHT_WING_MIDFIELDER, &Formation::rightWingMidfielderId, Vector(0, -34), Vector(0, 0)},
      {Id::RIGHT_WING_MIDFIELDER_ADVANCED, &Formation::rightWingMidfielderId, Vector(0, -34),
       Vector(2, 0)},
      {Id::LEFT_DEF_MIDFIELDER, &Formation::leftDefensiveMidfielderId, Vector(0, 34), Vector(0, 0)},
      {Id::RIGHT_DEF_MIDFIELDER, &Formation::rightDefensiveMidfielderId, Vector(0, -34),
       Vector(0, 0)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    // A teammate without a known number and then an opponent both lead to the fallback; the last
    // step names the player placed at (10, 5), which gives (12, 5) for an advanced target.
    formation.*c.member = UNKNOWN_TEAMMATE;
    EXPECT_EQ(value(c.id), c.fallback);
    formation.*c.member = OPPONENT_3;
    EXPECT_EQ(value(c.id), c.fallback);
    formation.*c.member = TEAMMATE_3;
    EXPECT_EQ(value(c.id), Vector(10, 5) + c.shift);
  }

  // Evaluated before a goalie is placed, to show that the origin stands in for an unseen one.
  EXPECT_EQ(value(Id::OPPONENT_GOALIE), Vector(0, 0));
  Player goalie = player(OPPONENT_1, Vector(48, -2));
  // The flag is set explicitly because the helper creates ordinary players; the target is then the
  // position of that player.
  goalie.goalie = true;
  s.setPlayer(goalie);
  EXPECT_EQ(value(Id::OPPONENT_GOALIE), Vector(48, -2));
}

TEST_F(TargetEvaluationTest, PointsAroundTheOwnPlayer) {
  // Off the middle line and with a velocity, so a target that forgets the own y or the movement
  // gives a different point.
  Player me = player(ME, Vector(-20, 7), Vector(0.3, -0.1));
  s.setPlayer(me);
  pool.DribbleDir = 30.0;
  pool.DesiredGoalieBodyDir = -60.0;
  double const kickable = PlayerTypes::instance()->params[PlayerTypes::KICKABLE_AREA][0];
  double const walkDir = formation.getPreferredWalkDir(ME, me.pos);
  struct Case {
    int id;
    Vector expected;
  };
  // FRONT keeps the own y and takes x from the goal line. Only PREPARE_DRIBBLE_POS in this list
  // adds the own velocity, and its distance is the kickable area plus 0.5 m.
  Case const cases[] = {
      {Id::FRONT, Vector(52.5, 7)},
      {Id::DRIBBLE_PATH, me.pos + polar(10, 30)},
      {Id::PREPARE_DRIBBLE_POS, me.pos + me.vel + polar(kickable + 0.5, 30)},
      {Id::GOALIE_POSITION_BODY_DIR, me.pos + polar(20, -60)},
      {Id::STANDARD_WALK_PATH, me.pos + polar(10, walkDir)},
      {Id::BALL, s.ball.pos},
  };
  for (Case const& c : cases) EXPECT_POINT(value(c.id), c.expected, 1e-6);

  // The opponent nearest to the ball, one cycle of decay undone.
  clearOthers();
  // This opponent is about 3.2 m from the ball at the origin and the next one about 20 m, so his
  // velocity is the one expected. The start line-up had to go first, since one of its players
  // might be nearer.
  s.setPlayer(player(OPPONENT_8, Vector(3, 1), Vector(0.4, 0.2)));
  s.setPlayer(player(OPPONENT_9, Vector(20, 1), Vector(0, 0)));
  double const decay = PlayerTypes::instance()->params[PlayerTypes::PLAYER_DECAY][0];
  EXPECT_POINT(value(Id::OPPONENT_NEXT_POS), Vector(3 + 0.4 / decay, 1 + 0.2 / decay), 1e-9);
}

// The expected values call the search for an open place directly, so the test fixes its arguments:
// base point, reference, the two radii and the offside limit.
TEST_F(TargetEvaluationTest, OpenPositionRows) {
  s.setPlayMode(PLAY_ON);
  // A y of 25 selects the left corner table, which is the one read for the expected value below.
  setBall(Vector(30, 25));
  placeMe(Vector(20, 10));
  pool.OffsideX = 33.0;
  // Far from the ball, so the goal kick row shows that it uses this point as its reference while
  // the other two use the ball.
  pool.NextPassPosition = Vector(-40, 5);
  Vector const ball = s.ball.pos;
  Vector const corner = formation.getLeftCornerPositionsOurInitiative(ME);
  Vector const catchBase = formation.getGoalKickAfterCatchPositionsOurInitiative(ME);
  // The base is limited by the goal line at 52.5 and not by the offside line; that one, 33, comes
  // in later in the open-place search.
  Vector const freeKick =
      formation.getStrategicPosition(ME, ball, 52.5, false, Formation::FREEKICK_POSITIONING_OUR_SP);
  struct Case {
    int id;
    Vector expected;
  };
  Case const cases[] = {
      {Id::OUR_CORNER_KICK_OPEN_POSITION,
       formation.getOpenPassingPosition(s, corner, ball, 3, 3, 33.0)},
      {Id::OUR_GOAL_KICK_AFTER_CATCH_POSITION,
       formation.getOpenPassingPosition(s, catchBase, Vector(-40, 5), 3, 3, 33.0)},
      {Id::OUR_FREEKICK_OPEN_POSITIONING,
       formation.getOpenPassingPosition(s, freeKick, ball, 8, 8, 33.0)},
  };
  for (Case const& c : cases) EXPECT_EQ(value(c.id), c.expected) << c.id;
}

// The own player's kick-in place by its role and the ball's touch line.
TEST_F(TargetEvaluationTest, OwnKickInByRole) {
  s.setPlayMode(KICK_IN_L);
  placeMe(Vector(-30, 0));
  // Well short of 52.5, the limit used in the expected calls, so that the two are not mixed up.
  pool.OffsideX = 20.0;
  RoleType const rightWinger(RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::WINGER,
                             RoleType::RIGHT);
  RoleType const leftWinger(RoleType::MIDFIELDER, RoleType::OFFENSIVE, RoleType::WINGER,
                            RoleType::LEFT);
  RoleType const rightForward(RoleType::FORWARD, RoleType::OFFENSIVE, RoleType::INNER,
                              RoleType::RIGHT);
  RoleType const leftForward(RoleType::FORWARD, RoleType::OFFENSIVE, RoleType::INNER,
                             RoleType::LEFT);
  RoleType const defender(RoleType::DEFENDER, RoleType::DEFENSIVE, RoleType::INNER, RoleType::LEFT);
  // The strategic point for those who have no special place: a defender, or a player on the ball's
  // side when the ball is not far enough forward.
  Vector const set(12, 3);
  setStrategicSlot(formation.kickInPositioningOurSP, false, set, 0.0);
  struct Case {
    std::string what;
    RoleType role;
    Vector ball;
    Vector base;
  };
  // Wingers take |y| = 24 and forwards 14, on the ball's side of the field. On the far wing x
  // follows the ball between -36 and 44, so 50 gives 44 and -40 gives -36. On the near wing x is 8
  // m behind the ball and at most 50: 30 gives 22 and 60 gives 50, while 29 is too far back and
  // leaves the strategic point.
  Case const cases[] = {
      {"right winger, ball left", rightWinger, Vector(50, 34), Vector(44, 24)},
      {"right forward, ball left", rightForward, Vector(10, 34), Vector(10, 14)},
      {"left forward, ball left, ahead", leftForward, Vector(40, 34), Vector(32, 14)},
      {"left forward, ball left, behind", leftForward, Vector(20, 34), set},
      {"left winger, ball left, ahead", leftWinger, Vector(30, 34), Vector(22, 24)},
      {"left winger, ball left, behind", leftWinger, Vector(29, 34), set},
      {"left winger, ball right", leftWinger, Vector(-40, -34), Vector(-36, -24)},
      {"left forward, ball right", leftForward, Vector(10, -34), Vector(10, -14)},
      {"right forward, ball right, ahead", rightForward, Vector(60, -34), Vector(50, -14)},
      {"right winger, ball right, ahead", rightWinger, Vector(35, -34), Vector(27, -24)},
      {"defender", defender, Vector(35, -34), set},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    formation.roleTypes[MY_SLOT] = c.role;
    setBall(c.ball);
    // The search radius shrinks from 5 to 3 m for bases beyond x = 20, so (22, 24) uses 3 and the
    // strategic point (12, 3) uses 5.
    double const radius = c.base.x > 20.0 ? 3.0 : 5.0;
    EXPECT_EQ(value(Id::OUR_KICK_IN_OPEN_POSITION),
              formation.getOpenPassingPosition(s, c.base, c.ball, radius, radius, 52.5));
  }
}

TEST_F(TargetEvaluationTest, UnknownIdsReportAndGiveTheOrigin) {
  struct Case {
    int id;
    std::string error;
  };
  // Id 0 has a message of its own; 87 is the first number after the ones evaluated in the loop
  // test below.
  Case const cases[] = {
      {0, errorLine("getValue", "VectorTarget::getValue() : UNKNOWN Target !\n")},
      {87, errorLine("getValue", "VectorTarget::getValue(87) : completely unknown Target !\n")},
      {90, errorLine("getValue", "VectorTarget::getValue(90) : completely unknown Target !\n")},
  };
  for (Case const& c : cases) {
    ::testing::internal::CaptureStderr();
    Vector const result = value(c.id);
    // Reading the text also closes the capture, which must happen before the next round opens
    // another.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.id;
    EXPECT_EQ(result, Vector(0, 0)) << c.id;
  }
  // Spells one message out in full, so an error in the helper can't hide. The text brings its own
  // line break and the helper adds a second.
  EXPECT_EQ(errorLine("getValue", "VectorTarget::getValue(90) : completely unknown Target !\n"),
            "EE: player(7) function(getValue) : VectorTarget::getValue(90) : completely unknown "
            "Target !\n\n");
}

// Every id on fresh pool results and the start situation of the world model, for
// each side of a restart; run under the sanitizers this finds bad reads.
TEST_F(TargetEvaluationTest, EveryIdEvaluatesOnStartValues) {
  AnalyzerPool fresh;
  for (PLAY_MODE mode : {BEFORE_KICK_OFF, PLAY_ON, FREE_KICK_R, GOAL_KICK_R, OFFSIDE_L}) {
    // Taken afresh for each mode, so that nothing set for one mode carries over to the next.
    Situation start = model.situation();
    start.setPlayMode(mode);
    for (int id = 0; id <= 86; ++id) {
      VectorTarget target(fresh, shippedFormation(), static_cast<Id::TargetIdEnum>(id));
      // Stays within the known values plus allocation 3, which is reported and not evaluated; the
      // stderr capture around the call swallows such messages.
      target.markAllocation = id % 4;
      target.markType = id % 5;
      ::testing::internal::CaptureStderr();
      Vector const result = target.getValue(start);
      ::testing::internal::GetCapturedStderr();
      // An undefined point is a valid answer on an empty pool, so just the defined ones must have
      // real coordinates.
      if (result.isDefined()) {
        EXPECT_FALSE(std::isnan(result.x) || std::isnan(result.y))
            << "id " << id << " mode " << mode;
      }
    }
  }
}

// Evaluating a target twice has to give the same point and must leave the target, the pool and the
// situation as they were.
TEST_F(TargetEvaluationTest, EvaluationChangesNothing) {
  s.setPlayMode(FREE_KICK_R);
  pool.NextPassPosition = Vector(-3, 4);
  pool.DirectPassReceiver = TEAMMATE_3;
  pool.ObstructionOpponent = OPPONENT_2;
  Situation const before = s;
  // Starts at 1 because id 0 does nothing but report an error.
  for (int id = 1; id <= 86; ++id) {
    VectorTarget const target(pool, formation, static_cast<Id::TargetIdEnum>(id));
    Vector const first = target.getValue(s);
    Vector const second = target.getValue(s);
    // Undefined results are left out, so the test doesn't rely on how two undefined points
    // compare.
    if (first.isDefined()) { EXPECT_EQ(first, second) << id; }
    EXPECT_EQ(target.id, id);
    // The default that stands for no length of its own; evaluation must not replace it with the
    // length from the pool.
    EXPECT_EQ(target.markLength, -99.9);
  }
  EXPECT_EQ(pool.NextPassPosition, Vector(-3, 4));
  EXPECT_EQ(pool.DirectPassReceiver, TEAMMATE_3);
  EXPECT_EQ(s.ball.pos, before.ball.pos);
  EXPECT_EQ(s.playMode, before.playMode);
  // Has to hold before the loop walks both lists side by side, or the second iterator could run
  // past its end.
  ASSERT_EQ(s.players.size(), before.players.size());
  auto b = before.players.begin();
  for (Player const& p : s.players) {
    EXPECT_EQ(p.id, b->id);
    EXPECT_EQ(p.pos, b->pos);
    EXPECT_EQ(p.vel, b->vel);
    ++b;
  }
}

}  // namespace
