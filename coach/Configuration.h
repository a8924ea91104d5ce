/*
 * Keeps the coach's settings as plain public fields, with keyed access to those that have a name
 * outside the program. Four macro lists hold key and default side by side and are expanded into
 * field declarations, so a key and its field can't drift apart. Two maps then lead from key text
 * to field address: one for numbers, flags and arrays, one for strings. A line of the settings
 * file or a parameter of the server is applied through these maps, while other code reads the
 * fields without any lookup. The maps hold raw addresses into one Configuration, so they must not
 * outlive it.
 */
#ifndef KIV_COACH_CONFIGURATION_H
#define KIV_COACH_CONFIGURATION_H

#include "coach/CoachTypes.h"
#include "coach/Vector.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The typed settings: key, default. Each key is a field of Configuration of
// the same name; the server's parameters of protocol 12 and the coach's own
// communicationTimeout, worldModelHistory, clangMinVersion and clangMaxVersion.
#define KIV_COACH_INT_OPTIONS(X)                                                                              \
  X(catch_ban_cycle, 5) X(clangMaxVersion, 8) X(clangMinVersion, 7) X(clang_advice_win, 1)                  \
  X(clang_define_win, 1) X(clang_del_win, 1) X(clang_info_win, 1) X(clang_mess_delay, 50)                   \
  X(clang_mess_per_cycle, 1) X(clang_meta_win, 1) X(clang_rule_win, 1) X(clang_win_size, 300)               \
  X(coach_port, 6001) X(communicationTimeout, 10) X(connect_wait, 300) X(drop_ball_time, 200)               \
  X(freeform_send_period, 20) X(freeform_wait_period, 600) X(game_log_compression, 0)                       \
  X(game_log_version, 4) X(game_over_wait, 100) X(goalie_max_moves, 2) X(half_time, 300) X(hear_decay, 1)  \
  X(hear_inc, 1) X(hear_max, 1) X(keepaway_start, -1) X(kick_off_wait, 100) X(max_goal_kicks, 3)            \
  X(nr_extra_halfs, 2) X(nr_normal_halfs, 2) X(olcoach_port, 6002) X(pen_before_setup_wait, 30)             \
  X(pen_max_extra_kicks, 10) X(pen_nr_kicks, 5) X(pen_ready_wait, 50) X(pen_setup_wait, 100)                \
  X(pen_taken_wait, 200) X(point_to_ban, 5) X(point_to_duration, 20) X(port, 6000) X(recv_step, 10)         \
  X(say_coach_cnt_max, 128) X(say_coach_msg_size, 128) X(say_msg_size, 10) X(send_step, 150)                \
  X(send_vi_step, 100) X(sense_body_step, 100) X(simulator_step, 100) X(slow_down_factor, 1)                \
  X(start_goal_l, 0) X(start_goal_r, 0) X(synch_micro_sleep, 1) X(synch_offset, 60) X(synch_see_offset, 30) \
  X(tackle_cycles, 10) X(text_log_compression, 0) X(worldModelHistory, 20)

// Defaults such as 3 or -180 need no decimal point here, because the list is expanded into double
// fields. A setting that has to keep a fraction belongs in this list: 2.7 put into an int field
// would be cut to 2.
#define KIV_COACH_DOUBLE_OPTIONS(X)                                                                            \
  X(audio_cut_dist, 50) X(ball_accel_max, 2.7) X(ball_decay, 0.94) X(ball_rand, 0.05) X(ball_size, 0.085)    \
  X(ball_speed_max, 3) X(ball_stuck_area, 3) X(ball_weight, 0.2) X(catch_probability, 1)                     \
  X(catchable_area_l, 1.2) X(catchable_area_w, 1) X(ckick_margin, 1) X(control_radius, 2)                    \
  X(control_radius_width, 1.7) X(dash_power_rate, 0.006) X(effort_dec, 0.005) X(effort_dec_thr, 0.3)        \
  X(effort_inc, 0.01) X(effort_inc_thr, 0.6) X(effort_init, 1) X(effort_max, 1) X(effort_min, 0.6)          \
  X(extra_stamina, 0) X(goal_width, 14.02) X(inertia_moment, 5) X(keepaway_length, 20)                      \
  X(keepaway_width, 20) X(kick_power_rate, 0.027) X(kick_rand, 0.1) X(kick_rand_factor_l, 1)                \
  X(kick_rand_factor_r, 1) X(kickable_area, 1.085) X(kickable_margin, 0.7) X(max_back_tackle_power, 50)     \
  X(max_tackle_power, 100) X(maxmoment, 180) X(maxneckang, 90) X(maxneckmoment, 180) X(maxpower, 100)       \
  X(minmoment, -180) X(minneckang, -90) X(minneckmoment, -180) X(minpower, -100)                            \
  X(offside_active_area_size, 2.5) X(offside_kick_margin, 9.15) X(pen_dist_x, 42.5)                         \
  X(pen_max_goalie_dist_x, 14) X(player_accel_max, 1) X(player_decay, 0.4) X(player_rand, 0.1)              \
  X(player_size, 0.3) X(player_speed_max, 1.2) X(player_speed_max_min, 0.8) X(player_weight, 60)            \
  X(prand_factor_l, 1) X(prand_factor_r, 1) X(quantize_step, 0.1) X(quantize_step_dir, -1)                  \
  X(quantize_step_dir_team_l, -1) X(quantize_step_dir_team_r, -1) X(quantize_step_dist_l_team_l, -1)        \
  X(quantize_step_dist_l_team_r, -1) X(quantize_step_dist_team_l, -1) X(quantize_step_dist_team_r, -1)      \
  X(quantize_step_l, 0.01) X(recover_dec, 0.002) X(recover_dec_thr, 0.3) X(recover_init, 1)                 \
  X(recover_min, 0.5) X(slowness_on_top_for_left_team, 1) X(slowness_on_top_for_right_team, 1)              \
  X(stamina_inc_max, 45) X(stamina_max, 4000) X(stopped_ball_vel, 0.01) X(tackle_back_dist, 0)              \
  X(tackle_dist, 2) X(tackle_exponent, 6) X(tackle_power_rate, 0.027) X(tackle_width, 1.25)                 \
  X(visible_angle, 90) X(visible_distance, 3) X(wind_ang, 0) X(wind_dir, 0) X(wind_force, 0) X(wind_rand, 0)

// In an OptionMap the default travels as a double whatever the field's type is, so true stands
// there as 1.0 and false as 0.0.
#define KIV_COACH_BOOL_OPTIONS(X)                                                                           \
  X(auto_mode, false) X(back_passes, true) X(coach, false) X(coach_w_referee, false)                      \
  X(forbid_kick_off_offside, true) X(free_kick_faults, true) X(fullstate_l, false) X(fullstate_r, false)  \
  X(game_log_dated, true) X(game_log_fixed, false) X(game_logging, true) X(keepaway, false)               \
  X(keepaway_log_dated, true) X(keepaway_log_fixed, false) X(keepaway_logging, true) X(log_times, false)  \
  X(old_coach_hear, false) X(pen_allow_mult_kicks, true) X(pen_coach_moves_players, true)                 \
  X(pen_random_winner, false) X(penalty_shoot_outs, true) X(profile, false) X(proper_goal_kicks, false)   \
  X(record_messages, false) X(send_comms, false) X(synch_mode, false) X(team_actuator_noise, false)        \
  X(text_log_dated, true) X(text_log_fixed, false) X(text_logging, true) X(use_offside, true)             \
  X(verbose, false) X(wind_none, false) X(wind_random, false)

// Strings have a list and a map of their own because their default is text, which the double in an
// OptionMap entry can't hold.
#define KIV_COACH_STRING_OPTIONS(X)                                                                       \
  X(formation_xml_file, "kiv_formation_std.xml") X(game_log_dir, "./") X(game_log_fixed_name, "rcssserver") \
  X(keepaway_log_dir, "./") X(keepaway_log_fixed_name, "rcssserver")                                     \
  X(landmark_file, "~/.rcssserver-landmark.xml") X(log_date_format, "%Y%m%d%H%M-") X(team_l_start, "")    \
  X(team_r_start, "") X(text_log_dir, "") X(text_log_fixed_name, "rcssserver")

// All settings of the coach: built-in defaults, then "coach.conf", then the
// command line, then the server's parameters. Every part of the coach reads
// the fields of globalConf directly.
class Configuration {
public:
  // Tells which type the untyped address in an OptionMap entry really has. The tag and the field
  // must agree, since reading a bool through an int pointer would touch bytes of neighbouring
  // fields. The value 3 is not assigned.
  enum PARAM_TYPE : int {
    PARAM_INT = 0,
    PARAM_DOUBLE = 1,
    PARAM_BOOL = 2,
    PARAM_VECTOR = 4,
    PARAM_VECTOR_ARRAY = 5,
    PARAM_INT_ARRAY = 6
  };
  // key -> ((field address, type), default: the value, or the element count of an array)
  using OptionMap = std::map<std::string, std::pair<std::pair<void*, PARAM_TYPE>, double>>;
  // key -> (field address, default text)
  using StringOptionMap = std::map<std::string, std::pair<std::string*, std::string>>;

  // Logical lines of a settings file longer than this are skipped.
  static constexpr int LINE_BUFFER_SIZE = 16384;

  // The scalar fields below have no initialisers in the class, so their starting values have to be
  // set by the constructor. A new field without a key is in no list and needs its own starting
  // value there.
  Configuration();

  // The map is returned by value, but its addresses refer to this object: writing through an entry
  // changes the setting, while adding or erasing entries affects just the caller's copy. Copying a
  // Configuration doesn't redirect maps taken earlier, which still point into the source object.
  OptionMap getOptionMap();
  StringOptionMap getStringOptionMap();

  // The caller picks the accessor that fits the entry's PARAM_TYPE. As a static method that is
  // given just an iterator, it has no map to compare with, so a failed find, which yields end(),
  // must be ruled out before the call. The same holds for the accessors that follow.
  static int* getIntPtr(OptionMap::iterator entry);
  static double* getDoublePtr(OptionMap::iterator entry);
  static bool* getBoolPtr(OptionMap::iterator entry);
  static Vector* getVectorPtr(OptionMap::iterator entry);
  // Ask for this first when the key comes from outside, then choose the matching pointer accessor.
  static PARAM_TYPE getOptionType(OptionMap::iterator entry);

  // The next logical line (continuations joined, "#" and empty lines dropped,
  // the first colon made a blank), or null at the end. The text lives in one
  // buffer that the next call overwrites.
  char* readLine(FILE* file);
  static int scanArrayOfVector(char* line, std::vector<Vector>* target);
  static int scanArrayOfInt(char* line, std::vector<int>* target);
  void readConfigurationFile();
  void parseServerParameters(std::string const& message);

// Declares the fields from the lists: X(port, 6000) becomes "int port;" and the default is dropped
// at this point. Adding an entry to a list therefore adds a member and changes the layout of the
// class, so everything that includes this header has to be rebuilt.
#define KIV_COACH_DECLARE_INT(name, value) int name;
#define KIV_COACH_DECLARE_DOUBLE(name, value) double name;
#define KIV_COACH_DECLARE_BOOL(name, value) bool name;
#define KIV_COACH_DECLARE_STRING(name, value) std::string name;
  KIV_COACH_INT_OPTIONS(KIV_COACH_DECLARE_INT)
  KIV_COACH_DOUBLE_OPTIONS(KIV_COACH_DECLARE_DOUBLE)
  KIV_COACH_BOOL_OPTIONS(KIV_COACH_DECLARE_BOOL)
  KIV_COACH_STRING_OPTIONS(KIV_COACH_DECLARE_STRING)
#undef KIV_COACH_DECLARE_INT
#undef KIV_COACH_DECLARE_DOUBLE
#undef KIV_COACH_DECLARE_BOOL
#undef KIV_COACH_DECLARE_STRING

  // Fields without a key.
  std::string configFileName;
  // Sent in both the init and the reconnect message, so it has to be final before either handshake
  // starts.
  std::string teamName;
  std::string coachName;
  std::string opponentTeamName;
  std::string host;
  bool reconnect;
  // Used by the reconnect handshake, where 1 to 11 select ownPlayerId and other numbers leave it
  // undefined.
  int uniformNumber;
  int numberOfOwnPlayers;
  int numberOfOpponents;
  // Derived from uniformNumber on reconnect by adding 11, so number 7 gives the id with value 18.
  PLAYER_ID ownPlayerId;
  int playingSide;  // 0 left, 1 right, 2 not known yet
  // Taken from the server's answer to a reconnect. An answer without such a word leaves the
  // previous text in place.
  std::string playModeWord;
  int maxPlayerCount;
  bool sayFormation;

private:
  // Both maps come in by reference, so a caller can build them once and use them for a whole run
  // of lines.
  void applyConfigurationLine(char const* line, OptionMap& options, StringOptionMap& strings);
  void applyServerParameter(std::string const& name, std::string const& value, OptionMap& options,
                            StringOptionMap& strings);

  // Held inside the object, so each Configuration is more than 16 KiB large and is better not
  // placed on a small stack. A line returned by readLine lies in here and is gone when the object
  // is.
  char lineBuffer[LINE_BUFFER_SIZE];
};

#endif
