/*
 * Keeps one column of parameters per heterogeneous player type and turns it into look-up tables
 * for how far a player gets and how long it takes. A column is filled from the configuration's
 * defaults or from a player_type message; the derived values are then rebuilt by dashing a
 * simulated test player cycle by cycle, so that later queries are array reads. The stamina levels
 * have to be set before the tables, because each simulated run starts from one of them. init()
 * overwrites the columns of all types, so player_type messages take effect only when parsed after
 * it. While tables are generated, slot 0 of the shared slot list is borrowed for the type being
 * simulated.
 */
#include "worldmodel/PlayerTypes.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "server/PatternParser.h"
#include "worldmodel/Player.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

// The conversions are matched by position with the pointer list in parsePlayerTypeMessage: the id,
// then the eleven rows in ParamRow order, twelve in all. A change here needs the same change there
// and in the expected count.
char const* const thePlayerTypePattern =
    "(player_type (id %d) (player_speed_max %lf) (stamina_inc_max %lf) (player_decay %lf) "
    "(inertia_moment %lf) (dash_power_rate %lf) (player_size %lf) (kickable_margin %lf) "
    "(kick_rand %lf) (extra_stamina %lf) (effort_max %lf) (effort_min %lf))";

// 24 conversions, filled by position. Each max delta stands before its min here, the reverse of
// the member order in the class, so the pointer list must follow this text and not the
// declarations.
char const* const thePlayerParamPattern =
    "(player_param (allow_mult_default_type %d)(dash_power_rate_delta_max %lf)"
    "(dash_power_rate_delta_min %lf)(effort_max_delta_factor %lf)(effort_min_delta_factor %lf)"
    "(extra_stamina_delta_max %lf)(extra_stamina_delta_min %lf)(inertia_moment_delta_factor %lf)"
    "(kick_rand_delta_factor %lf)(kickable_margin_delta_max %lf)(kickable_margin_delta_min %lf)"
    "(new_dash_power_rate_delta_max %lf)(new_dash_power_rate_delta_min %lf)"
    "(new_stamina_inc_max_delta_factor %lf)(player_decay_delta_max %lf)(player_decay_delta_min %lf)"
    "(player_size_delta_factor %lf)(player_speed_max_delta_max %lf)(player_speed_max_delta_min %lf)"
    "(player_types %d)(pt_max %d)(random_seed %d)(stamina_inc_max_delta_factor %lf)(subs_max %d))";

// The type id of a player_type message: the number after "(id " up to the next ")".
bool readTypeId(std::string const& message, int& id) {
  // The search text includes the blank, so the four skipped characters lead straight to the
  // number: "(id 3)" yields "3". Without a closing bracket the rest of the message is handed to
  // readInt.
  std::size_t start = message.find("(id ");
  if (start == std::string::npos) return false;
  start += 4;
  std::size_t end = message.find(')', start);
  std::string idText = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return PatternParser::readInt(idText, id);
}

}  // namespace

PlayerTypes* PlayerTypes::instance() {
  // Built on the first call, which also reads the Configuration for the stamina levels.
  static PlayerTypes thePlayerTypes;
  return &thePlayerTypes;
}

// Only the stamina levels hold real values after construction. Parameters and tables are zero
// until init() or a type message fills them, and every slot starts as type 0.
PlayerTypes::PlayerTypes()
    : staminaLevel{0.0, 0.0, 0.0},
      lowStaminaThreshold(0.0),
      highStaminaThreshold(0.0),
      player_types(0),
      subs_max(0),
      pt_max(0),
      allow_mult_default_type(false),
      player_speed_max_delta_min(0.0),
      player_speed_max_delta_max(0.0),
      stamina_inc_max_delta_factor(0.0),
      player_decay_delta_min(0.0),
      player_decay_delta_max(0.0),
      inertia_moment_delta_factor(0.0),
      dash_power_rate_delta_min(0.0),
      dash_power_rate_delta_max(0.0),
      player_size_delta_factor(0.0),
      kickable_margin_delta_min(0.0),
      kickable_margin_delta_max(0.0),
      kick_rand_delta_factor(0.0),
      extra_stamina_delta_min(0.0),
      extra_stamina_delta_max(0.0),
      effort_max_delta_factor(0.0),
      effort_min_delta_factor(0.0),
      random_seed(0),
      new_dash_power_rate_delta_min(0.0),
      new_dash_power_rate_delta_max(0.0),
      new_stamina_inc_max_delta_factor(0.0),
      typeOfSlot{},
      params{},
      playerDistTable{},
      maxReachWithin{},
      stepsForDistTable{},
      maxVel{},
      decaySum{},
      allowMultDefaultTypeValue(0) {
  calculateStaminaLevels();
  std::cout << ">> creating PlayerTypes Singleton" << std::endl;
}

PlayerTypes::~PlayerTypes() { std::cout << "<< destroying PlayerTypes Singleton" << std::endl; }

// The low level lies one unit above the stamina at which recovery starts to drop, the middle level
// a third of the way from low to full. With stamina_max 8000 and recover_dec_thr 0.25 the levels
// are 8000, 2001 and about 4000.7, and the two thresholds, halfway between neighbouring levels,
// about 3000.8 and 6000.3.
void PlayerTypes::calculateStaminaLevels() {
  Configuration const* conf = Configuration::instance();
  staminaLevel[0] = conf->stamina_max;
  staminaLevel[1] = conf->recover_dec_thr * conf->stamina_max + 1.0;
  staminaLevel[2] = staminaLevel[1] + (staminaLevel[0] - staminaLevel[1]) / 3.0;
  lowStaminaThreshold = (staminaLevel[1] + staminaLevel[2]) / 2.0;
  highStaminaThreshold = (staminaLevel[0] + staminaLevel[2]) / 2.0;
}

void PlayerTypes::init() {
  // Comes first because the tables derived below start from these levels, and the configuration
  // may have changed since construction.
  calculateStaminaLevels();
  Configuration const* conf = Configuration::instance();
  // The values stand in ParamRow order, as the loop below uses the position as row number.
  // KICKABLE_AREA is the array size because that last row is derived and has no default.
  double const defaults[KICKABLE_AREA] = {
      conf->player_speed_max, conf->stamina_inc_max, conf->player_decay, conf->inertia_moment,
      conf->dash_power_rate,  conf->player_size,     conf->kickable_margin, conf->kick_rand,
      conf->extra_stamina,    conf->effort_max,      conf->effort_min};
  for (int type = 0; type < TYPE_COUNT; ++type) {
    for (int row = 0; row < KICKABLE_AREA; ++row) params[row][type] = defaults[row];
  }
  // Every type has the same parameters now: derive type 0 and copy it.
  calculateDependentParameters(0);
  for (int type = 1; type < TYPE_COUNT; ++type) copyDependentParameters(0, type);
}

// Must cover everything calculateDependentParameters writes. A derived value added there but not
// here would stay stale in types 1 to 17 after init().
void PlayerTypes::copyDependentParameters(int from, int to) {
  params[KICKABLE_AREA][to] = params[KICKABLE_AREA][from];
  maxVel[to] = maxVel[from];
  for (int level = 0; level < STAMINA_LEVELS; ++level) {
    // The steps and speed dimensions of one type lie contiguously, so a single copy moves all 101
    // * 17 entries.
    double const* const distances = &playerDistTable[level][from][0][0];
    std::copy(distances, distances + (MAX_STEPS + 1) * SPEED_COLUMNS, &playerDistTable[level][to][0][0]);
    std::copy(std::begin(stepsForDistTable[level][from]), std::end(stepsForDistTable[level][from]),
              std::begin(stepsForDistTable[level][to]));
  }
  std::copy(std::begin(maxReachWithin[from]), std::end(maxReachWithin[from]), std::begin(maxReachWithin[to]));
  std::copy(std::begin(decaySum[from]), std::end(decaySum[from]), std::begin(decaySum[to]));
}

bool PlayerTypes::parsePlayerTypeMessage(std::string const& message) {
  int type = -1;
  // The id is needed before the scan, since it selects the column the scan writes into.
  if (!readTypeId(message, type) || type < 0 || type >= TYPE_COUNT) {
    logError("parsePlayerTypeMessage",
             "PlayerTypes::parsePlayerTypeMessage --> player type id missing or out of range: " + message);
    return false;
  }
  // Takes up the pattern's first conversion; the type already read above is the one used.
  int scannedId = 0;
  int n = PatternParser::scanUntilEnd(
      message, thePlayerTypePattern,
      {&scannedId, &params[PLAYER_SPEED_MAX][type], &params[STAMINA_INC_MAX][type], &params[PLAYER_DECAY][type],
       &params[INERTIA_MOMENT][type], &params[DASH_POWER_RATE][type], &params[PLAYER_SIZE][type],
       &params[KICKABLE_MARGIN][type], &params[KICK_RAND][type], &params[EXTRA_STAMINA][type],
       &params[EFFORT_MAX][type], &params[EFFORT_MIN][type]});
  // A short scan is only logged. The derived values are still rebuilt from what the column then
  // holds, and the result stays true.
  if (n != 12) {
    std::ostringstream text;
    text << "PlayerTypes::parsePlayerTypeMessage --> Some error occured n = " << n << " != 12\n"
         << "Message = " << message;
    logError("parsePlayerTypeMessage", text.str());
  }
  calculateDependentParameters(type);
  return true;
}

int PlayerTypes::parsePlayerParamMessage(std::string const& message) {
  int n = PatternParser::scanUntilEnd(
      message, thePlayerParamPattern,
      {&allowMultDefaultTypeValue, &dash_power_rate_delta_max, &dash_power_rate_delta_min, &effort_max_delta_factor,
       &effort_min_delta_factor, &extra_stamina_delta_max, &extra_stamina_delta_min, &inertia_moment_delta_factor,
       &kick_rand_delta_factor, &kickable_margin_delta_max, &kickable_margin_delta_min,
       &new_dash_power_rate_delta_max, &new_dash_power_rate_delta_min, &new_stamina_inc_max_delta_factor,
       &player_decay_delta_max, &player_decay_delta_min, &player_size_delta_factor, &player_speed_max_delta_max,
       &player_speed_max_delta_min, &player_types, &pt_max, &random_seed, &stamina_inc_max_delta_factor,
       &subs_max});
  // The %d conversion needs an int to write to, so the flag is derived from that int, and only
  // when at least the first value was read.
  if (n >= 1) allow_mult_default_type = allowMultDefaultTypeValue != 0;
  if (n != 24) {
    std::ostringstream text;
    text << "PlayerTypes::parsePlayerParamMessage --> Some error occured n = " << n << " != " << 24
         << "\nMessage = " << message;
    logError("parsePlayerParamMessage", text.str());
  }
  return allowMultDefaultTypeValue;
}

// The type's parameter column must be complete before this call, and it must be repeated after any
// change to the column.
void PlayerTypes::calculateDependentParameters(int type) {
  params[KICKABLE_AREA][type] =
      params[KICKABLE_MARGIN][type] + params[PLAYER_SIZE][type] + Configuration::instance()->ball_size;
  calculateMaxVel(type);
  generateTables(type);
  double decay = params[PLAYER_DECAY][type];
  double power = 1.0;
  // Entry k is 1 + d + ... + d^k for decay d: with 0.4 the row begins 1, 1.4, 1.56. It is the
  // distance covered in k + 1 cycles per unit of start speed when the speed only decays.
  decaySum[type][0] = 1.0;
  for (int k = 1; k < DECAY_SUM_COUNT; ++k) {
    power *= decay;
    decaySum[type][k] = decaySum[type][k - 1] + power;
  }
}

// Finds the speed reached by dashing at full power and full effort, by iterating v = accel + decay
// * v from rest. With accel 0.6 and decay 0.4 the values run 0.6, 0.84, 0.936 and on towards 1.0;
// a speedMax of 0.9 would end the loop at the third step and be the result.
void PlayerTypes::calculateMaxVel(int type) {
  Configuration const* conf = Configuration::instance();
  double accel = std::min(conf->maxpower * params[EFFORT_MAX][type] * params[DASH_POWER_RATE][type],
                          conf->player_accel_max);
  double speedMax = params[PLAYER_SPEED_MAX][type];
  double decay = params[PLAYER_DECAY][type];
  double v = 0.0;
  double previous = 0.0;
  for (int step = 1;; ++step) {
    v = accel + decay * v;
    if (v > speedMax) {
      maxVel[type] = speedMax;
      return;
    }
    // The step limit ends the loop when the gain per step doesn't shrink, as with a decay of 1.
    if (v - previous < 1e-7 || step >= 101) {
      maxVel[type] = v;
      return;
    }
    previous = v;
  }
}

void PlayerTypes::generateTables(int type) {
  for (int level = 0; level < STAMINA_LEVELS; ++level)
    generatePlayerDistTable(type, staminaLevel[level], playerDistTable[level]);
  for (int level = 0; level < STAMINA_LEVELS; ++level)
    generateStepsForDistTable(type, staminaLevel[level], stepsForDistTable[level]);
  // Not reset per row: the maximum carries over from step to step, so maxReachWithin never
  // decreases with the number of steps. It reads the distance tables, which must therefore be
  // filled for all levels first.
  double farthest = 0.0;
  for (int steps = 0; steps <= MAX_STEPS; ++steps) {
    for (int level = 0; level < STAMINA_LEVELS; ++level)
      for (int column = 0; column < SPEED_COLUMNS; ++column)
        farthest = std::max(farthest, playerDistTable[level][type][steps][column]);
    maxReachWithin[type][steps] = farthest;
  }
}

namespace {

// The test player of the table generation: team mate 12 at the origin, facing 0.
Player tablePlayer(PlayerTypes const& types, int type) {
  // Id 12 maps to slot 0 in typeOfPlayer, which SlotZeroType relies on. Stamina is passed as 0
  // because both generators set it before the first dash, while the type's maximum effort set here
  // is what the steps table starts with.
  Configuration const* conf = Configuration::instance();
  confidence sure(0, 0.0, 1.0);
  return Player(static_cast<PLAYER_ID>(12), Vector(0.0, 0.0), Vector(0.0, 0.0), 0.0, 0.0,
                pointToStruct(2, 0.0, Vector(), conf->point_to_duration), UNDEF_PLAYER, 0,
                VIEW_NORMAL, VIEW_HIGH, 0.0, types.params[PlayerTypes::EFFORT_MAX][type],
                conf->recover_max, false, sure, sure, sure, sure, sure, sure, sure, sure, false, false);
}

// Gives slot 0 (team mate 12) a type for the lifetime of the object.
class SlotZeroType {
public:
  // A Player carries an id but no type, so its type is found through typeOfSlot. While this object
  // lives, typeOfPlayer(12) answers with the type being simulated.
  SlotZeroType(PlayerTypes& types, int type) : types_(types), saved_(types.typeOfSlot[0]) {
    types_.typeOfSlot[0] = type;
  }
  // Puts the real type of team mate 12 back, on every way out of the generating function.
  ~SlotZeroType() { types_.typeOfSlot[0] = saved_; }

private:
  PlayerTypes& types_;
  int saved_;
};

// A type outside 0..17 is reported and read as type 0.
int checkedType(char const* function, int type) {
  if (type >= 0 && type < PlayerTypes::TYPE_COUNT) return type;
  std::ostringstream text;
  text << "type = " << type << " out of range  --> type = 0 !";
  logError(function, text.str());
  return 0;
}

}  // namespace

// Dash power that brings the test player towards the type's top speed without
// running its stamina below the low level.
double PlayerTypes::tablePower(int type, double xVel, double effort, double stamina) const {
  Configuration const* conf = Configuration::instance();
  double rate = params[DASH_POWER_RATE][type];
  double power = conf->maxpower;
  // The missing speed divided by the speed gained per unit of power. With top speed 1.05, rate
  // 0.006 and effort 1, a player at 0.6 needs 75; at 0.4 it would need about 108 and is held to
  // maxpower. The guard avoids a division by zero.
  if (rate > 0.0 && effort > 0.0) power = std::min(power, (params[PLAYER_SPEED_MAX][type] - xVel) / (rate * effort));
  // Spends only what lies above the low stamina level: 2050 with a low level of 2001 leaves 49. A
  // run that starts at the low level thus has nothing to spend on its first dash.
  return std::min(power, stamina - (conf->recover_dec_thr * conf->stamina_max + 1.0));
}

void PlayerTypes::generatePlayerDistTable(int type, double stamina,
                                          double (*table)[MAX_STEPS + 1][SPEED_COLUMNS]) {
  SlotZeroType slot(*this, type);
  Configuration const* conf = Configuration::instance();
  Player player = tablePlayer(*this, type);
  // One player serves all columns, so position, speed and the stamina values are reset for each
  // start speed; otherwise a column would begin where the last one ended.
  for (int s = 0; s < SPEED_COLUMNS; ++s) {
    player.pos = Vector(0.0, 0.0);
    // The inverse of speedIndex: column 0 is -0.8, column 8 standing still, column 16 is 0.8.
    player.vel = Vector((s - 8) * 0.1, 0.0);
    player.bodyDir = 0.0;
    player.stamina = stamina;
    player.effort = params[EFFORT_MAX][type];
    player.recovery = conf->recover_max;
    for (int k = 0; k <= MAX_STEPS; ++k) {
      // Stored before the dash, so row k is the position after k cycles and row 0 is 0.
      table[type][k][s] = player.pos.x;
      player.dash(tablePower(type, player.vel.x, player.effort, player.stamina));
      player.simulate(1);
    }
  }
}

void PlayerTypes::generateStepsForDistTable(int type, double stamina, int (*table)[MAX_DISTANCE + 1]) {
  SlotZeroType slot(*this, type);
  Configuration const* conf = Configuration::instance();
  Player player = tablePlayer(*this, type);
  player.stamina = stamina;
  player.recovery = conf->recover_max;
  int n = 0;
  // One continuous run from standstill: n and the player carry on from metre to metre. If x is 2.3
  // after 4 cycles and 3.1 after 5, entry 3 is 5.
  for (int m = 0; m <= MAX_DISTANCE; ++m) {
    // The cycle limit applies to the whole run. Once it is reached, the remaining metres are all
    // stored as 1000, even though the player didn't get there.
    while (player.pos.x < m && n < MAX_STEPS_FOR_DIST_CYCLES) {
      player.dash(tablePower(type, player.vel.x, player.effort, player.stamina));
      player.simulate(1);
      ++n;
    }
    table[type][m] = n;
  }
}

int PlayerTypes::speedIndex(double startSpeed) {
  // Written as a negated comparison so that NaN also lands in column 0 and never reaches the cast.
  if (!(startSpeed > -0.8)) return 0;
  if (startSpeed >= 0.8) return SPEED_COLUMNS - 1;
  // Rounds to the nearest column: 0.34 gives 11.4 and so column 11, the one for 0.3.
  return static_cast<int>(std::nearbyint((startSpeed + 0.8) * 10.0));
}

int PlayerTypes::distanceIndex(double dist) {
  double rounded = std::nearbyint(dist);
  // Catches NaN as well as negative values. A distance such as 0.4 rounds to row 0 and is answered
  // with zero steps.
  if (!(rounded > 0.0)) return 0;
  if (rounded > 99.0) return MAX_DISTANCE;
  return static_cast<int>(rounded);
}

// Reports and clamps a step count outside 0..100, with the public caller's name in the log entry.
// A start speed beyond the columns is clamped without a report.
double PlayerTypes::distAfterSteps(int level, char const* function, int type, int steps,
                                   double startSpeed) const {
  if (steps > MAX_STEPS) {
    std::ostringstream text;
    text << "steps = " << steps << " > 100  --> steps = 100 !";
    logError(function, text.str());
    steps = MAX_STEPS;
  } else if (steps < 0) {
    std::ostringstream text;
    text << "steps = " << steps << " < 0  --> steps = 0 !";
    logError(function, text.str());
    steps = 0;
  }
  return playerDistTable[level][checkedType(function, type)][steps][speedIndex(startSpeed)];
}

double PlayerTypes::getMaxDistAfterSteps(int type, int steps, double startSpeed) const {
  return distAfterSteps(0, "getMaxDistAfterSteps", type, steps, startSpeed);
}

double PlayerTypes::getMinDistAfterSteps(int type, int steps, double startSpeed) const {
  return distAfterSteps(1, "getMinDistAfterSteps", type, steps, startSpeed);
}

double PlayerTypes::getAverageDistAfterSteps(int type, int steps, double startSpeed) const {
  return distAfterSteps(2, "getAverageDistAfterSteps", type, steps, startSpeed);
}

// Reads the low stamina level, since a tired player needs the most cycles; the maximum distance,
// in contrast, comes from the full level. The steps tables assume a start from rest.
int PlayerTypes::getMaxStepsForDist(int type, double dist) const {
  return stepsForDistTable[1][checkedType("getMaxStepsForDist", type)][distanceIndex(dist)];
}

int PlayerTypes::getMinStepsForDist(int type, double dist) const {
  return stepsForDistTable[0][checkedType("getMinStepsForDist", type)][distanceIndex(dist)];
}

int PlayerTypes::getAverageStepsForDist(int type, double dist) const {
  return stepsForDistTable[2][checkedType("getAverageStepsForDist", type)][distanceIndex(dist)];
}

// Id 15 reads slot 3 and id 4 reads slot 15. Id 11 belongs to neither range and gives type 0, and
// so does an invalid slot entry, without the report checkedType makes.
int PlayerTypes::typeOfPlayer(PLAYER_ID id) const {
  int slot = -1;
  if (id >= 12 && id <= 22) slot = id - 12;
  else if (id >= 0 && id <= 10) slot = id + 11;
  if (slot < 0) return 0;
  int type = typeOfSlot[slot];
  return type >= 0 && type < TYPE_COUNT ? type : 0;
}
