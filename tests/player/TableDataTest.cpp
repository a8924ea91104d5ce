/*
 * These tests build the ball tables for chosen decay and top-speed values and compare single
 * entries with figures worked out by hand. The fixture writes its values into the shared
 * Configuration instance, runs TableData::initTables and hands back what that printed. The tables
 * are static and outlive a test, so each test calls build before it reads an entry. Refused decays
 * and extreme but accepted ones are covered as well.
 */
#include "player/Configuration.h"
#include "player/Log.h"
#include "player/TableData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
// Builds the tables from the given parameters and puts the old parameters back.
class TableDataTest : public testing::Test {
protected:
  void SetUp() override {
    conf = Configuration::instance();
    savedDecay = conf->ball_decay;
    savedSpeedMax = conf->ball_speed_max;
    // The expected error lines contain "player(0)", so the number is fixed here.
    Log::instance()->playerNumber = 0;
  }
  void TearDown() override {
    conf->ball_decay = savedDecay;
    conf->ball_speed_max = savedSpeedMax;
  }
  std::string build(double decay, double speedMax = 3.0) {
    conf->ball_decay = decay;
    conf->ball_speed_max = speedMax;
    testing::internal::CaptureStdout();
    TableData::initTables();
    return testing::internal::GetCapturedStdout();
  }

  Configuration* conf = nullptr;
  double savedDecay = 0.0;
  double savedSpeedMax = 0.0;
};
}  // namespace

TEST_F(TableDataTest, DefaultDecayGivesTheKnownEntries) {
  EXPECT_EQ(build(0.94), "  TableData::initTables()          [4 Tables]\n");
  EXPECT_DOUBLE_EQ(TableData::ballDecayPartialSumTable[0], 1.0);
  EXPECT_DOUBLE_EQ(TableData::ballDecayPartialSumTable[1], 1.94);
  // Entry n is the geometric sum of n + 1 terms: (1 - 0.94^100) / (1 - 0.94) for index 99.
  EXPECT_NEAR(TableData::ballDecayPartialSumTable[99], (1 - std::pow(0.94, 100)) / 0.06, 1e-9);
  EXPECT_DOUBLE_EQ(TableData::ballDistTable[2][20], 1.94);
  EXPECT_DOUBLE_EQ(TableData::ballDistTable[0][20], 0.0);
  EXPECT_DOUBLE_EQ(TableData::ballDistTable[1][0], 0.01);
  // Row 4 stands for 2 m and column 20 for a speed of 1.0: two steps cover 1 + 0.94 = 1.94 m, so a
  // third is needed.
  EXPECT_EQ(TableData::ballStepsForDistStartVelTable[4][20], 3);
  // At 0.01 the ball rolls less than 0.17 m in total, so 49.5 m is out of reach and the entry
  // stays at 99.
  EXPECT_EQ(TableData::ballStepsForDistStartVelTable[99][0], 99);
  EXPECT_EQ(TableData::ballStepsForDistStartVelTable[0][20], 0);
  EXPECT_EQ(TableData::ballStepsForDistStartVelTable[2][20], 1);
  // 2 m arriving at 1.0: 1/0.94 and 1/0.94² together pass 2 m.
  EXPECT_EQ(TableData::ballStepsForDistEndVelTable[4][20], 2);
  EXPECT_DOUBLE_EQ(TableData::initialBallVelTable[4][20], 1.0 / 0.94 / 0.94);
  for (int j = 0; j < TableData::SPEED_COLUMNS; ++j) {
    EXPECT_EQ(TableData::ballStepsForDistEndVelTable[0][j], 0) << j;
    EXPECT_DOUBLE_EQ(TableData::initialBallVelTable[0][j], j == 0 ? 0.01 : j * 0.05) << j;
  }
  EXPECT_DOUBLE_EQ(TableData::initialBallVelTable[99][55], 3.0);
  // Arriving at 0.01 after 49.5 m takes 93 steps back, which would mean a start speed of about
  // 3.16; the top speed cuts it to 3.0.
  EXPECT_DOUBLE_EQ(TableData::initialBallVelTable[99][0], 3.0);
}

TEST_F(TableDataTest, SpeedMaxCapsTheStartSpeeds) {
  build(0.94, 2.0);
  for (int i = 0; i < TableData::DIST_ROWS; ++i) {
    for (int j = 0; j < TableData::SPEED_COLUMNS; ++j) {
      EXPECT_LE(TableData::initialBallVelTable[i][j], 2.0) << i << " " << j;
    }
  }
  EXPECT_DOUBLE_EQ(TableData::initialBallVelTable[60][40], 2.0);
}

TEST_F(TableDataTest, DecayOutsideTheOpenUnitIntervalIsRefused) {
  // A valid build first, so that there are known entries which a refused build must leave as they
  // were.
  build(0.94);
  double const partialSum = TableData::ballDecayPartialSumTable[5];
  int const steps = TableData::ballStepsForDistEndVelTable[50][10];
  struct Case {
    double decay;
    const char* text;
  } const cases[] = {
      {1.0, "ball_decay 1 is outside (0, 1); ball tables not built"},
      {1.5, "ball_decay 1.5 is outside (0, 1); ball tables not built"},
      {0.0, "ball_decay 0 is outside (0, 1); ball tables not built"},
      {-0.5, "ball_decay -0.5 is outside (0, 1); ball tables not built"},
      {std::nan(""), "ball_decay nan is outside (0, 1); ball tables not built"},
  };
  for (auto const& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(build(c.decay), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("EE: player(0) function(initTables) : ") + c.text + "\n");
    EXPECT_EQ(TableData::ballDecayPartialSumTable[5], partialSum);
    EXPECT_EQ(TableData::ballStepsForDistEndVelTable[50][10], steps);
  }
}

TEST_F(TableDataTest, DecayCloseToOneStopsAfterThePassLimit) {
  // With almost no decay, 49.5 m at about 0.01 m a step would need over 4800 steps, so the count
  // ends at the limit.
  build(0.99999);
  EXPECT_EQ(TableData::ballStepsForDistEndVelTable[99][0], TableData::MAX_PASSES);
  EXPECT_EQ(TableData::ballStepsForDistStartVelTable[99][0], 99);
  EXPECT_NEAR(TableData::ballDecayPartialSumTable[99], 100.0, 0.1);
  // The other extreme: one step back divides by 1e-300, which passes any distance at once, and the
  // huge speed is capped.
  build(1e-300);
  EXPECT_EQ(TableData::ballStepsForDistEndVelTable[99][55], 1);
  EXPECT_EQ(TableData::initialBallVelTable[99][55], 3.0);
}
