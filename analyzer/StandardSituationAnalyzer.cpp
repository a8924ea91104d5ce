/*
 * Turns the play mode, the ball and the formation's roles into set-play entries of the pool. The
 * calculations run one after the other, and those for free kick, corner, goal kick and kick-in
 * first withdraw the earlier choice, so it lasts only while its play mode does. The deliberator
 * pass adds the defensive position to what the executor pass does. Only the offensive indirect
 * free kick carries state from pass to pass, in two statics that both kinds of pass advance.
 */
#include "analyzer/StandardSituationAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "analyzer/ScoreGoalAnalyzer.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "player/Vector.h"
#include "worldmodel/Field.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>

namespace {

bool isTeammate(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= TEAMMATE_11; }

bool isOffensiveCentreMidfielder(RoleType const& role) {
  return role.type == RoleType::MIDFIELDER && role.task == RoleType::OFFENSIVE && role.pos == RoleType::CENTER;
}

bool isOneOf(PLAY_MODE mode, std::initializer_list<PLAY_MODE> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// Passes in which an indirect free kick counts as long, and the scoring chance that passes at once.
constexpr int LONG_INDIRECT_FREE_KICK_PASSES = 391;
constexpr double INDIRECT_FREE_KICK_GOAL_CHANCE = 0.9;

}  // namespace

int StandardSituationAnalyzer::indirectFreeKickCycles = 0;
bool StandardSituationAnalyzer::indirectFreeKickChance = false;

StandardSituationAnalyzer::StandardSituationAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                                     WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel) {
  id = AnalyzerId::STANDARD_SITUATION;
  pool.FreeKickExecutor = UNKNOWN_TEAMMATE;
  pool.CornerKickExecutor = UNKNOWN_TEAMMATE;
  pool.KickOffExecutor = UNKNOWN_TEAMMATE;
  pool.GoalKickExecutor = UNKNOWN_TEAMMATE;
  pool.GoalKickAttacker = UNKNOWN_TEAMMATE;
  pool.KickInExecutor = UNKNOWN_TEAMMATE;
  pool.IndirectFreeKickExecutor = UNKNOWN_TEAMMATE;
  pool.GoalKickAttackPosition = Vector();
}

StandardSituationAnalyzer::~StandardSituationAnalyzer() {}

void StandardSituationAnalyzer::deliberatorAnalyze(Situation const& situation) {
  executorAnalyze(situation);
  calculateIndirectFreeKickDefensive(situation);
}

void StandardSituationAnalyzer::executorAnalyze(Situation const& situation) {
  calculateFreeKick(situation);
  calculateCorner(situation);
  calculateKickOff(situation);
  calculateOpponentGoalKickAfterGoalOut(situation);
  calculateKickIn(situation);
  calculateIndirectFreeKickOffensive(situation);
}

void StandardSituationAnalyzer::resetIndirectFreeKickState() {
  indirectFreeKickCycles = 0;
  indirectFreeKickChance = false;
}

// The loop has no early exit, so when several team mates qualify, the last one in the situation's
// order is chosen. A ball behind x = -30 goes to a winger defender of its own side: at (-40, 5)
// the left one, at (-40, 0) the right one. From x = -30 onwards the offensive centre midfielder
// takes it.
void StandardSituationAnalyzer::calculateFreeKick(Situation const& situation) {
  pool.FreeKickExecutor = UNKNOWN_TEAMMATE;
  pool.ExecuteFreeKick = false;
  if (!isOneOf(situation.playMode,
               {FREE_KICK_L, FREE_KICK_R, OFFSIDE_L, OFFSIDE_R, FREE_KICK_FAULT_L, FREE_KICK_FAULT_R}) ||
      situation.initiative != 0)
    return;
  Vector const& b = situation.ball.pos;
  for (Player const& p : situation.players) {
    if (!isTeammate(p.id)) continue;
    RoleType const& role = formation.getRoleType(p.id);
    bool qualifies = false;
    if (b.x < -30.0)
      qualifies = role.type == RoleType::DEFENDER && role.pos == RoleType::WINGER &&
                  ((role.side == RoleType::RIGHT && b.y <= 0.0) || (role.side == RoleType::LEFT && b.y > 0.0));
    else
      qualifies = isOffensiveCentreMidfielder(role);
    if (qualifies) pool.FreeKickExecutor = p.id;
  }
}

void StandardSituationAnalyzer::calculateCorner(Situation const& situation) {
  pool.CornerKickExecutor = UNKNOWN_TEAMMATE;
  pool.ExecuteCornerKick = false;
  if (!isOneOf(situation.playMode, {CORNER_KICK_L, CORNER_KICK_R}) || situation.initiative != 0) return;
  RoleType::RoleTypeSideEnum const side = situation.ball.pos.y > 0.0 ? RoleType::LEFT : RoleType::RIGHT;
  for (Player const& p : situation.players) {
    if (!isTeammate(p.id)) continue;
    RoleType const& role = formation.getRoleType(p.id);
    if (role.type == RoleType::MIDFIELDER && role.pos == RoleType::WINGER && role.side == side)
      pool.CornerKickExecutor = p.id;
  }
}

void StandardSituationAnalyzer::calculateKickOff(Situation const& situation) {
  // Runs in every play mode and measures from the formation's kick-off positions, not from where
  // the players are. The strict comparison keeps the earlier player on equal distances, and
  // UNKNOWN_TEAMMATE remains when no distance is below 10000.
  double best = 10000.0;
  PLAYER_ID executor = UNKNOWN_TEAMMATE;
  for (Player const& p : situation.players) {
    if (!isTeammate(p.id)) continue;
    double const dist = formation.getKickOffPositionOurInitiative(p.id).distanceTo(situation.ball.pos);
    if (dist < best) {
      best = dist;
      executor = p.id;
    }
  }
  pool.KickOffExecutor = executor;
}

// Only a forward gets past the role test; for other players the attacker stays unknown. The early
// returns leave GoalKickAttackPosition at its earlier value, so it has a meaning only together
// with a known attacker.
void StandardSituationAnalyzer::calculateOpponentGoalKickAfterGoalOut(Situation const& situation) {
  pool.GoalKickAttacker = UNKNOWN_TEAMMATE;
  if (!isOneOf(situation.playMode, {GOAL_KICK_L, GOAL_KICK_R}) || situation.initiative != 1) return;
  Player const& me = situation.myself();
  if (formation.getRoleType(me.id).type != RoleType::FORWARD) return;
  Vector const& b = situation.ball.pos;
  Vector const& v = situation.ball.vel;
  double const speed = v.length();
  // Above 0.8 the speed alone is enough. From there down to 0.4 this player must also be within 20
  // of the ball: a speed of 0.5 passes at distance 15 but not at 25.
  if (!(speed > 0.8 || (speed > 0.4 && me.distTo(b) < 20.0))) return;
  // An unknown velocity passes the speed test but has no direction.
  if (!v.isDefined() || !b.isDefined()) return;
  double const f = v.angle(Vector::DEGREES);
  if (!(f > 90.0 && f < 270.0)) return;

  Math const* math = Math::instance();
  // The floor of 0.0001 keeps the divisions below finite. At f = 180 the sine is about 0, so
  // toSide becomes (halfWidth - b.y) / 0.0001, which for a ball well inside the width is far
  // longer than toLine.
  double const c = std::max(std::fabs(math->cosDeg(f)), 0.0001);
  double const s = std::max(std::fabs(math->sinDeg(f)), 0.0001);
  // Both lengths are measured along the ball's path: to the front line, and to the side border it
  // heads for, the lower one above 180 degrees because y then falls. The shorter length belongs to
  // the border crossed first, and that crossing is the attack point.
  double const toLine = (b.x - (Field::theFieldLength / 2.0 - Field::thePenaltyAreaLength / 2.0)) / c;
  double const halfWidth = Field::thePenaltyAreaWidth / 2.0;
  double const toSide = (f > 180.0 ? halfWidth + b.y : halfWidth - b.y) / s;
  Vector const attackPoint = b + Vector(std::min(toLine, toSide), f, Vector::POLAR, Vector::DEGREES);

  double best = 10000.0;
  PLAYER_ID attacker = UNKNOWN_TEAMMATE;
  for (Player const& p : situation.players) {
    if (!isTeammate(p.id) || formation.getRoleType(p.id).type != RoleType::FORWARD) continue;
    double const dist = p.distTo(attackPoint);
    if (dist < best) {
      best = dist;
      attacker = p.id;
    }
  }
  pool.GoalKickAttacker = attacker;
  pool.GoalKickAttackPosition = attackPoint;
}

void StandardSituationAnalyzer::calculateKickIn(Situation const& situation) {
  pool.KickInExecutor = UNKNOWN_TEAMMATE;
  pool.ExecuteKickIn = false;
  if (!isOneOf(situation.playMode, {KICK_IN_L, KICK_IN_R}) || situation.initiative != 0) return;
  for (Player const& p : situation.players)
    if (isTeammate(p.id) && isOffensiveCentreMidfielder(formation.getRoleType(p.id))) pool.KickInExecutor = p.id;
}

// A player in any other role returns early and leaves the pass activation untouched.
void StandardSituationAnalyzer::calculateIndirectFreeKickOffensive(Situation const& situation) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  pool.IndirectFreeKickExecutor =
      isOffensiveCentreMidfielder(formation.getRoleType(myId)) ? myId : UNKNOWN_TEAMMATE;
  if (myId != pool.IndirectFreeKickExecutor) return;

  PLAY_MODE const mode = situation.playMode;
  // A back pass restarts the count but keeps a chance already found.
  if (isOneOf(mode, {BACK_PASS_L, BACK_PASS_R})) indirectFreeKickCycles = 0;
  if (isOneOf(mode, {INDIRECT_FREE_KICK_L, INDIRECT_FREE_KICK_R})) {
    Player const& goalie = situation.goalie(OPPONENT_TEAM);
    Vector const& upperPost = Field::theFlagPositions[17];
    Vector const& lowerPost = Field::theFlagPositions[18];
    // Once a chance is found the flag holds until PLAY_ON, so later passes leave this loop at once
    // and skip the shot models.
    for (Player const& p : situation.players) {
      if (indirectFreeKickChance) break;
      if (!isTeammate(p.id)) continue;
      // The best goal-hit chance bounds the scoring chance: no goalie model below it.
      if (!(ScoreGoalAnalyzer::bestHitGoalProb(p.pos, upperPost, lowerPost, 20) > INDIRECT_FREE_KICK_GOAL_CHANCE))
        continue;
      if (ScoreGoalAnalyzer::calculateScoreGoalProb(p.pos, goalie, upperPost, lowerPost, 20) >
          INDIRECT_FREE_KICK_GOAL_CHANCE)
        indirectFreeKickChance = true;
    }
    // Counted before the comparison below: passes 1 to 391 give 0.0 and the 392nd gives 1.0,
    // unless a chance activates earlier.
    ++indirectFreeKickCycles;
  }
  pool.PassActivationForIndirectFreeKick =
      indirectFreeKickCycles > LONG_INDIRECT_FREE_KICK_PASSES || indirectFreeKickChance ? 1.0 : 0.0;
  // Comes after the activation is written, so the first PLAY_ON pass still publishes the old state
  // and the next one gives 0.0.
  if (mode == PLAY_ON) resetIndirectFreeKickState();
}

void StandardSituationAnalyzer::calculateIndirectFreeKickDefensive(Situation const& situation) {
  Vector const& b = situation.ball.pos;
  // ProgressiveOffsideX is an input from the pool that this class does not write, so it has to be
  // set before this pass.
  Vector const p = formation.getStrategicPosition(Configuration::instance()->myId, b, pool.ProgressiveOffsideX, true,
                                                  Formation::INDIRECT_FREEKICK_POSITIONING_OPP_SP);
  // Beyond x = -52 the point 7 past P on the ray from the ball would have to lie within
  // 7 of the ball, which it never does: only a position at the goal line activates.
  bool const active =
      isOneOf(situation.playMode, {BACK_PASS_L, BACK_PASS_R, INDIRECT_FREE_KICK_L, INDIRECT_FREE_KICK_R}) &&
      p.distanceTo(b) < 7.0 && p.x > -52.5 && p.x <= -52.0;
  if (!active) {
    pool.BeforeOpponentIndirectFreeKickActivation = 0.0;
    pool.BeforeOpponentIndirectFreeKickPosition = Vector();
    return;
  }
  // Steps 7 aside from the ball towards the side where p lies, upwards on equal y. A result within
  // 9.5 of the middle is pushed out to 9.5 on its own side: with b.y = 3, p.y = 1 gives -4 and
  // then -9.5, while p.y = 5 gives 10 and stays.
  double y = p.y < b.y ? b.y - 7.0 : b.y + 7.0;
  if (std::fabs(y) < 9.5 && p.x < -47.0) y = y <= 0.0 ? -9.5 : 9.5;
  pool.BeforeOpponentIndirectFreeKickActivation = 1.0;
  pool.BeforeOpponentIndirectFreeKickPosition = Vector(b.x, y);
}
