#ifndef KIV_TIMER_DEBUGTOOLSESSION_H
#define KIV_TIMER_DEBUGTOOLSESSION_H

class PlayerCycle;
class QorInterface;
class Timer;

// The debugging-tool link as a timer drives it, only with the `qor` setting on
// (read when the session is made). open() at the start of the main loop
// connects and sends the option tree's structure; cycleDone() after the
// cycle's commands reads what the tool sent, without waiting, and sends the
// newest situation, the option states, the cycle's commands and the done
// request; close() at the end of the loop disconnects. With the setting off
// each call is one test, and the link's object is never made.
class DebugToolSession {
public:
  DebugToolSession(Timer& timer, PlayerCycle& cycle);

  void open() {
    if (linkOn) start();
  }
  void cycleDone() {
    if (linkOn) exchange();
  }
  void close() {
    if (linkOn) stop();
  }

  // Datagrams from the tool read in one cycle at most.
  static constexpr int maxDatagramsPerCycle = 16;

private:
  DebugToolSession(DebugToolSession const&) = delete;
  DebugToolSession& operator=(DebugToolSession const&) = delete;

  void start();
  void exchange();
  void stop();
  void readToolMessages();

  bool const linkOn;
  Timer& timer;
  PlayerCycle& cycle;
  QorInterface* link;
};

#endif
