#ifndef KIV_WORLDMODEL_FIELD_H
#define KIV_WORLDMODEL_FIELD_H

#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <vector>

struct sensedFlagStruct;
struct sensedLineStruct;

// Geometry of the pitch and self-localisation from one see message.
// Field frame: metres, origin at the centre mark, the own team plays towards +x,
// +y is the server's top touch line. A right-side player's see data are mirrored
// through the origin inside calculatePosition.
class Field {
public:
  static constexpr int FLAG_COUNT = 55;
  // Flag id of a landmark that the see message did not name.
  static constexpr int UNNAMED_FLAG = 55;
  // Line ids of the see parser.
  enum LineId { LINE_TOP = 0, LINE_BOTTOM = 1, LINE_LEFT = 2, LINE_RIGHT = 3, LINE_UNKNOWN = 5 };

  Field() { init(); }
  ~Field() {}

  // Goal width from the server parameters and the landmark table from the dimensions.
  static void init();

  // Position of landmark 0..54; any other id is reported and answered with the centre mark.
  static Vector posOfPoint(int id);

  // OWN_TEAM: the left penalty area; every other team: the right one. Bounds included.
  static bool isPositionInPenaltyArea(TEAM_ID team, Vector const& pos);
  // The penalty area in which a goalie of `team` may catch: its own, but in the
  // penalty shoot-out that of the goal the kicks are taken at (the configured side).
  static TEAM_ID catchArea(TEAM_ID team, PLAY_MODE mode);

  // Own face direction (degrees, counter-clockwise) from the seen lines, or UNDEF_DOUBLE.
  static double calculateFaceDir(std::vector<sensedLineStruct> const& lines, double predictedFaceDir);

  // Landmark nearest (within 100 m) to where an unnamed flag is seen; the estimate itself when none.
  static Vector identifyFlag(sensedFlagStruct const& flag, Vector const& pos, double faceDir);

  // Own position fitting the seen flag distances, corrected from startPos.
  static Vector calculatePosition(std::vector<sensedFlagStruct> const& flags, Vector const& startPos,
                                  double faceDir);

  // The true distances that the server's quantisation maps to a seen distance.
  static void distanceInterval(double seenDistance, double& lower, double& upper);

  static double theFieldLength;
  static double theFieldWidth;
  static double theGoalWidth;
  static double thePenaltyAreaLength;
  static double thePenaltyAreaWidth;
  static double theKickoffCircleRadius;
  static Vector theFlagPositions[FLAG_COUNT];

  // Upper limit of correction rounds in calculatePosition.
  static constexpr int MAX_CORRECTION_ROUNDS = 20;
};

#endif
