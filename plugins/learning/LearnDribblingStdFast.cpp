/*
 * Supplies the shared learning timer with the numbers of a fast dribble for the standard player
 * type and registers its creator under the learner's name. The constructor only hands the table to
 * the base class and no virtual operation is overridden, so this learner is tuned through the
 * table alone.
 */
#include "plugins/learning/LearnDribblingStdFast.h"

#include "timer/TimerFactory.h"

#include <climits>
#include <cmath>

namespace {

using Stage = DribbleLearningTimer::ScheduleStage;
double const UNCHANGED = std::nan("");

std::string const theName = "LearnDribblingStdFast";
// Must stay below theName: variables of one unit are initialised in order, and the registration
// reads the name.
bool const theRegistration = TimerFactory::instance()->registerTimer(theName, createLearnDribblingStdFast);

}  // namespace

DribbleLearningTimer::Constants const& LearnDribblingStdFast::learnerConstants() {
  // Entries are matched to the fields by position. With a factor of 3.7 and a cap of 4, a row of
  // six dashes at power 85 or more earns 14.8 for the last one. In the stage from 140, ten raises
  // of 10 take the pruning threshold from 100 to its cap of 200.
  static Constants const constants{
      "LearnDribblingStdFast",
      DribbleLearnerData::STD_FAST,
      &Configuration::mafile_dribbleStdFast,
      &Configuration::vffile_dribbleStdFast,
      {"relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDevFull", "ballVelDevCut", "kickRangeDist"},
      35,      // maxSteps
      -8.0,    // kickRowFactor
      3.7,     // dashRowFactor
      -100.0,  // collisionReward
      -400.0,  // failureReward
      -400.0,  // emptyActionReward
      4,       // dashRowCap
      85.0,    // minRewardedDashPower
      100.0,   // simulatedDashPower
      true,    // dashMaxIsDash
      true,    // forecasts
      100,     // pruneThreshold
      15,      // mostUsedListed
      32,      // distanceEntriesShown
      true,    // thresholdRemovalTexts
      {{INT_MIN, UNCHANGED, UNCHANGED, Stage::KEEP, -1, 0},
       {20, 0.1, 0.1, Stage::KEEP, 0, 0},
       {40, 0.1, 0.05, Stage::KEEP, 0, 0},
       {60, 0.05, 0.05, Stage::KEEP, 0, 0},
       {80, 0.01, 0.05, Stage::TOGGLE, 100, 0},
       {140, 0.005, 0.05, Stage::TOGGLE, 200, 10},
       {300, 0.001, UNCHANGED, Stage::ALWAYS_GREEDY, 300, 0},
       {500, 0.0005, UNCHANGED, Stage::ALWAYS_GREEDY, 500, 0}}};
  return constants;
}

LearnDribblingStdFast::LearnDribblingStdFast(std::string const& rlConfFile, Sensors& sensors, Effectors& effectors,
                                             ZelBehavior& behavior, WorldModel& worldModel)
    : DribbleLearningTimer(learnerConstants(), rlConfFile, sensors, effectors, behavior, worldModel) {}

Timer* createLearnDribblingStdFast(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                                   WorldModel& worldModel, std::string rlConfFile) {
  return createDribbleLearner<LearnDribblingStdFast>("LearnDribblingStdFast", sensors, effectors, behavior,
                                                     worldModel, rlConfFile);
}
