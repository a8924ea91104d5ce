/*
 * Replays the start of recorded sessions and checks that the player's facing direction and
 * position come out of the first see message. The recorded server parameters are parsed first,
 * then the field is built, the side set and the message parsed; the seen lines give the direction,
 * which together with the flags gives the position.
 */
#include "worldmodel/Field.h"

#include "support/FixtureFile.h"
#include "support/FixturePath.h"
#include "player/Configuration.h"
#include "server/Sensors.h"
#include "server/ServerCommunicator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Self-localisation from the first see message of recorded sessions, after the
// session's own server parameters.
class FieldRecordedSeeTest : public ::testing::Test {
protected:
  void SetUp() override {
    conf = Configuration::instance();
    savedSide = conf->playingSide;
  }
  void TearDown() override {
    conf->playingSide = savedSide;
    // Field::init() comes last, so the field is built again from the default parameters.
    conf->setDefaultServerParameters();
    Field::init();
  }

  static std::string firstFromServer(FixtureFile const& file, std::string const& start) {
    for (std::string const& text : file.fromServer())
      if (text.compare(0, start.size(), start) == 0) return text;
    // Reports the missing message and returns an empty text, so the test goes on to its own
    // checks.
    ADD_FAILURE() << "no message starting with " << start;
    return "";
  }

  Configuration* conf = nullptr;
  int savedSide = 2;
};

TEST_F(FieldRecordedSeeTest, FirstSeeOfEachSide) {
  struct Case {
    char const* file;
    int side;
    double faceDir;
    Vector position;   // in the model's frame: the own team plays towards +x
  };
  // The y of the move command changes sign in the model's frame, for both sides, while x stays.
  std::vector<Case> const cases = {
      {"normal/player-field.txt", 0, 360.0, Vector(-10.0, 5.0)},     // "(move -10 -5)"
      {"normal/player-opponent.txt", 1, 180.0, Vector(-10.0, -5.0)},  // "(move -10 5)"
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    FixtureFile const session = FixtureFile::read(fixturePath(c.file));
    conf->parseServerParameters(firstFromServer(session, "(server_param "));
    Field::init();
    conf->playingSide = c.side;

    ServerCommunicator link("127.0.0.1", 9);
    Sensors sensors(link);
    sensors.parseSeeInfo(firstFromServer(session, "(see 0 "));
    ASSERT_FALSE(sensors.seenLines.empty());
    ASSERT_GE(sensors.seenFlags.size(), 3u);

    // Has to come first, because calculatePosition() takes this direction as input.
    double const face = Field::calculateFaceDir(sensors.seenLines, 0.0);
    EXPECT_DOUBLE_EQ(face, c.faceDir);
    Vector const pos = Field::calculatePosition(sensors.seenFlags, Vector(0.0, 0.0), face);
    EXPECT_LT(pos.distanceTo(c.position), 0.3) << pos;
  }
}

}  // namespace
