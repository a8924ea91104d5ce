// The coach's server messages: its Sensors on every message kind, integrated
// into its started world model as the coach's cycle does. One datagram per line;
// the coach's global objects are made afresh for every input.
#include "coach/Communicator.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/Sensors.h"
#include "coach/WorldModel.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

Communicator* link = nullptr;

void integrate(Sensors& sensors) {
  if (sensors.seeInfoReady) {
    sensors.seeInfoReady = false;
    globalWorldModel.processSeeInfo(sensors.seenBall, sensors.seenPlayers, sensors.seeTime);
    globalWorldModel.analysePlayerTypes();
  }
  if (sensors.hearInfoReady) {
    sensors.hearInfoReady = false;
    globalWorldModel.processHearMessage(sensors.hearMessage, sensors.hearTime);
  }
  if (sensors.receiptReady) {
    sensors.receiptReady = false;
    globalWorldModel.updateWithAction(sensors.receipt);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  // An address that does not resolve: the link opens no socket and is never used.
  link = new Communicator("", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  globalConf = Configuration();
  globalPlayerTypes = PlayerTypes();
  globalWorldModel = WorldModel();
  globalConf.teamName = "Velmora";
  globalConf.playingSide = 0;
  if (!globalWorldModel.init()) return 0;
  Sensors sensors(*link);
  for (std::string const& message : linesOf(data, size, 16)) {
    sensors.parseSensoryData(message);
    integrate(sensors);
  }
  return 0;
}
