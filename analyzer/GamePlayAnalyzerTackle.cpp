// Tackle evaluation of GamePlayAnalyzer.
#include "analyzer/AnalyzerPool.h"
#include "analyzer/FieldBorderRay.h"
#include "analyzer/GamePlayAnalyzer.h"
#include "player/Configuration.h"
#include "player/Math.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The direction search runs from this success probability on (strictly above).
double const SEARCH_PROBABILITY = 0.001;
// Tackle directions tried, relative to the body.
int const DIRECTIONS = 36;
double const DIRECTION_STEP = 10.0;
// A tackled ball must end this far beyond a player's kickable area.
double const REACH_MARGIN = 0.2;
// Below this x the own player defends its goal.
double const DEFENSIVE_THIRD_X = -30.0;
// A body direction this reliable is the opponent's front.
double const RELIABLE_BODY_DIR = 0.7;

double limited(double value, double low, double high) { return std::max(low, std::min(high, value)); }

// One term of a tackle's failure: (|component| / limit)^exponent. A component of 0
// adds nothing, also over a zero limit; any other component over a zero limit fails
// the tackle by itself.
double failureTerm(double component, double limit, double exponent) {
  if (component == 0.0) return 0.0;
  if (limit == 0.0) return 1.0;
  return std::pow(std::fabs(component) / limit, exponent);
}

double kickableAreaOf(Player const& player) {
  return PlayerTypes::instance()->paramOfPlayer(PlayerTypes::KICKABLE_AREA, player.id);
}

// The nearest point of the own goal mouth.
Vector nearestInOwnGoal(Vector const& point) {
  Vector const* flags = Field::theFlagPositions;
  return Vector(flags[12].x, limited(point.y, flags[16].y, flags[15].y));
}

// The object's bytes as they lie in memory: equal bytes are equal values.
template <typename T>
void appendBytes(std::string& bytes, T const& value) {
  bytes.append(reinterpret_cast<char const*>(&value), sizeof value);
}

// An opponent's front: its body when that is known well, else it faces the ball.
double frontOf(Player const& opponent, Vector const& ball) {
  return opponent.bodyDirConf.reliability > RELIABLE_BODY_DIR ? opponent.bodyDir
                                                              : SkillGeometry::direction(ball - opponent.pos);
}

}  // namespace

double GamePlayAnalyzer::tackleProbability(Player const& player, Vector const& ball, double reference) {
  Vector const relative = ball - player.pos;
  if (!relative.isDefined() || reference == UNDEF_DOUBLE) return 0.0;
  if (player.tackleTimer > 0) return 0.0;
  Configuration const* conf = Configuration::instance();
  Math const* math = Math::instance();
  double const r = relative.length();
  double const theta = SkillGeometry::direction(relative) - reference;
  double const ahead = r * math->cosDeg(theta);
  double const left = r * math->sinDeg(theta);
  double const reach = ahead <= 0.0 ? conf->tackle_back_dist : conf->tackle_dist;
  double const fail = failureTerm(ahead, reach, conf->tackle_exponent) +
                      failureTerm(left, conf->tackle_width, conf->tackle_exponent);
  return std::max(0.0, 1.0 - fail);
}

void GamePlayAnalyzer::calculateTackleData(Situation const& situation) {
  PLAYER_ID const myId = Configuration::instance()->myId;
  Situation const copy(situation);
  Player const& me = copy.playerWithId(myId);
  pool.MyTackleProb = tackleProbability(me, copy.ball.pos, me.bodyDir);

  Player const& opponent = copy.nearestOpponentRestingBall();
  double opponentProb = 0.0;
  if (opponent.pos.isDefined())
    opponentProb = tackleProbability(opponent, copy.ball.pos, frontOf(opponent, copy.ball.pos));
  pool.OpponentTackleProb = opponentProb;

  if (pool.MyTackleProb > SEARCH_PROBABILITY) {
    std::string inputs = tackleSearchInputs(situation);
    if (inputs != lastTackleInputs) {
      lastTackleDirection = bestTackleDirection(situation, me.pos.x);
      lastTackleInputs.swap(inputs);
    }
    pool.TackleAngle = lastTackleDirection;
  }
  pool.TackleAngle = SkillGeometry::angle180(pool.TackleAngle);
  if (isBehindTheBallHolder(copy, me, opponent)) pool.MyTackleProb = 0.0;
  pool.TackleUtility = pool.MyTackleProb;
}

// Behind an opponent who can kick the ball (more than 90 degrees off its
// front) a tackle draws the referee's foul call, and the free kick near the
// own goal costs more than the ball won: in real matches one in five such
// tackles was called, and nearly half of the calls ended in a goal.
bool GamePlayAnalyzer::isBehindTheBallHolder(Situation const& situation, Player const& me, Player const& opponent) {
  if (!opponent.pos.isDefined() || !me.pos.isDefined()) return false;
  if (!situation.ballWithinKickableArea(opponent)) return false;
  double const front = frontOf(opponent, situation.ball.pos);
  double const toMe = SkillGeometry::direction(me.pos - opponent.pos);
  if (front == UNDEF_DOUBLE || toMe == UNDEF_DOUBLE) return false;
  return std::fabs(SkillGeometry::angle180(toMe - front)) > 90.0;
}

double GamePlayAnalyzer::bestTackleDirection(Situation const& situation, double myX) const {
  PLAYER_ID const myId = Configuration::instance()->myId;
  double best = -10.0;
  double bestDir = 0.0;
  // One copy serves every direction: assigning the situation again keeps the player list's nodes.
  Situation trial(situation);
  for (int k = 0; k < DIRECTIONS; ++k) {
    double const direction = DIRECTION_STEP * k;
    if (k > 0) trial = situation;
    Vector const start = trial.ball.pos;
    Skill::simpleTackle(trial, myId, direction);
    Vector const after = trial.ball.pos;
    // Only the nearest team mate and the opponent nearest to the resting ball are needed.
    trial.estimateStepsToBall(Situation::StepsWanted{1, 0, true});
    Player const& mate = trial.playerAt(trial.nearestTeammateIndex);
    Player const& rival = trial.playerAt(trial.opponentRestingBallIndex);
    double const mateRoom = after.distanceTo(mate.pos) - kickableAreaOf(mate);
    double const rivalRoom = after.distanceTo(rival.pos) - kickableAreaOf(rival);
    // Only a ball out of both players' reach counts.
    if (!(mateRoom >= REACH_MARGIN && rivalRoom >= REACH_MARGIN)) continue;
    double const margin = limited(0.5 * std::min(rivalRoom, mateRoom), 0.0, 1.0);
    double const value = tackleDirectionValue(trial, start, myX);
    // A ball into the own goal ranks below every other direction, whatever its margin.
    double const v = value == INTO_OWN_GOAL_VALUE ? value : margin * value;
    if (v > best) {
      best = v;
      bestDir = direction;
    }
  }
  return bestDir;
}

std::string GamePlayAnalyzer::tackleSearchInputs(Situation const& situation) {
  std::string bytes;
  bytes.reserve(sizeof(Ball) * 2 + sizeof(Player) * situation.players.size() + sizeof(bodyInfoStruct) + 256);
  appendBytes(bytes, Configuration::instance()->myId);
  appendBytes(bytes, situation.simStep);
  appendBytes(bytes, situation.time);
  appendBytes(bytes, situation.playMode);
  appendBytes(bytes, situation.initiative);
  appendBytes(bytes, situation.lastKickerId);
  appendBytes(bytes, situation.theCyclesUntilBallCatchable);
  appendBytes(bytes, situation.bodyInfo);
  appendBytes(bytes, situation.ball);
  appendBytes(bytes, situation.relBall);
  for (Player const& player : situation.players) appendBytes(bytes, player);
  appendBytes(bytes, PlayerTypes::instance()->typeOfSlot);
  return bytes;
}

double GamePlayAnalyzer::tackleDirectionValue(Situation& trial, Vector const& start, double myX) const {
  Vector const* flags = Field::theFlagPositions;
  Vector const border = FieldBorderRay::borderPoint(start, SkillGeometry::direction(trial.ball.vel));
  // Into or close by the own goal, from anywhere: worse than any ball that only comes nearer
  // to it. From midfield a ball towards the own penalty area rolls on to the own goalie, whose
  // catch is a back pass: as bad.
  double const band = myX >= DEFENSIVE_THIRD_X ? std::fabs(flags[6].y) : std::fabs(flags[15].y) + 2.0;
  if (border.x < -50.0 && std::fabs(border.y) < band) return INTO_OWN_GOAL_VALUE;
  if (myX >= DEFENSIVE_THIRD_X) {
    trial.simulate(3, UNDEF_PLAYER);
    // Close in front of their goal and heading between the posts: the nearer the goal, the better.
    if (border.x > 50.0 && std::fabs(border.y) < std::fabs(flags[17].y) && start.x > 40.0)
      return std::max(0.0, (10.0 - (flags[13].x - trial.ball.pos.x)) * 0.1);
    trial.estimateStepsToBall(Situation::StepsWanted{0, 1, false});
    return limited(0.1 * trial.steps[Situation::NEAREST_OPPONENT], 0.0, 1.0);
  }
  trial.simulate(4, UNDEF_PLAYER);
  double const before = start.distanceTo(nearestInOwnGoal(start));
  double const later = trial.ball.pos.distanceTo(nearestInOwnGoal(trial.ball.pos));
  return std::min(1.0, 0.1 * (later - before));
}
