#include "worldmodel/Skill.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "player/TableData.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Field.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>

namespace {

bool outsideField(Vector const& point) {
  if (!point.isDefined()) return true;
  return std::fabs(point.x) > Field::theFieldLength / 2.0 || std::fabs(point.y) > Field::theFieldWidth / 2.0;
}

// Half the cosine between the player's motion and the way to the target; a
// player standing still (or whose motion is unknown) gets none.
double motionBonus(Vector const& way, Vector const& velocity) {
  Vector const u = SkillGeometry::unit(way);
  Vector const w = SkillGeometry::unit(velocity);
  if (!u.isDefined() || !w.isDefined()) return 0.0;
  return 0.5 * (u.x * w.x + u.y * w.y);
}

// The player's type decides less than its stamina: tired players dribble slower.
Skill::DRIBBLE_TYPE_ENUM typeForStamina(Skill::DRIBBLE_TYPE_ENUM type, double stamina) {
  if (stamina < 700.0 && type == Skill::FAST) type = Skill::SLOW;
  if (stamina < 300.0) type = Skill::SAFE;
  return type;
}

}  // namespace

Action Skill::dribble(Situation& situation, PLAYER_ID id, Vector const& target, double, DRIBBLE_TYPE_ENUM type,
                      double staminaLimit) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  Action result(UNDEF_ACTION, situation.time);

  Player const player = situation.playerWithId(id);
  double const kickable = types->paramOfPlayer(PlayerTypes::KICKABLE_AREA, id);
  double const rate = types->paramOfPlayer(PlayerTypes::DASH_POWER_RATE, id);
  double const ballDist = (situation.ball.pos - player.pos).length();

  double const stamina = player.stamina - staminaLimit;
  double const maxDash = stamina > conf->maxpower ? conf->maxpower : stamina;
  type = typeForStamina(type, stamina);

  if (!(ballDist < kickable - 0.05)) {
    // Out of reach: one dash if it brings the ball within reach.
    Ball next = situation.ball;
    next.simulate(1);
    double const nextDist = (next.pos - player.pos).length();
    double const speed = player.vel.length();
    double const side = SkillGeometry::angleDiff(SkillGeometry::direction(next.pos - player.pos), player.bodyDir);
    bool const ahead = side != UNDEF_DOUBLE && side > -30.0 && side < 30.0;
    if (ahead && nextDist - (kickable - 0.1) - speed < maxDash * rate * player.effort) {
      double power = (nextDist - (kickable - 0.5) - speed) / rate / player.effort;
      if (power < -maxDash) power = -maxDash;
      if (power > maxDash) power = maxDash;
      return simpleDash(situation, id, power);
    }

    // Otherwise run to where the ball can be met.
    if (!situation.cacheValid) situation.estimateStepsToBall();
    int const cycles = SkillGeometry::cycleIndex(situation.steps[Situation::MYSELF]);
    double const reach =
        TableData::ballDistTable[cycles][SkillGeometry::speedIndex(situation.ball.vel.length())];
    Vector const meet = SkillGeometry::sum(situation.ball.pos,
                                           SkillGeometry::polar(reach, SkillGeometry::direction(situation.ball.vel)));
    std::vector<Action> const plan = goToTarget(situation, id, meet, 0.1, staminaLimit, FORWARD, UNDEF_TURN_BEHAVIOR,
                                                100.0, 2, UNDEF_DOUBLE, UNDEF_DOUBLE, false);
    if (plan.empty()) {
      logError("dribble", "beim dribblen weiss ich nicht so richtig was ich tun soll\n");
      return result;
    }
    return plan.front();
  }

  // Within reach: kick the ball ahead towards the target. Without a target
  // (an option whose path the analyzer no longer finds) keep the ball: the
  // kick toward an undefined point went off at full power in any direction.
  if (!target.isDefined()) return holdBall(situation, id);
  Vector const way = target - situation.ball.pos;
  double const wayDir = SkillGeometry::direction(way);
  double const bonus = motionBonus(way, player.vel);
  double const base = type == SAFE ? 1.0 : (type == SLOW ? 3.5 : 7.0);
  auto pointAhead = [&](double distance) {
    return SkillGeometry::sum(situation.ball.pos, SkillGeometry::polar(distance + bonus, wayDir));
  };
  Vector kickTo = pointAhead(base);
  bool shortest = type == SAFE;

  if (type == SLOW || type == FAST) {
    // The opponent first at the ball as it rolls towards the target.
    Situation rolling = situation;
    Ball rollingBall = rolling.ball;
    rollingBall.vel = SkillGeometry::polar(0.4, wayDir);
    rolling.setBall(rollingBall);
    Player const opponent = rolling.nearestPlayer(OPPONENT_TEAM);
    double const toOpponent =
        SkillGeometry::angleDiff(SkillGeometry::direction(target - player.pos),
                                 SkillGeometry::direction(opponent.pos - player.pos));
    bool const inFront = toOpponent != UNDEF_DOUBLE && std::fabs(toOpponent) <= 90.0;
    double opponentDist = (kickTo - opponent.pos).length();

    bool checkSlow = type == SLOW;
    if (type == FAST && ((opponentDist < 11.0 && inFront) || outsideField(kickTo))) {
      kickTo = pointAhead(3.5);
      opponentDist = (kickTo - opponent.pos).length();
      checkSlow = true;
    }
    if (checkSlow && ((opponentDist < 6.5 && inFront) || outsideField(kickTo))) {
      kickTo = pointAhead(1.0);
      shortest = true;
    }
  }
  return smartKick(situation, id, kickTo, shortest ? 0.26 : 0.3, 0.05, 1);
}
