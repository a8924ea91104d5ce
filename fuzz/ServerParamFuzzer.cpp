// The server parameter and player-type messages: Configuration::parseServerParameters
// and PlayerTypes, one message per line, each by its leading keyword as at start-up.
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlayerSettings.h"
#include "worldmodel/PlayerTypes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  PlayerSettings::startAsPlayerSeven();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  PlayerTypes* types = PlayerTypes::instance();
  for (std::string const& message : linesOf(data, size, 4)) {
    if (message.rfind("(server_param", 0) == 0) {
      Configuration::instance()->parseServerParameters(message);
      types->init();
    } else if (message.rfind("(player_param", 0) == 0) {
      types->parsePlayerParamMessage(message);
    } else {
      types->parsePlayerTypeMessage(message);
    }
  }
  // The tables of what was read are used by the player's skills.
  for (int type = 0; type < PlayerTypes::TYPE_COUNT; ++type) {
    types->getMaxStepsForDist(type, 10.0);
    types->getMaxDistAfterSteps(type, 5, 0.3);
  }
  PlayerSettings::restoreServerDefaults();
  return 0;
}
