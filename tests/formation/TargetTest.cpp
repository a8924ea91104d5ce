/*
 * Checks how target names become ids and how targets built from those ids produce a Vector or a
 * double. The two name lists serve as the expected id tables: a name's index is the id that the
 * library's map must hold. The later tests build targets on a local AnalyzerPool and compare the
 * results of getValue, along with the exact text written to stderr. That text contains the player
 * number held by the Log singleton, so the fixture sets the number before each test body runs.
 */
#include "formation/DoubleTarget.h"
#include "formation/VectorTarget.h"

#include "analyzer/AnalyzerPool.h"
#include "player/EnumMap.h"
#include "player/Log.h"
#include "support/player/ShippedFormation.h"
#include "worldmodel/Situation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using VectorTargetMap = std::map<std::string, VectorTargetId::TargetIdEnum>;
using DoubleTargetMap = std::map<std::string, DoubleTargetId::TargetIdEnum>;

// The map is a static member of the Target template, so each pairing of value type and id enum has
// its own. Returning a reference lets the tests inspect the library's map itself and not a copy.
VectorTargetMap const& vectorTargetMap() {
  return Target<Vector, VectorTargetId::TargetIdEnum>::theTargetIdMap;
}
DoubleTargetMap const& doubleTargetMap() {
  return Target<double, DoubleTargetId::TargetIdEnum>::theTargetIdMap;
}

// Every test here uses this fixture because the expected error lines contain player(7). A test
// that compares log text without it would depend on whatever number the singleton held at the
// time.
class TargetTest : public ::testing::Test {
protected:
  void SetUp() override { Log::instance()->playerNumber = 7; }
};

// The names as behaviour files write them, in value order.
std::vector<std::string> const VECTOR_TARGET_NAMES = {
    "UNKNOWN", "FIXED", "BALL", "BEHIND_BALL", "FAR_BEHIND_BALL", "HOME_POSITION",
    "OUR_KICK_OFF_POSITION", "OPPONENT_KICK_OFF_POSITION", "OUR_CORNER_KICK_POSITION",
    "OUR_CORNER_KICK_OPEN_POSITION", "OPPONENT_CORNER_KICK_POSITION",
    "OUR_GOAL_KICK_AFTER_CATCH_POSITION", "OUR_GOAL_KICK_AFTER_CATCH_POSITION_BEFORE",
    "OPPONENT_GOAL_KICK_AFTER_CATCH_POSITION", "OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION",
    "OUR_GOAL_KICK_AFTER_GOAL_OUT_POSITION_BEFORE", "OPPONENT_GOAL_KICK_AFTER_GOAL_OUT_POSITION",
    "PENALTY_SETUP_POSITION", "GOAL_KICK_ATTACK_POSITION", "OPPONENT_KICK_IN_POSITION_OWN_HALF",
    "OPPONENT_KICK_IN_POSITION_OPP_HALF", "OUR_KICK_IN_POSITION", "OUR_KICK_IN_OPEN_POSITION",
    "OUR_FREEKICK_OPEN_POSITIONING", "OPPONENT_FREEKICK_POSITIONING",
    "OUR_INDIRECT_FREEKICK_POSITION", "OPPONENT_INDIRECT_FREEKICK_POSITION",
    "BEFORE_OPPONENT_INDIRECT_FREEKICK_POSITION", "SCORE_GOAL", "PENALTY_SCORE_GOAL", "INTERCEPT",
    "GOALIE_INTERCEPT", "DEFENSIVE_POSITIONING", "DEFENSIVE_MAJORITY_POSITIONING",
    "DEFENSIVE_OPEN_POSITIONING", "OFFENSIVE_POSITIONING", "OFFENSIVE_OPEN_POSITIONING",
    "PENALTY_AREA_POSITIONING", "GOAL_SUPPORT_POSITIONING", "GOAL_SUPPORT_OPEN_POSITIONING",
    "GOALIE_POSITION", "GOALIE_POSITION_BODY_DIR", "GOALIE_PENALTY_POSITION_DEFENSE",
    "GOALIE_PENALTY_BODY_DIR", "GOALIE_PENALTY_POSITION_BEHIND_GOALLINE", "PENALTY_TAKEN_POSITION",
    "PENALTY_READY_SHOT", "PENALTY_DRIBBLE_DIR", "PENALTY_DRIBBLE_DIR2", "PENALTY_LAYON_TARGET",
    "PENALTY_KICK_TARGET", "PENALTY_DRIBBLE_TARGET_SOLO", "PENALTY_DRIBBLE_TARGET_BACK", "ASSIST",
    "DIRECT_PASS", "LEADING_PASS", "CLEAR_BALL", "STANDARD_WALK_PATH", "DRIBBLE_PATH",
    "PREPARE_DRIBBLE_POS", "MARK", "MARK_PARTNER_DOUBLE", "MARK_PARTNER",
    "OFFSIDE_BREAK_TROUGH_POSITION", "OFFSIDE_BREAK_TROUGH_OPEN_POSITION", "OBSTRUCTION",
    "NEXT_PASS_POSITION", "CHEERING_HAPPY", "CHEERING_ANGRY", "FRONT", "OPPONENT_NEXT_POS",
    "LEFT_FORWARD", "RIGHT_FORWARD", "LEFT_WING_MIDFIELDER", "LEFT_WING_MIDFIELDER_ADVANCED",
    "RIGHT_WING_MIDFIELDER", "RIGHT_WING_MIDFIELDER_ADVANCED", "LEFT_DEF_MIDFIELDER",
    "RIGHT_DEF_MIDFIELDER", "OPPONENT_GOALIE", "OUT_PLAY_DRIBBLE_PATH", "OUT_PLAY_LAY_ON_TARGET",
    "FREESPACE_DRIBBLE_DIR", "FREESPACE_LAY_ON_TARGET", "BACKWARDS_DRIBBLE_TARGET",
    "BREAK_THROUGH_PASS_TARGET", "LAY_ON_SIDE_TARGET"};

// Position matters, because the index is compared with the enum value: ASSIST_SPEED at index 2
// must map to 2. A new name has to go in at the index equal to its id, and the count of 10 in the
// test below changes with it.
std::vector<std::string> const DOUBLE_TARGET_NAMES = {
    "UNKNOWN", "LEADING_PASS_SPEED", "ASSIST_SPEED", "GOALIE_POSITION_MAX_POWER",
    "GOALIE_PENALTY_POSITION_MAX_POWER", "PENALTY_LAYON_SPEED", "BREAK_THROUGH_PASS_END_SPEED",
    "OUT_PLAY_LAY_ON_END_VEL", "FREE_SPACE_LAY_ON_END_VEL", "LAY_ON_SIDE_END_VEL"};

TEST_F(TargetTest, VectorTargetMapNamesEachValueOnce) {
  VectorTargetMap const& map = vectorTargetMap();
  ASSERT_EQ(map.size(), 87u);
  ASSERT_EQ(VECTOR_TARGET_NAMES.size(), 87u);
  // Walking the list by index checks both the spelling and the number, so swapping two names fails
  // even though the sizes still agree.
  for (std::size_t value = 0; value < VECTOR_TARGET_NAMES.size(); ++value) {
    auto const found = map.find(VECTOR_TARGET_NAMES[value]);
    // This has to be an ASSERT, because the next line dereferences the iterator and a missing name
    // would leave it at end().
    ASSERT_NE(found, map.end()) << VECTOR_TARGET_NAMES[value];
    EXPECT_EQ(static_cast<std::size_t>(found->second), value) << VECTOR_TARGET_NAMES[value];
  }
  // A set drops duplicates, so 87 distinct values with a minimum of 0 and a maximum of 86 mean
  // that the ids fill the range without gaps or aliases.
  std::set<int> values;
  for (auto const& entry : map) values.insert(entry.second);
  EXPECT_EQ(values.size(), 87u);
  EXPECT_EQ(*values.begin(), 0);
  EXPECT_EQ(*values.rbegin(), 86);
}

TEST_F(TargetTest, DoubleTargetMapNamesEachValueOnce) {
  DoubleTargetMap const& map = doubleTargetMap();
  ASSERT_EQ(map.size(), 10u);
  for (std::size_t value = 0; value < DOUBLE_TARGET_NAMES.size(); ++value) {
    auto const found = map.find(DOUBLE_TARGET_NAMES[value]);
    ASSERT_NE(found, map.end()) << DOUBLE_TARGET_NAMES[value];
    EXPECT_EQ(static_cast<std::size_t>(found->second), value) << DOUBLE_TARGET_NAMES[value];
  }
}

// A known name gives its id and writes nothing. An unknown name writes one line and still returns
// a usable id, not UNKNOWN: 53, which is ASSIST, for vectors and ASSIST_SPEED for doubles. In both
// maps that is the entry whose key sorts first, so adding a key that sorts earlier could matter
// here.
TEST_F(TargetTest, NamesTurnIntoIdsThroughTheSharedTemplate) {
  struct Case {
    std::string name;
    int id;
    std::string error;
  };
  // Lookup needs the exact key. OFFSIDE_BREAK_TROUGH_POSITION is in the map and gives 63, while
  // the spelling with THROUGH is not and takes the same error path as NoSuchTarget.
  Case const cases[] = {
      {"OFFSIDE_BREAK_TROUGH_POSITION", 63, ""},
      {"OUR_FREEKICK_OPEN_POSITIONING", 23, ""},
      {"FREESPACE_DRIBBLE_DIR", 82, ""},
      {"OFFSIDE_BREAK_THROUGH_POSITION", 53,
       "EE: player(7) function(getEnumFromString) : OFFSIDE_BREAK_THROUGH_POSITION has no "
       "corresponding type in XXX-TargetIdMap\n"},
      {"NoSuchTarget", 53,
       "EE: player(7) function(getEnumFromString) : NoSuchTarget has no corresponding type in "
       "XXX-TargetIdMap\n"},
  };
  for (Case const& c : cases) {
    ::testing::internal::CaptureStderr();
    int const id = getEnumFromString(c.name, vectorTargetMap(), "XXX-TargetIdMap");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }

  ::testing::internal::CaptureStderr();
  int const speed = getEnumFromString(std::string("NoSuchNumber"), doubleTargetMap(), "XXX-TargetIdMap");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "EE: player(7) function(getEnumFromString) : NoSuchNumber has no corresponding type in "
            "XXX-TargetIdMap\n");
  EXPECT_EQ(speed, DoubleTargetId::ASSIST_SPEED);
}

// Builds the expected log line for getValue. The messages passed in already end in a newline and
// this adds another, so the expected output ends in two, unlike the getEnumFromString lines, which
// end in one.
std::string errorLine(std::string const& text) {
  return "EE: player(7) function(getValue) : " + text + "\n";
}

// The constructor arguments decide the id: none gives UNKNOWN, an id is kept as given, and a
// Vector gives FIXED and is stored as the value.
TEST_F(TargetTest, VectorTargetsStartAsTheirConstructorSays) {
  AnalyzerPool pool;
  VectorTarget const unknown(pool, shippedFormation());
  VectorTarget const byId(pool, shippedFormation(), VectorTargetId::MARK);
  VectorTarget const fixed(pool, shippedFormation(), Vector(3.0, -4.0));
  struct Case {
    VectorTarget const* target;
    int id;
    Vector value;
  };
  Case const cases[] = {{&unknown, VectorTargetId::UNKNOWN, Vector()},
                        {&byId, VectorTargetId::MARK, Vector()},
                        {&fixed, VectorTargetId::FIXED, Vector(3.0, -4.0)}};
  for (Case const& c : cases) {
    EXPECT_EQ(c.target->id, c.id);
    EXPECT_EQ(c.target->value, c.value) << c.id;
    EXPECT_EQ(c.target->markLength, -99.9) << c.id;
    // Comparing addresses shows that the target refers to the caller's pool and formation and
    // holds no copies, so both must outlive it.
    EXPECT_EQ(&c.target->pool, &pool);
    EXPECT_EQ(&c.target->formation, &shippedFormation());
  }
}

TEST_F(TargetTest, VectorTargetValuesOfTheFixedAndTheUnknownIds) {
  AnalyzerPool pool;
  Situation const s(1, 1, PLAY_ON);
  VectorTarget broken(pool, shippedFormation());
  // The vector ids end at 86, so 90 matches no enumerator and drives getValue into its last
  // fallback, whose message includes the number.
  broken.id = static_cast<VectorTargetId::TargetIdEnum>(90);
  struct Case {
    VectorTarget target;
    Vector value;
    std::string error;
  };
  // The third row returns a default Vector in silence, so a FIXED target is told apart from a
  // failed one by the empty error text, not by its value.
  Case const cases[] = {
      {VectorTarget(pool, shippedFormation()), Vector(0.0, 0.0),
       errorLine("VectorTarget::getValue() : UNKNOWN Target !\n")},
      {VectorTarget(pool, shippedFormation(), Vector(12.5, -3.25)), Vector(12.5, -3.25), ""},
      {VectorTarget(pool, shippedFormation(), Vector()), Vector(), ""},
      {broken, Vector(0.0, 0.0),
       errorLine("VectorTarget::getValue(90) : completely unknown Target !\n")},
  };
  for (Case const& c : cases) {
    ::testing::internal::CaptureStderr();
    Vector const value = c.target.getValue(s);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.target.id;
    EXPECT_EQ(value, c.value) << c.target.id;
  }
}

// Each id is tied to the pool member it must read. Changing the member after the target is built
// must change the next result, which rules out a value cached at construction or on the first
// call.
TEST_F(TargetTest, DoubleTargetsReadThePoolWhenAsked) {
  AnalyzerPool pool;
  Situation const s(1, 1, PLAY_ON);
  struct Case {
    int id;
    double* member;
  };
  Case const cases[] = {{DoubleTargetId::LEADING_PASS_SPEED, &pool.LeadingPassEndVel},
                        {DoubleTargetId::ASSIST_SPEED, &pool.AssistEndVel},
                        {DoubleTargetId::GOALIE_POSITION_MAX_POWER, &pool.GoaliePositionMaxPower},
                        {DoubleTargetId::PENALTY_LAYON_SPEED, &pool.PenaltyLayOnSpeed},
                        {DoubleTargetId::BREAK_THROUGH_PASS_END_SPEED, &pool.BreakThroughPassEndVel},
                        {DoubleTargetId::OUT_PLAY_LAY_ON_END_VEL, &pool.OutPlayLayOnEndVel},
                        {DoubleTargetId::FREE_SPACE_LAY_ON_END_VEL, &pool.FreeSpaceLayOnEndVel},
                        {DoubleTargetId::LAY_ON_SIDE_END_VEL, &pool.LayOnSideEndVel}};
  // The first writes run from 1.5 to 8.5 and the second from 11.5 to 18.5 over the eight rows. No
  // number occurs twice, so a target reading another row's member would not match by chance.
  double written = 1.5;
  for (Case const& c : cases) {
    DoubleTarget const target(pool, shippedFormation(),
                              static_cast<DoubleTargetId::TargetIdEnum>(c.id));
    *c.member = written;
    EXPECT_EQ(target.getValue(s), written) << c.id;
    *c.member = written + 10.0;
    EXPECT_EQ(target.getValue(s), written + 10.0) << c.id;
    written += 1.0;
  }
  // The symbol name and the target read the same member.
  DoubleTarget const assist(pool, shippedFormation(), DoubleTargetId::ASSIST_SPEED);
  *pool.theAnalyzerDoubleSymbolMap.at("AssistEndVel") = 0.8;
  EXPECT_EQ(assist.getValue(s), 0.8);
}

TEST_F(TargetTest, DoubleTargetsWithoutARuleReportAndGiveZero) {
  AnalyzerPool pool;
  Situation const s(1, 1, PLAY_ON);
  // Non-zero values in the pool make sure that the zeros expected below do not come from one of
  // these members.
  pool.LeadingPassEndVel = pool.AssistEndVel = pool.GoaliePositionMaxPower = 7.0;
  struct Case {
    int id;
    std::string error;
  };
  // Id 4 has a name in the map, yet getValue treats it like 10 and -1, which lie outside the range
  // 0 to 9. The double message omits the id, so those three rows expect identical text.
  Case const cases[] = {
      {0, errorLine("DoubleTarget::getValue() : UNKNOWN Target !\n")},
      {4, errorLine("DoubleTarget::getValue() : completely unknown Target !\n")},
      {10, errorLine("DoubleTarget::getValue() : completely unknown Target !\n")},
      {-1, errorLine("DoubleTarget::getValue() : completely unknown Target !\n")},
  };
  for (Case const& c : cases) {
    DoubleTarget const target(pool, shippedFormation(),
                              static_cast<DoubleTargetId::TargetIdEnum>(c.id));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(target.getValue(s), 0.0) << c.id;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.id;
  }
  DoubleTarget const unknown(pool, shippedFormation());
  EXPECT_EQ(unknown.id, DoubleTargetId::UNKNOWN);
}

}  // namespace
