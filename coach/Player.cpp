/*
 * Predicts one player's state by applying commands to it and then letting cycles pass. Commands
 * such as dash and turn change the fields at once, but a dash shows in the position only when
 * simulate next adds the velocity, so a cycle's commands belong before its simulate call. Limits
 * come from globalConf and per-type values from globalPlayerTypes, looked up through type().
 * UNDEF_VALUE marks an unknown direction or distance, and the turning and pointing methods test
 * for it before they calculate.
 */
#include "coach/Player.h"

#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/Math.h"
#include "coach/PlayerTypes.h"

#include <algorithm>
#include <iostream>

Player::Player(PLAYER_ID id, Vector const& position, Vector const& velocity, double neckDirection,
               double bodyDirection, pointToStruct pointing, PLAYER_ID attentionTarget, int tackling,
               VIEW_WIDTH viewWidth, VIEW_QUALITY viewQuality, double stamina, double effort, double recovery,
               bool goalie)
    : id(id), position(position), velocity(velocity), neckDirection(neckDirection), bodyDirection(bodyDirection),
      pointing(pointing), attentionTarget(attentionTarget), tackling(tackling != 0), viewWidth(viewWidth),
      viewQuality(viewQuality), stamina(stamina), effort(effort), recovery(recovery), goalie(goalie) {}

int Player::type() const { return globalPlayerTypes.typeOfPlayer(id); }

// For moments given as 0..360: 270 becomes 90 and 90 becomes -90. The result is not limited here;
// turn clamps it.
double Player::toServerSense(double moment) { return moment > 180.0 ? 360.0 - moment : -moment; }

void Player::dash(double power) {
  int const t = type();
  power = Math::clamp(power, globalConf.minpower, globalConf.maxpower);
  // A backward dash costs double: power -50 uses 100 stamina, power 50 uses 50.
  double const use = power > 0.0 ? power : -2.0 * power;
  // The cost is capped at stamina plus the type's extra, and the outer max keeps stamina from
  // going below 0 when the extra is drawn on.
  stamina = std::max(0.0, stamina - std::min(use, stamina + globalPlayerTypes.extra_stamina[t]));
  double acceleration = power * effort * globalPlayerTypes.dash_power_rate[t];
  if (acceleration >= globalConf.player_accel_max) acceleration = globalConf.player_accel_max;
  velocity += Vector(acceleration, bodyDirection, POLAR, DEGREES);
  double const speed = velocity.length();
  double const speedMax = globalPlayerTypes.player_speed_max[t];
  if (velocity.isDefined() && speed > speedMax) velocity = Vector(speedMax, velocity.angle(DEGREES), POLAR, DEGREES);
}

void Player::simulate(int cycles) {
  // A zero or negative number of cycles leaves the player unchanged.
  int const count = std::min(cycles, 100);
  for (int i = 0; i < count; ++i) simulateOneCycle();
}

void Player::simulateOneCycle() {
  int const t = type();
  // The thresholds below all compare with the stamina before this cycle's gain.
  double const startStamina = stamina;
  // The move comes before the decay: with velocity 1 and decay 0.4 the player advances 1 and keeps
  // 0.4.
  position += velocity;
  velocity *= globalPlayerTypes.player_decay[t];
  if (startStamina <= globalConf.stamina_max * globalConf.recover_dec_thr) {
    if (recovery > globalConf.recover_min) recovery -= globalConf.recover_dec;
    recovery = std::max(recovery, globalConf.recover_min);
  }
  double const effortMin = globalPlayerTypes.effort_min[t];
  double const effortMax = globalPlayerTypes.effort_max[t];
  if (startStamina <= globalConf.stamina_max * globalConf.effort_dec_thr) {
    if (effort > effortMin) effort -= globalConf.effort_dec;
    effort = std::max(effort, effortMin);
  }
  if (startStamina >= globalConf.stamina_max * globalConf.effort_inc_thr && effort < effortMax) {
    effort = std::min(effort + globalConf.effort_inc, effortMax);
  }
  // Uses the recovery already lowered above, so a tired player gains less in this same cycle.
  stamina = std::min(stamina + globalPlayerTypes.stamina_inc_max[t] * recovery, globalConf.stamina_max);
  if (pointing.mode != 2) {
    pointing.timer += 1;
    if (pointing.timer >= globalConf.point_to_duration) pointing.mode = 2;
  }
  tackling = false;
}

void Player::halfTimeReset(int) {
  stamina = globalConf.stamina_max;
  effort = globalPlayerTypes.effort_max[type()];
  recovery = globalConf.recover_init;
  velocity = Vector(0.0, 0.0);
}

void Player::move(double x, double y, int) { position = Vector(x, y); }

void Player::attentionTo(PLAYER_ID target) { attentionTarget = target; }

void Player::turn(double moment) {
  double const inServerSense = Math::clamp(toServerSense(moment), globalConf.minmoment, globalConf.maxmoment);
  double const speed = velocity.isDefined() ? velocity.length() : 0.0;
  // Faster players turn less: at inertia 5 and speed 1 a moment of 60 turns by 10.
  double const turned = inServerSense / (1.0 + globalPlayerTypes.inertia_moment[type()] * speed);
  // Subtracted because the moment is now clockwise while directions grow counter-clockwise. An
  // unknown direction skips the subtraction, which could turn the marker into a seemingly valid
  // angle.
  bodyDirection = bodyDirection == UNDEF_VALUE ? Math::normalizeAngle(bodyDirection)
                                               : Math::normalizeAngle(bodyDirection - turned);
  neckDirection = neckDirection == UNDEF_VALUE ? Math::normalizeAngle(neckDirection)
                                               : Math::normalizeAngle(neckDirection - turned);
}

void Player::turnNeck(double moment) {
  if (neckDirection == UNDEF_VALUE || bodyDirection == UNDEF_VALUE) {
    neckDirection = Math::normalizeAngle(UNDEF_VALUE);
    return;
  }
  double const clamped = Math::clamp(moment, globalConf.minneckmoment, globalConf.maxneckmoment);
  // The limit applies to the neck relative to the body: at 80 plus a moment of 30, a limit of 90
  // keeps 90.
  double const relative = Math::normalizeAngle180(neckDirection - bodyDirection) + clamped;
  double const kept = Math::clamp(relative, globalConf.minneckang, globalConf.maxneckang);
  neckDirection = Math::normalizeAngle(bodyDirection + kept);
}

void Player::pointTo(double distance, double direction) {
  if (direction == UNDEF_VALUE) {
    pointing.mode = 2;
    pointing.timer = globalConf.point_to_duration;
    return;
  }
  if (distance == UNDEF_VALUE) {
    pointing.mode = 0;
    pointing.direction = direction;
    pointing.timer = 0;
    return;
  }
  // Only pointing at a position has to wait out the ban; stopping and pointing in a direction
  // returned above.
  if (pointing.timer < globalConf.point_to_ban) {
    std::cerr << "Player::pointTo --> Ignore pointTo command! timer = " << pointing.timer << std::endl;
    return;
  }
  pointing.mode = 1;
  // Fixed when the command is given, so the target does not move along with the player.
  pointing.position = position + Vector(distance, Math::normalizeAngle(neckDirection + direction), POLAR, DEGREES);
  pointing.timer = 0;
}
