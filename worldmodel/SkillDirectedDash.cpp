/*
 * Weighs a sideways dash straight at a target against turning first and dashing forward, by
 * counting the cycles of both. The count comes from a simple one-dimensional run in dashesToCover,
 * with the turns added on one side and the weaker sideways acceleration used on the other. The
 * situation is simulated only when the sideways dash is chosen; an empty plan leaves it untouched.
 */
#include "worldmodel/Skill.h"

#include "player/Configuration.h"
#include "worldmodel/Player.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/SkillGeometry.h"

#include <algorithm>
#include <cmath>

int Skill::dashesToCover(double distance, double speedAlong, double accel, double speedMax, double decay) {
  if (distance <= 0.0) return 0;
  double speed = speedAlong;
  double covered = 0.0;
  for (int dashes = 1; dashes <= MAX_DASHES_COUNTED; ++dashes) {
    // Speed is capped before the step and decays after it. Distance 1.5 from rest with
    // acceleration 0.6, maximum 1.0 and decay 0.4 covers 0.6, 1.44 and 2.376, so three dashes.
    speed = std::min(speed + accel, speedMax);
    covered += speed;
    if (covered >= distance) return dashes;
    speed *= decay;
  }
  return MAX_DASHES_COUNTED + 1;
}

namespace {

// Turns needed to face the direction, each limited by the moment and the player's inertia.
int turnsNeeded(Player const& player, double angle) {
  double const perTurn = Skill::effectiveTurnAngle(player, Configuration::instance()->maxmoment);
  if (perTurn <= 0.0) return Skill::MAX_DASHES_COUNTED;
  // The small deduction keeps rounding from adding a turn when the angle is an exact multiple: 120
  // degrees at 60 per turn stay 2.
  return static_cast<int>(std::ceil(angle / perTurn - 1e-9));
}

}  // namespace

std::vector<Action> Skill::directedDashIfFaster(Situation& situation, PLAYER_ID id, Vector const& target,
                                                double targetMargin, double staminaLimit,
                                                double desiredMaxPower) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  Player const player = situation.playerWithId(id);
  if (player.bodyDir == UNDEF_DOUBLE || !player.vel.isDefined() || !target.isDefined()) return {};
  Vector const corrected = target - player.vel;
  Vector const way = corrected - player.pos;
  double const distance = way.length() - targetMargin;
  double const heading = SkillGeometry::direction(way);
  if (distance <= 0.0 || heading == UNDEF_DOUBLE) return {};
  // Only stamina above the limit may be spent: 1050 with limit 1000 allows 50, even if 80 is
  // desired.
  double const power = std::min({conf->maxpower, player.stamina - staminaLimit, desiredMaxPower});
  if (power <= 0.0) return {};

  double const direction = std::round(SkillGeometry::angleDiff(heading, player.bodyDir));
  double const decay = types->paramOfPlayer(PlayerTypes::PLAYER_DECAY, id);
  double const speedMax = types->paramOfPlayer(PlayerTypes::PLAYER_SPEED_MAX, id);
  // effectiveDashPower already contains the effort, so only the dash rate is multiplied in.
  double const accel = std::min(conf->player_accel_max,
                                effectiveDashPower(player, power) *
                                    types->paramOfPlayer(PlayerTypes::DASH_POWER_RATE, id));
  Vector const unit = way * (1.0 / way.length());
  // Projection of the velocity on the way; negative when the player is moving away from the
  // target.
  double const speedAlong = player.vel.x * unit.x + player.vel.y * unit.y;

  int const turns = turnsNeeded(player, std::fabs(direction));
  // Each turn is a cycle without a dash in which the speed decays: 0.5 at decay 0.4 is 0.08 after
  // two turns.
  double const speedAfterTurns = speedAlong * std::pow(decay, turns);
  int const byTurning = turns + dashesToCover(distance, speedAfterTurns, accel, speedMax, decay);
  int const directed =
      dashesToCover(distance, speedAlong, accel * Player::dashDirectionRate(direction), speedMax, decay);
  // A tie goes to the sideways dash: 4 cycles against 4 still dashes.
  if (directed > MAX_DASHES_COUNTED || directed > byTurning) return {};
  return {simpleDash(situation, id, dashPowerForSend(player, power), direction)};
}
