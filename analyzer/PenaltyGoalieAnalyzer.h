#ifndef KIV_ANALYZER_PENALTYGOALIEANALYZER_H
#define KIV_ANALYZER_PENALTYGOALIEANALYZER_H

#include "analyzer/AnalyzerTemplate.h"
#include "player/Vector.h"

class Player;

// Positions the own goalie in the penalty shoot-out: behind the goal line while
// the own team shoots, in front of the penalty goal against the opponents' kick,
// with a point to face and a go flag. Works in the deliberator pass only.
class PenaltyGoalieAnalyzer : public AnalyzerTemplate {
public:
  PenaltyGoalieAnalyzer(AnalyzerPool& pool, Formation const& formation,
                        WorldModel const& worldModel);
  ~PenaltyGoalieAnalyzer() override;

  // Own kick (initiative 0): the waiting point; otherwise the defence position,
  // then body direction and go flag. The play mode is not looked at.
  void deliberatorAnalyze(Situation const& situation) override;

  void calculatePosOffense(Situation const& situation);
  void calculatePosDefense(Situation const& situation);
  void calculateGoBehaviorGoalie(Situation const& situation);

  // The defence has fallen back to the near line during the current penalty.
  bool retreated;

  // Shared by every instance and kept across penalties.
  static double defenceLineDistance;  // 12 or 6 m in front of the goal line
  static double deepOpponentX;        // 40 or 48: |x| from which an opponent is deep
  static double wideBallY;            // |y| above which the predicted ball is wide
  static double ballSideSign;         // -1, +1, or 0 until a side was remembered

  // The start values of the statics, for a new process and for tests.
  static constexpr double NEAR_LINE_DISTANCE = 12.0;
  static constexpr double FAR_LINE_DISTANCE = 6.0;
  static constexpr double NEAR_DEEP_X = 40.0;
  static constexpr double FAR_DEEP_X = 48.0;

  // -1 when the penalty goal is the one at negative x, else +1.
  static double penaltyGoalSide();

private:
  // The goalie, or the own player when the situation flags none.
  static Player const& ownGoalie(Situation const& situation);
};

#endif
