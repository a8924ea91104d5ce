#ifndef KIV_TESTS_ERROROUTPUT_H
#define KIV_TESTS_ERROROUTPUT_H

#include <gtest/gtest.h>

#include <string>

// What a call wrote to stderr.
//   EXPECT_EQ(stderrOf([&] { option->setParameter("x", "y"); }), "");
template <typename Call>
std::string stderrOf(Call call) {
  testing::internal::CaptureStderr();
  call();
  return testing::internal::GetCapturedStderr();
}

// The line that logError writes for the player with this number.
std::string errorLine(std::string const& function, std::string const& text, int playerNumber = 7);

#endif
