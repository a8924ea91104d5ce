/*
 * Holds the figures of the player types and the type assumed for each player. init() gives all
 * types the configured defaults, so globalConf has to be filled first; a player_type message then
 * replaces the figures of one type. Both paths end in calculateDependentParameters, which derives
 * speeds, distances, turn counts and features from the raw figures. A substitution message changes
 * just the map from slot to type and its known flag. Building the distance table borrows one entry
 * of that map for a while.
 */
#include "coach/PlayerTypes.h"

#include "coach/CoachTypes.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/Player.h"
#include "coach/TextScanner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace {
// The 24 conversions match the pointer list in parsePlayerParamMessage by position, so a change
// here needs the same change there and in the expected count.
char const* const PLAYER_PARAM_PATTERN =
    "(player_param (allow_mult_default_type %d)(dash_power_rate_delta_max %lf)(dash_power_rate_delta_min %lf)"
    "(effort_max_delta_factor %lf)(effort_min_delta_factor %lf)(extra_stamina_delta_max %lf)"
    "(extra_stamina_delta_min %lf)(inertia_moment_delta_factor %lf)(kick_rand_delta_factor %lf)"
    "(kickable_margin_delta_max %lf)(kickable_margin_delta_min %lf)(new_dash_power_rate_delta_max %lf)"
    "(new_dash_power_rate_delta_min %lf)(new_stamina_inc_max_delta_factor %lf)(player_decay_delta_max %lf)"
    "(player_decay_delta_min %lf)(player_size_delta_factor %lf)(player_speed_max_delta_max %lf)"
    "(player_speed_max_delta_min %lf)(player_types %d)(pt_max %d)(random_seed %d)"
    "(stamina_inc_max_delta_factor %lf)(subs_max %d))";

char const* const PLAYER_TYPE_PATTERN =
    "(player_type (id %d) (player_speed_max %lf) (stamina_inc_max %lf) (player_decay %lf) (inertia_moment %lf) "
    "(dash_power_rate %lf) (player_size %lf) (kickable_margin %lf) (kick_rand %lf) (extra_stamina %lf) "
    "(effort_max %lf) (effort_min %lf))";

void reportUndefPlayerMap() { std::cerr << "referenced thePlayerMap with undef PlayerId\n"; }
}  // namespace

PlayerTypes::PlayerTypes()
    : player_types(0), subs_max(0), pt_max(0), random_seed(0), allow_mult_default_type(0),
      player_speed_max_delta_min(0.0), player_speed_max_delta_max(0.0), stamina_inc_max_delta_factor(0.0),
      player_decay_delta_min(0.0), player_decay_delta_max(0.0), inertia_moment_delta_factor(0.0),
      dash_power_rate_delta_min(0.0), dash_power_rate_delta_max(0.0), player_size_delta_factor(0.0),
      kickable_margin_delta_min(0.0), kickable_margin_delta_max(0.0), kick_rand_delta_factor(0.0),
      extra_stamina_delta_min(0.0), extra_stamina_delta_max(0.0), effort_max_delta_factor(0.0),
      effort_min_delta_factor(0.0), new_dash_power_rate_delta_min(0.0), new_dash_power_rate_delta_max(0.0),
      new_stamina_inc_max_delta_factor(0.0), thePlayerMap(), thePlayerTypeKnownMap(), substitutionCount(0),
      receivedPlayerTypes(0), player_speed_max(), stamina_inc_max(), player_decay(), inertia_moment(),
      dash_power_rate(), player_size(), kickable_margin(), kick_rand(), extra_stamina(), effort_max(),
      effort_min(), kickableArea(), playerDistTable(), maxVel(), maxVelWithMinStamina(),
      staminaConsumePerCycle(), maxTurnAngle(), stepsForTurn35(), stepsForTurn135(), featureValues() {
  // All slots start with type 0, and that default counts as known until a substitution says
  // otherwise.
  for (bool& known : thePlayerTypeKnownMap) known = true;
}

// Type 0 must be derived first, because the features of the other types are divided by its
// results, which are still zero before that.
void PlayerTypes::init() {
  for (int type = 0; type < TYPE_COUNT; ++type) {
    player_speed_max[type] = globalConf.player_speed_max;
    stamina_inc_max[type] = globalConf.stamina_inc_max;
    player_decay[type] = globalConf.player_decay;
    inertia_moment[type] = globalConf.inertia_moment;
    dash_power_rate[type] = globalConf.dash_power_rate;
    player_size[type] = globalConf.player_size;
    kickable_margin[type] = globalConf.kickable_margin;
    kick_rand[type] = globalConf.kick_rand;
    extra_stamina[type] = 0.0;
    effort_max[type] = globalConf.effort_max;
    effort_min[type] = globalConf.effort_min;
    calculateDependentParameters(type);
  }
}

void PlayerTypes::parsePlayerParamMessage(std::string const& message) {
  int const read = TextScanner::scan(
      message, PLAYER_PARAM_PATTERN,
      {&allow_mult_default_type, &dash_power_rate_delta_max, &dash_power_rate_delta_min, &effort_max_delta_factor,
       &effort_min_delta_factor, &extra_stamina_delta_max, &extra_stamina_delta_min, &inertia_moment_delta_factor,
       &kick_rand_delta_factor, &kickable_margin_delta_max, &kickable_margin_delta_min,
       &new_dash_power_rate_delta_max, &new_dash_power_rate_delta_min, &new_stamina_inc_max_delta_factor,
       &player_decay_delta_max, &player_decay_delta_min, &player_size_delta_factor, &player_speed_max_delta_max,
       &player_speed_max_delta_min, &player_types, &pt_max, &random_seed, &stamina_inc_max_delta_factor,
       &subs_max});
  if (read < 24) {
    std::cerr << "PlayerTypes::parsePlayerParamMessage --> Some error occured n = " << read << " != 24\n"
              << "Message = " << message << std::endl;
  }
}

void PlayerTypes::parsePlayerTypeMessage(std::string const& message) {
  // The id is read alone first, because it selects the starting values below. The 4 skips the text
  // "(id ". The tests run left to right, so the offset is not used when the text is missing, and
  // an id outside 0..17 ends the call before it can index an array.
  std::size_t const idText = message.find("(id ");
  int id = -1;
  if (idText == std::string::npos ||
      TextScanner::readInt(message.c_str() + idText + 4, id) != TextScanner::NUMBER_READ || !isValidType(id)) {
    std::cerr << "PlayerTypes::parsePlayerTypeMessage --> player type id out of range! Message = " << message
              << std::endl;
    return;
  }
  // The full scan reads the id again into a copy, so the checked id stays the index.
  int readId = id;
  // Starting from the present figures lets a value that the scan does not fill keep its old
  // setting. The order must match both the pattern and the fields array.
  double values[11] = {player_speed_max[id], stamina_inc_max[id], player_decay[id], inertia_moment[id],
                       dash_power_rate[id],  player_size[id],     kickable_margin[id], kick_rand[id],
                       extra_stamina[id],    effort_max[id],      effort_min[id]};
  int const read = TextScanner::scan(message, PLAYER_TYPE_PATTERN,
                                     {&readId, &values[0], &values[1], &values[2], &values[3], &values[4],
                                      &values[5], &values[6], &values[7], &values[8], &values[9], &values[10]});
  double* const fields[11] = {player_speed_max, stamina_inc_max, player_decay, inertia_moment,
                              dash_power_rate,  player_size,     kickable_margin, kick_rand,
                              extra_stamina,    effort_max,      effort_min};
  for (int i = 0; i < 11; ++i) fields[i][id] = values[i];
  if (read < 12) {
    std::cerr << "PlayerTypes::parsePlayerTypeMessage --> Some error occured n = " << read << " != 12\n"
              << "Message = " << message << std::endl;
  }
  // Counts messages, not distinct types: the same id sent twice adds two, and an incomplete
  // message with a valid id counts too.
  ++receivedPlayerTypes;
  calculateDependentParameters(id);
}

// Two numbers mean an own player: number 7 with type 3 becomes id 18, slot 6, type 3, known. One
// number means an opponent whose new type is not told: number 7 becomes id 6, slot 17, type 0,
// unknown.
void PlayerTypes::parseSubstituteMessage(std::string const& message) {
  int number = 0;
  int type = 0;
  int const read = TextScanner::scan(message, "(change_player_type %d %d)", {&number, &type});
  bool const numberOnField = number >= 1 && number <= 11;
  if (read >= 2) {
    if (!numberOnField || !isValidType(type)) {
      std::cerr << "PlayerTypes::parseSubstituteMessage --> Ignoring message: " << message << std::endl;
      return;
    }
    setTypeOfPlayer(number + 11, type, true);
  } else if (read == 1) {
    std::cerr << "PlayerTypes::parseSubstituteMessage --> Opponent changed type of player " << number << std::endl;
    if (numberOnField) setTypeOfPlayer(number - 1, 0, false);
  }
}

// The order matters: the stamina figure, the turn angles and the turn counts need maxVel, and the
// features read the earlier results, so they come last.
void PlayerTypes::calculateDependentParameters(int type) {
  if (!isValidType(type)) return;
  calculateKickableArea(type);
  calculateMaxVel(type);
  calculateMaxVelWithMinStamina(type);
  calculateStaminaConsumePerCycle(type);
  generatePlayerDistTable(type);
  calculateMaxTurnAngle(type);
  calculateStepsForTurn35(type);
  calculateStepsForTurn135(type);
  calculateFeatureValues(type);
}

double PlayerTypes::getMaxDistAfterSteps(int type, double speed, int cycles) const {
  if (!isValidType(type)) return 0.0;
  if (speed > player_speed_max[type]) {
    std::cerr << "PlayerTypes::getMaxDistAfterSteps --> vel = " << speed << " > maxVel = " << player_speed_max[type]
              << "  --> vel = 0.0 !" << std::endl;
    speed = 0.0;
  }
  int column = 0;
  // Limiting the column while it is still a double keeps a huge quotient out of the int
  // conversion. Speed 0.26 gives 2.6, rounded to column 3, the run started at 0.3.
  if (speed > 0.0) column = static_cast<int>(std::min(std::round(speed / 0.1), static_cast<double>(DIST_SPEEDS - 1)));
  return playerDistTable[type][std::clamp(cycles, 0, DIST_CYCLES - 1)][column];
}

void PlayerTypes::calculateKickableArea(int type) {
  kickableArea[type] = kickable_margin[type] + player_size[type] + globalConf.ball_size;
}

// Repeats speed = acceleration + decay * speed. With acceleration 0.6 and decay 0.4 the speeds are
// 0.6, 0.84, 0.936 and on towards 1.0; a player_speed_max of 0.9 would end this at the third dash
// with 0.9. The dash count ends the loop when the growth does not shrink, as with a decay of 1.
// The result is the speed before that cycle's decay.
double PlayerTypes::terminalSpeed(int type, double acceleration, double limit) const {
  double speed = 0.0;
  for (int dashes = 1;; ++dashes) {
    double const next = acceleration + player_decay[type] * speed;
    if (next > player_speed_max[type]) return player_speed_max[type];
    if (next - speed < limit || dashes >= 100) return next;
    speed = next;
  }
}

void PlayerTypes::calculateMaxVel(int type) {
  double const acceleration =
      std::min(effort_max[type] * globalConf.maxpower * dash_power_rate[type], globalConf.player_accel_max);
  maxVel[type] = terminalSpeed(type, acceleration, 1e-7);
}

// The dash power here is stamina_inc_max, what a player regains per cycle, so this speed can be
// held without draining stamina.
void PlayerTypes::calculateMaxVelWithMinStamina(int type) {
  double const acceleration =
      std::min(effort_max[type] * stamina_inc_max[type] * dash_power_rate[type], globalConf.player_accel_max);
  maxVelWithMinStamina[type] = terminalSpeed(type, acceleration, 1e-6);
}

// Holding maxVel takes a dash that replaces what decay removes. With decay 0.4, maxVel 1.0, effort
// 1.0 and rate 0.006 its power is 0.6 / 0.006 = 100; less a stamina_inc_max of 45, 55 is lost per
// cycle. A negative result means that stamina still grows.
void PlayerTypes::calculateStaminaConsumePerCycle(int type) {
  staminaConsumePerCycle[type] =
      (1.0 - player_decay[type]) * maxVel[type] / (effort_max[type] * dash_power_rate[type]) - stamina_inc_max[type];
}

// The test player runs as own player 12 (slot 0), which takes the type for the time of the run.
void PlayerTypes::generatePlayerDistTable(int type) {
  int const slot = slotOf(FIRST_TEAMMATE);
  // Saved and put back after the run, or own player 12 would keep the type computed last.
  int const previousType = thePlayerMap[slot];
  thePlayerMap[slot] = type;
  // Dash power is cut so that stamina stays one unit above the threshold at which recovery drops:
  // 0.3 of 4000 gives 1201.
  double const staminaReserve = globalConf.recover_dec_thr * globalConf.stamina_max + 1.0;
  for (int column = 0; column < DIST_SPEEDS; ++column) {
    Player runner(FIRST_TEAMMATE, Vector(0.0, 0.0), Vector(0.1 * column, 0.0), 0.0, 0.0,
                  pointToStruct{2, 0.0, Vector(), globalConf.point_to_duration}, UNDEF_PLAYER, 0, VIEW_NORMAL,
                  VIEW_HIGH, globalConf.stamina_max, effort_max[type], globalConf.recover_init, false);
    Vector const start(0.0, 0.0);
    for (int cycle = 0; cycle < DIST_CYCLES; ++cycle) {
      // Recorded before the dash, so row 0 holds 0 and row n the distance after n cycles.
      playerDistTable[type][cycle][column] = (runner.position - start).length();
      double const speed = runner.velocity.length();
      // The power that just reaches player_speed_max: a gap of 0.3 with rate 0.006 and effort 1.0
      // asks for 50.
      double power = std::min(globalConf.maxpower,
                              (player_speed_max[type] - speed) / (dash_power_rate[type] * runner.effort));
      power = std::min(power, runner.stamina - staminaReserve);
      runner.dash(power);
      runner.simulate(1);
    }
  }
  thePlayerMap[slot] = previousType;
  thePlayerTypeKnownMap[slot] = true;
}

double PlayerTypes::turnAngle(int type, double speed) const {
  return globalConf.maxmoment / (1.0 + inertia_moment[type] * speed);
}

// Entry n is the sum of n turns in a row. The player does not dash meanwhile, so the speed decays
// before each turn and the turns get wider. With maxVel 1.0, decay 0.4, moment 180 and inertia 5
// the speeds are 0.4 and 0.16, the turns 60 and 100, and the entries 0, 60, 160.
void PlayerTypes::calculateMaxTurnAngle(int type) {
  double speed = maxVel[type] * player_decay[type];
  maxTurnAngle[type][0] = 0.0;
  for (int turns = 1; turns < TURN_COUNTS; ++turns) {
    maxTurnAngle[type][turns] = maxTurnAngle[type][turns - 1] + turnAngle(type, speed);
    speed *= player_decay[type];
  }
}

// Takes the same speeds as calculateMaxTurnAngle. With turns of 60 and 100 degrees, 35 needs one
// turn and 135 two. A sum equal to the angle asks for one more turn, and the result is at least 1.
int PlayerTypes::turnsFor(int type, double degrees) const {
  double speed = maxVel[type] * player_decay[type];
  double turned = 0.0;
  int turns = 0;
  while (turns < MAX_TURNS_COUNTED) {
    turned += turnAngle(type, speed);
    ++turns;
    speed *= player_decay[type];
    if (turned > degrees) break;
  }
  return turns;
}

void PlayerTypes::calculateStepsForTurn35(int type) { stepsForTurn35[type] = turnsFor(type, 35.0); }

void PlayerTypes::calculateStepsForTurn135(int type) { stepsForTurn135[type] = turnsFor(type, 135.0); }

namespace {
// Whole turns of a type per whole turn of type 0, truncated; 0 when type 0's count is not known.
double turnRatio(int turns, int baseTurns) { return baseTurns > 0 ? static_cast<double>(turns / baseTurns) : 0.0; }
}  // namespace

// Type 0 must have its derived values before another type is compared with it. Feature 6 also
// divides by the type's own maxVel, and feature 8 is the plain kick_rand, not a ratio.
void PlayerTypes::calculateFeatureValues(int type) {
  double* const features = featureValues[type];
  features[0] = maxVel[type] / maxVel[0];
  features[1] = maxVelWithMinStamina[type] / maxVelWithMinStamina[0];
  features[2] = getMaxDistAfterSteps(type, 0.0, 15) / getMaxDistAfterSteps(0, 0.0, 15);
  features[3] = getMaxDistAfterSteps(type, 0.0, 60) / getMaxDistAfterSteps(0, 0.0, 60);
  // Whole turns only: 3 against 2 gives 1, and 1 against 2 gives 0.
  features[4] = turnRatio(stepsForTurn35[type], stepsForTurn35[0]);
  features[5] = turnRatio(stepsForTurn135[type], stepsForTurn135[0]);
  features[6] = staminaConsumePerCycle[type] / (staminaConsumePerCycle[0] * maxVel[type]);
  features[7] = kickable_margin[type] / kickable_margin[0];
  features[8] = kick_rand[type];
}

int PlayerTypes::slotOf(int playerId) {
  if (playerId >= FIRST_TEAMMATE && playerId <= LAST_TEAMMATE) return playerId - FIRST_TEAMMATE;
  if (playerId >= FIRST_OPPONENT && playerId <= LAST_OPPONENT) return playerId + 11;
  return -1;
}

int PlayerTypes::typeOfPlayer(int playerId) const {
  int const slot = slotOf(playerId);
  if (slot < 0) {
    reportUndefPlayerMap();
    return 0;
  }
  // The map is a public member, so its entry is checked here; one outside the table reads as type
  // 0.
  return isValidType(thePlayerMap[slot]) ? thePlayerMap[slot] : 0;
}

void PlayerTypes::setTypeOfPlayer(int playerId, int type, bool known) {
  int const slot = slotOf(playerId);
  if (slot < 0) {
    reportUndefPlayerMap();
    return;
  }
  // An invalid type is dropped without a report, and the known flag keeps its value too.
  if (!isValidType(type)) return;
  thePlayerMap[slot] = type;
  thePlayerTypeKnownMap[slot] = known;
}

bool PlayerTypes::isTypeKnown(int playerId) const {
  int const slot = slotOf(playerId);
  if (slot < 0) {
    std::cerr << "referenced thePlayerTypeKnownMap with undef PlayerId\n";
    return false;
  }
  return thePlayerTypeKnownMap[slot];
}
