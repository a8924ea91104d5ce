#ifndef KIV_ANALYZER_INTERCEPTIONSEARCH_H
#define KIV_ANALYZER_INTERCEPTIONSEARCH_H

#include "analyzer/InterceptBallPath.h"
#include "analyzer/InterceptResult.h"
#include "analyzer/InterceptScene.h"

class Formation;
class Situation;

// When and where the own field player gets the ball: the first step the reach
// tables allow, then a short window of steps checked with real movement plans.
class InterceptionSearch {
public:
  InterceptionSearch(Situation const& situation, Formation const& formation, int fastestOpponentSteps,
                     int interceptWindow, int planSearchLimit);

  InterceptResult run();

  // Dashes the own player needs to be at q after k cycles, and whether it gets there.
  enum TurnRule { FIRST_STEP_RULE, WINDOW_RULE };
  bool reaches(Vector const& q, int k, TurnRule rule) const;
  // Distance of n dashes from start speed u at the own player's stamina level.
  double reach(int n, double u) const;
  // Plan length to the target with the own settings.
  int planLength(Vector const& target) const;

  // Absolute difference of two directions folded into 0..180; UNDEF_DOUBLE when either is.
  static double foldedAngle(double a, double b);

  Situation const& situation;
  Formation const& formation;
  int fastestOpponentSteps;
  int interceptWindow;
  int planSearchLimit;
  InterceptScene scene;
  InterceptBallPath path;
  int type;
  double kickableArea;
  double reachMargin;
  double staminaLimit;
  double approachSpeed;

private:
  bool isSlowBall(double ballDist) const;
  void takeSlowBall(InterceptResult& result) const;
  // Moves k to the first reachable step; true when the search ended on the way.
  bool findFirstReachable(double ballDist, int& k, InterceptResult& result) const;
  void endEarly(int k, int interceptCase, InterceptResult& result) const;
  int lastWindowStep(int k) const;
  void chooseInWindow(int k, InterceptResult& result) const;
  bool isOutside(Vector const& point) const;
  void applyDefenderRule(InterceptResult& result) const;
};

#endif
