#ifndef KIV_PLUGINS_LEARNING_LEARNDRIBBLINGSTDSLOW_H
#define KIV_PLUGINS_LEARNING_LEARNDRIBBLINGSTDSLOW_H

#include "plugins/learning/DribbleLearningTimer.h"

// Learns the slow dribble of the standard player type: a dash of power 45 and
// 165 velocity kicks, episodes from the centre spot.
class LearnDribblingStdSlow : public DribbleLearningTimer {
public:
  LearnDribblingStdSlow(std::string const& rlConfFile, Sensors& sensors, Effectors& effectors,
                        ZelBehavior& behavior, WorldModel& worldModel);

  static Constants const& learnerConstants();
};

Timer* createLearnDribblingStdSlow(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                                   WorldModel& worldModel, std::string rlConfFile);

#endif
