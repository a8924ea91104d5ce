/*
 * Translates option names into enum values, applies single commands to a situation, and converts
 * between the power or moment of a command and its effect. The primitives change a copy of the
 * player, store it back and then simulate one cycle. The conversions only read the player:
 * effectiveDashPower applies the limits of stamina, acceleration and speed, and dashPowerForSend
 * turns its result back into a command value.
 */
#include "worldmodel/Skill.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <sstream>

namespace {

double typeParam(PlayerTypes::ParamRow row, PLAYER_ID id) {
  return PlayerTypes::instance()->paramOfPlayer(row, id);
}

// Moment factor 1 + inertia * speed; an undefined velocity counts with UNDEF_DOUBLE.
double inertiaFactor(Player const& player) {
  return 1.0 + typeParam(PlayerTypes::INERTIA_MOMENT, player.id) * player.vel.length();
}

}  // namespace

Skill::TURN_BEHAVIOR Skill::getTurnBehaviorFromString(std::string const& name) {
  if (name == "SMART") return SMART;
  if (name == "CLOCKWISE") return CLOCKWISE;
  if (name == "COUNTER_CLOCKWISE") return COUNTER_CLOCKWISE;
  return UNDEF_TURN_BEHAVIOR;
}

Skill::GOTO_BEHAVIOR Skill::getGoToBehaviorFromString(std::string const& name) {
  if (name == "NORMAL") return NORMAL;
  if (name == "FORWARD") return FORWARD;
  if (name == "BACKWARD") return BACKWARD;
  return UNDEF_GOTO_BEHAVIOR;
}

Skill::DRIBBLE_TYPE_ENUM Skill::getDribbleTypeFromString(std::string const& name) {
  // The index is cast to the enum, so the order must follow the values of DRIBBLE_TYPE_ENUM:
  // "SLOW" at index 2 becomes SLOW = 2.
  static char const* const names[] = {"STOP",   "SAFE",    "SLOW",        "FAST",          "RL_SLOW",
                                      "RL_FAST", "RL_STD_SLOW", "RL_STD_FAST", "RL_HETERO_FAST"};
  for (int value = STOP; value <= RL_HETERO_FAST; ++value) {
    if (name == names[value]) return static_cast<DRIBBLE_TYPE_ENUM>(value);
  }
  // This enum has no undefined value, so an unknown name ends as FAST.
  return FAST;
}

Action Skill::simpleEmptyAction(Situation& situation, PLAYER_ID id) {
  // Read before simulate advances the situation, so the action carries the cycle in which the
  // command is given.
  int const time = situation.time;
  situation.simulate(1, id);
  return Action(UNDEF_ACTION, time);
}

Action Skill::simpleDash(Situation& situation, PLAYER_ID id, double power, double direction) {
  Player player = situation.playerWithId(id);
  player.dash(power, direction);
  // The dash changed only the local copy; it must be stored before simulate, or the cycle would
  // run without it.
  situation.setPlayer(player);
  int const time = situation.time;
  situation.simulate(1, id);
  return Action(DASH, time, power, direction);
}

Action Skill::simpleTurn(Situation& situation, PLAYER_ID id, double moment) {
  Player player = situation.playerWithId(id);
  player.turn(moment);
  situation.setPlayer(player);
  int const time = situation.time;
  situation.simulate(1, id);
  return Action(TURN, time, moment);
}

// Inverse of turnAngleForSend within the moment limits: moment 90 with inertia 5 and speed 0.4 has
// factor 3 and turns the body by 30 degrees.
double Skill::effectiveTurnAngle(Player const& player, double moment) {
  return moment / inertiaFactor(player);
}

// A faster player needs a larger moment: at factor 3, 30 degrees take 90. If the limits cut the
// moment, one turn does not cover the angle and the rest is left to further turns.
double Skill::turnAngleForSend(Player const& player, double angle) {
  Configuration const* conf = Configuration::instance();
  double moment = angle * inertiaFactor(player);
  if (moment <= conf->minmoment) moment = conf->minmoment;
  if (conf->maxmoment <= moment) moment = conf->maxmoment;
  return moment;
}

// The result is already multiplied by effort, so it is not the value to send. Power is cut first
// to the command range, then to the stamina, and last to what the maximum speed allows.
double Skill::effectiveDashPower(Player const& player, double wanted) {
  Configuration const* conf = Configuration::instance();
  double power = wanted;
  if (power < conf->minpower) power = conf->minpower;
  if (power > conf->maxpower) power = conf->maxpower;

  // A backward dash costs twice its power.
  double const stamina = player.stamina;
  if (power < 0.0) {
    // With stamina 60, a power of -50 would cost 100, so it shrinks to -30.
    if (stamina <= -2.0 * power) power = -stamina / 2.0;
  } else if (stamina <= power) {
    power = stamina;
  }

  double const effort = player.effort;
  double const rate = typeParam(PlayerTypes::DASH_POWER_RATE, player.id);
  double const speedMax = typeParam(PlayerTypes::PLAYER_SPEED_MAX, player.id);
  double const effective = power * effort;

  double acc = rate * effective;
  if (acc > conf->player_accel_max) acc = conf->player_accel_max;

  // An unknown velocity is taken as rest.
  Vector const velocity = player.vel.isDefined() ? player.vel : Vector(0.0, 0.0);
  Vector const push = SkillGeometry::polar(acc, player.bodyDir);
  Vector const newVelocity = SkillGeometry::sum(velocity, push);
  if (newVelocity.length() <= speedMax) return effective;

  // Reduce the power so that the speed just reaches the maximum.
  double const speed = velocity.length();
  // A backward dash pushes against the body direction, so alpha is measured between the motion and
  // the actual push.
  double dashDir = player.bodyDir;
  if (power < 0.0 && dashDir != UNDEF_DOUBLE) dashDir += 180.0;
  double const alpha = SkillGeometry::absOrUndef(SkillGeometry::angleDiff(SkillGeometry::direction(velocity), dashDir));
  // Without a known angle the push counts as lying along the motion, which leaves neededAcc =
  // speedMax - speed.
  double const c = alpha == UNDEF_DOUBLE ? 1.0 : Math::instance()->cosDeg(alpha);
  // Solves |velocity + a * push direction| = speedMax for a. With maximum 1.0, speed 0.6 and a
  // push at right angles (c = 0) the radicand is 0.64 and a is 0.8; straight ahead (c = 1) a is
  // 0.4.
  double const radicand = speedMax * speedMax + (c * c - 1.0) * speed * speed;
  if (radicand < 0.0) return 0.0;   // no power brings the speed down to the maximum
  double const neededAcc = std::sqrt(radicand) - c * speed;
  double limited = neededAcc / (rate * effort);
  // neededAcc is measured along the push, so a backward dash gets its sign back here.
  if (power < 0.0) limited = -limited;
  // Reaching the maximum needs the whole power: only rounding put it above.
  if (limited * power > 0.0 && std::fabs(limited) >= std::fabs(power)) return effective;

  // Only writes a log entry; the limited power is returned all the same.
  if (std::fabs(limited) > std::fabs(wanted)) {
    std::ostringstream text;
    text << "DASH-POWER TO HIGH (original: " << wanted << " MAX_VEL: " << speedMax << " VEL: " << speed
         << " DPR: " << rate << " EFFORT: " << effort << " ALPHA: " << alpha << " neededAcc: " << neededAcc
         << " effective: " << limited << ")";
    logError("effectiveDashPower", text.str());
  }
  return effort * limited;
}

double Skill::dashPowerForSend(Player const& player, double wanted) {
  Configuration const* conf = Configuration::instance();
  // Takes the effort out again, as the player's effort is applied to the sent power: an effective
  // 48 at effort 0.8 becomes 60.
  double power = effectiveDashPower(player, wanted) / player.effort;
  if (power <= conf->minpower) power = conf->minpower;
  if (conf->maxpower <= power) power = conf->maxpower;
  return power;
}
