#ifndef KIV_COMMON_UNITIME_H
#define KIV_COMMON_UNITIME_H

#include <string>
#include <sys/time.h>

// Seconds and nanoseconds on the monotonic clock.
struct UniTime {
  static constexpr int KIV_CLOCK = 1;  // CLOCK_MONOTONIC
  static constexpr int NANOS_PER_SECOND = 1000000000;
  static UniTime startTime;

  int seconds = 0;
  int nanoseconds = 0;

  UniTime() = default;
  UniTime(int s, int ns) : seconds(s), nanoseconds(ns) {}

  static UniTime now();

  UniTime operator-(UniTime const& other) const;
  UniTime operator+(UniTime const& other) const;
  UniTime operator*(double factor) const;
  bool operator<(UniTime const& other) const;
  bool operator>(UniTime const& other) const { return other < *this; }
  bool operator<=(UniTime const& other) const { return !(other < *this); }
  bool operator>=(UniTime const& other) const { return !(*this < other); }
  bool operator==(UniTime const& other) const {
    return seconds == other.seconds && nanoseconds == other.nanoseconds;
  }
  bool operator!=(UniTime const& other) const { return !(*this == other); }

  // Whole nanoseconds, 64-bit.
  long long totalNanoseconds() const;
  // Seconds and nanoseconds/1000 as a select time-out.
  timeval toTimeval() const;

  static std::string getTimeStampString();
  static std::string getTimeString();
  static std::string getDateString();
  // Milliseconds of the nanosecond field only, two decimals, then "ms".
  static std::string msString(UniTime const& time);
};

#endif
