/*
 * Rates passes into open space and leaves the best one in the pool. Once reset has cleared the old
 * result and the ball is under 3 m away, calculate sorts the players into receivers and opponents
 * and tries points in three directions from each receiver. For a point, the table steps of the
 * receiver fix the ball's arrival and start speeds, the start speed feeds a simulated race, and
 * the race result is multiplied by the value of the pass. The pool must already hold OffsideX. One
 * race scene per receiver is reused, with a new ball for each point.
 */
#include "analyzer/LeadingPassAnalyzer.h"

#include "analyzer/AnalyzerPool.h"
#include "analyzer/FieldBorderRay.h"
#include "formation/Formation.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

double const PI = 3.14159265358979323846;
// Team mates beyond this distance from the passer are no receivers.
double const MAX_RECEIVER_DISTANCE = 30.0;
// Opponents beyond this distance from the passer take no part in the race.
double const MAX_OPPONENT_DISTANCE = 60.0;
// A team mate must stand this far behind the offside line.
double const OFFSIDE_MARGIN = 2.0;
// PLAY_ON cycles after a mode change from which the own player may run onto its pass.
int const OWN_RUN_DELAY = 4;
// The first lead distance of a pass to the own player.
double const OWN_FIRST_LEAD = 9.0;

bool isTeammate(PLAYER_ID id) { return Situation::teamOf(id) == OWN_TEAM; }

bool isKickIn(PLAY_MODE mode) { return mode == KICK_IN_L || mode == KICK_IN_R; }

// Numbers 7 to 10.
bool isAttackingReceiver(PLAYER_ID id) { return id >= TEAMMATE_7 && id <= TEAMMATE_10; }

double limited(double value, double low, double high) { return std::max(low, std::min(high, value)); }

// The share of the opponent that wins the race d cycles after the receiver.
double raceShare(int d, int own) {
  if (d == 1) return own < 6 ? 0.6 : 0.4;
  if (d == 2) return own < 10 ? 0.9 : 0.6;
  return std::min(0.95 + 0.005 * d, 1.0);
}

// Here d is the opponent's steps minus the receiver's, so a negative d means the opponent is there
// first and leaves 0.1 or less.
double firstOpponentTerm(int d, int own) {
  if (d < -1) return 0.05;
  if (d == -1) return 0.1;
  if (d == 0) return 0.3;
  return raceShare(d, own);
}

// This term is subtracted in raceSafety and shrinks as the lead over the second opponent grows: d
// = 3 gives (1 - 0.965) / 2 = 0.0175.
double secondOpponentTerm(int d, int own) {
  if (d < -1) return 0.475;
  if (d == -1) return 0.45;
  if (d == 0) return 0.35;
  return (1.0 - raceShare(d, own)) / 2.0;
}

// The largest x of the opponents that are no goalie (players without a position
// left out), at least 0.
double lastDefenderX(Situation const& situation) {
  double x = 0.0;
  for (Player const& p : situation.players) {
    if (isTeammate(p.id) || p.goalie || !p.pos.isDefined()) continue;
    x = std::max(x, p.pos.x);
  }
  return x;
}

// The empty situation in which the receiver races the opponents; the ball comes later.
Situation raceScene(Situation const& situation, Player const& receiver, std::list<Player> const& opponents) {
  Situation scene(situation.simStep, situation.time, situation.playMode);
  Player runner = receiver;
  // The change is made on a copy; the own player gets the same tackle timer of 1 that calculate
  // gives the opponents.
  if (runner.id == Configuration::instance()->myId) runner.tackleTimer = 1;
  scene.setPlayer(runner);
  for (Player const& opponent : opponents) scene.setPlayer(opponent);
  return scene;
}

// safetyOld on a prepared race scene.
double raceSafety(Situation& scene, Ball const& ball, Vector const& from, Vector const& to, double startSpeed) {
  double const direction = SkillGeometry::direction(to - from);
  Ball kicked = ball;
  kicked.vel = SkillGeometry::polar(startSpeed, direction);
  // The ball gets one cycle of flight before the race is counted.
  kicked.simulate(1);
  scene.setBall(kicked);
  // The scene may still hold the steps for the ball of the previous point, so they are worked out
  // again after setBall and before they are read.
  scene.estimateStepsToBall();
  int const own = scene.steps[Situation::NEAREST_TEAMMATE];
  int const d1 = scene.steps[Situation::NEAREST_OPPONENT] - own;
  int const d2 = scene.steps[Situation::SECOND_OPPONENT] - own;
  // With own = 5, d1 = 2 and d2 = 3 this is 0.9 - 0.0175 = 0.8825; when both opponents are two
  // steps ahead the difference is negative and becomes 0.
  double const safety = limited(firstOpponentTerm(d1, own) - secondOpponentTerm(d2, own), 0.0, 1.0);

  Vector const edge = FieldBorderRay::borderPoint(from, direction);
  double const room = edge.distanceTo(to);
  // Room is the distance from the target to the border point of the pass line: up to 1.5 m gives
  // 0.5, 2.5 m gives 0.7 and 4 m or more gives 1.
  double const border = room == UNDEF_DOUBLE ? 1.0 : limited(0.2 * room + 0.2, 0.5, 1.0);
  return border * safety;
}

}  // namespace

LeadingPassAnalyzer::LeadingPassAnalyzer(AnalyzerPool& pool, Formation const& formation,
                                         WorldModel const& worldModel)
    : AnalyzerTemplate(pool, formation, worldModel),
      maxLeadDistance(21.0),
      minLeadDistance(3.0),
      maxLeadDistanceStep(6.0),
      maxEndVelocity(1.1) {
  id = AnalyzerId::LEADING_PASS;
}

LeadingPassAnalyzer::~LeadingPassAnalyzer() {}

void LeadingPassAnalyzer::reset() {
  pool.LeadingPassReceiver = UNDEF_PLAYER;
  pool.LeadingPassTarget = Vector();
  pool.LeadingPassEndVel = 0.0;
  pool.LeadingPassUtility = 0.0;
}

void LeadingPassAnalyzer::deliberatorAnalyze(Situation const& situation) {
  // Clearing first keeps a pass of an earlier cycle from staying in the pool when the ball is too
  // far away to calculate.
  reset();
  Vector const toBall = situation.ball.pos - situation.myself().pos;
  if (toBall.isDefined() && toBall.length() < 3.0) calculate(situation);
}

void LeadingPassAnalyzer::executorAnalyze(Situation const& situation) { deliberatorAnalyze(situation); }

std::vector<double> LeadingPassAnalyzer::leadDistances(bool toMyself) const {
  std::vector<double> distances;
  double k = minLeadDistance;
  double lead = toMyself && k <= OWN_FIRST_LEAD ? OWN_FIRST_LEAD : k;
  while (lead <= maxLeadDistance) {
    distances.push_back(lead);
    k += 1.0;
    // With the constructor's settings this gives 3, 7, 12 and 18 for a team mate and 9, 13 and 18
    // for the own player; k keeps growing, but the step stays at maxLeadDistanceStep.
    lead += std::min(k, maxLeadDistanceStep);
  }
  return distances;
}

int LeadingPassAnalyzer::receiverSteps(Player const& receiver, double distance) const {
  PlayerTypes const* types = PlayerTypes::instance();
  int const type = types->typeOfPlayer(receiver.id);
  // A rested receiver is given the fewest tabled steps, a tired one the most; a stamina equal to a
  // threshold takes the average.
  if (receiver.stamina > types->highStaminaThreshold) return types->getMinStepsForDist(type, distance);
  if (receiver.stamina < types->lowStaminaThreshold) return types->getMaxStepsForDist(type, distance);
  return types->getAverageStepsForDist(type, distance);
}

void LeadingPassAnalyzer::passSpeeds(double passLength, int steps, double& endSpeed, double& startSpeed) const {
  int const row = SkillGeometry::distanceIndex(passLength);
  // A slower arrival means a longer trip for the ball. From 1.1 the speed drops to 0.9, 0.7 and so
  // on until the ball needs more steps than the receiver; equal steps are not enough.
  double e = maxEndVelocity;
  while (steps >= TableData::ballStepsForDistEndVelTable[row][SkillGeometry::speedIndex(e)] && e > 0.0) e -= 0.2;
  if (e < 0.05) e = 0.05;
  endSpeed = e;
  startSpeed = TableData::initialBallVelTable[row][SkillGeometry::speedIndex(e)];
}

void LeadingPassAnalyzer::calculate(Situation const& situation) {
  Configuration const* conf = Configuration::instance();
  Player const& me = situation.myself();
  double const offsideX = pool.OffsideX;
  bool const ownRunAllowed =
      situation.playMode == PLAY_ON && situation.simStep - situation.lastPlayModeChange >= OWN_RUN_DELAY;

  // Players without a position are no receivers and no opponents.
  std::list<Player> receivers;
  std::list<Player> opponents;
  for (Player const& p : situation.players) {
    if (!p.pos.isDefined()) continue;
    double const distance = me.distTo(p.pos);
    if (isTeammate(p.id)) {
      if (p.id == conf->myId && !ownRunAllowed) continue;
      // Outside a kick-in, with OffsideX at 20, a team mate at x = 18 may receive and one at 18.5
      // may not.
      if (!isKickIn(situation.playMode) && !(p.pos.x <= offsideX - OFFSIDE_MARGIN)) continue;
      if (p.goalie || p.posConf.reliability < 0.7 || !(distance <= MAX_RECEIVER_DISTANCE)) continue;
      receivers.push_back(p);
    } else if (distance <= MAX_OPPONENT_DISTANCE) {
      opponents.push_back(p);
      opponents.back().tackleTimer = 1;
    }
  }

  double best = 0.0;
  PLAYER_ID bestReceiver = UNDEF_PLAYER;
  Vector bestPoint(0.0, 0.0);
  double bestEnd = maxEndVelocity;
  double const offsets[] = {0.0, -20.0, 20.0};
  for (Player const& r : receivers) {
    Situation scene = raceScene(situation, r, opponents);
    bool const own = r.id == conf->myId;
    double const walkDir = formation.getPreferredWalkDir(r.id, r.pos);
    std::vector<double> const leads = leadDistances(own);
    for (double offset : offsets) {
      double const direction = walkDir + offset;
      for (double lead : leads) {
        // Points keep 5 m inside the field; the first outside ends the direction.
        Vector const point = r.pos + SkillGeometry::polar(lead, direction);
        if (!(std::fabs(point.x) <= Field::theFieldLength / 2.0 - 5.0 &&
              std::fabs(point.y) <= Field::theFieldWidth / 2.0 - 5.0))
          break;
        // Two extra cycles for the receiver can make passSpeeds settle on a slower ball.
        int const steps = receiverSteps(r, lead) + 2;
        double endSpeed = 0.0;
        double startSpeed = 0.0;
        passSpeeds(point.distanceTo(me.pos), steps, endSpeed, startSpeed);
        double const safety = raceSafety(scene, situation.ball, me.pos, point, startSpeed);
        double const rating = value(situation, me.pos, point, r.id) * safety;
        // Because of >= a later point wins a tie, and a rating of 0 still names a receiver, so
        // LeadingPassUtility has to be read along with LeadingPassReceiver.
        if (rating >= best) {
          best = rating;
          bestReceiver = r.id;
          bestPoint = point;
          bestEnd = endSpeed;
        }
      }
    }
  }
  pool.LeadingPassReceiver = bestReceiver;
  pool.LeadingPassTarget = bestPoint;
  pool.LeadingPassEndVel = bestEnd;
  pool.LeadingPassUtility = best;
}

double LeadingPassAnalyzer::value(Situation const& situation, Vector const& from, Vector const& to,
                                  PLAYER_ID receiver) const {
  if (Field::isPositionInPenaltyArea(OWN_TEAM, to)) return 0.0;
  PLAYER_ID const myId = Configuration::instance()->myId;
  bool const toMyself = receiver == myId;
  bool const intoTheirArea = Field::isPositionInPenaltyArea(OPPONENT_TEAM, to);

  double const passDir = SkillGeometry::direction(to - from);
  Formation::TwoDirs const preferred = formation.getPreferredPassDir(myId, from);
  double const directionValue = std::max(dirValue(passDir, preferred.second), dirValue(passDir, preferred.first));

  double base;
  if (!toMyself) {
    base = 0.8 * directionValue + 0.2;
  } else if (situation.playMode != PLAY_ON || intoTheirArea) {
    base = 0.0;
  } else {
    base = from.x >= 30.0 && std::fabs(from.y) <= 25.0 ? 0.8 : 0.9;
  }

  double v;
  if (isKickIn(situation.playMode) && situation.initiative == 0) {
    bool const ballRight = situation.ball.pos.y <= 0.0;
    bool const taker = (receiver == TEAMMATE_10 && ballRight) || (receiver == TEAMMATE_9 && !ballRight);
    v = taker ? 1.0 : 0.75;
  } else {
    int crowd = 0;
    for (Player const& p : situation.players) {
      if (isTeammate(p.id)) continue;
      if (std::fabs(p.pos.x - to.x) < 2.5 && std::fabs(p.pos.y - to.y) < 2.5) ++crowd;
    }
    // Three opponents in the 5 m square around the target leave 0.7 of base; in the opponents'
    // penalty area they do not count.
    double const perOpponent = intoTheirArea ? 0.0 : 0.1;
    v = std::max(0.0, 1.0 - perOpponent * crowd) * base;
  }

  // The bonuses here and below multiply, each capped at 1: 0.5 becomes 0.75, and a second factor
  // of 1.5 takes it to 1.
  if (to.x > lastDefenderX(situation)) v = std::min(1.0, 1.5 * v);
  if (myId == TEAMMATE_6 && isAttackingReceiver(receiver)) {
    double const receiverX = situation.playerWithId(receiver).pos.x;
    v = std::min(1.0, (receiverX - 2.0 < from.x ? 1.2 : 1.5) * v);
  }
  RoleType const& role = formation.getRoleType(myId);
  bool const defensive =
      role.type == RoleType::DEFENDER || (role.type == RoleType::MIDFIELDER && role.task == RoleType::DEFENSIVE);
  if (defensive && isAttackingReceiver(receiver)) v = std::min(1.0, 1.5 * v);

  double const length = to.distanceTo(from);
  // Short passes to team mates lose value: 6 m gives a factor of 0.6, and from 8 m on this step
  // takes nothing off.
  if (!toMyself) {
    if (length < 3.0)
      v *= 0.5;
    else if (length < 8.0)
      v *= (length - 5.0) / 10.0 + 0.5;
  }
  if (length >= 40.0) return 0.0;
  // A pass of 35 m keeps half its value; the return above has already dealt with 40 m and more.
  if (length >= 30.0) v *= 1.0 - (length - 30.0) / 10.0;
  return v;
}

double LeadingPassAnalyzer::safetyOld(Situation const& situation, Vector const& from, Vector const& to,
                                      Player const& receiver, double startSpeed,
                                      std::list<Player> const& opponents) const {
  Situation scene = raceScene(situation, receiver, opponents);
  return raceSafety(scene, situation.ball, from, to, startSpeed);
}

double LeadingPassAnalyzer::dirValue(double a, double b) {
  double const delta = SkillGeometry::angleDiff(b, a);
  if (delta == UNDEF_DOUBLE) return 0.0;
  double const g = (60.0 - std::fabs(delta)) * PI / 180.0 / 80.0;
  // At a delta of 120, g is about -0.0131, atanDeg gives about -0.75 and the result is 0.15.
  return limited(Math::instance()->atanDeg(g) / 1.63 + 0.61, 0.0, 1.0);
}
