#ifndef KIV_FORMATION_VECTORTARGET_H
#define KIV_FORMATION_VECTORTARGET_H

#include "formation/Target.h"
#include "player/Vector.h"

class VectorTargetId {
public:
  // Each id is named in the map by its enumerator's name, spelt as here.
  enum TargetIdEnum : int {
    UNKNOWN = 0,
    FIXED = 1,
    BALL = 2,
    BEHIND_BALL = 3,
    FAR_BEHIND_BALL = 4,
    HOME_POSITION = 5,
    OUR_KICK_OFF_POSITION = 6,
    OPPONENT_KICK_OFF_POSITION = 7,
    OUR_CORNER_KICK_POSITION = 8,
    OUR_CORNER_KICK_OPEN_POSITION = 9,
    OPPONENT_CORNER_KICK_POSITION = 10,
    OUR_GOAL_KICK_AFTER_CATCH_POSITION = 11,
    OUR_GOAL_KICK_AFTER_CATCH_POSITION_BEFORE = 12,
    OPPONENT_GOAL_KICK_AFTER_CATCH_POSITION = 13,
    OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION = 14,
    OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION_BEFORE = 15,
    OPPONENT_GOAL_KICK_AFTER_GOAL_OUT_POSITION = 16,
    PENALTY_SETUP_POSITION = 17,
    GOAL_KICK_ATTACK_POSITION = 18,
    OPPONENT_KICK_IN_POSITION_OWN_HALF = 19,
    OPPONENT_KICK_IN_POSITION_OPP_HALF = 20,
    OUR_KICK_IN_POSITION = 21,
    OUR_KICK_IN_OPEN_POSITION = 22,
    OUR_FREEKICK_OPEN_POSITIONING = 23,
    OPPONENT_FREEKICK_POSITIONING = 24,
    OUR_INDIRECT_FREEKICK_POSITION = 25,
    OPPONENT_INDIRECT_FREEKICK_POSITION = 26,
    BEFORE_OPPONENT_INDIRECT_FREEKICK_POSITION = 27,
    SCORE_GOAL = 28,
    PENALTY_SCORE_GOAL = 29,
    INTERCEPT = 30,
    GOALIE_INTERCEPT = 31,
    DEFENSIVE_POSITIONING = 32,
    DEFENSIVE_MAJORITY_POSITIONING = 33,
    DEFENSIVE_OPEN_POSITIONING = 34,
    OFFENSIVE_POSITIONING = 35,
    OFFENSIVE_OPEN_POSITIONING = 36,
    PENALTY_AREA_POSITIONING = 37,
    GOAL_SUPPORT_POSITIONING = 38,
    GOAL_SUPPORT_OPEN_POSITIONING = 39,
    GOALIE_POSITION = 40,
    GOALIE_POSITION_BODY_DIR = 41,
    GOALIE_PENALTY_POSITION_DEFENSE = 42,
    GOALIE_PENALTY_BODY_DIR = 43,
    GOALIE_PENALTY_POSITION_BEHIND_GOALLINE = 44,
    PENALTY_TAKEN_POSITION = 45,
    PENALTY_READY_SHOT = 46,
    PENALTY_DRIBBLE_DIR = 47,
    PENALTY_DRIBBLE_DIR2 = 48,
    PENALTY_LAYON_TARGET = 49,
    PENALTY_KICK_TARGET = 50,
    PENALTY_DRIBBLE_TARGET_SOLO = 51,
    PENALTY_DRIBBLE_TARGET_BACK = 52,
    ASSIST = 53,
    DIRECT_PASS = 54,
    LEADING_PASS = 55,
    CLEAR_BALL = 56,
    STANDARD_WALK_PATH = 57,
    DRIBBLE_PATH = 58,
    PREPARE_DRIBBLE_POS = 59,
    MARK = 60,
    MARK_PARTNER_DOUBLE = 61,
    MARK_PARTNER = 62,
    OFFSIDE_BREAK_TROUGH_POSITION = 63,
    OFFSIDE_BREAK_TROUGH_OPEN_POSITION = 64,
    OBSTRUCTION = 65,
    NEXT_PASS_POSITION = 66,
    CHEERING_HAPPY = 67,
    CHEERING_ANGRY = 68,
    FRONT = 69,
    OPPONENT_NEXT_POS = 70,
    LEFT_FORWARD = 71,
    RIGHT_FORWARD = 72,
    LEFT_WING_MIDFIELDER = 73,
    LEFT_WING_MIDFIELDER_ADVANCED = 74,
    RIGHT_WING_MIDFIELDER = 75,
    RIGHT_WING_MIDFIELDER_ADVANCED = 76,
    LEFT_DEF_MIDFIELDER = 77,
    RIGHT_DEF_MIDFIELDER = 78,
    OPPONENT_GOALIE = 79,
    OUT_PLAY_DRIBBLE_PATH = 80,
    OUT_PLAY_LAY_ON_TARGET = 81,
    FREESPACE_DRIBBLE_DIR = 82,
    FREESPACE_LAY_ON_TARGET = 83,
    BACKWARDS_DRIBBLE_TARGET = 84,
    BREAK_THROUGH_PASS_TARGET = 85,
    LAY_ON_SIDE_TARGET = 86
  };
};

// The one name map of the point targets, defined in VectorTarget.cpp.
template <>
std::map<std::string, VectorTargetId::TargetIdEnum>
    Target<Vector, VectorTargetId::TargetIdEnum>::theTargetIdMap;

// A point on the field named by an id (or a fixed point), resolved on demand.
class VectorTarget : public Target<Vector, VectorTargetId::TargetIdEnum> {
public:
  enum MarkAllocationType : int { DYNAMIC = 0, DYNAMIC_DOUBLE = 1, DYNAMIC_STANDARD = 2, AUTO = 3 };
  enum MarkType : int { BALL = 0, OPPONENT = 1, GOAL = 2, PASS = 3, BISECTOR = 4 };

  VectorTarget(AnalyzerPool& pool, Formation const& formation, VectorTargetId::TargetIdEnum id);
  VectorTarget(AnalyzerPool& pool, Formation const& formation);
  VectorTarget(AnalyzerPool& pool, Formation const& formation, Vector const& point);
  virtual ~VectorTarget();

  virtual Vector getValue(Situation const& situation) const;
  // Corrects a point for the current play mode.
  Vector adjustTarget(Vector target, Situation const& situation) const;

  // Fills the name map and prints its progress line; runs once before main.
  static bool initTargetIdMap();

  // Read only for MARK; a negative length means the pool's default length.
  double markLength;
  int markAllocation;
  int markType;

private:
  // Rows that read one pool vector or one formation table (UNDEF when the id has none).
  Vector sourceValue(Situation const& situation, bool& hasSource) const;
  Vector strategicValue(Situation const& situation) const;
  Vector openPositionValue(Situation const& situation) const;
  Vector valueAroundMe(Situation const& situation) const;
  Vector playerValue(Situation const& situation) const;
  // The rules of the ids that compute their point.
  Vector behindBall(Situation const& situation) const;
  Vector ownKickInOpenPosition(Situation const& situation) const;
  Vector opponentFreeKickPosition(Situation const& situation) const;
  Vector ourIndirectFreeKickPosition(Situation const& situation) const;
  Vector opponentIndirectFreeKickPosition(Situation const& situation) const;
  Vector directPassPosition(Situation const& situation) const;
  Vector markingPoint(Situation const& situation) const;
  Vector obstructionPosition(Situation const& situation) const;
  Vector cheeringPosition(Situation const& situation) const;
  Vector specialPlayerPosition(Situation const& situation) const;
  Vector opponentNextPosition(Situation const& situation) const;
};

#endif
