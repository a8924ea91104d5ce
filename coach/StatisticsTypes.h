#ifndef KIV_COACH_STATISTICSTYPES_H
#define KIV_COACH_STATISTICSTYPES_H

#include <climits>
#include <list>
#include <utility>

// Vocabulary of the coach's opponent statistics.

// The zone of the ball, seen from the opponents (the coach's own goal at -x).
enum PLAY_SITUATION : int {
  OFFENSIVE = 0,             // -36 <= x < 0
  DEFENSIVE = 1,             // 0 <= x <= 36
  GOAL_SUPPORT = 2,          // x < -36
  PENALTY_AREA_SUPPORT = 3   // x > 36
};
inline constexpr int PLAY_SITUATION_COUNT = 4;

// The kind of set play; left and right are the server's sides.
enum STANDARD_SITUATION_PARAMETER : int {
  CORNER_LEFT_WITH_NEGATIVE_Y_BALL = 0,
  CORNER_LEFT_WITH_POSITIVE_Y_BALL = 1,
  CORNER_RIGHT_WITH_NEGATIVE_Y_BALL = 2,
  CORNER_RIGHT_WITH_POSITIVE_Y_BALL = 3,
  GOAL_KICK_LEFT = 4,
  GOAL_KICK_RIGHT = 5,
  CATCH_BALL_FREE_KICK_LEFT = 6,
  CATCH_BALL_FREE_KICK_RIGHT = 7
};

// The statistic that PlayerStatistics::getPlayerStatistics computes.
enum PLAYER_STATISTICS_FUNCTION_PARAMETER : int {
  BASE_SECTORS = 0,
  BASE_SECTORS_TOTAL = 1,
  BASE_SECTORS_STANDARDS = 2,
  PASS = 3,
  WALK = 4,
  DRIBBLE = 5
};

// Where the statistics report goes: 0 the standard output, 2 the report file;
// any other target runs the statistics and writes nothing.
enum PRINT_STATISTICS : int { PRINT_TO_STDOUT = 0, PRINT_TO_FILE = 2 };

// The role of an opponent field player in the formation analysis; 0 no role.
// Left and right as the opponents see them (negative y is their left).
enum ROLE_TYPE_OPPONENT : int {
  NO_ROLE_OPPONENT = 0,
  STRIKER_LEFT = 1,
  STRIKER_LEFT_MIDDLE = 2,
  STRIKER_CENTER = 3,
  STRIKER_RIGHT_MIDDLE = 4,
  STRIKER_RIGHT = 5,
  OFFENSIVE_MIDFIELDER_LEFT = 6,
  OFFENSIVE_MIDFIELDER_LEFT_MIDDLE = 7,
  OFFENSIVE_MIDFIELDER_CENTER = 8,
  OFFENSIVE_MIDFIELDER_RIGHT_MIDDLE = 9,
  OFFENSIVE_MIDFIELDER_RIGHT = 10,
  DEFENSIVE_MIDFIELDER_LEFT = 11,
  DEFENSIVE_MIDFIELDER_LEFT_MIDDLE = 12,
  DEFENSIVE_MIDFIELDER_CENTER = 13,
  DEFENSIVE_MIDFIELDER_RIGHT_MIDDLE = 14,
  DEFENSIVE_MIDFIELDER_RIGHT = 15,
  DEFENDER_LEFT = 16,
  DEFENDER_LEFT_MIDDLE = 17,
  DEFENDER_CENTER = 18,
  DEFENDER_RIGHT_MIDDLE = 19,
  DEFENDER_RIGHT = 20
};

// Sector numbers: 1..160 name a sector; NO_SECTOR is a point outside the grid
// (and no pass start or end), NO_WALK_SECTOR no start or end of a run or
// dribble and no sector yet.
inline constexpr int NO_SECTOR = INT_MAX;
inline constexpr int NO_WALK_SECTOR = 1000;

// Opponents with a memory of their own in the statistics: ids 0..10.
inline constexpr int STATISTICS_PLAYER_COUNT = 11;

inline bool isStatisticsPlayer(int id) { return id >= 0 && id < STATISTICS_PLAYER_COUNT; }
inline bool isPlaySituation(int situation) { return situation >= 0 && situation < PLAY_SITUATION_COUNT; }

// A statistic: lists of number pairs. An inner list holding only (k, k) with
// k = 1000..1007 is a marker between the parts of a result; (200, 200) inside a
// direction list separates whole runs from single steps.
using StatisticPairs = std::list<std::pair<int, int>>;
using StatisticResult = std::list<StatisticPairs>;

inline constexpr int FIRST_MARKER = 1000;
inline constexpr int STEP_SEPARATOR = 200;

// The marker list (k, k).
inline StatisticPairs markerList(int k) { return {{k, k}}; }

#endif
