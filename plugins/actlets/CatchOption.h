#ifndef KIV_PLUGINS_ACTLETS_CATCHOPTION_H
#define KIV_PLUGINS_ACTLETS_CATCHOPTION_H

#include "behavior/BasicOption.h"

#include <string>

class AnalyzerPool;
class Formation;

// "catch": the goalie catches toward the ball, turned by half the catch area's
// width when the ball lies near the area's far edge (less beyond the corner, so
// that the ball stays within the width), and within the directions
// the server allows (a box there that holds the ball if there is one).
class CatchOption : public BasicOption {
public:
  CatchOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~CatchOption() override;

  // "safetyDist" (real, kept but not used).
  void setParameter(std::string parameterName, std::string value) override;
  Action execute(Situation const& situation, Neck& neck) override;

  // The catch direction in [-180, 180) for a ball at relBallPos as seen from the
  // goalie (UNDEF_DOUBLE stays).
  static double catchDirection(Vector const& relBallPos);

  // How far within the box's side a ball beyond the box's corner is kept.
  static constexpr double SIDE_MARGIN = 0.02;

  double safetyDist;
};

#endif
