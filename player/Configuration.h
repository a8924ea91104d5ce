#ifndef KIV_PLAYER_CONFIGURATION_H
#define KIV_PLAYER_CONFIGURATION_H

#include "server/ServerTypes.h"

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The player's settings: agent settings, coach settings, the simulation server's
// parameters and a few values learnt at start-up. One process-wide object shared by
// the player and its plug-in libraries; text sources set fields by name through
// the three name maps.
class Configuration {
public:
  // Kinds of a map entry.
  enum ParameterKind { KIND_NONE = 0, KIND_BOOL = 1, KIND_INT = 2, KIND_DOUBLE = 3, KIND_STRING = 4 };

  // One named field: its kind, its address and its built-in default.
  struct configParameter {
    int type = KIND_NONE;
    void* field = nullptr;
    void* defaultValue = nullptr;
    std::string text;
  };

  typedef std::map<std::string, configParameter> ConfigMap;

  static Configuration* instance();

  // Uniform numbers of the own team's or the opponents' players on the field: the
  // heard ones while as many as numberOfOwnPlayers / numberOfOpponents, else 1 to that size.
  std::vector<int> numbersOnField(bool ownTeam) const;

  // Reads "name value" lines into the agent settings.
  void readConfigurationFile(std::string const& fileName);
  // Next line of the file that is neither a comment nor empty, null at the end.
  // The text lives in a static buffer that the next call overwrites.
  char* readLine(FILE* file);

  void setDefaultParameters(ConfigMap const& map);
  void setDefaultAgentParameters();
  void setDefaultCoachParameters();
  void setDefaultServerParameters();

  void initAgentConfigMap();
  void initCoachConfigMap();
  void initServerConfigMap();

  // Sets the server fields named by a "(server_param ...)" message.
  void parseServerParameters(std::string const& message);

  // Agent settings.
  std::string timer;
  int bodyInfoBufferSize;
  int sendActionTimeOffset;
  int sendActionSafetyTime;
  double minInterruptDiffTime;
  bool awaitHearInfos;
  bool synchSeeConfirmed;
  int connectTimeout;
  int protocolVersion;
  int worldModelHistory;
  std::string behaviorFile;
  std::string formationFile;
  bool useDatFiles;
  bool validateFiles;
  bool skipPP;
  bool useFullState;
  bool learning;
  std::string learningClass;
  int tEpisodes;
  bool newVF;
  bool newMA;
  std::string rlconf;
  std::string vffile_dribbleHeteroFast;
  std::string mafile_dribbleHeteroFast;
  std::string vffile_dribbleStdFast;
  std::string mafile_dribbleStdFast;
  std::string vffile_dribbleStdSlow;
  std::string mafile_dribbleStdSlow;
  std::string formationDir;
  std::string behaviorDir;
  std::string learningDir;
  std::string teamName;
  std::string opponentName;
  std::string serverName;
  int qorport;
  std::string qorhost;
  bool qor;
  bool isGoalie;
  int playerNumber;
  int numberOfOwnPlayers;
  int numberOfOpponents;
  int maxPlayerCount;
  // Uniform numbers of the players on the field as the coach last named them,
  // ascending (empty until then); used by numbersOnField while they fit the team size.
  std::vector<int> ownNumbersOnField;
  std::vector<int> opponentNumbersOnField;
  PLAYER_ID myId;        // set from the init reply; UNDEF_PLAYER until then
  int playingSide;       // 0 left, 1 right; 2 until the init reply
  std::string startPlayMode;
  int clangMinVersion;
  int clangMaxVersion;
  bool clangVersionOK;
  bool waitForCoachFormation;
  bool printOptionTree;
  int penaltySide;       // 0 left, 1 right; 2 until a penalty shoot-out starts

  // Coach settings.
  std::string coachName;
  bool sayFormation;

  // Server parameters.
  double audio_cut_dist;
  bool auto_mode;
  bool back_passes;
  double ball_accel_max;
  double ball_decay;
  double ball_rand;
  double ball_size;
  double ball_speed_max;
  double ball_stuck_area;
  double ball_weight;
  double catchable_area_l;
  double catchable_area_w;
  int catch_ban_cycle;
  double catch_probability;
  double ckick_margin;
  int clang_advice_win;
  int clang_define_win;
  int clang_del_win;
  int clang_info_win;
  int clang_mess_delay;
  int clang_mess_per_cycle;
  int clang_meta_win;
  int clang_rule_win;
  int clang_win_size;
  bool coach;
  std::string coach_msg_file;
  int coach_port;
  bool coach_w_referee;
  int connect_wait;
  double control_radius;
  double dash_power_rate;
  int drop_ball_time;
  double effort_dec;
  double effort_dec_thr;
  double effort_inc;
  double effort_inc_thr;
  double effort_init;
  double effort_min;
  double extra_stamina;
  bool forbid_kick_off_offside;
  int freeform_send_period;
  int freeform_wait_period;
  bool free_kick_faults;
  bool fullstate_l;
  bool fullstate_r;
  int game_log_compression;
  bool game_log_dated;
  std::string game_log_dir;
  bool game_log_fixed;
  std::string game_log_fixed_name;
  bool game_logging;
  int game_log_version;
  int game_over_wait;
  int goalie_max_moves;
  double goal_width;
  int half_time;
  int hear_decay;
  int hear_inc;
  int hear_max;
  double inertia_moment;
  bool keepaway;
  double keepaway_length;
  bool keepaway_log_dated;
  std::string keepaway_log_dir;
  bool keepaway_log_fixed;
  std::string keepaway_log_fixed_name;
  bool keepaway_logging;
  int keepaway_start;
  double keepaway_width;
  double kickable_margin;
  int kick_off_wait;
  double kick_power_rate;
  double kick_rand;
  double kick_rand_factor_l;
  double kick_rand_factor_r;
  std::string landmark_file;
  std::string log_date_format;
  bool log_times;
  double max_back_tackle_power;
  int max_goal_kicks;
  double maxmoment;
  int max_monitors;
  double maxneckang;
  double maxneckmoment;
  double maxpower;
  double max_tackle_power;
  double min_catch_probability;
  double minmoment;
  double minneckang;
  double minneckmoment;
  double minpower;
  int nr_extra_halfs;
  int nr_normal_halfs;
  double offside_active_area_size;
  double offside_kick_margin;
  int olcoach_port;
  bool old_coach_hear;
  bool pen_allow_mult_kicks;
  bool penalty_shoot_outs;
  int pen_before_setup_wait;
  bool pen_coach_moves_players;
  double pen_dist_x;
  int pen_max_extra_kicks;
  double pen_max_goalie_dist_x;
  int pen_nr_kicks;
  bool pen_random_winner;
  int pen_ready_wait;
  int pen_setup_wait;
  int pen_taken_wait;
  double player_accel_max;
  double player_decay;
  double player_rand;
  double player_size;
  double player_speed_max;
  double player_speed_max_min;
  double player_weight;
  int point_to_ban;
  int point_to_duration;
  int port;
  double prand_factor_l;
  double prand_factor_r;
  bool profile;
  bool proper_goal_kicks;
  double quantize_step;
  double quantize_step_l;
  bool record_messages;
  double recover_dec;
  double recover_dec_thr;
  double recover_init;
  double recover_min;
  int recv_step;
  double reliable_catch_area_l;
  int say_coach_cnt_max;
  int say_coach_msg_size;
  int say_msg_size;
  bool send_comms;
  int send_step;
  int send_vi_step;
  int sense_body_step;
  int simulator_step;
  int slow_down_factor;
  double slowness_on_top_for_left_team;
  double slowness_on_top_for_right_team;
  double stamina_inc_max;
  double stamina_max;
  int start_goal_l;
  int start_goal_r;
  double stopped_ball_vel;
  int synch_micro_sleep;
  bool synch_mode;
  int synch_offset;
  int synch_see_offset;
  double tackle_back_dist;
  int tackle_cycles;
  double tackle_dist;
  double tackle_exponent;
  double tackle_power_rate;
  double tackle_width;
  bool team_actuator_noise;
  std::string team_l_start;
  std::string team_r_start;
  int text_log_compression;
  bool text_log_dated;
  std::string text_log_dir;
  bool text_log_fixed;
  std::string text_log_fixed_name;
  bool text_logging;
  bool use_offside;
  bool verbose;
  std::string version;
  double visible_angle;
  double visible_distance;
  double wind_ang;
  double wind_dir;
  double wind_force;
  bool wind_none;
  double wind_rand;
  bool wind_random;
  double recover_max;
  double effort_max;

  ConfigMap theAgentConfigMap;
  ConfigMap theCoachConfigMap;
  ConfigMap theServerConfigMap;

private:
  Configuration();
  ~Configuration();
  Configuration(Configuration const&) = delete;
  Configuration& operator=(Configuration const&) = delete;

  void addParameter(ConfigMap& map, std::string const& name, bool* field, bool defaultValue);
  void addParameter(ConfigMap& map, std::string const& name, int* field, int defaultValue);
  void addParameter(ConfigMap& map, std::string const& name, double* field, double defaultValue);
  void addParameter(ConfigMap& map, std::string const& name, std::string* field,
                    std::string const& defaultValue);

  void readSettingLine(std::string const& line);
  void setServerParameter(std::string const& name, std::string const& value);

  // Storage of the registered defaults (stable addresses).
  std::deque<bool> boolDefaults;
  std::deque<int> intDefaults;
  std::deque<double> doubleDefaults;
  std::deque<std::string> stringDefaults;
};

#endif
