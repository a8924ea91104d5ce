/*
 * Runs the online coach from the command line to the end of the match. After entering the field,
 * run waits for the server parameters, initialises the world model and enters the synchronous or
 * asynchronous loop. Both loops pass sensor records to globalWorldModel and then let sayStep and
 * substitutionStep decide from its newest situation, so a record must be processed before a
 * decision can reflect it. Commands wait in two queues that are sent front first.
 */
#include "coach/Coach.h"

#include "coach/CoachMessageWriter.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerTypes.h"
#include "coach/PrintStatistics.h"
#include "coach/WorldModel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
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
  // Added in the wider type, since both counts come from the command line and two values near
  // INT_MAX would overflow an int.
  long long const sum = static_cast<long long>(own) + opponents;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

using Layout = CoachMessageLayout;

// Outside play_on and before kick-off: more cycles than this since the last
// say, or more than the second when a player is at the ball.
constexpr int QUIET_CYCLES = 50;
constexpr int QUIET_CYCLES_AT_BALL = 10;
constexpr int MAX_SAYS_FOR_PENALTY = 19;
// Announcing the kicker needs the goalie nearer to the ball than this and its neck turned away
// from it by more than the angle below.
constexpr double GOALIE_REACH_FOR_PENALTY = 15.0;
constexpr double GOALIE_LOOKING_AT_BALL = 20.0;
constexpr double KICKER_MARGIN = 0.2;

// Set plays that end with the taker's kick: the server turns the mode to
// play_on in the cycle of the kick.
bool kickEndsSetPlay(PLAY_MODE mode) {
  switch (mode) {
    case KICK_OFF_L:
    case KICK_OFF_R:
    case KICK_IN_L:
    case KICK_IN_R:
    case FREE_KICK_L:
    case FREE_KICK_R:
    case CORNER_KICK_L:
    case CORNER_KICK_R:
    case INDIRECT_FREE_KICK_L:
    case INDIRECT_FREE_KICK_R:
    case GOALIE_CATCH_BALL_L:
    case GOALIE_CATCH_BALL_R:
    case CATCH_BALL_AND_FREE_KICK_L:
    case CATCH_BALL_AND_FREE_KICK_R:
      return true;
    default:
      return false;
  }
}

// How far a direction deviates from another, in [0, 180] degrees.
double deviationOf(double direction, double from) {
  // fmod keeps the sign of the difference, so a negative remainder is shifted up first. Directions
  // 10 and 350 give -340, then 20; 350 and 10 give 340, which the last line folds to 20 as well.
  double deviation = std::fmod(direction - from, 360.0);
  if (deviation < 0.0) deviation += 360.0;
  return deviation < 180.0 ? std::fabs(deviation) : std::fabs(deviation - 360.0);
}

}  // namespace

// Writes into globalConf while reading, so options before an early return keep their effect. The
// constructor hands the host to the communicator, so the arguments must be read before a Coach is
// built from that configuration.
int Coach::readCommandLineArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string const option = argv[i];
    bool const hasValue = i + 1 < argc;
    if (option == "-team" || option == "-name" || option == "-host" || option == "-port" || option == "-opponents" ||
        option == "-op" || option == "-teammates" || option == "-tm" || option == "-formation") {
      if (!hasValue) return 0;
      // Takes the next argument as the value whatever it looks like, even if it starts with a
      // dash.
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
        // Recomputed from both counts here and for the teammates, so the order of the two options
        // does not matter: after -tm 11 and -op 7 the total is 18 either way.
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

// Members are built in the order of their declaration in the class, not of this list; communicator
// has to be declared before sensors and effectors if they use it while being built.
Coach::Coach(Configuration& configuration)
    : sayQueue(), substitutionQueue(), substitutionDone(false),
      communicator(configuration.host, configuration.olcoach_port), sensors(communicator), effectors(communicator),
      substitute(), printStatistics(nullptr), analyzeStatistics() {
  printStatistics = new PrintStatistics();
}

Coach::~Coach() {
  // Done in the destructor's body, while the communicator and effectors still exist. The flag
  // avoids a leave command for a field that was never entered.
  if (effectors.fieldEntered) effectors.leaveField();
  delete printStatistics;
}

bool Coach::waitForNews() {
  bool const handled = sensors.waitForNextSenseInfo();
  // Throws a string literal, so a handler must catch char const*; neither loop catches it, and a
  // silent server therefore ends run.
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
  // Comes after the wait above so that the server's parameters are there when the world model is
  // initialised.
  if (!globalWorldModel.init()) {
    std::cerr << "Agent::run --> WM kann nicht initialisiert werden! --> exit(0) !!!" << std::endl;
    std::exit(1);
  }
  // Asks the server to send the coach its visual messages regularly; the asynchronous loop takes
  // decisions only on these.
  effectors.sendCommand(Action(EYE, newestTime(), true));
  if (globalConf.synch_mode) {
    runSynchronous();
  } else {
    runAsynchronous();
  }
}

// Takes every record that is ready, in the order see, hear, receipt. Each flag is lowered before
// its record is processed, so no record is handed on twice.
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
      // Checked before each wait, because the record just handed on may have ended the match and
      // another wait could then run into the timeout.
      if (timeOver()) return;
      if (!waitForNews()) continue;
      handOnRecords();
      if (sensors.thinkReceived) {
        sensors.thinkReceived = false;
        break;
      }
    }
    // The same batch can bring both the think signal and the end of the match; then the coach
    // stops without deciding.
    if (timeOver()) return;
    printStatistics->printSelection(*globalWorldModel.situation(0), PRINT_TO_FILE);
    globalWorldModel.analysePlayerTypes();
    sayStep();
    substitutionStep();
    // Must stay last: in synchronous mode it tells the server that the coach has finished this
    // cycle, so says and substitutions have to go out before it.
    effectors.sendCommand(Action(DONE, newestTime()));
  }
}

void Coach::runAsynchronous() {
  while (!timeOver()) {
    waitForNews();
    // One kind of record is taken per pass and see comes first. A hear message or receipt that is
    // ready at the same time keeps its flag and waits for a later pass.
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
    // The formation waits for the opponents' name. Until it is known, each step asks for the team
    // names instead; afterwards at most one queued text is sent per step.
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

// Sends before removing, since the command is passed straight from the queue's front element. The
// queue is empty afterwards.
void Coach::sendQueue(std::list<Action>& queue) {
  while (!queue.empty()) {
    effectors.sendCommand(queue.front());
    queue.pop_front();
  }
}

bool Coach::lastOwnPlayerPresent() const {
  // With 11 own players this is id 22, which uniformNumberOf maps to number 11. Only this last
  // player is looked up, not those before it. The wide type keeps a huge count from overflowing.
  long long const id = static_cast<long long>(globalConf.numberOfOwnPlayers) + 11;
  Situation const& newest = *globalWorldModel.situation(0);
  int const shownId = static_cast<int>(std::clamp<long long>(id, INT_MIN, INT_MAX));
  return newest.playerWithId(shownId) != newest.undefPlayer();
}

// The server holds back every coach message heard during play_on for
// clang_mess_delay cycles; the players drop a message whose cycle is not
// theirs, so with a delay the window is left unused.
bool Coach::inPlayOnWindow(int time) const {
  long long const wait = globalConf.freeform_wait_period;
  // A wait of zero must leave here, as it would be the divisor below.
  if (wait <= 0 || globalConf.clang_mess_delay > 0) return false;
  long long const sincePlayOn = static_cast<long long>(time) - globalWorldModel.playOnStartTime;
  // Opens a window at each multiple of the wait period, except at play_on's start. With a wait of
  // 300 and a send period of 20, cycles 301 to 319 and 600 to 619 qualify; 300 itself does not
  // because the first test is strict.
  return sincePlayOn > wait && sincePlayOn % wait < globalConf.freeform_send_period;
}

// A say is sent to the players at the end of its cycle. When the set play is
// taken in that cycle, the server either refuses the say (the kick came first:
// cannot_say_freeform_while_playon) or holds it back as a play_on message for
// clang_mess_delay cycles, and the players drop it as too old. A kick is
// possible only while some player has the ball within its kickable area.
bool Coach::setPlayMayBeTakenNow(Situation const& situation) const {
  return kickEndsSetPlay(situation.playMode) && somePlayerAtTheBall(situation);
}

bool Coach::somePlayerAtTheBall(Situation const& situation) const {
  for (Player const& player : situation.players) {
    double const distance = (player.position - situation.ball.position).length();
    // The reach depends on the player's type, and players of both teams count.
    if (distance < globalPlayerTypes.kickableArea[player.type()]) return true;
  }
  return false;
}

void Coach::queueSituation(Layout::COACH_MESSAGE_TYPE kind, int time) {
  std::string const text = globalWorldModel.saySituation(kind);
  if (!text.empty()) sayQueue.emplace_back(SAY_FREEFORM, time, text);
}

bool Coach::sayPenaltyKicker(Situation const& situation) {
  if (globalWorldModel.saysSinceRefereeMessage > MAX_SAYS_FOR_PENALTY) return sayQueued();
  // Playing side 0 is left and 1 is right, so the penalty is the opponents' when the mode names
  // the side that is not ours.
  bool const opponentsPenalty = (situation.playMode == PENALTY_TAKEN_L && globalConf.playingSide == 1) ||
                                (situation.playMode == PENALTY_TAKEN_R && globalConf.playingSide == 0);
  if (!opponentsPenalty) return sayQueued();
  Player const& goalie = *situation.goalie(OWN_TEAM);
  Player const* kicker = CoachMessageWriter::penaltyKicker(situation);
  if (kicker == nullptr) return sayQueued();
  Vector const toBall = situation.ball.position - goalie.position;
  if (!toBall.isDefined() || toBall.length() >= GOALIE_REACH_FOR_PENALTY) return sayQueued();
  // A goalie already facing the ball needs no message. With the ball at 170 and the neck at -170
  // the deviation is exactly 20, which still counts as facing it.
  if (deviationOf(toBall.angle(DEGREES), goalie.neckDirection) <= GOALIE_LOOKING_AT_BALL) return sayQueued();
  double const kickerToBall = (kicker->position - situation.ball.position).length();
  // Speaks only while the kicker is still clearly away from the ball: with a kickable area of 1.0
  // it must be farther than 1.2.
  if (kickerToBall > globalPlayerTypes.kickableArea[kicker->type()] + KICKER_MARGIN) {
    queueSituation(Layout::PENALTY_KICKER, situation.time);
  }
  return sayQueued();
}

// The tests run from general to specific: the play_on window, then the say budget, then the rules
// of each mode. Where the whole situation is not due, most branches still try sayPenaltyKicker,
// which checks the mode itself.
bool Coach::say() {
  Situation const& newest = *globalWorldModel.situation(0);
  WorldModel const& world = globalWorldModel;
  if (newest.playMode == PLAY_ON && !inPlayOnWindow(newest.time)) return sayQueued();
  if (world.saysUsed >= globalConf.say_coach_cnt_max) return sayQueued();
  if (newest.playMode == BEFORE_KICK_OFF) {
    bool const wholeField = static_cast<long long>(newest.players.size()) == globalConf.maxPlayerCount;
    // Before kick-off the situation is told once per referee message, and only when as many
    // players are seen as the two teams have together.
    if (!wholeField || world.saysSinceRefereeMessage != 0) return sayPenaltyKicker(newest);
    for (Player const& player : newest.players) {
      // One player still off the field holds back the message; a later cycle tests again.
      if (!world.isOnField(player.position)) return false;
    }
    queueSituation(Layout::SITUATION_ALL_PLAYERS, newest.time);
    return sayQueued();
  }
  if (newest.playMode == PLAY_ON) {
    // Limits the says within a window. With a send period of 20, a say at cycle 600 blocks the
    // next until 620, when the window from 600 to 619 has closed.
    if (world.cyclesSinceSay < globalConf.freeform_send_period) return sayPenaltyKicker(newest);
    queueSituation(Layout::SITUATION_ALL_PLAYERS, newest.time);
    return sayQueued();
  }
  if (world.saysSinceRefereeMessage > 1) return sayPenaltyKicker(newest);
  if (setPlayMayBeTakenNow(newest)) return sayQueued();
  // Set plays with a player at the ball have already returned above, so the shorter silence
  // matters only in modes that kickEndsSetPlay does not list.
  bool const speak = world.cyclesSinceSay > QUIET_CYCLES ||
                     (world.cyclesSinceSay > QUIET_CYCLES_AT_BALL && somePlayerAtTheBall(newest));
  if (speak) queueSituation(Layout::SITUATION_ALL_PLAYERS, newest.time);
  return sayQueued();
}

// A text too long for the server queues nothing: the next cycle tries again.
void Coach::sayFormation() {
  if (!sensors.seeGlobalReceived || !lastOwnPlayerPresent()) return;
  std::string const text = globalWorldModel.sayFormation(globalConf.formation_xml_file);
  if (text.empty()) return;
  // Goes to the front so that sayStep, which sends one text per step, sends this newest one ahead
  // of anything still waiting.
  sayQueue.emplace_front(SAY_FREEFORM, newestTime(), text);
}

bool Coach::substitutionBeforeKickOff() {
  // The search needs the complete set of player types; until then only commands already queued are
  // reported.
  if (globalPlayerTypes.receivedPlayerTypes != PlayerTypes::TYPE_COUNT) return !substitutionQueue.empty();
  if (!sensors.seeGlobalReceived) {
    std::cout << "Coach hat noch nichts gesehen" << std::endl;
    return false;
  }
  if (!lastOwnPlayerPresent()) {
    std::cout << "Es sind noch nicht alle Spieler angemeldet --> Es wird noch nicht gewechselt" << std::endl;
    return false;
  }
  Situation const& newest = *globalWorldModel.situation(0);
  // The flag is set even when the search queues nothing, so later cycles skip this costly step and
  // just report whether commands are waiting.
  if (!substitutionDone && newest.playMode == BEFORE_KICK_OFF) {
    Substitute::printTypeTables(std::cout);
    std::cout << "Ermittle die beste Auswechslungszuordnung" << std::endl;
    substitute.getSubstitutions(substitutionQueue, newest.time);
    substitutionDone = true;
    // The search took the coach's time, not the server's: its silence counts from now.
    communicator.setReceiveTimeout(globalConf.communicationTimeout);
  }
  return !substitutionQueue.empty();
}
