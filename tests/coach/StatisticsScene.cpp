/*
 * Clears the process-wide statistics memories around each test and builds situations from short
 * player lists. SetUp and TearDown both clear, so neither an earlier test nor a later one sees
 * leftover counts.
 */
#include "StatisticsScene.h"

#include "coach/Globals.h"
#include "coach/PassDirection.h"
#include "coach/PlayerStatistics.h"
#include "coach/PlayerTypes.h"
#include "coach/PrintStatistics.h"
#include "coach/Sectors.h"
#include "coach/SituationClassificationLocal.h"
#include "coach/TeamStatistics.h"

void resetStatisticsMemory() {
  Sectors::resetMemoryForTests();
  SituationClassificationLocal::resetMemoryForTests();
  PassDirection::resetMemoryForTests();
  PlayerStatistics::resetMemoryForTests();
  TeamStatistics::resetMemoryForTests();
  PrintStatistics::resetMemoryForTests();
}

// The base fixture goes first, then the types, and only then the memories. TearDown runs the
// opposite way.
void CoachStatisticsTest::SetUp() {
  CoachTest::SetUp();
  globalPlayerTypes.init();
  resetStatisticsMemory();
}

void CoachStatisticsTest::TearDown() {
  resetStatisticsMemory();
  CoachTest::TearDown();
}

Situation scene(Vector const& ballPosition, std::vector<SceneRow> const& rows, PLAY_MODE mode, int time) {
  Situation situation(time, mode);
  situation.ball = Ball(ballPosition, Vector(0, 0));
  for (SceneRow const& row : rows) {
    // Only id, position, velocity and goalie flag vary; the remaining values are the same for
    // every player. The id is cast unchecked, so a row may hold 0 or 24 too.
    situation.players.emplace_back(static_cast<PLAYER_ID>(row.id), row.position, row.velocity, 0.0, 0.0,
                                   pointToStruct{2, 0.0, Vector(), 20}, UNDEF_PLAYER, 0, VIEW_NORMAL, VIEW_HIGH,
                                   8000.0, 1.0, 1.0, row.goalie);
  }
  return situation;
}
