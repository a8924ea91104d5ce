/*
 * Runs the own team's side of the penalty shoot-out: it ranks the takers, picks the next one at
 * each setup, and fills the pool with the kick's decisions and target points. deliberatorAnalyze
 * drives it in a fixed order, because most steps ask isTaker and so need the executor first. The
 * pass counters then set default decisions, which the short lay-on may overwrite. The long lay-on
 * depends on the short one through layOnFound, and it excludes the dribble through dribbleChosen.
 */
#include "analyzer/PenaltyStrikerAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"

#include <algorithm>
#include <cmath>
#include <iostream>

bool PenaltyStrikerAnalyzer::orderBuilt = false;
// Both counters are static, so all instances in the process share them. They count analysis
// passes, not the simulator's time.
int PenaltyStrikerAnalyzer::readyCycles = 0;
int PenaltyStrikerAnalyzer::takenCycles = 0;

namespace {

// Passes of the kick after which the decisions change.
int const DRIBBLE_AFTER_TAKEN = 100;
int const RISK_SHOT_AFTER_TAKEN = 195;
int const READY_SHOT_PASSES = 45;
double const RISK_SHOT_MIN_PROB = 0.2;
// Reach of the short lay-on: the goalie needs this many cycles more than the taker.
int const LAY_ON_STEP_MARGIN = 3;
double const LAY_ON_MAX_GOALIE_DIST = 8.0;
double const LAY_ON_SPEED_FACTOR = 0.94;
double const SIDE_Y = 34.0;

bool isSetup(PLAY_MODE mode) { return mode == PENALTY_SETUP_L || mode == PENALTY_SETUP_R; }
bool isReady(PLAY_MODE mode) { return mode == PENALTY_READY_L || mode == PENALTY_READY_R; }
bool isTaken(PLAY_MODE mode) { return mode == PENALTY_TAKEN_L || mode == PENALTY_TAKEN_R; }
// The range test relies on the shoot-out modes lying next to each other in the PLAY_MODE enum,
// from PENALTY_SETUP_L to PENALTY_SCORE_R.
bool isShootOut(PLAY_MODE mode) { return mode >= PENALTY_SETUP_L && mode <= PENALTY_SCORE_R; }

// A table index: the value limited to [0, last] as a double, then rounded; NaN gives 0.
int tableIndex(double value, int last) {
  if (!(value > 0.0)) return 0;
  // The limit is applied before rounding because lrint has no specified result for a value too
  // large for its type.
  if (value >= last) return last;
  return static_cast<int>(std::lrint(value));
}

int steps(int type, double dist) { return PlayerTypes::instance()->getMinStepsForDist(type, dist); }

}  // namespace

// takerIndex starts at -1 because it is incremented before use, so the first setup takes entry 0.
// nextTakerPending starts true, or that first setup would pick nobody.
PenaltyStrikerAnalyzer::PenaltyStrikerAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                               WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel),
      takerIndex(-1),
      nextTakerPending(true),
      layOnFound(false),
      dribbleChosen(false),
      takerOrder() {
  id = AnalyzerId::PENALTY_STRIKER;
  pool.PenaltyExecutor = UNKNOWN_TEAMMATE;
}

PenaltyStrikerAnalyzer::~PenaltyStrikerAnalyzer() {}

// Multiplying an x by this sign mirrors it to the shoot-out goal: 9.1 becomes -9.1 when that goal
// lies at negative x.
double PenaltyStrikerAnalyzer::penaltyGoalSide() {
  Configuration const* conf = Configuration::instance();
  return conf->penaltySide == conf->playingSide ? -1.0 : 1.0;
}

// A goalie whose id is not one of the eleven opponents counts as unknown, and a fixed flag point
// on the goal's side stands in for it. The result can still be undefined, which several callers
// test.
Vector PenaltyStrikerAnalyzer::goaliePoint(Situation const& situation) {
  Player const& goalie = situation.goalie(OPPONENT_TEAM);
  if (goalie.id >= OPPONENT_1 && goalie.id <= OPPONENT_11) return goalie.pos;
  return Field::theFlagPositions[penaltyGoalSide() < 0.0 ? 12 : 13];
}

bool PenaltyStrikerAnalyzer::isTaker() const { return pool.PenaltyExecutor == Configuration::instance()->myId; }

Player const& PenaltyStrikerAnalyzer::taker(Situation const& situation) const {
  return situation.playerWithId(pool.PenaltyExecutor);
}

void PenaltyStrikerAnalyzer::deliberatorAnalyze(Situation const& situation) {
  if (!isShootOut(situation.playMode)) return;
  calculateExecutor(situation);
  // Runs before the initiative test, so the counters also move in the opponents' turn while this
  // player is still the stored executor.
  calculateOffenseChoiceDecisionPenalty(situation);
  if (situation.initiative != OWN_TEAM) return;
  calculatePenalty(situation);
  if (!isTaken(situation.playMode)) return;
  calculateBackwardsTarget(situation);
  calculateTargetPenaltyShort(situation);
  calculateTargetPenaltyLong(situation);
  calculateTargetPenaltyDribble(situation);
}

// Ranks a player by how far it gets in 15 steps plus its kickable margin. The value of type 0 is
// subtracted from every score alike, so it does not affect the order; a type 0 player scores 0.
double PenaltyStrikerAnalyzer::PenaltyCMP::score(Player const& player) {
  PlayerTypes const* types = PlayerTypes::instance();
  int const type = types->typeOfPlayer(player.id);
  double const reach = types->params[PlayerTypes::KICKABLE_MARGIN][type] + types->getMaxDistAfterSteps(type, 15, 0.0);
  double const standard = types->params[PlayerTypes::KICKABLE_MARGIN][0] + types->getMaxDistAfterSteps(0, 15, 0.0);
  return reach - standard;
}

// Goalies sort last, then the higher score comes first. The id breaks ties, so players with
// different ids never compare as equal and the order does not depend on how the situation lists
// them.
bool PenaltyStrikerAnalyzer::PenaltyCMP::operator()(Player const& a, Player const& b) const {
  if (a.goalie != b.goalie) return b.goalie;
  double const scoreA = score(a);
  double const scoreB = score(b);
  if (scoreA != scoreB) return scoreA > scoreB;
  return a.id < b.id;
}

// An instance builds its own order from the first shoot-out situation that
// holds team mates; the order is printed once per process.
void PenaltyStrikerAnalyzer::buildOrder(Situation const& situation) {
  std::vector<Player> mates;
  for (Player const& p : situation.players) {
    if (p.id >= TEAMMATE_1 && p.id <= UNKNOWN_TEAMMATE) mates.push_back(p);
  }
  // takerOrder stays empty here, so calculateExecutor tries again in the next pass.
  if (mates.empty()) return;
  std::stable_sort(mates.begin(), mates.end(), PenaltyCMP());
  for (Player const& p : mates) takerOrder.push_back(p.id);
  if (orderBuilt) return;
  // Team mates' ids start at 12, so subtracting 11 prints 1 for the first.
  for (PLAYER_ID id : takerOrder) std::cout << id - 11 << " , ";
  std::cout << std::flush;
  orderBuilt = true;
}

void PenaltyStrikerAnalyzer::calculateExecutor(Situation const& situation) {
  if (takerOrder.empty()) buildOrder(situation);
  if (situation.initiative != OWN_TEAM) return;
  // Setup lasts for many passes, but the taker may advance only once. The flag is dropped after
  // the choice and set again in the ready mode.
  if (isSetup(situation.playMode) && nextTakerPending && !takerOrder.empty()) {
    ++takerIndex;
    // The index keeps growing and the remainder wraps it: with 11 takers, index 11 is the first
    // one again.
    PLAYER_ID const next = takerOrder[static_cast<std::size_t>(takerIndex) % takerOrder.size()];
    pool.PenaltyExecutor = next;
    std::cout << "---------------------ExecutorId-------------------------" << next << "\n"
              << "Next Penalty-Striker is : " << next - 11 << "\n";
    nextTakerPending = false;
  } else if (isReady(situation.playMode)) {
    nextTakerPending = true;
  }
}

// Only the taker counts and decides; for other players the pool values stay untouched. takenCycles
// is cleared at setup and readyCycles once the kick is taken, so each keeps its value through the
// remaining modes.
void PenaltyStrikerAnalyzer::calculateOffenseChoiceDecisionPenalty(Situation const& situation) {
  if (!isTaker()) return;
  if (isSetup(situation.playMode)) {
    takenCycles = 0;
  } else if (isReady(situation.playMode)) {
    ++readyCycles;
  } else if (isTaken(situation.playMode)) {
    ++takenCycles;
    readyCycles = 0;
  }
  // Both conditions are strict: the risky shot opens at the 196th counted pass, and only with a
  // scoring probability above 0.2.
  pool.PenaltyRiskShootDecision =
      takenCycles > RISK_SHOT_AFTER_TAKEN && pool.PenaltyScoreGoalProb > RISK_SHOT_MIN_PROB ? 1.0 : 0.0;
  // Holds 1.0 through the 45th ready pass and drops to 0.0 from the 46th.
  pool.PenaltyReadyDecision = readyCycles <= READY_SHOT_PASSES ? 1.0 : 0.0;
  dribbleChosen = takenCycles > DRIBBLE_AFTER_TAKEN;
  pool.PenaltyChoiceDecisionDribble = dribbleChosen ? 1.0 : 0.0;
  pool.PenaltyChoiceDecisionLayOn = dribbleChosen ? 0.0 : 1.0;
  pool.PenaltyChoiceDecisionSectorAnalyze = 0.0;
}

void PenaltyStrikerAnalyzer::calculatePenalty(Situation const& situation) {
  if (!isTaker()) return;
  double const sgn = penaltyGoalSide();
  double const h = Field::theFieldLength / 2.0;
  Vector const g = goaliePoint(situation);
  Vector const t = taker(situation).pos;
  pool.PenaltyKickTarget = Vector(sgn * h, 0.0);
  pool.PenaltyTakenPosition = Vector(sgn * 9.1, 0.0);
  pool.PenaltyReadyShotPosition = Vector(sgn * 20.0, 0.0);
  pool.PenaltyDribbleDir = Vector(sgn * h, g.y >= 0.0 ? g.y - 2.0 : g.y + 2.0);
  double y2 = g.y >= 0.0 ? g.y + 4.0 : g.y - 4.0;
  // Until the taker is 36 m from the halfway line the second point stays in the middle; after that
  // it lies 4 m further out than the goalie, so y 3 gives 7.
  if (std::fabs(t.x) < 36.0) y2 = 0.0;
  pool.PenaltyDribbleDir2 = Vector(sgn * (h - 20.0), y2);
}

// Finds the speed the ball still has at p if it is to cover the way from b in n cycles. The
// distance divided by the decay sum gives the start speed u, which is then reduced by 0.94 for
// each step in the table: u 2.0 over 10 steps leaves about 1.08.
double PenaltyStrikerAnalyzer::arrivalSpeed(Vector const& p, int n, Vector const& b) {
  double const dist = p.distanceTo(b);
  int const cycles = std::max(0, std::min(TableData::CYCLE_ROWS - 1, n));
  double const u = dist / TableData::ballDecayPartialSumTable[cycles];
  // Distance rows are half metres and speed columns are 0.05 wide: 7.3 m is row 15, and speed 1.3
  // is column 26.
  int const i = tableIndex(2.0 * dist, TableData::DIST_ROWS - 1);
  int const j = tableIndex(20.0 * u, TableData::SPEED_COLUMNS - 1);
  return u * std::pow(LAY_ON_SPEED_FACTOR, TableData::ballStepsForDistStartVelTable[i][j]);
}

void PenaltyStrikerAnalyzer::calculateBackwardsTarget(Situation const& situation) {
  Vector const g = goaliePoint(situation);
  Vector const t = taker(situation).pos;
  if (!g.isDefined() || !t.isDefined() || !situation.ball.pos.isDefined()) return;
  // Lies 10 m from the goalie on the field side, level with the taker: a goalie at x 45 gives 35,
  // and one at -45 gives -35.
  pool.PenaltyDribbleTargetBack = Vector(g.x - penaltyGoalSide() * 10.0, t.y);
}

// Tries mirrored points 7, 8 and 9 m from the middle, 1.5 m in front of the goalie. It does not
// ask dribbleChosen, so a lay-on to the first side can still replace the dribble decision late in
// the kick.
void PenaltyStrikerAnalyzer::calculateTargetPenaltyShort(Situation const& situation) {
  if (!isTaker()) return;
  Player const& t = taker(situation);
  Vector const b = situation.ball.pos;
  if (!t.pos.isDefined() || !b.isDefined()) return;
  PlayerTypes const* types = PlayerTypes::instance();
  Player const& goalie = situation.goalie(OPPONENT_TEAM);
  bool const goalieKnown = goalie.id >= OPPONENT_1 && goalie.id <= OPPONENT_11;
  Vector const g = goaliePoint(situation);
  int const takerType = types->typeOfPlayer(t.id);
  int const goalieType = types->typeOfPlayer(goalie.id);
  bool const near = g.distanceTo(t.pos) <= LAY_ON_MAX_GOALIE_DIST;
  double const x = g.x - penaltyGoalSide() * 1.5;
  // Without a known goalie its distances count as 0: it is there first.
  auto const goalieSteps = [&](Vector const& p) {
    return steps(goalieType, goalieKnown ? p.distanceTo(goalie.pos) : 0.0);
  };

  int recordA = 0;
  int recordB = 0;
  for (double side : {7.0, 8.0, 9.0}) {
    // The first candidate lies on the side that leads away from the goalie as seen from the taker;
    // its mirror point is used only if the first fails.
    Vector const a = g.y >= t.pos.y ? Vector(x, -side) : Vector(x, side);
    Vector const b2 = Vector(a.x, -a.y);
    int const mA = steps(takerType, a.distanceTo(t.pos));
    int const gA = goalieSteps(a);
    int const mB = steps(takerType, b2.distanceTo(t.pos));
    int const gB = goalieSteps(b2);
    bool const qualifiesA = gA >= mA + LAY_ON_STEP_MARGIN && near;
    bool const qualifiesB = !qualifiesA && gB >= mB + LAY_ON_STEP_MARGIN && near;
    // Set anew for each distance, so calculateTargetPenaltyLong sees the result of the 9 m
    // attempt.
    layOnFound = qualifiesA || qualifiesB;
    if (qualifiesA) recordA = mA - gA;
    if (qualifiesB) recordB = mB - gB;
    // A record is at most -3 once its side has qualified, so two zeros mean no success so far, and
    // the default decisions stay.
    if (recordA == 0 && recordB == 0) continue;
    if (!layOnFound) {
      pool.PenaltyChoiceDecisionLayOn = 0.0;
      continue;
    }
    // The point that qualified in this attempt is laid on.
    Vector const p = qualifiesA ? a : b2;
    pool.PenaltyLayOnTarget = p;
    pool.PenaltyLayOnSpeed = arrivalSpeed(p, qualifiesA ? mA : mB, b);
    pool.PenaltyChoiceDecisionLayOn = 1.0;
    if (qualifiesA) pool.PenaltyChoiceDecisionDribble = 0.0;
  }
}

void PenaltyStrikerAnalyzer::calculateTargetPenaltyLong(Situation const& situation) {
  if (!isTaker() || layOnFound || dribbleChosen) return;
  Player const& t = taker(situation);
  Vector const b = situation.ball.pos;
  Vector const g = goaliePoint(situation);
  if (!t.pos.isDefined() || !b.isDefined() || !g.isDefined()) return;
  double const sgn = penaltyGoalSide();
  double const h = Field::theFieldLength / 2.0;
  double const e = h - std::fabs(g.x);
  // The target lies 5 m behind the goalie but at least 5 m from the goal line: a goalie 12 m out
  // gives 7, and one 4 m out gives 5.
  double const dx = e - 5.0 > 5.0 ? e - 5.0 : 5.0;
  double const xT = sgn * (h - dx);
  double const aside = 2.0 + Configuration::instance()->catchable_area_l;
  // The ball passes the goalie on the side towards the middle, 2 m beyond its catch length: with a
  // length of 1 m, y 2 becomes -1.
  Vector const q(g.x, g.y >= 0.0 ? g.y - aside : g.y + aside);

  double direction = (q - b).angle();
  if (direction >= 180.0) direction -= 360.0;
  // For the goal at negative x the angle is mirrored, so that the slope can be applied to the
  // absolute x distance: direction 170 becomes 10, and 20 m then raise y by about 3.5 m.
  double const alpha = sgn > 0.0 ? direction : 180.0 - direction;
  Math const* math = Math::instance();
  double y = b.y + std::fabs(xT - b.x) * (math->sinDeg(alpha) / math->cosDeg(alpha));
  // A ball level with the goalie in x aims along the goal line: at most to the side line.
  if (std::isnan(y)) y = b.y;
  y = std::max(-SIDE_Y, std::min(SIDE_Y, y));
  Vector const target(xT, y);

  pool.PenaltyLayOnTarget = target;
  int const takerSteps = steps(PlayerTypes::instance()->typeOfPlayer(t.id), target.distanceTo(t.pos));
  // The ball is planned one cycle faster than the taker's run. With 0 steps this passes -1, which
  // arrivalSpeed raises to row 0.
  pool.PenaltyLayOnSpeed = arrivalSpeed(target, takerSteps - 1, b);
}

void PenaltyStrikerAnalyzer::calculateTargetPenaltyDribble(Situation const& situation) {
  if (!isTaker() || !dribbleChosen) return;
  Vector const g = goaliePoint(situation);
  Vector const t = taker(situation).pos;
  if (!g.isDefined() || !t.isDefined() || !situation.ball.pos.isDefined()) return;
  double const d = g.distanceTo(t) <= 6.0 ? 4.0 : 3.0;
  // The point lies in front of the goalie on the other side of the middle: a goalie at y 2 gives
  // -5, and one at exactly 0 gives 5. It keeps 4 m off when the goalie is within 6 m, otherwise 3
  // m.
  pool.PenaltyDribbleTargetSolo = Vector(g.x - penaltyGoalSide() * d, g.y <= 0.0 ? 5.0 : -5.0);
}
