/*
 * Checks that reach look-ups with a bad player type report it and go on with type 0. SetUp writes
 * a distinct number into each table cell the look-ups will read, so the returned value alone tells
 * which type and stamina level were used. The tables and the log's player number are shared
 * between tests, which is why TearDown puts both back.
 */
#include "worldmodel/PlayerTypes.h"

#include "player/Configuration.h"
#include "player/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Reach look-ups given a type outside 0..17: one error line, then type 0.
class PlayerTypesReachTest : public ::testing::Test {
protected:
  // init must come first because it rebuilds the tables and would wipe out the marks.
  void SetUp() override {
    Configuration::instance()->setDefaultServerParameters();
    types = PlayerTypes::instance();
    types->init();
    savedNumber = Log::instance()->playerNumber;
    // The number appears in each error line, so 7 shows that it is taken from the log.
    Log::instance()->playerNumber = 7;
    // Marks that tell the type read: type t reads 1000 + 100 t + level.
    for (int level = 0; level < PlayerTypes::STAMINA_LEVELS; ++level) {
      // Row 20 serves the getter test and row 100 the clamped step count; column 8 is start speed
      // 0. Type 17 at level 2 reads 1000 + 1700 + 2 = 2702.
      for (int t = 0; t < PlayerTypes::TYPE_COUNT; ++t) {
        types->playerDistTable[level][t][100][8] = 1000.0 + 100.0 * t + level;
        types->playerDistTable[level][t][20][8] = 1000.0 + 100.0 * t + level;
        types->stepsForDistTable[level][t][20] = 1000 + 100 * t + level;
      }
    }
  }
  void TearDown() override {
    Log::instance()->playerNumber = savedNumber;
    // Rebuilding the tables removes the marks.
    types->init();
  }

  PlayerTypes* types = nullptr;
  int savedNumber = 0;
};

TEST_F(PlayerTypesReachTest, TypeOutOfRangeReadsTypeZero) {
  // The two signatures need two member pointers; exactly one of them is set in each entry.
  struct Getter {
    char const* name;
    int level;
    double (PlayerTypes::*dist)(int, int, double) const;
    int (PlayerTypes::*steps)(int, double) const;
  };
  // Level 0 is full stamina and level 1 the lowest. The farthest distance and the fewest steps
  // therefore share level 0, the shortest distance and the most steps share level 1.
  std::vector<Getter> const getters = {
      {"getMaxDistAfterSteps", 0, &PlayerTypes::getMaxDistAfterSteps, nullptr},
      {"getMinDistAfterSteps", 1, &PlayerTypes::getMinDistAfterSteps, nullptr},
      {"getAverageDistAfterSteps", 2, &PlayerTypes::getAverageDistAfterSteps, nullptr},
      {"getMaxStepsForDist", 1, nullptr, &PlayerTypes::getMaxStepsForDist},
      {"getMinStepsForDist", 0, nullptr, &PlayerTypes::getMinStepsForDist},
      {"getAverageStepsForDist", 2, nullptr, &PlayerTypes::getAverageStepsForDist},
  };
  struct Case {
    int type;
    int typeRead;
    bool reported;
  };
  // 18 and -1 lie just outside the range, 17 and 0 just inside.
  std::vector<Case> const cases = {{18, 0, true},      {-1, 0, true},     {1000, 0, true}, {INT_MIN, 0, true},
                                   {INT_MAX, 0, true}, {17, 17, false},   {0, 0, false},   {3, 3, false}};
  for (Getter const& g : getters) {
    for (Case const& c : cases) {
      SCOPED_TRACE(std::string(g.name) + " " + std::to_string(c.type));
      testing::internal::CaptureStderr();
      // The mark is the same for distances and steps, so both results can be compared as double.
      double const value = g.dist != nullptr ? (types->*g.dist)(c.type, 20, 0.0) : (types->*g.steps)(c.type, 20.0);
      std::string const err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(value, 1000.0 + 100.0 * c.typeRead + g.level);
      std::string const line = "EE: player(7) function(" + std::string(g.name) + ") : type = " +
                               std::to_string(c.type) + " out of range  --> type = 0 !\n";
      EXPECT_EQ(err, c.reported ? line : "");
    }
  }
}

TEST_F(PlayerTypesReachTest, StepsAndTypeBothReported) {
  testing::internal::CaptureStderr();
  // Both arguments are wrong, and each is corrected and reported by itself, the steps before the
  // type.
  double const value = types->getMaxDistAfterSteps(18, 150, 0.0);
  std::string const err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(value, 1000.0);   // type 0, 100 steps, start-speed column 8
  EXPECT_EQ(err,
            "EE: player(7) function(getMaxDistAfterSteps) : steps = 150 > 100  --> steps = 100 !\n"
            "EE: player(7) function(getMaxDistAfterSteps) : type = 18 out of range  --> type = 0 !\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(types->getMaxDistAfterSteps(0, 150, 0.0), 1000.0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "EE: player(7) function(getMaxDistAfterSteps) : steps = 150 > 100  --> steps = 100 !\n");
}

}  // namespace
