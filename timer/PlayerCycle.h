#ifndef KIV_TIMER_PLAYERCYCLE_H
#define KIV_TIMER_PLAYERCYCLE_H

#include "common/UniTime.h"

#include <list>
#include <string>

class Action;
class Situation;
class Timer;

// The path of one cycle, shared by the timers: every server message is
// integrated into the world model right after it is parsed (each record keeps
// only the last message of its kind); then deliberation, execution and the
// cycle's commands, the body command first. Each full state is followed by the
// world model's error table, written to errorLogName() in the working folder
// (opened with the first full state).
class PlayerCycle {
public:
  // What the message just received brought.
  struct Arrived {
    bool message = false;
    bool body = false;
    bool see = false;
    bool think = false;
  };

  // Without any message for this long the server counts as lost.
  static UniTime const silenceLimit;

  explicit PlayerCycle(Timer& timer);

  // Waits for one message, at most until `until` and never past the silence
  // limit, and integrates it. After the limit serverLost() is true and the
  // error line has been written.
  Arrived receive(UniTime const& until);
  bool serverLost() const { return lost; }
  // Integrates what the sensors have parsed since the last call, as receive()
  // does after each message.
  Arrived integrateMessage();

  // Asks the server for sees at fixed offsets after each sense_body.
  void requestSynchSee();
  // Deliberates, executes and sends the body command, then turn_neck,
  // change_view, say, pointto and attentionto as far as there are any.
  void act();
  // The play mode of the newest situation is TIME_OVER.
  bool timeOver() const;

  // From now on act() appends each command it sends (but UNDEF_ACTION) to
  // `log`; null stops it.
  void recordCommandsIn(std::list<Action>* log) { commandLog = log; }

  // "modelErrors_" + team + "_" + player number + ".txt".
  static std::string errorLogName(std::string const& teamName, int playerNumber);

private:
  void openErrorLog();
  void sendAttention(Situation const& situation);
  void send(Action const& action);

  Timer& timer;
  UniTime lastMessage;
  bool lost;
  std::list<Action>* commandLog;
  bool errorLogOpened;
};

#endif
