#ifndef KIV_ANALYZER_GOALIEINTERCEPTIONSEARCH_H
#define KIV_ANALYZER_GOALIEINTERCEPTIONSEARCH_H

#include "analyzer/InterceptBallPath.h"
#include "analyzer/InterceptResult.h"
#include "analyzer/InterceptScene.h"

class Situation;

// When and where the own goalie gets the ball: reach measured against the catch
// area and decided step by step with full plans (normal or backward); when the
// ball leaves the field or an opponent is first, the run that is still in time.
class GoalieInterceptionSearch {
public:
  GoalieInterceptionSearch(Situation const& situation, int fastestOpponentSteps, int interceptWindow);

  // Never declares the interception impossible.
  InterceptResult run();

  // Distance within which the goalie counts a ball as caught: the far corner of
  // the catchable area less 0.1 m.
  static double catchReach();

  // Plan length with the goalie's catch margin: Pn, Pb, Pf and P0 (no stamina reserve).
  int normalPlan(Vector const& target) const;
  int backwardPlan(Vector const& target) const;
  int forwardPlan(Vector const& target) const;
  int plainPlan(Vector const& target) const;

  Situation const& situation;
  int fastestOpponentSteps;
  int interceptWindow;
  InterceptScene scene;
  InterceptBallPath path;
  int type;
  double catchMargin;
  double staminaLimit;
  double approachSpeed;
  double standOff;

private:
  bool isSlowOrUnsure(double ballDist) const;
  void takeSlowBall(InterceptResult& result) const;
  bool isOutside(Vector const& point) const;
  // Angle between the body and the way to the point, 0..180; UNDEF_DOUBLE when unknown.
  double bodyAngleTo(Vector const& point) const;
  int windowEnd(int k) const;
  void choose(int k, int j, bool backward, InterceptResult& result) const;
  void tryThreeRuns(Vector const& target, int k, bool backward, int interceptCase, InterceptResult& result) const;
};

#endif
