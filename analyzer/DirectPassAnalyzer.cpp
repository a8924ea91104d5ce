#include "analyzer/DirectPassAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "analyzer/FieldBorderRay.h"
#include "analyzer/ScoreGoalAnalyzer.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

Vector DirectPassAnalyzer::AngleFromMyself::myPos;
DirectPassAnalyzer::PlayerList::const_iterator const DirectPassAnalyzer::PlayerNullConstIterator{};
std::vector<DirectPassAnalyzer::PassPlayer>::const_iterator const DirectPassAnalyzer::PassPlayerNullConstIterator{};

namespace {

// The search runs only with the ball nearer than this to the own player.
double const BALL_DISTANCE = 3.0;
// Crowding: opponents strictly inside this half-width around the target count.
double const CROWD_HALF_WIDTH = 2.5;
// Columns of the ball tables: arrival speeds 1.4 (kick model) and 1.5 (goal-kick race).
int const KICK_MODEL_SPEED_COLUMN = 28;
int const GOAL_KICK_SPEED_COLUMN = 30;
// Sampling of the scoring chance from the target; a hit chance below the bound
// keeps that chance below 0.5.
int const SCORE_GOAL_INTERVALS = 20;
double const SCORE_BOUND_OF_HIT = 0.4999;
// Reliabilities of the receiver's position and velocity.
double const LEAD_VELOCITY_RELIABILITY = 0.8;
double const POSTED_VELOCITY_RELIABILITY = 0.89;
double const SURE_RECEIVER_RELIABILITY = 0.89;
double const HALF_VALUE_RELIABILITY = 0.79;
double const NO_VALUE_RELIABILITY = 0.5;

bool isTeammate(PLAYER_ID id) { return id >= 12 && id <= 23; }
// Uniform numbers 7 to 10.
bool isAttacker(PLAYER_ID id) { return id >= 18 && id <= 21; }

double clamp(double value, double low, double high) { return std::max(low, std::min(high, value)); }

double directionFrom(Vector const& origin, Vector const& point) { return SkillGeometry::direction(point - origin); }

// Chance that the own team wins a race for the ball by `lead` steps.
double winChance(int lead, int ownSteps) {
  if (lead < -1) return 0.05;
  if (lead == -1) return 0.1;
  if (lead == 0) return 0.3;
  if (lead == 1) return ownSteps < 6 ? 0.6 : 0.4;
  if (lead == 2) return ownSteps < 10 ? 0.9 : 0.6;
  return 0.005 * lead <= 0.05 ? 0.95 + 0.005 * lead : 1.0;
}

}  // namespace

bool DirectPassAnalyzer::AngleFromMyself::operator()(Player const& a, Player const& b) const {
  return directionFrom(myPos, a.pos) < directionFrom(myPos, b.pos);
}

DirectPassAnalyzer::DirectPassAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                       WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel), opponentConeAngle(40.0) {
  id = AnalyzerId::DIRECT_PASS;
}

DirectPassAnalyzer::~DirectPassAnalyzer() {}

void DirectPassAnalyzer::deliberatorAnalyze(Situation const& situation) { analyze(situation); }

void DirectPassAnalyzer::executorAnalyze(Situation const& situation) { analyze(situation); }

void DirectPassAnalyzer::analyze(Situation const& s) {
  pool.DirectPassReceiver = UNDEF_PLAYER;
  pool.DirectPassTarget = Vector();
  pool.DirectPassUtility = 0.0;
  Player const& me = s.playerWithId(Configuration::instance()->myId);
  Vector const toBall = differenceIfDefined(s.ball.pos, me.pos);
  if (toBall.isDefined() && toBall.length() < BALL_DISTANCE) calculate(s);
}

void DirectPassAnalyzer::calculate(Situation const& s) {
  Player const& me = s.playerWithId(Configuration::instance()->myId);
  AngleFromMyself::myPos = me.pos;
  double const offsideX = pool.OffsideX;
  bool const kickIn = s.playMode == KICK_IN_L || s.playMode == KICK_IN_R;

  PlayerList list;
  for (Player const& p : s.players) {
    if (p.id == me.id) continue;
    // A team mate on the line stays.
    if (!kickIn && isTeammate(p.id) && p.pos.x > offsideX) continue;
    list.push_back(p);
  }
  list.sort(AngleFromMyself());

  std::vector<PassPlayer> candidates;
  candidates.reserve(list.size());
  double best = -1.0;
  std::size_t bestIndex = candidates.max_size();
  for (PlayerList::const_iterator it = list.begin(); it != list.end(); ++it) {
    if (!isTeammate(it->id) || it->goalie) continue;
    Vector const target = passTarget(s, *it);
    PlayerList::const_iterator threat = PlayerNullConstIterator;
    double const safetyMin = threatScan(s, list, it, me.pos, target, threat);
    double const utility = value(s, me.pos, target, it->id, it->posConf.reliability) * safetyMin;
    candidates.push_back(PassPlayer{it, threat, safetyMin, utility});
    if (utility > best) {
      best = utility;
      bestIndex = candidates.size() - 1;
    }
  }

  if (bestIndex >= candidates.size()) {
    pool.DirectPassReceiver = UNDEF_PLAYER;
    pool.DirectPassTarget = Vector();
    pool.DirectPassUtility = 0.0;
    return;
  }
  // The receiver's own position (not the led target), moved on by a sure velocity.
  Player const& receiver = *candidates[bestIndex].receiver;
  pool.DirectPassTarget = receiver.velConf.reliability >= POSTED_VELOCITY_RELIABILITY
                              ? sumIfDefined(receiver.pos, receiver.vel)
                              : receiver.pos;
  pool.DirectPassUtility = best;
  pool.DirectPassReceiver = receiver.id;
}

Vector DirectPassAnalyzer::passTarget(Situation const& s, Player const& p) {
  bool const freshPlayOn = s.playMode == PLAY_ON && s.simStep <= s.lastPlayModeChange + 1;
  if (!freshPlayOn || p.velConf.reliability < LEAD_VELOCITY_RELIABILITY) return p.pos;
  int const cycles = std::max(1, std::min(2, s.time - p.posConf.time + 1));
  return sumIfDefined(p.pos, SkillGeometry::scaled(p.vel, cycles));
}

// Walks the direction-sorted list cyclically from the receiver, first backwards,
// then forwards, while the players lie within the cone around the pass; every
// walk starts at the receiver itself. The safety does not depend on the opponent,
// so it is computed once, at the first opponent met; the threat is the last one met.
double DirectPassAnalyzer::threatScan(Situation const& s, PlayerList const& list,
                                      PlayerList::const_iterator receiver, Vector const& myPos,
                                      Vector const& target, PlayerList::const_iterator& threat) const {
  double const targetDir = directionFrom(myPos, target);
  std::size_t const size = list.size();
  std::size_t count = 1;
  double safetyMin = 1.0;
  bool rated = false;
  double passSafety = 1.0;
  auto const visit = [&](PlayerList::const_iterator q) {
    if (count > size) return false;
    double const diff = SkillGeometry::angleDiff(directionFrom(myPos, q->pos), targetDir);
    if (diff == UNDEF_DOUBLE || std::fabs(diff) > opponentConeAngle) return false;
    if (!isTeammate(q->id)) {
      if (!rated) {
        passSafety = safety(s, myPos, target, receiver, q);
        rated = true;
      }
      if (passSafety <= safetyMin) {
        safetyMin = passSafety;
        threat = q;
      }
    }
    ++count;
    return true;
  };

  PlayerList::const_iterator q = receiver;
  while (visit(q)) {
    if (q == list.begin()) q = list.end();
    --q;
  }
  q = receiver;
  while (visit(q)) {
    ++q;
    if (q == list.end()) q = list.begin();
  }
  return safetyMin;
}

double DirectPassAnalyzer::value(Situation const& s, Vector from, Vector to, PLAYER_ID receiver,
                                 double reliability) const {
  Player const& goalie = s.goalie(OPPONENT_TEAM);
  Vector const upperPost = Field::posOfPoint(17);
  Vector const lowerPost = Field::posOfPoint(18);
  // The chance of scoring from the target.
  auto const scoreProb = [&]() {
    return ScoreGoalAnalyzer::calculateScoreGoalProb(to, goalie, upperPost, lowerPost, SCORE_GOAL_INTERVALS);
  };
  if (s.playMode == INDIRECT_FREE_KICK_L || s.playMode == INDIRECT_FREE_KICK_R)
    return isAttacker(receiver) ? scoreProb() : 0.0;

  double const passDir = directionFrom(from, to);
  Formation::TwoDirs const preferred = formation.getPreferredPassDir(Configuration::instance()->myId, from);
  double const base = from.x < -20.0 && s.playMode == PLAY_ON ? 0.15 : 0.3;
  double const dirVal = std::max(dirValue(passDir, preferred.second), dirValue(passDir, preferred.first));

  int crowding = 0;
  for (Player const& p : s.players) {
    if (isTeammate(p.id)) continue;
    if (to.x - CROWD_HALF_WIDTH < p.pos.x && p.pos.x < to.x + CROWD_HALF_WIDTH &&
        to.y - CROWD_HALF_WIDTH < p.pos.y && p.pos.y < to.y + CROWD_HALF_WIDTH)
      ++crowding;
  }
  double factor = 0.15;
  if (Field::isPositionInPenaltyArea(OWN_TEAM, to))
    factor = 0.3;
  else if (Field::isPositionInPenaltyArea(OPPONENT_TEAM, to))
    factor = 0.0;
  double const crowd = clamp(1.0 - factor * crowding, 0.0, 1.0);

  double v = restartValue(s, receiver, (0.5 * dirVal + base) * crowd);
  // `from` is the own position.
  if (Configuration::instance()->myId == 17 && isAttacker(receiver)) {
    v *= s.playerWithId(receiver).pos.x > from.x - 2.0 ? 1.2 : 1.5;
    v = std::min(v, 1.0);
  }
  if (!s.cacheValid) s.estimateStepsToBall();
  if (s.steps[Situation::NEAREST_TEAMMATE] - s.steps[Situation::NEAREST_OPPONENT] > -4 && isAttacker(receiver))
    v = 1.0;
  RoleType const& role = formation.getRoleType(Configuration::instance()->myId);
  bool const defensive =
      role.type == RoleType::DEFENDER || (role.type == RoleType::MIDFIELDER && role.task == RoleType::DEFENSIVE);
  if (defensive && isAttacker(receiver)) v = std::min(v * 1.5, 1.0);

  v *= lengthFactor(from.distanceTo(to));
  // Only whether the chance reaches 0.5 counts here: where even the hit chance (its
  // upper bound, less a margin for rounding) stays below, the goalie model is spared.
  if (reliability >= SURE_RECEIVER_RELIABILITY &&
      ScoreGoalAnalyzer::bestHitGoalProb(to, upperPost, lowerPost, SCORE_GOAL_INTERVALS) >= SCORE_BOUND_OF_HIT &&
      scoreProb() >= 0.5)
    v = 1.0;
  if (reliability < HALF_VALUE_RELIABILITY) v *= 0.5;
  if (reliability < NO_VALUE_RELIABILITY) v = 0.0;
  return v;
}

// The own team's restarts (the ball's y decides the side) replace the value.
double DirectPassAnalyzer::restartValue(Situation const& s, PLAYER_ID receiver, double v) const {
  if (s.initiative != 0) return v;
  double const ballY = s.ball.pos.y;
  bool const wingReceiver = (ballY <= 0.0 && receiver == 21) || (ballY > 0.0 && receiver == 20);
  switch (s.playMode) {
    case GOAL_KICK_L:
    case GOAL_KICK_R:
    case CATCH_BALL_AND_FREE_KICK_L:
    case CATCH_BALL_AND_FREE_KICK_R:
      return (ballY < 0.0 && (receiver == 16 || receiver == 19)) || (ballY >= 0.0 && (receiver == 15 || receiver == 18))
                 ? 1.0
                 : 0.8;
    case KICK_IN_L:
    case KICK_IN_R:
      return wingReceiver ? 1.0 : 0.75;
    case CORNER_KICK_L:
    case CORNER_KICK_R:
      return wingReceiver ? 1.0 : 0.9;
    default:
      return v;
  }
}

// Factor of the pass length; an unknown length gives 0.
double DirectPassAnalyzer::lengthFactor(double dist) {
  if (!(dist >= 3.0)) return 0.0;
  if (dist < 5.0) return (dist - 3.0) * 0.5;
  if (dist < 30.0) return 1.0;
  if (dist < 40.0) return (40.0 - dist) / 10.0;
  return 0.0;
}

double DirectPassAnalyzer::dirValue(double passDir, double preferredDir) {
  double const d = SkillGeometry::angleDiff(preferredDir, passDir);
  if (d == UNDEF_DOUBLE) return 0.0;
  double const x = (60.0 - std::fabs(d)) * 0.017453292519943295 / 80.0;
  return clamp(Math::instance()->atanDeg(x) / 1.63 + 0.61, 0.0, 1.0);
}

double DirectPassAnalyzer::safety(Situation const& s, Vector from, Vector to,
                                  PlayerList::const_iterator /*receiver*/,
                                  PlayerList::const_iterator /*opponent*/) const {
  Situation copy(s);
  Ball ball = copy.ball;
  double const direction = directionFrom(from, to);
  double const dist = from.distanceTo(to);
  // The start speed that brings the ball over the distance with 1.4 per cycle left.
  double const speed = TableData::initialBallVelTable[SkillGeometry::distanceIndex(dist)][KICK_MODEL_SPEED_COLUMN];
  ball.vel = SkillGeometry::polar(speed, direction);
  ball.simulate(1);
  copy.setBall(ball);
  copy.estimateStepsToBall();

  int const own = copy.steps[Situation::NEAREST_TEAMMATE];
  int const first = copy.steps[Situation::NEAREST_OPPONENT];
  int const second = copy.steps[Situation::SECOND_OPPONENT];
  double const risk = (1.0 - winChance(first - own, own)) + (1.0 - winChance(second - own, own)) * 0.5;
  double result = borderFactor(from, to, direction) * clamp(1.0 - risk, 0.0, 1.0);

  if ((s.playMode == GOAL_KICK_L || s.playMode == GOAL_KICK_R) && s.initiative == 0 &&
      ownGoalKickIsRun(s, to, dist))
    result = 0.0;
  return result;
}

// A pass that ends near the border is less safe: f = 0.2 e + 0.2 in [0.5, 1], e the
// distance from the target to where the pass line meets the border.
double DirectPassAnalyzer::borderFactor(Vector const& from, Vector const& to, double direction) {
  double const e = to.distanceTo(FieldBorderRay::borderPoint(from, direction));
  if (e == UNDEF_DOUBLE) return 1.0;
  return clamp(0.2 * e + 0.2, 0.5, 1.0);
}

// In the own goal kick: whether a rested opponent (not the goalie) runs to the
// target faster than the ball rolls there, arriving with 1.5 per cycle.
bool DirectPassAnalyzer::ownGoalKickIsRun(Situation const& s, Vector const& to, double dist) {
  PlayerTypes const* types = PlayerTypes::instance();
  int const ballSteps =
      TableData::ballStepsForDistEndVelTable[SkillGeometry::distanceIndex(dist)][GOAL_KICK_SPEED_COLUMN];
  for (Player const& p : s.players) {
    if (isTeammate(p.id) || p.goalie) continue;
    // An unknown position is the farthest row of the table.
    if (types->getMinStepsForDist(types->typeOfPlayer(p.id), to.distanceTo(p.pos)) < ballSteps) return true;
  }
  return false;
}
