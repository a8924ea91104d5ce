/*
 * Resolves a target's id to a point on the field at the moment of asking. getValue first rejects
 * ids outside the enum's range, then lets sourceValue search two constant tables for ids that just
 * hand on a pool result or the own row of a formation table. Ids without a row go through a switch
 * to a rule of their own or to a helper for a group of related ids, which switches on the id
 * again. The pool is only read here, so the analyzers' results have to be up to date before the
 * call. Many points for the other team's restarts finally pass through adjustTarget.
 */
#include "formation/VectorTarget.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <string>

namespace {

// Keeps target ids apart from the enumerators of VectorTarget itself: in its methods a bare BALL
// would be the mark type 0, not the id 2.
typedef VectorTargetId Id;

// Has to name the highest enumerator, since getValue turns away anything above it.
int const LAST_TARGET_ID = VectorTargetId::LAY_ON_SIDE_TARGET;

// Ids that hand on one analyzer result; `adjusted` rows pass it through adjustTarget.
struct PoolRow {
  int id;
  // Names a field of the pool, not its content. The table can therefore be constant while each
  // evaluation reads what the field holds at that time.
  Vector AnalyzerPool::*member;
  bool adjusted;
};

// An id should have one row at most, because the search stops at the first match, and a row here
// also takes precedence over theFormationRows and over any case in getValue.
PoolRow const thePoolRows[] = {
    {Id::GOAL_KICK_ATTACK_POSITION, &AnalyzerPool::GoalKickAttackPosition, false},
    {Id::BEFORE_OPPONENT_INDIRECT_FREEKICK_POSITION,
     &AnalyzerPool::BeforeOpponentIndirectFreeKickPosition, false},
    {Id::SCORE_GOAL, &AnalyzerPool::ScoreGoalTarget, false},
    {Id::PENALTY_SCORE_GOAL, &AnalyzerPool::PenaltyScoreGoalTarget, false},
    {Id::INTERCEPT, &AnalyzerPool::MyInterceptPoint, false},
    {Id::GOALIE_INTERCEPT, &AnalyzerPool::GoalieInterceptPoint, false},
    {Id::DEFENSIVE_OPEN_POSITIONING, &AnalyzerPool::DefensiveOpenPosition, true},
    {Id::OFFENSIVE_OPEN_POSITIONING, &AnalyzerPool::OffensiveOpenPosition, true},
    {Id::GOAL_SUPPORT_OPEN_POSITIONING, &AnalyzerPool::GoalSupportOpenPosition, true},
    {Id::GOALIE_POSITION, &AnalyzerPool::GoaliePositionTarget, true},
    {Id::GOALIE_PENALTY_POSITION_DEFENSE, &AnalyzerPool::GoaliePenaltyDefensePosition, false},
    {Id::GOALIE_PENALTY_BODY_DIR, &AnalyzerPool::GoaliePenaltyBodyDirPoint, false},
    {Id::GOALIE_PENALTY_POSITION_BEHIND_GOALLINE,
     &AnalyzerPool::GoaliePenaltyBehindGoalLinePosition, false},
    {Id::PENALTY_TAKEN_POSITION, &AnalyzerPool::PenaltyTakenPosition, false},
    {Id::PENALTY_READY_SHOT, &AnalyzerPool::PenaltyReadyShotPosition, false},
    {Id::PENALTY_DRIBBLE_DIR, &AnalyzerPool::PenaltyDribbleDir, false},
    {Id::PENALTY_DRIBBLE_DIR2, &AnalyzerPool::PenaltyDribbleDir2, false},
    {Id::PENALTY_LAYON_TARGET, &AnalyzerPool::PenaltyLayOnTarget, false},
    {Id::PENALTY_KICK_TARGET, &AnalyzerPool::PenaltyKickTarget, false},
    {Id::PENALTY_DRIBBLE_TARGET_SOLO, &AnalyzerPool::PenaltyDribbleTargetSolo, false},
    {Id::PENALTY_DRIBBLE_TARGET_BACK, &AnalyzerPool::PenaltyDribbleTargetBack, false},
    {Id::ASSIST, &AnalyzerPool::AssistTarget, false},
    {Id::LEADING_PASS, &AnalyzerPool::LeadingPassTarget, false},
    {Id::CLEAR_BALL, &AnalyzerPool::ClearBallTarget, false},
    // The double-marking block is not used for the partner.
    {Id::MARK_PARTNER_DOUBLE, &AnalyzerPool::DynamicMarkOpponentPos, false},
    {Id::MARK_PARTNER, &AnalyzerPool::DynamicMarkOpponentPos, false},
    {Id::OFFSIDE_BREAK_TROUGH_POSITION, &AnalyzerPool::OffsideBreakThroughPosition, true},
    {Id::OFFSIDE_BREAK_TROUGH_OPEN_POSITION, &AnalyzerPool::OffsideBreakThroughOpenPosition, true},
    {Id::NEXT_PASS_POSITION, &AnalyzerPool::NextPassPosition, false},
    {Id::OUT_PLAY_DRIBBLE_PATH, &AnalyzerPool::OutPlayDribblePath, false},
    {Id::OUT_PLAY_LAY_ON_TARGET, &AnalyzerPool::OutPlayLayOnTarget, false},
    {Id::FREESPACE_DRIBBLE_DIR, &AnalyzerPool::FreeSpaceDribbleDir, false},
    {Id::FREESPACE_LAY_ON_TARGET, &AnalyzerPool::FreeSpaceLayOnTarget, false},
    {Id::BACKWARDS_DRIBBLE_TARGET, &AnalyzerPool::BackwardsDribbleTarget, false},
    {Id::BREAK_THROUGH_PASS_TARGET, &AnalyzerPool::BreakThroughPassTarget, false},
    {Id::LAY_ON_SIDE_TARGET, &AnalyzerPool::LayOnSideTarget, false},
};

// Ids that read the own row of one formation table.
struct FormationRow {
  int id;
  // Getters listed here must share this exact signature. Tables that need more than the player's
  // id, such as the corner positions chosen by the ball's side, are handled in the switches
  // instead.
  Vector const& (Formation::*getter)(PLAYER_ID) const;
  bool adjusted;
};

// The flag decides whether a point gives way to a restart. OPPONENT_KICK_OFF_POSITION has false,
// so its table point stands as it is, although adjustTarget does cover the kick-off modes.
FormationRow const theFormationRows[] = {
    {Id::HOME_POSITION, &Formation::getHomePosition, true},
    {Id::OUR_KICK_OFF_POSITION, &Formation::getKickOffPositionOurInitiative, false},
    {Id::OPPONENT_KICK_OFF_POSITION, &Formation::getKickOffPositionTheirInitiative, false},
    {Id::OUR_GOAL_KICK_AFTER_CATCH_POSITION_BEFORE,
     &Formation::getGoalKickAfterCatchPositionsOurInitiativeBefore, false},
    {Id::OPPONENT_GOAL_KICK_AFTER_CATCH_POSITION,
     &Formation::getGoalKickAfterCatchPositionsOpponentInitiative, true},
    {Id::OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION,
     &Formation::getGoalKickAfterGoalOutPositionsOurInitiative, false},
    {Id::OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION_BEFORE,
     &Formation::getGoalKickAfterGoalOutPositionsOurInitiativeBefore, false},
    {Id::OPPONENT_GOAL_KICK_AFTER_GOAL_OUT_POSITION,
     &Formation::getGoalKickAfterGoalOutPositionsOpponentInitiative, true},
};

// Asked anew on each use, so the configuration need not be set up when this file's statics are
// initialised.
PLAYER_ID myId() { return Configuration::instance()->myId; }

// Stands in for the offside line in the strategic positions of our kick-ins and free kicks, and is
// the x of the FRONT point.
double const OPPONENT_GOAL_X = 52.5;

}  // namespace

// Nothing is cached: repeated calls do the work again and can differ if the pool or the situation
// has changed in between.
Vector VectorTarget::getValue(Situation const& situation) const {
  // The enum has int as its fixed underlying type, so it can hold any int, for instance one cast
  // from outside. Id 86 passes, while -1 and 87 are logged.
  if (id < 0 || id > LAST_TARGET_ID) {
    logError("getValue", "VectorTarget::getValue(" + std::to_string(static_cast<int>(id)) +
                             ") : completely unknown Target !\n");
    // The answer is an ordinary point, the same as for UNKNOWN, so a caller learns of the failure
    // from the log and not from the result.
    return Vector(0.0, 0.0);
  }
  bool hasSource = false;
  Vector const fromSource = sourceValue(situation, hasSource);
  // The flag decides, not the vector, because a matching row may well deliver an undefined point,
  // which must be returned rather than sent on to the switch.
  if (hasSource) return fromSource;

  switch (id) {
    case Id::UNKNOWN:
      logError("getValue", "VectorTarget::getValue() : UNKNOWN Target !\n");
      return Vector(0.0, 0.0);
    case Id::FIXED:
      return value;
    case Id::BALL:
      return situation.ball.pos;
    // Labels that share a call pass no hint of which one matched; a helper that treats them
    // differently has to look at the member id again.
    case Id::BEHIND_BALL:
    case Id::FAR_BEHIND_BALL:
      return behindBall(situation);
    case Id::OUR_CORNER_KICK_POSITION:
    case Id::OPPONENT_CORNER_KICK_POSITION:
    case Id::PENALTY_SETUP_POSITION:
      return playerValue(situation);
    case Id::OUR_KICK_IN_OPEN_POSITION:
      return ownKickInOpenPosition(situation);
    case Id::OPPONENT_FREEKICK_POSITIONING:
      return opponentFreeKickPosition(situation);
    case Id::OUR_INDIRECT_FREEKICK_POSITION:
      return ourIndirectFreeKickPosition(situation);
    case Id::OPPONENT_INDIRECT_FREEKICK_POSITION:
      return opponentIndirectFreeKickPosition(situation);
    case Id::OUR_CORNER_KICK_OPEN_POSITION:
    case Id::OUR_GOAL_KICK_AFTER_CATCH_POSITION:
    case Id::OUR_FREEKICK_OPEN_POSITIONING:
      // The helper treats the free-kick id as its default, so a label added to this group without
      // a case there would silently get the free-kick rule.
      return openPositionValue(situation);
    case Id::DIRECT_PASS:
      return directPassPosition(situation);
    case Id::MARK:
      return markingPoint(situation);
    case Id::OBSTRUCTION:
      return obstructionPosition(situation);
    case Id::CHEERING_HAPPY:
    case Id::CHEERING_ANGRY:
      return cheeringPosition(situation);
    case Id::OPPONENT_NEXT_POS:
      return opponentNextPosition(situation);
    case Id::GOALIE_POSITION_BODY_DIR:
    case Id::STANDARD_WALK_PATH:
    case Id::DRIBBLE_PATH:
    case Id::PREPARE_DRIBBLE_POS:
    case Id::FRONT:
      // FRONT is the default in this helper, so the same care applies to labels added here.
      return valueAroundMe(situation);
    case Id::LEFT_FORWARD:
    case Id::RIGHT_FORWARD:
    case Id::LEFT_WING_MIDFIELDER:
    case Id::LEFT_WING_MIDFIELDER_ADVANCED:
    case Id::RIGHT_WING_MIDFIELDER:
    case Id::RIGHT_WING_MIDFIELDER_ADVANCED:
    case Id::LEFT_DEF_MIDFIELDER:
    case Id::RIGHT_DEF_MIDFIELDER:
      return specialPlayerPosition(situation);
    // The braces give goalie its own scope; without them the jump to default would cross its
    // initialisation, which C++ does not allow.
    case Id::OPPONENT_GOALIE: {
      Player const& goalie = situation.goalie(OPPONENT_TEAM);
      // When no goalie is found, the target falls back to (0, 0) without logging.
      return goalie.id == UNDEF_PLAYER ? Vector(0.0, 0.0) : goalie.pos;
    }
    // Only the ids of strategicValue get this far. DEFENSIVE_POSITIONING, for example, is in
    // range, has no row in either table and no case above.
    default:
      return strategicValue(situation);
  }
}

Vector VectorTarget::sourceValue(Situation const& situation, bool& hasSource) const {
  // Set in advance so that both loops can return directly; it is taken back only after both have
  // found nothing.
  hasSource = true;
  for (PoolRow const& row : thePoolRows) {
    if (row.id != id) continue;
    Vector const& result = pool.*row.member;
    return row.adjusted ? adjustTarget(result, situation) : result;
  }
  for (FormationRow const& row : theFormationRows) {
    if (row.id != id) continue;
    // The brackets around the member access are required, since a call binds more tightly than the
    // .* operator.
    Vector const& result = (formation.*row.getter)(myId());
    return row.adjusted ? adjustTarget(result, situation) : result;
  }
  hasSource = false;
  return Vector();
}

// The rows that read the strategic positioning.
Vector VectorTarget::strategicValue(Situation const& situation) const {
  Vector const& ball = situation.ball.pos;
  // Open-play rows position the player for the expected next pass, while the kick-in rows use the
  // ball's present place.
  Vector const& nextPass = pool.NextPassPosition;
  PLAYER_ID const me = myId();
  switch (id) {
    case Id::OPPONENT_KICK_IN_POSITION_OWN_HALF:
      // The offside line comes straight from the situation here, whereas the open-play rows below
      // take theirs from the pool.
      return adjustTarget(
          formation.getStrategicPosition(me, ball, situation.offsideLineX(OPPONENT_TEAM), false,
                                         Formation::KICK_IN_POSITIONING_OPP_OWN_HALF_SP),
          situation);
    case Id::OPPONENT_KICK_IN_POSITION_OPP_HALF:
      return adjustTarget(
          formation.getStrategicPosition(me, ball, situation.offsideLineX(OPPONENT_TEAM), false,
                                         Formation::KICK_IN_POSITIONING_OPP_OPP_HALF_SP),
          situation);
    case Id::OUR_KICK_IN_POSITION:
      // No adjustment is needed for our own kick-in: adjustTarget returns its point unchanged
      // while the initiative is ours.
      return formation.getStrategicPosition(me, ball, OPPONENT_GOAL_X, false,
                                            Formation::KICK_IN_POSITIONING_OUR_SP);
    case Id::DEFENSIVE_POSITIONING:
      return adjustTarget(formation.getStrategicPosition(me, nextPass, pool.ProgressiveOffsideX,
                                                         false, Formation::DEFENSIVE_SP),
                          situation);
    case Id::DEFENSIVE_MAJORITY_POSITIONING:
      return adjustTarget(formation.getStrategicPosition(me, nextPass, pool.ProgressiveOffsideX,
                                                         false, Formation::DEFENSIVE_MAJORITY_SP),
                          situation);
    case Id::OFFENSIVE_POSITIONING:
      return adjustTarget(formation.getStrategicPosition(me, nextPass, pool.ProgressiveOffsideX,
                                                         true, Formation::OFFENSIVE_SP),
                          situation);
    // This row takes pool.OffsideX, while the other open-play rows take pool.ProgressiveOffsideX.
    case Id::PENALTY_AREA_POSITIONING:
      return adjustTarget(formation.getStrategicPosition(me, nextPass, pool.OffsideX, true,
                                                         Formation::PENALTY_AREA_POSITIONING_SP),
                          situation);
    case Id::GOAL_SUPPORT_POSITIONING:
      return adjustTarget(
          formation.getStrategicPosition(me, nextPass, pool.ProgressiveOffsideX, true,
                                         Formation::GOAL_SUPPORT_POSITIONING_SP),
          situation);
    default:
      // Every id 0..86 has its rule above or in getValue.
      return Vector();
  }
}

// The rows that improve a base position into an open passing position.
Vector VectorTarget::openPositionValue(Situation const& situation) const {
  Vector const& ball = situation.ball.pos;
  PLAYER_ID const me = myId();
  switch (id) {
    case Id::OUR_CORNER_KICK_OPEN_POSITION: {
      // Copied into a base first, because the table point is only the starting place that
      // getOpenPassingPosition works from. A ball at y exactly 0 selects the right-hand table.
      Vector const base = ball.y > 0.0 ? formation.getLeftCornerPositionsOurInitiative(me)
                                       : formation.getRightCornerPositionsOurInitiative(me);
      return formation.getOpenPassingPosition(situation, base, ball, 3.0, 3.0, pool.OffsideX);
    }
    case Id::OUR_GOAL_KICK_AFTER_CATCH_POSITION:
      // Passes the next pass position where the corner and free-kick rules pass the ball.
      return formation.getOpenPassingPosition(
          situation, formation.getGoalKickAfterCatchPositionsOurInitiative(me),
          pool.NextPassPosition, 3.0, 3.0, pool.OffsideX);
    default: {  // OUR_FREEKICK_OPEN_POSITIONING
      Vector const base = formation.getStrategicPosition(me, ball, OPPONENT_GOAL_X, false,
                                                         Formation::FREEKICK_POSITIONING_OUR_SP);
      // The base was computed with the goal line as its limit; the real offside line enters only
      // in this second step.
      return formation.getOpenPassingPosition(situation, base, ball, 8.0, 8.0, pool.OffsideX);
    }
  }
}

// The rows that name a point relative to the own player.
Vector VectorTarget::valueAroundMe(Situation const& situation) const {
  Player const& me = situation.playerWithId(myId());
  switch (id) {
    case Id::GOALIE_POSITION_BODY_DIR:
      // Gives a point 20 away in the wanted direction, so that a direction can be handed on as a
      // target. From (-50, 0) with direction 0 it is (-30, 0).
      return SkillGeometry::sum(me.pos, SkillGeometry::polar(20.0, pool.DesiredGoalieBodyDir));
    case Id::STANDARD_WALK_PATH:
      return SkillGeometry::sum(
          me.pos, SkillGeometry::polar(10.0, formation.getPreferredWalkDir(myId(), me.pos)));
    case Id::DRIBBLE_PATH:
      return SkillGeometry::sum(me.pos, SkillGeometry::polar(10.0, pool.DribbleDir));
    case Id::PREPARE_DRIBBLE_POS: {
      // The kickable area is looked up for the player's own type, so the distance differs between
      // player types.
      double const kickable =
          PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, me.id);
      Vector const ahead = SkillGeometry::polar(kickable + 0.5, pool.DribbleDir);
      // Starts from the position plus one step of the present velocity. At (10, 5) with velocity
      // (0.4, 0), a kickable area of 1.0 and dribble direction 0, the point is (10 + 0.4 + 1.5, 5)
      // = (11.9, 5).
      return SkillGeometry::sum(SkillGeometry::sum(me.pos, me.vel), ahead);
    }
    default:  // FRONT
      // Keeping the own y makes the line to the point run parallel to the touchline: from (10, -7)
      // it is (52.5, -7).
      return Vector(OPPONENT_GOAL_X, me.pos.y);
  }
}

// The rows that read a set-play table chosen by the ball's side or the penalty line-up.
Vector VectorTarget::playerValue(Situation const& situation) const {
  Vector const& ball = situation.ball.pos;
  PLAYER_ID const me = myId();
  switch (id) {
    case Id::OUR_CORNER_KICK_POSITION:
      return ball.y > 0.0 ? formation.getLeftCornerPositionsOurInitiative(me)
                          : formation.getRightCornerPositionsOurInitiative(me);
    case Id::OPPONENT_CORNER_KICK_POSITION:
      // The comparison is the reverse of the one for our corners: with the ball at y = 30 ours
      // reads the left table and this one the right. A ball at y = 0 gives the right table in
      // both.
      return adjustTarget(ball.y < 0.0 ? formation.getLeftCornerPositionsOpponentInitiative(me)
                                       : formation.getRightCornerPositionsOpponentInitiative(me),
                          situation);
    default:  // PENALTY_SETUP_POSITION
      return formation.getPenaltySetupPosition(me);
  }
}
