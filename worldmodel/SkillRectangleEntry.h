#ifndef KIV_WORLDMODEL_SKILLRECTANGLEENTRY_H
#define KIV_WORLDMODEL_SKILLRECTANGLEENTRY_H

#include "player/Vector.h"

// Where a player's body line, followed forwards or backwards, enters a target
// rectangle [center.x ± xMargin] x [center.y ± yMargin].
class SkillRectangleEntry {
public:
  // Computes the entry for a player at `position` with body direction `bodyDir`.
  // A player strictly inside the rectangle has no entry (and gets an error line).
  SkillRectangleEntry(Vector const& position, double bodyDir, Vector const& center, double xMargin,
                      double yMargin);

  bool found;          // an entry point exists
  Vector entry;        // the entry point (undefined when none)
  bool reversed;       // the line is entered backwards
  double rayDir;       // direction of the ray that reaches the entry, in [-180, 180)

private:
  bool tryEdge(Vector const& position, bool vertical, double edge, Vector const& center, double xMargin,
               double yMargin);
};

#endif
