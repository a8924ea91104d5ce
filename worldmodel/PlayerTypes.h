#ifndef KIV_WORLDMODEL_PLAYERTYPES_H
#define KIV_WORLDMODEL_PLAYERTYPES_H

#include "server/ServerTypes.h"

#include <string>

// The server's heterogeneous player types: their parameters, the values derived
// from them and, per type and stamina level, how far a player gets by dashing in
// a number of cycles and how many cycles it needs for a distance.
class PlayerTypes {
public:
  static constexpr int TYPE_COUNT = 18;
  static constexpr int SLOT_COUNT = 22;
  static constexpr int PARAM_COUNT = 12;
  static constexpr int STAMINA_LEVELS = 3;
  static constexpr int MAX_STEPS = 100;      // rows 0..100 of the distance tables
  static constexpr int MAX_DISTANCE = 100;   // metres 0..100 of the steps tables
  static constexpr int SPEED_COLUMNS = 17;   // start speeds -0.8..0.8 in steps of 0.1
  static constexpr int DECAY_SUM_COUNT = 10;
  static constexpr int MAX_STEPS_FOR_DIST_CYCLES = 1000;

  // Rows of `params`.
  enum ParamRow {
    PLAYER_SPEED_MAX = 0,
    STAMINA_INC_MAX = 1,
    PLAYER_DECAY = 2,
    INERTIA_MOMENT = 3,
    DASH_POWER_RATE = 4,
    PLAYER_SIZE = 5,
    KICKABLE_MARGIN = 6,
    KICK_RAND = 7,
    EXTRA_STAMINA = 8,
    EFFORT_MAX = 9,
    EFFORT_MIN = 10,
    KICKABLE_AREA = 11
  };

  static PlayerTypes* instance();

  // Every type back to the server's defaults, derived anew; after each server_param.
  void init();

  // One "(player_type ...)" message into its type's column. False when the message
  // names no type id in 0..17; then nothing is written.
  bool parsePlayerTypeMessage(std::string const& message);
  // The "(player_param ...)" message; returns the value read for allow_mult_default_type.
  int parsePlayerParamMessage(std::string const& message);

  void calculateDependentParameters(int type);
  // The values calculateDependentParameters derives, from one type to another of the same parameters.
  void copyDependentParameters(int from, int to);
  void calculateMaxVel(int type);
  void generateTables(int type);
  void generatePlayerDistTable(int type, double stamina, double (*table)[MAX_STEPS + 1][SPEED_COLUMNS]);
  void generateStepsForDistTable(int type, double stamina, int (*table)[MAX_DISTANCE + 1]);

  // Reach look-ups; a type outside 0..17 is reported and read as type 0.
  double getMaxDistAfterSteps(int type, int steps, double startSpeed) const;
  double getMinDistAfterSteps(int type, int steps, double startSpeed) const;
  double getAverageDistAfterSteps(int type, int steps, double startSpeed) const;
  int getMaxStepsForDist(int type, double dist) const;
  int getMinStepsForDist(int type, double dist) const;
  int getAverageStepsForDist(int type, double dist) const;

  // The player type of a player: team mates read their slot 0..10, opponents their
  // slot 11..21, every other id (and a slot holding no valid type) gives type 0.
  int typeOfPlayer(PLAYER_ID id) const;
  // One parameter row of the type of a player.
  double paramOfPlayer(ParamRow row, PLAYER_ID id) const { return params[row][typeOfPlayer(id)]; }

  // Column of a start speed in the distance tables, and row of a distance in the steps tables.
  static int speedIndex(double startSpeed);
  static int distanceIndex(double dist);

  double staminaLevel[STAMINA_LEVELS];   // full, low, middle
  double lowStaminaThreshold;
  double highStaminaThreshold;

  // The player_param record.
  int player_types;
  int subs_max;
  int pt_max;
  bool allow_mult_default_type;
  double player_speed_max_delta_min;
  double player_speed_max_delta_max;
  double stamina_inc_max_delta_factor;
  double player_decay_delta_min;
  double player_decay_delta_max;
  double inertia_moment_delta_factor;
  double dash_power_rate_delta_min;
  double dash_power_rate_delta_max;
  double player_size_delta_factor;
  double kickable_margin_delta_min;
  double kickable_margin_delta_max;
  double kick_rand_delta_factor;
  double extra_stamina_delta_min;
  double extra_stamina_delta_max;
  double effort_max_delta_factor;
  double effort_min_delta_factor;
  int random_seed;
  double new_dash_power_rate_delta_min;
  double new_dash_power_rate_delta_max;
  double new_stamina_inc_max_delta_factor;

  int typeOfSlot[SLOT_COUNT];
  double params[PARAM_COUNT][TYPE_COUNT];
  double playerDistTable[STAMINA_LEVELS][TYPE_COUNT][MAX_STEPS + 1][SPEED_COLUMNS];
  // [type][n]: the farthest entry of the type's three distance tables within n steps,
  // over every start speed; filled with them by generateTables.
  double maxReachWithin[TYPE_COUNT][MAX_STEPS + 1];
  int stepsForDistTable[STAMINA_LEVELS][TYPE_COUNT][MAX_DISTANCE + 1];
  double maxVel[TYPE_COUNT];
  double decaySum[TYPE_COUNT][DECAY_SUM_COUNT];
  int allowMultDefaultTypeValue;

private:
  PlayerTypes();
  ~PlayerTypes();
  PlayerTypes(PlayerTypes const&) = delete;
  PlayerTypes& operator=(PlayerTypes const&) = delete;

  void calculateStaminaLevels();
  double distAfterSteps(int level, char const* function, int type, int steps, double startSpeed) const;
  double tablePower(int type, double xVel, double effort, double stamina) const;
};

#endif
