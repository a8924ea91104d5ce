/*
 * Turns the arrival times of sense_body and see messages into a send time for each cycle.
 * bodyArrived() fixes the deadline and predicts whether a see will come, seeArrived() sets the
 * phase for later predictions, and commandSent() closes the cycle. readyToSend() and sendTime()
 * only read that state, so arrivals must be reported in order.
 */
#include "timer/CycleSchedule.h"

#include "player/Configuration.h"

#include <cmath>

CycleSchedule::Timing CycleSchedule::Timing::fromConfiguration() {
  Configuration const* config = Configuration::instance();
  return Timing{config->simulator_step, config->send_step, config->synch_see_offset, config->sendActionTimeOffset,
                config->sendActionSafetyTime};
}

CycleSchedule::CycleSchedule(Timing cycleTiming)
    : timing(cycleTiming),
      open(false),
      due(false),
      seeIn(false),
      bodyCount(0),
      lastSeeBody(-1),
      anySee(false) {}

UniTime CycleSchedule::millis(double ms) {
  // A negative span, such as a safety time longer than the step, becomes zero, which puts the
  // deadline at the sense_body itself.
  if (ms < 0.0) ms = 0.0;
  long long const nanos = std::llround(ms * 1e6);
  return UniTime(static_cast<int>(nanos / UniTime::NANOS_PER_SECOND),
                 static_cast<int>(nanos % UniTime::NANOS_PER_SECOND));
}

int CycleSchedule::synchSeePeriod(VIEW_WIDTH width) {
  if (width == VIEW_NARROW) return 1;
  if (width == VIEW_WIDE) return 3;
  return 2;
}

double CycleSchedule::seeInterval(VIEW_WIDTH width, VIEW_QUALITY quality) const {
  double factor = 1.0;
  if (width == VIEW_NARROW) factor = 0.5;
  if (width == VIEW_WIDE) factor = 2.0;
  if (quality == VIEW_LOW) factor *= 0.5;
  return timing.sendStep * factor;
}

bool CycleSchedule::bodyArrived(UniTime const& at, VIEW_WIDTH width, VIEW_QUALITY quality, bool synchSee) {
  bool const abandoned = open;
  ++bodyCount;
  open = true;
  seeIn = false;
  bodyTime = at;
  deadline = at + millis(timing.simulatorStep - timing.sendActionSafetyTime);
  if (synchSee) {
    // At wide width with the last see in body 4, bodies 5 and 6 leave remainders 1 and 2, and body
    // 7 leaves 0, so a see is due. If it is missed, the next is due at body 10.
    due = lastSeeBody < 0 || (bodyCount - lastSeeBody) % synchSeePeriod(width) == 0;
    expectedSee = at + millis(timing.synchSeeOffset);
  } else if (!anySee) {
    due = false;
  } else {
    // With a 100 ms step, 10 ms safety time and 150 ms interval, a see at 0 and a sense_body at
    // 200 predict 300, past the deadline of 290: none is due. A zero interval would never end the
    // loop.
    double const interval = seeInterval(width, quality);
    expectedSee = lastSeeTime;
    // A see predicted before this sense_body did not come; look at the one after.
    if (interval > 0.0) {
      while (expectedSee < at) expectedSee = expectedSee + millis(interval);
    }
    due = expectedSee <= deadline;
  }
  return abandoned;
}

void CycleSchedule::seeArrived(UniTime const& at) {
  anySee = true;
  lastSeeTime = at;
  // A see after the cycle's command still sets the phase of this cycle.
  lastSeeBody = bodyCount;
  if (open) seeIn = true;
}

void CycleSchedule::commandSent() { open = false; }

UniTime CycleSchedule::sendTime() const {
  if (!due) return bodyTime;
  UniTime const latestForSee = expectedSee + millis(timing.sendActionTimeOffset);
  return latestForSee < deadline ? latestForSee : deadline;
}

bool CycleSchedule::readyToSend(UniTime const& now) const {
  if (!open) return false;
  if (!due || seeIn) return true;
  return now >= sendTime();
}
