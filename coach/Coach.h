#ifndef KIV_COACH_COACH_H
#define KIV_COACH_COACH_H

#include "coach/Action.h"
#include "coach/AnalyzeStatistics.h"
#include "coach/Communicator.h"
#include "coach/Effectors.h"
#include "coach/Sensors.h"
#include "coach/Substitute.h"

#include <list>

class Configuration;
class PrintStatistics;

// The online coach: owns the server link, the sensor and command sides, the
// substitution search and the statistics, and runs the cycle from the
// handshake to time_over.
class Coach {
public:
  // Reads the options into globalConf: 0 to go on, 1 when the usage text is to be printed.
  static int readCommandLineArguments(int argc, char** argv);
  static void printHelp();

  explicit Coach(Configuration& configuration);
  ~Coach();
  Coach(Coach const&) = delete;
  Coach& operator=(Coach const&) = delete;

  // Handshake, server parameters, eye on, then the cycle until time_over.
  // Throws "Server didn't respond" when the server falls silent.
  void run();

  // Messages to the players (not built yet: nothing to say).
  bool say();
  void sayFormation();
  // Player types before kick-off (not built yet: no substitution).
  bool substitutionBeforeKickOff();

  std::list<Action> sayQueue;
  std::list<Action> substitutionQueue;
  bool substitutionDone;
  Communicator communicator;
  Sensors sensors;
  Effectors effectors;
  Substitute substitute;
  PrintStatistics* printStatistics;
  AnalyzeStatistics analyzeStatistics;

private:
  // One message from the server; throws when none came within the time-out.
  bool waitForNews();
  bool timeOver();
  int newestTime();
  // Hands the raised see, hear and receipt records to the world model.
  void handOnRecords();
  void runSynchronous();
  void runAsynchronous();
  void sayStep();
  void substitutionStep();
  void sendQueue(std::list<Action>& queue);
};

#endif
