/*
 * Plans kicks by trying them out on the caller's Situation and returns just the first kick of the
 * plan, while the Situation is left as it stands after the whole simulated plan. Control runs from
 * smartKick, which turns an end speed into a start speed, through kick, which searches for
 * intermediate ball points, to kickOnce, which solves one kick, and simpleKick, which applies it
 * and advances a cycle. Because trials overwrite the Situation, kick saves a copy first and
 * restores it before each new trial.
 */
#include "worldmodel/Skill.h"

#include "player/Configuration.h"
#include "player/Math.h"
#include "player/TableData.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

double typeParam(PlayerTypes::ParamRow row, PLAYER_ID id) {
  return PlayerTypes::instance()->paramOfPlayer(row, id);
}

// Kick direction in [-180, 180); an unknown direction stays UNDEF_DOUBLE.
double kickDirection(double k) {
  if (k == UNDEF_DOUBLE) return k;
  return k >= 180.0 ? k - 360.0 : k;
}

// Where a ball kicked on at `speed` after passing `start` ends up, judged from
// the velocity the second kick gave it.
double predictedError(Situation const& after, Vector const& start, Vector const& target, Vector const& origin,
                      double speed) {
  Configuration const* conf = Configuration::instance();
  int const row = SkillGeometry::distanceIndex((target - origin).length());
  // The table's step count becomes a row of ballDistTable, so it is clamped to 0..99 first.
  int const cycles = SkillGeometry::cycleIndex(TableData::ballStepsForDistStartVelTable[row][SkillGeometry::speedIndex(speed)]);
  double const ballSpeed = after.ball.vel.length();
  // The velocity in the situation has already lost one cycle's decay. Dividing restores the speed
  // at the kick: with a decay of 0.94, a stored 1.88 gives 2.0, column 40.
  double const kickedSpeed = ballSpeed == UNDEF_DOUBLE ? UNDEF_DOUBLE : ballSpeed / conf->ball_decay;
  double const reach = TableData::ballDistTable[cycles][SkillGeometry::speedIndex(kickedSpeed)];
  // The distance is laid off from the intermediate point, where the second kick happened, not from
  // the ball's first position.
  Vector const end = SkillGeometry::sum(start, SkillGeometry::polar(reach, SkillGeometry::direction(after.ball.vel)));
  return (target - end).length();
}

// Tells whether the kick before it really reached its point. A kick too weak for the distance
// leaves the ball short by more than 1 cm, and the plan is dropped.
bool ballLandedOn(Situation const& situation, Vector const& point) {
  return situation.ball.pos.isDefined() && (situation.ball.pos - point).length() < 0.01;
}

}  // namespace

// Rates how well the ball lies for a kick, from its distance and its angle to the body. The best
// rate is 1, with the ball touching straight ahead. maxAcc is the velocity change that a kick at
// maxpower gives at that rate.
void Skill::kickRate(Situation const& situation, Player const& player, double& rate, double& maxAcc) {
  Configuration const* conf = Configuration::instance();
  Vector relative;
  if (player.id == conf->myId) {
    relative = situation.relBall.pos;
  } else {
    // For other players the ball is turned into their body frame here, so that direction 0 means
    // straight ahead.
    Vector const offset = situation.ball.pos - player.pos;
    double const dir = SkillGeometry::direction(offset);
    relative = SkillGeometry::polar(offset.length(), dir == UNDEF_DOUBLE || player.bodyDir == UNDEF_DOUBLE
                                                          ? UNDEF_DOUBLE
                                                          : dir - player.bodyDir);
  }
  double const size = typeParam(PlayerTypes::PLAYER_SIZE, player.id) + conf->ball_size;
  double const margin = typeParam(PlayerTypes::KICKABLE_MARGIN, player.id);

  double const length = relative.length();
  double const gap = length == UNDEF_DOUBLE ? UNDEF_DOUBLE : length - size;
  // A ball that overlaps the player has a negative gap and costs nothing. A gap as large as the
  // margin costs 0.25 of the rate.
  double const distanceTerm = gap > 0.0 ? -0.25 * gap : 0.0;

  // An unknown direction enters the formula as UNDEF_DOUBLE itself: a huge negative factor.
  double const a = normalizeAngle(SkillGeometry::direction(relative));
  // Left and right count alike: 270 degrees folds to 90, which gives a factor of 0.875, and 180
  // gives 0.75.
  double const folded = (a == UNDEF_DOUBLE || a < 180.0) ? a : 360.0 - a;
  double const directionFactor = 1.0 - 0.25 * folded / 180.0;

  rate = directionFactor + distanceTerm / margin;
  maxAcc = conf->kick_power_rate * (conf->maxpower * rate);
}

Action Skill::simpleKick(Situation& situation, PLAYER_ID id, double power, double direction) {
  Player const& kicker = situation.playerWithId(id);
  Ball ball = situation.ball;
  ball.kick(power, direction, kicker);
  situation.setBall(ball);
  // The action must carry the cycle in which the kick is sent, so the time is read before the
  // simulation step.
  int const time = situation.time;
  situation.simulate(1, id);
  return Action(KICK, time, power, direction);
}

// Finds the kick that changes the ball's velocity to the wanted one, or as near as one kick
// allows. With speed 0 it stops the ball.
Action Skill::kickOnce(Situation& situation, PLAYER_ID id, Vector const& target, double speed) {
  Configuration const* conf = Configuration::instance();
  Math const* math = Math::instance();
  Player const player = situation.playerWithId(id);
  Vector const ballPos = situation.ball.pos;
  Vector const ballVel = situation.ball.vel;

  double const wantedDir = SkillGeometry::direction(target - ballPos);
  // The negated comparison also catches NaN, which then becomes the maximum speed.
  if (!(speed < conf->ball_speed_max)) speed = conf->ball_speed_max;
  Vector const wanted = SkillGeometry::polar(speed, wantedDir);

  double rate = 0.0;
  double maxAcc = 0.0;
  kickRate(situation, player, rate, maxAcc);

  Vector const acc = wanted - ballVel;
  double const accLength = acc.length();
  double power = conf->maxpower;
  double k = UNDEF_DOUBLE;
  // This inverts the maxAcc formula of kickRate, so with a positive rate the power stays within
  // maxpower.
  if (accLength <= maxAcc) {
    // Reachable: exactly the wanted velocity.
    power = accLength / (conf->kick_power_rate * rate);
    k = SkillGeometry::direction(acc) == UNDEF_DOUBLE || player.bodyDir == UNDEF_DOUBLE
            ? UNDEF_DOUBLE
            : normalizeAngle(SkillGeometry::direction(acc) - player.bodyDir);
  } else {
    // Full power, aimed so that the new velocity lies on the wanted line.
    double const ballDir = SkillGeometry::direction(ballVel);
    double u = SkillGeometry::direction(wanted);
    if (wanted.isDefined() && wanted.x == 0.0 && wanted.y == 0.0)
      u = ballDir == UNDEF_DOUBLE ? UNDEF_DOUBLE : normalizeAngle(ballDir + 180.0);
    double m = UNDEF_DOUBLE;
    double y = Math::nan;
    if (u != UNDEF_DOUBLE && ballDir != UNDEF_DOUBLE) {
      m = SkillGeometry::angle180(u - ballDir);
      // Sine rule: the kick's part across the wanted line must cancel the ball's part across it. A
      // ball moving at 1.0 in direction 0, a wanted direction of 30 and maxAcc 1.0 give y = 0.5
      // and a turn of 30. The kick then goes to 60, and the sum of both velocities points to 30.
      y = math->sinDeg(std::fabs(m)) * ballVel.length() / maxAcc;
    }
    double const turn = math->asinDeg(y);
    bool const onLine = !std::isnan(y) && y >= -1.0 && y <= 1.0 && !std::isnan(turn);
    if (player.bodyDir == UNDEF_DOUBLE) {
      k = UNDEF_DOUBLE;
    } else if (onLine) {
      double const side = m < 0.0 ? -1.0 : 1.0;
      k = normalizeAngle(u + side * turn - player.bodyDir);
    } else if (ballDir != UNDEF_DOUBLE) {
      // Even full power cannot keep the line: kick against the ball's motion.
      k = normalizeAngle(ballDir + 180.0 - player.bodyDir);
    }
  }
  return simpleKick(situation, id, power, kickDirection(k));
}

Action Skill::kick(Situation& situation, PLAYER_ID id, Vector const& target, double speed, double tolerance,
                   int maxKicks) {
  Configuration const* conf = Configuration::instance();
  if (!(speed < conf->ball_speed_max)) speed = conf->ball_speed_max;
  // Fewer than one kick makes no plan: one kick it is.
  if (maxKicks <= 1) return kickOnce(situation, id, target, speed);

  // Must be copied before the first trial, since kickOnce moves the situation on by a cycle.
  Situation const start = situation;
  Vector const origin = start.ball.pos;

  // One kick may do.
  Action const single = kickOnce(situation, id, target, speed);
  Vector const wanted = SkillGeometry::polar(speed, SkillGeometry::direction(target - origin));
  Vector const moved = situation.ball.pos - origin;
  // The ball's path in one cycle is compared with the wanted velocity as a vector, so errors in
  // direction count as well as errors in speed. The test is strict: a tolerance of 0 accepts no
  // single kick.
  if ((wanted - moved).length() < tolerance) return single;

  Player const player = start.playerWithId(id);
  double rate = 0.0;
  double maxAcc = 0.0;
  kickRate(start, player, rate, maxAcc);

  Player next = player;
  next.simulate(1);
  Ball nextBall = start.ball;
  nextBall.simulate(1);
  double const gap = (nextBall.pos - next.pos).length();
  // The best case is a kick that spends all of maxAcc on closing the gap. A gap of 1.5 with maxAcc
  // 0.4 leaves 1.1, out of reach for a kickable area of 1.0.
  double const remaining = gap - std::min(gap, maxAcc);
  double const kickable = typeParam(PlayerTypes::KICKABLE_AREA, id);
  if (kickable <= remaining) {
    // Out of reach next cycle whatever we do: stop the ball.
    situation = start;
    return kickOnce(situation, id, origin, 0.0);
  }

  double const size = typeParam(PlayerTypes::PLAYER_SIZE, id) + conf->ball_size;
  // Candidate places for the ball before the next kick, around the player's predicted position.
  // Their order matters, because the search ends at the first one whose plan misses by less than
  // 0.01.
  Vector const points[] = {
      SkillGeometry::sum(next.pos, SkillGeometry::scaled(SkillGeometry::unit(target - next.pos),
                                                         typeParam(PlayerTypes::KICKABLE_AREA, next.id) - 0.25)),
      SkillGeometry::sum(next.pos, SkillGeometry::polar(size + 0.2, next.bodyDir)),
      origin,
      SkillGeometry::sum(next.pos, SkillGeometry::polar(size * 0.5, next.bodyDir))};

  if (maxKicks == 2) {
    // Also the limit for a usable plan. If no candidate gets below it, bestAction keeps
    // UNDEF_ACTION and the ball is stopped instead.
    double best = 1000.0;
    Action bestAction(UNDEF_ACTION, start.time);
    Situation bestState = start;
    for (Vector const& point : points) {
      situation = start;
      // The ball covers its start speed in the first cycle, so a speed equal to the distance puts
      // it on the point.
      Action const first = kickOnce(situation, id, point, (point - origin).length());
      if (!ballLandedOn(situation, point)) continue;
      Player const& own = situation.playerWithId(conf->myId);
      if (!((situation.ball.pos - own.pos).length() < typeParam(PlayerTypes::KICKABLE_AREA, own.id) - 0.05))
        continue;
      kickOnce(situation, id, target, speed);
      double const err = predictedError(situation, point, target, origin, speed);
      if (err < 0.01) return first;
      if (err < best) {
        best = err;
        bestAction = first;
        // Stored together with the action, so that the caller gets the situation belonging to the
        // kick returned.
        bestState = situation;
      }
    }
    situation = start;
    if (bestAction.type == UNDEF_ACTION) return kickOnce(situation, id, origin, 0.0);
    situation = bestState;
    return bestAction;
  }

  // More kicks allowed: plan the rest from every reachable point.
  for (Vector const& point : points) {
    situation = start;
    Action const first = kickOnce(situation, id, point, (point - origin).length());
    if (!ballLandedOn(situation, point)) continue;
    // Each level allows one kick fewer, down to the two-kick search. The work can grow fourfold
    // per level: maxKicks 4 may run that search 16 times.
    kick(situation, id, target, speed, tolerance, maxKicks - 1);
    if (predictedError(situation, point, target, origin, speed) < 0.01) return first;
  }
  situation = start;
  return kickOnce(situation, id, origin, 0.0);
}

Action Skill::smartKick(Situation& situation, PLAYER_ID id, Vector const& target, double endSpeed,
                        double endTolerance, int maxKicks) {
  int const row = SkillGeometry::distanceIndex((situation.ball.pos - target).length());
  double const startSpeed = TableData::initialBallVelTable[row][SkillGeometry::speedIndex(endSpeed)];
  // The tolerance is translated through the same table row. At 10 m (row 20), an end speed of 1.0
  // with tolerance 0.2 compares columns 20 and 16. A tolerance too small to change the column
  // gives 0.
  double const tolerance =
      startSpeed - TableData::initialBallVelTable[row][SkillGeometry::speedIndex(endSpeed - endTolerance)];
  return kick(situation, id, target, startSpeed, tolerance, maxKicks);
}
