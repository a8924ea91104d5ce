/*
 * Holds a team's set-up and answers questions about it per player: fixed positions, directions
 * that depend on a zone, a position that follows the ball, and scripted cheering paths. The
 * constructor clears the parameter sets, lets the parser write into the object and then derives
 * the special players from the role types, in that order. Table lookups turn a player id into a
 * slot from 0 to 10 first; an id without a slot gets a null or empty value instead. The lookups
 * are const, so they leave the loaded tables as they are.
 */
#include "formation/Formation.h"

#include "formation/FormationParser.h"
#include "player/Log.h"
#include "player/Math.h"
#include "worldmodel/Field.h"

#include <algorithm>
#include <cmath>

// These shared values are returned by reference or copied when a lookup finds nothing.
// nullBisector is built from nullVector and so must stay defined after it.
Vector const Formation::nullVector(0.0, 0.0);
Formation::Bisector const Formation::nullBisector(Formation::nullVector, Formation::nullVector);
std::vector<PLAYER_ID> const Formation::nullAttentionList;
Formation::TwoDirs const Formation::nullTwoDirs(0.0, 0.0);

namespace {

// Unset parameter sets read like a file that gives none of the numbers.
void clearParameterSet(Formation::strategicPositioningStruct& set) {
  // Each array has an entry per slot. An array of the struct that is missing from this list would
  // not be reset.
  double* arrays[] = {set.baseX,     set.baseY,         set.pivotX,         set.pivotY,
                      set.attractXX, set.attractXY,     set.attractYY,      set.attractYX,
                      set.minX,      set.maxX,          set.minY,           set.maxY,
                      set.maxXDistAhead, set.maxXDistBehind, set.maxYDistAbove, set.maxYDistBelow};
  for (double* values : arrays) std::fill(values, values + Formation::SLOTS, UNDEF_DOUBLE);
}

// The value, or the bound when the value is not above it (NaN ends at the bound).
double raiseTo(double value, double bound) { return value > bound ? value : bound; }
// The value, or the bound when the bound is not above it (NaN ends at the bound).
double lowerTo(double value, double bound) { return bound > value ? value : bound; }

// UNDEF_DOUBLE is an ordinary number to a comparison, so it has to be sorted out by hand before
// any range test.
bool isUsable(double value) { return value != UNDEF_DOUBLE && !std::isnan(value); }

// The edges belong to the zone: (10, 5) lies inside a zone from (0, 0) to (10, 5). A single unset
// or NaN coordinate, of the zone or of the position, means no match.
template <typename Zone>
bool contains(Zone const& zone, Vector const& pos) {
  double const values[] = {zone.lowerLeft.x, zone.lowerLeft.y, zone.upperRight.x, zone.upperRight.y,
                           pos.x,            pos.y};
  for (double value : values) {
    if (!isUsable(value)) return false;
  }
  return zone.lowerLeft.x <= pos.x && pos.x <= zone.upperRight.x && zone.lowerLeft.y <= pos.y &&
         pos.y <= zone.upperRight.y;
}

// Where zones overlap or share an edge, the earlier one in the list wins, so the list order
// carries meaning. The pointer refers into the list and is null when no zone matches.
template <typename Zone>
Zone const* firstZoneContaining(std::list<Zone> const& zones, Vector const& pos) {
  for (Zone const& zone : zones) {
    if (contains(zone, pos)) return &zone;
  }
  return nullptr;
}

void reportSlot(char const* function, int number, char const* suffixName) {
  logError(function, "playerIdToUId returned " + std::to_string(number) + " in " + suffixName + "()");
}

Vector polar(double radius, double angle) { return Vector(radius, angle, Vector::POLAR, Vector::DEGREES); }

}  // namespace

Formation::Formation(std::string file, std::string dir, bool useDatFiles, bool validateFiles, bool skipPP)
    : offsideMargin(1.5),
      leftForwardId(UNKNOWN_TEAMMATE),
      rightForwardId(UNKNOWN_TEAMMATE),
      leftWingMidfielderId(UNKNOWN_TEAMMATE),
      rightWingMidfielderId(UNKNOWN_TEAMMATE),
      leftDefensiveMidfielderId(UNKNOWN_TEAMMATE),
      rightDefensiveMidfielderId(UNKNOWN_TEAMMATE) {
  strategicPositioningStruct* sets[] = {&defensiveSP,
                                        &defensiveMajoritySP,
                                        &offensiveSP,
                                        &penaltyAreaPositioningSP,
                                        &goalSupportPositioningSP,
                                        &kickInPositioningOppOwnHalfSP,
                                        &kickInPositioningOppOppHalfSP,
                                        &kickInPositioningOurSP,
                                        &freekickPositioningOurSP,
                                        &freekickPositioningOppSP,
                                        &indirectFreekickPositioningOurSP,
                                        &indirectFreekickPositioningOppSP};
  // Must come before the parser runs, otherwise it would wipe the numbers just read. Whatever the
  // parser leaves untouched stays UNDEF_DOUBLE.
  for (strategicPositioningStruct* set : sets) clearParameterSet(*set);
  FormationParser::readFormationFile(file, dir, *this, useDatFiles, validateFiles, skipPP);
  // Reads roleTypes, so it has to follow the parser.
  initPlayerIds();
}

Formation::~Formation() = default;

// Accepts a bare slot number as well as a team mate's id: 5 and 17 both give slot 5. The value 11,
// negative values and those above 22 give -1.
int Formation::slotOfPlayer(PLAYER_ID id) {
  int const value = id;
  if (value >= 0 && value <= 10) return value;
  return slotOfOwnPlayer(id);
}

// The strict form, for ids 12 to 22 only. Role type, behavior file and attention list use it, so a
// bare number such as 5 finds nothing there although the position tables accept it.
int Formation::slotOfOwnPlayer(PLAYER_ID id) {
  int const value = id;
  if (value >= 12 && value <= 22) return value - 12;
  return -1;
}

RoleType const& Formation::getRoleType(PLAYER_ID id) const {
  int const slot = slotOfOwnPlayer(id);
  return slot < 0 ? RoleType::UNDEF_ROLE_TYPE : roleTypes[slot];
}

std::string Formation::getBehaviorFile(PLAYER_ID id) const {
  int const slot = slotOfOwnPlayer(id);
  return slot < 0 ? std::string() : roleFiles[slot];
}

// The reference points into this object, or to the shared empty list for a bad id, and must not
// outlive the Formation.
std::vector<PLAYER_ID> const& Formation::getAttentionList(PLAYER_ID id) const {
  int const slot = slotOfOwnPlayer(id);
  if (slot < 0) {
    logError("getAttentionList", "playerId invalid " + std::to_string(static_cast<int>(id)));
    return nullAttentionList;
  }
  return attentionLists[slot];
}

// Common path of the position getters. `table` must have an entry for each slot, and `function`
// only serves the error message. A bad id gives (0, 0), which a caller cannot tell from a real
// position at the origin. The reference points into the table and lives as long as the Formation.
Vector const& Formation::positionOf(Vector const* table, PLAYER_ID id, char const* function) const {
  int const slot = slotOfPlayer(id);
  if (slot < 0) {
    reportSlot(function, 0, function);
    return nullVector;
  }
  return table[slot];
}

// This getter and those that follow down to getHomePosition differ only in the table they hand
// over.
Vector const& Formation::getKickOffPositionOurInitiative(PLAYER_ID id) const {
  return positionOf(kickOffPositionsOurInitiative, id, "getKickOffPositionOurInitiative");
}

Vector const& Formation::getKickOffPositionTheirInitiative(PLAYER_ID id) const {
  return positionOf(kickOffPositionsOpponentInitiative, id, "getKickOffPositionTheirInitiative");
}

Vector const& Formation::getLeftCornerPositionsOurInitiative(PLAYER_ID id) const {
  return positionOf(leftCornerPositionsOurInitiative, id, "getLeftCornerPositionsOurInitiative");
}

Vector const& Formation::getRightCornerPositionsOurInitiative(PLAYER_ID id) const {
  return positionOf(rightCornerPositionsOurInitiative, id, "getRightCornerPositionsOurInitiative");
}

Vector const& Formation::getLeftCornerPositionsOpponentInitiative(PLAYER_ID id) const {
  return positionOf(leftCornerPositionsOpponentInitiative, id, "getLeftCornerPositionsOpponentInitiative");
}

Vector const& Formation::getRightCornerPositionsOpponentInitiative(PLAYER_ID id) const {
  return positionOf(rightCornerPositionsOpponentInitiative, id, "getRightCornerPositionsOpponentInitiative");
}

Vector const& Formation::getGoalKickAfterCatchPositionsOurInitiative(PLAYER_ID id) const {
  return positionOf(goalKickAfterCatchPositionsOurInitiative, id, "getGoalKickAfterCatchPositionsOurInitiative");
}

Vector const& Formation::getGoalKickAfterCatchPositionsOurInitiativeBefore(PLAYER_ID id) const {
  return positionOf(goalKickAfterCatchPositionsOurInitiativeBefore, id,
                    "getGoalKickAfterCatchPositionsOurInitiativeBefore");
}

Vector const& Formation::getGoalKickAfterCatchPositionsOpponentInitiative(PLAYER_ID id) const {
  return positionOf(goalKickAfterCatchPositionsOpponentInitiative, id,
                    "getGoalKickAfterCatchPositionsOpponentInitiative");
}

Vector const& Formation::getGoalKickAfterGoalOutPositionsOurInitiative(PLAYER_ID id) const {
  return positionOf(goalKickAfterGoalOutPositionsOurInitiative, id, "getGoalKickAfterGoalOutPositionsOurInitiative");
}

Vector const& Formation::getGoalKickAfterGoalOutPositionsOurInitiativeBefore(PLAYER_ID id) const {
  return positionOf(goalKickAfterGoalOutPositionsOurInitiativeBefore, id,
                    "getGoalKickAfterGoalOutPositionsOurInitiativeBefore");
}

Vector const& Formation::getGoalKickAfterGoalOutPositionsOpponentInitiative(PLAYER_ID id) const {
  return positionOf(goalKickAfterGoalOutPositionsOpponentInitiative, id,
                    "getGoalKickAfterGoalOutPositionsOpponentInitiative");
}

Vector const& Formation::getHomePosition(PLAYER_ID id) const {
  return positionOf(homePositions, id, "getHomePosition");
}

// 0.0 stands for a bad id, for no matching zone and for a zone whose direction really is 0; only
// the bad id is logged.
double Formation::getPreferredWalkDir(PLAYER_ID id, Vector const& pos) const {
  int const slot = slotOfPlayer(id);
  if (slot < 0) {
    reportSlot("getPreferredWalkDir", 0, "getPreferredWalkDir");
    return 0.0;
  }
  directionZoneStruct const* zone = firstZoneContaining(preferredWalkDirZones[slot], pos);
  return zone != nullptr ? zone->direction : 0.0;
}

// Returns the two corner points of the first matching zone as stored, unlike getPreferredPassDir,
// which turns them into angles seen from `pos`.
Formation::Bisector Formation::getBisectorForClearBall(PLAYER_ID id, Vector const& pos) const {
  int const slot = slotOfPlayer(id);
  if (slot < 0) {
    reportSlot("getBisectorForClearBall", 0, "getBisectorForClearBall");
    return nullBisector;
  }
  bisectorZoneStruct const* zone = firstZoneContaining(clearBallZones[slot], pos);
  if (zone == nullptr) return nullBisector;
  return Bisector(zone->leftPosition, zone->rightPosition);
}

Formation::TwoDirs Formation::getPreferredPassDir(PLAYER_ID id, Vector const& pos) const {
  int const slot = slotOfPlayer(id);
  if (slot < 0) {
    reportSlot("getPreferredPassDir", 0, "getPreferredPassDir");
    return nullTwoDirs;
  }
  bisectorZoneStruct const* zone = firstZoneContaining(preferredPassDirZones[slot], pos);
  if (zone == nullptr) return nullTwoDirs;
  // Subtracting `pos` makes the directions relative to the player: from (10, 5), a left point at
  // (20, 15) gives the difference (10, 10) and so 45 degrees.
  return TwoDirs((zone->leftPosition - pos).angle(Vector::DEGREES),
                 (zone->rightPosition - pos).angle(Vector::DEGREES));
}

Formation::strategicPositioningStruct const& Formation::parameterSet(int setType, Vector const& ballPos) const {
  switch (setType) {
    case DEFENSIVE_SP: return defensiveSP;
    case DEFENSIVE_MAJORITY_SP: return defensiveMajoritySP;
    case OFFENSIVE_SP: return offensiveSP;
    case GOAL_SUPPORT_POSITIONING_SP: return goalSupportPositioningSP;
    case PENALTY_AREA_POSITIONING_SP: return penaltyAreaPositioningSP;
    case KICK_IN_POSITIONING_OUR_SP: return kickInPositioningOurSP;
    case KICK_IN_POSITIONING_OPP_OWN_HALF_SP: return kickInPositioningOppOwnHalfSP;
    case KICK_IN_POSITIONING_OPP_OPP_HALF_SP: return kickInPositioningOppOppHalfSP;
    case FREEKICK_POSITIONING_OUR_SP: return freekickPositioningOurSP;
    case FREEKICK_POSITIONING_OPP_SP: return freekickPositioningOppSP;
    case INDIRECT_FREEKICK_POSITIONING_OUR_SP: return indirectFreekickPositioningOurSP;
    case INDIRECT_FREEKICK_POSITIONING_OPP_SP: return indirectFreekickPositioningOppSP;
    // Any other set type is decided by the ball: x = -3 takes the defensive set, x = 0 or more the
    // offensive one.
    default: return ballPos.x < 0.0 ? defensiveSP : offensiveSP;
  }
}

// Computes a position from the ball's offset to a pivot, then pushes it through a chain of bounds.
// The set is chosen before the slot is checked, which is harmless because choosing it does not
// depend on the player.
Vector Formation::getStrategicPosition(PLAYER_ID id, Vector const& ballPos, double xLimit, bool useXLimit,
                                       strategicPositionTypeEnum setType) const {
  strategicPositioningStruct const& set = parameterSet(setType, ballPos);
  int const slot = slotOfPlayer(id);
  if (slot < 0) {
    reportSlot("getStrategicPosition", -1, "getPassivePosition");
    return nullVector;
  }
  double const dx = ballPos.x - set.pivotX[slot];
  double const dy = ballPos.y - set.pivotY[slot];
  // With the ball on the pivot the result is the base position. Otherwise each axis follows its
  // own offset, scaled by a factor that the other axis can change. For dx = 10, dy = 20, attractXX
  // = 0.5, attractXY = 0.01 and baseX = -5, x = 10 * 0.5 * 1.2 - 5 = 1.
  double x = dx * set.attractXX[slot] * (dy * set.attractXY[slot] + 1.0) + set.baseX[slot];
  double y = dy * set.attractYY[slot] * (dx * set.attractYX[slot] + 1.0) + set.baseY[slot];

  // The order of the bounds is their priority, as a later one overrides an earlier one: first the
  // distance to the ball, then the x limit, then the player's own range, and last the field. With
  // xLimit = 10 and a margin of 1.5, x is cut to 8.5, but a minX of 9 lifts it to 9 again.
  x = raiseTo(x, ballPos.x - set.maxXDistBehind[slot]);
  x = lowerTo(x, ballPos.x + set.maxXDistAhead[slot]);
  if (useXLimit) x = lowerTo(x, xLimit - offsideMargin);
  x = raiseTo(x, set.minX[slot]);
  x = lowerTo(x, set.maxX[slot]);
  x = raiseTo(x, -Field::theFieldLength / 2.0);
  x = lowerTo(x, Field::theFieldLength / 2.0);

  y = raiseTo(y, ballPos.y - set.maxYDistBelow[slot]);
  y = lowerTo(y, ballPos.y + set.maxYDistAbove[slot]);
  y = raiseTo(y, set.minY[slot]);
  y = lowerTo(y, set.maxY[slot]);
  y = raiseTo(y, -Field::theFieldWidth / 2.0);
  y = lowerTo(y, Field::theFieldWidth / 2.0);
  return Vector(x, y);
}

// Lines players up on x = 0. The eleventh player, 10 or 22, is refused like an invalid id and
// differs only in the number logged.
Vector Formation::getPenaltySetupPosition(PLAYER_ID id) const {
  int const value = id;
  bool const accepted = (value >= 0 && value <= 9) || (value >= 12 && value <= 21);
  if (!accepted) {
    reportSlot("getPenaltySetupPosition", (value == 10 || value == 22) ? 11 : 0, "getPenaltySetupPosition");
    return nullVector;
  }
  // Neighbouring ids share a distance and take opposite sides: 16 and 17 both have k = 2 and stand
  // at y = -3 and y = 3.
  int const k = (value - 12) / 2;
  double const side = (value % 2 != 0) ? 1.0 : -1.0;
  return Vector(0.0, side * 1.5 * k);
}

// Spreads ids 12 to 22 evenly over a circle around (-25, 0), 360/11 degrees apart. Radius and
// turning rate depend on t modulo 15, so the circle widens from 6.0 to 10.2 and then jumps back:
// at t = 15, id 12 is at radius 6 and -90 degrees.
Vector Formation::getCheeringPosition1(PLAYER_ID id, int t) const {
  double const b = static_cast<double>(id) - 12.0;
  int const m = t % 15;
  double const angle = b * 360.0 / 11.0 - t * (6.0 + 0.6 * m);
  return Vector(-25.0, 0.0) + polar(6.0 + 0.3 * m, angle);
}

// Moves the players along a figure of eight whose crossing point has x = -25. The radius `c`
// shrinks and the whole figure moves down in y as t grows.
Vector Formation::getCheeringPosition3(PLAYER_ID id, int t) const {
  double const b = static_cast<double>(id) - 12.0;
  double const time = t;
  // The circle's period shrinks to zero at t = 60; beyond 59 it stays at its last size.
  double const periodTime = std::min(time, 59.0);
  double const c = 8.0 - time / 10.0;
  double const d = 360.0 * b / (30.0 - periodTime / 2.0) + 25.0 * time;
  // Parity of floor((d - 180) / 360), with the sign of that number, without an int conversion.
  double const r = std::fmod(std::floor((d - 180.0) / 360.0), 2.0);
  double const f = (r != 0.0) ? -1.0 : 1.0;
  return Vector(-25.0 + f * c, 10.0 - time / 2.0) + polar(c, f * (d + 180.0 * r));
}

// Sends the players along a sine wave from x = -52.5 towards positive x, 0.7 per step of t. Higher
// ids start 2 further on per id, with a smaller swing: 6 for id 12, 2.67 for id 22.
Vector Formation::getCheeringPosition4(PLAYER_ID id, int t) const {
  double const b = static_cast<double>(id) - 12.0;
  double a = 10.0 * t + 25.0 * b;
  // Brings a negative angle above 0 before the sine is taken: -30 becomes 330, and -360 becomes
  // 360.
  if (a < 0.0) a += (std::floor(a / -360.0) + 1.0) * 360.0;
  double const s = Math::instance()->sinDeg(a);
  return Vector(-52.5, 0.0) + Vector(2.0 * b + 0.7 * t, (6.0 - b / 3.0) * s);
}

// Walks from a ring of radius 2 around (-15, 0) straight to the player's kick-off position. The
// start is the ring point facing that position. A bad id is logged by the getter and heads for (0,
// 0).
Vector Formation::getCheeringPosition10(PLAYER_ID id, int t) const {
  Vector const& kickOff = getKickOffPositionOurInitiative(id);
  Vector const ring(-15.0, 0.0);
  Vector const start = ring + polar(2.0, (kickOff - ring).angle(Vector::DEGREES));
  // The walk lasts from t = 5 to t = 30; at t = 15 the share is 0.4. The limits below hold the
  // player at the start before it and at the goal after it.
  double share = (t - 5.0) / 25.0;
  if (!(share > 0.0)) share = 0.0;
  if (!(share < 1.0)) share = 1.0;
  return start + (kickOff - start) * share;
}

// Starts from UNKNOWN_TEAMMATE, so a role nobody fills stays recognisable. If several slots match
// a role, the highest slot wins.
void Formation::initPlayerIds() {
  leftForwardId = rightForwardId = UNKNOWN_TEAMMATE;
  leftWingMidfielderId = rightWingMidfielderId = UNKNOWN_TEAMMATE;
  leftDefensiveMidfielderId = rightDefensiveMidfielderId = UNKNOWN_TEAMMATE;
  for (int slot = 0; slot < SLOTS; ++slot) {
    RoleType const& role = roleTypes[slot];
    // The reverse of slotOfOwnPlayer: slot 9 is id 21.
    PLAYER_ID const id = static_cast<PLAYER_ID>(slot + 12);
    if (role.type == RoleType::FORWARD) {
      if (role.side == RoleType::LEFT) leftForwardId = id;
      if (role.side == RoleType::RIGHT) rightForwardId = id;
    } else if (role.type == RoleType::MIDFIELDER) {
      if (role.pos == RoleType::WINGER && role.side == RoleType::LEFT) leftWingMidfielderId = id;
      if (role.pos == RoleType::WINGER && role.side == RoleType::RIGHT) rightWingMidfielderId = id;
      // Tested apart from the winger role, so one midfielder can hold both ids.
      if (role.task == RoleType::DEFENSIVE && role.side == RoleType::LEFT) leftDefensiveMidfielderId = id;
      if (role.task == RoleType::DEFENSIVE && role.side == RoleType::RIGHT) rightDefensiveMidfielderId = id;
    }
  }
}
