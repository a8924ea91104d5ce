// The opponent statistics over a recorded session of a real server: every
// global view goes through the coach's parser and world model, then the
// statistics are asked as the team statistics ask them.
#include "StatisticsScene.h"

#include "coach/Communicator.h"
#include "coach/Configuration.h"
#include "coach/Globals.h"
#include "coach/PlayerStatistics.h"
#include "coach/Sectors.h"
#include "coach/Sensors.h"
#include "coach/SituationClassificationGlobal.h"
#include "coach/WorldModel.h"
#include "support/FixtureFile.h"
#include "support/FixturePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Replays a recorded server session line by line: Sensors parses the text, its hear and see
// results go into the shared globalWorldModel, and situation 0 is then put to the statistics for
// each opponent field player. The number of lists returned is checked at once. The sector counters
// and run sequences, which outlive the single calls, and the captured output are checked after the
// last line.
class CoachRecordedStatisticsTest : public CoachStatisticsTest {};

TEST_F(CoachRecordedStatisticsTest, StatisticsFollowARecordedSession) {
  loadRecordedParameters();
  globalConf.teamName = "Velmora";
  startWorldModel(0);  // "(init l ok)"
  Communicator communicator("127.0.0.1", 9);
  Sensors sensors(communicator);
  PlayerStatistics statistics;
  SituationClassificationGlobal classification;
  // Indexed by the statistic's parameter value, so the order has to match the enum from
  // BASE_SECTORS to DRIBBLE; a dribble result, at index 5, has 4 lists.
  std::size_t const expectedLists[] = {8, 3, 16, 6, 16, 4};
  int playOnCycles = 0;
  int otherCycles = 0;

  std::string errors;
  std::string const out = stdoutOf([&] {
    errors = stderrOf([&] {
      for (std::string const& text : FixtureFile::read(fixturePath("normal/coach.txt")).fromServer()) {
        if (text.rfind("(init", 0) == 0) continue;
        sensors.parseSensoryData(text);
        if (sensors.hearInfoReady) {
          sensors.hearInfoReady = false;
          globalWorldModel.processHearMessage(sensors.hearMessage, sensors.hearTime);
        }
        sensors.receiptReady = false;
        if (!sensors.seeInfoReady) continue;
        sensors.seeInfoReady = false;
        globalWorldModel.processSeeInfo(sensors.seenBall, sensors.seenPlayers, sensors.seeTime);
        Situation const& situation = *globalWorldModel.situation(0);
        bool const playOn = situation.playMode == PLAY_ON;
        (playOn ? playOnCycles : otherCycles) += 1;
        PLAY_SITUATION const zone = classification.getPlaySituation(situation);
        for (Player const& player : situation.players) {
          if (teamOfPlayer(player.id) != OPPONENT_TEAM || player.goalie) continue;
          for (int parameter = BASE_SECTORS; parameter <= DRIBBLE; ++parameter) {
            // Outside play_on one statistic alone is asked, and it must return no lists.
            if (!playOn && parameter != BASE_SECTORS_STANDARDS) continue;
            StatisticResult const result = statistics.getPlayerStatistics(
                situation, player.id, zone, static_cast<PLAYER_STATISTICS_FUNCTION_PARAMETER>(parameter));
            // A failed ASSERT returns from the inner lambda only: the rest of the session is
            // skipped, but the checks below still run.
            ASSERT_EQ(result.size(), playOn ? expectedLists[parameter] : 0u) << parameter << " at " << situation.time;
          }
        }
      }
    });
  });

  // Without cycles of both kinds the checks in the loop could pass having tested nothing.
  EXPECT_GT(playOnCycles, 100);
  EXPECT_GT(otherCycles, 0);
  // Only the session's own lines (its error and warning replies, "time_up"): none of the statistics.
  for (char const* line : {"No player with id", "referenced thePlayerMap", "Angle from UNDEF"}) {
    EXPECT_EQ(errors.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(out.find("OppPlayer groesser als 52.0"), std::string::npos);
  // The opponent ("Opp" 1, id 0) was seen moving and standing.
  int countedSectors = 0;
  for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
    countedSectors += Sectors::counters().bySituation[zone].cycles[0];
  }
  EXPECT_GT(countedSectors, 0);
  std::size_t runElements = 0;
  for (int zone = 0; zone < PLAY_SITUATION_COUNT; ++zone) {
    // Each play situation has eleven slots, so 11 * zone is the slot of id 0: zone 2 gives slot
    // 22.
    runElements += PlayerStatistics::memory().walkSequences[11 * zone].size();
  }
  EXPECT_GT(runElements, 0u);
}

}  // namespace
