#ifndef KIV_SERVER_PLAYMODE_H
#define KIV_SERVER_PLAYMODE_H

#include "server/ServerTypes.h"

#include <map>
#include <string>

// Translates between the server's play-mode words and PLAY_MODE values.
// The map's keys are the upper-case enumerator names; it is filled before main.
class PlayMode {
public:
  static std::map<std::string, PLAY_MODE> thePlayModeMap;

  static bool initPlayModeMap();
  // Any letter case; UNDEF_PLAY_MODE (with an error line) for unknown words.
  static PLAY_MODE getPlayModeFromString(std::string const& word);
  static std::string getStringFromPlayMode(PLAY_MODE mode);
};

#endif
