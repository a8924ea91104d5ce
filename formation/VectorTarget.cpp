/*
 * Builds point targets and fills the process-wide map from target names to ids. The map is filled
 * during static initialisation, so code running from main onwards can look names up without a
 * set-up call. A target itself holds little: references to the analyzer pool and the formation, an
 * id, a fixed point and the mark settings. The point is worked out from these when getValue is
 * called, so constructing a target reads nothing from the pool or the formation, but both must
 * outlive it.
 */
#include "formation/VectorTarget.h"

#include "player/Log.h"

#include <iostream>

// The map is defined before the flag that fills it: both initialise in this order.
template <>
std::map<std::string, VectorTargetId::TargetIdEnum>
    Target<Vector, VectorTargetId::TargetIdEnum>::theTargetIdMap{};

namespace {
// Initialising this constant is what runs the filling. The empty braces on the map above matter as
// well: without an initialiser, an explicit specialisation of a static member is only a
// declaration, and the map would have no definition to link against. Static objects in other
// source files may be initialised earlier and then find the map empty.
bool const vectorTargetIdMapFilled = VectorTarget::initTargetIdMap();
}

// The mark members are only read for MARK, after their owner has written them;
// they start at the first value of their kind so that copies never carry garbage.
VectorTarget::VectorTarget(AnalyzerPool& pool, Formation const& formation,
                           VectorTargetId::TargetIdEnum targetId)
    : Target<Vector, VectorTargetId::TargetIdEnum>(pool, formation, targetId),
      markLength(-99.9),
      markAllocation(DYNAMIC),
      markType(BALL) {}

// Leaves the id at UNKNOWN, for which getValue logs an error and answers (0, 0), so the owner has
// to set the public id before asking for a value.
VectorTarget::VectorTarget(AnalyzerPool& pool, Formation const& formation)
    : VectorTarget(pool, formation, VectorTargetId::UNKNOWN) {}

// Makes a target that does not depend on the situation: getValue hands the point back as given,
// without passing it through adjustTarget.
VectorTarget::VectorTarget(AnalyzerPool& pool, Formation const& formation, Vector const& point)
    : VectorTarget(pool, formation, VectorTargetId::FIXED) {
  // Assigned in the body because a delegating constructor may not initialise members itself. FIXED
  // is the one id for which getValue reads this field.
  value = point;
}

// The base destructor is virtual too, so deleting a target through a pointer to its Target base
// ends up here. The pool and the formation are held by reference and are not released.
VectorTarget::~VectorTarget() {}

// Adds one entry per enumerator, with the enumerator's spelling as the key. Assigning through
// operator[] makes a second run harmless to the contents: it overwrites the same keys with the
// same ids.
bool VectorTarget::initTargetIdMap() {
  std::map<std::string, VectorTargetId::TargetIdEnum>& m = theTargetIdMap;
  // No line break follows, so the count printed at the end completes this line. Including iostream
  // above ensures that std::cout is ready this early, before main.
  std::cout << ">> VectorTarget::initTargetIdMap()     ";
  m["UNKNOWN"] = VectorTargetId::UNKNOWN;
  m["FIXED"] = VectorTargetId::FIXED;
  // This is the target id with value 2. The qualifier is needed because a bare BALL inside
  // VectorTarget names the mark type, whose value is 0.
  m["BALL"] = VectorTargetId::BALL;
  m["BEHIND_BALL"] = VectorTargetId::BEHIND_BALL;
  m["FAR_BEHIND_BALL"] = VectorTargetId::FAR_BEHIND_BALL;
  m["HOME_POSITION"] = VectorTargetId::HOME_POSITION;
  m["OUR_KICK_OFF_POSITION"] = VectorTargetId::OUR_KICK_OFF_POSITION;
  m["OPPONENT_KICK_OFF_POSITION"] = VectorTargetId::OPPONENT_KICK_OFF_POSITION;
  m["OUR_CORNER_KICK_POSITION"] = VectorTargetId::OUR_CORNER_KICK_POSITION;
  m["OUR_CORNER_KICK_OPEN_POSITION"] = VectorTargetId::OUR_CORNER_KICK_OPEN_POSITION;
  m["OPPONENT_CORNER_KICK_POSITION"] = VectorTargetId::OPPONENT_CORNER_KICK_POSITION;
  m["OUR_GOAL_KICK_AFTER_CATCH_POSITION"] = VectorTargetId::OUR_GOAL_KICK_AFTER_CATCH_POSITION;
  m["OUR_GOAL_KICK_AFTER_CATCH_POSITION_BEFORE"] =
      VectorTargetId::OUR_GOAL_KICK_AFTER_CATCH_POSITION_BEFORE;
  m["OPPONENT_GOAL_KICK_AFTER_CATCH_POSITION"] =
      VectorTargetId::OPPONENT_GOAL_KICK_AFTER_CATCH_POSITION;
  m["OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION"] =
      VectorTargetId::OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION;
  m["OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION_BEFORE"] =
      VectorTargetId::OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION_BEFORE;
  m["OPPONENT_GOAL_KICK_AFTER_GOAL_OUT_POSITION"] =
      VectorTargetId::OPPONENT_GOAL_KICK_AFTER_GOAL_OUT_POSITION;
  m["PENALTY_SETUP_POSITION"] = VectorTargetId::PENALTY_SETUP_POSITION;
  m["GOAL_KICK_ATTACK_POSITION"] = VectorTargetId::GOAL_KICK_ATTACK_POSITION;
  m["OPPONENT_KICK_IN_POSITION_OWN_HALF"] = VectorTargetId::OPPONENT_KICK_IN_POSITION_OWN_HALF;
  m["OPPONENT_KICK_IN_POSITION_OPP_HALF"] = VectorTargetId::OPPONENT_KICK_IN_POSITION_OPP_HALF;
  m["OUR_KICK_IN_POSITION"] = VectorTargetId::OUR_KICK_IN_POSITION;
  m["OUR_KICK_IN_OPEN_POSITION"] = VectorTargetId::OUR_KICK_IN_OPEN_POSITION;
  m["OUR_FREEKICK_OPEN_POSITIONING"] = VectorTargetId::OUR_FREEKICK_OPEN_POSITIONING;
  m["OPPONENT_FREEKICK_POSITIONING"] = VectorTargetId::OPPONENT_FREEKICK_POSITIONING;
  m["OUR_INDIRECT_FREEKICK_POSITION"] = VectorTargetId::OUR_INDIRECT_FREEKICK_POSITION;
  m["OPPONENT_INDIRECT_FREEKICK_POSITION"] = VectorTargetId::OPPONENT_INDIRECT_FREEKICK_POSITION;
  m["BEFORE_OPPONENT_INDIRECT_FREEKICK_POSITION"] =
      VectorTargetId::BEFORE_OPPONENT_INDIRECT_FREEKICK_POSITION;
  m["SCORE_GOAL"] = VectorTargetId::SCORE_GOAL;
  m["PENALTY_SCORE_GOAL"] = VectorTargetId::PENALTY_SCORE_GOAL;
  m["INTERCEPT"] = VectorTargetId::INTERCEPT;
  m["GOALIE_INTERCEPT"] = VectorTargetId::GOALIE_INTERCEPT;
  m["DEFENSIVE_POSITIONING"] = VectorTargetId::DEFENSIVE_POSITIONING;
  m["DEFENSIVE_MAJORITY_POSITIONING"] = VectorTargetId::DEFENSIVE_MAJORITY_POSITIONING;
  m["DEFENSIVE_OPEN_POSITIONING"] = VectorTargetId::DEFENSIVE_OPEN_POSITIONING;
  m["OFFENSIVE_POSITIONING"] = VectorTargetId::OFFENSIVE_POSITIONING;
  m["OFFENSIVE_OPEN_POSITIONING"] = VectorTargetId::OFFENSIVE_OPEN_POSITIONING;
  m["PENALTY_AREA_POSITIONING"] = VectorTargetId::PENALTY_AREA_POSITIONING;
  m["GOAL_SUPPORT_POSITIONING"] = VectorTargetId::GOAL_SUPPORT_POSITIONING;
  m["GOAL_SUPPORT_OPEN_POSITIONING"] = VectorTargetId::GOAL_SUPPORT_OPEN_POSITIONING;
  m["GOALIE_POSITION"] = VectorTargetId::GOALIE_POSITION;
  m["GOALIE_POSITION_BODY_DIR"] = VectorTargetId::GOALIE_POSITION_BODY_DIR;
  m["GOALIE_PENALTY_POSITION_DEFENSE"] = VectorTargetId::GOALIE_PENALTY_POSITION_DEFENSE;
  m["GOALIE_PENALTY_BODY_DIR"] = VectorTargetId::GOALIE_PENALTY_BODY_DIR;
  m["GOALIE_PENALTY_POSITION_BEHIND_GOALLINE"] =
      VectorTargetId::GOALIE_PENALTY_POSITION_BEHIND_GOALLINE;
  m["PENALTY_TAKEN_POSITION"] = VectorTargetId::PENALTY_TAKEN_POSITION;
  m["PENALTY_READY_SHOT"] = VectorTargetId::PENALTY_READY_SHOT;
  m["PENALTY_DRIBBLE_DIR"] = VectorTargetId::PENALTY_DRIBBLE_DIR;
  m["PENALTY_DRIBBLE_DIR2"] = VectorTargetId::PENALTY_DRIBBLE_DIR2;
  m["PENALTY_LAYON_TARGET"] = VectorTargetId::PENALTY_LAYON_TARGET;
  m["PENALTY_KICK_TARGET"] = VectorTargetId::PENALTY_KICK_TARGET;
  m["PENALTY_DRIBBLE_TARGET_SOLO"] = VectorTargetId::PENALTY_DRIBBLE_TARGET_SOLO;
  m["PENALTY_DRIBBLE_TARGET_BACK"] = VectorTargetId::PENALTY_DRIBBLE_TARGET_BACK;
  m["ASSIST"] = VectorTargetId::ASSIST;
  m["DIRECT_PASS"] = VectorTargetId::DIRECT_PASS;
  m["LEADING_PASS"] = VectorTargetId::LEADING_PASS;
  m["CLEAR_BALL"] = VectorTargetId::CLEAR_BALL;
  m["STANDARD_WALK_PATH"] = VectorTargetId::STANDARD_WALK_PATH;
  m["DRIBBLE_PATH"] = VectorTargetId::DRIBBLE_PATH;
  m["PREPARE_DRIBBLE_POS"] = VectorTargetId::PREPARE_DRIBBLE_POS;
  m["MARK"] = VectorTargetId::MARK;
  m["MARK_PARTNER_DOUBLE"] = VectorTargetId::MARK_PARTNER_DOUBLE;
  m["MARK_PARTNER"] = VectorTargetId::MARK_PARTNER;
  // Here and in the next entry the key says TROUGH, like the enumerator. Lookup goes by the exact
  // text, so a name written with THROUGH does not match, whereas BREAK_THROUGH_PASS_TARGET further
  // down does have the H.
  m["OFFSIDE_BREAK_TROUGH_POSITION"] = VectorTargetId::OFFSIDE_BREAK_TROUGH_POSITION;
  m["OFFSIDE_BREAK_TROUGH_OPEN_POSITION"] = VectorTargetId::OFFSIDE_BREAK_TROUGH_OPEN_POSITION;
  m["OBSTRUCTION"] = VectorTargetId::OBSTRUCTION;
  m["NEXT_PASS_POSITION"] = VectorTargetId::NEXT_PASS_POSITION;
  m["CHEERING_HAPPY"] = VectorTargetId::CHEERING_HAPPY;
  m["CHEERING_ANGRY"] = VectorTargetId::CHEERING_ANGRY;
  m["FRONT"] = VectorTargetId::FRONT;
  m["OPPONENT_NEXT_POS"] = VectorTargetId::OPPONENT_NEXT_POS;
  m["LEFT_FORWARD"] = VectorTargetId::LEFT_FORWARD;
  m["RIGHT_FORWARD"] = VectorTargetId::RIGHT_FORWARD;
  m["LEFT_WING_MIDFIELDER"] = VectorTargetId::LEFT_WING_MIDFIELDER;
  m["LEFT_WING_MIDFIELDER_ADVANCED"] = VectorTargetId::LEFT_WING_MIDFIELDER_ADVANCED;
  m["RIGHT_WING_MIDFIELDER"] = VectorTargetId::RIGHT_WING_MIDFIELDER;
  m["RIGHT_WING_MIDFIELDER_ADVANCED"] = VectorTargetId::RIGHT_WING_MIDFIELDER_ADVANCED;
  m["LEFT_DEF_MIDFIELDER"] = VectorTargetId::LEFT_DEF_MIDFIELDER;
  m["RIGHT_DEF_MIDFIELDER"] = VectorTargetId::RIGHT_DEF_MIDFIELDER;
  m["OPPONENT_GOALIE"] = VectorTargetId::OPPONENT_GOALIE;
  m["OUT_PLAY_DRIBBLE_PATH"] = VectorTargetId::OUT_PLAY_DRIBBLE_PATH;
  m["OUT_PLAY_LAY_ON_TARGET"] = VectorTargetId::OUT_PLAY_LAY_ON_TARGET;
  m["FREESPACE_DRIBBLE_DIR"] = VectorTargetId::FREESPACE_DRIBBLE_DIR;
  m["FREESPACE_LAY_ON_TARGET"] = VectorTargetId::FREESPACE_LAY_ON_TARGET;
  m["BACKWARDS_DRIBBLE_TARGET"] = VectorTargetId::BACKWARDS_DRIBBLE_TARGET;
  m["BREAK_THROUGH_PASS_TARGET"] = VectorTargetId::BREAK_THROUGH_PASS_TARGET;
  // This is the highest id, 86. An id added after it needs an entry here, a new LAST_TARGET_ID and
  // a rule in the evaluation, or getValue rejects it as out of range.
  m["LAY_ON_SIDE_TARGET"] = VectorTargetId::LAY_ON_SIDE_TARGET;
  // With ids 0 to 86 all entered under distinct names, this prints 87. A smaller number would mean
  // that two entries share a key.
  std::cout << "[" << m.size() << " Targets]\n";
  return true;
}
