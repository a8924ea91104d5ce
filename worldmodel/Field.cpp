/*
 * Builds a table of landmark positions from the pitch dimensions and works out from it where the
 * player stands. init fills the table and has to run before any lookup, since entries are read by
 * fixed index. calculatePosition takes each seen flag, finds its landmark by id or by nearness,
 * turns the seen distance into an interval and shifts the start estimate until the distances fit
 * or the rounds are used up. The table is laid out for a team playing towards +x, so a right-side
 * player's position is mirrored on the way in and out.
 */
#include "worldmodel/Field.h"

#include "player/Configuration.h"
#include "player/Log.h"
#include "player/Math.h"
#include "server/SensorRecords.h"

#include <algorithm>
#include <cmath>
#include <sstream>

double Field::theFieldLength = 105.0;
double Field::theFieldWidth = 68.0;
double Field::theGoalWidth = 14.02;
double Field::thePenaltyAreaLength = 16.5;
double Field::thePenaltyAreaWidth = 40.32;
double Field::theKickoffCircleRadius = 9.15;
Vector Field::theFlagPositions[Field::FLAG_COUNT];

namespace {

// Lies within how far of the goal lines and touch lines the outer flags are.
constexpr double OUTER_FLAG_OFFSET = 5.0;
// An unnamed flag is matched to a landmark nearer than this (squared: 100 m).
constexpr double MAX_IDENTIFY_DIST_SQUARED = 10000.0;
constexpr double ROUND_DONE_ERROR = 0.001;

Vector mirrored(Vector const& v) { return v.isDefined() ? Vector(-v.x, -v.y) : v; }

bool isRightSide() { return Configuration::instance()->playingSide == 1; }

// One bound of a quantisation interval: exp(rint(ln(base) / q) + shift) * q); 0 where the
// logarithm has no positive argument.
double quantizedBound(double base, double step, double shift) {
  if (!(base > 0.0)) return 0.0;
  return std::exp((std::rint(std::log(base) / step) + shift) * step);
}

}  // namespace

void Field::init() {
  theGoalWidth = Configuration::instance()->goal_width;
  double const l = theFieldLength / 2.0;
  double const w = theFieldWidth / 2.0;
  double const pl = l - thePenaltyAreaLength;
  double const pw = thePenaltyAreaWidth / 2.0;
  double const gw = theGoalWidth / 2.0;
  double const outerX = l + OUTER_FLAG_OFFSET;
  double const outerY = w + OUTER_FLAG_OFFSET;

  // The order is part of the interface: seen flags carry these indices, and the penalty area test
  // reads 6, 8, 9 and 11. With the default dimensions l is 52.5, pl is 36 and pw is 20.16.
  Vector* f = theFlagPositions;
  f[0] = Vector(-l, w);
  f[1] = Vector(0.0, w);
  f[2] = Vector(l, w);
  f[3] = Vector(-l, -w);
  f[4] = Vector(0.0, -w);
  f[5] = Vector(l, -w);
  f[6] = Vector(-pl, pw);
  f[7] = Vector(-pl, 0.0);
  f[8] = Vector(-pl, -pw);
  f[9] = Vector(pl, pw);
  f[10] = Vector(pl, 0.0);
  f[11] = Vector(pl, -pw);
  f[12] = Vector(-l, 0.0);
  f[13] = Vector(l, 0.0);
  f[14] = Vector(0.0, 0.0);
  f[15] = Vector(-l, gw);
  f[16] = Vector(-l, -gw);
  f[17] = Vector(l, gw);
  f[18] = Vector(l, -gw);
  // Flags beyond the touch lines: top left, top right, bottom left, bottom right, 10..50 m.
  for (int k = 0; k < 5; ++k) {
    double const x = 10.0 * (k + 1);
    f[19 + k] = Vector(-x, outerY);
    f[24 + k] = Vector(x, outerY);
    f[29 + k] = Vector(-x, -outerY);
    f[34 + k] = Vector(x, -outerY);
  }
  // Flags beyond the goal lines: left top, left bottom, right top, right bottom, 10..30 m.
  for (int k = 0; k < 3; ++k) {
    double const y = 10.0 * (k + 1);
    f[39 + k] = Vector(-outerX, y);
    f[42 + k] = Vector(-outerX, -y);
    f[45 + k] = Vector(outerX, y);
    f[48 + k] = Vector(outerX, -y);
  }
  f[51] = Vector(0.0, outerY);
  f[52] = Vector(0.0, -outerY);
  f[53] = Vector(-outerX, 0.0);
  f[54] = Vector(outerX, 0.0);
}

Vector Field::posOfPoint(int id) {
  if (id >= 0 && id < FLAG_COUNT) return theFlagPositions[id];
  std::ostringstream text;
  text << "Id of point was neither a flag-id nor a goal-id --> id = " << id;
  logError("posOfPoint", text.str());
  return theFlagPositions[14];
}

bool Field::isPositionInPenaltyArea(TEAM_ID team, Vector const& pos) {
  // Only the inner edge and the two sides are compared; x has no bound at the goal line.
  if (team == OWN_TEAM)
    return pos.x <= theFlagPositions[6].x && theFlagPositions[8].y <= pos.y && pos.y <= theFlagPositions[6].y;
  return pos.x >= theFlagPositions[9].x && theFlagPositions[11].y <= pos.y && pos.y <= theFlagPositions[9].y;
}

TEAM_ID Field::catchArea(TEAM_ID team, PLAY_MODE mode) {
  // The range test needs the penalty modes to be contiguous in PLAY_MODE. Inside that range `team`
  // no longer matters, because both goalies defend the same goal.
  if (mode < PENALTY_SETUP_L || mode > PENALTY_SCORE_R) return team;
  Configuration const* conf = Configuration::instance();
  return conf->penaltySide == conf->playingSide ? OWN_TEAM : OPPONENT_TEAM;
}

double Field::calculateFaceDir(std::vector<sensedLineStruct> const& lines, double predictedFaceDir) {
  if (lines.empty()) return UNDEF_DOUBLE;
  sensedLineStruct const* line = &lines[0];
  // Only the first two lines are compared, and on equal distance the second one wins.
  if (lines.size() >= 2 && lines[1].distance >= lines[0].distance) line = &lines[1];

  double const d = line->direction;
  int const id = line->id;
  if (id < LINE_TOP || id > LINE_RIGHT) {
    logError("calculateFaceDir", "Unknown line id in computeFaceDir");
    return UNDEF_DOUBLE;
  }

  // Two opposite directions fit here and the prediction picks the nearer: 350 with the top line
  // gives 0. No half turn is needed for the right side, as it would only swap the same two
  // candidates.
  if (d == 0.0) {
    // The line is seen straight ahead.
    if (id == LINE_TOP || id == LINE_BOTTOM)
      return (predictedFaceDir < 90.0 || predictedFaceDir > 270.0) ? 0.0 : 180.0;
    return predictedFaceDir < 180.0 ? 90.0 : 270.0;
  }

  // The sign of d tells which way along the line the player looks. For the top line d = 30 gives
  // 30 and d = -30 gives 150; for the left line they give 120 and 240.
  double face = 0.0;
  switch (id) {
    case LINE_TOP: face = d > 0.0 ? d : d + 180.0; break;
    case LINE_BOTTOM: face = d > 0.0 ? d + 180.0 : d + 360.0; break;
    case LINE_LEFT: face = d > 0.0 ? d + 90.0 : d + 270.0; break;
    default: face = d > 0.0 ? d + 270.0 : d + 90.0; break;
  }
  if (isRightSide()) face -= 180.0;
  return normalizeAngle(face);
}

Vector Field::identifyFlag(sensedFlagStruct const& flag, Vector const& pos, double faceDir) {
  // The seen direction is subtracted because it runs clockwise while faceDir runs
  // counter-clockwise. `pos` and `faceDir` must already be in the table's frame.
  double const direction = normalizeAngle(faceDir - flag.direction);
  Vector const offset(flag.distance, direction, Vector::POLAR, Vector::DEGREES);
  Vector const estimate = sumIfDefined(pos, offset);

  int best = -1;
  double bestSquared = MAX_IDENTIFY_DIST_SQUARED;
  if (estimate.isDefined()) {
    for (int id = 0; id < FLAG_COUNT; ++id) {
      Vector const& flagPos = theFlagPositions[id];
      if (!flagPos.isDefined()) continue;
      double const dx = flagPos.x - estimate.x;
      double const dy = flagPos.y - estimate.y;
      double const squared = dx * dx + dy * dy;
      if (squared < bestSquared) {
        bestSquared = squared;
        best = id;
      }
    }
  }
  if (best >= 0) return theFlagPositions[best];

  std::ostringstream text;
  text << "index = -1 returning " << estimate;
  logError("identifyFlag", text.str());
  return estimate;
}

void Field::distanceInterval(double d, double& lower, double& upper) {
  double const q = Configuration::instance()->quantize_step_l;
  if (!(q > 0.0)) {
    // Static, so the error is logged once and not again for every flag of every message.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::ostringstream text;
      text << "quantize_step_l = " << q << " is not positive --> distance interval [d - 0.05, d + 0.05]";
      logError("calculatePosition", text.str());
    }
    lower = d - 0.05;
    upper = d + 0.05;
    return;
  }
  // Undoes the two roundings in reverse order: first half a step of 0.1, then half a step of q in
  // the logarithm. With q = 0.01 a seen 20.1 becomes about 19.99 to 20.19. A seen 0 gives a
  // negative base, and the lower bound becomes 0.
  lower = quantizedBound((std::rint((d - 1e-10) / 0.1) - 0.5) * 0.1, q, -0.5);
  upper = quantizedBound((std::rint((d + 1e-10) / 0.1) + 0.5) * 0.1, q, 0.5);
}

namespace {

// One usable flag: its landmark and the range in which the player's distance to it should lie.
struct FlagFit {
  Vector landmark;
  double lower;
  double upper;
};

}  // namespace

Vector Field::calculatePosition(std::vector<sensedFlagStruct> const& flags, Vector const& startPos,
                                double faceDir) {
  if (flags.empty()) return startPos;

  bool const right = isRightSide();
  Vector p = right ? mirrored(startPos) : startPos;
  double const face = right ? normalizeAngle(faceDir + 180.0) : faceDir;

  std::vector<FlagFit> fits;
  fits.reserve(flags.size());
  for (sensedFlagStruct const& flag : flags) {
    // A flag without a distance says nothing about the position.
    if (flag.distance == UNDEF_DOUBLE || !std::isfinite(flag.distance)) continue;
    FlagFit fit;
    distanceInterval(flag.distance, fit.lower, fit.upper);
    // An unnamed flag is matched once, from the start estimate, and keeps that landmark while p
    // moves. A poor startPos can therefore fix a wrong landmark for all rounds.
    if (flag.id == UNNAMED_FLAG)
      fit.landmark = identifyFlag(flag, p, face);
    else
      fit.landmark = posOfPoint(flag.id);
    fits.push_back(fit);
  }

  Math const* math = Math::instance();
  if (p.isDefined()) {
    // Each round corrects only the flag with the largest misfit, since moving p changes the
    // distances to the others too.
    for (int round = 0; round < MAX_CORRECTION_ROUNDS; ++round) {
      double largestError = 0.0;
      double offset = 0.0;
      Vector const* target = nullptr;
      for (FlagFit const& fit : fits) {
        double const r = p.distanceTo(fit.landmark);
        if (r == UNDEF_DOUBLE || (r >= fit.lower && r <= fit.upper)) continue;
        double const toLower = r - fit.lower;
        double const toUpper = r - fit.upper;
        double const error = std::min(std::fabs(toLower), std::fabs(toUpper));
        if (error > largestError) {
          largestError = error;
          // The signed distance to the nearer bound. For the interval 19.99 to 20.19, r = 21 gives
          // 0.81, a step towards the landmark, and r = 19 gives -0.99, a step away from it.
          offset = std::fabs(toUpper) < std::fabs(toLower) ? toUpper : toLower;
          target = &fit.landmark;
        }
      }
      if (target == nullptr) break;
      double const alpha = (*target - p).angle();
      p.x += math->cosDeg(alpha) * offset;
      p.y += math->sinDeg(alpha) * offset;
      // The error was measured before this round's shift, so the last small correction is still
      // applied.
      if (largestError <= ROUND_DONE_ERROR) break;
    }
  }
  return right ? mirrored(p) : p;
}
