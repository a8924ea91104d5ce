#ifndef KIV_TESTS_COACH_STATISTICSSCENE_H
#define KIV_TESTS_COACH_STATISTICSSCENE_H

#include "CoachTestSupport.h"

#include "coach/CoachTypes.h"
#include "coach/Situation.h"
#include "coach/Vector.h"
#include "support/ErrorOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The statistics keep process-wide memories: every test starts from their start
// values, with fresh coach globals and the default player types.
class CoachStatisticsTest : public CoachTest {
protected:
  void SetUp() override;
  void TearDown() override;
};

void resetStatisticsMemory();

// One player of a scene: id, position, velocity, goalie flag.
struct SceneRow {
  int id;
  Vector position;
  Vector velocity = Vector(0, 0);
  bool goalie = false;
};

// A situation with the ball at rest at ballPosition and the players in list order.
Situation scene(Vector const& ballPosition, std::vector<SceneRow> const& rows, PLAY_MODE mode = PLAY_ON,
                int time = 1);

// What a call wrote to stdout.
template <typename Call>
std::string stdoutOf(Call call) {
  testing::internal::CaptureStdout();
  call();
  return testing::internal::GetCapturedStdout();
}

#endif
