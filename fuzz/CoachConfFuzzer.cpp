// coach.conf: the coach's settings reader on a file in memory; the settings are
// made afresh for every input.
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {
MemoryFile* file = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  file = new MemoryFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  globalConf = Configuration();
  globalConf.configFileName = file->path();
  file->write(data, size);
  globalConf.readConfigurationFile();
  return 0;
}
