/*
 * Rates the current situation and writes the results to the shared pool for other analyzers to
 * read. The deliberator pass starts with the classification, because the striker rule later in the
 * same pass reads its danger level; the executor pass refreshes only tackling, obstruction and the
 * offside lines. The intercept steps in the pool are inputs and must be filled in beforehand.
 * Possession and the striker counters carry over from one call to the next, so some results depend
 * on earlier cycles.
 */
#include "analyzer/GamePlayAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Relies on the order of the enum. The callers treat every id outside this range as an opponent.
bool isTeammateNumber(PLAYER_ID id) { return id >= TEAMMATE_1 && id <= UNKNOWN_TEAMMATE; }

bool isPenaltyMode(PLAY_MODE mode) { return mode >= PENALTY_SETUP_L && mode <= PENALTY_SCORE_R; }

double clamp(double value, double low, double high) { return std::min(std::max(value, low), high); }

double kickableArea(Player const& player) {
  return PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, player.id);
}

// Ball within the player's kickable area plus the margin (undefined ends never are).
bool ballWithin(Situation const& situation, Player const& player, double margin) {
  double const dist = player.distTo(situation.ball.pos);
  return dist != UNDEF_DOUBLE && dist <= kickableArea(player) + margin;
}

}  // namespace

// The constructor leaves these counters alone, so a new instance goes on with the count reached so
// far.
int GamePlayAnalyzer::deepCycles = 0;
int GamePlayAnalyzer::bandCycles = 0;
int GamePlayAnalyzer::totalCycles = 0;

GamePlayAnalyzer::GamePlayAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                   WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel), teamInPossession(false), lastTackleDirection(0.0) {
  id = AnalyzerId::GAMEPLAY;
  pool.IsGoalChance = false;
  pool.OffensivityLevel = 0.0;
  pool.DefensivityLevel = 0.0;
  pool.DangerLevel = 0.0;
  pool.DangerLevelStriker = 0.0;
  pool.OffsideX = 0.0;
  pool.ProgressiveOffsideX = 0.0;
}

GamePlayAnalyzer::~GamePlayAnalyzer() {}

void GamePlayAnalyzer::deliberatorAnalyze(Situation const& situation) {
  calculateSituationClassification(situation);
  calculateTackleData(situation);
  calculateObstruction(situation);
  // In the penalty modes the offside lines and the striker rating keep their last values.
  if (!isPenaltyMode(situation.playMode)) {
    calculateProgressiveOffside(situation);
    calculateDangerPositioningStriker(situation);
  }
  PLAYER_ID const me = situation.playerWithId(Configuration::instance()->myId).id;
  // For a player of another role, BreakThroughForward stays as it was.
  if (formation.getRoleType(me).type == RoleType::FORWARD) calculateBreakThroughActivationForward(situation);
  calculateMinorityMajorityDefense(situation);
}

void GamePlayAnalyzer::executorAnalyze(Situation const& situation) {
  calculateTackleData(situation);
  calculateObstruction(situation);
  calculateProgressiveOffside(situation);
}

void GamePlayAnalyzer::resetStrikerCounters() { deepCycles = bandCycles = totalCycles = 0; }

bool GamePlayAnalyzer::AbsolutX::operator()(Player const& a, Player const& b) const { return a.pos.x < b.pos.x; }

int GamePlayAnalyzer::ourInterceptSteps() const {
  return std::min(pool.MyInterceptSteps, pool.TeammateInterceptSteps[0]);
}

int GamePlayAnalyzer::opponentInterceptSteps() const { return pool.OpponentInterceptSteps[0]; }

void GamePlayAnalyzer::calculateSituationClassification(Situation const& situation) {
  // With the ball not in play the intercept steps are not consulted; neutral levels and cleared
  // flags replace the ratings of the last cycle.
  if (situation.playMode != PLAY_ON) {
    pool.OffensivityLevel = 0.5;
    pool.DefensivityLevel = 0.5;
    pool.DangerLevel = 0.0;
    pool.IsGoalChance = false;
    pool.IsNotGoalChance = false;
    return;
  }
  int const ourSteps = ourInterceptSteps();
  int const oppSteps = opponentInterceptSteps();
  // Positive when the own team gets to the ball first.
  int const diff = oppSteps - ourSteps;
  double const bx = situation.ball.pos.x;
  double const by = situation.ball.pos.y;

  double offensivity = 0.0;
  double defensivity = 0.0;
  if (ourSteps <= 0 && oppSteps <= 0) {
    offensivity = clamp(0.5 + 0.02 * bx, 0.0, 1.0);
    defensivity = 0.6 - 0.02 * bx;
  } else if (ourSteps > 0 && oppSteps <= 0) {
    offensivity = clamp(0.02 * bx - 0.15, 0.0, 1.0);
    defensivity = 0.9 - 0.02 * bx;
  } else if (ourSteps > 0) {
    // Example: ball at x = -10, own team 3 steps away, opponents 5. The lead of 2 gives an
    // offensivity of -0.2 + 0.8 = 0.6 and a defensivity of 0.2 + 0.5 = 0.7.
    offensivity = clamp(0.02 * bx + clamp(0.4 + 0.2 * diff, -0.4, 1.0), 0.0, 1.0);
    defensivity = clamp(0.6 - 0.2 * diff, 0.0, 1.2) - 0.05 * bx;
  } else {
    offensivity = clamp(0.8 + 0.02 * bx, 0.0, 1.0);
    defensivity = 0.2 - 0.02 * bx;
  }
  pool.OffensivityLevel = offensivity;
  // The branches above may leave [0, 1] for defensivity, so it is limited here once for all of
  // them.
  pool.DefensivityLevel = clamp(defensivity, 0.0, 1.0);

  // Not capped: beyond x = -30 the rating exceeds 1.
  double const g = 1.0 - (30.0 - std::fabs(bx)) / 40.0;
  // The order of the tests matters: a tie within two steps counts for the opponents. At x = -20
  // the graded rating is 1 - 10/40 = 0.75; with both teams more than two steps away only a ball
  // below x = -30 is dangerous.
  if (bx >= 5.0)
    pool.DangerLevel = 0.0;
  else if (oppSteps <= 2 && oppSteps <= ourSteps)
    pool.DangerLevel = bx < -30.0 ? 1.0 : g;
  else if (ourSteps <= 2)
    pool.DangerLevel = g;
  else
    pool.DangerLevel = bx < -30.0 ? 1.0 : 0.0;

  // Integer division: the lead needed is 1 step while the own team needs fewer than 8, and 2 steps
  // from 8 to 15.
  pool.IsGoalChance = bx >= 35.0 && std::fabs(by) <= 34.0 && (ourSteps <= 0 || diff >= ourSteps / 8 + 1);
  // Not the complement of the flag above: a ball at x = 32 with equal steps leaves both false.
  pool.IsNotGoalChance = diff < 0 || bx < 30.0;
}

void GamePlayAnalyzer::calculateProgressiveOffside(Situation const& situation) {
  Vector const& ball = situation.ball.pos;
  double off = ball.isDefined() ? ball.x : 0.0;
  // There is no offside from a kick-in, so both lines move to the goal line.
  if (situation.playMode == KICK_IN_L || situation.playMode == KICK_IN_R) {
    pool.OffsideX = pool.ProgressiveOffsideX = Field::theFieldLength / 2.0;
    teamInPossession = false;
    return;
  }
  // Starting from 0 keeps the line out of the own half. With opponents at 48, 30 and 20 and the
  // ball at 25 the line is 30; with the ball at 35 it is 35.
  double largest = 0.0;
  double second = 0.0;
  for (Player const& p : situation.players) {
    if (isTeammateNumber(p.id) || p.pos.x == UNDEF_DOUBLE) continue;
    // A poorly known position would shift the line; the goalie counts however old its sighting is.
    if (!p.goalie && p.posConf.reliability < 0.4) continue;
    if (p.pos.x > largest) {
      second = largest;
      largest = p.pos.x;
    } else if (p.pos.x > second) {
      second = p.pos.x;
    }
  }
  off = std::max(off, second);
  double prog = off;

  Player const& own = situation.nearestPlayer(OWN_TEAM);
  Player const& opp = situation.nearestPlayer(OPPONENT_TEAM);
  Player const& me = situation.myself();
  // From here on possession is remembered, and the progressive line stays at the offside line
  // until an opponent controls the ball or a kick-in comes.
  if (me.pos.x != UNDEF_DOUBLE && off < me.pos.x && ballWithin(situation, own, 0.2)) {
    teamInPossession = true;
    pool.OffsideX = pool.ProgressiveOffsideX = off;
    return;
  }
  // The negative margin asks for a ball well inside the opponent's kickable area, so a ball at its
  // edge does not end the possession.
  if (ballWithin(situation, opp, -0.2)) {
    teamInPossession = false;
  } else if (teamInPossession) {
    pool.OffsideX = pool.ProgressiveOffsideX = off;
    return;
  }
  // An unknown next pass position leaves the line at the offside line.
  if (opponentInterceptSteps() - ourInterceptSteps() > 0 && pool.NextPassPosition.isDefined())
    prog = std::max(off, pool.NextPassPosition.x);
  pool.OffsideX = off;
  pool.ProgressiveOffsideX = prog;
}

void GamePlayAnalyzer::calculateObstruction(Situation const& situation) {
  Vector const& ball = situation.ball.pos;
  Player const* nearest = nullptr;
  double bound = 1000.0;
  for (Player const& p : situation.players) {
    if (isTeammateNumber(p.id)) continue;
    double const dist = p.distTo(ball);
    if (dist < bound) {
      bound = dist;
      nearest = &p;
    }
  }
  PLAYER_ID const obstructor = nearest != nullptr ? nearest->id : UNDEF_PLAYER;
  Vector pos = nearest != nullptr ? nearest->pos : Vector();
  // This opponent is placed ahead of where it was seen: two cycles of its velocity when that is
  // known well, else one metre towards the ball's next position. If that direction is undefined,
  // so is the result.
  if (obstructor == OPPONENT_1) {
    Player const& g = situation.playerWithId(OPPONENT_1);
    if (g.velConf.reliability >= 0.9) {
      pos = pos + g.vel * 2.0;
    } else {
      Vector const towardsBall = ball + situation.ball.vel - g.pos;
      pos = towardsBall.isDefined()
                ? pos + Vector(1.0, towardsBall.angle(Vector::DEGREES), Vector::POLAR, Vector::DEGREES)
                : Vector();
    }
  }
  pool.ObstructionOpponent = obstructor;
  pool.ObstructionPosition = pos;
}

void GamePlayAnalyzer::calculateBreakThroughActivationForward(Situation const& situation) {
  Player const& me = situation.myself();
  double const myDist = me.distTo(situation.ball.pos);
  bool forwardCloser = false;
  int nonForwardsCloser = 0;
  for (Player const& p : situation.players) {
    if (!isTeammateNumber(p.id) || p.id == me.id) continue;
    // Strictly closer: a team mate at the same distance does not take the run away.
    if (!(p.distTo(situation.ball.pos) < myDist)) continue;
    if (formation.getRoleType(p.id).type == RoleType::FORWARD)
      forwardCloser = true;
    else
      ++nonForwardsCloser;
  }
  // Another forward closer to the ball takes precedence, unless at least two closer team mates are
  // not forwards; then the own player runs all the same.
  pool.BreakThroughForward = forwardCloser && nonForwardsCloser < 2 ? UNDEF_PLAYER : me.id;
}

void GamePlayAnalyzer::calculateMinorityMajorityDefense(Situation const& situation) {
  double const prog = pool.ProgressiveOffsideX;
  double const bx = situation.ball.pos.x;
  double const limit = prog + (bx >= -30.0 ? 25.0 : 15.0);
  std::vector<Player> defenders;
  std::vector<Player> attackers;
  if (prog < -10.0 && bx < 0.0) {
    for (Player const& p : situation.players) {
      if (!(p.pos.x < limit)) continue;
      if (!isTeammateNumber(p.id))
        attackers.push_back(p);
      else if (!p.goalie && formation.getRoleType(p.id).type != RoleType::FORWARD)
        defenders.push_back(p);
    }
  }
  double bound = 0.0;
  if (attackers.size() > 6) {
    std::stable_sort(attackers.begin(), attackers.end(), AbsolutX());
    bound = attackers[6].pos.x;
    attackers.resize(6);
  } else if (!attackers.empty()) {
    bound = std::max_element(attackers.begin(), attackers.end(), AbsolutX())->pos.x;
  }
  long const keptDefenders =
      std::count_if(defenders.begin(), defenders.end(), [bound](Player const& p) { return p.pos.x < bound + 5.0; });
  pool.MinorityMajorityDefense = static_cast<int>(keptDefenders) - static_cast<int>(attackers.size());
}

void GamePlayAnalyzer::calculateDangerPositioningStriker(Situation const& situation) {
  double const bx = situation.ball.pos.x;
  // Returning here freezes the counters and the rating; neither is reset.
  if (situation.playMode != PLAY_ON || !(bx < 0.0)) return;
  RoleType const& role = formation.getRoleType(situation.myself().id);
  bool const striker =
      role.type == RoleType::FORWARD || (role.type == RoleType::MIDFIELDER && role.pos == RoleType::WINGER);
  // Strikers must wait for more than 50 counted cycles, while for the other roles the first one is
  // enough.
  int const limit = striker ? 50 : 0;
  if (bx <= -25.0) {
    ++deepCycles;
  } else if (bx < -20.0) {
    // The band between -25 and -20 prolongs a count but cannot start one, so a ball wavering
    // around -25 does not lose it. 40 deep cycles and 11 in the band make 51, enough for a
    // striker.
    if (deepCycles != 0) ++bandCycles;
  } else {
    deepCycles = bandCycles = totalCycles = 0;
  }
  totalCycles = deepCycles + bandCycles;
  // A long count alone is not enough: the danger level of this same pass must also be above 0.5.
  pool.DangerLevelStriker = totalCycles > limit && pool.DangerLevel > 0.5 ? 1.0 : 0.0;
}
