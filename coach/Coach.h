#ifndef KIV_COACH_COACH_H
#define KIV_COACH_COACH_H

#include "coach/Action.h"
#include "coach/AnalyzeStatistics.h"
#include "coach/Communicator.h"
#include "coach/Effectors.h"
#include "coach/Sensors.h"
#include "coach/Substitute.h"
#include "common/CoachMessageLayout.h"

#include <list>

class Configuration;
class PrintStatistics;
class Situation;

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

  // Decides whether to speak this cycle and queues at most one situation or
  // penalty message; true when sayQueue holds a command to send (false when
  // a player stands outside the field before kick-off).
  bool say();
  // Puts the formation message at the front of sayQueue once the own team is
  // on the field and seen.
  void sayFormation();
  // Once all types are known and the own team is on the field before
  // kick-off: the type tables and the search, whose ten commands go to
  // substitutionQueue (once per program). True when that queue holds commands.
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
  // Whether the player with the id numberOfOwnPlayers + 11 is in the newest
  // situation (a missing one is reported).
  bool lastOwnPlayerPresent() const;
  bool inPlayOnWindow(int time) const;
  bool somePlayerAtTheBall(Situation const& situation) const;
  // Whether a kick in this cycle may end the set play, so that a say would
  // reach the players only after play_on has begun.
  bool setPlayMayBeTakenNow(Situation const& situation) const;
  // Appends the message with its text; an empty text (too long) queues nothing.
  void queueSituation(CoachMessageLayout::COACH_MESSAGE_TYPE kind, int time);
  // The message about the opponent's penalty kicker when the own goalie looks away from the ball.
  bool sayPenaltyKicker(Situation const& situation);
  bool sayQueued() const { return !sayQueue.empty(); }
};

#endif
