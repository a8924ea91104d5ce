// Server messages of a player: every message kind through Sensors, integrated
// into a started world model as the player's cycle does. One datagram per line.
// The start-up messages server_param, player_param and player_type are skipped:
// each rebuilds the reach tables, which takes milliseconds, so they have their
// own target (ServerParamFuzzer.cpp).
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlayerSettings.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "server/TeamCommunicator.h"
#include "worldmodel/WorldModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

PlayerSettings const* settings = nullptr;
ServerCommunicator* link = nullptr;

bool isStartUpParameterMessage(std::string const& message) {
  return message.rfind("(server_param", 0) == 0 || message.rfind("(player_param", 0) == 0 ||
         message.rfind("(player_type", 0) == 0;
}

void integrate(Sensors& sensors, WorldModel& model) {
  if (sensors.bodyInfoArrived) {
    sensors.bodyInfoArrived = false;
    model.integrateBodyInfo(sensors.bodyInfo, sensors.bodyInfoCycle, sensors.bodyInfoTime);
  }
  if (sensors.seeInfoArrived) {
    sensors.seeInfoArrived = false;
    model.integrateSeeInfo(sensors.seenFlags, sensors.seenLines, sensors.seenPlayers, sensors.seenBall,
                           sensors.seeInfoCycle, sensors.seeInfoTime);
  }
  if (sensors.fullStateArrived) {
    sensors.fullStateArrived = false;
    model.setCorrectSituation(sensors.fullState, sensors.fullStatePlayers, sensors.fullStateBall,
                              sensors.fullStateCycle);
  }
  if (sensors.substitutionArrived) {
    sensors.substitutionArrived = false;
    model.playerSubstitution(sensors.substitution);
  }
  if (sensors.hearInfoArrived) {
    sensors.hearInfoArrived = false;
    TeamCommunicator::processHearMessage(sensors.hearMessage, sensors.hearInfoCycle, sensors.hearInfoTime, model);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceStandardStreams();
  PlayerSettings::startAsPlayerSeven();
  settings = new PlayerSettings();
  // An address that does not resolve: the link opens no socket and is never used.
  link = new ServerCommunicator("", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  WorldModel model;
  if (!model.init()) return 0;
  Sensors sensors(*link);
  for (std::string const& message : linesOf(data, size, 16)) {
    if (isStartUpParameterMessage(message)) continue;
    sensors.parseSensoryData(message);
    integrate(sensors, model);
  }
  settings->restore();
  return 0;
}
