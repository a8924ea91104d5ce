/*
 * Checks how PlayerTypes reads the server's type messages and what it derives from them: top
 * speeds, decay sums, reach tables and step tables. The path goes from the server parameters in
 * Configuration through init, which gives every type the same defaults, to parsePlayerTypeMessage,
 * which overwrites one type and derives its tables again. The order matters, since init discards
 * types read earlier. The look-up tests write marks into single table cells to see which cell a
 * getter reads. Both objects are shared, so the fixture resets them before and after each test.
 */
#include "worldmodel/PlayerTypes.h"

#include "player/Configuration.h"
#include "support/FixturePath.h"
#include "support/player/RecordedPlayerTypes.h"
#include "worldmodel/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Carries id 1. Tests build their bad messages by cutting or replacing text in it, so they depend
// on its exact field names and numbers.
char const* const kTypeOne = kRecordedPlayerTypes[0];

// Holds 24 fields in the order the parser expects; the counts in the malformed cases refer to this
// order.
char const* const kPlayerParam =
    "(player_param (allow_mult_default_type 0)(dash_power_rate_delta_max 0)(dash_power_rate_delta_min 0)"
    "(effort_max_delta_factor -0.004)(effort_min_delta_factor -0.004)(extra_stamina_delta_max 50)"
    "(extra_stamina_delta_min 0)(inertia_moment_delta_factor 25)(kick_rand_delta_factor 1)"
    "(kickable_margin_delta_max 0.1)(kickable_margin_delta_min -0.1)(new_dash_power_rate_delta_max 0.0008)"
    "(new_dash_power_rate_delta_min -0.0012)(new_stamina_inc_max_delta_factor -6000)"
    "(player_decay_delta_max 0.1)(player_decay_delta_min -0.1)(player_size_delta_factor -100)"
    "(player_speed_max_delta_max 0)(player_speed_max_delta_min 0)(player_types 18)(pt_max 1)"
    "(random_seed 1797266990)(stamina_inc_max_delta_factor 0)(subs_max 3))";

// Received lines ("< " stripped) of a recorded file that begin with a prefix.
std::vector<std::string> receivedLines(std::string const& file, std::string const& prefix) {
  // A file that cannot be opened yields no lines, so callers have to check the number of lines or
  // their loops would pass without testing anything.
  std::ifstream in(fixturePath(file));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("< ", 0) != 0) continue;
    line.erase(0, 2);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Copy of everything a player_type message can change.
struct TypeSnapshot {
  std::vector<double> params;
  std::vector<double> maxVel;
  std::vector<double> decaySum;
  std::vector<double> distTable;
  std::vector<int> stepsTable;

  explicit TypeSnapshot(PlayerTypes const& t)
      : params(&t.params[0][0], &t.params[0][0] + sizeof(t.params) / sizeof(double)),
        maxVel(t.maxVel, t.maxVel + PlayerTypes::TYPE_COUNT),
        decaySum(&t.decaySum[0][0], &t.decaySum[0][0] + sizeof(t.decaySum) / sizeof(double)),
        distTable(&t.playerDistTable[0][0][0][0],
                  &t.playerDistTable[0][0][0][0] + sizeof(t.playerDistTable) / sizeof(double)),
        stepsTable(&t.stepsForDistTable[0][0][0],
                   &t.stepsForDistTable[0][0][0] + sizeof(t.stepsForDistTable) / sizeof(int)) {}
  // Values are compared exactly and without tolerance, which suits a check that nothing was
  // touched or that the same calculation ran twice.
  bool operator==(TypeSnapshot const& o) const {
    return params == o.params && maxVel == o.maxVel && decaySum == o.decaySum &&
           distTable == o.distTable && stepsTable == o.stepsTable;
  }
};

class PlayerTypesTest : public ::testing::Test {
protected:
  void SetUp() override {
    conf = Configuration::instance();
    // Must precede init, which derives the types from these parameters.
    conf->setDefaultServerParameters();
    types = PlayerTypes::instance();
    std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 0);
    types->init();
  }
  void TearDown() override {
    // Tests change server parameters, slots and table cells of shared objects, so the same reset
    // is done again here.
    conf->setDefaultServerParameters();
    std::fill(std::begin(types->typeOfSlot), std::end(types->typeOfSlot), 0);
    types->init();
  }

  Configuration* conf = nullptr;
  PlayerTypes* types = nullptr;
};

TEST_F(PlayerTypesTest, DefaultServerParametersGiveEqualTypes) {
  EXPECT_DOUBLE_EQ(types->staminaLevel[0], 4000.0);
  // Three tenths of the maximum plus one: 0.3 * 4000 + 1 = 1201.
  EXPECT_DOUBLE_EQ(types->staminaLevel[1], 1201.0);
  // The average level lies a third of the way from low to full: 1201 + 2799 / 3 = 2134. The two
  // thresholds below are the midpoints between neighbouring levels, 1667.5 and 3067.
  EXPECT_DOUBLE_EQ(types->staminaLevel[2], 1201.0 + (4000.0 - 1201.0) / 3.0);
  EXPECT_DOUBLE_EQ(types->lowStaminaThreshold, (types->staminaLevel[1] + types->staminaLevel[2]) / 2);
  EXPECT_DOUBLE_EQ(types->highStaminaThreshold, (types->staminaLevel[0] + types->staminaLevel[2]) / 2);
  for (int t = 0; t < PlayerTypes::TYPE_COUNT; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(types->params[PlayerTypes::KICKABLE_AREA][t], 1.085, 1e-12);
    EXPECT_DOUBLE_EQ(types->params[PlayerTypes::PLAYER_DECAY][t], 0.4);
    // With 0.6 added per cycle and decay 0.4 the speed tends to 0.6 / (1 - 0.4) = 1.0. It comes
    // close but stays below, hence the two bounds.
    EXPECT_LT(types->maxVel[t], 1.0);
    EXPECT_GT(types->maxVel[t], 1.0 - 1e-6);
    EXPECT_DOUBLE_EQ(types->decaySum[t][0], 1.0);
    EXPECT_DOUBLE_EQ(types->decaySum[t][1], 1.4);
    EXPECT_DOUBLE_EQ(types->decaySum[t][2], 1.56);
    // Entry n sums the powers of the decay up to n: 1 + 0.4 + 0.16 + 0.064 = 1.624.
    EXPECT_DOUBLE_EQ(types->decaySum[t][3], 1.624);
    for (int level = 0; level < PlayerTypes::STAMINA_LEVELS; ++level) {
      for (int s = 0; s < PlayerTypes::SPEED_COLUMNS; ++s)
        EXPECT_EQ(types->playerDistTable[level][t][0][s], 0.0);
      EXPECT_EQ(types->stepsForDistTable[level][t][0], 0);
    }
  }
}

TEST_F(PlayerTypesTest, DistanceTableFollowsThePlayerRules) {
  // From rest at full stamina: dash 0.6, then 0.84 (0.6 + 0.4 * 0.6), ...
  EXPECT_NEAR(types->playerDistTable[0][0][1][8], 0.6, 1e-9);
  // Indices are stamina level, type, steps and start speed column. The entries are distances added
  // up over the steps, so each expected sum gains one more speed.
  EXPECT_NEAR(types->playerDistTable[0][0][2][8], 0.6 + 0.84, 1e-9);
  EXPECT_NEAR(types->playerDistTable[0][0][3][8], 0.6 + 0.84 + 0.936, 1e-9);
  // Starting backwards at -0.8 the player first brakes: the first positions are negative.
  EXPECT_LT(types->playerDistTable[0][0][1][0], 0.0);
  // The distance grows with the start speed and is smaller at low stamina.
  EXPECT_GT(types->playerDistTable[0][0][20][16], types->playerDistTable[0][0][20][8]);
  EXPECT_LT(types->playerDistTable[1][0][100][8], types->playerDistTable[0][0][100][8]);
  EXPECT_LE(types->playerDistTable[1][0][100][8], types->playerDistTable[2][0][100][8]);
  // Steps: entry m is the first cycle count whose distance reaches m metres.
  for (int m = 1; m <= 30; ++m) {
    // From rest the distances are 0.6, 1.44 and 2.376, so one metre needs 2 cycles and two metres
    // need 3. The entry before n must still fall short, or n would not be the first.
    int n = types->stepsForDistTable[0][0][m];
    EXPECT_GE(types->playerDistTable[0][0][n][8], m - 1e-9) << m;
    EXPECT_LT(types->playerDistTable[0][0][n - 1][8], m) << m;
  }
  EXPECT_GE(types->stepsForDistTable[1][0][100], types->stepsForDistTable[0][0][100]);
}

TEST_F(PlayerTypesTest, FarthestReachIsTheLargestTableEntryWithinTheSteps) {
  // Gives type 1 values of its own, so that a derived type is checked next to a default one.
  types->parsePlayerTypeMessage(kTypeOne);
  for (int t : {0, 1}) {
    // Kept across the steps, since entry n covers all step counts up to n; a start backwards can
    // therefore not make the reach shrink.
    double farthest = 0.0;
    for (int n = 0; n <= PlayerTypes::MAX_STEPS; ++n) {
      for (int level = 0; level < PlayerTypes::STAMINA_LEVELS; ++level)
        for (int s = 0; s < PlayerTypes::SPEED_COLUMNS; ++s)
          farthest = std::max(farthest, types->playerDistTable[level][t][n][s]);
      // Exact equality holds because the maximum is one of the table values or 0, not a new
      // calculation.
      ASSERT_EQ(types->maxReachWithin[t][n], farthest) << t << " " << n;
    }
  }
  // The faster start of type 1 reaches farther than the default type.
  EXPECT_NE(types->maxReachWithin[1][10], types->maxReachWithin[0][10]);
}

TEST_F(PlayerTypesTest, TableGenerationRestoresSlotZero) {
  // 7 differs from type 3, which is generated next, so a slot left at the generated type would
  // show.
  types->typeOfSlot[0] = 7;
  types->generateTables(3);
  EXPECT_EQ(types->typeOfSlot[0], 7);
}

TEST_F(PlayerTypesTest, RecordedPlayerTypesAreReadCompletely) {
  std::vector<std::string> const files = {"normal/player-field.txt", "normal/player-goalie.txt",
                                          "normal/player-opponent.txt", "normal/coach.txt",
                                          "synch/player-field.txt", "synch/player-goalie.txt",
                                          "synch/player-opponent.txt", "synch/coach.txt"};
  for (std::string const& file : files) {
    SCOPED_TRACE(file);
    std::vector<std::string> typeLines = receivedLines(file, "(player_type ");
    std::vector<std::string> paramLines = receivedLines(file, "(player_param ");
    // Guards the loop below: with no recorded lines it would succeed without parsing anything.
    ASSERT_EQ(typeLines.size(), 18u);
    ASSERT_EQ(paramLines.size(), 1u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(types->parsePlayerParamMessage(paramLines[0]), 0);
    for (std::string const& line : typeLines) EXPECT_TRUE(types->parsePlayerTypeMessage(line));
    // A wrong field count would print an error line, so silence means that every message was read
    // to its last field.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(types->player_types, 18);
  }
}

TEST_F(PlayerTypesTest, TypeOneOfTheFieldPlayerRecording) {
  std::vector<std::string> serverParam = receivedLines("normal/player-field.txt", "(server_param ");
  ASSERT_EQ(serverParam.size(), 1u);
  testing::internal::CaptureStderr();
  // Server parameters first, then init, then the types: init puts all types back to the defaults
  // and would erase what had been read.
  conf->parseServerParameters(serverParam[0]);
  types->init();
  for (std::string const& line : receivedLines("normal/player-field.txt", "(player_type "))
    EXPECT_TRUE(types->parsePlayerTypeMessage(line));
  std::string err = testing::internal::GetCapturedStderr();
  // Reading the server parameters may print lines of its own, so just the type parser's name is
  // searched for.
  EXPECT_EQ(err.find("parsePlayerTypeMessage"), std::string::npos) << err;
  EXPECT_DOUBLE_EQ(types->params[PlayerTypes::PLAYER_DECAY][1], 0.355444);
  EXPECT_DOUBLE_EQ(types->params[PlayerTypes::INERTIA_MOMENT][1], 3.8861);
  // The message has no field for the kickable area; it is worked out from other values after
  // reading.
  EXPECT_NEAR(types->params[PlayerTypes::KICKABLE_AREA][1], 1.113363, 1e-9);
  EXPECT_NEAR(types->params[PlayerTypes::EFFORT_MIN][1], 0.457938, 1e-12);
}

TEST_F(PlayerTypesTest, PlayerParamFillsAllFields) {
  testing::internal::CaptureStderr();
  // The return value is the number given for allow_mult_default_type, not an error code; the
  // message with 2 below returns 2.
  EXPECT_EQ(types->parsePlayerParamMessage(kPlayerParam), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(types->allow_mult_default_type);
  EXPECT_DOUBLE_EQ(types->dash_power_rate_delta_max, 0.0);
  EXPECT_DOUBLE_EQ(types->effort_max_delta_factor, -0.004);
  EXPECT_DOUBLE_EQ(types->extra_stamina_delta_max, 50.0);
  EXPECT_DOUBLE_EQ(types->inertia_moment_delta_factor, 25.0);
  EXPECT_DOUBLE_EQ(types->kickable_margin_delta_min, -0.1);
  EXPECT_DOUBLE_EQ(types->new_dash_power_rate_delta_max, 0.0008);
  EXPECT_DOUBLE_EQ(types->new_dash_power_rate_delta_min, -0.0012);
  EXPECT_DOUBLE_EQ(types->new_stamina_inc_max_delta_factor, -6000.0);
  EXPECT_DOUBLE_EQ(types->player_decay_delta_max, 0.1);
  EXPECT_DOUBLE_EQ(types->player_size_delta_factor, -100.0);
  EXPECT_EQ(types->player_types, 18);
  EXPECT_EQ(types->pt_max, 1);
  EXPECT_EQ(types->random_seed, 1797266990);
  EXPECT_DOUBLE_EQ(types->stamina_inc_max_delta_factor, 0.0);
  EXPECT_EQ(types->subs_max, 3);

  std::string two = kPlayerParam;
  // 27 is the length of the replaced field, brackets included.
  two.replace(two.find("(allow_mult_default_type 0)"), 27, "(allow_mult_default_type 2)");
  EXPECT_EQ(types->parsePlayerParamMessage(two), 2);
  // Any number other than 0 reads as true, while the number itself is kept in
  // allowMultDefaultTypeValue.
  EXPECT_TRUE(types->allow_mult_default_type);
  EXPECT_EQ(types->allowMultDefaultTypeValue, 2);
}

// A message and the field count its error line must give.
struct ParamCase {
  std::string message;
  int count;
};

TEST_F(PlayerTypesTest, MalformedPlayerParamReportsTheCount) {
  std::string const full = kPlayerParam;
  std::string const cutAfterPtMax = full.substr(0, full.find("(random_seed"));
  // The count is the number of fields read before the first mismatch. It is -1 when the text ends
  // before a first number could be read and 0 when that number is not one. The case with a space
  // between two fields stops at 1, so the fields must follow each other directly.
  std::vector<ParamCase> const cases = {
      {"", -1},
      {"(player_param", -1},
      {"(player_param (allow_mult_default_type x)", 0},
      {full.substr(0, full.find("(dash_power_rate_delta_min")), 2},
      {cutAfterPtMax, 21},
      {"(player_param (allow_mult_default_type 1) (dash_power_rate_delta_max 0))", 1},
      {full.substr(0, full.find("(subs_max")), 23},
  };
  for (ParamCase const& c : cases) {
    SCOPED_TRACE(c.message);
    testing::internal::CaptureStderr();
    types->parsePlayerParamMessage(c.message);
    std::string err = testing::internal::GetCapturedStderr();
    // The text is searched for within the output, so the player number in front of it does not
    // matter here.
    EXPECT_NE(err.find("function(parsePlayerParamMessage) : PlayerTypes::parsePlayerParamMessage --> "
                       "Some error occured n = " + std::to_string(c.count) + " != 24\nMessage = " +
                       c.message + "\n"),
              std::string::npos)
        << err;
  }
}

TEST_F(PlayerTypesTest, PlayerTypeWithElevenFieldsIsReportedAndStillDerived) {
  std::string message = kTypeOne;
  // Cuts off the last field and closes the message again, leaving 11 of 12 fields.
  message = message.substr(0, message.find("(effort_min")) + ")";
  double effortMinBefore = types->params[PlayerTypes::EFFORT_MIN][1];
  testing::internal::CaptureStderr();
  EXPECT_TRUE(types->parsePlayerTypeMessage(message));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "EE: player(0) function(parsePlayerTypeMessage) : PlayerTypes::parsePlayerTypeMessage "
                 "--> Some error occured n = 11 != 12\nMessage = " + message + "\n");
  EXPECT_DOUBLE_EQ(types->params[PlayerTypes::EFFORT_MAX][1], 0.857938);
  // The missing field keeps its earlier value; the eleven that were read are stored.
  EXPECT_DOUBLE_EQ(types->params[PlayerTypes::EFFORT_MIN][1], effortMinBefore);
  EXPECT_NEAR(types->params[PlayerTypes::KICKABLE_AREA][1], 1.113363, 1e-9);
  // Differs from the default type, so the derived values were calculated despite the error.
  EXPECT_NE(types->maxVel[1], types->maxVel[0]);
}

TEST_F(PlayerTypesTest, PlayerTypeWithBadIdChangesNothing) {
  // Everything after the id, so that each message below is wrong in its beginning alone.
  std::string const rest = std::string(kTypeOne).substr(std::strlen("(player_type (id 1)"));
  std::vector<std::string> const messages = {
      "(player_type (id 18)" + rest,
      "(player_type (id -1)" + rest,
      "(player_type (id 2147483648)" + rest,
      "(player_type (id )" + rest,
      "(player_type (id x)" + rest,
      "(player_type (id ",
      "(player_type " + rest,
      "(player_type (ident 1)" + rest,
      "",
  };
  // Taken once before all messages and compared once after them, so a change made by any one of
  // them is found.
  TypeSnapshot before(*types);
  for (std::string const& message : messages) {
    SCOPED_TRACE(message);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(types->parsePlayerTypeMessage(message));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "EE: player(0) function(parsePlayerTypeMessage) : PlayerTypes::parsePlayerTypeMessage "
              "--> player type id missing or out of range: " + message + "\n");
  }
  EXPECT_TRUE(before == TypeSnapshot(*types));
}

TEST_F(PlayerTypesTest, NonFiniteNumbersAreNotTaken) {
  std::string message = kTypeOne;
  // Decay is the fourth field. Reading stops there with n = 3, so the id, the top speed and the
  // stamina gain are taken, and the decay keeps its default of 0.4.
  message.replace(message.find("0.355444"), 8, "nan");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(types->parsePlayerTypeMessage(message));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Some error occured n = 3 != 12"), std::string::npos) << err;
  EXPECT_DOUBLE_EQ(types->params[PlayerTypes::PLAYER_DECAY][1], 0.4);
  EXPECT_DOUBLE_EQ(types->params[PlayerTypes::STAMINA_INC_MAX][1], 42.1752);
}

// Types that cannot move, or would divide by zero, still get bounded tables.
TEST_F(PlayerTypesTest, HostileTypesGiveBoundedTables) {
  struct HostileCase {
    char const* field;
    char const* value;
  };
  std::vector<HostileCase> const cases = {
      {"dash_power_rate", "0"},   {"dash_power_rate", "-0.006"}, {"effort_max", "0"},
      {"effort_max", "-1"},       {"player_speed_max", "0"},     {"player_decay", "1.5"},
      {"player_decay", "-3"},     {"player_speed_max", "-1"},    {"dash_power_rate", "1e300"},
      {"player_decay", "1e300"},
  };
  for (HostileCase const& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    std::string message = kTypeOne;
    // Finds the start of the field's value: the 2 stands for the opening bracket and the space.
    // Searching with both keeps a name from matching inside a longer one.
    std::size_t at = message.find(std::string("(") + c.field + " ") + std::strlen(c.field) + 2;
    // Replaces up to the closing bracket, so the message still has twelve readable fields and no
    // error line is due.
    message.replace(at, message.find(')', at) - at, c.value);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(types->parsePlayerTypeMessage(message));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (int level = 0; level < PlayerTypes::STAMINA_LEVELS; ++level)
      for (int m = 0; m <= PlayerTypes::MAX_DISTANCE; ++m) {
        // Building the table counts cycles until a distance is reached. With a type that never
        // gets there the cycle limit is what ends the search, so each entry must lie between 0 and
        // that limit.
        EXPECT_GE(types->stepsForDistTable[level][1][m], 0);
        EXPECT_LE(types->stepsForDistTable[level][1][m], PlayerTypes::MAX_STEPS_FOR_DIST_CYCLES);
      }
  }
  // A type that cannot accelerate stops after the cycle limit.
  std::string still = kTypeOne;
  still.replace(still.find("0.00647079"), 10, "0");
  EXPECT_TRUE(types->parsePlayerTypeMessage(still));
  // Distance 0 is reached before the first cycle, even by a type that cannot move.
  EXPECT_EQ(types->stepsForDistTable[0][1][0], 0);
  EXPECT_EQ(types->stepsForDistTable[0][1][1], PlayerTypes::MAX_STEPS_FOR_DIST_CYCLES);
  EXPECT_EQ(types->stepsForDistTable[0][1][100], PlayerTypes::MAX_STEPS_FOR_DIST_CYCLES);
  EXPECT_EQ(types->playerDistTable[0][1][100][8], 0.0);
}

TEST_F(PlayerTypesTest, TruncatedOverlongAndGarbledMessagesAreSafe) {
  std::string const typeMessage = kTypeOne;
  std::string const paramMessage = kPlayerParam;
  testing::internal::CaptureStderr();
  for (std::size_t n = 0; n <= typeMessage.size(); ++n) {
    std::string prefix = typeMessage.substr(0, n);
    // One digit after the opening text is enough for a valid id. From that length on the message
    // counts as accepted, however many other fields are missing.
    bool hasId = n > std::strlen("(player_type (id ");
    EXPECT_EQ(types->parsePlayerTypeMessage(prefix), hasId) << prefix;
  }
  for (std::size_t n = 0; n <= paramMessage.size(); ++n) types->parsePlayerParamMessage(paramMessage.substr(0, n));
  // A complete message followed by a long tail; the fields at the front must still be read.
  std::string overlong = typeMessage + std::string(16384, '(') + std::string(4000, '9');
  EXPECT_TRUE(types->parsePlayerTypeMessage(overlong));
  EXPECT_TRUE(types->parsePlayerTypeMessage("(player_type (id 2)(player_speed_max " + std::string(5000, '1') + "))"));
  types->parsePlayerParamMessage(paramMessage + std::string(16384, ')'));
  // Too large for an int. The stored value stops at 2147483647, as checked after the loop.
  types->parsePlayerParamMessage("(player_param (allow_mult_default_type 99999999999999999999)");
  // The fixed seed gives the same garbled messages on each run, so a failure can be repeated.
  std::mt19937 random(4711);
  for (int i = 0; i < 50; ++i) {
    std::string garbled(1 + random() % 400, '\0');
    // Takes any byte value, zero included, so the text may end early for code that stops at a zero
    // byte.
    for (char& c : garbled) c = static_cast<char>(random() % 256);
    types->parsePlayerTypeMessage(garbled);
    // With a valid start the garbled bytes get past the id check and reach the reading of the
    // fields.
    types->parsePlayerTypeMessage("(player_type (id 4)" + garbled);
    types->parsePlayerParamMessage(garbled);
  }
  // Ends the capture and drops the many error lines, whose content is not checked here.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(types->allowMultDefaultTypeValue, 2147483647);
  for (int t = 0; t < PlayerTypes::TYPE_COUNT; ++t)
    for (int m = 0; m <= PlayerTypes::MAX_DISTANCE; ++m)
      EXPECT_LE(types->stepsForDistTable[0][t][m], PlayerTypes::MAX_STEPS_FOR_DIST_CYCLES);
}

TEST_F(PlayerTypesTest, StepCountIsClampedWithErrorLine) {
  struct StepsCase {
    int steps;
    int row;
    char const* line;
  };
  // Counts outside 0 to 100 are moved to the nearer end and reported; 100 and 0 themselves pass
  // silently. The row is the one that must be read afterwards.
  std::vector<StepsCase> const cases = {
      {150, 100, "steps = 150 > 100  --> steps = 100 !"},
      {101, 100, "steps = 101 > 100  --> steps = 100 !"},
      {-3, 0, "steps = -3 < 0  --> steps = 0 !"},
      {100, 100, nullptr},
      {0, 0, nullptr},
      {37, 37, nullptr},
  };
  struct Reader {
    char const* name;
    int level;
    double (PlayerTypes::*read)(int, int, double) const;
  };
  std::vector<Reader> const readers = {{"getMaxDistAfterSteps", 0, &PlayerTypes::getMaxDistAfterSteps},
                                       {"getMinDistAfterSteps", 1, &PlayerTypes::getMinDistAfterSteps},
                                       {"getAverageDistAfterSteps", 2, &PlayerTypes::getAverageDistAfterSteps}};
  for (Reader const& r : readers) {
    for (StepsCase const& c : cases) {
      SCOPED_TRACE(std::string(r.name) + " " + std::to_string(c.steps));
      // Marks the expected cell with a value that names its level, so a getter reading another row
      // or level returns something else.
      types->playerDistTable[r.level][0][c.row][8] = 1000.0 + r.level;
      testing::internal::CaptureStderr();
      EXPECT_EQ((types->*r.read)(0, c.steps, 0.0), 1000.0 + r.level);
      std::string err = testing::internal::GetCapturedStderr();
      if (c.line == nullptr)
        EXPECT_EQ(err, "");
      else
        EXPECT_EQ(err, std::string("EE: player(0) function(") + r.name + ") : " + c.line + "\n");
    }
  }
}

TEST_F(PlayerTypesTest, StartSpeedChoosesTheColumn) {
  struct SpeedCase {
    double speed;
    int column;
  };
  // Columns are 0.1 apart from -0.8 in column 0 to 0.8 in column 16, and the speed goes to the
  // nearest one. 0.74 is 7.4 columns above 8 and gives 15, 0.051 gives 9 and 0.049 stays at 8.
  // Speeds beyond the ends use the end columns.
  std::vector<SpeedCase> const cases = {{1.2, 16}, {0.8, 16}, {-5.0, 0}, {-0.8, 0}, {0.3, 11},
                                        {0.0, 8},  {-0.3, 5}, {0.74, 15}, {0.049, 8}, {0.051, 9}};
  for (SpeedCase const& c : cases) {
    SCOPED_TRACE(c.speed);
    EXPECT_EQ(PlayerTypes::speedIndex(c.speed), c.column);
    types->playerDistTable[0][5][10][c.column] = -77.0 - c.column;
    EXPECT_EQ(types->getMaxDistAfterSteps(5, 10, c.speed), -77.0 - c.column);
  }
  // The marker for an unknown speed is handled as a very large speed and not as rest.
  EXPECT_EQ(PlayerTypes::speedIndex(UNDEF_DOUBLE), 16);
  // NaN has no nearest column; it must still give a valid index, here 0.
  EXPECT_EQ(PlayerTypes::speedIndex(std::nan("")), 0);
}

TEST_F(PlayerTypesTest, DistanceChoosesTheStepsEntry) {
  struct DistCase {
    double dist;
    int index;
  };
  // Halves go to the even neighbour: 57.5 gives 58 but 56.5 gives 56, and 0.5 gives 0 while 1.5
  // gives 2. The result is kept within 0 to 100, which also covers an undefined distance.
  std::vector<DistCase> const cases = {{57.5, 58}, {56.5, 56}, {123.4, 100}, {0.4, 0},   {0.5, 0},
                                       {1.5, 2},   {-7.0, 0},  {99.4, 99},   {99.5, 100}, {100.0, 100},
                                       {UNDEF_DOUBLE, 100}};
  struct Reader {
    int level;
    int (PlayerTypes::*read)(int, double) const;
  };
  std::vector<Reader> const readers = {{1, &PlayerTypes::getMaxStepsForDist},
                                       {0, &PlayerTypes::getMinStepsForDist},
                                       {2, &PlayerTypes::getAverageStepsForDist}};
  for (Reader const& r : readers) {
    for (DistCase const& c : cases) {
      SCOPED_TRACE(std::to_string(r.level) + " " + std::to_string(c.dist));
      for (int level = 0; level < PlayerTypes::STAMINA_LEVELS; ++level)
        types->stepsForDistTable[level][3][c.index] = 500 + level;
      EXPECT_EQ(PlayerTypes::distanceIndex(c.dist), c.index);
      EXPECT_EQ((types->*r.read)(3, c.dist), 500 + r.level);
    }
  }
  EXPECT_EQ(PlayerTypes::distanceIndex(std::nan("")), 0);
}

TEST_F(PlayerTypesTest, TypeOfAPlayerComesFromItsSlot) {
  // Own numbers 1 to 11 use slots 0 to 10, and opponents follow from slot 11.
  types->typeOfSlot[3] = 5;    // own number 4
  types->typeOfSlot[14] = 7;   // opponent number 4
  types->typeOfSlot[10] = 99;  // not a type
  EXPECT_EQ(types->typeOfPlayer(static_cast<PLAYER_ID>(15)), 5);
  EXPECT_EQ(types->typeOfPlayer(static_cast<PLAYER_ID>(3)), 7);
  // Id 22 is own number 11 with slot 10, whose 99 is no type, so type 0 is used.
  EXPECT_EQ(types->typeOfPlayer(static_cast<PLAYER_ID>(22)), 0);
  // These ids belong to no player of either team and have no slot, so they also give type 0.
  for (int id : {11, 23, 24}) EXPECT_EQ(types->typeOfPlayer(static_cast<PLAYER_ID>(id)), 0) << id;
}

TEST_F(PlayerTypesTest, InitResetsEveryTypeToTheServerDefaults) {
  EXPECT_TRUE(types->parsePlayerTypeMessage(kTypeOne));
  EXPECT_DOUBLE_EQ(types->params[PlayerTypes::PLAYER_DECAY][1], 0.355444);
  // The new values take effect with the next init, not when they are assigned.
  conf->stamina_max = 8000.0;
  conf->player_decay = 0.5;
  types->init();
  EXPECT_DOUBLE_EQ(types->params[PlayerTypes::PLAYER_DECAY][1], 0.5);
  EXPECT_DOUBLE_EQ(types->staminaLevel[0], 8000.0);
  // 0.3 * 8000 + 1: the low level follows the changed maximum.
  EXPECT_DOUBLE_EQ(types->staminaLevel[1], 2401.0);
  EXPECT_DOUBLE_EQ(types->decaySum[17][1], 1.5);
}

// init derives one type and copies it: every type must hold what its own
// derivation gives, the reach maxima included, also after a type of its own.
TEST_F(PlayerTypesTest, InitGivesEveryTypeWhatItsOwnDerivationGives) {
  // Gives type 1 other values first, so that leftovers from it would show after init.
  EXPECT_TRUE(types->parsePlayerTypeMessage(kTypeOne));
  conf->player_decay = 0.5;
  conf->stamina_max = 6000.0;
  types->init();
  TypeSnapshot const afterInit(*types);
  // The snapshot leaves this table out, so it is copied and compared separately.
  std::vector<double> const reachAfterInit(&types->maxReachWithin[0][0],
                                           &types->maxReachWithin[0][0] + sizeof(types->maxReachWithin) / sizeof(double));
  // Derives each type by itself from the parameters init has set; results that differ from the
  // copied ones would mean that init missed a value.
  for (int t = 0; t < PlayerTypes::TYPE_COUNT; ++t) types->calculateDependentParameters(t);
  EXPECT_TRUE(afterInit == TypeSnapshot(*types));
  EXPECT_EQ(reachAfterInit, std::vector<double>(&types->maxReachWithin[0][0],
                                                &types->maxReachWithin[0][0] +
                                                    sizeof(types->maxReachWithin) / sizeof(double)));
  EXPECT_DOUBLE_EQ(types->decaySum[17][1], 1.5);
}

}  // namespace
