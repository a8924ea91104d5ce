/*
 * Checks that throwText throws a C string which stays readable after the caller's std::string is
 * gone, and that equal texts share one pointer.
 */
#include "player/ThrownText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

char const* thrownBy(std::string const& text) {
  try {
    throwText(text);
  } catch (char const* thrown) {
    return thrown;
  }
  return nullptr;
}

}  // namespace

TEST(ThrownTextTest, ThrowsTheTextAndKeepsEachDistinctTextOnce) {
  char const* const first = thrownBy("reader failed: a.xml");
  char const* const other = thrownBy("reader failed: b.xml");
  char const* const again = thrownBy(std::string("reader failed: ") + "a.xml");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "reader failed: a.xml");
  EXPECT_STREQ(other, "reader failed: b.xml");
  // Built at run time, so equal pointers show a match by content.
  EXPECT_EQ(again, first);
  EXPECT_STREQ(first, "reader failed: a.xml");
}
