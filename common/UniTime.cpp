/*
 * Calculates with times kept as seconds and nanoseconds, and formats times as text. Sum and
 * difference carry or borrow at most one second, which is enough while both operands keep their
 * nanoseconds from 0 to below one second. The date and time strings do not use now(); they read
 * the local calendar time afresh on each call.
 */
#include "common/UniTime.h"

#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>

UniTime UniTime::now() {
  timespec ts{};
  clock_gettime(KIV_CLOCK, &ts);
  return UniTime(static_cast<int>(ts.tv_sec), static_cast<int>(ts.tv_nsec));
}

// Taken during static initialisation; static objects of other source files may be set up earlier.
UniTime UniTime::startTime = UniTime::now();

UniTime UniTime::operator-(UniTime const& other) const {
  UniTime result(seconds - other.seconds, nanoseconds - other.nanoseconds);
  // Borrows a second: 5 s 100 ns minus 3 s 200 ns is first 2 s and -100 ns, then 1 s 999999900 ns.
  if (result.nanoseconds < 0) {
    result.nanoseconds += NANOS_PER_SECOND;
    result.seconds -= 1;
  }
  return result;
}

UniTime UniTime::operator+(UniTime const& other) const {
  UniTime result(seconds + other.seconds, nanoseconds + other.nanoseconds);
  if (result.nanoseconds >= NANOS_PER_SECOND) {
    result.nanoseconds -= NANOS_PER_SECOND;
    result.seconds += 1;
  }
  return result;
}

UniTime UniTime::operator*(double factor) const {
  // A double holds whole nanoseconds exactly up to 2^53, about 104 days; fractions are cut off.
  long long total = static_cast<long long>(static_cast<double>(totalNanoseconds()) * factor);
  return UniTime(static_cast<int>(total / NANOS_PER_SECOND),
                 static_cast<int>(total % NANOS_PER_SECOND));
}

bool UniTime::operator<(UniTime const& other) const {
  if (seconds != other.seconds) return seconds < other.seconds;
  return nanoseconds < other.nanoseconds;
}

long long UniTime::totalNanoseconds() const {
  // Widened before multiplying, since 3 seconds in nanoseconds already exceed a 32-bit int.
  return static_cast<long long>(seconds) * NANOS_PER_SECOND + nanoseconds;
}

timeval UniTime::toTimeval() const {
  timeval tv{};
  tv.tv_sec = seconds;
  tv.tv_usec = nanoseconds / 1000;
  return tv;
}

namespace {
std::tm localNow() {
  std::time_t t = std::time(nullptr);
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

std::string twoDigits(int value) {
  std::ostringstream out;
  out << std::setw(2) << std::setfill('0') << value;
  return out.str();
}
}  // namespace

std::string UniTime::getTimeStampString() {
  std::tm t = localNow();
  // The tm structure counts years from 1900 and months from 0.
  return std::to_string(t.tm_year + 1900) + twoDigits(t.tm_mon + 1) + twoDigits(t.tm_mday) +
         twoDigits(t.tm_hour) + twoDigits(t.tm_min);
}

std::string UniTime::getTimeString() {
  std::tm t = localNow();
  return twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) + ":" + twoDigits(t.tm_sec);
}

std::string UniTime::getDateString() {
  std::tm t = localNow();
  return std::to_string(t.tm_year + 1900) + "-" + twoDigits(t.tm_mon + 1) + "-" +
         twoDigits(t.tm_mday);
}

std::string UniTime::msString(UniTime const& time) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << (time.nanoseconds / 1000000.0) << "ms";
  return out.str();
}
