#ifndef KIV_FORMATION_FORMATION_H
#define KIV_FORMATION_FORMATION_H

#include "formation/RoleType.h"
#include "player/Vector.h"
#include "server/ServerTypes.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class Situation;

// The formation of the own side, read once from the formation file: per slot
// (uniform number - 1) a role, a behaviour file, set-play and home positions,
// strategic-positioning parameters, zones and an attention list.
class Formation {
public:
  static constexpr int SLOTS = 11;

  struct strategicPositioningStruct {
    double baseX[SLOTS];
    double baseY[SLOTS];
    double pivotX[SLOTS];
    double pivotY[SLOTS];
    double attractXX[SLOTS];
    double attractXY[SLOTS];
    double attractYY[SLOTS];
    double attractYX[SLOTS];
    double minX[SLOTS];
    double maxX[SLOTS];
    double minY[SLOTS];
    double maxY[SLOTS];
    double maxXDistAhead[SLOTS];
    double maxXDistBehind[SLOTS];
    double maxYDistAbove[SLOTS];
    double maxYDistBelow[SLOTS];
  };

  struct bisectorZoneStruct {
    Vector lowerLeft;
    Vector upperRight;
    Vector leftPosition;
    Vector rightPosition;
  };

  struct directionZoneStruct {
    Vector lowerLeft;
    Vector upperRight;
    double direction;
  };

  enum strategicPositionTypeEnum : int {
    DEFENSIVE_SP = 0,
    DEFENSIVE_MAJORITY_SP = 1,
    OFFENSIVE_SP = 2,
    GOAL_SUPPORT_POSITIONING_SP = 3,
    PENALTY_AREA_POSITIONING_SP = 4,
    KICK_IN_POSITIONING_OUR_SP = 5,
    KICK_IN_POSITIONING_OPP_OWN_HALF_SP = 6,
    KICK_IN_POSITIONING_OPP_OPP_HALF_SP = 7,
    FREEKICK_POSITIONING_OUR_SP = 8,
    FREEKICK_POSITIONING_OPP_SP = 9,
    INDIRECT_FREEKICK_POSITIONING_OUR_SP = 10,
    INDIRECT_FREEKICK_POSITIONING_OPP_SP = 11
  };

  typedef std::pair<Vector, Vector> Bisector;
  typedef std::pair<double, double> TwoDirs;

  // Reads dir/file (throws the reader's text on failure), then sets the special ids.
  Formation(std::string file, std::string dir, bool useDatFiles, bool validateFiles, bool skipPP);
  ~Formation();

  RoleType const& getRoleType(PLAYER_ID id) const;
  std::string getBehaviorFile(PLAYER_ID id) const;
  std::vector<PLAYER_ID> const& getAttentionList(PLAYER_ID id) const;

  Vector const& getKickOffPositionOurInitiative(PLAYER_ID id) const;
  Vector const& getKickOffPositionTheirInitiative(PLAYER_ID id) const;
  Vector const& getLeftCornerPositionsOurInitiative(PLAYER_ID id) const;
  Vector const& getRightCornerPositionsOurInitiative(PLAYER_ID id) const;
  Vector const& getLeftCornerPositionsOpponentInitiative(PLAYER_ID id) const;
  Vector const& getRightCornerPositionsOpponentInitiative(PLAYER_ID id) const;
  Vector const& getGoalKickAfterCatchPositionsOurInitiative(PLAYER_ID id) const;
  Vector const& getGoalKickAfterCatchPositionsOurInitiativeBefore(PLAYER_ID id) const;
  Vector const& getGoalKickAfterCatchPositionsOpponentInitiative(PLAYER_ID id) const;
  Vector const& getGoalKickAfterGoalOutPositionsOurInitiative(PLAYER_ID id) const;
  Vector const& getGoalKickAfterGoalOutPositionsOurInitiativeBefore(PLAYER_ID id) const;
  Vector const& getGoalKickAfterGoalOutPositionsOpponentInitiative(PLAYER_ID id) const;
  Vector const& getHomePosition(PLAYER_ID id) const;

  // Zone look-ups: the first zone of the slot's list containing pos (edges included).
  double getPreferredWalkDir(PLAYER_ID id, Vector const& pos) const;
  // A copy of the zone's two positions, or nullBisector.
  Bisector getBisectorForClearBall(PLAYER_ID id, Vector const& pos) const;
  TwoDirs getPreferredPassDir(PLAYER_ID id, Vector const& pos) const;

  Vector getStrategicPosition(PLAYER_ID id, Vector const& ballPos, double xLimit, bool useXLimit,
                              strategicPositionTypeEnum type) const;
  Vector getPenaltySetupPosition(PLAYER_ID id) const;

  // A point near basePos to which a pass from ballPos is open: candidates on rings
  // of `radius` around basePos (and the own position within ownRadius), kept at
  // x <= xLimit - 1, rated by lane safety, closeness, forward, ball distance and
  // body direction. basePos itself when it is too far or nothing scores above 0.
  Vector getOpenPassingPosition(Situation const& situation, Vector const& basePos,
                                Vector const& ballPos, double radius, double ownRadius,
                                double xLimit) const;

  struct OpenPassingCandidate {
    Vector position;
    double score;
  };
  // The rated candidates of getOpenPassingPosition in their order; empty when
  // basePos is too far from ballPos.
  std::vector<OpenPassingCandidate> rateOpenPassingCandidates(Situation const& situation,
                                                              Vector const& basePos,
                                                              Vector const& ballPos, double radius,
                                                              double ownRadius,
                                                              double xLimit) const;

  // Goal-celebration positions after t cycles.
  Vector getCheeringPosition1(PLAYER_ID id, int t) const;
  Vector getCheeringPosition3(PLAYER_ID id, int t) const;
  Vector getCheeringPosition4(PLAYER_ID id, int t) const;
  Vector getCheeringPosition10(PLAYER_ID id, int t) const;

  // Sets the forward, wing and defensive midfielder ids from the roles.
  void initPlayerIds();

  static Vector const nullVector;
  static Bisector const nullBisector;
  static std::vector<PLAYER_ID> const nullAttentionList;
  static TwoDirs const nullTwoDirs;

  std::string name;
  std::string type;
  std::string roleFiles[SLOTS];
  RoleType roleTypes[SLOTS];

  Vector kickOffPositionsOurInitiative[SLOTS];
  Vector kickOffPositionsOpponentInitiative[SLOTS];
  Vector leftCornerPositionsOurInitiative[SLOTS];
  Vector rightCornerPositionsOurInitiative[SLOTS];
  Vector leftCornerPositionsOpponentInitiative[SLOTS];
  Vector rightCornerPositionsOpponentInitiative[SLOTS];
  Vector goalKickAfterCatchPositionsOurInitiative[SLOTS];
  Vector goalKickAfterCatchPositionsOurInitiativeBefore[SLOTS];
  Vector goalKickAfterCatchPositionsOpponentInitiative[SLOTS];
  Vector goalKickAfterGoalOutPositionsOurInitiative[SLOTS];
  Vector goalKickAfterGoalOutPositionsOurInitiativeBefore[SLOTS];
  Vector goalKickAfterGoalOutPositionsOpponentInitiative[SLOTS];
  Vector homePositions[SLOTS];

  strategicPositioningStruct defensiveSP;
  strategicPositioningStruct defensiveMajoritySP;
  strategicPositioningStruct offensiveSP;
  strategicPositioningStruct penaltyAreaPositioningSP;
  strategicPositioningStruct goalSupportPositioningSP;
  strategicPositioningStruct kickInPositioningOppOwnHalfSP;
  strategicPositioningStruct kickInPositioningOppOppHalfSP;
  strategicPositioningStruct kickInPositioningOurSP;
  strategicPositioningStruct freekickPositioningOurSP;
  strategicPositioningStruct freekickPositioningOppSP;
  strategicPositioningStruct indirectFreekickPositioningOurSP;
  strategicPositioningStruct indirectFreekickPositioningOppSP;

  std::list<bisectorZoneStruct> clearBallZones[SLOTS];
  std::list<directionZoneStruct> preferredWalkDirZones[SLOTS];
  std::list<bisectorZoneStruct> preferredPassDirZones[SLOTS];
  std::vector<PLAYER_ID> attentionLists[SLOTS];

  double offsideMargin;

  PLAYER_ID leftForwardId;
  PLAYER_ID rightForwardId;
  PLAYER_ID leftWingMidfielderId;
  PLAYER_ID rightWingMidfielderId;
  PLAYER_ID leftDefensiveMidfielderId;
  PLAYER_ID rightDefensiveMidfielderId;

private:
  // Slot 0..10 of an own id 12..22 or an opponent id 0..10; -1 for any other id.
  static int slotOfPlayer(PLAYER_ID id);
  // Slot 0..10 of an own id 12..22; -1 for any other id.
  static int slotOfOwnPlayer(PLAYER_ID id);

  Vector const& positionOf(Vector const* table, PLAYER_ID id, char const* function) const;
  strategicPositioningStruct const& parameterSet(int type, Vector const& ballPos) const;
};

#endif
