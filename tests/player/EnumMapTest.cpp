/*
 * Checks the two lookups between names and enum values, from name to value and back, on a small
 * colour map. Each check looks at the returned value and at the error line on stderr, because a
 * failed lookup reports the fault and still returns a fallback. The player number in the Log is
 * part of that line, so it is set to 0 before the first comparison.
 */
#include "player/EnumMap.h"
#include "player/Log.h"

#include <gtest/gtest.h>

namespace {
enum Colour { RED = 1, GREEN = 2, BLUE = 3 };

std::map<std::string, Colour> const& colourMap() {
  // BLUE has two names. AZURE sorts first, so it is the name found for BLUE, and its value 3 is
  // the fallback for an unknown name such as "green".
  static const std::map<std::string, Colour> map{
      {"RED", RED}, {"GREEN", GREEN}, {"BLUE", BLUE}, {"AZURE", BLUE}};
  return map;
}
}  // namespace

TEST(EnumMap, NameLookupIsExactAndFallsBackToLowestName) {
  struct Case {
    const char* name;
    Colour expected;
    const char* error;
  } const cases[] = {
      {"GREEN", GREEN, ""},
      {"green", BLUE,
       "EE: player(0) function(getEnumFromString) : green has no corresponding type in colours\n"},
      {"", BLUE, "EE: player(0) function(getEnumFromString) :  has no corresponding type in colours\n"},
  };
  Log::instance()->playerNumber = 0;
  for (auto const& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(getEnumFromString(std::string(c.name), colourMap(), "colours"), c.expected) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error) << c.name;
  }
}

TEST(EnumMap, ValueLookupPrefersLowestNameAndReportsUnknownValues) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(getStringFromEnum(BLUE, colourMap(), "colours"), "AZURE");
  EXPECT_EQ(getStringFromEnum(RED, colourMap(), "colours"), "RED");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  EXPECT_EQ(getStringFromEnum(static_cast<Colour>(7), colourMap(), "colours"), "not a known enum");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(getStringFromEnum) : type 7 in colours not found\n");
}

TEST(EnumMap, EmptyMapGivesNeutralResults) {
  const std::map<std::string, Colour> empty;
  testing::internal::CaptureStderr();
  // 0 belongs to no named colour, so it cannot be mistaken for a real entry.
  EXPECT_EQ(getEnumFromString(std::string("RED"), empty, "nothing"), static_cast<Colour>(0));
  EXPECT_EQ(getStringFromEnum(RED, empty, "nothing"), "empty string from an empty map");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(getEnumFromString) : nothing is empty\n"
            "EE: player(0) function(getStringFromEnum) : nothing is empty\n");
}
