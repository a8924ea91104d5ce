#include "coach/Coach.h"

#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PrintStatistics.h"
#include "coach/WorldModel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// A number argument as strtol reads it (0 without digits), kept within int.
int numberArgument(char const* text) {
  errno = 0;
  long const value = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int sumOfPlayers(int own, int opponents) {
  long long const sum = static_cast<long long>(own) + opponents;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

int Coach::readCommandLineArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string const option = argv[i];
    bool const hasValue = i + 1 < argc;
    if (option == "-team" || option == "-name" || option == "-host" || option == "-port" || option == "-opponents" ||
        option == "-op" || option == "-teammates" || option == "-tm" || option == "-formation") {
      if (!hasValue) return 0;
      char const* value = argv[++i];
      if (option == "-team") {
        globalConf.teamName = value;
      } else if (option == "-name") {
        globalConf.coachName = value;
      } else if (option == "-host") {
        globalConf.host = value;
      } else if (option == "-port") {
        globalConf.port = numberArgument(value);
      } else if (option == "-opponents" || option == "-op") {
        globalConf.numberOfOpponents = numberArgument(value);
        globalConf.maxPlayerCount = sumOfPlayers(globalConf.numberOfOwnPlayers, globalConf.numberOfOpponents);
      } else if (option == "-teammates" || option == "-tm") {
        globalConf.numberOfOwnPlayers = numberArgument(value);
        globalConf.maxPlayerCount = sumOfPlayers(globalConf.numberOfOwnPlayers, globalConf.numberOfOpponents);
      } else {
        globalConf.formation_xml_file = value;
      }
    } else if (option == "-reconnect") {
      globalConf.reconnect = true;
    } else if (option == "-sayFormation" || option == "-sf") {
      globalConf.sayFormation = true;
    } else if (option == "--help") {
      return 1;
    } else {
      std::cerr << "Unknown option in Commandline : " << option << " is ignored." << std::endl;
      return 1;
    }
  }
  return 0;
}

void Coach::printHelp() {
  std::cout << "Usage: coach [options]\n"
               " == General Options\n"
               "  -team TeamName             Set team name to TeamName\n"
               "  -name CoachName            Set coach name to CoachName\n"
               "  -host ServerName           Connect to server ServerName\n"
               "  -port ServerPort           Use ServerPort to connect to soccerserver\n"
               "  -reconnect                 Reconnect\n"
               "  --help                     Print this help\n"
               " == Behavior Options\n"
               "  -opponents | -op #ofOpponents    Tell the agent the # of opponents\n"
               "  -teammates | -tm #ofOwnPlayers   Tell the agent the # of teammates\n"
            << std::flush;
}

Coach::Coach(Configuration& configuration)
    : sayQueue(), substitutionQueue(), substitutionDone(false),
      communicator(configuration.host, configuration.olcoach_port), sensors(communicator), effectors(communicator),
      substitute(), printStatistics(nullptr), analyzeStatistics() {
  printStatistics = new PrintStatistics();
}

Coach::~Coach() {
  if (effectors.fieldEntered) effectors.leaveField();
  delete printStatistics;
}

bool Coach::waitForNews() {
  bool const handled = sensors.waitForNextSenseInfo();
  if (communicator.timedOut()) throw "Server didn't respond";
  return handled;
}

int Coach::newestTime() { return globalWorldModel.situation(0)->time; }

bool Coach::timeOver() { return globalWorldModel.situation(0)->playMode == TIME_OVER; }

void Coach::run() {
  if (globalConf.reconnect) {
    effectors.reenterField();
  } else {
    effectors.enterField();
  }
  communicator.setReceiveTimeout(globalConf.communicationTimeout);
  while (!sensors.serverParamReceived) waitForNews();
  if (!globalWorldModel.init()) {
    std::cerr << "Agent::run --> WM kann nicht initialisiert werden! --> exit(0) !!!" << std::endl;
    std::exit(1);
  }
  effectors.sendCommand(Action(EYE, newestTime(), true));
  if (globalConf.synch_mode) {
    runSynchronous();
  } else {
    runAsynchronous();
  }
}

void Coach::handOnRecords() {
  if (sensors.seeInfoReady) {
    sensors.seeInfoReady = false;
    globalWorldModel.processSeeInfo(sensors.seenBall, sensors.seenPlayers, sensors.seeTime);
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

void Coach::runSynchronous() {
  for (;;) {
    for (;;) {
      if (timeOver()) return;
      if (!waitForNews()) continue;
      handOnRecords();
      if (sensors.thinkReceived) {
        sensors.thinkReceived = false;
        break;
      }
    }
    if (timeOver()) return;
    printStatistics->printSelection(*globalWorldModel.situation(0), PRINT_TO_FILE);
    globalWorldModel.analysePlayerTypes();
    sayStep();
    substitutionStep();
    effectors.sendCommand(Action(DONE, newestTime()));
  }
}

void Coach::runAsynchronous() {
  while (!timeOver()) {
    waitForNews();
    if (sensors.seeInfoReady) {
      sensors.seeInfoReady = false;
      globalWorldModel.processSeeInfo(sensors.seenBall, sensors.seenPlayers, sensors.seeTime);
      globalWorldModel.analysePlayerTypes();
      sayStep();
      substitutionStep();
    } else if (sensors.hearInfoReady) {
      sensors.hearInfoReady = false;
      globalWorldModel.processHearMessage(sensors.hearMessage, sensors.hearTime);
    } else if (sensors.receiptReady) {
      sensors.receiptReady = false;
      globalWorldModel.updateWithAction(sensors.receipt);
    } else if (sensors.thinkReceived) {
      // Not expected without synchronous mode; the flag stays raised.
      std::cerr << "Coach::run --> unbekannter Sensorinput !" << std::endl;
    }
  }
}

void Coach::sayStep() {
  if (globalConf.sayFormation) {
    if (!globalConf.opponentTeamName.empty()) {
      sayFormation();
      if (!sayQueue.empty()) {
        effectors.sendCommand(sayQueue.front());
        sayQueue.pop_front();
      }
    } else {
      effectors.sendCommand(Action(TEAM_NAMES, newestTime()));
    }
    return;
  }
  if (say()) sendQueue(sayQueue);
}

void Coach::substitutionStep() {
  if (substitutionBeforeKickOff()) sendQueue(substitutionQueue);
}

void Coach::sendQueue(std::list<Action>& queue) {
  while (!queue.empty()) {
    effectors.sendCommand(queue.front());
    queue.pop_front();
  }
}

bool Coach::say() { return false; }

void Coach::sayFormation() {}

bool Coach::substitutionBeforeKickOff() { return false; }
