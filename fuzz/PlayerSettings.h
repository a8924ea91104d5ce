#ifndef KIV_FUZZ_PLAYERSETTINGS_H
#define KIV_FUZZ_PLAYERSETTINGS_H

#include "player/Configuration.h"
#include "worldmodel/PlayerTypes.h"

#include <string>

// The player settings that the message readers change, taken once after the
// set-up and put back after every input, so that no input changes what the
// next one does. Server parameters and player types go back to the server's
// defaults only when asked: the types' tables are built once and their copy put
// back after that.
class PlayerSettings {
public:
  // Player 7 of "Velmora" on the left, eleven a side, server defaults.
  static void startAsPlayerSeven();

  PlayerSettings();
  void restore() const;
  static void restoreServerDefaults();

private:
  PLAYER_ID myId;
  int playingSide;
  int playerNumber;
  int numberOfOwnPlayers;
  int numberOfOpponents;
  int maxPlayerCount;
  int penaltySide;
  bool synchSeeConfirmed;
  bool clangVersionOK;
  bool waitForCoachFormation;
  bool useFullState;
  std::string teamName;
  std::string opponentName;
  std::string formationFile;
  std::string startPlayMode;
  int typeOfSlot[PlayerTypes::SLOT_COUNT];
};

#endif
