/*
 * Checks the geometry and self-localisation functions of Field: the landmark table, the penalty
 * areas, the face direction from seen lines, the naming of unnamed flags, distance intervals and
 * the position calculation. The fixture fetches the Configuration that Field works from, and tests
 * change settings through it before they call Field. Small helpers build sensed lines and flags,
 * and seenDistance rounds a true distance in two steps. The localisation tests start from a known
 * true position, derive the flag distances from it, and hand them to Field::calculatePosition with
 * a start position that is usually off. The result then has to land near the truth again.
 */
#include "worldmodel/Field.h"

#include "player/Configuration.h"
#include "server/SensorRecords.h"
#include "support/player/DefaultServerSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// conf points to the configuration object that Field reads as well, so a value written through it
// in a test takes part in the Field calls that follow.
class FieldTest : public ::testing::Test {
protected:
  void SetUp() override {
    conf = Configuration::instance();
    // Side 0 is the starting point for each test. The cases for side 1 set it themselves, because
    // it turns face directions by 180 degrees and mirrors positions.
    conf->playingSide = 0;
  }

  DefaultServerSettings settings;
  Configuration* conf = nullptr;
};

sensedLineStruct line(int id, double distance, double direction) {
  sensedLineStruct l;
  l.id = id;
  l.distance = distance;
  l.direction = direction;
  return l;
}

sensedFlagStruct flag(int id, double distance, double direction = 0.0) {
  sensedFlagStruct f;
  f.id = id;
  f.distance = distance;
  f.direction = direction;
  return f;
}

// The distance the server reports for a true distance, with quantize_step_l q.
double seenDistance(double trueDistance, double q) {
  // Rounds on a logarithmic scale first, so the error grows with the distance, and then to 0.1 m.
  // With q = 0.01 a true 20.0 gives log 2.9957, which rounds to 3.00; exp(3.00) is 20.0855,
  // reported as 20.1.
  double const logQuantized = std::rint(std::log(trueDistance) / q) * q;
  return std::rint(std::exp(logQuantized) / 0.1) * 0.1;
}

// Seen flags of every landmark within reach of a player standing at `at`.
std::vector<sensedFlagStruct> flagsSeenFrom(Vector const& at, std::vector<int> const& ids) {
  std::vector<sensedFlagStruct> flags;
  // Each id handed in becomes a record, so the caller chooses what is visible. The direction stays
  // at 0 for all of them, which means tests using these records depend on id and distance alone.
  for (int id : ids) flags.push_back(flag(id, seenDistance(at.distanceTo(Field::theFlagPositions[id]), 0.01)));
  return flags;
}

TEST_F(FieldTest, LandmarkTableWithTheDefaultDimensions) {
  struct Landmark {
    int id;
    double x;
    double y;
  };
  // Ids 19 to 54 lie 5 m outside the pitch, at y = 34 + 5 or x = 52.5 + 5, apart from being spaced
  // 10 m along each side. The goal posts 15 to 18 sit at half the default goal width of 14.02.
  std::vector<Landmark> const table = {
      {0, -52.5, 34},    {1, 0, 34},        {2, 52.5, 34},     {3, -52.5, -34},  {4, 0, -34},
      {5, 52.5, -34},    {6, -36, 20.16},   {7, -36, 0},       {8, -36, -20.16}, {9, 36, 20.16},
      {10, 36, 0},       {11, 36, -20.16},  {12, -52.5, 0},    {13, 52.5, 0},    {14, 0, 0},
      {15, -52.5, 7.01}, {16, -52.5, -7.01}, {17, 52.5, 7.01}, {18, 52.5, -7.01}, {19, -10, 39},
      {20, -20, 39},     {21, -30, 39},     {22, -40, 39},     {23, -50, 39},    {24, 10, 39},
      {25, 20, 39},      {26, 30, 39},      {27, 40, 39},      {28, 50, 39},     {29, -10, -39},
      {30, -20, -39},    {31, -30, -39},    {32, -40, -39},    {33, -50, -39},   {34, 10, -39},
      {35, 20, -39},     {36, 30, -39},     {37, 40, -39},     {38, 50, -39},    {39, -57.5, 10},
      {40, -57.5, 20},   {41, -57.5, 30},   {42, -57.5, -10},  {43, -57.5, -20}, {44, -57.5, -30},
      {45, 57.5, 10},    {46, 57.5, 20},    {47, 57.5, 30},    {48, 57.5, -10},  {49, 57.5, -20},
      {50, 57.5, -30},   {51, 0, 39},       {52, 0, -39},      {53, -57.5, 0},   {54, 57.5, 0},
  };
  // Stops the test if a landmark is added without a row here; the ids run from 0 to 54, so 55 rows
  // cover the table.
  ASSERT_EQ(table.size(), static_cast<size_t>(Field::FLAG_COUNT));
  for (Landmark const& l : table) {
    SCOPED_TRACE(l.id);
    Vector const pos = Field::posOfPoint(l.id);
    EXPECT_NEAR(pos.x, l.x, 1e-9);
    EXPECT_NEAR(pos.y, l.y, 1e-9);
  }
}

TEST_F(FieldTest, InitTakesTheServerGoalWidth) {
  // The width has to be in the configuration before init() runs, because Field takes it over into
  // theGoalWidth there. The posts then move to 20 / 2 = 10, while the penalty area corner with id
  // 6 keeps its 20.16.
  conf->goal_width = 20.0;
  Field::init();
  EXPECT_EQ(Field::theGoalWidth, 20.0);
  EXPECT_NEAR(Field::posOfPoint(17).y, 10.0, 1e-12);
  EXPECT_NEAR(Field::posOfPoint(16).y, -10.0, 1e-12);
  EXPECT_NEAR(Field::posOfPoint(6).y, 20.16, 1e-12);
}

TEST_F(FieldTest, PosOfPointRejectsOtherIds) {
  // 55 is the first id after the table and -1 lies just below it, so both ends of the valid range
  // are covered.
  for (int id : {60, 55, -1}) {
    SCOPED_TRACE(id);
    testing::internal::CaptureStderr();
    Vector const pos = Field::posOfPoint(id);
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "EE: player(0) function(posOfPoint) : Id of point was neither a flag-id nor a goal-id --> id = " +
                       std::to_string(id) + "\n");
    // The fallback is the origin, which is also the place of landmark 14, so the returned value
    // alone does not tell a caller that the id was rejected.
    EXPECT_EQ(pos, Vector(0.0, 0.0));
  }
}

TEST_F(FieldTest, PenaltyAreas) {
  struct Case {
    TEAM_ID team;
    Vector pos;
    bool inside;
  };
  // The borders belong to the area: x = -36 and y = 20.16 are inside, y = 20.2 is not. There is no
  // limit behind the goal line, so (-60, 0) counts as inside. NO_TEAM and BOTH_TEAMS give the same
  // answer as OPPONENT_TEAM for (40, 0).
  std::vector<Case> const cases = {
      {OWN_TEAM, Vector(-40, 0), true},         {OWN_TEAM, Vector(-60, 0), true},
      {OWN_TEAM, Vector(-30, 0), false},        {OWN_TEAM, Vector(-36, 20.16), true},
      {OWN_TEAM, Vector(-40, 20.2), false},     {OWN_TEAM, Vector(-40, -20.16), true},
      {OWN_TEAM, Vector(40, 0), false},         {OPPONENT_TEAM, Vector(40, 0), true},
      {OPPONENT_TEAM, Vector(36, -20.16), true}, {OPPONENT_TEAM, Vector(35.9, 0), false},
      {OPPONENT_TEAM, Vector(-40, 0), false},   {NO_TEAM, Vector(40, 0), true},
      {BOTH_TEAMS, Vector(40, 0), true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.team << " " << c.pos.x << "," << c.pos.y);
    EXPECT_EQ(Field::isPositionInPenaltyArea(c.team, c.pos), c.inside);
  }
}

TEST_F(FieldTest, FaceDirFromOneLine) {
  struct Case {
    int id;
    double direction;
    int side;
    double predicted;
    double face;
  };
  std::vector<Case> const cases = {
      {0, 30, 0, 0, 30},     {0, -30, 0, 0, 150},  {0, 30, 1, 0, 210},    {0, -30, 1, 0, 330},
      {1, 30, 0, 0, 210},    {1, -30, 0, 0, 330},  {2, 30, 0, 0, 120},    {2, -30, 0, 0, 240},
      {3, 30, 0, 0, 300},    {3, -30, 0, 0, 60},   {3, 90, 0, 0, 360},    {3, 90, 1, 0, 180},
      {1, -30, 1, 0, 150},   {2, 30, 1, 0, 300},
      // Straight ahead: the predicted direction decides, no side correction.
      {2, 0, 0, 200, 270},   {2, 0, 0, 100, 90},   {3, 0, 1, 200, 270},   {0, 0, 0, 80, 0},
      {0, 0, 0, 271, 0},     {0, 0, 0, 90, 180},   {1, 0, 1, 270, 180},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.id << " dir " << c.direction << " side " << c.side);
    conf->playingSide = c.side;
    EXPECT_DOUBLE_EQ(Field::calculateFaceDir({line(c.id, 10.0, c.direction)}, c.predicted), c.face);
  }
}

TEST_F(FieldTest, FaceDirTakesTheFartherOfTheFirstTwoLines) {
  // Second line farther: it decides; on a tie the second one; a third line is never read.
  EXPECT_DOUBLE_EQ(Field::calculateFaceDir({line(0, 10, 30), line(2, 20, 30)}, 0), 120);
  EXPECT_DOUBLE_EQ(Field::calculateFaceDir({line(0, 20, 30), line(2, 10, 30)}, 0), 30);
  EXPECT_DOUBLE_EQ(Field::calculateFaceDir({line(0, 10, 30), line(2, 10, 30)}, 0), 120);
  EXPECT_DOUBLE_EQ(Field::calculateFaceDir({line(0, 20, 30), line(2, 10, 30), line(3, 90, 30)}, 0), 30);
}

TEST_F(FieldTest, FaceDirWithoutUsableLines) {
  testing::internal::CaptureStderr();
  // An empty list is an ordinary situation and is answered without a message, whereas an unknown
  // line id gives the same UNDEF_DOUBLE but also reports on stderr.
  EXPECT_EQ(Field::calculateFaceDir({}, 0), UNDEF_DOUBLE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  EXPECT_EQ(Field::calculateFaceDir({line(5, 10, 30)}, 0), UNDEF_DOUBLE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(0) function(calculateFaceDir) : Unknown line id in computeFaceDir\n");
}

TEST_F(FieldTest, IdentifyFlagPicksTheNearestLandmark) {
  // Seen 10 m straight ahead of a player at (-42.1, 0) facing the own goal: 0.4 m from (g l).
  Vector const goal = Field::identifyFlag(flag(55, 10.0, 0.0), Vector(-42.1, 0.0), 180.0);
  // Compared with the table entry itself: the answer is the landmark's stored position, not the
  // estimate (-52.1, 0) computed from the sighting.
  EXPECT_EQ(goal, Field::posOfPoint(12));

  // Seen 90 degrees clockwise (to the right) while facing +x: towards -y, so (f l t 20).
  Vector const right = Field::identifyFlag(flag(55, 14.0, 90.0), Vector(-50.0, 34.0), 0.0);
  // The estimate is (-50, 34 - 14) = (-50, 20), and landmark 40 at (-57.5, 20) is 7.5 m away,
  // nearer than any other.
  EXPECT_EQ(right, Field::posOfPoint(40));

  // Exactly between (g l) and (f g l t): the lower id.
  Vector const between(-52.5, Field::theGoalWidth / 4.0);
  // A distance of 0 makes the estimate equal to the player position, so the tie at a quarter of
  // the goal width is met without going through angles. The post stands at half the width.
  EXPECT_EQ(Field::identifyFlag(flag(55, 0.0, 0.0), between, 0.0), Field::posOfPoint(12));
}

TEST_F(FieldTest, IdentifyFlagFarFromEveryLandmarkAnswersTheEstimate) {
  testing::internal::CaptureStderr();
  Vector const estimate = Field::identifyFlag(flag(55, 0.0, 0.0), Vector(500.0, 500.0), 0.0);
  std::string const err = testing::internal::GetCapturedStderr();
  // Searching backwards from index 0 can match only at the very start, so this checks the
  // beginning of the message and leaves the rest of it open.
  EXPECT_EQ(err.rfind("EE: player(0) function(identifyFlag) : index = -1 returning cartesian: (500, 500)", 0), 0u)
      << err;
  EXPECT_EQ(estimate, Vector(500.0, 500.0));
}

// The interval undoes both roundings. For 20.0 the lower side takes log(19.95) / 0.01, rounds it
// to 299, goes down half a step to 298.5 and gives exp(2.985) = 19.7865. The upper side takes
// log(20.05), rounds to 300, goes up to 300.5 and gives exp(3.005) = 20.1862.
TEST_F(FieldTest, QuantisationIntervals) {
  struct Case {
    double seen;
    double lower;
    double upper;
  };
  // Lower bound 0 where the logarithm would get no positive argument.
  std::vector<Case> const cases = {
      {20.0, 19.7865, 20.1862},
      {0.05, 0.0, std::exp((std::rint(std::log(0.15) / 0.01) + 0.5) * 0.01)},
      {0.0, 0.0, std::exp((std::rint(std::log(0.05) / 0.01) + 0.5) * 0.01)},
      {1.0, std::exp((std::rint(std::log(0.95) / 0.01) - 0.5) * 0.01),
       std::exp((std::rint(std::log(1.05) / 0.01) + 0.5) * 0.01)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.seen);
    // No expected bound is negative, so a bound left unwritten would show up as -1.
    double lower = -1.0;
    double upper = -1.0;
    Field::distanceInterval(c.seen, lower, upper);
    EXPECT_NEAR(lower, c.lower, 1e-4);
    EXPECT_NEAR(upper, c.upper, 1e-4);
    // Subtracting half a rounding step from a distance of 0 leaves a negative number, whose
    // logarithm would be NaN. The lower bound has to be 0 instead.
    EXPECT_FALSE(std::isnan(lower));
  }
}

TEST_F(FieldTest, NonPositiveQuantizeStepUsesAFixedIntervalAndReportsOnce) {
  // A step of 0 cannot be used as a divisor, so the logarithmic part is dropped and the interval
  // is just 0.05 to each side: 20.0 gives 19.95 to 20.05.
  conf->quantize_step_l = 0.0;
  double lower = 0.0;
  double upper = 0.0;
  testing::internal::CaptureStderr();
  Field::distanceInterval(20.0, lower, upper);
  std::string const first = testing::internal::GetCapturedStderr();
  EXPECT_DOUBLE_EQ(lower, 19.95);
  EXPECT_DOUBLE_EQ(upper, 20.05);
  // The message carries the name calculatePosition even though distanceInterval was called
  // directly, so the search has to use that name.
  EXPECT_NE(first.find("function(calculatePosition)"), std::string::npos) << first;
  EXPECT_NE(first.find("quantize_step_l = 0"), std::string::npos) << first;

  // A second, different bad value must stay silent: the report is made once and not once per
  // value. This call therefore has to come after the one that captured the message.
  conf->quantize_step_l = -0.5;
  testing::internal::CaptureStderr();
  Field::distanceInterval(3.0, lower, upper);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_DOUBLE_EQ(lower, 2.95);
  EXPECT_DOUBLE_EQ(upper, 3.05);

  // The whole localisation still works on the fixed intervals.
  Vector const truth(-10.0, 5.0);
  std::vector<sensedFlagStruct> flags;
  // These distances are rounded to 0.1 m only, which matches the fixed intervals. Landmark 14 is
  // 11.18 m away and is reported as 11.2, and 11.15 to 11.25 contains the true value.
  for (int id : {14, 7, 19, 12})
    flags.push_back(flag(id, std::rint(truth.distanceTo(Field::theFlagPositions[id]) / 0.1) * 0.1));
  Vector const pos = Field::calculatePosition(flags, Vector(-8.0, 3.0), 0.0);
  EXPECT_LT(pos.distanceTo(truth), 0.3);
}

TEST_F(FieldTest, PositionFromSyntheticFlags) {
  struct Case {
    int side;
    Vector truth;   // in the model's frame
    Vector start;
  };
  std::vector<Case> const cases = {
      {0, Vector(-10, 5), Vector(0, 0)},
      {0, Vector(30, -20), Vector(25, -15)},
      {1, Vector(-10, -5), Vector(0, 0)},
      {1, Vector(20, 10), Vector(23, 12)},
  };
  // The landmarks lie on different sides of the player, so that their distance circles cross at
  // clear angles and narrow the position down in both x and y.
  std::vector<int> const ids = {14, 7, 10, 19, 24, 29, 13, 12, 1, 4};
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " truth " << c.truth);
    conf->playingSide = c.side;
    // The server's frame is the mirror image for a right-side player.
    Vector const serverPos = c.side == 1 ? Vector(-c.truth.x, -c.truth.y) : c.truth;
    // The sightings are made in the server's frame, while start and result are in the model's
    // frame. For side 1 the truth (-10, -5) is seen from (10, 5) and must come back as (-10, -5).
    Vector const pos = Field::calculatePosition(flagsSeenFrom(serverPos, ids), c.start, 0.0);
    // The tolerance follows from the rounding: at 30 m one logarithmic step of 0.01 is already
    // about 0.3 m wide.
    EXPECT_LT(pos.distanceTo(c.truth), 0.3);
  }
}

TEST_F(FieldTest, PositionThatFitsEveryFlagStaysUnchanged) {
  Vector const start(-10.0, 5.0);
  std::vector<sensedFlagStruct> const flags = flagsSeenFrom(start, {14, 7, 19, 12, 1});
  // The start lies inside the interval of each flag, so no correction may move it, not even
  // slightly. Without flags there is nothing to correct against and the start comes back too.
  EXPECT_EQ(Field::calculatePosition(flags, start, 0.0), start);
  EXPECT_EQ(Field::calculatePosition({}, Vector(3.0, 4.0), 0.0), Vector(3.0, 4.0));
}

TEST_F(FieldTest, UnnamedFlagIsIdentifiedBeforeCorrection) {
  Vector const truth(-10.0, 5.0);
  std::vector<sensedFlagStruct> flags = flagsSeenFrom(truth, {14, 7, 19});
  // (g l) seen without its name, straight ahead while facing the own goal.
  flags.push_back(flag(55, seenDistance(truth.distanceTo(Field::theFlagPositions[12]), 0.01),
                       -(Field::theFlagPositions[12] - truth).angle() + 180.0));
  // Taken from this start, 2.8 m off the truth, the unnamed sighting falls about 2.9 m from the
  // goal at (-52.5, 0) and about 3.5 m from the mark at (-57.5, 0). The goal still wins, but a
  // worse start could pick the wrong landmark.
  Vector const pos = Field::calculatePosition(flags, Vector(-12.0, 3.0), 180.0);
  EXPECT_LT(pos.distanceTo(truth), 0.3);
}

TEST_F(FieldTest, ContradictingFlagsStopAfterTwentyRounds) {
  // Two sightings of the centre mark, 10 m and 20 m: every round moves to the other one,
  // so after an even number of rounds the position fits the 20 m sighting.
  std::vector<sensedFlagStruct> const flags = {flag(14, 10.0), flag(14, 20.0)};
  // No position satisfies both sightings, so it is the limit on the rounds that ends the loop.
  Vector const pos = Field::calculatePosition(flags, Vector(15.0, 0.0), 0.0);
  double near10 = 0.0;
  double far10 = 0.0;
  double near20 = 0.0;
  double far20 = 0.0;
  Field::distanceInterval(10.0, near10, far10);
  Field::distanceInterval(20.0, near20, far20);
  // Each correction moves along the line through the centre mark, so a start on the x axis stays
  // on it.
  EXPECT_NEAR(pos.y, 0.0, 1e-6);
  // Coming from the 10 m circle, the position is moved outwards just as far as the near edge of
  // the 20 m interval, about 19.79, and not to its middle.
  EXPECT_NEAR(pos.x, near20, 1e-6);
}

}  // namespace
