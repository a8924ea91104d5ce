/*
 * Checks UniTime arithmetic, ordering and conversion with fixed values, and the wall-clock strings
 * by pattern, since their content changes from run to run. Results of sums and differences must
 * keep the nanoseconds below one second.
 */
#include "common/UniTime.h"

#include <gtest/gtest.h>

#include <regex>

struct ArithmeticCase {
  UniTime a, b, expected;
};

TEST(UniTime, DifferenceBorrowsOneSecond) {
  // In the first row 100 - 200 ns is negative, so one second is borrowed: 1000000000 - 100 =
  // 999999900, leaving 1 s.
  const ArithmeticCase cases[] = {
      {{5, 100}, {3, 200}, {1, 999999900}},
      {{5, 300}, {3, 200}, {2, 100}},
      {{3, 0}, {3, 0}, {0, 0}},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(c.a - c.b, c.expected) << c.a.seconds << "/" << c.a.nanoseconds;
  }
}

TEST(UniTime, SumCarriesAtExactlyOneSecond) {
  const ArithmeticCase cases[] = {
      {{1, 600000000}, {2, 400000000}, {4, 0}},
      {{1, 600000000}, {2, 399999999}, {3, 999999999}},
  };
  for (auto const& c : cases) EXPECT_EQ(c.a + c.b, c.expected);
}

TEST(UniTime, ScalingUsesSixtyFourBitTotals) {
  EXPECT_EQ(UniTime(10, 0) * 0.5, UniTime(5, 0));
  // 3.5 s is 3500000000 ns, already too large for a signed 32-bit total.
  EXPECT_EQ(UniTime(3, 500000000) * 2.0, UniTime(7, 0));
  EXPECT_EQ(UniTime(100, 0) * 0.1, UniTime(10, 0));
}

TEST(UniTime, OrderBySecondsThenNanoseconds) {
  EXPECT_LT(UniTime(1, 999999999), UniTime(2, 0));
  EXPECT_LT(UniTime(2, 1), UniTime(2, 2));
  EXPECT_FALSE(UniTime(2, 2) < UniTime(2, 2));
}

TEST(UniTime, SelectTimeoutInMicroseconds) {
  timeval tv = UniTime(2, 1234567).toTimeval();
  EXPECT_EQ(tv.tv_sec, 2);
  // 1234567 ns is cut to 1234 whole microseconds, not rounded up to 1235.
  EXPECT_EQ(tv.tv_usec, 1234);
}

TEST(UniTime, MsStringIgnoresSeconds) {
  // Just the nanosecond part is printed, so the 2 s vanish from the text.
  EXPECT_EQ(UniTime::msString(UniTime(2, 3000000)), "3.00ms");
  EXPECT_EQ(UniTime::msString(UniTime(1, 500000000)), "500.00ms");
  EXPECT_EQ(UniTime::msString(UniTime(0, 1234567)), "1.23ms");
}

TEST(UniTime, WallClockFormats) {
  EXPECT_TRUE(std::regex_match(UniTime::getTimeStampString(), std::regex("[0-9]{12}")));
  EXPECT_TRUE(std::regex_match(UniTime::getTimeString(), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}")));
  EXPECT_TRUE(std::regex_match(UniTime::getDateString(), std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
}

TEST(UniTime, StartTimeIsSetBeforeMain) {
  EXPECT_TRUE(UniTime::startTime.seconds != 0 || UniTime::startTime.nanoseconds != 0);
  EXPECT_LE(UniTime::startTime, UniTime::now());
}
