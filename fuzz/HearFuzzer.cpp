// Heard messages of team mates, the coach and the referee: TeamCommunicator with
// BitStringCoder and SayAlphabet on a started world model. The first byte picks
// the sender kind, the second the sender's number, the rest is the heard text.
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlayerSettings.h"
#include "server/SensorRecords.h"
#include "server/TeamCommunicator.h"
#include "worldmodel/WorldModel.h"

#include <cstddef>
#include <cstdint>

namespace {
PlayerSettings const* settings = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  PlayerSettings::startAsPlayerSeven();
  settings = new PlayerSettings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size < 2) return 0;
  WorldModel model;
  if (!model.init()) return 0;
  hearMessageStruct message;
  message.sender = 1 + data[0] % 6;
  message.senderNumber = data[1] % 13;
  message.senderDirection = 0.0;
  message.text.assign(reinterpret_cast<char const*>(data) + 2, size - 2);
  TeamCommunicator::processHearMessage(message, 10, UniTime::now(), model);
  settings->restore();
  return 0;
}
