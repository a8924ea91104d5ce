#ifndef KIV_COACH_PLAYERTYPES_H
#define KIV_COACH_PLAYERTYPES_H

#include <string>

// The server's heterogeneous player types and the type the coach assumes for
// each of the 22 players on the field. Slots 0..10 are the own players (ids
// 12..22), slots 11..21 the opponents (ids 0..10); no other id has a slot.
class PlayerTypes {
public:
  static constexpr int TYPE_COUNT = 18;
  static constexpr int SLOT_COUNT = 22;
  static constexpr int DIST_CYCLES = 101;
  static constexpr int DIST_SPEEDS = 9;
  static constexpr int TURN_COUNTS = 5;
  static constexpr int FEATURE_COUNT = 9;
  // Turns counted for 35 or 135 degrees at most: a turn of no angle never gets there.
  static constexpr int MAX_TURNS_COUNTED = 100;

  PlayerTypes();

  // Every type gets the server's default values, then its derived values.
  void init();
  void parsePlayerParamMessage(std::string const& message);
  void parsePlayerTypeMessage(std::string const& message);
  void parseSubstituteMessage(std::string const& message);
  // The derived figures of one type, in message order: each feature compares
  // with type 0 as known at that moment.
  void calculateDependentParameters(int type);
  // Distance run from a start speed in that many cycles: cycles limited to
  // 0..100, the speed column round(speed / 0.1) limited to 0..8 (0 for a
  // negative or undefined speed); a speed above the type's player_speed_max is
  // reported and taken as 0. 0 for a type outside the table.
  double getMaxDistAfterSteps(int type, double speed, int cycles) const;

  static bool isValidType(int type) { return type >= 0 && type < TYPE_COUNT; }
  // The slot of a player id, or -1 when it has none.
  static int slotOf(int playerId);
  // The type assumed for a player; ids without a slot are reported and give 0.
  int typeOfPlayer(int playerId) const;
  // Records a type for a player's slot; ids without a slot are reported and
  // change nothing (the type must be valid).
  void setTypeOfPlayer(int playerId, int type, bool known);
  // Whether the type of a player's slot is known; ids without a slot are reported.
  bool isTypeKnown(int playerId) const;

  // player_param values.
  int player_types;
  int subs_max;
  int pt_max;
  int random_seed;
  int allow_mult_default_type;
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
  double new_dash_power_rate_delta_min;
  double new_dash_power_rate_delta_max;
  double new_stamina_inc_max_delta_factor;

  int thePlayerMap[SLOT_COUNT];
  bool thePlayerTypeKnownMap[SLOT_COUNT];
  int substitutionCount;     // own substitutions confirmed outside before_kick_off
  int receivedPlayerTypes;   // player_type messages with a valid id

  // Per type.
  double player_speed_max[TYPE_COUNT];
  double stamina_inc_max[TYPE_COUNT];
  double player_decay[TYPE_COUNT];
  double inertia_moment[TYPE_COUNT];
  double dash_power_rate[TYPE_COUNT];
  double player_size[TYPE_COUNT];
  double kickable_margin[TYPE_COUNT];
  double kick_rand[TYPE_COUNT];
  double extra_stamina[TYPE_COUNT];
  double effort_max[TYPE_COUNT];
  double effort_min[TYPE_COUNT];

  // Derived per type.
  double kickableArea[TYPE_COUNT];
  double playerDistTable[TYPE_COUNT][DIST_CYCLES][DIST_SPEEDS];
  double maxVel[TYPE_COUNT];
  double maxVelWithMinStamina[TYPE_COUNT];
  double staminaConsumePerCycle[TYPE_COUNT];
  double maxTurnAngle[TYPE_COUNT][TURN_COUNTS];
  int stepsForTurn35[TYPE_COUNT];
  int stepsForTurn135[TYPE_COUNT];
  double featureValues[TYPE_COUNT][FEATURE_COUNT];

private:
  void calculateKickableArea(int type);
  void calculateMaxVel(int type);
  void calculateMaxVelWithMinStamina(int type);
  void calculateStaminaConsumePerCycle(int type);
  void generatePlayerDistTable(int type);
  void calculateMaxTurnAngle(int type);
  void calculateStepsForTurn35(int type);
  void calculateStepsForTurn135(int type);
  void calculateFeatureValues(int type);
  // Speed reached by dashing with the acceleration from rest (the type's decay,
  // capped at player_speed_max), after convergence below 'limit' or 100 dashes.
  double terminalSpeed(int type, double acceleration, double limit) const;
  // One turn of the type at full moment while running at 'speed'.
  double turnAngle(int type, double speed) const;
  // Turns, from the speed after maximal running, until their sum exceeds 'degrees'.
  int turnsFor(int type, double degrees) const;
};

#endif
