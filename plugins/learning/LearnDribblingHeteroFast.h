#ifndef KIV_PLUGINS_LEARNING_LEARNDRIBBLINGHETEROFAST_H
#define KIV_PLUGINS_LEARNING_LEARNDRIBBLINGHETEROFAST_H

#include "plugins/learning/DribbleLearningTimer.h"

// Learns one fast dribble for every heterogeneous player type: distances are
// measured in kickable areas of the player's type, and its speed against the
// standard type is a State variable. Episodes start 20 m from the centre, every
// 100th on the own half. Deleting it rewrites the meta-action file with the
// value function's actions.
class LearnDribblingHeteroFast : public DribbleLearningTimer {
public:
  LearnDribblingHeteroFast(std::string const& rlConfFile, Sensors& sensors, Effectors& effectors,
                           ZelBehavior& behavior, WorldModel& worldModel);
  ~LearnDribblingHeteroFast() override;

  static Constants const& learnerConstants();
  // How far the type gets in three dashes from standing, against type 0; 1
  // when type 0 gets nowhere.
  static double speedScale(int type);

  void computeVariables(Situation const& situation) override;
  // The features of a situation in the order of the variables: relBallX,
  // relBallY, ballVelAbs, playerVelAbs, ballVelDev, kickRangeDist,
  // heteroSpeedScale; distances in kickable areas of the own player's type.
  static void heteroFeatures(Situation const& situation, Features& features);

  // The kickable area of the player's type at the start of the episode.
  double kickableArea;

protected:
  bool kickAllowed(Situation const& situation) const override;
  double observedKickableArea(Situation const& situation) const override;
  double dashReward(double power) const override;
  Vector startPosition() const override;
  void episodeStarted() override;
};

Timer* createLearnDribblingHeteroFast(Sensors& sensors, Effectors& effectors, ZelBehavior& behavior,
                                      WorldModel& worldModel, std::string rlConfFile);

#endif
