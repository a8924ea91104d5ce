/*
 * Checks the search for four-byte fields that read as small positive integers and the change of
 * one such field by plus or minus one. The tests lay integers out as raw bytes, let
 * smallIntegerOffsets list the candidates, and compare what nudgeSmallInteger does with that list.
 */
#include "fuzz/SmallIntegerNudge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The prefix shifts the integers off their natural alignment. memcpy is used because such an
// address may not be read or written through an int pointer.
std::vector<std::uint8_t> bytesOf(std::vector<std::int32_t> const& values, std::size_t prefix = 0) {
  std::vector<std::uint8_t> bytes(prefix + 4 * values.size(), 0xAB);
  for (std::size_t i = 0; i < values.size(); ++i) std::memcpy(bytes.data() + prefix + 4 * i, &values[i], 4);
  return bytes;
}

// The caller must leave four bytes from offset on, as nothing is checked here.
std::int32_t int32At(std::vector<std::uint8_t> const& bytes, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST(SmallIntegerNudgeTest, FindsEveryFieldReadingAsASmallPositiveInteger) {
  struct Case {
    std::vector<std::int32_t> values;
    std::vector<std::size_t> offsets;
  };
  Case const cases[] = {
      {{1, 2, 3}, {0, 4, 8}},
      {{0, 0}, {}},
      {{-1, -5}, {}},
      {{SMALL_INTEGER_MAX, SMALL_INTEGER_MAX + 1}, {0}},
      {{7, 0, 1}, {0, 8}},
      {{1 << 30, 4}, {4}},
  };
  for (Case const& c : cases) {
    std::vector<std::uint8_t> const bytes = bytesOf(c.values);
    std::vector<std::size_t> found = smallIntegerOffsets(bytes.data(), bytes.size(), 0);
    // Misaligned readings are candidates too; the aligned ones must all be there.
    std::vector<std::size_t> aligned;
    // On a little-endian machine the values 1, 2 also read as 512 at offset 3, so other offsets
    // may turn up in the result.
    for (std::size_t offset : found) {
      if (offset % 4 == 0) aligned.push_back(offset);
    }
    EXPECT_EQ(aligned, c.offsets) << "first value " << c.values[0];
  }
}

TEST(SmallIntegerNudgeTest, MovesThePickedFieldByOneEitherWay) {
  std::vector<std::uint8_t> const original = bytesOf({5, 300, 9}, 1);
  std::vector<std::size_t> const offsets = smallIntegerOffsets(original.data(), original.size(), 1);
  for (std::size_t field : {1, 5, 9}) {
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), field), offsets.end()) << field;
  }
  for (unsigned pick = 0; pick < offsets.size(); ++pick) {
    for (unsigned up = 0; up < 2; ++up) {
      std::vector<std::uint8_t> bytes = original;
      // The lowest bit of the choice is the direction and the rest picks the candidate: pick 2
      // upwards is 2 << 1 | 1 = 5.
      ASSERT_TRUE(nudgeSmallInteger(bytes.data(), bytes.size(), 1, pick << 1 | up));
      std::size_t const offset = offsets[pick];
      EXPECT_EQ(int32At(bytes, offset), int32At(original, offset) + (up != 0 ? 1 : -1));
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        // All four bytes may change, since a step from 255 to 256 carries into the next one.
        if (i < offset || i >= offset + 4) {
          EXPECT_EQ(bytes[i], original[i]) << "byte " << i;
        }
      }
    }
  }
}

TEST(SmallIntegerNudgeTest, LeavesTheBytesBeforeFirstAndShortInputsAlone) {
  std::vector<std::uint8_t> bytes = bytesOf({3});
  std::vector<std::uint8_t> const original = bytes;
  // From offset 1 only three bytes are left, too few for an integer. Below, the same bytes are cut
  // to fewer than four.
  EXPECT_FALSE(nudgeSmallInteger(bytes.data(), bytes.size(), 1, 1));
  EXPECT_EQ(bytes, original);
  for (std::size_t size = 0; size < 4; ++size) {
    EXPECT_FALSE(nudgeSmallInteger(bytes.data(), size, 0, 1)) << size;
  }
  EXPECT_EQ(bytes, original);
}

}  // namespace
