#ifndef KIV_PLUGINS_LEARNING_LEARNDRIBBLINGSTDFAST_H
#define KIV_PLUGINS_LEARNING_LEARNDRIBBLINGSTDFAST_H

#include "plugins/learning/DribbleLearningTimer.h"

// Learns the fast dribble of the standard player type: 419 positioning,
// aligning and velocity kicks, forecasts with full dashes, episodes from the
// centre spot.
class LearnDribblingStdFast : public DribbleLearningTimer {
public:
  LearnDribblingStdFast(std::string const& rlConfFile, Sensors& sensors, Effectors& effectors,
                        ZelBehavior& behavior, WorldModel& worldModel);

  static Constants const& learnerConstants();
};

Timer* createLearnDribblingStdFast(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                                   WorldModel& worldModel, std::string rlConfFile);

#endif
