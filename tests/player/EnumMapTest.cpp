#include "player/EnumMap.h"
#include "player/Log.h"

#include <gtest/gtest.h>

namespace {
enum Colour { RED = 1, GREEN = 2, BLUE = 3 };

std::map<std::string, Colour> const& colourMap() {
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
  EXPECT_EQ(getEnumFromString(std::string("RED"), empty, "nothing"), static_cast<Colour>(0));
  EXPECT_EQ(getStringFromEnum(RED, empty, "nothing"), "empty string from an empty map");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(getEnumFromString) : nothing is empty\n"
            "EE: player(0) function(getStringFromEnum) : nothing is empty\n");
}

TEST(Log, ErrorLinesNameTheCurrentPlayer) {
  Log::instance()->playerNumber = 7;
  testing::internal::CaptureStderr();
  logError("Agent", "something");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "EE: player(7) function(Agent) : something\n");
  Log::instance()->playerNumber = 0;
  EXPECT_TRUE(Log::instance()->setFilename("../log/x_7.log.xml"));
}

TEST(Log, FlowRecordsGoToTheInMemoryStream) {
  std::ostringstream captured;
  std::ostream* saved = Log::instance()->logStream;
  Log::instance()->logStream = &captured;
  unsigned int id = LogFlow::counter;
  { LogFlow flow("name", "unit", "func", false); }
  Log::instance()->logStream = saved;
  std::string expected = "<lf+ s=\"0\" n=\"name\" f=\"func\" u=\"unit\" id=\"" + std::to_string(id) +
                         "\" />\n<lf- ref=\"" + std::to_string(id) + "\" s=\"0\" />\n";
  EXPECT_EQ(captured.str(), expected);
}
