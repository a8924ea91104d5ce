/*
 * Keeps a model of one player up to date between and from sensor messages. The command methods
 * change the state at once, as when dash adds to vel, and simulate then moves the position by that
 * velocity and applies decay, stamina recovery and the timers cycle by cycle. updateWithBodyInfo
 * overwrites the prediction with sensed values and relies on faceDir being current. Limits and
 * rates come from Configuration and from the player type found through id. Angles are in degrees
 * and counter-clockwise, so values in the server's sense enter with their sign turned.
 */
#include "worldmodel/Player.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/SensorRecords.h"
#include "worldmodel/PlayerTypes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The server's back_dash_rate: a dash to the rear accelerates at this share of
// the forward rate. Protocol 12's server_param does not carry it.
double const BACK_DASH_RATE = 0.7;
// The server's side_dash_rate: a dash square to the body. Between ahead, side
// and rear the rate runs linearly (measured with the real server).
double const SIDE_DASH_RATE = 0.4;

Vector polar(double length, double direction) {
  return Vector(length, direction, Vector::POLAR, Vector::DEGREES);
}

// An angle folded into (-180, 180].
double foldAngle(double angle) {
  double a = normalizeAngle(angle);
  if (a == UNDEF_DOUBLE) return a;
  return a > 180.0 ? a - 360.0 : a;
}

// Server rule for reported angles: beyond half a degree they are moved half a degree
// further from zero.
double awayFromZero(double value) {
  // 10 becomes 10.5 and -10 becomes -10.5, while 0.5 itself stays.
  if (value > 0.5) return value + 0.5;
  if (value < -0.5) return value - 0.5;
  return value;
}

}  // namespace

// Everything starts as unknown, with the arm in mode 2, the state for not pointing. The
// confidences keep their defaults and so count as never updated.
Player::Player()
    : id(UNDEF_PLAYER),
      pos(),
      vel(),
      faceDir(UNDEF_DOUBLE),
      bodyDir(UNDEF_DOUBLE),
      arm(2, 0.0, Vector(), 0),
      attentionId(UNDEF_PLAYER),
      tackleTimer(UNDEF_INT),
      viewWidth(VIEW_NORMAL),
      viewQuality(VIEW_HIGH),
      stamina(UNDEF_DOUBLE),
      effort(UNDEF_DOUBLE),
      recovery(UNDEF_DOUBLE),
      goalie(false),
      posSeen(false),
      velSeen(false) {}

Player::Player(PLAYER_ID playerId, Vector const& position, Vector const& velocity, double face,
               double body, pointToStruct armState, PLAYER_ID attention, int tackle,
               VIEW_WIDTH width, VIEW_QUALITY quality, double staminaValue, double effortValue,
               double recoveryValue, bool isGoalie, confidence const& numberC,
               confidence const& teamC, confidence const& posC, confidence const& velC,
               confidence const& faceDirC, confidence const& bodyDirC,
               confidence const& pointToC, confidence const& staminaC, bool positionSeen,
               bool velocitySeen)
    : id(playerId),
      pos(position),
      vel(velocity),
      faceDir(face),
      bodyDir(body),
      arm(armState),
      attentionId(attention),
      tackleTimer(tackle),
      viewWidth(width),
      viewQuality(quality),
      stamina(staminaValue),
      effort(effortValue),
      recovery(recoveryValue),
      goalie(isGoalie),
      numberConf(numberC),
      teamConf(teamC),
      posConf(posC),
      velConf(velC),
      faceDirConf(faceDirC),
      bodyDirConf(bodyDirC),
      pointToConf(pointToC),
      staminaConf(staminaC),
      posSeen(positionSeen),
      velSeen(velocitySeen) {}

void Player::simulate(int n) {
  // With n at 0 or below nothing moves, but the seen flags are still cleared.
  n = std::max(0, std::min(n, 100));
  for (int i = 0; i < n; ++i) simulateCycle();
  posSeen = false;
  velSeen = false;
}

void Player::simulateCycle() {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  int type = types->typeOfPlayer(id);

  // Motion; an unknown velocity leaves the position unknown.
  if (vel.isDefined()) {
    // The position moves by the full velocity before the decay: with speed 0.5 and decay 0.4 the
    // player advances 0.5 and keeps 0.2. updateWithBodyInfo inverts this order, so the two must
    // agree.
    if (pos.isDefined()) pos = Vector(pos.x + vel.x, pos.y + vel.y);
    double decay = types->params[PlayerTypes::PLAYER_DECAY][type];
    vel = Vector(vel.x * decay, vel.y * decay);
  } else {
    pos = Vector();
  }

  updateStaminaModel();

  for (confidence* c : {&posConf, &velConf, &bodyDirConf, &faceDirConf, &pointToConf, &staminaConf})
    c->reliability *= 0.9;
  // The player may have run in any direction meanwhile, so the expected error grows by its type's
  // top speed per cycle. An unknown deviation stays unknown.
  if (posConf.deviation != UNDEF_DOUBLE) posConf.deviation += types->maxVel[type];

  if (arm.mode != 2) {
    // The timer counts the cycles since the arm was raised; at point_to_duration the arm goes
    // down.
    arm.timer += 1;
    if (arm.timer >= conf->point_to_duration) arm.mode = 2;
  }

  if (tackleTimer != UNDEF_INT) tackleTimer = std::max(tackleTimer - 1, 0);
}

// Recovery, effort down and up, stamina.
void Player::updateStaminaModel() {
  // Recovery and effort are judged by the stamina before this cycle's gain, so the gain has to
  // come last. Recovery can only fall here, and halfTimeReset restores it.
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  int type = types->typeOfPlayer(id);
  double staminaMax = conf->stamina_max;

  if (stamina <= conf->recover_dec_thr * staminaMax) {
    if (recovery > conf->recover_min) recovery -= conf->recover_dec;
    // Catches a step past the limit: with a minimum of 0.6 and a step of 0.002, 0.601 drops to
    // 0.599 and is put back to 0.6.
    if (recovery < conf->recover_min) recovery = conf->recover_min;
  }
  double effortMin = types->params[PlayerTypes::EFFORT_MIN][type];
  double effortMax = types->params[PlayerTypes::EFFORT_MAX][type];
  if (stamina <= conf->effort_dec_thr * staminaMax) {
    if (effort > effortMin) effort -= conf->effort_dec;
    if (effort < effortMin) effort = effortMin;
  }
  if (stamina >= conf->effort_inc_thr * staminaMax) {
    if (effort < effortMax) effort += conf->effort_inc;
    if (effort > effortMax) effort = effortMax;
  }
  stamina = std::min(stamina + recovery * types->params[PlayerTypes::STAMINA_INC_MAX][type], staminaMax);
}

double Player::dashDirectionRate(double direction) {
  // Left and right are alike, so the absolute angle is enough. The rate is 1.0 at 0 degrees, 0.7
  // at 45, 0.4 at 90, 0.55 at 135 and 0.7 at 180.
  double const a = std::fabs(foldAngle(direction));
  if (a == UNDEF_DOUBLE) return 1.0;
  if (a <= 90.0) return SIDE_DASH_RATE + (1.0 - SIDE_DASH_RATE) * (1.0 - a / 90.0);
  return BACK_DASH_RATE - (BACK_DASH_RATE - SIDE_DASH_RATE) * (1.0 - (a - 90.0) / 90.0);
}

void Player::dash(double power, double direction) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  int type = types->typeOfPlayer(id);

  power = std::max(conf->minpower, std::min(power, conf->maxpower));

  // A backward dash goes out as a dash to the rear (Action::commandString): it
  // costs its power and accelerates at the server's back-dash rate. A dash in
  // another direction costs its power and accelerates at that direction's rate.
  bool const backward = power < 0.0;
  if (backward) direction = 0.0;
  double cost = backward ? -power : power;
  // The player can spend its stamina plus the type's extra stamina and no more; what was drawn
  // from the extra part is cut off at 0 below.
  stamina -= std::min(cost, stamina + types->params[PlayerTypes::EXTRA_STAMINA][type]);
  if (stamina < 0.0) stamina = 0.0;

  double const rate = backward ? BACK_DASH_RATE : dashDirectionRate(direction);
  // A negative power makes accel negative, so the push points to the rear although direction is 0.
  double accel = std::min(conf->player_accel_max,
                          effort * types->params[PlayerTypes::DASH_POWER_RATE][type] * power * rate);
  Vector push = polar(accel, bodyDir == UNDEF_DOUBLE ? UNDEF_DOUBLE : bodyDir + direction);
  if (vel.isDefined() && push.isDefined()) {
    vel = Vector(vel.x + push.x, vel.y + push.y);
    double speed = vel.length();
    double speedMax = types->params[PlayerTypes::PLAYER_SPEED_MAX][type];
    // Both components shrink by the same factor, which keeps the direction of motion. A speed of
    // 1.5 with a limit of 1.2 is scaled by 0.8.
    if (speed > speedMax && speed > 0.0) {
      double scale = speedMax / speed;
      vel = Vector(vel.x * scale, vel.y * scale);
    }
  } else {
    vel = Vector();
  }
  velSeen = false;
}

void Player::turn(double moment) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  int type = types->typeOfPlayer(id);

  // The moment is counter-clockwise, so the server's limits change sign and swap places.
  moment = std::max(-conf->maxmoment, std::min(moment, -conf->minmoment));
  double speed = vel.length();
  // The faster the player runs, the less it turns: moment 90 with inertia 5 and speed 0.4 gives 90
  // / 3 = 30 degrees. The face gets the same turn because the neck angle to the body stays.
  double actual = moment / (1.0 + types->params[PlayerTypes::INERTIA_MOMENT][type] * speed);
  bodyDir = normalizeAngle(bodyDir + actual);
  faceDir = normalizeAngle(faceDir + actual);
}

void Player::turnNeck(double angle) {
  Configuration const* conf = Configuration::instance();
  angle = std::max(-conf->maxneckmoment, std::min(angle, -conf->minneckmoment));
  // Folding is needed before the limits apply: a face at 350 and a body at 10 mean a neck of -20
  // and not 340. The command and the resulting neck angle are limited separately.
  double neck = foldAngle(faceDir - bodyDir) + angle;
  neck = std::max(-conf->maxneckang, std::min(neck, -conf->minneckang));
  faceDir = normalizeAngle(bodyDir + neck);
}

void Player::pointTo(double distance, double direction) {
  Configuration const* conf = Configuration::instance();
  direction = normalizeAngle(direction);
  // An undefined direction lowers the arm. The timer is set to its end value, as if the pointing
  // had run out.
  if (direction == UNDEF_DOUBLE) {
    arm.mode = 2;
    arm.timer = conf->point_to_duration;
    return;
  }
  // Without a distance there is no point to aim at, so only the direction is kept, as given and
  // not turned by faceDir.
  if (distance == UNDEF_DOUBLE) {
    arm.mode = 0;
    arm.direction = direction;
    arm.timer = 0;
    return;
  }
  // A raised arm cannot be redirected until point_to_ban cycles have passed; the old target and
  // timer stay.
  if (arm.timer < conf->point_to_ban && arm.mode != 2) {
    std::ostringstream text;
    text << "Player::pointTo --> Ignore pointTo command! timer = " << arm.timer;
    logError("pointTo", text.str());
    return;
  }
  arm.mode = 1;
  // The target is stored as a fixed point on the pitch, so later turns and moves do not shift it.
  Vector offset = polar(distance, normalizeAngle(faceDir + direction));
  arm.target = pos.isDefined() && offset.isDefined() ? Vector(pos.x + offset.x, pos.y + offset.y)
                                                   : Vector();
  arm.timer = 0;
}

void Player::move(double x, double y, int time) {
  pos = Vector(x, y);
  // A move puts the player exactly there, hence no error and full reliability. posSeen is cleared
  // because the position comes from a command and not from sight.
  posConf = confidence(time, 0.0, 1.0);
  posSeen = false;
}

void Player::halfTimeReset(int time) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();
  stamina = conf->stamina_max;
  effort = types->params[PlayerTypes::EFFORT_MAX][types->typeOfPlayer(id)];
  recovery = conf->recover_max;
  staminaConf = confidence(time, 0.0, 1.0);
  vel = Vector(0.0, 0.0);
  velConf = confidence(time, 0.0, 1.0);
}

// faceDir and faceDirConf must be set for this cycle before the call, because body direction,
// velocity, position and arm target are all derived from the face. lastPos is the position one
// cycle earlier. Recovery is not taken from `info` and keeps its modelled value.
void Player::updateWithBodyInfo(bodyInfoStruct const& info, int time, Vector const& lastPos) {
  Configuration const* conf = Configuration::instance();
  PlayerTypes const* types = PlayerTypes::instance();

  viewWidth = info.viewWidth;
  viewQuality = info.viewQuality;
  stamina = info.stamina;
  effort = info.effort;

  // At this level updateStaminaModel starts to lower recovery, which is worth a log line.
  if (stamina <= conf->recover_dec_thr * conf->stamina_max) {
    std::ostringstream text;
    text << "Player::updateWithBodyInfo --> Player withId = " << id << "  stamina = " << stamina;
    logError("updateWithBodyInfo", text.str());
  }

  numberConf = confidence(time, 0.0, 1.0);
  teamConf = confidence(time, 0.0, 1.0);
  staminaConf = confidence(time, 0.0, 1.0);

  double neck = awayFromZero(-info.headAngle);
  // With the face at 30 and a head angle of -20 the neck is 20.5 and the body direction 9.5.
  bodyDir = normalizeAngle(faceDir - neck);
  bodyDirConf = confidence(time, 1.0, faceDirConf.reliability);

  double speedDir = awayFromZero(info.speedDirection);
  vel = polar(info.speedAmount, normalizeAngle(faceDir - speedDir));
  velConf = confidence(time, 0.1, faceDirConf.reliability);
  velSeen = false;

  // The sensed velocity has already decayed, so the last step was vel / decay: 0.2 with decay 0.4
  // means the player moved 0.5.
  double decay = types->paramOfPlayer(PlayerTypes::PLAYER_DECAY, id);
  if (lastPos.isDefined() && vel.isDefined())
    pos = Vector(lastPos.x + vel.x / decay, lastPos.y + vel.y / decay);
  else
    pos = Vector();
  posSeen = false;

  if (info.armTargetDistance <= 0.0001 && info.armTargetDirection <= 0.0001) {
    arm.mode = 2;
    arm.timer = conf->point_to_duration;
  } else {
    arm.mode = 1;
    Vector offset = polar(info.armTargetDistance, normalizeAngle(faceDir - info.armTargetDirection));
    arm.target = pos.isDefined() && offset.isDefined() ? Vector(pos.x + offset.x, pos.y + offset.y)
                                                     : Vector();
    // The message counts the remaining cycles while the timer counts the elapsed ones: a duration
    // of 20 with 5 left gives 15.
    arm.timer = conf->point_to_duration - info.armExpires;
  }

  // Side 2 or a number outside 1 to 11 means no attention. Opponents take the ids 0 to 10 and the
  // own team 12 to 22, so number 7 becomes 6 or 18.
  if (info.focusSide == 2 || info.focusUnum == UNDEF_INT || info.focusUnum < 1 || info.focusUnum > 11)
    attentionId = UNDEF_PLAYER;
  else if (info.focusSide == conf->playingSide)
    attentionId = static_cast<PLAYER_ID>(info.focusUnum + 11);
  else
    attentionId = static_cast<PLAYER_ID>(info.focusUnum - 1);

  tackleTimer = info.tackleExpires;
}

double Player::distTo(Vector const& point) const { return pos.distanceTo(point); }
