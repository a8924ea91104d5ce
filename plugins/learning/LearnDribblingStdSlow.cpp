/*
 * Configures the shared learning timer for a slow dribble of the standard player type and
 * registers the creator that builds it. Control passes from the creator through the server check
 * to the constructor, which forwards the table; all episode logic is inherited.
 */
#include "plugins/learning/LearnDribblingStdSlow.h"

#include "timer/TimerFactory.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

using Stage = DribbleLearningTimer::ScheduleStage;
double const UNCHANGED = std::nan("");

std::string const theName = "LearnDribblingStdSlow";
// Reads theName while the plug-in is loaded, so the name has to be defined above it.
bool const theRegistration = TimerFactory::instance()->registerTimer(theName, createLearnDribblingStdSlow);

}  // namespace

DribbleLearningTimer::Constants const& LearnDribblingStdSlow::learnerConstants() {
  // Entries are matched to the fields by position. No power is below minus infinity, so weak
  // dashes are rewarded too: a row of eight counts as 6 and earns 27 with a factor of 4.5. In the
  // stage from 140, six raises of 5 lift the pruning threshold from 10 to its cap of 40. The last
  // stage has no end and covers every later count.
  static Constants const constants{
      "LearnDribblingStdSlow",
      DribbleLearnerData::STD_SLOW,
      &Configuration::mafile_dribbleStdSlow,
      &Configuration::vffile_dribbleStdSlow,
      {"relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDevFull", "ballVelDevCut", "kickRangeDist"},
      35,      // maxSteps
      -9.0,    // kickRowFactor
      4.5,     // dashRowFactor
      -150.0,  // collisionReward
      -400.0,  // failureReward
      -400.0,  // emptyActionReward
      6,       // dashRowCap
      -std::numeric_limits<double>::infinity(),  // minRewardedDashPower: none
      45.0,   // simulatedDashPower
      false,  // dashMaxIsDash
      true,   // forecasts
      10,     // pruneThreshold
      20,     // mostUsedListed
      16,     // distanceEntriesShown
      true,   // thresholdRemovalTexts
      {{INT_MIN, UNCHANGED, UNCHANGED, Stage::KEEP, -1, 0},
       {20, 0.1, 0.1, Stage::KEEP, 0, 0},
       {40, 0.1, 0.05, Stage::KEEP, 0, 0},
       {60, 0.05, 0.05, Stage::KEEP, 0, 0},
       {80, 0.01, 0.05, Stage::TOGGLE, 10, 0},
       {140, 0.005, 0.05, Stage::TOGGLE, 40, 5},
       {300, 0.0005, UNCHANGED, Stage::ALWAYS_GREEDY, 70, 0}}};
  return constants;
}

LearnDribblingStdSlow::LearnDribblingStdSlow(std::string const& rlConfFile, Sensors& sensors, Effectors& effectors,
                                             ZelBehavior& behavior, WorldModel& worldModel)
    : DribbleLearningTimer(learnerConstants(), rlConfFile, sensors, effectors, behavior, worldModel) {}

Timer* createLearnDribblingStdSlow(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                                   WorldModel& worldModel, std::string rlConfFile) {
  return createDribbleLearner<LearnDribblingStdSlow>("LearnDribblingStdSlow", sensors, effectors, behavior,
                                                     worldModel, rlConfFile);
}
