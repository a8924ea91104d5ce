// player.conf: the player's settings reader on a file in memory; the settings
// go back to their defaults after each input.
#include "fuzz/FuzzSupport.h"
#include "player/Configuration.h"

#include <cstddef>
#include <cstdint>

namespace {
MemoryFile* file = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  file = new MemoryFile();
  Configuration::instance()->setDefaultAgentParameters();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  file->write(data, size);
  Configuration* conf = Configuration::instance();
  conf->readConfigurationFile(file->path());
  conf->setDefaultAgentParameters();
  return 0;
}
