/*
 * Teaches a fast dribble that fits the own player's type by giving the shared learning timer
 * features, limits and rewards relative to that type. Loading the plug-in registers the creator,
 * and the learner it returns runs the base class's episodes, which reach the overrides below. The
 * kickable area is shared state: the constructor sets it, episodeStarted refreshes it, and both
 * the kick check and the end-of-episode check read it, so the two agree within an episode.
 */
#include "plugins/learning/LearnDribblingHeteroFast.h"

#include "plugins/learning/MetaAction.h"
#include "timer/TimerFactory.h"
#include "worldmodel/PlayerTypes.h"
#include "worldmodel/Situation.h"
#include "worldmodel/Skill.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using Stage = DribbleLearningTimer::ScheduleStage;
// NaN is unequal even to itself, so a stage that holds it can be recognised only with std::isnan,
// not with ==.
double const UNCHANGED = std::nan("");

std::string const theName = "LearnDribblingHeteroFast";
bool const theRegistration = TimerFactory::instance()->registerTimer(theName, createLearnDribblingHeteroFast);

}  // namespace

DribbleLearningTimer::Constants const& LearnDribblingHeteroFast::learnerConstants() {
  // The values are matched to the fields by position, and a swap of two neighbouring doubles would
  // still compile. The schedule must stay in ascending order of its first number; INT_MIN makes
  // the first stage cover every count below 30. At tEpisodes 130 the stage from 120 applies, with
  // alpha 0.005.
  static Constants const constants{
      "LearnDribblingHeteroFast",
      DribbleLearnerData::HETERO_FAST,
      &Configuration::mafile_dribbleHeteroFast,
      &Configuration::vffile_dribbleHeteroFast,
      {"relBallX", "relBallY", "ballVelAbs", "playerVelAbs", "ballVelDev", "kickRangeDist", "heteroSpeedScale"},
      35,      // maxSteps
      -9.5,    // kickRowFactor
      5.0,     // dashRowFactor
      -100.0,  // collisionReward
      -400.0,  // failureReward
      -40.0,   // emptyActionReward
      5,       // dashRowCap
      0.0,     // minRewardedDashPower: relative, see dashReward
      100.0,   // simulatedDashPower: as sent, see heteroFeatures
      true,    // dashMaxIsDash
      false,   // forecasts
      10,      // pruneThreshold
      15,      // mostUsedListed
      41,      // distanceEntriesShown
      false,   // thresholdRemovalTexts
      {{INT_MIN, UNCHANGED, UNCHANGED, Stage::KEEP, -1, 0},
       {30, 0.1, 0.1, Stage::KEEP, 0, 0},
       {50, 0.1, 0.05, Stage::KEEP, 0, 0},
       {70, 0.05, 0.05, Stage::KEEP, 0, 0},
       {90, 0.01, 0.05, Stage::TOGGLE, 10, 0},
       {120, 0.005, 0.05, Stage::TOGGLE, 30, 1},
       {300, 0.001, UNCHANGED, Stage::ALWAYS_GREEDY, 40, 0},
       {500, 0.0005, UNCHANGED, Stage::ALWAYS_GREEDY, 50, 0}}};
  return constants;
}

LearnDribblingHeteroFast::LearnDribblingHeteroFast(std::string const& rlConfFile, Sensors& sensors,
                                                   Effectors& effectors, ZelBehavior& behavior,
                                                   WorldModel& worldModel)
    : DribbleLearningTimer(learnerConstants(), rlConfFile, sensors, effectors, behavior, worldModel),
      kickableArea(kickableAreaOf(newest())) {}

// This body runs before the base destructor, while maFile and valueFunction can still be read.
LearnDribblingHeteroFast::~LearnDribblingHeteroFast() { MetaAction::writeMetaActionFile(maFile, valueFunction); }

double LearnDribblingHeteroFast::speedScale(int type) {
  PlayerTypes const* types = PlayerTypes::instance();
  double const standard = types->getMaxDistAfterSteps(0, 3, 0.0);
  if (standard == 0.0 || !std::isfinite(standard)) return 1.0;
  return types->getMaxDistAfterSteps(type, 3, 0.0) / standard;
}

void LearnDribblingHeteroFast::heteroFeatures(Situation const& situation, Features& features) {
  PlayerTypes const* types = PlayerTypes::instance();
  Player const& me = situation.playerWithId(Configuration::instance()->myId);
  double const area = types->paramOfPlayer(PlayerTypes::KICKABLE_AREA, Configuration::instance()->myId);
  Vector const& relBall = situation.relBall.pos;
  double const deviation = ballVelocityDeviation(situation);
  features[0] = relBall.x / area;
  // The sign of y is dropped, and the deviation is mirrored to match, so a ball on the left and
  // one on the right share what is learned.
  features[1] = std::fabs(relBall.y) / area;
  features[2] = situation.ball.vel.length();
  features[3] = me.vel.length();
  features[4] = deviation == UNDEF_DOUBLE ? 360.0 : deviation;
  // A difference in metres, not divided by the area: 0.9 after the dash with an area of 1.085
  // gives -0.185, a ball still kickable. The literal 100.0 repeats simulatedDashPower because a
  // static method cannot read constants.
  features[5] = relativeBallAfterDash(situation, Skill::dashPowerForSend(me, 100.0)) - area;
  features[6] = speedScale(types->typeOfPlayer(Configuration::instance()->myId));
}

void LearnDribblingHeteroFast::computeVariables(Situation const& situation) {
  Features features;
  heteroFeatures(situation, features);
  storeFeatures(features);
}

// An undefined relative ball has the largest double as its length.
bool LearnDribblingHeteroFast::kickAllowed(Situation const& situation) const {
  return situation.relBall.pos.length() <= kickableArea - 0.05;
}

double LearnDribblingHeteroFast::observedKickableArea(Situation const&) const { return kickableArea; }

double LearnDribblingHeteroFast::dashReward(double power) const {
  // The limit follows what the player can send now: if a requested 100 is cut to 60, dashes below
  // 51 earn nothing. Above it, a row of 7 counts as 5 and earns 25 with a factor of 5.0.
  if (power < 0.85 * Skill::dashPowerForSend(ownPlayer(newest()), 100.0)) return 0.0;
  return dashRowFactor * std::max(0, std::min(dashRow, constants.dashRowCap));
}

Vector LearnDribblingHeteroFast::startPosition() const {
  return Vector(episodeCount % 100 == 0 ? -20.0 : 20.0, 0.0);
}

void LearnDribblingHeteroFast::episodeStarted() { kickableArea = kickableAreaOf(newest()); }

Timer* createLearnDribblingHeteroFast(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                                      WorldModel& worldModel, std::string rlConfFile) {
  return createDribbleLearner<LearnDribblingHeteroFast>("LearnDribblingHeteroFast", sensors, effectors, behavior,
                                                        worldModel, rlConfFile);
}
