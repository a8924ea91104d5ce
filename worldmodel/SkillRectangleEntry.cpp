/*
 * Finds the point where a player's body line enters a target rectangle, all within the
 * constructor. It sorts the player into one of the side or corner regions around the rectangle,
 * picks the forward or backward ray from that, and lets tryEdge intersect the ray with the edges
 * facing the player. The results stay in the public fields, and found remains false whenever a
 * step gives up early.
 */
#include "worldmodel/SkillRectangleEntry.h"

#include "player/Log.h"
#include "player/Math.h"
#include "worldmodel/SkillGeometry.h"

#include <cmath>
#include <sstream>

namespace {

double flip(double angle) { return SkillGeometry::angle180(angle + 180.0); }

}  // namespace

SkillRectangleEntry::SkillRectangleEntry(Vector const& position, double bodyDir, Vector const& center,
                                         double xMargin, double yMargin)
    : found(false), entry(), reversed(false), rayDir(UNDEF_DOUBLE) {
  double const theta = SkillGeometry::angle180(bodyDir);
  if (!position.isDefined() || !center.isDefined() || theta == UNDEF_DOUBLE) return;

  double const xmin = center.x - xMargin;
  double const xmax = center.x + xMargin;
  double const ymin = center.y - yMargin;
  double const ymax = center.y + yMargin;
  double const px = position.x;
  double const py = position.y;
  // A position exactly on an edge counts as outside here, so it can still get an entry, at
  // distance 0.
  bool const left = px <= xmin;
  bool const right = px >= xmax;
  bool const below = py <= ymin;
  bool const above = py >= ymax;

  if (!left && !right && !below && !above) {
    std::ostringstream text;
    text << "Player ist in der TargetMargin aber die Schleife laeuft noch!" << " pos = " << position
         << "  correctedTarget = " << center << "  dir = " << theta << "  bodyDir = " << bodyDir;
    logError("goToTarget", text.str());
    return;
  }

  bool turn = false;        // the body points away: follow the line backwards
  bool rayFits = true;      // corner regions: the ray must point into the rectangle's quarter
  if (!left && !right) {
    turn = above ? theta >= 0.0 : theta <= 0.0;
  } else if (!below && !above) {
    turn = right ? (theta >= -90.0 && theta <= 90.0) : (theta >= 90.0 || theta <= -90.0);
  } else if (left && above) {
    turn = theta >= 90.0;
  } else if (left && below) {
    turn = theta <= -90.0;
  } else if (right && above) {
    turn = theta >= 0.0 && theta <= 90.0;
  } else {
    turn = theta >= -90.0 && theta <= 0.0;
  }
  reversed = turn;
  // From the upper left, a body direction of 135 is flipped to -45 and points at the rectangle. A
  // direction of 45 is kept but fails the quarter test below, so there is no entry.
  rayDir = turn ? flip(theta) : theta;

  if (left && above) rayFits = rayDir >= -90.0 && rayDir <= 0.0;
  else if (left && below) rayFits = rayDir >= 0.0 && rayDir <= 90.0;
  else if (right && above) rayFits = rayDir <= -90.0;
  else if (right && below) rayFits = rayDir >= 90.0;
  if (!rayFits) return;

  bool const xOutside = left || right;
  bool const yOutside = below || above;
  // In a corner region the ray may come in through either facing edge, so the horizontal one is
  // tried when the vertical one fails.
  if (xOutside && tryEdge(position, true, left ? xmin : xmax, center, xMargin, yMargin)) return;
  if (yOutside) tryEdge(position, false, above ? ymax : ymin, center, xMargin, yMargin);
}

bool SkillRectangleEntry::tryEdge(Vector const& position, bool vertical, double edge, Vector const& center,
                                  double xMargin, double yMargin) {
  Math const* math = Math::instance();
  double const theta = rayDir;
  // Share of each metre on the ray that brings the player closer to the edge. With a gap of 3 m
  // and a share of 0.5 the entry lies 6 m away. The sign can be dropped because the constructor
  // has already chosen the ray's sense.
  double const along = vertical ? std::fabs(math->cosDeg(theta)) : std::fabs(math->sinDeg(theta));
  if (!(along > 0.0)) return false;   // the line runs parallel to the edge
  double const gap = vertical ? std::fabs(position.x - edge) : std::fabs(position.y - edge);
  Vector const candidate = SkillGeometry::sum(position, SkillGeometry::polar(gap / along, rayDir));
  if (!candidate.isDefined()) return false;
  // The candidate lies on the edge itself, so rounding could push it just outside; 0.01 absorbs
  // that.
  if (std::fabs(candidate.x - center.x) > xMargin + 0.01 || std::fabs(candidate.y - center.y) > yMargin + 0.01)
    return false;
  found = true;
  entry = candidate;
  return true;
}
