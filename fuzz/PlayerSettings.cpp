/*
 * Brings the process-wide Configuration and PlayerTypes back to a known state between inputs, in
 * two separate ways. A PlayerSettings object copies selected fields in its constructor and
 * restore() writes the same fields back, so it is built after startAsPlayerSeven() and before the
 * first input. restoreServerDefaults() resets the server parameters and overwrites the whole
 * PlayerTypes object from a byte copy taken on its first call.
 */
#include "fuzz/PlayerSettings.h"

#include "player/Log.h"
#include "support/player/DefaultServerSettings.h"
#include "worldmodel/Field.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

namespace {

// PlayerTypes holds numbers and arrays of numbers only: a copy of its bytes is
// the whole state, and putting it back is far cheaper than building the tables.
static_assert(std::is_standard_layout<PlayerTypes>::value, "PlayerTypes is copied by its bytes");

// Stays empty until restoreServerDefaults() fills it; that emptiness is what marks the first call.
std::vector<unsigned char>& defaultTypes() {
  static std::vector<unsigned char> bytes;
  return bytes;
}

}  // namespace

void PlayerSettings::startAsPlayerSeven() {
  Configuration* conf = Configuration::instance();
  conf->teamName = "Velmora";
  conf->myId = TEAMMATE_7;
  conf->playingSide = 0;
  conf->playerNumber = 7;
  conf->numberOfOwnPlayers = 11;
  conf->numberOfOpponents = 11;
  conf->maxPlayerCount = 22;
  conf->startPlayMode = "before_kick_off";
  Log::instance()->playerNumber = 7;
  // The first such call in the process takes the byte copy, so it has to run before an input can
  // change PlayerTypes.
  restoreServerDefaults();
}

PlayerSettings::PlayerSettings() {
  Configuration const* conf = Configuration::instance();
  myId = conf->myId;
  playingSide = conf->playingSide;
  playerNumber = conf->playerNumber;
  numberOfOwnPlayers = conf->numberOfOwnPlayers;
  numberOfOpponents = conf->numberOfOpponents;
  maxPlayerCount = conf->maxPlayerCount;
  penaltySide = conf->penaltySide;
  synchSeeConfirmed = conf->synchSeeConfirmed;
  clangVersionOK = conf->clangVersionOK;
  waitForCoachFormation = conf->waitForCoachFormation;
  useFullState = conf->useFullState;
  teamName = conf->teamName;
  opponentName = conf->opponentName;
  formationFile = conf->formationFile;
  startPlayMode = conf->startPlayMode;
  std::copy(std::begin(PlayerTypes::instance()->typeOfSlot), std::end(PlayerTypes::instance()->typeOfSlot),
            std::begin(typeOfSlot));
}

// Mirrors the constructor field by field: one saved there but left out here would carry its value
// from one input into the next.
void PlayerSettings::restore() const {
  Configuration* conf = Configuration::instance();
  conf->myId = myId;
  conf->playingSide = playingSide;
  conf->playerNumber = playerNumber;
  conf->numberOfOwnPlayers = numberOfOwnPlayers;
  conf->numberOfOpponents = numberOfOpponents;
  conf->maxPlayerCount = maxPlayerCount;
  conf->penaltySide = penaltySide;
  conf->synchSeeConfirmed = synchSeeConfirmed;
  conf->clangVersionOK = clangVersionOK;
  conf->waitForCoachFormation = waitForCoachFormation;
  conf->useFullState = useFullState;
  conf->teamName = teamName;
  conf->opponentName = opponentName;
  conf->formationFile = formationFile;
  conf->startPlayMode = startPlayMode;
  std::copy(std::begin(typeOfSlot), std::end(typeOfSlot), std::begin(PlayerTypes::instance()->typeOfSlot));
}

void PlayerSettings::restoreServerDefaults() {
  std::vector<unsigned char>& saved = defaultTypes();
  void* const types = PlayerTypes::instance();
  // The slow path runs once: the defaults are applied in full, then the resulting bytes are kept
  // for later calls.
  if (saved.empty()) {
    DefaultServerSettings::applyServerDefaults();
    saved.resize(sizeof(PlayerTypes));
    std::memcpy(saved.data(), types, saved.size());
    return;
  }
  Configuration::instance()->setDefaultServerParameters();
  std::memcpy(types, saved.data(), saved.size());
  // Runs after the parameters are reset, just as the Agent sets up the field only once the server
  // parameters are known.
  Field::init();
}
