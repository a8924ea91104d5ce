#ifndef KIV_PLUGINS_ACTLETS_KICKOPTION_H
#define KIV_PLUGINS_ACTLETS_KICKOPTION_H

#include "behavior/BasicOption.h"
#include "formation/DoubleTarget.h"
#include "formation/VectorTarget.h"
#include "worldmodel/Ball.h"

#include <string>

class AnalyzerPool;
class Formation;

// "kick": plays the ball to a point target, either with a start speed (Skill::kick)
// or so that it arrives with an end speed (Skill::smartKick), and predicts the
// ball as it leaves the player. Of "speed" and "targetSpeed" the last one given
// decides the mode.
class KickOption : public BasicOption {
public:
  KickOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~KickOption() override;

  // "x", "y", "targetID", "targetSpeed" (number or number-target name), "speed",
  // "targetSpeedTolerance", "speedTolerance", "maxSteps".
  void setParameter(std::string parameterName, std::string value) override;
  // A new plan starts with maxSteps kicks.
  void init(Situation const& situation) override;
  VectorTarget* getTarget() override;
  // The ball predicted by the last execute; null when that cycle's command was no kick.
  Ball* getPassedBall() override;
  Action execute(Situation const& situation, Neck& neck) override;

  // Entries of TableData::initialBallVelTable for a distance (m) and an end speed
  // (m/cycle). An undefined or NaN distance gives the last row, a NaN speed column 0.
  static int distanceRow(double distance);
  static int endSpeedColumn(double endSpeed);
  // Whether a cycle's command passes the ball: only a kick does.
  static bool passesBall(Action const& action);

  double x;
  double y;
  VectorTarget target;
  DoubleTarget speedTarget;
  double targetSpeed;
  double targetSpeedTolerance;
  double speed;
  double speedTolerance;
  int maxSteps;
  int remainingKicks;
  Ball passedBall;
  // Whether the last execute gave a kick, so that passedBall stands for a real pass.
  bool ballPassed;

private:
  // The kicks the skill may plan this cycle; counts remainingKicks down.
  int takeKicks();
};

#endif
