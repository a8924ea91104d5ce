#ifndef KIV_PLUGINS_ACTLETS_SCANFIELDOPTION_H
#define KIV_PLUGINS_ACTLETS_SCANFIELDOPTION_H

#include "behavior/BasicOption.h"

#include <string>

class AnalyzerPool;
class Formation;

// "scanField": sweeps the view over the field. Each cycle it asks for a narrow,
// high-quality view with the neck straight ahead and turns the body so that the
// next narrow cone overlaps the edge of the present cone by `overlapping` degrees.
class ScanFieldOption : public BasicOption {
public:
  enum ScanDirection : int { CLOCK_WISE = 0, COUNTER_CLOCK_WISE = 1, AUTO = 2 };

  ScanFieldOption(std::string name, AnalyzerPool& pool, Formation const& formation);
  ~ScanFieldOption() override;

  // "overlapping" (degrees), "direction" ("CLOCK_WISE", "COUNTER_CLOCK_WISE", "AUTO").
  void setParameter(std::string parameterName, std::string value) override;
  // Fixes the sense of the sweep; AUTO turns toward the side the ball lies on.
  void init(Situation const& situation) override;
  Action execute(Situation const& situation, Neck& neck) override;

  // The face direction of the next cycle, in [0, 360), for the present face
  // direction and view cone (degrees); UNDEF_DOUBLE for an unknown face direction.
  double nextFaceDirection(double faceDir, double viewAngle) const;

  double overlapping;
  int direction;
  bool turnClockwise;
};

#endif
