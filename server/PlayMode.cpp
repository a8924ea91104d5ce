/*
 * Fills one static map from upper-case names to play modes during static initialisation, then
 * answers lookups in both directions from it. Words are upper-cased before the search, so the
 * server's "play_on" finds "PLAY_ON". Unknown words go through the shared enum helper for its
 * error line.
 */
#include "server/PlayMode.h"

#include "player/EnumMap.h"

#include <iostream>

namespace {
char const* const MAP_NAME = "PlayMode::thePlayModeMap";
}

// Must stay above playModeMapReady: within one source file, static objects are initialised in
// order of definition, and the map has to be constructed before it is filled.
std::map<std::string, PLAY_MODE> PlayMode::thePlayModeMap;

namespace {
bool const playModeMapReady = PlayMode::initPlayModeMap();
}

bool PlayMode::initPlayModeMap() {
  std::cout << ">> PlayMode::initPlayModeMap()         ";
  static char const* const names[] = {
      "BEFORE_KICK_OFF", "TIME_OVER", "PLAY_ON", "KICK_OFF_L", "KICK_OFF_R", "KICK_IN_L",
      "KICK_IN_R", "FREE_KICK_L", "FREE_KICK_R", "CORNER_KICK_L", "CORNER_KICK_R", "GOAL_KICK_L",
      "GOAL_KICK_R", "GOAL_L", "GOAL_R", "DROP_BALL", "OFFSIDE_L", "OFFSIDE_R", "PENALTY_KICK_L",
      "PENALTY_KICK_R", "FIRST_HALF_OVER", "PAUSE", "HUMAN_JUDGE", "FOUL_CHARGE_L", "FOUL_CHARGE_R",
      "FOUL_PUSH_L", "FOUL_PUSH_R", "FOUL_MULTIPLE_ATTACK_L", "FOUL_MULTIPLE_ATTACK_R",
      "FOUL_BALLOUT_L", "FOUL_BALLOUT_R", "BACK_PASS_L", "BACK_PASS_R", "FREE_KICK_FAULT_L",
      "FREE_KICK_FAULT_R", "CATCH_FAULT_L", "CATCH_FAULT_R", "INDIRECT_FREE_KICK_L",
      "INDIRECT_FREE_KICK_R", "PENALTY_SETUP_L", "PENALTY_SETUP_R", "PENALTY_READY_L",
      "PENALTY_READY_R", "PENALTY_TAKEN_L", "PENALTY_TAKEN_R", "PENALTY_MISS_L", "PENALTY_MISS_R",
      "PENALTY_SCORE_L", "PENALTY_SCORE_R", "GOALIE_CATCH_BALL_L", "GOALIE_CATCH_BALL_R",
      "CATCH_BALL_AND_FREE_KICK_L", "CATCH_BALL_AND_FREE_KICK_R"};
  // Catches a missing or extra name, but not two swapped ones. The loop below uses the enum value
  // as index, so the names must stand in enumerator order.
  static_assert(sizeof(names) / sizeof(names[0]) == UNDEF_PLAY_MODE, "one name per play mode");
  thePlayModeMap["UNDEF_PLAY_MODE"] = UNDEF_PLAY_MODE;
  for (int mode = BEFORE_KICK_OFF; mode < UNDEF_PLAY_MODE; ++mode) {
    thePlayModeMap[names[mode]] = static_cast<PLAY_MODE>(mode);
  }
  std::cout << "[" << thePlayModeMap.size() << " PlayModes]\n";
  return true;
}

PLAY_MODE PlayMode::getPlayModeFromString(std::string const& word) {
  std::string upper = word;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');  // as toupper in the C locale
  }
  // Checking first keeps unknown words out of the map, and the later at() never inserts, unlike
  // operator[].
  if (thePlayModeMap.count(upper) == 0) {
    getEnumFromString(upper, thePlayModeMap, MAP_NAME);  // writes the error line
    return UNDEF_PLAY_MODE;
  }
  return thePlayModeMap.at(upper);
}

std::string PlayMode::getStringFromPlayMode(PLAY_MODE mode) {
  return getStringFromEnum(mode, thePlayModeMap, MAP_NAME);
}
