/*
 * Runs an analyzer's two passes, each at most once per newer situation, and measures them. A call
 * compares the situation's creation time with the stamp of that pass, runs the virtual analyze
 * method, then stores the stamp and updates the longest and mean time. Each pass has its own stamp
 * and statistics, so one situation can go through both. The destructor prints the totals.
 */
#include "analyzer/AnalyzerTemplate.h"

#include "player/EnumMap.h"
#include "worldmodel/Situation.h"
#include "worldmodel/WorldModel.h"

#include <cmath>
#include <iostream>

// UniTime::now reads UniTime::KIV_CLOCK, the monotonic clock.
UniTime (*AnalyzerTemplate::readClock)() = UniTime::now;

namespace {

long double const NANOS = 1000000000.0L;

// The conversion to long double comes before the multiplication, because 3 seconds are already
// 3000000000 ns, too many for a 32-bit int.
long double toNanoseconds(UniTime const& time) {
  return static_cast<long double>(time.seconds) * NANOS + time.nanoseconds;
}

// Whole seconds and the remaining nanoseconds, both truncated toward zero.
UniTime splitNanoseconds(long double nanoseconds) {
  // For example, 2500000000 ns give 2 seconds and a rest of 500000000 ns.
  long double const seconds = std::trunc(nanoseconds / NANOS);
  long double const rest = std::trunc(nanoseconds - seconds * NANOS);
  return UniTime(static_cast<int>(seconds), static_cast<int>(rest));
}

UniTime difference(UniTime const& end, UniTime const& start) {
  UniTime result(end.seconds - start.seconds, end.nanoseconds - start.nanoseconds);
  // Borrows a second to keep the nanoseconds non-negative: 5 s 100 ns minus 4 s 900 ns gives 1 s
  // and -800 ns, which becomes 0 s 999999200 ns.
  if (result.nanoseconds < 0) {
    result.seconds -= 1;
    result.nanoseconds += UniTime::NANOS_PER_SECOND;
  }
  return result;
}

// Correct only when the nanoseconds of both times are below one second.
bool isLonger(UniTime const& a, UniTime const& b) {
  return a.seconds > b.seconds || (a.seconds == b.seconds && a.nanoseconds > b.nanoseconds);
}

}  // namespace

// The zero stamps let any situation with a creation time above zero through. A maximum cycle of -1
// means that no pass has set a maximum yet.
AnalyzerTemplate::AnalyzerTemplate(AnalyzerPool& analyzerPool, Formation const& ownFormation,
                                   WorldModel const& model)
    : id(static_cast<AnalyzerId::AnalyzerIdEnum>(0)),
      pool(analyzerPool),
      formation(ownFormation),
      worldModel(model),
      lastDeliberatorStamp(0, 0),
      lastExecutorStamp(0, 0),
      deliberatorMeanTime(0, 0),
      executorMeanTime(0, 0),
      deliberatorMaxTime(0, 0),
      executorMaxTime(0, 0),
      deliberatorMaxCycle(-1),
      executorMaxCycle(-1),
      deliberatorCalls(0),
      executorCalls(0) {}

AnalyzerTemplate::~AnalyzerTemplate() {
  std::cout << "-----\nSummary for Analyzer "
            << getStringFromEnum(id, AnalyzerId::theAnalyzerIdMap, "theAnalyzerIdMap") << ":\n"
            << "  Calls, avgTime & maxTime (Deliberator / Executor):  " << deliberatorCalls << " ["
            << UniTime::msString(deliberatorMeanTime) << "] ["
            << UniTime::msString(deliberatorMaxTime) << " in " << deliberatorMaxCycle << "]  /  "
            << executorCalls << " [" << UniTime::msString(executorMeanTime) << "] ["
            << UniTime::msString(executorMaxTime) << " in " << executorMaxCycle << " ]\n";
}

// An analyzer that does not override a pass does nothing in it, but the call is still counted and
// timed.
void AnalyzerTemplate::deliberatorAnalyze(Situation const& /*situation*/) {}

void AnalyzerTemplate::executorAnalyze(Situation const& /*situation*/) {}

void AnalyzerTemplate::callDeliberatorAnalyze(Situation const& situation) {
  PassRecord const record = deliberatorRecord();
  if (!isNewStamp(record, situation)) return;
  UniTime const start = readClock();
  // The record is const, yet its fields refer to this object's members, so the changes last.
  // Counting comes before recordDuration, which divides by the count.
  ++record.calls;
  deliberatorAnalyze(situation);
  record.lastStamp = situation.creationTime;
  recordDuration(record, start, readClock(), situation.time);
}

void AnalyzerTemplate::callExecutorAnalyze(Situation const& situation) {
  PassRecord const record = executorRecord();
  if (!isNewStamp(record, situation)) return;
  UniTime const start = readClock();
  ++record.calls;
  executorAnalyze(situation);
  record.lastStamp = situation.creationTime;
  recordDuration(record, start, readClock(), situation.time);
}

void AnalyzerTemplate::callDeliberatorAnalyze() { callDeliberatorAnalyze(worldModel.situation()); }

void AnalyzerTemplate::callExecutorAnalyze() { callExecutorAnalyze(worldModel.situation()); }

AnalyzerTemplate::PassRecord AnalyzerTemplate::deliberatorRecord() {
  return PassRecord{lastDeliberatorStamp, deliberatorMeanTime, deliberatorMaxTime,
                    deliberatorMaxCycle, deliberatorCalls};
}

AnalyzerTemplate::PassRecord AnalyzerTemplate::executorRecord() {
  return PassRecord{lastExecutorStamp, executorMeanTime, executorMaxTime, executorMaxCycle,
                    executorCalls};
}

// Strictly newer: a repeated or older situation is skipped without being counted.
bool AnalyzerTemplate::isNewStamp(PassRecord const& record, Situation const& situation) {
  return isLonger(situation.creationTime, record.lastStamp);
}

// Keeps the longest pass and the running mean of all passes so far.
void AnalyzerTemplate::recordDuration(PassRecord const& record, UniTime const& start,
                                      UniTime const& end, int cycle) {
  UniTime const duration = difference(end, start);
  if (isLonger(duration, record.maxTime)) {
    record.maxTime = duration;
    record.maxCycle = cycle;
  }
  // The new duration weighs 1/n and the old mean (n-1)/n. With n = 4, an old mean of 10 ms and a
  // new pass of 30 ms, that is 7.5 + 7.5 = 15 ms; with n = 1 the old mean drops out.
  long double const n = record.calls;
  UniTime const a = splitNanoseconds(toNanoseconds(duration) / n);
  UniTime const b = splitNanoseconds(toNanoseconds(record.meanTime) * ((n - 1.0L) / n));
  // Each part has less than a second of nanoseconds, so their sum stays below two seconds and one
  // carry is enough.
  UniTime mean(a.seconds + b.seconds, a.nanoseconds + b.nanoseconds);
  // A full second of nanoseconds is carried, so msString never shows 1000 ms.
  if (mean.nanoseconds >= UniTime::NANOS_PER_SECOND) {
    mean.seconds += 1;
    mean.nanoseconds -= UniTime::NANOS_PER_SECOND;
  }
  record.meanTime = mean;
}
