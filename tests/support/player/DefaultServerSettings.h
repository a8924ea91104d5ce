#ifndef KIV_TESTS_PLAYER_DEFAULTSERVERSETTINGS_H
#define KIV_TESTS_PLAYER_DEFAULTSERVERSETTINGS_H

#include "player/Configuration.h"

#include <string>
#include <vector>

// The settings a test of the player's code starts from, put back when the object
// goes. Made, it keeps the configuration fields that tests set (own id, side and
// number, team sizes and numbers on the field, history, modes, names, the coach
// formation, the number in error lines) and applies the server defaults; gone, it
// puts those fields back and applies the server defaults again. A fixture member,
// so that every test ends as it began:
//
//   class MyTest : public testing::Test {
//   protected:
//     void SetUp() override { Configuration::instance()->myId = TEAMMATE_7; }
//     DefaultServerSettings settings;
//   };
class DefaultServerSettings {
public:
  DefaultServerSettings();
  ~DefaultServerSettings();
  DefaultServerSettings(DefaultServerSettings const&) = delete;
  DefaultServerSettings& operator=(DefaultServerSettings const&) = delete;

  // The server's default parameters, every player slot of type 0 with the types'
  // tables built from them, and the field's flags.
  static void applyServerDefaults();

private:
  PLAYER_ID myId_;
  int playingSide_;
  int playerNumber_;
  int numberOfOwnPlayers_;
  int numberOfOpponents_;
  int maxPlayerCount_;
  std::vector<int> ownNumbersOnField_;
  std::vector<int> opponentNumbersOnField_;
  int worldModelHistory_;
  int penaltySide_;
  bool learning_;
  bool useFullState_;
  bool isGoalie_;
  bool synchSeeConfirmed_;
  bool waitForCoachFormation_;
  std::string startPlayMode_;
  std::string teamName_;
  std::string formationFile_;
  int logNumber_;
};

#endif
