#include "player/Agent.h"

#include "behavior/ZelBehavior.h"
#include "common/UniTime.h"
#include "formation/Formation.h"
#include "formation/RoleType.h"
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/StopSignals.h"
#include "player/TableData.h"
#include "player/ThrownText.h"
#include "player/Timer.h"
#include "plugins/learning/RLInterface.h"
#include "server/Action.h"
#include "server/Effectors.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"
#include "server/TeamCommunicator.h"
#include "timer/TimerFactory.h"
#include "worldmodel/Field.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/WorldModel.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

Agent::Agent()
    : communicator(nullptr),
      effectors(nullptr),
      sensors(nullptr),
      behavior(nullptr),
      formation(nullptr),
      timer(nullptr),
      worldModel(nullptr),
      startUpStopped(false),
      stopReported(false) {
  timespec now{};
  clock_gettime(UniTime::KIV_CLOCK, &now);
  std::srand(static_cast<unsigned int>(now.tv_nsec));

  // An error thrown here skips the destructor: leave the field, release what
  // exists, then pass it on.
  try {
    if (StopSignals::arrived()) throwText("stopped by " + StopSignals::firstName() + " before entering the field\n");
    Configuration* config = Configuration::instance();
    communicator = new ServerCommunicator(config->serverName, config->port);
    communicator->setSocketNonBlock(true);
    effectors = new Effectors(*communicator);
    sensors = new Sensors(*communicator);
    enterField();
    effectors->sendCommand(Action(CLANG, 0, config->clangMinVersion, config->clangMaxVersion));
    waitForStartUpMessages();
    if (!stopAsked()) buildComponents();
  } catch (...) {
    // A step cut short by the stop (a child process that got a terminal's
    // SIGINT as well) ends as the stop does once the field is entered.
    if (effectors != nullptr && effectors->fieldEntered && stopAsked()) return;
    if (effectors != nullptr && effectors->fieldEntered) effectors->leaveField();
    deleteComponents();
    throw;
  }
}

namespace {

// The directory named by the environment variable, else the setting.
std::string directoryFrom(char const* variable, std::string const& setting) {
  char const* value = std::getenv(variable);
  return value != nullptr ? std::string(value) : setting;
}

}  // namespace

void Agent::buildComponents() {
  Configuration* config = Configuration::instance();
  Log::instance()->playerNumber = config->playerNumber;
  Log::instance()->setFilename("../log/" + config->teamName + "_" + std::to_string(config->playerNumber) +
                               ".log.xml");
  clearSensorFlags();
  if (!config->learning) RLInterface::instance()->init();
  if (stopAsked()) return;

  formation = new Formation(config->formationFile, directoryFrom("FORMATION_DIR", config->formationDir),
                            config->useDatFiles, config->validateFiles, config->skipPP);
  worldModel->setFormationPtr(formation);
  if (stopAsked()) return;

  std::string const behaviorDir = directoryFrom("BEHAVIOR_DIR", config->behaviorDir);
  std::string behaviorFile = config->behaviorFile;
  if (behaviorFile.empty()) {
    behaviorFile = formation->getBehaviorFile(config->myId);
    if (!roleMatchesGoalieSetting()) {
      logError("Agent", "globalConf.isGoalie and RoleType in Formation don't match");
      startUpStopped = true;
      return;
    }
  }
  behavior = new ZelBehavior(behaviorFile, behaviorDir, *formation, *worldModel, config->useDatFiles,
                             config->validateFiles, config->skipPP);
  if (stopAsked()) return;

  if (config->learning) {
    timer = TimerFactory::instance()->createTimer(config->learningClass, *sensors, *effectors, *behavior,
                                                  *worldModel, config->rlconf);
  } else {
    if (config->synch_mode) config->timer = "syncModeTimer";
    timer = TimerFactory::instance()->createTimer(config->timer, *sensors, *effectors, *behavior, *worldModel, "");
  }
  if (timer == nullptr) {
    startUpStopped = true;
    return;
  }
  behavior->setTimerPtr(timer);
}

// Reports the stop once; from then on the start-up builds nothing more.
bool Agent::stopAsked() {
  if (!StopSignals::arrived()) return false;
  if (!stopReported) std::cout << "<< start-up stopped by " << StopSignals::firstName() << std::endl;
  stopReported = true;
  return true;
}

bool Agent::roleMatchesGoalieSetting() const {
  bool const goalieSlot = formation->getRoleType(Configuration::instance()->myId).type == RoleType::GOALIE;
  return goalieSlot == Configuration::instance()->isGoalie;
}

void Agent::clearSensorFlags() {
  sensors->bodyInfoArrived = false;
  sensors->seeInfoArrived = false;
  sensors->hearInfoArrived = false;
  sensors->substitutionArrived = false;
  sensors->thinkArrived = false;
  sensors->fullStateArrived = false;
}

// Once the server parameters are known: full state only where the server
// grants it, the field, the ball-motion tables and the world model.
void Agent::buildWorldModelWhenReady() {
  if (worldModel != nullptr || !sensors->serverParamArrived) return;
  Configuration* config = Configuration::instance();
  bool const granted = (config->playingSide == 0 && config->fullstate_l) ||
                       (config->playingSide == 1 && config->fullstate_r);
  if (config->useFullState && !granted) config->useFullState = false;
  Field::init();
  TableData::initTables();
  worldModel = new WorldModel();
  if (!worldModel->init()) {
    logError("Agent", "WM.init() failed! - exit ...");
    std::exit(-1);
  }
}

// A heard message waits for the world model; a later one replaces it.
void Agent::dispatchHeardMessage() {
  if (worldModel == nullptr || !sensors->hearInfoArrived) return;
  sensors->hearInfoArrived = false;
  TeamCommunicator::processHearMessage(sensors->hearMessage, sensors->hearInfoCycle, sensors->hearInfoTime,
                                       *worldModel);
}

namespace {

// Overall limit of the start-up wait in seconds: KIV_STARTUP_TIMEOUT when it
// holds a positive number, else 120.
int startUpLimitSeconds() {
  char const* text = std::getenv("KIV_STARTUP_TIMEOUT");
  if (text == nullptr) return 120;
  char* end = nullptr;
  long const seconds = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || seconds <= 0 || seconds > 1000000) return 120;
  return static_cast<int>(seconds);
}

}  // namespace

void Agent::waitForStartUpMessages() {
  UniTime const passWait(0, 100000000);
  UniTime const silenceLimit(3, 0);
  int const limitSeconds = startUpLimitSeconds();
  UniTime const start = UniTime::now();
  UniTime lastMessage = start;
  while (!startUpMessagesComplete()) {
    if (stopAsked()) return;
    bool const received = sensors->waitForNextSenseInfo(passWait);
    UniTime const now = UniTime::now();
    if (received) lastMessage = now;
    buildWorldModelWhenReady();
    dispatchHeardMessage();
    if (sensors->thinkArrived) {
      sensors->thinkArrived = false;
      effectors->sendCommand(Action(DONE, 0));
    }
    if (!received && now - lastMessage >= silenceLimit) {
      throwText("start-up wait ended: no message from the server for 3 s, missing:" +
                missingStartUpMessages() + "\n");
    }
    if (now - start >= UniTime(limitSeconds, 0)) {
      throwText("start-up wait ended: timed out after " + std::to_string(limitSeconds) + " s, missing:" +
                missingStartUpMessages() + "\n");
    }
  }
  buildWorldModelWhenReady();
  dispatchHeardMessage();
}

bool Agent::startUpMessagesComplete() const { return missingStartUpMessages().empty(); }

std::string Agent::missingStartUpMessages() const {
  std::string missing;
  if (!sensors->serverParamArrived) missing += " server_param";
  if (!sensors->playerParamArrived) {
    missing += " player_param";
  } else if (sensors->playerTypeCount < PlayerTypes::instance()->player_types) {
    missing += " player_type " + std::to_string(sensors->playerTypeCount) + "/" +
               std::to_string(PlayerTypes::instance()->player_types);
  }
  if (Configuration::instance()->waitForCoachFormation) missing += " coach formation";
  return missing;
}

void Agent::enterField() {
  Configuration* config = Configuration::instance();
  Effectors::initReplyStruct const reply = effectors->initPlayer(
      config->connectTimeout, config->teamName, config->protocolVersion, config->isGoalie);
  config->playingSide = reply.side;
  config->myId = reply.id;
  config->startPlayMode = reply.playMode;
  config->playerNumber = static_cast<int>(reply.id) - 11;

  // Only the own team's complete messages are heard.
  effectors->sendCommand(Action(EAR, 0, false, OPPONENT_TEAM, false));
  effectors->sendCommand(Action(EAR, 0, false, OPPONENT_TEAM, true));
  effectors->sendCommand(Action(EAR, 0, false, OWN_TEAM, false));
  effectors->sendCommand(Action(EAR, 0, true, OWN_TEAM, true));
}

Agent::~Agent() {
  std::cout << ">> destructing agent:" << std::endl;
  std::cout << "    leaving field --> ";
  std::cout << (leaveField() ? "okay" : "failed") << std::endl;
  std::cout << "    deleting objects" << std::endl;
  deleteComponents();
  std::cout << "    memory freed" << std::endl;
  std::cout << "<< agent desctucted" << std::endl;
}

void Agent::run() {
  // Without a timer there is no cycle to run; a stop that came before the
  // timer took SIGINT and SIGTERM over ends it before the first cycle.
  if (timer == nullptr || stopAsked()) return;
  timer->mainLoop();
}

bool Agent::leaveField() {
  if (effectors == nullptr) return false;
  return effectors->leaveField();
}

// Order: communicator, effectors, sensors, behaviour, formation, timer, world model.
// The Effectors only hold a reference to the communicator and never touch it when deleted.
void Agent::deleteComponents() {
  delete communicator;
  communicator = nullptr;
  delete effectors;
  effectors = nullptr;
  delete sensors;
  sensors = nullptr;
  delete behavior;
  behavior = nullptr;
  delete formation;
  formation = nullptr;
  delete timer;
  timer = nullptr;
  delete worldModel;
  worldModel = nullptr;
}
