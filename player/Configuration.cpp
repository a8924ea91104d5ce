/*
 * Keeps the player's settings in typed fields and fills them from built-in defaults, a settings
 * file and the server's parameter message. Tables tie each setting name to a kind tag, an untyped
 * pointer to its field and a pointer to its stored default, so the same few routines serve every
 * setting. The constructor has to fill the tables before it copies defaults, because the copying
 * walks the tables. File lines go from readLine through readSettingLine to the agent table, while
 * the server's message goes from parseServerParameters through setServerParameter to the server
 * table. Both paths share setScalarFromText for bool, int and double and part ways for strings,
 * which are quoted in the file but taken verbatim from the message.
 */
#include "player/Configuration.h"

#include "player/EnumMap.h"
#include "player/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// Longest settings line (without its line end) that is taken.
constexpr std::size_t MAX_LINE_LENGTH = 511;

// Compares just the prefix's length, so whatever follows in the text is ignored. A text shorter
// than the prefix does not match, since the comparison meets its NUL first.
bool startsWith(char const* text, char const* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// "yes", "on", "true" (all lower or all upper case) or a leading '1' read as true.
bool readBoolText(char const* text) {
  // The words are matched as prefixes, so "1", "10" and "on," all read as true. Mixed case such as
  // "Yes" or "True" matches none of them and reads as false, as does an empty text, whose first
  // character is the NUL.
  return startsWith(text, "yes") || startsWith(text, "YES") || startsWith(text, "on") ||
         startsWith(text, "ON") || startsWith(text, "true") || startsWith(text, "TRUE") ||
         text[0] == '1';
}

// Takes the leading decimal number and ignores the rest: "12abc" gives 12 and "010" gives 10,
// because base 10 rules out octal. Text without a leading number gives 0 and no error is reported,
// so a caller cannot tell it from a real 0.
int readIntText(char const* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

// Accepts exponents as well as plain decimals and gives 0.0 for text that does not start with a
// number. strtod follows the C locale's decimal point, so "0.94" needs a locale that uses a dot.
double readDoubleText(char const* text) { return std::strtod(text, nullptr); }

// The cast matters where char is signed: a byte above 127 would reach isspace as a negative value,
// which is undefined behaviour.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The text without a trailing "\n" or "\r\n".
std::string withoutLineEnd(std::string const& line) {
  // Works on a count of characters to keep, so an empty line needs no special case. "a b\r\n" has
  // 5 characters; the newline brings the count to 4, the carriage return to 3, leaving "a b".
  std::size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') {
    --end;
    // A carriage return is dropped only together with a newline after it; one at the very end of a
    // file without a newline stays part of the text.
    if (end > 0 && line[end - 1] == '\r') --end;
  }
  return line.substr(0, end);
}

// Splits off up to two white-space separated words.
int readTwoWords(std::string const& line, std::string& name, std::string& value) {
  // Lets one loop fill both outputs. A word that is not found leaves its string as the caller
  // passed it.
  std::string* words[2] = {&name, &value};
  int count = 0;
  std::size_t pos = 0;
  while (count < 2) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    // Trailing blanks lead here: skipping them reached the end of the line, so there is no further
    // word to cut out.
    if (pos >= line.size()) break;
    std::size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos])) ++pos;
    *words[count] = line.substr(start, pos - start);
    ++count;
  }
  // Gives 2, 1, or -1 when the line holds nothing but white space. Callers test for less than 2,
  // which covers both failures, and the number goes into the log message. Words after the second
  // are ignored.
  return count == 0 ? -1 : count;
}

// Value of a quoted string setting: after the first run of quotes, up to the next
// quote or the end of the line; the line end never belongs to it.
bool readQuotedValue(std::string const& line, std::string& value) {
  // The line end is cut first so that a value without a closing quote does not pick up the
  // newline.
  std::string content = withoutLineEnd(line);
  std::size_t quote = content.find('"');
  // Without any quote the output string is left untouched, and the caller can keep the setting's
  // current value.
  if (quote == std::string::npos) return false;
  std::size_t start = content.find_first_not_of('"', quote);
  // Nothing but quotes follows the first one, as in opponentName "", which is a valid way to set
  // an empty string and therefore counts as success.
  if (start == std::string::npos) {
    value.clear();
    return true;
  }
  // For teamName "My Team" the start is the M and the end is the closing quote, so the value is My
  // Team with its blank. Without a closing quote the value runs to the end of the content.
  std::size_t end = content.find('"', start);
  value = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

// A bool, int or double parameter set from its text; false, with nothing set, for
// any other kind.
bool setScalarFromText(Configuration::configParameter const& parameter, std::string const& value) {
  // The field is an untyped pointer, so the cast is right only if the tag matches the field's real
  // type. The addParameter overloads guarantee that by setting both together; an entry built by
  // hand would have to keep the same rule.
  switch (parameter.type) {
    case Configuration::KIND_BOOL:
      *static_cast<bool*>(parameter.field) = readBoolText(value.c_str());
      return true;
    case Configuration::KIND_INT:
      *static_cast<int*>(parameter.field) = readIntText(value.c_str());
      return true;
    case Configuration::KIND_DOUBLE:
      *static_cast<double*>(parameter.field) = readDoubleText(value.c_str());
      return true;
    // Strings land here too. They are left to the callers because the settings file and the server
    // message mark off string values differently.
    default:
      return false;
  }
}

// Takes the error number as an argument instead of reading errno itself: callers copy errno right
// after the failed call, before building text or logging can change it.
std::string systemErrorText(int error) {
  return "errno = " + std::to_string(error) + "  -  " + std::strerror(error);
}

}  // namespace

// The object is created on the first call, and the language makes that creation happen once even
// if several threads arrive together. It lives until program exit, so callers must not delete the
// pointer.
Configuration* Configuration::instance() {
  static Configuration theConfiguration;
  return &theConfiguration;
}

Configuration::Configuration() {
  std::cout << ">> creating Configuration Singleton" << std::endl;
  // The three tables come first; copying defaults from a table that is still empty would set
  // nothing and leave its fields uninitialised or as their own initialisers made them.
  initAgentConfigMap();
  initCoachConfigMap();
  initServerConfigMap();
  setDefaultAgentParameters();
  setDefaultCoachParameters();
  setDefaultServerParameters();
  // These three are not in any table, so the setDefault methods do not touch them and a later
  // reset to defaults leaves them as they are.
  myId = UNDEF_PLAYER;
  playingSide = 2;
  penaltySide = 2;
}

// Prefers the heard shirt numbers but uses them only when the list is complete for the configured
// team size; otherwise it falls back to 1 up to that size. With a size of 11 and 7 numbers heard,
// the result is 1 to 11, not the 7 heard.
std::vector<int> Configuration::numbersOnField(bool ownTeam) const {
  std::vector<int> const& heard = ownTeam ? ownNumbersOnField : opponentNumbersOnField;
  int const size = ownTeam ? numberOfOwnPlayers : numberOfOpponents;
  // The cast keeps the comparison signed. A negative size would otherwise turn into a huge
  // unsigned value; here it simply fails to match, the loop below does not run and the result is
  // empty.
  if (static_cast<int>(heard.size()) == size) return heard;
  std::vector<int> numbers;
  for (int number = 1; number <= size; ++number) numbers.push_back(number);
  return numbers;
}

Configuration::~Configuration() {
  std::cout << "<< destroying Configuration Singleton" << std::endl;
  theServerConfigMap.clear();
  theCoachConfigMap.clear();
  theAgentConfigMap.clear();
}

// Overload resolution on the field's pointer type picks the kind tag, so tag and field cannot
// disagree. The field must live as long as the table, which holds when it is a member of this
// object. Registering a name twice replaces the earlier entry.
void Configuration::addParameter(ConfigMap& map, std::string const& name, bool* field,
                                 bool defaultValue) {
  // The default is stored first because the entry keeps the address of that stored copy, not of
  // the argument, which is gone after the call. The container must not move its elements on later
  // push_backs: a std::deque keeps such addresses valid, a growing std::vector does not.
  boolDefaults.push_back(defaultValue);
  map[name] = configParameter{KIND_BOOL, field, &boolDefaults.back(), ""};
}

// Works like the bool overload, with its own container, so the stored pointer really points at an
// int when setDefaultParameters casts it back.
void Configuration::addParameter(ConfigMap& map, std::string const& name, int* field,
                                 int defaultValue) {
  intDefaults.push_back(defaultValue);
  map[name] = configParameter{KIND_INT, field, &intDefaults.back(), ""};
}

// Takes the double fields. An integer literal as default is converted on the way in, so the stored
// copy is a double in any case.
void Configuration::addParameter(ConfigMap& map, std::string const& name, double* field,
                                 double defaultValue) {
  doubleDefaults.push_back(defaultValue);
  map[name] = configParameter{KIND_DOUBLE, field, &doubleDefaults.back(), ""};
}

// Takes the string fields. A quoted literal as default becomes a std::string here; it cannot slip
// into the bool overload, because the field argument is a std::string pointer.
void Configuration::addParameter(ConfigMap& map, std::string const& name, std::string* field,
                                 std::string const& defaultValue) {
  stringDefaults.push_back(defaultValue);
  map[name] = configParameter{KIND_STRING, field, &stringDefaults.back(), ""};
}

// Fills the table that readSettingLine searches, so a name listed here is one the settings file
// can set. To add a setting, add its field and a row here; default, lookup and parsing then follow
// from the row.
void Configuration::initAgentConfigMap() {
  std::cout << "   Configuration::initAgentConfigMap   " << std::flush;
  // The variable may be absent, and building a std::string from a null pointer is undefined, hence
  // the test below. With LEARNING_DIR=/data/l the default becomes /data/l/rl-dribble.conf; without
  // it, ../data/learning/rl-dribble.conf.
  char const* learningDirectory = std::getenv("LEARNING_DIR");
  std::string rlconfDefault =
      std::string(learningDirectory != nullptr ? learningDirectory : "../data/learning") +
      "/rl-dribble.conf";

  addParameter(theAgentConfigMap, "serverName", &serverName, "localhost");
  addParameter(theAgentConfigMap, "connectTimeout", &connectTimeout, 5);
  addParameter(theAgentConfigMap, "protocolVersion", &protocolVersion, 12);
  addParameter(theAgentConfigMap, "clangMinVersion", &clangMinVersion, 7);
  addParameter(theAgentConfigMap, "clangMaxVersion", &clangMaxVersion, 8);
  addParameter(theAgentConfigMap, "clangVersionOK", &clangVersionOK, false);
  addParameter(theAgentConfigMap, "timer", &timer, "asyncTimer");
  addParameter(theAgentConfigMap, "bodyInfoBufferSize", &bodyInfoBufferSize, 30);
  addParameter(theAgentConfigMap, "sendActionTimeOffset", &sendActionTimeOffset, 20);
  addParameter(theAgentConfigMap, "sendActionSafetyTime", &sendActionSafetyTime, 10);
  addParameter(theAgentConfigMap, "minInterruptDiffTime", &minInterruptDiffTime, 1.0);
  addParameter(theAgentConfigMap, "awaitHearInfos", &awaitHearInfos, false);
  addParameter(theAgentConfigMap, "synchSeeConfirmed", &synchSeeConfirmed, false);
  addParameter(theAgentConfigMap, "teamName", &teamName, "Velmora");
  addParameter(theAgentConfigMap, "opponentName", &opponentName, "");
  addParameter(theAgentConfigMap, "startPlayMode", &startPlayMode, "before_kick_off");
  addParameter(theAgentConfigMap, "isGoalie", &isGoalie, false);
  addParameter(theAgentConfigMap, "playerNumber", &playerNumber, 2147483647);
  addParameter(theAgentConfigMap, "numberOfOpponents", &numberOfOpponents, 11);
  addParameter(theAgentConfigMap, "numberOfOwnPlayers", &numberOfOwnPlayers, 11);
  addParameter(theAgentConfigMap, "maxPlayerCount", &maxPlayerCount, 22);
  addParameter(theAgentConfigMap, "qor", &qor, false);
  addParameter(theAgentConfigMap, "qorport", &qorport, 6010);
  addParameter(theAgentConfigMap, "qorhost", &qorhost, "localhost");
  addParameter(theAgentConfigMap, "worldModelHistory", &worldModelHistory, 20);
  addParameter(theAgentConfigMap, "useFullState", &useFullState, false);
  addParameter(theAgentConfigMap, "waitForCoachFormation", &waitForCoachFormation, false);
  addParameter(theAgentConfigMap, "printOptionTree", &printOptionTree, false);
  addParameter(theAgentConfigMap, "useDatFiles", &useDatFiles, false);
  addParameter(theAgentConfigMap, "validateFiles", &validateFiles, true);
  addParameter(theAgentConfigMap, "skipPP", &skipPP, false);
  addParameter(theAgentConfigMap, "formationFile", &formationFile, "");
  addParameter(theAgentConfigMap, "behaviorFile", &behaviorFile, "");
  addParameter(theAgentConfigMap, "formationDir", &formationDir, "../data/formations");
  addParameter(theAgentConfigMap, "behaviorDir", &behaviorDir, "../data/behavior");
  // Keeps its fixed default whatever LEARNING_DIR says; the environment variable feeds only the
  // default of rlconf.
  addParameter(theAgentConfigMap, "learningDir", &learningDir, "../data/learning");
  addParameter(theAgentConfigMap, "learning", &learning, false);
  // Uses the path built above. It is merely the default, so a settings line for rlconf still
  // replaces it.
  addParameter(theAgentConfigMap, "rlconf", &rlconf, rlconfDefault);
  addParameter(theAgentConfigMap, "learningClass", &learningClass, "LearnDribblingSmart");
  addParameter(theAgentConfigMap, "newVF", &newVF, false);
  addParameter(theAgentConfigMap, "newMA", &newMA, false);
  addParameter(theAgentConfigMap, "tEpisodes", &tEpisodes, 0);
  addParameter(theAgentConfigMap, "vffile_dribbleHeteroFast", &vffile_dribbleHeteroFast, "dribbleHeteroFast.vf");
  addParameter(theAgentConfigMap, "mafile_dribbleHeteroFast", &mafile_dribbleHeteroFast, "dribbleHeteroFast.ma");
  addParameter(theAgentConfigMap, "vffile_dribbleStdFast", &vffile_dribbleStdFast, "dribbleStdFast.vf");
  addParameter(theAgentConfigMap, "mafile_dribbleStdFast", &mafile_dribbleStdFast, "dribbleStdFast.ma");
  addParameter(theAgentConfigMap, "vffile_dribbleStdSlow", &vffile_dribbleStdSlow, "dribbleStdSlow.vf");
  addParameter(theAgentConfigMap, "mafile_dribbleStdSlow", &mafile_dribbleStdSlow, "dribbleStdSlow.ma");

  // Counts distinct names in the table. A number lower than the rows above means that a name was
  // registered twice and the later row won.
  std::cout << "[" << theAgentConfigMap.size() << " config parameters]" << std::endl;
}

// Coach settings sit in a table of their own. The settings-file lookup searches the agent table,
// so listing a name here gives it a default but does not make it settable from that file.
void Configuration::initCoachConfigMap() {
  std::cout << "   Configuration::initCoachConfigMap   " << std::flush;
  addParameter(theCoachConfigMap, "coachName", &coachName, "");
  addParameter(theCoachConfigMap, "sayFormation", &sayFormation, false);
  std::cout << "[" << theCoachConfigMap.size() << " config parameters]" << std::endl;
}

// One row per server parameter: name, field, default.
void Configuration::initServerConfigMap() {
  std::cout << "   Configuration::initServerConfigMap  " << std::flush;
  // Names must be spelled exactly as the server sends them, because setServerParameter looks them
  // up by exact match and logs any other as unknown. The defaults here hold until a message
  // replaces them.
  addParameter(theServerConfigMap, "audio_cut_dist", &audio_cut_dist, 50.0);
  addParameter(theServerConfigMap, "auto_mode", &auto_mode, false);
  addParameter(theServerConfigMap, "back_passes", &back_passes, true);
  addParameter(theServerConfigMap, "ball_accel_max", &ball_accel_max, 2.7);
  addParameter(theServerConfigMap, "ball_decay", &ball_decay, 0.94);
  addParameter(theServerConfigMap, "ball_rand", &ball_rand, 0.05);
  addParameter(theServerConfigMap, "ball_size", &ball_size, 0.085);
  addParameter(theServerConfigMap, "ball_speed_max", &ball_speed_max, 3.0);
  addParameter(theServerConfigMap, "ball_stuck_area", &ball_stuck_area, 3.0);
  addParameter(theServerConfigMap, "ball_weight", &ball_weight, 0.2);
  addParameter(theServerConfigMap, "catchable_area_l", &catchable_area_l, 1.2);
  addParameter(theServerConfigMap, "catchable_area_w", &catchable_area_w, 1.0);
  addParameter(theServerConfigMap, "catch_ban_cycle", &catch_ban_cycle, 5);
  addParameter(theServerConfigMap, "catch_probability", &catch_probability, 1.0);
  addParameter(theServerConfigMap, "ckick_margin", &ckick_margin, 1.0);
  addParameter(theServerConfigMap, "clang_advice_win", &clang_advice_win, 1);
  addParameter(theServerConfigMap, "clang_define_win", &clang_define_win, 1);
  addParameter(theServerConfigMap, "clang_del_win", &clang_del_win, 1);
  addParameter(theServerConfigMap, "clang_info_win", &clang_info_win, 1);
  addParameter(theServerConfigMap, "clang_mess_delay", &clang_mess_delay, 50);
  addParameter(theServerConfigMap, "clang_mess_per_cycle", &clang_mess_per_cycle, 1);
  addParameter(theServerConfigMap, "clang_meta_win", &clang_meta_win, 1);
  addParameter(theServerConfigMap, "clang_rule_win", &clang_rule_win, 1);
  addParameter(theServerConfigMap, "clang_win_size", &clang_win_size, 300);
  addParameter(theServerConfigMap, "coach", &coach, false);
  addParameter(theServerConfigMap, "coach_msg_file", &coach_msg_file, "");
  addParameter(theServerConfigMap, "coach_port", &coach_port, 6001);
  addParameter(theServerConfigMap, "coach_w_referee", &coach_w_referee, false);
  addParameter(theServerConfigMap, "connect_wait", &connect_wait, 300);
  addParameter(theServerConfigMap, "control_radius", &control_radius, 2.0);
  addParameter(theServerConfigMap, "dash_power_rate", &dash_power_rate, 0.006);
  addParameter(theServerConfigMap, "drop_ball_time", &drop_ball_time, 200);
  addParameter(theServerConfigMap, "effort_dec", &effort_dec, 0.005);
  addParameter(theServerConfigMap, "effort_dec_thr", &effort_dec_thr, 0.3);
  addParameter(theServerConfigMap, "effort_inc", &effort_inc, 0.01);
  addParameter(theServerConfigMap, "effort_inc_thr", &effort_inc_thr, 0.6);
  addParameter(theServerConfigMap, "effort_init", &effort_init, 1.0);
  addParameter(theServerConfigMap, "effort_min", &effort_min, 0.6);
  addParameter(theServerConfigMap, "extra_stamina", &extra_stamina, 0.0);
  addParameter(theServerConfigMap, "forbid_kick_off_offside", &forbid_kick_off_offside, true);
  addParameter(theServerConfigMap, "freeform_send_period", &freeform_send_period, 20);
  addParameter(theServerConfigMap, "freeform_wait_period", &freeform_wait_period, 600);
  addParameter(theServerConfigMap, "free_kick_faults", &free_kick_faults, true);
  addParameter(theServerConfigMap, "fullstate_l", &fullstate_l, false);
  addParameter(theServerConfigMap, "fullstate_r", &fullstate_r, false);
  addParameter(theServerConfigMap, "game_log_compression", &game_log_compression, 0);
  addParameter(theServerConfigMap, "game_log_dated", &game_log_dated, true);
  addParameter(theServerConfigMap, "game_log_dir", &game_log_dir, "./");
  addParameter(theServerConfigMap, "game_log_fixed", &game_log_fixed, false);
  addParameter(theServerConfigMap, "game_log_fixed_name", &game_log_fixed_name, "rcssserver");
  addParameter(theServerConfigMap, "game_logging", &game_logging, true);
  addParameter(theServerConfigMap, "game_log_version", &game_log_version, 4);
  addParameter(theServerConfigMap, "game_over_wait", &game_over_wait, 100);
  addParameter(theServerConfigMap, "goalie_max_moves", &goalie_max_moves, 2);
  addParameter(theServerConfigMap, "goal_width", &goal_width, 14.02);
  addParameter(theServerConfigMap, "half_time", &half_time, 300);
  addParameter(theServerConfigMap, "hear_decay", &hear_decay, 1);
  addParameter(theServerConfigMap, "hear_inc", &hear_inc, 1);
  addParameter(theServerConfigMap, "hear_max", &hear_max, 1);
  addParameter(theServerConfigMap, "inertia_moment", &inertia_moment, 5.0);
  addParameter(theServerConfigMap, "keepaway", &keepaway, false);
  addParameter(theServerConfigMap, "keepaway_length", &keepaway_length, 20.0);
  addParameter(theServerConfigMap, "keepaway_log_dated", &keepaway_log_dated, true);
  addParameter(theServerConfigMap, "keepaway_log_dir", &keepaway_log_dir, "./");
  addParameter(theServerConfigMap, "keepaway_log_fixed", &keepaway_log_fixed, false);
  addParameter(theServerConfigMap, "keepaway_log_fixed_name", &keepaway_log_fixed_name, "rcssserver");
  addParameter(theServerConfigMap, "keepaway_logging", &keepaway_logging, true);
  addParameter(theServerConfigMap, "keepaway_start", &keepaway_start, -1);
  addParameter(theServerConfigMap, "keepaway_width", &keepaway_width, 20.0);
  addParameter(theServerConfigMap, "kickable_margin", &kickable_margin, 0.7);
  addParameter(theServerConfigMap, "kick_off_wait", &kick_off_wait, 100);
  addParameter(theServerConfigMap, "kick_power_rate", &kick_power_rate, 0.027);
  addParameter(theServerConfigMap, "kick_rand", &kick_rand, 0.1);
  addParameter(theServerConfigMap, "kick_rand_factor_l", &kick_rand_factor_l, 1.0);
  addParameter(theServerConfigMap, "kick_rand_factor_r", &kick_rand_factor_r, 1.0);
  // Stored as plain text: the tilde is not expanded at this point.
  addParameter(theServerConfigMap, "landmark_file", &landmark_file, "~/.rcssserver-landmark.xml");
  // Also kept as it stands; the percent fields are not filled in here.
  addParameter(theServerConfigMap, "log_date_format", &log_date_format, "%Y%m%d%H%M-");
  addParameter(theServerConfigMap, "log_times", &log_times, false);
  addParameter(theServerConfigMap, "max_back_tackle_power", &max_back_tackle_power, 50.0);
  addParameter(theServerConfigMap, "max_goal_kicks", &max_goal_kicks, 3);
  addParameter(theServerConfigMap, "maxmoment", &maxmoment, 180.0);
  addParameter(theServerConfigMap, "max_monitors", &max_monitors, -1);
  addParameter(theServerConfigMap, "maxneckang", &maxneckang, 90.0);
  addParameter(theServerConfigMap, "maxneckmoment", &maxneckmoment, 180.0);
  addParameter(theServerConfigMap, "maxpower", &maxpower, 100.0);
  addParameter(theServerConfigMap, "max_tackle_power", &max_tackle_power, 100.0);
  addParameter(theServerConfigMap, "min_catch_probability", &min_catch_probability, 1.0);
  addParameter(theServerConfigMap, "minmoment", &minmoment, -180.0);
  addParameter(theServerConfigMap, "minneckang", &minneckang, -90.0);
  addParameter(theServerConfigMap, "minneckmoment", &minneckmoment, -180.0);
  addParameter(theServerConfigMap, "minpower", &minpower, -100.0);
  addParameter(theServerConfigMap, "nr_extra_halfs", &nr_extra_halfs, 2);
  addParameter(theServerConfigMap, "nr_normal_halfs", &nr_normal_halfs, 2);
  addParameter(theServerConfigMap, "offside_active_area_size", &offside_active_area_size, 2.5);
  addParameter(theServerConfigMap, "offside_kick_margin", &offside_kick_margin, 9.15);
  addParameter(theServerConfigMap, "olcoach_port", &olcoach_port, 6002);
  addParameter(theServerConfigMap, "old_coach_hear", &old_coach_hear, false);
  addParameter(theServerConfigMap, "pen_allow_mult_kicks", &pen_allow_mult_kicks, true);
  addParameter(theServerConfigMap, "penalty_shoot_outs", &penalty_shoot_outs, true);
  addParameter(theServerConfigMap, "pen_before_setup_wait", &pen_before_setup_wait, 30);
  addParameter(theServerConfigMap, "pen_coach_moves_players", &pen_coach_moves_players, true);
  addParameter(theServerConfigMap, "pen_dist_x", &pen_dist_x, 42.5);
  addParameter(theServerConfigMap, "pen_max_extra_kicks", &pen_max_extra_kicks, 10);
  addParameter(theServerConfigMap, "pen_max_goalie_dist_x", &pen_max_goalie_dist_x, 14.0);
  addParameter(theServerConfigMap, "pen_nr_kicks", &pen_nr_kicks, 5);
  addParameter(theServerConfigMap, "pen_random_winner", &pen_random_winner, false);
  addParameter(theServerConfigMap, "pen_ready_wait", &pen_ready_wait, 50);
  addParameter(theServerConfigMap, "pen_setup_wait", &pen_setup_wait, 100);
  addParameter(theServerConfigMap, "pen_taken_wait", &pen_taken_wait, 200);
  addParameter(theServerConfigMap, "player_accel_max", &player_accel_max, 1.0);
  addParameter(theServerConfigMap, "player_decay", &player_decay, 0.4);
  addParameter(theServerConfigMap, "player_rand", &player_rand, 0.1);
  addParameter(theServerConfigMap, "player_size", &player_size, 0.3);
  addParameter(theServerConfigMap, "player_speed_max", &player_speed_max, 1.2);
  addParameter(theServerConfigMap, "player_speed_max_min", &player_speed_max_min, 0.8);
  addParameter(theServerConfigMap, "player_weight", &player_weight, 60.0);
  addParameter(theServerConfigMap, "point_to_ban", &point_to_ban, 5);
  addParameter(theServerConfigMap, "point_to_duration", &point_to_duration, 20);
  addParameter(theServerConfigMap, "port", &port, 6000);
  addParameter(theServerConfigMap, "prand_factor_l", &prand_factor_l, 1.0);
  addParameter(theServerConfigMap, "prand_factor_r", &prand_factor_r, 1.0);
  addParameter(theServerConfigMap, "profile", &profile, false);
  addParameter(theServerConfigMap, "proper_goal_kicks", &proper_goal_kicks, false);
  addParameter(theServerConfigMap, "quantize_step", &quantize_step, 0.1);
  addParameter(theServerConfigMap, "quantize_step_l", &quantize_step_l, 0.01);
  addParameter(theServerConfigMap, "record_messages", &record_messages, false);
  addParameter(theServerConfigMap, "recover_dec", &recover_dec, 0.002);
  addParameter(theServerConfigMap, "recover_dec_thr", &recover_dec_thr, 0.3);
  addParameter(theServerConfigMap, "recover_init", &recover_init, 1.0);
  addParameter(theServerConfigMap, "recover_min", &recover_min, 0.5);
  addParameter(theServerConfigMap, "recv_step", &recv_step, 10);
  addParameter(theServerConfigMap, "reliable_catch_area_l", &reliable_catch_area_l, 1.2);
  addParameter(theServerConfigMap, "say_coach_cnt_max", &say_coach_cnt_max, 128);
  addParameter(theServerConfigMap, "say_coach_msg_size", &say_coach_msg_size, 128);
  addParameter(theServerConfigMap, "say_msg_size", &say_msg_size, 10);
  addParameter(theServerConfigMap, "send_comms", &send_comms, false);
  addParameter(theServerConfigMap, "send_step", &send_step, 150);
  addParameter(theServerConfigMap, "send_vi_step", &send_vi_step, 100);
  addParameter(theServerConfigMap, "sense_body_step", &sense_body_step, 100);
  addParameter(theServerConfigMap, "simulator_step", &simulator_step, 100);
  addParameter(theServerConfigMap, "slow_down_factor", &slow_down_factor, 1);
  addParameter(theServerConfigMap, "slowness_on_top_for_left_team", &slowness_on_top_for_left_team, 1.0);
  addParameter(theServerConfigMap, "slowness_on_top_for_right_team", &slowness_on_top_for_right_team, 1.0);
  addParameter(theServerConfigMap, "stamina_inc_max", &stamina_inc_max, 45.0);
  addParameter(theServerConfigMap, "stamina_max", &stamina_max, 4000.0);
  addParameter(theServerConfigMap, "start_goal_l", &start_goal_l, 0);
  addParameter(theServerConfigMap, "start_goal_r", &start_goal_r, 0);
  addParameter(theServerConfigMap, "stopped_ball_vel", &stopped_ball_vel, 0.01);
  addParameter(theServerConfigMap, "synch_micro_sleep", &synch_micro_sleep, 1);
  addParameter(theServerConfigMap, "synch_mode", &synch_mode, false);
  addParameter(theServerConfigMap, "synch_offset", &synch_offset, 60);
  addParameter(theServerConfigMap, "synch_see_offset", &synch_see_offset, 30);
  addParameter(theServerConfigMap, "tackle_back_dist", &tackle_back_dist, 0.0);
  addParameter(theServerConfigMap, "tackle_cycles", &tackle_cycles, 10);
  addParameter(theServerConfigMap, "tackle_dist", &tackle_dist, 2.0);
  addParameter(theServerConfigMap, "tackle_exponent", &tackle_exponent, 6.0);
  addParameter(theServerConfigMap, "tackle_power_rate", &tackle_power_rate, 0.027);
  addParameter(theServerConfigMap, "tackle_width", &tackle_width, 1.25);
  addParameter(theServerConfigMap, "team_actuator_noise", &team_actuator_noise, false);
  addParameter(theServerConfigMap, "team_l_start", &team_l_start, "");
  addParameter(theServerConfigMap, "team_r_start", &team_r_start, "");
  addParameter(theServerConfigMap, "text_log_compression", &text_log_compression, 0);
  addParameter(theServerConfigMap, "text_log_dated", &text_log_dated, true);
  addParameter(theServerConfigMap, "text_log_dir", &text_log_dir, "./");
  addParameter(theServerConfigMap, "text_log_fixed", &text_log_fixed, false);
  addParameter(theServerConfigMap, "text_log_fixed_name", &text_log_fixed_name, "rcssserver");
  addParameter(theServerConfigMap, "text_logging", &text_logging, true);
  addParameter(theServerConfigMap, "use_offside", &use_offside, true);
  addParameter(theServerConfigMap, "verbose", &verbose, false);
  addParameter(theServerConfigMap, "version", &version, "12.0.0");
  addParameter(theServerConfigMap, "visible_angle", &visible_angle, 90.0);
  addParameter(theServerConfigMap, "visible_distance", &visible_distance, 3.0);
  addParameter(theServerConfigMap, "wind_ang", &wind_ang, 0.0);
  addParameter(theServerConfigMap, "wind_dir", &wind_dir, 0.0);
  addParameter(theServerConfigMap, "wind_force", &wind_force, 0.0);
  addParameter(theServerConfigMap, "wind_none", &wind_none, false);
  addParameter(theServerConfigMap, "wind_rand", &wind_rand, 0.0);
  addParameter(theServerConfigMap, "wind_random", &wind_random, false);
  addParameter(theServerConfigMap, "effort_max", &effort_max, 1.0);
  addParameter(theServerConfigMap, "recover_max", &recover_max, 1.0);
  std::cout << "[" << theServerConfigMap.size() << " config parameters]" << std::endl;
}

// Copies each stored default into its field by value, so it can be run again later to undo
// settings that were read since. The stored defaults themselves are not changed by this.
void Configuration::setDefaultParameters(ConfigMap const& map) {
  for (auto const& entry : map) {
    configParameter const& parameter = entry.second;
    switch (parameter.type) {
      // The same tag decides how both untyped pointers are read, the field and its default, so
      // they must be of one type. The addParameter overloads see to that.
      case KIND_BOOL:
        *static_cast<bool*>(parameter.field) = *static_cast<bool*>(parameter.defaultValue);
        break;
      case KIND_INT:
        *static_cast<int*>(parameter.field) = *static_cast<int*>(parameter.defaultValue);
        break;
      case KIND_DOUBLE:
        *static_cast<double*>(parameter.field) = *static_cast<double*>(parameter.defaultValue);
        break;
      case KIND_STRING:
        *static_cast<std::string*>(parameter.field) =
            *static_cast<std::string*>(parameter.defaultValue);
        break;
      // An entry with an unexpected tag is reported and its field left alone, since writing
      // through the pointer without knowing its type could damage neighbouring members. The loop
      // goes on with the next entry.
      default:
        logError("setDefaultParameters", "unhandled type (" + std::to_string(parameter.type) +
                                             ") of config parameter " + entry.first);
        break;
    }
  }
}

// Resets the agent settings alone, including those read from a settings file; server and coach
// values stay.
void Configuration::setDefaultAgentParameters() { setDefaultParameters(theAgentConfigMap); }

void Configuration::setDefaultCoachParameters() { setDefaultParameters(theCoachConfigMap); }

// Brings every server parameter back to its built-in default, so values received from the server
// are lost until another message is parsed.
void Configuration::setDefaultServerParameters() { setDefaultParameters(theServerConfigMap); }

// Returns the next line worth parsing, still with its line end, or null at the end of the file.
// The result points into one static buffer that the next call overwrites, so a caller must copy
// what it wants to keep, and two threads must not read at once.
char* Configuration::readLine(FILE* file) {
  // 511 characters, a CR LF line end and the terminating NUL.
  static char buffer[MAX_LINE_LENGTH + 3];
  for (;;) {
    std::string line;
    bool tooLong = false;
    // Has to be an int: stored in a char, EOF could be confused with a valid byte or not be
    // recognised at all.
    int c;
    while ((c = std::getc(file)) != EOF) {
      // Collects at most 514 characters, one more than the longest valid line of 511 plus CR LF.
      // Further characters are still read but dropped, so the tail of an overlong line is not
      // mistaken for a new setting.
      if (line.size() <= MAX_LINE_LENGTH + 2) {
        line.push_back(static_cast<char>(c));
      } else {
        tooLong = true;
      }
      // The newline has already been added, so a blank line arrives as "\n" and differs from the
      // end of the file, where nothing was collected.
      if (c == '\n') break;
    }
    // Reached when not one character could be read. A last line without a newline is not empty
    // here and is still returned; the call after it ends the reading.
    if (line.empty()) return nullptr;
    std::string content = withoutLineEnd(line);
    // Both tests are needed: the flag marks lines that were cut while reading, the size catches
    // those just over the limit. 512 characters plus CR LF fit into the collected text but are
    // refused here.
    if (tooLong || content.size() > MAX_LINE_LENGTH) {
      // Overlong comment lines are dropped without a message, as they would have been skipped
      // anyway.
      if (line[0] != '#') {
        logError("readConfigurationFile", "Illegal line: longer than 511 characters, skipped");
      }
      continue;
    }
    // A comment needs its # in the first column. A line of blanks alone is not empty by this test,
    // so it is returned and readSettingLine reports it with n=-1.
    if (line[0] == '#' || content.empty()) continue;
    // Fits because of the length check: at most 511 characters and 2 for the line end, which
    // leaves the last of the 514 places for the NUL.
    std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\0';
    return buffer;
  }
}

// Applies the lines in file order, so a name given twice ends with its last value. Settings the
// file does not mention keep what they had, and so does everything when the file cannot be opened.
void Configuration::readConfigurationFile(std::string const& fileName) {
  FILE* file = std::fopen(fileName.c_str(), "r");
  if (file == nullptr) {
    // Saved at once, because building the message allocates memory and may change errno.
    int error = errno;
    logError("readConfigurationFile",
             "Can't open config file " + fileName + "  " + systemErrorText(error));
    return;
  }
  // readSettingLine takes a std::string, so each line is copied out of readLine's buffer before
  // the next call overwrites it. A read error ends the loop just like the end of the file.
  while (char* line = readLine(file)) {
    readSettingLine(line);
  }
  if (std::fclose(file) != 0) {
    int error = errno;
    logError("readConfigurationFile", "fclose " + systemErrorText(error));
  }
}

// Handles one line of the form name value. Whatever goes wrong here ends this line only; the
// caller carries on with the next one.
void Configuration::readSettingLine(std::string const& line) {
  std::string name;
  std::string value;
  int words = readTwoWords(line, name, value);
  // Catches a name without a value (n=1) and a line of blanks (n=-1) before any lookup is made.
  if (words < 2) {
    logError("readConfigurationFile", "Illegal line: (" + line + ") in config file (n=" +
                                          std::to_string(words) + ")");
    return;
  }
  configParameter parameter = getEnumFromString(name, theAgentConfigMap, "theAgentConfigMap");
  // Leaves before the looked-up entry is used when the name is not in the table, so nothing is
  // written through a pointer that belongs to no setting.
  if (theAgentConfigMap.find(name) == theAgentConfigMap.end()) return;

  // Scalars need just the second word, so anything after it on the line is ignored: in
  // "connectTimeout 8 seconds" the value is 8.
  if (setScalarFromText(parameter, value)) return;
  if (parameter.type != KIND_STRING) {
    logError("readConfigurationFile", "unhandled type (" + std::to_string(parameter.type) +
                                          ") of config parameter " + name);
    return;
  }
  // Strings are read again from the whole line because the word split breaks at blanks: for
  // teamName "My Team" the second word is just "My with its opening quote. The separate variable
  // keeps the field unchanged when no quote is found.
  std::string text;
  if (!readQuotedValue(line, text)) {
    logError("readConfigurationFile", "Illegal line for STRING-param: (" + line + ") in config file");
    return;
  }
  *static_cast<std::string*>(parameter.field) = text;
}

// Walks through text such as (server_param (goal_width 14.02)(port 6000)) and hands over each pair
// as it is found, so pairs before a broken spot have already taken effect.
void Configuration::parseServerParameters(std::string const& message) {
  // Skip the head word "(server_param".
  std::size_t firstBlank = message.find(' ');
  // In that example the first blank is at index 13, so the search starts at 14, the bracket of
  // goal_width. Starting at 0 would find the bracket of the head word instead.
  std::size_t pos = firstBlank == std::string::npos ? 0 : firstBlank + 1;

  // Each pass takes "(name value)" starting at the next "(" and moves past its ")".
  while (pos < message.size()) {
    // For the first pair open is 14, blank 25 and close 31, and the next pass starts at 32. After
    // the last pair only a closing bracket remains, so no further opening one is found and the
    // loop ends.
    std::size_t open = message.find('(', pos);
    if (open == std::string::npos) break;
    std::size_t blank = message.find(' ', open);
    std::size_t close = message.find(')', open);
    // A message that breaks off inside a pair ends the parsing here instead of yielding half a
    // value.
    if (blank == std::string::npos || close == std::string::npos) break;
    // Set before the check below, so that its continue moves on to the next pair rather than
    // finding the same bracket forever.
    pos = close + 1;
    // The blank found belongs to a later pair, as in (a)(b 1). Without this test close - blank - 1
    // would wrap round to a huge unsigned length and the name would swallow part of the next pair.
    if (close < blank) {
      logError("parseServerParameters",
               "pair without value : " + message.substr(open, close - open + 1));
      continue;
    }
    // With open 14 and blank 25 the name has 25 - 14 - 1 = 10 characters, goal_width. The value
    // starts at 26 and has 31 - 25 - 1 = 5, giving 14.02. It ends at the first closing bracket but
    // may contain blanks.
    std::string name = message.substr(open + 1, blank - open - 1);
    std::string value = message.substr(blank + 1, close - blank - 1);
    setServerParameter(name, value);
  }
}

// Searches the server table alone, so a message cannot change agent or coach settings. An unknown
// name is logged and dropped, which lets a server with additional parameters still be read.
void Configuration::setServerParameter(std::string const& name, std::string const& value) {
  auto found = theServerConfigMap.find(name);
  if (found == theServerConfigMap.end()) {
    logError("parseServerParameters", "unbekannter Parameter : " + name + "(" + value + ")");
    return;
  }
  configParameter const& parameter = found->second;
  // Handles the three scalar kinds; a false result means a string, stored below exactly as
  // received, or a tag nobody handles, which is logged.
  if (setScalarFromText(parameter, value)) return;
  if (parameter.type != KIND_STRING) {
    logError("parseServerParameters", "unhandled type (" + std::to_string(parameter.type) +
                                          ") of config parameter " + name);
    return;
  }
  *static_cast<std::string*>(parameter.field) = value;
}
