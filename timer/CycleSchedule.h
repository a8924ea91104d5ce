#ifndef KIV_TIMER_CYCLESCHEDULE_H
#define KIV_TIMER_CYCLESCHEDULE_H

#include "common/UniTime.h"
#include "server/ServerTypes.h"

// When the real-time timer sends a cycle's body command. A cycle opens with
// its sense_body; the command goes out at once unless a see is due in the
// cycle, then once that see is in, but never after the see's expected time +
// sendActionTimeOffset nor after simulator_step - sendActionSafetyTime.
//
// Due sees: with synch_see confirmed every cycle at narrow width, every second
// at normal and every third at wide, counted in sense_body arrivals from the
// last see (the game time stands still before kick-off); the see is expected
// synch_see_offset after the sense_body. Without synch_see the next see is
// predicted from the last one's arrival (send_step x 0.5 / 1 / 2 for narrow /
// normal / wide, halved at low quality) and is due when it falls before the
// cycle's send deadline. Pure bookkeeping: every time is given by the caller.
class CycleSchedule {
public:
  // Milliseconds.
  struct Timing {
    int simulatorStep;
    int sendStep;
    int synchSeeOffset;
    int sendActionTimeOffset;
    int sendActionSafetyTime;
    // From the server parameters and the agent settings.
    static Timing fromConfiguration();
  };

  explicit CycleSchedule(Timing timing);

  // Opens the cycle of a sense_body that arrived at `at`; true when the cycle
  // before was still waiting for its command (it is abandoned).
  bool bodyArrived(UniTime const& at, VIEW_WIDTH width, VIEW_QUALITY quality, bool synchSee);
  // A see arrived at `at`; within an open cycle it is that cycle's see.
  void seeArrived(UniTime const& at);
  // The open cycle's command went out; the cycle is closed.
  void commandSent();

  bool waitingForCommand() const { return open; }
  bool seeDue() const { return due; }
  bool dueSeeArrived() const { return seeIn; }
  // Meaningful while a see is due.
  UniTime expectedSeeTime() const { return expectedSee; }
  // The latest time for the open cycle's command.
  UniTime sendTime() const;
  bool readyToSend(UniTime const& now) const;

private:
  static UniTime millis(double ms);
  // Cycles between two sees in synch_see mode.
  static int synchSeePeriod(VIEW_WIDTH width);
  double seeInterval(VIEW_WIDTH width, VIEW_QUALITY quality) const;

  Timing timing;
  bool open;
  bool due;
  bool seeIn;
  UniTime bodyTime;
  UniTime deadline;
  UniTime expectedSee;
  long bodyCount;       // sense_body arrivals so far
  long lastSeeBody;     // bodyCount of the cycle of the last see; -1 none
  bool anySee;
  UniTime lastSeeTime;
};

#endif
